/*
 * Builds the immutable ProgramSnapshot the renderer draws from, on the UI thread, from the camera
 * view model, the audio captions, the held source frames, cached picture files and the animation
 * tracker. Changes from these inputs, its timers and its setters go through _scheduleRebuild,
 * which folds them into one queued _rebuild per event-loop turn. _rebuild picks the sources and
 * files the picture needs and holds those frames, plus a running transition's outgoing ones. It
 * then publishes the snapshot through an atomic pointer the pacing thread reads, emits changed,
 * and reports cameras that fell silent or came back.
 */
#include "views/program/program_snapshot_source.h"

#include "l10n/app_localizations.h"
#include "services/video/picture_cache.h"
#include "views/program/program_animation_tracker.h"
#include "views/program/program_cell_boxes.h"
#include "views/program/program_frame_holds.h"
#include "views/program/graphics/draggable_lower_thirds.h"
#include "views/program/graphics/program_graphics.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/camera/local_camera_view_model.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace vlm::app {

namespace {

QString trimmedPath(const std::string& path)
{
    return QString::fromStdString(path).trimmed();
}

// Sources that keep sending pictures; a snapshot is fetched once and may rest.
bool isMoving(DrawnSource::Kind kind)
{
    return kind == DrawnSource::Kind::motionJpeg || kind == DrawnSource::Kind::video || kind == DrawnSource::Kind::device;
}

}  // namespace

struct ProgramSnapshotSource::Private {
    explicit Private(LocalCameraViewModel& camera) : camera(camera) {}

    LocalCameraViewModel& camera;
    // Used until setOutputSize gives a non-empty size; it sizes the cell boxes and the pictures
    // wanted.
    QSize outputSize{1280, 720};
    bool broadcastActive = false;
    bool showsStatusPill = false;
    QString trackCaption;
    QString upNextCaption;
    // Set while a rebuild is queued. The queued call clears it before rebuilding, so a change
    // raised during _rebuild queues another.
    bool rebuildQueued = false;
    ProgramFrameHolds holds;
    PictureCache pictures;
    ProgramAnimationTracker animation;
    // Read by the frame tap's pacing thread as well.
    std::atomic<std::shared_ptr<const ProgramSnapshot>> current;
    // The sources the current picture draws, kept for the outgoing side of a switch.
    std::vector<ProgramFrameHolds::Use> currentUses;
    // Sources of the picture being replaced, held until the transition ends so its outgoing side
    // keeps live frames.
    std::vector<ProgramFrameHolds::Use> outgoingUses;
    QTimer transitionEnd;
    EventSubscription bursts;
    // Rebuilds once the newest burst is over, so no finished burst stays in the snapshot.
    QTimer burstsEnd;
    // When false, _reportPictures does nothing and toldSilent stays as it was.
    bool reportsPictures = true;
    // The program's cameras told silent, by source key, with the names they were told under.
    std::map<QString, std::string> toldSilent;
};

// Wires every input that affects the picture to one coalesced rebuild. It then builds the first
// snapshot at once, so current() is non-null from the start.
ProgramSnapshotSource::ProgramSnapshotSource(LocalCameraViewModel& camera, QObject* parent)
    : QObject(parent), _d(std::make_unique<Private>(camera))
{
    _d->transitionEnd.setSingleShot(true);
    // Precise, so the rebuild that drops the outgoing side comes right after the transition ends.
    _d->transitionEnd.setTimerType(Qt::PreciseTimer);
    const auto schedule = [this]() { _scheduleRebuild(); };
    connect(&camera, &StateNotifierBase::changed, this, schedule);
    connect(&_d->holds, &ProgramFrameHolds::framesChanged, this, schedule);
    connect(&_d->pictures, &PictureCache::pictureChanged, this, schedule);
    connect(&_d->transitionEnd, &QTimer::timeout, this, schedule);
    _d->burstsEnd.setSingleShot(true);
    // A coarse timer may fire before the burst is over, and then nothing would drop it.
    _d->burstsEnd.setTimerType(Qt::PreciseTimer);
    connect(&_d->burstsEnd, &QTimer::timeout, this, schedule);
    _d->bursts = camera.emojiBursts().subscribe([this](const std::string& emoji) {
        _d->animation.addBurst(QString::fromStdString(emoji), QDateTime::currentMSecsSinceEpoch());
        // One millisecond past a burst's length, restarted by each new burst, so it fires after
        // the newest one is over.
        _d->burstsEnd.start(int(ProgramAnimationTracker::kBurstMs) + 1);
        _scheduleRebuild();
    });
    _rebuild();
}

ProgramSnapshotSource::~ProgramSnapshotSource() = default;

std::shared_ptr<const ProgramSnapshot> ProgramSnapshotSource::current() const
{
    // The atomic load gives any thread a whole snapshot while the UI thread may be storing the
    // next one.
    return _d->current.load();
}

