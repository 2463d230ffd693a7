#include "services/lan/lan_datagram.h"
#include "services/lan/lan_message_reader.h"

#include <cstdlib>

// Any bytes from the LAN either fail the envelope or are read in both roles without crashing;
// an accepted message writes back to bytes that pass the envelope again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto message = vlm::app::LanDatagram::decode(bytes);
    if (!message)
        return 0;
    if (!vlm::app::LanDatagram::decode(vlm::app::LanDatagram::encode(*message)))
        std::abort();
    for (const auto role : {vlm::app::LocalCameraRole::main, vlm::app::LocalCameraRole::node}) {
        const auto reading = vlm::app::LanMessageReader::read(*message, "192.168.1.20", 47500, {role, "self"}, 1);
        if (reading.shouldAnswerWithHello && reading.shouldPingBack)
            std::abort();
    }
    return 0;
}
