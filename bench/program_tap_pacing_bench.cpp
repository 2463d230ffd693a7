// The production frame tap's pacing through the real host: one broadcast session live to the tests'
// nginx-rtmp fixture, the renderer's frames at 1280x720 and the studio monitor painting, for 60 s.
// A hand-over is timed where the frame enters the host: on entry to the host's handler of the call.
// Printed: the share of hand-over intervals within 2 % of 41 ms (target at least 99 %), the share
// within 2 % of a whole number of periods (the beat kept, drops apart), the drops, the largest
// gap, and the recording's audio and video durations. Figures are printed, never checked.
// Run: taskset -c 4-6 build/bench/program_tap_pacing_bench
#include "channel_hosts.h"
#include "channels/any_thread_messenger.h"
#include "channels/messenger_pair.h"
#include "platform/broadcast_bridge.h"
#include "platform/host_messenger.h"
#include "protocol/broadcast_protocol.h"
#include "protocol/channel_names.h"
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
#include <cmath>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

// The host's end of the channels, noting when each program picture reaches the host's handler,
// whichever way it came (on the sender's thread or through the UI loop).
class HandOverClock : public vlm::engine::BinaryMessenger, public vlm::engine::AnyThreadMessenger {
public:
    explicit HandOverClock(vlm::engine::BinaryMessenger& inner) : _inner(inner), _anyThread(*vlm::engine::anyThreadSide(inner)) {}

    void send(const std::string& channel, vlm::engine::Bytes message, vlm::engine::BinaryReply onReply) override
    {
        _inner.send(channel, std::move(message), std::move(onReply));
    }

    void setMessageHandler(const std::string& channel, vlm::engine::BinaryMessageHandler handler) override
    {
        if (handler && channel == vlm::protocol::kBroadcastMethods)
            handler = [this, handler](const vlm::engine::Bytes& message, vlm::engine::BinaryReply reply) {
                _note(message, _throughLoop);
                handler(message, std::move(reply));
            };
        _inner.setMessageHandler(channel, std::move(handler));
    }

    void sendFromAnyThread(const std::string& channel, vlm::engine::Bytes message, vlm::engine::BinaryReply onReply) override
    {
        _anyThread.sendFromAnyThread(channel, std::move(message), std::move(onReply));
    }

    void setAnyThreadMessageHandler(const std::string& channel, vlm::engine::AnyThreadMessageHandler handler) override
    {
        if (handler && channel == vlm::protocol::kBroadcastMethods)
            handler = [this, handler](vlm::engine::Bytes message, vlm::engine::BinaryReply reply) {
                _note(message, _direct);
                handler(std::move(message), std::move(reply));
            };
        _anyThread.setAnyThreadMessageHandler(channel, std::move(handler));
    }

    // Clears the times noted so far; from now on they count.
    void restart()
    {
        const std::lock_guard lock(_mutex);
        _times.clear();
        _direct = 0;
        _throughLoop = 0;
    }

    std::vector<Clock::time_point> times()
    {
        const std::lock_guard lock(_mutex);
        return _times;
    }
    int direct() { const std::lock_guard lock(_mutex); return _direct; }
    int throughLoop() { const std::lock_guard lock(_mutex); return _throughLoop; }

private:
    // A method call starts with its name: a string value (type 7, one length byte, the bytes).
    static bool isFrameCall(const vlm::engine::Bytes& message)
    {
        const std::size_t length = std::strlen(vlm::protocol::broadcast::kAppendProgramVideoFrame);
        return message.size() > 2 + length && message[0] == 7 && message[1] == length
               && std::memcmp(message.data() + 2, vlm::protocol::broadcast::kAppendProgramVideoFrame, length) == 0;
    }

    void _note(const vlm::engine::Bytes& message, int& way)
    {
        const Clock::time_point now = Clock::now();
        if (!isFrameCall(message))
            return;
        const std::lock_guard lock(_mutex);
        _times.push_back(now);
        ++way;
    }

    vlm::engine::BinaryMessenger& _inner;
    vlm::engine::AnyThreadMessenger& _anyThread;
    std::mutex _mutex;
    std::vector<Clock::time_point> _times;
    int _direct = 0;
    int _throughLoop = 0;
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
    vlm::test::RtmpServer server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "nginx-rtmp did not start: %s\n", qPrintable(server.error()));
        return 1;
    }
    vlm::engine::MessengerPair messengers;
    HandOverClock clock(messengers.host());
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
    auto tap = vlm::app::startProductionTap(bridge, [&]() { return snapshots.current(); }, {1280, 720},
                                            [&](const QImage& frame) { monitor.showTapFrame(frame); });
    runFor(60000);
    const int delivered = tap->deliveredFrames();
    const int dropped = tap->droppedFrames();
    tap->stop();
    const std::vector<Clock::time_point> handOvers = clock.times();
    bool stopped = false;
    const QCoro::Task<void> stopping = stopLive(bridge, broadcast, stopped);
    runFor(20000, [&]() { return stopped && !broadcast.state().anyActive(); });

    const double period = vlm::app::ProgramFrameTap::kPeriodMs;
    int within = 0;
    // Intervals within the window of a whole number of periods: the hand-overs kept the beat,
    // whether or not a frame was dropped between them.
    int onTheBeat = 0;
    double largest = 0.0;
    for (std::size_t index = 1; index < handOvers.size(); ++index) {
        const double interval = std::chrono::duration<double, std::milli>(handOvers[index] - handOvers[index - 1]).count();
        within += std::abs(interval - period) <= 0.02 * period ? 1 : 0;
        const double periods = std::max(1.0, std::round(interval / period));
        onTheBeat += std::abs(interval - periods * period) <= 0.02 * period ? 1 : 0;
        largest = std::max(largest, interval);
    }
    const std::size_t intervals = handOvers.size() > 1 ? handOvers.size() - 1 : 0;
    const QString recording = server.recordingPath(QStringLiteral("pacing"));
    runFor(3000);
    const double video = durationOf(recording, "v:0");
    const double audio = durationOf(recording, "a:0");
    std::printf("hand-overs %zu (%d on the sender's thread, %d through the UI loop), within 41 ms +-2 %%: %.2f %% (target >= 99 %%)\n", handOvers.size(), clock.direct(), clock.throughLoop(),
                intervals ? 100.0 * within / intervals : 0.0);
    std::printf("on the beat (within 41 ms +-2 %% of a whole number of periods): %.2f %%\n",
                intervals ? 100.0 * onTheBeat / intervals : 0.0);
    std::printf("delivered %d, dropped %d, largest gap %.1f ms\n", delivered, dropped, largest);
    std::printf("recording: video %.2f s, audio %.2f s, difference %.3f s\n", video, audio, video - audio);
    tap.reset();
    providers.dispose();
    hosts.reset();
    vlm::app::setHostMessenger(nullptr);
    return 0;
}
