#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vlm {

// Keeps a session's secrets out of every text that leaves the host: the stream key and the
// user:password of the server URL, wherever they occur, and the user:password part of any URL
// in the text.
// One of two masking rules, kept apart on purpose: a log line or error shows nothing of a
// secret ("****"), while the application's connect-address pill (app/views/screens/radio/
// secret_mask.h) shows the first characters of the key so the user can recognise it ("***").
class SecretMask {
public:
    static constexpr std::string_view mask = "****";

    SecretMask() = default;
    SecretMask(std::string_view serverUrl, std::string_view streamKey);

    std::string apply(std::string_view text) const;

private:
    std::vector<std::string> _secrets;
};

}  // namespace vlm
