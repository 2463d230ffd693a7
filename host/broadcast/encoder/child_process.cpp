/*
 * Starts a program with posix_spawn, wiring the given descriptors to its standard input, output
 * and error. It tracks the child through its pid and, where the kernel offers one, a process
 * descriptor. spawn lifts low descriptors, prepares file actions and signal attributes, spawns,
 * then opens the process descriptor. terminate sends SIGKILL, through that descriptor when there
 * is one. waitForExit polls the descriptor, or else checks the child's state every 5 ms, and _reap
 * stores the exit status. Destruction and move-assignment kill and reap a child whose status is
 * still unknown.
 */
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vlm {

namespace {

// Called through syscall(): this glibc's <sys/pidfd.h> declares them without C linkage.
int openProcessFd(pid_t processId)
{
    // Returns -1 on failure, including on kernels without pidfd_open. The process is then left
    // without a descriptor, and terminate and waitForExit fall back to the pid.
    return static_cast<int>(::syscall(SYS_pidfd_open, processId, 0));
}

bool sendSignal(int processFd, int signalNumber)
{
    return ::syscall(SYS_pidfd_send_signal, processFd, signalNumber, nullptr, 0) == 0;
}

// A descriptor in 0..2 would be overwritten by (or survive as) one of the child's standard
// descriptors; lift it above them first.
UniqueFd liftAboveStandardDescriptors(int descriptor)
{
    // A descriptor above 2 needs no copy; the empty UniqueFd tells spawn to use the original.
    if (descriptor > 2)
        return UniqueFd();
    // The copy gets the lowest free number from 3 and closes on exec in the host, while the child
    // still receives it through dup2. For example, an output of 0 would be replaced by the input's
    // dup2 onto 0 before dup2(output, 1) ran. If the copy fails, spawn sees a number still under 3
    // and refuses.
    return UniqueFd(::fcntl(descriptor, F_DUPFD_CLOEXEC, 3));
}

// A status that is neither an exit nor a signal leaves both fields 0, which reads like exit code
// 0.
ChildExitStatus statusFromWait(int waitStatus)
{
    ChildExitStatus status;
    if (WIFEXITED(waitStatus))
        status.exitCode = WEXITSTATUS(waitStatus);
    else if (WIFSIGNALED(waitStatus))
        status.signalNumber = WTERMSIG(waitStatus);
    return status;
}

// Owns the file actions and attributes for one spawn, and destroys only those whose init
// succeeded. isReady tells prepare whether both can be used.
class SpawnSetup {
public:
    SpawnSetup()
    {
        _actionsReady = ::posix_spawn_file_actions_init(&actions) == 0;
        _attributesReady = ::posix_spawnattr_init(&attributes) == 0;
    }
    ~SpawnSetup()
    {
        if (_actionsReady)
            ::posix_spawn_file_actions_destroy(&actions);
        if (_attributesReady)
            ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool isReady() const { return _actionsReady && _attributesReady; }

    posix_spawn_file_actions_t actions = {};
    posix_spawnattr_t attributes = {};

private:
    bool _actionsReady = false;
    bool _attributesReady = false;
};

// The three dup2 actions come before closefrom, which then closes everything from 3 up, the lifted
// copies included. The child is left with exactly 0, 1 and 2.
bool prepare(SpawnSetup& setup, int input, int output)
{
    if (!setup.isReady())
        return false;
    if (::posix_spawn_file_actions_adddup2(&setup.actions, input, 0) != 0
        || ::posix_spawn_file_actions_adddup2(&setup.actions, output, 1) != 0
        || ::posix_spawn_file_actions_adddup2(&setup.actions, output, 2) != 0
        // Descriptors that some library opened without close-on-exec must not reach the child.
        || ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3) != 0)
        return false;

    // The host ignores SIGPIPE and its threads may block signals; the child starts clean.
    sigset_t defaults;
    sigemptyset(&defaults);
    // These signals are reset to their default action in the child, because a signal the host
    // ignores would stay ignored across exec.
    for (const int signalNumber : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD})
        sigaddset(&defaults, signalNumber);
    sigset_t emptyMask;
    sigemptyset(&emptyMask);
    // Without the two flags, posix_spawn does not apply the signal sets stored above.
    return ::posix_spawnattr_setsigdefault(&setup.attributes, &defaults) == 0
        && ::posix_spawnattr_setsigmask(&setup.attributes, &emptyMask) == 0
        && ::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
}

}  // namespace

