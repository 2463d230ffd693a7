/*
 * Holds the shared frame sources that one program picture draws, keyed by source key, and reports
 * each source's newest frame. holdExactly merges uses of the same key, releases every key no
 * longer wanted, and acquires new sources by kind. On every call it also updates decode sizes and
 * device activity. Each source's change signals go through _onHeldChanged, which re-arms that
 * source's silence watch and emits framesChanged. frameOf maps the kind-specific source state to a
 * common SourceFrame status and picture. The silence watch fires framesChanged when its verdict
 * changes.
 */
#include "views/program/program_frame_holds.h"

#include "views/program/program_picture_watch.h"

#include "services/camera/shared_camera_sessions.h"
#include "services/mjpeg/mjpeg_frame_source.h"
#include "services/video/network_video_source.h"
#include "services/video/snapshot_frame_source.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

// Upper bound on the width asked of an MJPEG decode, however large the box is.
constexpr int kMaxMjpegDecodeWidth = 1280;

// The width at which a picture of the source's shape covers the box.
int coverWidth(QSize box, const QImage& picture)
{
    // With no picture yet, or a zero height, a 16:9 shape is assumed.
    const double aspect = picture.isNull() || picture.height() == 0 ? 16.0 / 9.0 : double(picture.width()) / picture.height();
    // Box 400x300 with a 1280x720 picture gives ceil(300*1.778)=534, which is wider than 400, so
    // 534; the result is then clamped to 64..kMaxMjpegDecodeWidth.
    const int width = std::max(box.width(), int(std::ceil(box.height() * aspect)));
    return std::clamp(width, 64, kMaxMjpegDecodeWidth);
}

}  // namespace

// One per held key. It owns a holder registration on one shared source, or a camera session, along
// with its signal connections and silence watch. Destroying it undoes all of them.
struct ProgramFrameHolds::Held {
    DrawnSource::Kind kind = DrawnSource::Kind::none;
    std::shared_ptr<MjpegFrameSource> mjpeg;
    std::shared_ptr<NetworkVideoSource> video;
    std::shared_ptr<SnapshotFrameSource> snapshot;
    CameraSession* session = nullptr;
    bool deviceActive = false;
    QString deviceError;
    std::vector<QMetaObject::Connection> connections;
    std::unique_ptr<ProgramPictureWatch> silence;
    bool isSilent = false;
    QTimer silenceCheck;

    // Snapshot sources and inactive devices do not count as moving, so they are never watched for
    // silence.
    bool isMoving() const
    {
        return kind == DrawnSource::Kind::motionJpeg || kind == DrawnSource::Kind::video ||
               (kind == DrawnSource::Kind::device && deviceActive);
    }

    ~Held()
    {
        // Disconnecting first stops any notify from arriving while the registrations below are
        // undone; the Held's own address is the holder identity that was used when setting decode
        // sizes.
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
        if (mjpeg)
            mjpeg->removeHolder(this);
        if (video)
            video->removeHolder(this);
        if (snapshot)
            snapshot->removeHolder(this);
        if (session)
            SharedCameraSessions::instance().release(session);
    }
};

ProgramFrameHolds::ProgramFrameHolds(QObject* parent) : QObject(parent)
{
    // The clock gives the millisecond times that the silence watches observe and check against.
    _clock.start();
}

ProgramFrameHolds::~ProgramFrameHolds() = default;

