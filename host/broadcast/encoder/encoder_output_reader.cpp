#include "encoder_output_reader.h"

#include "encoder_line_splitter.h"

#include <array>
#include <cerrno>
#include <unistd.h>

namespace vlm {

void readEncoderOutput(int descriptor,
                       const std::atomic<bool>& stopRequested,
                       const std::function<void(std::string_view line)>& onLine)
{
    EncoderLineSplitter splitter;
    std::array<char, 1024> buffer = {};
    while (!stopRequested.load()) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        for (const std::string& line : splitter.append(std::string_view(buffer.data(), static_cast<std::size_t>(count))))
            onLine(line);
    }
}

}  // namespace vlm
