#include "models/camera/local_camera_pairing_ticket.h"

#include "models/camera/camera_text.h"
#include "models/camera/uri.h"
#include "models/camera/uri_query.h"

namespace vlm::app {

namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Four octets plus three code bytes make 56 bits. That is eleven full symbols plus one padded
// symbol, so twelve in all.
constexpr std::size_t kCodeBytes = 7;

// Plain decimal digits only, at most maxDigits of them (no sign, no spaces, no prefix).
std::optional<long long> readDecimal(std::string_view text, std::size_t maxDigits)
{
    // Capping the digit count keeps the value inside long long; for example, five digits reach at
    // most 99999. Empty text fails instead of reading as zero.
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    long long value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

// Splits the host on each dot and needs exactly four parts. "1.2.3" fails the final count,
// "1.2.3.4.5" fails when the fifth part arrives, and the empty part in "1..2.3" fails in
// readDecimal.
std::optional<std::array<std::uint8_t, 4>> readOctets(std::string_view host)
{
    std::array<std::uint8_t, 4> octets{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const auto dot = host.find('.', start);
        const auto part = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // "010" would be octal to some address readers: only the plain decimal form counts.
        const bool hasLeadingZero = part.size() > 1 && part.front() == '0';
        const auto value = hasLeadingZero ? std::nullopt : readDecimal(part, 3);
        if (!value || *value > 255 || count == octets.size())
            return std::nullopt;
        octets[count++] = static_cast<std::uint8_t>(*value);
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (count != octets.size())
        return std::nullopt;
    return octets;
}

}  // namespace

std::optional<LocalCameraPairingTicket> LocalCameraPairingTicket::parse(std::string_view text)
{
    const std::string input = trimmed(text);
    if (input.empty())
        return std::nullopt;
    const auto uri = Uri::parse(input);
    if (!uri || asciiLower(uri->scheme) != "velmorant" || !uri->hasAuthority || asciiLower(uri->host) != "pair")
        return _parseConnectCode(input);

    const auto query = UriQuery::read(uri->query.value_or(""));
    if (!query)
        return std::nullopt;
    const auto valueOf = [&query](const char* key) {
        const auto found = query->find(key);
        return found == query->end() ? std::string() : trimmed(found->second);
    };
    LocalCameraPairingTicket ticket;
    ticket.host = valueOf("h");
    if (!_isIpv4(ticket.host))
        return std::nullopt;
    // Pair requests go only to the LAN service's port: any other would aim them at another service.
    if (const auto found = query->find("p"); found != query->end() && !trimmed(found->second).empty()) {
        // Only the value is checked here; ticket.port keeps its default, which is that same port.
        // A "p" key with blank text is ignored.
        if (readDecimal(trimmed(found->second), 5) != protocol::lan::kControlPort)
            return std::nullopt;
    }
    const std::string code = valueOf("c");
    // A code that is not six digits is dropped without failing the ticket, which leaves pairing to
    // approval.
    ticket.pairingCode = _isValidCode(code) ? code : "";
    ticket.nodeId = valueOf("n");
    ticket.name = valueOf("name");
    return ticket;
}

// The port key is written only for a non-default port, so a default ticket gives "h" plus
// whichever optional fields are set.
std::string LocalCameraPairingTicket::toUri() const
{
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.emplace_back("h", host);
    if (port != protocol::lan::kControlPort)
        pairs.emplace_back("p", std::to_string(port));
    if (const std::string code = trimmed(pairingCode); !code.empty())
        pairs.emplace_back("c", code);
    if (!nodeId.empty())
        pairs.emplace_back("n", nodeId);
    if (!name.empty())
        pairs.emplace_back("name", name);
    return "velmorant://pair?" + UriQuery::write(pairs);
}

std::string LocalCameraPairingTicket::toConnectCode() const
{
    const auto octets = readOctets(host);
    if (!octets)
        return "";
    // Up to eight digits are read, but only the low 24 bits are packed. An empty or non-numeric
    // code packs as zero, which _parseConnectCode reads back as no code.
    const long long code = readDecimal(trimmed(pairingCode), 8).value_or(0);
    std::vector<std::uint8_t> bytes(octets->begin(), octets->end());
    bytes.push_back(static_cast<std::uint8_t>((code >> 16) & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((code >> 8) & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(code & 0xFF));
    const std::string symbols = _base32Encode(bytes);
    std::string written;
    for (std::size_t index = 0; index < symbols.size(); ++index) {
        if (index != 0 && index % 4 == 0)
            written += '-';
        written += symbols[index];
    }
    return written;
}

// Keeps only ASCII letters and digits and upper-cases them, so typed dashes, spaces and lower case
// do not matter.
std::optional<LocalCameraPairingTicket> LocalCameraPairingTicket::_parseConnectCode(std::string_view text)
{
    std::string symbols;
    for (const char character : text) {
        const char upper = (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A') : character;
        if ((upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9'))
            symbols += upper;
    }
    const auto bytes = _base32Decode(symbols);
    // Only twelve symbols decode to seven bytes: eleven symbols give six bytes and thirteen give
    // eight.
    if (!bytes || bytes->size() != kCodeBytes)
        return std::nullopt;
    LocalCameraPairingTicket ticket;
    ticket.host = std::to_string((*bytes)[0]) + "." + std::to_string((*bytes)[1]) + "." + std::to_string((*bytes)[2])
        + "." + std::to_string((*bytes)[3]);
    if (!_isIpv4(ticket.host))
        return std::nullopt;
    // The three code bytes form a number up to 16777215. Values above 999999 give seven digits and
    // fail _isValidCode; smaller ones are padded, so 12345 becomes "012345".
    const int code = ((*bytes)[4] << 16) | ((*bytes)[5] << 8) | (*bytes)[6];
    std::string digits = std::to_string(code);
    if (digits.size() < 6)
        digits.insert(0, 6 - digits.size(), '0');
    // A node with no code writes zeros; sending "000000" would never pair, so ask for approval.
    ticket.pairingCode = _isValidCode(digits) && code != 0 ? digits : "";
    return ticket;
}

// Emits bits most significant first, five per symbol, and shifts a final group of fewer than five
// bits left so that zeros fill the last symbol. The 16-bit mask is enough because at most 12 bits
// are pending after a byte is added.
std::string LocalCameraPairingTicket::_base32Encode(const std::vector<std::uint8_t>& bytes)
{
    std::string symbols;
    unsigned int accumulator = 0;
    int pending = 0;
    for (const std::uint8_t byte : bytes) {
        accumulator = ((accumulator << 8) | byte) & 0xFFFF;
        pending += 8;
        while (pending >= 5) {
            pending -= 5;
            symbols += kAlphabet[(accumulator >> pending) & 31];
        }
    }
    if (pending > 0)
        symbols += kAlphabet[(accumulator << (5 - pending)) & 31];
    return symbols;
}

// Reverses _base32Encode. Bits left after the last whole byte are dropped; a twelve-symbol code
// leaves four.
std::optional<std::vector<std::uint8_t>> LocalCameraPairingTicket::_base32Decode(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    unsigned int accumulator = 0;
    int pending = 0;
    for (const char symbol : text) {
        const auto index = kAlphabet.find(symbol);
        if (index == std::string_view::npos)
            return std::nullopt;
        accumulator = ((accumulator << 5) | static_cast<unsigned int>(index)) & 0xFFFF;
        pending += 5;
        if (pending >= 8) {
            pending -= 8;
            bytes.push_back(static_cast<std::uint8_t>((accumulator >> pending) & 0xFF));
        }
    }
    return bytes;
}

bool LocalCameraPairingTicket::_isValidCode(std::string_view text)
{
    const std::string code = trimmed(text);
    return code.size() == 6 && code.find_first_not_of("0123456789") == std::string::npos;
}

bool LocalCameraPairingTicket::_isIpv4(std::string_view text)
{
    const auto octets = readOctets(text);
    if (!octets)
        return false;
    // Only one host may be addressed: not "this network" (0/8), not a multicast group, reserved
    // space or the broadcast (224 and up).
    return (*octets)[0] != 0 && (*octets)[0] < 224;
}

}  // namespace vlm::app
