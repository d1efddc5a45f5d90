// The big row file the row-file benchmarks read: the sample rows, one per
// line, in Windows-1251 with CR LF line ends. It is generated once into a
// cache folder outside the source tree and reused by later runs.
#pragma once

#include <cstdint>

#include <string>

namespace bench {

// COLORLIST_BENCH_CACHE, else $XDG_CACHE_HOME/colorlist-bench, else
// $HOME/.cache/colorlist-bench, else the temp folder.
std::string CacheFolder();

// Path of the row file with that many lines, written first when missing.
// The file appears under its name only once complete.
std::string CachedRowFile(int32_t lines);

// The whole file in memory; throws std::runtime_error when it cannot be read.
std::string ReadWholeFile(const std::string& path);

} // namespace bench
