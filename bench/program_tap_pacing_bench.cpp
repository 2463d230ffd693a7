// The production frame tap's pacing through the real host: one broadcast session live to the tests'
// nginx-rtmp fixture, the renderer's frames at 1280x720 and the studio monitor painting, for 60 s.
// A hand-over is timed where the frame enters the host: on entry to the host's handler of the call.
// Printed: the share of hand-over intervals within 2 % of 41 ms (target at least 99 %), the share
// within 2 % of a whole number of periods (the beat kept, drops apart), the drops, the largest
// gap, and the recording's audio and video durations. Figures are printed, never checked.
// With --trace FILE, one line per hand-over goes to FILE: the monotonic time in ns, the handling
// thread's id and, read on that thread at the hand-over, its time on a processor and waiting on a
// run queue (ns, from its schedstat), its voluntary and involuntary switches and its minor and
// major page faults, so that a late hand-over can be told apart by what held its thread up.
// Run: taskset -c 4-6 build/bench/program_tap_pacing_bench [--trace FILE]
#include "channel_hosts.h"
#include "channels/messenger_pair.h"
#include "hand_over_clock.h"
#include "platform/broadcast_bridge.h"
#include "platform/host_messenger.h"
#include "support/rtmp_server.h"
#include "util/provider_container.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "viewmodels/studio_view_models.h"
#include "views/program/monitor/studio_monitor.h"
#include "views/program/program_frame_tap.h"
#include "views/program/program_snapshot_source.h"
#include "views/program/production_tap.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

void runFor(int milliseconds, const std::function<bool()>& until = {})
{
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired() && !(until && until()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double durationOf(const QString& path, const char* selector)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                            QString::fromLatin1(selector), QStringLiteral("-show_entries"),
                                            QStringLiteral("packet=pts_time,duration_time"), QStringLiteral("-of"),
                                            QStringLiteral("csv=p=0"), path});
    probe.waitForFinished(120000);
    double end = 0.0;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() >= 2)
            end = std::max(end, fields[0].toDouble() + fields[1].toDouble());
    }
    return end;
}

// What the handling thread had been through by each hand-over, read on that thread.
class HandOverTrace {
public:
    HandOverTrace() { _records.reserve(4096); }

    void start() { _isTracing = true; }
    void stop() { _isTracing = false; }

    void note(std::chrono::steady_clock::time_point at)
    {
        if (!_isTracing)
            return;
        Record record;
        record.atNs = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
        record.thread = gettid();
        // Opened once per thread and read again from its start: a hand-over costs one read.
        thread_local const int schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        char text[128] = {};
        if (schedstat >= 0 && ::pread(schedstat, text, sizeof text - 1, 0) > 0)
            std::sscanf(text, "%lld %lld", &record.onProcessorNs, &record.waitingNs);
        rusage usage{};
        if (getrusage(RUSAGE_THREAD, &usage) == 0) {
            record.voluntary = usage.ru_nvcsw;
            record.involuntary = usage.ru_nivcsw;
            record.minorFaults = usage.ru_minflt;
            record.majorFaults = usage.ru_majflt;
        }
        const std::lock_guard lock(_mutex);
        _records.push_back(record);
    }

    bool write(const char* path)
    {
        FILE* file = std::fopen(path, "w");
        if (file == nullptr)
            return false;
        const std::lock_guard lock(_mutex);
        for (const Record& record : _records)
            std::fprintf(file, "%lld %d %lld %lld %ld %ld %ld %ld\n", record.atNs, record.thread, record.onProcessorNs,
                         record.waitingNs, record.voluntary, record.involuntary, record.minorFaults, record.majorFaults);
        return std::fclose(file) == 0;
    }

private:
    struct Record {
        long long atNs = 0;
        int thread = 0;
        long long onProcessorNs = 0;
        long long waitingNs = 0;
        long voluntary = 0;
        long involuntary = 0;
        long minorFaults = 0;
        long majorFaults = 0;
    };

    std::atomic<bool> _isTracing = false;
    std::mutex _mutex;
    std::vector<Record> _records;
};

// Coroutines of their own: a lambda's captures would be gone after its first suspension.
QCoro::Task<void> goLive(vlm::app::BroadcastBridge& bridge, vlm::app::BroadcastViewModel& broadcast, QString id, bool& done)
{
    co_await bridge.startProgramVideo(1280, 720);
    co_await broadcast.startChannel(id);
    done = true;
}

QCoro::Task<void> stopLive(vlm::app::BroadcastBridge& bridge, vlm::app::BroadcastViewModel& broadcast, bool& done)
{
    co_await broadcast.stopAllChannels();
    co_await bridge.stopProgramVideo();
    done = true;
}

}  // namespace

