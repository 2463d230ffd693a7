/*
 * Turns the role and the transport state into the role card's status text, with the reconnect
 * delay shown in whole seconds.
 */
#include "transport_status.h"

#include "views/screens/camera/local_camera_texts.h"

namespace vlm::app {

std::int64_t reconnectSeconds(std::int64_t reconnectInMs)
{
    // Adding 999 before dividing rounds up: 1 ms and 1000 ms give 1, and 1001 ms gives 2; zero or
    // a negative delay gives 0.
    return reconnectInMs <= 0 ? 0 : (reconnectInMs + 999) / 1000;
}

std::optional<QString> transportStatusLine(LocalCameraRole role, bool isTransportRunning, std::int64_t reconnectInMs,
                                           const std::optional<std::string>& lastError)
{
    if (role == LocalCameraRole::off || isTransportRunning)
        return std::nullopt;
    if (reconnectInMs >= 1)
        return LocalCameraTexts::reconnectingIn(reconnectSeconds(reconnectInMs));
    if (lastError)
        return LocalCameraTexts::lanCameraError(QString::fromStdString(*lastError));
    return LocalCameraTexts::connecting();
}

}  // namespace vlm::app
