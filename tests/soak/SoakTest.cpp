// The soak run of the workbench: prints its seed, plays the real main window
// for the asked number of actions or seconds, and on the first broken rule
// prints what broke, the last actions and how to replay it.
#include "SoakOptions.h"
#include "Workbench.h"

#include <QApplication>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// An action that never returns (a window waiting on a pipe, say) cannot be
// caught from inside; the alarm says where the run stopped.
char HangNote[512];
constexpr unsigned ActionTimeLimitSeconds = 120;

void OnAlarm(int)
{
    const ssize_t written = write(STDERR_FILENO, HangNote, std::strlen(HangNote));
    (void)written;
    _exit(3);
}

std::string ReplayLine(const soak::Options& o, uint64_t actions)
{
    std::string line = "replay: SoakTest --seed " + std::to_string(o.seed) + " --actions " + std::to_string(actions);
    std::string skips;
    for (const std::string& s : o.skip) skips += (skips.empty() ? "" : ",") + s;
    if (!skips.empty()) line += " --skip " + skips;
    if (!o.corpus.empty()) line += " --corpus " + o.corpus;
    return line;
}

// Nothing a run does may stay behind in the user's folders: Qt's dialogs
// keep settings under the configuration folder.
void KeepSettingsIn(const QByteArray& folder)
{
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        setenv(name, folder.constData(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    const soak::Options options = soak::ParseOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s\n", options.error.c_str());
        std::fprintf(stderr, "kinds of action --skip can name:\n");
        for (const auto& k : soak::SkippableKinds) std::fprintf(stderr, "  %-10s %s\n", k[0], k[1]);
        return 2;
    }

    // In the run's own temporary folder (TMPDIR, as scripts/test.sh sets it),
    // so that a run the hang alarm ends leaves nothing in /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string settingsTemplate = std::string(tmp && *tmp ? tmp : "/tmp") + "/colorlist-soak-home-XXXXXX";
    char* settings = settingsTemplate.data();
    if (!mkdtemp(settings)) return 2;
    KeepSettingsIn(settings);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");

    int status = 0;
    {
        QApplication app(argc, argv);
        QTemporaryDir folder;
        if (!folder.isValid()) return 2;

        std::printf("soak seed %llu, %s\n", static_cast<unsigned long long>(options.seed),
                    options.seconds > 0 ? (std::to_string(options.seconds) + " seconds").c_str()
                                        : (std::to_string(options.actions) + " actions").c_str());
        std::fflush(stdout);

        soak::Workbench bench(options, folder.path());
        std::snprintf(HangNote, sizeof HangNote, "SOAK HUNG: an action took more than %u seconds; %s\n",
                      ActionTimeLimitSeconds, ReplayLine(options, options.actions).c_str());
        std::signal(SIGALRM, OnAlarm);
        alarm(ActionTimeLimitSeconds * 10);
        try {
            bench.Run();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "SOAK FAILED %s\nlast actions:\n%s%s\n", e.what(), bench.RecentActions().c_str(),
                         ReplayLine(options, bench.ActionsDone() + 1).c_str());
            status = 1;
        }
        alarm(0);
        const double seconds = bench.Seconds();
        std::printf("soak seed %llu: %llu actions in %.1f s, %.0f actions per second\n",
                    static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(bench.ActionsDone()),
                    seconds, seconds > 0 ? double(bench.ActionsDone()) / seconds : 0.0);
        std::string kinds;
        for (const auto& [kind, n] : bench.Counts()) kinds += " " + kind + "=" + std::to_string(n);
        std::printf("actions by kind:%s\n", kinds.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(settings, ignored);
    return status;
}
