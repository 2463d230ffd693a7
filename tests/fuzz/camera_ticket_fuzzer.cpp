#include "models/camera/local_camera_pairing_ticket.h"
#include "models/camera/local_camera_stream_profile.h"
#include "protocol/lan_protocol.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

// Any text given to the ticket reader or the stream classifier: no crash, and a ticket it
// accepts writes a URI and a connect code that read back to the same ticket.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using vlm::app::LocalCameraPairingTicket;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vlm::app::LocalCameraStreamProfile::fromUrl(text);
    const auto ticket = LocalCameraPairingTicket::parse(text);
    if (!ticket)
        return 0;
    if (LocalCameraPairingTicket::parse(ticket->toUri()) != ticket)
        std::abort();
    const auto fromCode = LocalCameraPairingTicket::parse(ticket->toConnectCode());
    if (!fromCode || fromCode->host != ticket->host || fromCode->port != vlm::protocol::lan::kControlPort)
        std::abort();
    const std::string expectedCode = ticket->pairingCode == "000000" ? "" : ticket->pairingCode;
    if (fromCode->pairingCode != expectedCode)
        std::abort();
    return 0;
}
