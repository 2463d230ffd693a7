// "program": program video as the shell runs it for a live channel with video out (the bridge's
// start plus a production tap of that size), and the studio monitor in a window when asked.
#include "view_model_adapters.h"

#include "platform/broadcast_bridge.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/program/monitor/program_fx_access.h"
#include "views/program/monitor/studio_monitor.h"
#include "views/program/program_frame_tap.h"
#include "views/program/program_snapshot_source.h"
#include "views/program/production_tap.h"

#include <QPointer>

#include <limits>

namespace vlm::appctl {

namespace {

// Narrows a 64-bit integer argument to int, throwing instead of wrapping: a width of 3000000000 is
// rejected as out of range.
int intArgument(const OperationArguments& arguments, const char* name)
{
    const std::int64_t value = arguments.integer(name);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw OperationError(std::string("argument ") + name + " is out of range");
    return static_cast<int>(value);
}

std::string kindName(app::ProgramLayoutPass::OverlayKind kind)
{
    // imageOverlay breaks out to the shared return below, which also serves any value the switch
    // does not list.
    switch (kind) {
    case app::ProgramLayoutPass::OverlayKind::lowerThird:
        return "lowerThird";
    case app::ProgramLayoutPass::OverlayKind::scoreboard:
        return "scoreboard";
    case app::ProgramLayoutPass::OverlayKind::logo:
        return "logo";
    case app::ProgramLayoutPass::OverlayKind::imageOverlay:
        break;
    }
    return "imageOverlay";
}

Json overlaysJson(const std::vector<app::ProgramLayoutPass::OverlayBox>& overlays)
{
    Json list = Json::array();
    // Each overlay becomes its kind, id and box as [x, y, width, height].
    for (const auto& overlay : overlays)
        list.push_back({{"kind", kindName(overlay.kind)},
                        {"id", overlay.id.toStdString()},
                        {"box", {overlay.box.x(), overlay.box.y(), overlay.box.width(), overlay.box.height()}}});
    return list;
}

Json handOversJson(const hostctl::HandOverFigures& figures)
{
    // The clock's handOvers figure is reported under the name count.
    return {{"count", figures.handOvers},
            {"withinPeriod", figures.withinPeriod},
            {"onTheBeat", figures.onTheBeat},
            {"largestGapMs", figures.largestGapMs}};
}

class ProgramAdapter final : public ViewModelAdapter {
public:
    // The hand-over clock is borrowed: the adapter keeps only a reference.
    ProgramAdapter(std::optional<QSize> monitorSize, hostctl::HandOverClock& handOvers)
        : _monitorSize(monitorSize), _handOvers(handOvers)
    {
    }

    ~ProgramAdapter() override
    {
        // The tap goes first, while the monitor its frame callback may reach still exists; data()
        // is null when no monitor was shown or the window was already destroyed, and deleting null
        // does nothing.
        _tap.reset();
        delete _monitor.data();
    }

    std::string name() const override { return "program"; }

    void attach(app::ProviderContainer& providers) override
    {
        auto& camera = providers.read<app::LocalCameraViewModel>();
        // The snapshot source is made here, not in the constructor, because it needs the camera
        // view model read from the container.
        _snapshots = std::make_unique<app::ProgramSnapshotSource>(camera);
        _snapshots->followAudio(providers.read<app::AudioViewModel>());
        // As in the studio, empty areas go dark while a broadcast is on.
        auto& broadcast = providers.read<app::BroadcastViewModel>();
        app::ProgramSnapshotSource* snapshots = _snapshots.get();
        const auto followBroadcast = [snapshots, &broadcast]() {
            snapshots->setBroadcastActive(broadcast.state().anyActive());
        };
        // The connection has snapshots as context, so it ends with the snapshot source; the direct
        // call below sets the starting value before any broadcast change arrives.
        QObject::connect(&broadcast, &app::StateNotifierBase::changed, snapshots, followBroadcast);
        followBroadcast();
        // The monitor window exists only when a monitor size was given.
        if (_monitorSize)
            _showMonitor(*_monitorSize, camera);
        addOperation("startProgramVideo", [this](const OperationArguments& arguments) -> QCoro::Task<Json> {
            // All arguments are parsed before the bridge is asked, so a bad one throws without
            // starting anything.
            const QSize size(intArgument(arguments, "width"), intArgument(arguments, "height"));
            const int fps = intArgument(arguments, "fps");
            const int bitrateKbps = intArgument(arguments, "bitrateKbps");
            app::BroadcastBridge& bridge = app::BroadcastBridge::instance();
            const Json result = outcomeResult(co_await bridge.startProgramVideo(size.width(), size.height(), fps,
                                                                               bitrateKbps));
            // The tap starts only after the bridge answers and outcomeResult returns.
            _startTap(bridge, size);
            co_return result;
        });
        addSyncOperation("restartHandOvers", [this](const OperationArguments&) {
            _handOvers.restart();
            // Json() is null, the same answer the awaited operations give.
            return Json();
        });
        addAwaitedOperation("stopProgramVideo", [this](const OperationArguments&) -> QCoro::Task<void> {
            // The tap is stopped before the bridge stops program video; outcomeResult's value is
            // discarded and the operation answers null.
            _stopTap();
            outcomeResult(co_await app::BroadcastBridge::instance().stopProgramVideo());
        });
    }

