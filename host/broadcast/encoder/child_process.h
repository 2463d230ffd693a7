#pragma once

#include "platform/unique_fd.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vlm {

// How a child process ended: its exit code, or the signal that ended it.
struct ChildExitStatus {
    int exitCode = 0;
    int signalNumber = 0;

    bool wasSignalled() const { return signalNumber != 0; }
};

// A process started without a shell. It receives exactly three descriptors (0, 1 and 2), default
// signal handling and an empty signal mask. The owner waits for it; a ChildProcess that is
// destroyed while the process still runs ends and reaps it, so no zombie stays behind.
class ChildProcess {
public:
    // arguments[0] is the program's path. The child's standard input is inputDescriptor, its
    // standard output and standard error both outputDescriptor.
    static std::optional<ChildProcess> spawn(const std::vector<std::string>& arguments,
                                             int inputDescriptor,
                                             int outputDescriptor);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t processId() const { return _processId; }

    // Ends the process at once (SIGKILL): a stalled or stopped process would not act on a
    // polite request. Safe to call from another thread while one thread waits; false when the
    // process could not be signalled (it has already ended).
    bool terminate() const;

    // Waits up to the timeout for the process to end and reaps it. Empty while it still runs.
    // One thread waits at a time.
    std::optional<ChildExitStatus> waitForExit(std::chrono::milliseconds timeout);

    std::optional<ChildExitStatus> exitStatus() const { return _exitStatus; }

private:
    ChildProcess(pid_t processId, UniqueFd processFd);
    void _endAndReap();
    std::optional<ChildExitStatus> _reap(int options);

    pid_t _processId = -1;
    UniqueFd _processFd;
    std::optional<ChildExitStatus> _exitStatus;
    // Lets terminate() on another thread tell, without a process descriptor, that the pid is gone.
    std::atomic<bool> _isReaped = false;
};

}  // namespace vlm
