// How long a soak run goes, from which seed, and which kinds of action it
// leaves out. Arguments win over the environment:
//   --seed N      COLORLIST_SOAK_SEED     replays a run (default: a fresh seed)
//   --actions N   COLORLIST_SOAK_ACTIONS  stops after N actions (default 20000)
//   --seconds N   COLORLIST_SOAK_SECONDS  stops after N seconds instead
//   --skip a,b    COLORLIST_SOAK_SKIP     leaves out the named kinds of action
//   --corpus DIR                          the fuzz seeds to load as files
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace soak {

struct Options {
    uint64_t seed = 0;
    uint64_t actions = 20000;
    double seconds = 0; // 0: count actions instead
    std::set<std::string> skip;
    std::string corpus;
    std::string error; // set when the arguments make no sense

    bool Skips(const std::string& kind) const { return skip.count(kind) > 0; }
};

// The kinds of action that --skip can name, each with what it leaves out.
inline const char* const SkippableKinds[][2] = {
    {"fifo", "loading and saving under a named pipe"},
    {"devzero", "loading a link to /dev/zero"},
    {"devices", "loading and saving under links to /dev/null and /dev/full"},
    {"huge", "loading a sparse style file of 5 GB"},
    {"longtexts", "texts and row pieces longer than a line edit holds (32767 characters)"},
    {"folders", "loading and saving under the name of a folder or of a missing folder"},
    {"farcolumns", "column positions (TabStop) beyond a million pixels, from style files and the indent box"},
    {"places", "saving over hard-linked, dangling-linked, other owners' and read-only files, into sticky and unwritable folders"},
    {"bompieces", "loading row files with a byte order mark after their start (a row piece beginning with U+FEFF)"},
};

inline bool IsSkippable(const std::string& kind)
{
    for (const auto& k : SkippableKinds)
        if (kind == k[0]) return true;
    return false;
}

inline void AddSkips(Options& o, const std::string& list)
{
    std::stringstream in(list);
    std::string kind;
    while (std::getline(in, kind, ',')) {
        if (kind.empty()) continue;
        if (!IsSkippable(kind)) o.error = "unknown kind of action to skip: " + kind;
        o.skip.insert(kind);
    }
}

inline bool ReadCount(const char* text, uint64_t& out)
{
    char* end = nullptr;
    out = std::strtoull(text, &end, 0);
    return end && *end == '\0' && end != text;
}

inline Options ParseOptions(int argc, char** argv)
{
    Options o;
    o.seed = std::random_device{}() * 0x100000000ull + std::random_device{}();
    if (const char* s = std::getenv("COLORLIST_SOAK_SEED"); s && *s && !ReadCount(s, o.seed))
        o.error = "COLORLIST_SOAK_SEED is no number";
    if (const char* s = std::getenv("COLORLIST_SOAK_ACTIONS"); s && *s && !ReadCount(s, o.actions))
        o.error = "COLORLIST_SOAK_ACTIONS is no number";
    if (const char* s = std::getenv("COLORLIST_SOAK_SECONDS"); s && *s) o.seconds = std::atof(s);
    if (const char* s = std::getenv("COLORLIST_SOAK_SKIP")) AddSkips(o, s);

    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) {
            o.error = "missing value after " + a;
            break;
        }
        ++i;
        uint64_t n = 0;
        if (a == "--seed" && ReadCount(value, n)) o.seed = n;
        else if (a == "--actions" && ReadCount(value, n)) { o.actions = n; o.seconds = 0; }
        else if (a == "--seconds") o.seconds = std::atof(value);
        else if (a == "--skip") AddSkips(o, value);
        else if (a == "--corpus") o.corpus = value;
        else o.error = "unknown argument or bad value: " + a + " " + value;
    }
    return o;
}

} // namespace soak
