#pragma once

// Pieces shared by the broadcast benches: a tone fed to the sessions' sound taps, and the CPU
// time of this program and of its ffmpeg children read from /proc.
#include "broadcast/session/broadcast_session.h"
#include "support/unmixed_program_audio.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace vlm::bench {

// 10 ms of a stereo 440 Hz tone at 48 kHz, going on from frame.
inline std::array<std::int16_t, 960> toneBlock(std::uint64_t& frame)
{
    std::array<std::int16_t, 960> block = {};
    for (std::size_t index = 0; index < block.size(); index += 2, ++frame) {
        const auto value = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * 440.0 * frame / 48000.0));
        block[index] = value;
        block[index + 1] = value;
    }
    return block;
}

// Plays a 440 Hz tone into every tap in 10 ms blocks, as the engine's render thread would.
class ToneSource final : public vlm::test::UnmixedProgramAudio {
public:
    ToneSource() : _thread([this] { run(); }) {}
    ~ToneSource() override
    {
        _running = false;
        _thread.join();
    }
    ToneSource(const ToneSource&) = delete;
    ToneSource& operator=(const ToneSource&) = delete;

    int addPcmTap(vlm::PcmTap tap) override
    {
        std::lock_guard lock(_mutex);
        _taps.emplace(_nextId, std::move(tap));
        return _nextId++;
    }
    void removePcmTap(int id) override
    {
        std::lock_guard lock(_mutex);
        _taps.erase(id);
    }
    bool micEnable(bool) override { return false; }

private:
    void run()
    {
        std::uint64_t frame = 0;
        auto next = std::chrono::steady_clock::now();
        while (_running.load()) {
            next += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(next);
            const std::array<std::int16_t, 960> block = toneBlock(frame);
            std::lock_guard lock(_mutex);
            for (const auto& [id, tap] : _taps)
                tap(block.data(), 480, 48000, 2);
        }
    }

    std::mutex _mutex;
    std::map<int, vlm::PcmTap> _taps;
    int _nextId = 1;
    std::atomic<bool> _running{true};
    std::thread _thread;
};

inline std::vector<QByteArray> statFields(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // The fields after the name, which may itself hold spaces: state, ppid, ...
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return {fields.begin(), fields.end()};
}

// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

// User and system time of one process; 0 once it is gone. Read from the process's CPU clock to
// the nanosecond where the system allows it: /proc's figures come in 10 ms ticks, too coarse
// for a fraction of a percent over a few seconds.
inline double processorSeconds(pid_t pid)
{
    clockid_t clock = {};
    timespec used = {};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &used) == 0)
        return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
    const std::vector<QByteArray> fields = statFields(pid);
    // utime and stime, fields 14 and 15 of the line.
    return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / sysconf(_SC_CLK_TCK) : 0.0;
}

inline double totalProcessorSeconds(const std::vector<pid_t>& processes)
{
    double total = 0.0;
    for (const pid_t pid : processes)
        total += processorSeconds(pid);
    return total;
}

// User and system time of this program, all its threads.
inline double ownProcessorSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// User and system time of the calling thread.
inline double threadProcessorSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The ffmpeg processes this program started, in pid order.
inline std::vector<pid_t> encoderChildren()
{
    std::vector<pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        const std::vector<QByteArray> fields = statFields(pid);
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ffmpeg" && fields.size() > 1
            && fields[1].toInt() == ::getpid())
            children.push_back(pid);
    }
    std::sort(children.begin(), children.end());
    return children;
}

}  // namespace vlm::bench
