// Options of our own that the benchmark programs take after Google
// Benchmark has removed its flags: --name=value pairs.
#pragma once

#include <optional>
#include <string>

namespace bench {

// The value of --name=value among the arguments, if given.
std::optional<std::string> OptionValue(int argc, char** argv, const std::string& name);

} // namespace bench
