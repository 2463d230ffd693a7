#pragma once

// What else happened on the calling thread's core while it rendered a block: interrupts (the
// scheduler's tick, devices, other cores' calls), context switches and page faults. A slow block
// with none of them, woken on time, is the render's own cost; the others are the machine's.
// Interrupts are counted through the kernel's tracepoints, which need the right to trace; without
// it only switches and faults are known.
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

namespace vlm::bench {

struct Disturbances {
    std::uint64_t timerInterrupts = 0;
    std::uint64_t otherInterrupts = 0;
    long switches = 0;
    long faults = 0;

    Disturbances since(const Disturbances& earlier) const
    {
        return {timerInterrupts - earlier.timerInterrupts, otherInterrupts - earlier.otherInterrupts,
                switches - earlier.switches, faults - earlier.faults};
    }
};

class BlockDisturbances {
public:
    BlockDisturbances()
    {
        for (std::size_t index = 0; index < kEvents.size(); ++index) {
            const long id = tracepointId(kEvents[index]);
            perf_event_attr attributes = {};
            attributes.size = sizeof(attributes);
            attributes.type = PERF_TYPE_TRACEPOINT;
            attributes.config = static_cast<std::uint64_t>(id);
            attributes.sample_period = 1;
            attributes.read_format = PERF_FORMAT_GROUP;
            attributes.disabled = index == 0 ? 1 : 0;
            const int descriptor = id < 0 ? -1
                                          : static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1,
                                                                     index == 0 ? -1 : _group, 0));
            if (descriptor < 0) {
                close();
                return;
            }
            _descriptors[index] = descriptor;
            if (index == 0)
                _group = descriptor;
        }
        ioctl(_group, PERF_EVENT_IOC_ENABLE, PERF_IOC_FLAG_GROUP);
    }
    BlockDisturbances(const BlockDisturbances&) = delete;
    BlockDisturbances& operator=(const BlockDisturbances&) = delete;
    ~BlockDisturbances() { close(); }

    bool canCountInterrupts() const { return _group >= 0; }

    // So far on this thread; one read of the group and one of the thread's usage.
    Disturbances now() const
    {
        Disturbances counts;
        // The group's read gives the number of events, then each event's count in order.
        std::array<std::uint64_t, kEvents.size() + 1> values = {};
        if (_group >= 0 && ::read(_group, values.data(), sizeof(values)) == static_cast<ssize_t>(sizeof(values))) {
            counts.timerInterrupts = values[1];
            for (std::size_t index = 2; index < values.size(); ++index)
                counts.otherInterrupts += values[index];
        }
        rusage usage = {};
        getrusage(RUSAGE_THREAD, &usage);
        counts.switches = usage.ru_nvcsw + usage.ru_nivcsw;
        counts.faults = usage.ru_minflt + usage.ru_majflt;
        return counts;
    }

private:
    // The tick first; the rest are counted together.
    static constexpr std::array<const char*, 7> kEvents = {
        "irq_vectors/local_timer_entry",   "irq/irq_handler_entry",        "irq/softirq_entry",
        "irq_vectors/call_function_entry", "irq_vectors/call_function_single_entry",
        "irq_vectors/reschedule_entry",    "irq_vectors/irq_work_entry"};

    static long tracepointId(const char* event)
    {
        for (const char* root : {"/sys/kernel/tracing/events/", "/sys/kernel/debug/tracing/events/"}) {
            std::ifstream file(std::string(root) + event + "/id");
            long id = -1;
            if (file >> id)
                return id;
        }
        return -1;
    }

    void close()
    {
        for (int& descriptor : _descriptors) {
            if (descriptor >= 0)
                ::close(descriptor);
            descriptor = -1;
        }
        _group = -1;
    }

    std::array<int, kEvents.size()> _descriptors = {-1, -1, -1, -1, -1, -1, -1};
    int _group = -1;
};

}  // namespace vlm::bench