void ProgramSnapshotSource::setOutputSize(QSize size)
{
    // An empty size is ignored, and the previous output size stays.
    if (size.isEmpty() || size == _d->outputSize)
        return;
    _d->outputSize = size;
    _scheduleRebuild();
}

void ProgramSnapshotSource::setBroadcastActive(bool active)
{
    if (active == _d->broadcastActive)
        return;
    _d->broadcastActive = active;
    _scheduleRebuild();
}

void ProgramSnapshotSource::setShowsStatusPill(bool shows)
{
    if (shows == _d->showsStatusPill)
        return;
    _d->showsStatusPill = shows;
    _scheduleRebuild();
}

void ProgramSnapshotSource::setReportsPictures(bool reports)
{
    // Affects only later rebuilds; nothing is reported at once.
    _d->reportsPictures = reports;
}

void ProgramSnapshotSource::followAudio(const AudioViewModel& audio)
{
    // Reads the audio state on each change signal and once now, so the captions are current from
    // the start.
    const auto follow = [this, &audio]() {
        const AudioState& state = audio.state();
        _setTrackCaptions(trackCaption(state.currentTrack()), trackCaption(upNextTrack(state)));
    };
    connect(&audio, &StateNotifierBase::changed, this, follow);
    follow();
}

void ProgramSnapshotSource::_setTrackCaptions(const QString& nowPlaying, const QString& upNext)
{
    if (nowPlaying == _d->trackCaption && upNext == _d->upNextCaption)
        return;
    _d->trackCaption = nowPlaying;
    _d->upNextCaption = upNext;
    _scheduleRebuild();
}

void ProgramSnapshotSource::_scheduleRebuild()
{
    // Any number of changes within one turn of the event loop make one snapshot.
    if (std::exchange(_d->rebuildQueued, true))
        return;
    // Queued to this object, so the rebuild runs after the current event finishes, not inside the
    // caller.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            _d->rebuildQueued = false;
            _rebuild();
        },
        Qt::QueuedConnection);
}

