/*
 * Answers whether an encoder program lists a named encoder. It runs the program once with
 * "-hide_banner -encoders", reads its output for at most five seconds, and searches the rows for
 * the name. The output is kept per program path in a process-wide map behind a mutex. Each path is
 * therefore run at most once, and later questions only search the stored text. An empty output
 * from a failed run is stored as well.
 */
#include "encoder_capabilities.h"

#include "child_process.h"
#include "platform/unique_fd.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace vlm {

namespace {

constexpr std::chrono::milliseconds listTimeout(5000);

// Runs the encoder's list command, reading its output until it ends or the time is up.
std::string readEncoderList(const std::string& encoderPath)
{
    // Standard input is /dev/null, so the child can never read from or block on the host's input.
    UniqueFd input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!input.isValid())
        return {};
    std::optional<Pipe> listPipe = createPipe();
    if (!listPipe)
        return {};

    std::optional<ChildProcess> child =
        ChildProcess::spawn({encoderPath, "-hide_banner", "-encoders"}, input.get(), listPipe->writeEnd.get());
    // The host's copy of the write end is closed right after spawning. The read then sees end of
    // file once the child closes its output; otherwise the loop would run until the deadline.
    listPipe->writeEnd.reset();
    if (!child)
        return {};

    std::string output;
    std::array<char, 4096> buffer = {};
    const auto deadline = std::chrono::steady_clock::now() + listTimeout;
    while (true) {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (remaining.count() <= 0)
            break;
        pollfd request = {listPipe->readEnd.get(), POLLIN, 0};
        const int ready = ::poll(&request, 1, static_cast<int>(remaining.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A poll error or a timeout ends the reading, and the output gathered so far is still
        // returned.
        if (ready <= 0)
            break;
        const ssize_t count = ::read(listPipe->readEnd.get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    // A child still running after the read is killed and reaped, with up to five more seconds of
    // waiting.
    if (!child->waitForExit(std::chrono::milliseconds(0))) {
        child->terminate();
        child->waitForExit(listTimeout);
    }
    return output;
}

// Whether the text of "-encoders" names the encoder (its second column, exactly).
bool encoderListNames(std::string_view encodersOutput, std::string_view encoderName)
{
    std::istringstream lines{std::string(encodersOutput)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string flags;
        std::string name;
        // Rows look like " V....D libx264   description"; the legend rows have "=" as second word.
        if (words >> flags >> name && flags.size() == 6 && name == encoderName)
            return true;
    }
    return false;
}

}  // namespace

bool encoderOffers(const std::string& encoderPath, std::string_view encoderName)
{
    static std::mutex listsMutex;
    static std::map<std::string, std::string> listsByPath;

    // The lock is held for the whole of a first run, up to about ten seconds (five reading, five
    // reaping). Concurrent callers wait, even those asking about other paths.
    const std::lock_guard lock(listsMutex);
    auto found = listsByPath.find(encoderPath);
    if (found == listsByPath.end())
        found = listsByPath.emplace(encoderPath, readEncoderList(encoderPath)).first;
    return encoderListNames(found->second, encoderName);
}

}  // namespace vlm