int main(int argc, char** argv)
{
    // As the studio does: a broken encoder pipe is an error to report, not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir home;
    qputenv("VELMORANT_AUDIO", "null");
    qputenv("HOME", home.path().toUtf8());
    qputenv("VELMORANT_CONFIG_DIR", (home.path() + "/config").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const char* tracePath = nullptr;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--trace") == 0 && index + 1 < argc) {
            tracePath = argv[++index];
        } else {
            std::fprintf(stderr, "usage: program_tap_pacing_bench [--trace FILE]\n");
            return 2;
        }
    }
    vlm::test::RtmpServer server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "nginx-rtmp did not start: %s\n", qPrintable(server.error()));
        return 1;
    }
    vlm::engine::MessengerPair messengers;
    vlm::hostctl::HandOverClock clock(messengers.host(), std::chrono::milliseconds(vlm::app::ProgramFrameTap::kPeriodMs));
    HandOverTrace trace;
    if (tracePath != nullptr)
        clock.setObserver([&trace](std::chrono::steady_clock::time_point at) { trace.note(at); });
    auto hosts = std::make_unique<vlm::ChannelHosts>(clock);
    vlm::app::setHostMessenger(&messengers.app());
    vlm::app::ProviderContainer providers;
    vlm::app::provideStudioViewModels(providers);
    vlm::app::createStartupViewModels(providers);
    auto& broadcast = providers.read<vlm::app::BroadcastViewModel>();
    auto& camera = providers.read<vlm::app::LocalCameraViewModel>();
    vlm::app::BroadcastBridge& bridge = vlm::app::BroadcastBridge::instance();

    vlm::app::ProgramSnapshotSource snapshots(camera);
    vlm::app::StudioMonitor monitor;
    monitor.resize(656, 385);
    monitor.show();
    QObject::connect(&snapshots, &vlm::app::ProgramSnapshotSource::changed, &monitor,
                     [&]() { monitor.setSnapshot(snapshots.current()); });
    monitor.setSnapshot(snapshots.current());

    const auto id = broadcast.addChannel(QStringLiteral("Program"));
    broadcast.setActiveChannel(*id);
    broadcast.setServerUrl(QString::fromStdString(server.serverUrl()));
    broadcast.setStreamKey(QStringLiteral("pacing"));
    bool started = false;
    const QCoro::Task<void> going = goLive(bridge, broadcast, *id, started);
    runFor(20000, [&]() { return started && broadcast.state().anyLive(); });
    if (!broadcast.state().anyLive()) {
        std::fprintf(stderr, "the channel did not go live\n");
        return 1;
    }
    snapshots.setBroadcastActive(true);
    clock.restart();
    trace.start();
    auto tap = vlm::app::startProductionTap(bridge, [&]() { return snapshots.current(); }, {1280, 720},
                                            [&](const QImage& frame) { monitor.showTapFrame(frame); });
    runFor(60000);
    const int delivered = tap->deliveredFrames();
    const int dropped = tap->droppedFrames();
    tap->stop();
    trace.stop();
    const vlm::hostctl::HandOverFigures handOvers = clock.figures();
    bool stopped = false;
    const QCoro::Task<void> stopping = stopLive(bridge, broadcast, stopped);
    runFor(20000, [&]() { return stopped && !broadcast.state().anyActive(); });

    const QString recording = server.recordingPath(QStringLiteral("pacing"));
    runFor(3000);
    const double video = durationOf(recording, "v:0");
    const double audio = durationOf(recording, "a:0");
    const auto shareOf = [&](std::int64_t count) { return handOvers.intervals() ? 100.0 * count / handOvers.intervals() : 0.0; };
    std::printf("hand-overs %lld (%lld on the sender's thread, %lld through the UI loop), within 41 ms +-2 %%: %.2f %% (target >= 99 %%)\n",
                static_cast<long long>(handOvers.handOvers), static_cast<long long>(handOvers.direct),
                static_cast<long long>(handOvers.throughLoop), shareOf(handOvers.withinPeriod));
    std::printf("on the beat (within 41 ms +-2 %% of a whole number of periods): %.2f %%\n", shareOf(handOvers.onTheBeat));
    std::printf("delivered %d, dropped %d, largest gap %.1f ms\n", delivered, dropped, handOvers.largestGapMs);
    std::printf("recording: video %.2f s, audio %.2f s, difference %.3f s\n", video, audio, video - audio);
    if (tracePath != nullptr && !trace.write(tracePath))
        std::fprintf(stderr, "the trace could not be written to %s\n", tracePath);
    tap.reset();
    providers.dispose();
    hosts.reset();
    vlm::app::setHostMessenger(nullptr);
    return 0;
}
