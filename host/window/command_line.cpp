/*
 * Maps the argument list to one request and supplies the usage text.
 */
#include "command_line.h"

namespace vlm {

// Only an empty list opens the studio. A single recognised option prints help or the version.
// Everything else is unknown, including two valid options together such as --help --version.
CommandLineRequest readCommandLine(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return CommandLineRequest::openStudio;
    // Options are matched whole and case-sensitively, so -H or --help=x fall through to unknown.
    if (arguments.size() == 1) {
        if (arguments[0] == "--help" || arguments[0] == "-h")
            return CommandLineRequest::printHelp;
        if (arguments[0] == "--version")
            return CommandLineRequest::printVersion;
    }
    return CommandLineRequest::unknown;
}

const char* commandLineUsage()
{
    // Adjacent literals join into one string literal, so the returned pointer stays valid for the
    // whole program.
    return "usage: velmorant [--help | --version]\n"
           "\n"
           "Starts the VELMORANT studio window.\n"
           "\n"
           "  -h, --help   print this text and exit\n"
           "  --version    print the version and exit\n"
           "\n"
           "Environment:\n"
           "  VELMORANT_AUDIO                pulse (default; the null device when no sound server answers) or null\n"
           "  VELMORANT_NULL_OUT             with the null device: append the output as raw s16le stereo 48 kHz to this file\n"
           "  VELMORANT_NULL_MIC             with the null device: loop this sound file as the microphone\n"
           "  VELMORANT_CONFIG_DIR           folder of preferences.json (default $XDG_CONFIG_HOME/velmorant)\n"
           "  VELMORANT_CAMERA               synthetic: two test-pattern cameras instead of the real ones\n"
           "  VELMORANT_CAMERA_LOG           with the synthetic cameras: append a line per camera open and close to this file\n"
           "  VELMORANT_UPDATE_MANIFEST_URL  address of the self-update manifest (https; http only to this computer)\n"
           "\n"
           "Exit status: 0 after a normal quit, 1 when no display can be opened or the application module\n"
           "cannot be loaded, 2 for an unknown option or argument.\n";
}

}  // namespace vlm
