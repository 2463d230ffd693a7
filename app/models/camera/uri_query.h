#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vlm::app {

// The query of the ticket URIs: A–Z a–z 0–9 - . _ ~ kept, space as "+", every other byte as
// an upper-case "%XX"; a pair with an empty value is the bare key.
class UriQuery {
public:
    static std::string encodeComponent(std::string_view text);
    // "+" as space, "%XX" as bytes. Nothing for a broken escape or bytes that are not UTF-8.
    static std::optional<std::string> decodeComponent(std::string_view text);

    static std::string write(const std::vector<std::pair<std::string, std::string>>& pairs);
    // Keys and values decoded; a repeated key keeps its last value, a key without "=" has
    // the empty value. Nothing when any component does not decode.
    static std::optional<std::map<std::string, std::string>> read(std::string_view query);
};

}  // namespace vlm::app