    Json state() const override
    {
        // Without a tap all four figures read 0, even though _size still holds the last size used.
        Json state{
            {"width", _tap ? _size.width() : 0},
            {"height", _tap ? _size.height() : 0},
            {"delivered", _tap ? _tap->deliveredFrames() : 0},
            {"dropped", _tap ? _tap->droppedFrames() : 0},
            {"handOvers", handOversJson(_handOvers.figures())},
        };
        // The QPointer is null once the window is destroyed, and from then on the monitor block is
        // left out of the state.
        if (_monitor) {
            const QRectF box = _monitor->pictureBox();
            state["monitor"] = {{"box", {box.x(), box.y(), box.width(), box.height()}},
                                {"showsTapFrame", _monitor->isShowingTapFrame()},
                                {"taps", _taps},
                                {"overlays", overlaysJson(_monitor->overlayBoxes())}};
        }
        return state;
    }

    app::StateNotifierBase& notifier() override { return _notifier; }

protected:
    // Each tap on the monitor is told as a log line naming the action it asked for.
    std::vector<std::string> logLines(const Json& state) const override
    {
        // The taps list only grows, so the base newLogLines reports just the entries added since
        // the last report.
        return state.contains("monitor") ? state.at("monitor").at("taps").get<std::vector<std::string>>()
                                         : std::vector<std::string>{};
    }

private:
    void _startTap(app::BroadcastBridge& bridge, QSize size)
    {
        // As the shell does: one tap while program video runs, of the size it started with.
        if (_tap)
            return;
        _size = size;
        // Each new tap also restarts the hand-over clock, as restartHandOvers does.
        _handOvers.restart();
        app::ProgramSnapshotSource* snapshots = _snapshots.get();
        // The frame callback copies the QPointer, so frames that arrive after the window is gone
        // are not passed to it.
        _tap = app::startProductionTap(
            bridge, [snapshots]() { return snapshots->current(); }, size,
            [monitor = _monitor](const QImage& frame) {
                if (monitor)
                    monitor->showTapFrame(frame);
            });
        _snapshots->setOutputSize(size);
        emit _notifier.changed();
    }

    void _stopTap()
    {
        if (!_tap)
            return;
        _tap->stop();
        _tap.reset();
        // Only a monitor still alive is told to clear its tap frame.
        if (_monitor)
            _monitor->clearTapFrame();
        emit _notifier.changed();
    }

    void _showMonitor(QSize size, app::LocalCameraViewModel& camera)
    {
        // The window has no parent; the destructor deletes it.
        _monitor = new app::StudioMonitor();
        _monitor->setWindowTitle(QStringLiteral("Studio monitor"));
        _monitor->resize(size);
        _monitor->setProgramFxAccess(app::programFxAccessOf(camera));
        app::ProgramSnapshotSource* snapshots = _snapshots.get();
        QPointer<app::StudioMonitor> monitor = _monitor;
        // follow checks the QPointer itself and runs on each change of the snapshot source and
        // once below; live is shown only when a snapshot exists and its programLive is set.
        const auto follow = [snapshots, monitor]() {
            if (!monitor)
                return;
            const auto snapshot = snapshots->current();
            monitor->setSnapshot(snapshot);
            monitor->setLive(snapshot && snapshot->programLive);
        };
        // With _monitor as context the connection ends when the window is destroyed.
        QObject::connect(snapshots, &app::ProgramSnapshotSource::changed, _monitor, follow);
        // The pickers are not connected here: a tap is reported, so a driver sees where it landed.
        QObject::connect(_monitor, &app::StudioMonitor::assignProgramSourceRequested, &_notifier,
                         [this]() { _reportTap("assignProgramSource"); });
        // The slot number is part of the log line: slot 2 gives "assignLayoutSlot 2".
        QObject::connect(_monitor, &app::StudioMonitor::assignLayoutSlotRequested, &_notifier,
                         [this](int slot) { _reportTap("assignLayoutSlot " + std::to_string(slot)); });
        follow();
        _monitor->show();
    }

    void _reportTap(std::string action)
    {
        // Taps are never removed, so the list and the taps field of the state grow for the
        // adapter's lifetime.
        _taps.push_back(std::move(action));
        emit _notifier.changed();
    }

    std::optional<QSize> _monitorSize;
    hostctl::HandOverClock& _handOvers;
    std::unique_ptr<app::ProgramSnapshotSource> _snapshots;
    // Guarded pointer: it becomes null if the window is destroyed elsewhere.
    QPointer<app::StudioMonitor> _monitor;
    std::unique_ptr<app::ProgramFrameTap> _tap;
    // The size of the current or last tap; it is reported only while a tap runs.
    QSize _size;
    std::vector<std::string> _taps;
    app::StateNotifierBase _notifier;
};

}  // namespace

std::unique_ptr<ViewModelAdapter> makeProgramAdapter(std::optional<QSize> monitorSize, hostctl::HandOverClock& handOvers)
{
    return std::make_unique<ProgramAdapter>(monitorSize, handOvers);
}

}  // namespace vlm::appctl
