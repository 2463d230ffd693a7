/*
 * Builds and checks the JSON envelope of LAN datagrams. envelope writes scope, protocol and kind
 * first, and ordered_json keeps insertion order, so those keys lead the encoded bytes. decode
 * rejects by size before parsing, caps nesting through a parser callback, and then requires the
 * expected scope and protocol.
 */
#include "services/lan/lan_datagram.h"

#include "protocol/lan_protocol.h"

namespace vlm::app {

namespace lan = protocol::lan;

nlohmann::ordered_json LanDatagram::envelope(const char* kind)
{
    nlohmann::ordered_json message = nlohmann::ordered_json::object();
    message[lan::kScopeKey] = lan::kScope;
    message[lan::kProtocolKey] = lan::kProtocol;
    message[lan::kKindKey] = kind;
    return message;
}

QByteArray LanDatagram::encode(const nlohmann::ordered_json& message)
{
    // Strings from elsewhere that are not valid UTF-8 are replaced rather than thrown over.
    const std::string text = message.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The dump has indent -1, so the datagram is one compact line with no whitespace added.
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::optional<nlohmann::ordered_json> LanDatagram::decode(const QByteArray& bytes)
{
    if (bytes.size() > kMaxBytes)
        return std::nullopt;
    bool isTooDeep = false;
    // Returning false discards the element. The flag stays set, so every later element is
    // discarded too and the result is refused below.
    const auto limitDepth = [&isTooDeep](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        if (depth > kMaxDepth)
            isTooDeep = true;
        return !isTooDeep;
    };
    // The parser refuses bytes that are not UTF-8 inside strings; outside them they are not JSON.
    nlohmann::ordered_json message =
        nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size(), limitDepth, false);
    if (isTooDeep || !message.is_object())
        return std::nullopt;
    const auto scope = message.find(lan::kScopeKey);
    const auto protocol = message.find(lan::kProtocolKey);
    if (scope == message.end() || !scope->is_string() || scope->get_ref<const std::string&>() != lan::kScope)
        return std::nullopt;
    // The comparison is numeric, so a floating-point value equal to the protocol number passes as
    // well.
    if (protocol == message.end() || !protocol->is_number() || *protocol != lan::kProtocol)
        return std::nullopt;
    return message;
}

}  // namespace vlm::app
