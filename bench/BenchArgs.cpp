/*
 * Looks up an option by its --name= prefix; the first match wins, and a bare --name= gives an
 * empty string.
 */
#include "BenchArgs.h"

namespace bench {

std::optional<std::string> OptionValue(int argc, char** argv, const std::string& name)
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(prefix, 0) == 0)
            return arg.substr(prefix.size());
    }
    return std::nullopt;
}

} // namespace bench