void ProgramSnapshotSource::_rebuild()
{
    Private& d = *_d;
    const std::int64_t nowMs = QDateTime::currentMSecsSinceEpoch();
    const LocalCameraVmState& state = d.camera.state();
    auto snapshot = std::make_shared<ProgramSnapshot>();
    snapshot->state = state;
    // Outside Main only the program camera is used: no layout slots, picture files or watched
    // cameras.
    snapshot->isMain = state.role == LocalCameraRole::main;
    const std::optional<LocalCameraNode> programNode = state.programNode();
    snapshot->programLive = programNode && programNode->liveEnabled;
    snapshot->programIsLocal = state.isLocalMainNodeId(state.programNodeId);
    snapshot->broadcastActive = d.broadcastActive;
    snapshot->showsStatusPill = d.showsStatusPill;
    snapshot->trackCaption = d.trackCaption;
    snapshot->upNextCaption = d.upNextCaption;
    snapshot->thai = AppLocalizations::current().isThai();
    snapshot->emptyLabel = AppLocalizations::copy(QStringLiteral("No program output"), QStringLiteral("ยังไม่มีภาพออกอากาศ"));

    // Pixel boxes of the primary area and each layout cell at the output size; they size the
    // wanted pictures and the uses.
    const ProgramCellBoxes boxes = programCellBoxesFor(state, d.outputSize);
    std::vector<ProgramFrameHolds::Use> uses;
    QHash<QString, QSize> picturePaths;
    const std::optional<LocalCameraSource> programCamera = state.programCamera();
    Watched watched;
    // Records moving sources with a key on Main under their node's name. try_emplace keeps the
    // first name when one source appears twice.
    const auto watch = [&watched, &snapshot](const ProgramFrameHolds::Use& use, const std::optional<LocalCameraNode>& node) {
        if (snapshot->isMain && node && isMoving(use.source.kind) && !use.source.key.isEmpty())
            watched.try_emplace(use.source.key, node->name);
    };
    if (programCamera) {
        uses.push_back({drawnSourceFor(*programCamera, snapshot->programIsLocal), boxes.primary, snapshot->programLive});
        watch(uses.back(), programNode);
    }
    if (snapshot->isMain) {
        picturePaths = ProgramGraphics::picturesWanted(state.programFx, d.outputSize);
        // expandedTo keeps the larger width and height of every size asked for one path. For
        // example, 800x200 and 640x360 give 800x360.
        if (const QString path = trimmedPath(state.programFx.programImagePath); !path.isEmpty())
            picturePaths.insert(path, picturePaths.value(path).expandedTo(boxes.primary));
        for (int index = 0; index < state.programLayoutExtraSlots(); ++index) {
            const std::optional<ProgramLayoutSlot> slot = state.programLayoutSlot(index);
            if (slot && slot->isImage()) {
                const QString path = trimmedPath(slot->imagePath);
                picturePaths.insert(path, picturePaths.value(path).expandedTo(boxes.cells[std::size_t(index)]));
            } else if (const std::optional<LocalCameraSource> camera = state.layoutSlotCamera(index)) {
                const bool local = slot && state.isLocalMainNodeId(slot->nodeId);
                uses.push_back({drawnSourceFor(*camera, local), boxes.cells[std::size_t(index)], local});
                watch(uses.back(), state.layoutSlotNode(index));
            }
        }
    }

    // Runs before current is replaced, so the tracker is handed the previous snapshot.
    const ProgramAnimationTracker::Step step = d.animation.advance(state, snapshot->isMain, d.current.load(), nowMs);
    if (step == ProgramAnimationTracker::Step::transitionStarted)
        d.outgoingUses = d.currentUses;
    if (d.animation.outgoingBase()) {
        // Rebuilt once the transition is over, which drops its outgoing side.
        const std::int64_t endMs = d.animation.animation().transitionStartMs + ProgramAnimationTracker::kTransitionMs;
        // Fires 1 ms past the end and never sooner than 1 ms. For example, an end at 10 500 with
        // now at 10 200 gives 301 ms, and an end already past gives 1 ms.
        d.transitionEnd.start(int(std::max<std::int64_t>(1, endMs - nowMs + 1)));
    } else {
        d.outgoingUses.clear();
    }
    std::vector<ProgramFrameHolds::Use> held = uses;
    held.insert(held.end(), d.outgoingUses.begin(), d.outgoingUses.end());
    // Outgoing uses are included so sources that only the outgoing side draws keep their frames
    // during the transition.
    d.holds.holdExactly(held);

    for (const ProgramFrameHolds::Use& use : uses) {
        // A source with an empty key has nothing to show and gets no entry.
        if (!use.source.key.isEmpty())
            snapshot->sources.insert(use.source.key, d.holds.frameOf(use.source.key));
    }
    QSet<QString> keptPaths;
    for (auto it = picturePaths.cbegin(); it != picturePaths.cend(); ++it) {
        // Each file is asked for at the largest size wanted for it.
        snapshot->pictures.insert(it.key(), d.pictures.picture(it.key(), it.value()));
        keptPaths.insert(it.key());
    }
    snapshot->animation = d.animation.animation();
    if (const std::shared_ptr<const ProgramSnapshot>& base = d.animation.outgoingBase()) {
        // The outgoing side keeps drawing its live sources until it is gone.
        auto outgoing = std::make_shared<ProgramSnapshot>(*base);
        for (auto it = outgoing->sources.begin(); it != outgoing->sources.end(); ++it)
            it.value() = d.holds.frameOf(it.key());
        for (auto it = base->pictures.cbegin(); it != base->pictures.cend(); ++it)
            keptPaths.insert(it.key());
        snapshot->animation.outgoing = std::move(outgoing);
    }
    // Only paths wanted now or drawn by the outgoing side survive in the cache.
    d.pictures.keepOnly(keptPaths);
    d.currentUses = std::move(uses);
    // A const copy kept for the report, because the store moves snapshot away.
    const std::shared_ptr<const ProgramSnapshot> built = snapshot;
    d.current.store(std::move(snapshot));
    // Emitted after the store, so a listener reading current() sees the new snapshot.
    emit changed();
    _reportPictures(watched, *built);
}

// Compares the watched cameras and their silence with toldSilent. A told camera still watched and
// still silent stays told. One still watched but no longer silent is reported back. One no longer
// watched is dropped without news. Each watched, silent camera not yet told is then reported
// silent.
void ProgramSnapshotSource::_reportPictures(const Watched& watched, const ProgramSnapshot& snapshot)
{
    if (!_d->reportsPictures)
        return;
    std::map<QString, std::string>& told = _d->toldSilent;
    std::vector<std::pair<std::string, bool>> news;
    for (auto it = told.begin(); it != told.end();) {
        const auto now = watched.find(it->first);
        if (now != watched.end() && snapshot.sources.value(it->first).isSilent) {
            ++it;
            continue;
        }
        // A camera that left the program while silent is no news; one still on it sends again.
        if (now != watched.end())
            news.emplace_back(now->second, true);
        it = told.erase(it);
    }
    for (const auto& [key, name] : watched) {
        // try_emplace succeeds only for a key not yet told, so each silence is reported once.
        if (snapshot.sources.value(key).isSilent && told.try_emplace(key, name).second)
            news.emplace_back(name, false);
    }
    for (const auto& [name, arePicturesBack] : news) {
        // Sent after toldSilent is updated; the view model and the signal get the same name and
        // flag.
        _d->camera.reportProgramPictures(name, arePicturesBack);
        emit picturesReported(QString::fromStdString(name), arePicturesBack);
    }
}

}  // namespace vlm::app
