#include "encoder_command_line.h"

#include "audio/sample_rate.h"

namespace vlm {

std::vector<std::string> buildEncoderArguments(const EncoderCommand& command)
{
    // The sound on standard input is always interleaved stereo; mono is asked of the output.
    std::vector<std::string> arguments = {
        command.encoderPath, "-hide_banner", "-loglevel", "info",
        "-f", "s16le", "-ar", std::to_string(kEngineSampleRate), "-ac", "2", "-i", "pipe:0",
    };

    if (command.isVideoRequested && command.loopbackPort > 0) {
        const std::string size = std::to_string(command.videoWidth) + "x" + std::to_string(command.videoHeight);
        const std::string input = "tcp://127.0.0.1:" + std::to_string(command.loopbackPort);
        arguments.insert(arguments.end(), {
            "-f", "rawvideo", "-pixel_format", "rgba", "-video_size", size,
            "-framerate", std::to_string(command.videoFps),
            "-use_wallclock_as_timestamps", "1", "-i", input,
            "-map", "1:v:0", "-map", "0:a:0",
        });
        if (command.hasOpenH264)
            arguments.insert(arguments.end(), {"-c:v", "libopenh264"});
        else
            arguments.insert(arguments.end(), {"-c:v", "libx264", "-preset", "veryfast", "-tune", "zerolatency"});
        const std::int64_t keyPictureInterval = 2 * static_cast<std::int64_t>(command.videoFps);
        arguments.insert(arguments.end(), {
            "-pix_fmt", "yuv420p", "-b:v", std::to_string(command.videoBitrateKbps) + "k",
            "-g", std::to_string(keyPictureInterval),
        });
    }

    if (!command.isStereo)
        arguments.insert(arguments.end(), {"-ac", "1"});
    arguments.insert(arguments.end(), {
        "-c:a", "aac", "-b:a", std::to_string(command.audioBitrateKbps) + "k",
        "-rw_timeout", encoderLinkTimeoutMicroseconds,
        "-f", "flv", command.publishUrl,
    });
    return arguments;
}

}  // namespace vlm