// Returns empty for any of these: an empty argument list or program path, a negative or unliftable
// descriptor, a failed setup, or a failed spawn. The path is used as given, with no PATH search,
// and the child inherits the host's environment.
std::optional<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& arguments,
                                                int inputDescriptor,
                                                int outputDescriptor)
{
    if (arguments.empty() || arguments.front().empty() || inputDescriptor < 0 || outputDescriptor < 0)
        return std::nullopt;

    const UniqueFd liftedInput = liftAboveStandardDescriptors(inputDescriptor);
    const UniqueFd liftedOutput = liftAboveStandardDescriptors(outputDescriptor);
    const int input = liftedInput.isValid() ? liftedInput.get() : inputDescriptor;
    const int output = liftedOutput.isValid() ? liftedOutput.get() : outputDescriptor;
    if (input < 3 || output < 3)
        return std::nullopt;

    SpawnSetup setup;
    if (!prepare(setup, input, output))
        return std::nullopt;

    // The casts only satisfy posix_spawn's signature. The pointers refer to the caller's strings,
    // which live until spawn returns.
    std::vector<char*> argumentPointers;
    argumentPointers.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argumentPointers.push_back(const_cast<char*>(argument.c_str()));
    argumentPointers.push_back(nullptr);

    pid_t processId = -1;
    if (::posix_spawn(&processId, arguments.front().c_str(), &setup.actions, &setup.attributes,
                      argumentPointers.data(), environ)
        != 0)
        return std::nullopt;

    // The child cannot be reaped behind our back, so its pid stays valid for pidfd_open.
    return ChildProcess(processId, UniqueFd(openProcessFd(processId)));
}

ChildProcess::ChildProcess(pid_t processId, UniqueFd processFd)
    : _processId(processId), _processFd(std::move(processFd))
{
}

// The source keeps no pid and no status, so its destructor leaves alone the process now owned
// here.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : _processId(other._processId),
      _processFd(std::move(other._processFd)),
      _exitStatus(other._exitStatus),
      _isReaped(other._isReaped.load())
{
    other._processId = -1;
    other._exitStatus.reset();
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    // The process this object held is killed and reaped before the other one is taken over.
    // Self-assignment changes nothing.
    if (this != &other) {
        _endAndReap();
        _processId = other._processId;
        _processFd = std::move(other._processFd);
        _exitStatus = other._exitStatus;
        _isReaped = other._isReaped.load();
        other._processId = -1;
        other._exitStatus.reset();
    }
    return *this;
}

ChildProcess::~ChildProcess()
{
    _endAndReap();
}

void ChildProcess::_endAndReap()
{
    // A moved-from object, or a child whose status is already known, needs nothing. Otherwise the
    // child is killed and waited for with no timeout.
    if (_processId <= 0 || _exitStatus)
        return;
    terminate();
    _reap(0);
}

bool ChildProcess::terminate() const
{
    if (_processId <= 0)
        return false;
    // With a process descriptor, the signal cannot reach a recycled pid. Without one, kill is sent
    // only while the child is not known to be reaped, since after reaping the pid may belong to
    // another process.
    if (_processFd.isValid())
        return sendSignal(_processFd.get(), SIGKILL);
    if (_isReaped.load())
        return false;
    return ::kill(_processId, SIGKILL) == 0;
}

// waitpid is retried on EINTR. With WNOHANG, a running child returns 0 and leaves the status
// empty. Any other failure, such as ECHILD, is taken as already reaped and stores an all-default
// status. _isReaped is set once a status exists, so terminate on another thread stops using kill.
std::optional<ChildExitStatus> ChildProcess::_reap(int options)
{
    int waitStatus = 0;
    pid_t result = -1;
    do {
        result = ::waitpid(_processId, &waitStatus, options);
    } while (result < 0 && errno == EINTR);
    if (result == _processId)
        _exitStatus = statusFromWait(waitStatus);
    else if (result < 0)
        _exitStatus = ChildExitStatus{};  // Reaped elsewhere: nothing left to wait for.
    if (_exitStatus)
        _isReaped = true;
    return _exitStatus;
}

std::optional<ChildExitStatus> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    if (_processId <= 0 || _exitStatus)
        return _exitStatus;

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // poll reports the process descriptor readable once the process has exited, so the blocking
    // reap after a positive result returns at once.
    if (_processFd.isValid()) {
        while (true) {
            const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd request = {_processFd.get(), POLLIN, 0};
            // A negative remaining time is raised to 0, so a past deadline gives a single
            // non-blocking check; for example, a timeout of 0 polls once.
            const int ready = ::poll(&request, 1, static_cast<int>(std::max<std::int64_t>(remaining.count(), 0)));
            if (ready > 0)
                return _reap(0);
            // On timeout, or on a poll error other than EINTR, one non-blocking reap decides the
            // result. EINTR loops and recomputes the remaining time.
            if (ready == 0 || errno != EINTR)
                return _reap(WNOHANG);
        }
    }

    // Without a process descriptor the only portable wait is to poll the child's state.
    while (true) {
        // The state is checked before the deadline, so a timeout of 0 still reaps a child that has
        // already ended. The wait can pass the deadline by up to one 5 ms sleep.
        if (_reap(WNOHANG))
            return _exitStatus;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace vlm
