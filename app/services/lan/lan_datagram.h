#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <optional>

namespace vlm::app {

// The envelope every LAN datagram carries, and the bytes it travels as: one UTF-8 JSON object.
class LanDatagram {
public:
    static constexpr const char* kBroadcastAddress = "255.255.255.255";
    // Larger datagrams are never read: no message of the protocol comes near this size.
    static constexpr qsizetype kMaxBytes = 64 * 1024;
    // The most one IPv4 UDP datagram carries; a larger one is never sent.
    static constexpr qsizetype kMaxSendBytes = 65507;
    // Nesting deeper than any message has; a deeper document is dropped before it is built.
    static constexpr int kMaxDepth = 16;

    // The first three keys of a message of this kind.
    static nlohmann::ordered_json envelope(const char* kind);
    static QByteArray encode(const nlohmann::ordered_json& message);
    // The object when the bytes are strict UTF-8 JSON of at most kMaxBytes, an object, with
    // this scope and protocol 1; none otherwise.
    static std::optional<nlohmann::ordered_json> decode(const QByteArray& bytes);
};

}  // namespace vlm::app