void ProgramFrameHolds::holdExactly(const std::vector<Use>& uses)
{
    // One source may be drawn twice (program and a cell, or both sides of a switch).
    std::map<QString, Use> wanted;
    for (const Use& use : uses) {
        if (use.source.key.isEmpty())
            continue;
        // A key used twice keeps one entry: the box grows to cover both, for example 640x360 and
        // 1280x720 give 1280x720, and it is active if any of its uses is.
        auto [it, inserted] = wanted.try_emplace(use.source.key, use);
        if (!inserted) {
            it->second.box = it->second.box.expandedTo(use.box);
            it->second.active = it->second.active || use.active;
        }
    }
    for (auto it = _held.begin(); it != _held.end();)
        it = wanted.count(it->first) ? std::next(it) : _held.erase(it);

    for (const auto& [wantedKey, use] : wanted) {
        const QString key = wantedKey;
        const auto notify = [this, key]() { _onHeldChanged(key); };
        // A new key inserts an empty pointer here, which the isNew branch fills.
        std::unique_ptr<Held>& held = _held[key];
        const bool isNew = !held;
        if (isNew) {
            held = std::make_unique<Held>();
            held->kind = use.source.kind;
            Held* h = held.get();
            h->silence = std::make_unique<ProgramPictureWatch>([this, h](const std::string&, bool arePicturesBack) {
                // The watch's verdict becomes isSilent, and views are told to redraw.
                h->isSilent = !arePicturesBack;
                emit framesChanged();
            });
            // The check fires once per arming; _watchPictures re-arms it after each check and
            // after each change.
            h->silenceCheck.setSingleShot(true);
            connect(&h->silenceCheck, &QTimer::timeout, this, [this, key, h]() {
                h->silence->check(_clock.elapsed());
                _watchPictures(key, *h);
            });
        }
        Held& h = *held;
        switch (h.kind) {
        case DrawnSource::Kind::motionJpeg:
            if (isNew) {
                // Sources are acquired once per Held, but the decode size below is refreshed on
                // every holdExactly as the box changes.
                h.mjpeg = MjpegFrameSources::acquire(use.source.address);
                h.connections.push_back(connect(h.mjpeg.get(), &MjpegFrameSource::stateChanged, this, notify));
            }
            // The decode width is chosen so a picture of the current shape covers the box.
            h.mjpeg->setDecodeWidth(&h, coverWidth(use.box, h.mjpeg->picture()));
            break;
        case DrawnSource::Kind::video:
            if (isNew) {
                h.video = NetworkVideoSources::acquire(use.source.address);
                h.connections.push_back(connect(h.video.get(), &NetworkVideoSource::pictureChanged, this, notify));
                h.connections.push_back(connect(h.video.get(), &NetworkVideoSource::statusChanged, this, notify));
                // A surface that newly shows a failed stream gives it another attempt.
                h.video->retryIfFailed();
            }
            h.video->setDecodeSize(&h, use.box);
            break;
        case DrawnSource::Kind::snapshot:
            if (isNew) {
                h.snapshot = SnapshotFrameSources::acquire(use.source.address);
                h.connections.push_back(connect(h.snapshot.get(), &SnapshotFrameSource::changed, this, notify));
            }
            h.snapshot->setDecodeSize(&h, use.box);
            break;
        case DrawnSource::Kind::device:
            // A device opens only while active and with no recorded error, so a failed acquire is
            // not retried until the surface goes inactive and the error is cleared.
            if (use.active && !h.session && h.deviceError.isEmpty()) {
                auto acquired = SharedCameraSessions::instance().acquire(use.source.address);
                if (CameraSession** session = std::get_if<CameraSession*>(&acquired)) {
                    h.session = *session;
                    h.connections.push_back(connect(h.session, &CameraSession::pictureChanged, this, notify));
                    h.connections.push_back(connect(h.session, &CameraSession::sessionFailed, this, notify));
                } else {
                    // The acquire error's description is kept so frameOf can report deviceFailed
                    // with its text.
                    h.deviceError = std::get<CameraAcquireError>(acquired).description;
                }
            } else if (!use.active) {
                // A device Held has only session connections, so clearing them all detaches just
                // the session before it is released.
                for (const QMetaObject::Connection& connection : h.connections)
                    disconnect(connection);
                h.connections.clear();
                if (h.session)
                    SharedCameraSessions::instance().release(std::exchange(h.session, nullptr));
                h.deviceError.clear();
            }
            // deviceActive drives both isMoving and frameOf's deviceIdle state.
            h.deviceActive = use.active;
            break;
        case DrawnSource::Kind::none:
            break;
        }
        // Every wanted source is observed again on each call, so a change of kind or of activity
        // re-arms or stops its check.
        _watchPictures(key, h);
    }
}

