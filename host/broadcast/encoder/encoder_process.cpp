#include "encoder_process.h"

#include "encoder_capabilities.h"
#include "encoder_command_line.h"
#include "broadcast/video/loopback_listener.h"

#include <QFile>

namespace vlm {

std::optional<EncoderProcess> spawnEncoder(const EncoderSettings& settings)
{
    std::optional<Pipe> input = createPipe();
    if (!input)
        return std::nullopt;
    std::optional<Pipe> output = createPipe();
    if (!output)
        return std::nullopt;

    std::optional<LoopbackListener> listener;
    if (settings.isVideoEnabled)
        listener = createLoopbackListener();

    EncoderCommand command;
    command.encoderPath = QFile::encodeName(settings.encoderPath).toStdString();
    command.publishUrl = settings.target.publishUrl;
    command.audioBitrateKbps = settings.audioBitrateKbps;
    command.isStereo = settings.isStereo;
    command.isVideoRequested = settings.isVideoEnabled;
    command.videoWidth = settings.videoWidth;
    command.videoHeight = settings.videoHeight;
    command.videoFps = settings.videoFps;
    command.videoBitrateKbps = settings.videoBitrateKbps;
    command.loopbackPort = listener ? listener->port : 0;
    command.hasOpenH264 = command.loopbackPort > 0 && encoderOffers(command.encoderPath, "libopenh264");

    std::optional<ChildProcess> child =
        ChildProcess::spawn(buildEncoderArguments(command), input->readEnd.get(), output->writeEnd.get());
    // Only the encoder may hold the child's ends, so the output ends when the encoder does.
    input->readEnd.reset();
    output->writeEnd.reset();
    if (!child)
        return std::nullopt;

    return EncoderProcess{
        std::move(*child),
        std::move(input->writeEnd),
        std::move(output->readEnd),
        listener ? std::move(listener->socket) : UniqueFd(),
        command.loopbackPort,
    };
}

}  // namespace vlm
