/*
 * Finds a cache folder from the environment, fills a file there with encoded sample rows when it
 * is missing, and reads files back whole. CachedRowFile takes its folder from CacheFolder and
 * leaves the writing to WriteRowFile, which works on a neighbouring partial file and renames it
 * last. Failures leave as exceptions, so a path is returned only once its file is in place.
 */
#include "RowFileCache.h"

#include "SampleRows.h"
#include "colorlist/files/Cp1251.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

using namespace colorlist;

namespace bench {
namespace {

namespace fs = std::filesystem;

std::string EnvOrEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void WriteRowFile(const fs::path& target, int32_t lines)
{
    // Being in the target's own folder keeps the rename within one directory. A partial left by an
    // interrupted run is truncated by the next.
    const fs::path partial = target.string() + ".partial";
    {
        File out(std::fopen(partial.c_str(), "wb"));
        if (!out)
            throw std::runtime_error("cannot create " + partial.string());
        std::string chunk;
        for (int32_t i = 0; i < lines; ++i) {
            chunk += Cp1251::FromUtf8(SampleRow(i));
            chunk += "\r\n";
            // Writes go out in pieces just over 1 MiB, and the last row flushes the rest: three
            // short rows give one write, at i = 2.
            if (chunk.size() > (1u << 20) || i + 1 == lines) {
                if (std::fwrite(chunk.data(), 1, chunk.size(), out.get()) != chunk.size())
                    throw std::runtime_error("cannot write " + partial.string());
                chunk.clear();
            }
        }
        // FileCloser ignores what fclose returns, so buffered data that cannot be written must
        // show up here, before the rename.
        if (std::fflush(out.get()) != 0)
            throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, target);
}

} // namespace

std::string CacheFolder()
{
    if (auto dir = EnvOrEmpty("COLORLIST_BENCH_CACHE"); !dir.empty())
        return dir;
    if (auto xdg = EnvOrEmpty("XDG_CACHE_HOME"); !xdg.empty())
        return (fs::path(xdg) / "colorlist-bench").string();
    if (auto home = EnvOrEmpty("HOME"); !home.empty())
        return (fs::path(home) / ".cache" / "colorlist-bench").string();
    return (fs::temp_directory_path() / "colorlist-bench").string();
}

std::string CachedRowFile(int32_t lines)
{
    const fs::path folder = CacheFolder();
    fs::create_directories(folder);
    // The version in the name changes whenever the content would.
    const fs::path target = folder / ("sample-rows-v1-" + std::to_string(lines) + ".txt");
    std::error_code ec;
    if (!fs::is_regular_file(target, ec))
        WriteRowFile(target, lines);
    return target.string();
}

std::string ReadWholeFile(const std::string& path)
{
    File in(std::fopen(path.c_str(), "rb"));
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::error_code ec;
    const auto expected = fs::file_size(path, ec);
    std::string bytes(ec ? 0 : static_cast<size_t>(expected), '\0');
    // Straight into the string, then on in pieces in case the file grew.
    size_t size = std::fread(bytes.data(), 1, bytes.size(), in.get());
    // A full buffer does not prove the end, since fread notices it only when asked for more: 100
    // bytes fill 100, the next pass reads none, and the string shrinks back.
    while (size == bytes.size() && !std::feof(in.get()) && !std::ferror(in.get())) {
        bytes.resize(bytes.size() + (1u << 16));
        size += std::fread(bytes.data() + size, 1, bytes.size() - size, in.get());
    }
    if (std::ferror(in.get()))
        throw std::runtime_error("cannot read " + path);
    bytes.resize(size);
    return bytes;
}

} // namespace bench
