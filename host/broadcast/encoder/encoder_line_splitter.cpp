#include "encoder_line_splitter.h"

namespace vlm {

std::vector<std::string> EncoderLineSplitter::append(std::string_view bytes)
{
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            if (!_isDiscarding)
                _pending.append(bytes);
            if (_pending.size() > maximumLineBytes) {
                _pending.clear();
                _isDiscarding = true;
            }
            break;
        }
        if (!_isDiscarding) {
            _pending.append(bytes.substr(0, end));
            if (_pending.size() > maximumLineBytes)
                _pending.clear();
            if (!_pending.empty())
                lines.push_back(std::move(_pending));
        }
        _pending.clear();
        _isDiscarding = false;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace vlm
