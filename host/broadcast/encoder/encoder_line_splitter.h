#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

// Cuts the encoder's output into lines at every carriage return or line feed, skipping empty
// lines, so "\r\n" ends one line and a progress line ended by a bare "\r" is a line of its own.
class EncoderLineSplitter {
public:
    // Longest line kept; a longer run without a line end is not encoder text and is dropped.
    static constexpr std::size_t maximumLineBytes = 64 * 1024;

    // Appends bytes and returns the lines they complete, in order.
    std::vector<std::string> append(std::string_view bytes);

    // Text after the last line end, dropped unseen when the output ends.
    const std::string& pending() const { return _pending; }

private:
    std::string _pending;
    bool _isDiscarding = false;
};

}  // namespace vlm