void ProgramFrameHolds::_onHeldChanged(const QString& key)
{
    // The key may have been released before the signal was handled, so it is looked up again.
    if (const auto it = _held.find(key); it != _held.end())
        _watchPictures(key, *it->second);
    emit framesChanged();
}

void ProgramFrameHolds::_watchPictures(const QString& key, Held& held)
{
    const bool isMoving = held.isMoving();
    qint64 pictureKey = 0;
    if (isMoving) {
        const SourceFrame frame = frameOf(key);
        // A moving source that has no picture reports 0 here in place of a picture's cache key.
        pictureKey = frame.status == SourceFrame::Status::picture ? frame.picture.cacheKey() : 0;
    } else {
        // Still sources can never be silent.
        held.isSilent = false;
    }
    const std::int64_t now = _clock.elapsed();
    held.silence->observe(isMoving ? key : QString(), std::string(), pictureKey, now);
    const std::int64_t deadline = held.silence->deadlineMs();
    // A negative deadline means the watch has nothing pending, so the timer stops. Otherwise it
    // fires 1 ms after the deadline: at 5000 ms with a deadline of 8000 ms, the timer is set to
    // 3001 ms.
    if (deadline < 0)
        held.silenceCheck.stop();
    else
        held.silenceCheck.start(int(std::max<std::int64_t>(0, deadline - now)) + 1);
}

SourceFrame ProgramFrameHolds::frameOf(const QString& key) const
{
    const auto it = _held.find(key);
    // An unknown key gives a default SourceFrame.
    if (it == _held.end())
        return {};
    const Held& h = *it->second;
    SourceFrame frame;
    frame.isSilent = h.isSilent;
    switch (h.kind) {
    case DrawnSource::Kind::motionJpeg:
        frame.picture = h.mjpeg->picture();
        // An undecodable stream outranks any picture it still holds; with no picture, a failed
        // source reads as failed and otherwise as connecting.
        if (h.mjpeg->isUndecodable())
            frame.status = SourceFrame::Status::undecodable;
        else if (!frame.picture.isNull())
            frame.status = SourceFrame::Status::picture;
        else
            frame.status = h.mjpeg->isFailed() ? SourceFrame::Status::failed : SourceFrame::Status::connecting;
        break;
    case DrawnSource::Kind::video:
        switch (h.video->status()) {
        case NetworkVideoSource::Status::playing:
            frame.status = SourceFrame::Status::picture;
            frame.picture = h.video->picture();
            break;
        case NetworkVideoSource::Status::loading:
            frame.status = SourceFrame::Status::streamLoading;
            break;
        case NetworkVideoSource::Status::unavailable:
            frame.status = SourceFrame::Status::streamUnavailable;
            break;
        case NetworkVideoSource::Status::invalid:
            frame.status = SourceFrame::Status::streamInvalid;
            break;
        }
        break;
    case DrawnSource::Kind::snapshot:
        switch (h.snapshot->status()) {
        case SnapshotFrameSource::Status::ready:
            frame.status = SourceFrame::Status::picture;
            frame.picture = h.snapshot->picture();
            break;
        case SnapshotFrameSource::Status::loading:
            frame.status = SourceFrame::Status::snapshotLoading;
            break;
        case SnapshotFrameSource::Status::unavailable:
            frame.status = SourceFrame::Status::snapshotUnavailable;
            break;
        }
        break;
    case DrawnSource::Kind::device:
        if (!h.deviceActive) {
            frame.status = SourceFrame::Status::deviceIdle;
        } else if (!h.deviceError.isEmpty() || (h.session && h.session->hasFailed())) {
            frame.status = SourceFrame::Status::deviceFailed;
            frame.errorText = h.session ? h.session->errorText() : h.deviceError;
        } else if (h.session && !h.session->latestPicture().isNull()) {
            frame.status = SourceFrame::Status::picture;
            frame.picture = h.session->latestPicture();
        } else {
            // Active, not failed and no picture yet reads as the device still opening.
            frame.status = SourceFrame::Status::deviceOpening;
        }
        break;
    case DrawnSource::Kind::none:
        break;
    }
    return frame;
}

}  // namespace vlm::app
