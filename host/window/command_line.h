#pragma once

#include <string>
#include <vector>

namespace vlm {

// What the studio was asked for on its command line. It takes no arguments beyond these:
// anything else is a mistake the user should hear about, not something to ignore.
enum class CommandLineRequest { openStudio, printHelp, printVersion, unknown };

CommandLineRequest readCommandLine(const std::vector<std::string>& arguments);

// The usage text: the options, the environment variables the studio reads and the exit codes.
const char* commandLineUsage();

}  // namespace vlm
