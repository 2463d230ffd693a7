#include "encoder_output_line.h"

#include "leading_number.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vlm {

namespace {

constexpr std::array<std::string_view, 3> connectedPhrases = {"Output #0", "frame=", " time="};

constexpr std::array<std::string_view, 13> errorPhrases = {
    "Connection refused", "Failed to connect", "Cannot open", "Server returned",
    "Operation not permitted", "I/O error", "Input/output error", "No route to host",
    "Error opening",
    // What this encoder prints when a server refuses the publish or the codec is missing.
    "Broken pipe", "Unknown encoder", "Conversion failed!", "Error writing trailer",
};

bool contains(std::string_view line, std::string_view phrase)
{
    return line.find(phrase) != std::string_view::npos;
}

template <std::size_t count>
bool containsAny(std::string_view line, const std::array<std::string_view, count>& phrases)
{
    for (const std::string_view phrase : phrases) {
        if (contains(line, phrase))
            return true;
    }
    return false;
}

std::int64_t numberAfter(std::string_view line, std::string_view key)
{
    const std::size_t position = line.find(key);
    if (position == std::string_view::npos)
        return 0;
    return leadingNumber(line.substr(position + key.size()));
}

}  // namespace

std::string_view EncoderOutputLine::logSeverity() const
{
    if (isError)
        return "ERROR";
    return isProgress ? std::string_view() : std::string_view("INFO");
}

EncoderOutputLine analyseEncoderLine(std::string_view line)
{
    EncoderOutputLine result;
    result.showsConnection = containsAny(line, connectedPhrases);

    const std::int64_t bitrate = numberAfter(line, "bitrate=");
    if (bitrate > 0)
        result.bitrateKbps = static_cast<int>(std::min<std::int64_t>(bitrate, std::numeric_limits<int>::max()));
    const std::int64_t kibibytes = numberAfter(line, "size=");
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    if (kibibytes > 0)
        result.outputBytes = kibibytes > limit / 1024 ? limit : kibibytes * 1024;
    result.isProgress = contains(line, "time=") || line.starts_with("size=");

    result.isError = containsAny(line, errorPhrases);
    result.isCodecUnavailable = contains(line, "Unknown encoder");
    return result;
}

}  // namespace vlm
