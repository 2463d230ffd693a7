/*
 * Shows one camera's picture inside a monitor and keeps playback in step with the configuration.
 * setConfig compares the sync keys. If any of them changed, _syncPlayback classifies the address
 * and then starts or stops the snapshot timer or acquires or releases the network video source.
 * Otherwise only _build runs. _build picks a View from the config, _error and _controller, reuses
 * the content widget when it already shows that view and replaces it otherwise, then places the
 * status chip over it. Player status signals and timer ticks both end in _build, so _error,
 * _controller, _activeUrl and _snapshotTick link synchronisation to rendering.
 */
#include "views/screens/camera/output/program_stream_viewport.h"

#include "models/camera/camera_text.h"
#include "services/camera/shared_camera_sessions.h"
#include "services/video/network_video_source.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/status_chip.h"
#include "views/screens/camera/output/output_texts.h"
#include "views/screens/camera/output/snapshot_picture.h"
#include "views/screens/camera/output/stream_badge.h"
#include "views/screens/camera/output/stream_message_box.h"
#include "views/screens/camera/output/unsupported_stream_hint.h"
#include "views/screens/camera/output/video_picture.h"
#include "views/widgets/camera/device_camera_preview_surface.h"
#include "views/widgets/camera/device_camera_signal_surface.h"
#include "views/widgets/camera/mjpeg_stream_view.h"

#include <QUrl>

namespace vlm::app {

namespace {

// Gap in pixels between the status chip and the viewport's top and right edges.
constexpr int kViewportChipInset = 8;

// qobject_cast yields null for a null pointer or another class, so each reuse test in _build also
// checks _view, which only _replaceContent sets.
template <class Widget>
Widget* contentAs(QWidget* content)
{
    return qobject_cast<Widget*>(content);
}

}  // namespace

ProgramStreamViewport::ProgramStreamViewport(StreamViewportConfig config, QWidget* parent)
    : QWidget(parent), _config(std::move(config))
{
    // An expanding width with height-for-width lets a layout derive the 16:9 height from the width
    // it gives, as heightForWidth computes it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The timer only gets its interval and slot here; it runs only after _startSnapshotRefresh.
    _snapshotTimer.setInterval(kSnapshotRefreshMs);
    connect(&_snapshotTimer, &QTimer::timeout, this, &ProgramStreamViewport::_onSnapshotTick);
    // The chip must exist before _syncPlayback, because _build sets its visibility and
    // _placeChildren reads it.
    _chip = new StatusChip(QString(), CameraPalette::kMuted, this);
    _chip->hide();
    // A full synchronisation at construction opens the stream or timer for the first config and
    // builds the first content.
    _syncPlayback();
}

ProgramStreamViewport::~ProgramStreamViewport()
{
    // _clearController disconnects this widget from the source, so a source still alive after this
    // viewport never calls back into it.
    _stopSnapshotRefresh();
    _clearController();
}

void ProgramStreamViewport::setConfig(StreamViewportConfig config)
{
    // Equal configs neither rebuild nor count as a synchronisation.
    if (config == _config)
        return;
    // The keys are compared before the move, because _config is overwritten next.
    const bool resync = _syncKeysDiffer(_config, config);
    _config = std::move(config);
    if (resync)
        _syncPlayback();
    else
        _build();
}

bool ProgramStreamViewport::_syncKeysDiffer(const StreamViewportConfig& before, const StreamViewportConfig& after)
{
    // Title, nodeName, statusLabel and accent stay out of the key. A new accent therefore only
    // rebuilds, while turning active from false to true resynchronises.
    auto key = [](const StreamViewportConfig& config) {
        const std::optional<LocalCameraSource>& camera = config.camera;
        // A missing camera yields three nullopts, so a camera appearing or disappearing always
        // changes the key.
        return std::make_tuple(camera ? std::optional(camera->id) : std::nullopt,
                               camera ? std::optional(camera->streamUrl) : std::nullopt,
                               camera ? std::optional(camera->deviceId) : std::nullopt, config.active,
                               config.isProgram, config.isLocal, config.canWatch);
    };
    return key(before) != key(after);
}

QString ProgramStreamViewport::_streamUrl() const
{
    return _config.camera ? QString::fromStdString(_config.camera->streamUrl) : QString();
}

LocalCameraStreamProfile ProgramStreamViewport::_profile() const
{
    return LocalCameraStreamProfile::fromUrl(_streamUrl().toStdString());
}

bool ProgramStreamViewport::_isDeviceCameraWithoutUrl() const
{
    // A device camera with a blank address is shown through the device surfaces rather than a
    // stream.
    return _config.camera && _config.camera->kind == LocalCameraSourceKind::deviceCamera &&
           isBlank(_config.camera->streamUrl);
}

QString ProgramStreamViewport::snapshotUrl() const
{
    // The current tick goes into the address, so each timer tick asks for a different URL.
    return snapshotUrlFor(_streamUrl(), _snapshotTick);
}

QString ProgramStreamViewport::snapshotUrlFor(const QString& url, int tick)
{
    const QString address = url.trimmed();
    // A blank address gives an empty result, never a bare parameter.
    if (address.isEmpty())
        return {};
    const QString value = QString::number(tick);
    const QUrl parsed(address, QUrl::StrictMode);
    // Example: "cam.local/shot.jpg" with tick 3 has no scheme, so it becomes
    // "cam.local/shot.jpg?velmorant_snapshot=3".
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return address + QStringLiteral("?") + kSnapshotParameter + QStringLiteral("=") + value;
    // The fully encoded query keeps each item's spelling when the items are joined again.
    const QString query = parsed.query(QUrl::FullyEncoded);
    QStringList items;
    bool placed = false;
    if (!query.isEmpty()) {
        for (const QString& item : query.split(QLatin1Char('&'))) {
            const QString name = QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8());
            if (name != kSnapshotParameter) {
                items.append(item);
            } else if (!placed) {
                items.append(kSnapshotParameter + QStringLiteral("=") + value);
                placed = true;
            }
        }
    }
    // Without an existing parameter it goes last: "?a=1" with tick 0 becomes
    // "?a=1&velmorant_snapshot=0".
    if (!placed)
        items.append(kSnapshotParameter + QStringLiteral("=") + value);
    QUrl result = parsed;
    result.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    return result.toString(QUrl::FullyEncoded);
}

void ProgramStreamViewport::_syncPlayback()
{
    // Every call counts, idle ones included.
    ++_synchronisations;
    const LocalCameraStreamProfile profile = _profile();
    // In the idle case, nothing runs and no error is kept; _pickView then shows a device surface,
    // the badge or the invalid-address box.
    const bool idle = _isDeviceCameraWithoutUrl() || !_config.active || !_config.canWatch ||
                      profile.kind == LocalCameraStreamKind::empty || profile.kind == LocalCameraStreamKind::invalid;
    if (idle) {
        _error.clear();
        _stopSnapshotRefresh();
        _clearController();
        _build();
        return;
    }
    switch (profile.kind) {
    // The stored error is handed to the unsupported hint together with the address.
    case LocalCameraStreamKind::unsupportedProtocol:
        _stopSnapshotRefresh();
        _clearController();
        _error = OutputTexts::unsupportedPreview();
        break;
    case LocalCameraStreamKind::snapshot:
        _stopSnapshotRefresh();
        _clearController();
        _error.clear();
        // The count restarts, so a new snapshot address begins at tick 0.
        _snapshotTick = 0;
        _startSnapshotRefresh();
        break;
    // The MJPEG view fetches its own stream, so the viewport keeps neither a source nor a timer.
    case LocalCameraStreamKind::motionJpeg:
        _stopSnapshotRefresh();
        _error.clear();
        _clearController();
        break;
    // The return skips the _build below, because _syncVideo builds on its own.
    case LocalCameraStreamKind::video:
        _syncVideo(QString::fromStdString(profile.url));
        return;
    // The idle branch above has already handled these kinds.
    case LocalCameraStreamKind::empty:
    case LocalCameraStreamKind::invalid:
        break;
    }
    _build();
}

void ProgramStreamViewport::_syncVideo(const QString& url)
{
    // A kept player keeps playing when only isProgram or isLocal changed.
    if (url == _activeUrl && _controller) {
        _build();
        return;
    }
    // _activeUrl is set first so that the new source's status callbacks match it.
    _activeUrl = url;
    // The previous source is released and disconnected before the new one is acquired.
    _clearController();
    _error.clear();
    _stopSnapshotRefresh();
    _controller = NetworkVideoSources::acquire(url);
    // Another view may hold the same source after it failed: showing it anew is a new attempt.
    _controller->retryIfFailed();
    // The captured URL lets _onPlayerStatus ignore signals that arrive after a later
    // synchronisation to another address.
    connect(_controller.get(), &NetworkVideoSource::statusChanged, this, [this, url]() { _onPlayerStatus(url); });
    _build();
    // One direct call shows a status the source already has, without waiting for a signal.
    _onPlayerStatus(url);
}

void ProgramStreamViewport::_onPlayerStatus(const QString& url)
{
    // A source replaced by a later synchronisation changes nothing.
    if (url != _activeUrl || !_controller)
        return;
    const NetworkVideoSource::Status status = _controller->status();
    // On failure the message replaces the source. _pickView still returns video because _error is
    // set, and _build then shows a message box.
    if (status == NetworkVideoSource::Status::unavailable || status == NetworkVideoSource::Status::invalid) {
        // _activeUrl stays: the next synchronisation makes a new attempt at the same address.
        _error = OutputTexts::unableToOpenStream();
        _clearController();
    }
    _build();
}

void ProgramStreamViewport::_clearController()
{
    // _controller is null before the disconnect and detach, so a status check running meanwhile
    // sees no source.
    std::shared_ptr<NetworkVideoSource> controller = std::exchange(_controller, nullptr);
    if (!controller)
        return;
    // Removes every connection from this source to this viewport, including the status lambda.
    controller->disconnect(this);
    // Detaches the shown picture so it stops drawing the released source.
    if (auto* picture = contentAs<VideoPicture>(_content))
        picture->setSource(nullptr);
}

void ProgramStreamViewport::_startSnapshotRefresh()
{
    _snapshotTimer.stop();
    if (_config.active && _config.canWatch)
        _snapshotTimer.start();
}

void ProgramStreamViewport::_stopSnapshotRefresh()
{
    _snapshotTimer.stop();
}

void ProgramStreamViewport::_onSnapshotTick()
{
    // The flags may have gone off since the timer started: the timer stops instead of ticking on.
    if (!_config.active || !_config.canWatch) {
        _snapshotTimer.stop();
        return;
    }
    // Each tick rebuilds with a new tick value, so the picture reloads every 2000 ms.
    ++_snapshotTick;
    _build();
}

ProgramStreamViewport::View ProgramStreamViewport::_pickView() const
{
    // A local device camera gets the live preview; a remote one gets a signal card.
    if (_isDeviceCameraWithoutUrl())
        return _config.isLocal ? View::deviceCamera : View::deviceSignal;
    const LocalCameraStreamKind kind = _profile().kind;
    // A source the user cannot watch, or one without an address, shows the badge with title, node
    // and status.
    if (!_config.canWatch || kind == LocalCameraStreamKind::empty)
        return View::badge;
    switch (kind) {
    case LocalCameraStreamKind::invalid:
        return View::invalid;
    case LocalCameraStreamKind::unsupportedProtocol:
        return View::unsupported;
    case LocalCameraStreamKind::snapshot:
        return View::snapshot;
    case LocalCameraStreamKind::motionJpeg:
        return View::motionJpeg;
    case LocalCameraStreamKind::video:
        // Video with neither error nor source shows the badge. Once a source exists or has failed,
        // the view is video.
        return _error.isEmpty() && !_controller ? View::badge : View::video;
    case LocalCameraStreamKind::empty:
        break;
    }
    return View::badge;
}

void ProgramStreamViewport::_build()
{
    const View view = _pickView();
    const QString trimmedUrl = _streamUrl().trimmed();
    switch (view) {
    case View::deviceCamera: {
        // The settings are rebuilt on every call. A surface already showing this view only
        // receives them; otherwise a new surface is made.
        DeviceCameraPreviewSurface::Settings settings{.deviceId = QString::fromStdString(_config.camera->deviceId),
                                                      .title = _config.title,
                                                      .active = _config.active,
                                                      .accent = _config.accent,
                                                      .loadingText = OutputTexts::connecting(),
                                                      .errorText = OutputTexts::unableToOpenStream(),
                                                      .idleText = OutputTexts::selectedOutput(),
                                                      .showTitle = true};
        if (auto* surface = contentAs<DeviceCameraPreviewSurface>(_content); surface && _view == view)
            surface->setSettings(std::move(settings));
        else
            _replaceContent(new DeviceCameraPreviewSurface(std::move(settings), SharedCameraSessions::instance(), this),
                            view);
        break;
    }
    case View::deviceSignal: {
        // An inactive device camera reads as the device-camera text and the no-stream-URL text
        // joined by a dash.
        const QString status = _config.active ? OutputTexts::preview()
                                              : OutputTexts::deviceCamera() + QStringLiteral(" — ") +
                                                    OutputTexts::noStreamUrl();
        SignalCardLook look{.title = _config.title, .status = status, .active = _config.active,
                            .accent = _config.accent, .showTitle = true};
        if (auto* surface = contentAs<DeviceCameraSignalSurface>(_content); surface && _view == view)
            surface->setSettings(std::move(look));
        else
            _replaceContent(new DeviceCameraSignalSurface(std::move(look), this), view);
        break;
    }
    case View::badge: {
        StreamBadge::Look look{_config.title, _config.nodeName, _config.statusLabel, _config.accent};
        if (auto* badge = contentAs<StreamBadge>(_content); badge && _view == view)
            badge->setLook(std::move(look));
        else
            _replaceContent(new StreamBadge(std::move(look), this), view);
        break;
    }
    case View::invalid:
        // The message never changes, so an existing box is left as it is.
        if (!(contentAs<StreamMessageBox>(_content) && _view == view))
            _replaceContent(new StreamMessageBox(OutputTexts::invalidStreamUrl(), this), view);
        break;
    case View::unsupported: {
        auto* hint = contentAs<UnsupportedStreamHint>(_content);
        // The open request is connected once, when the hint is created. Values are refreshed on
        // every build.
        if (!hint || _view != view) {
            hint = new UnsupportedStreamHint(this);
            connect(hint, &UnsupportedStreamHint::openRequested, this,
                    [this](const QString& url) { openStreamExternally(this, url); });
            _replaceContent(hint, view);
        }
        hint->setValues(_error, trimmedUrl);
        break;
    }
    case View::snapshot: {
        auto* picture = contentAs<SnapshotPicture>(_content);
        if (!picture || _view != view) {
            picture = new SnapshotPicture(this);
            _replaceContent(picture, view);
        }
        // Runs on every build, so each tick hands the picture the address with the new tick.
        picture->setUrl(snapshotUrl());
        break;
    }
    case View::motionJpeg:
        if (auto* stream = contentAs<MjpegStreamView>(_content); stream && _view == view) {
            stream->setUrl(trimmedUrl);
            stream->setAccent(_config.accent);
        } else {
            _replaceContent(new MjpegStreamView(trimmedUrl, _config.accent, this), view);
        }
        break;
    case View::video:
        // A failed video keeps its message until the next synchronisation clears _error.
        if (!_error.isEmpty()) {
            if (auto* box = contentAs<StreamMessageBox>(_content); box && _view == view)
                box->setMessage(_error);
            else
                _replaceContent(new StreamMessageBox(_error, this), view);
        } else {
            auto* picture = contentAs<VideoPicture>(_content);
            if (!picture || _view != view) {
                picture = new VideoPicture(this);
                _replaceContent(picture, view);
            }
            // Runs on every build; _clearController later sets the source back to null.
            picture->setSource(_controller);
        }
        break;
    }
    // The chip shows only with a label, and only over MJPEG or over an active snapshot view.
    const bool showsChip = !_config.statusLabel.isEmpty() &&
                           (view == View::motionJpeg || (view == View::snapshot && _config.active));
    if (showsChip)
        _chip->setValues(_config.statusLabel, _config.accent.rgba());
    _chip->setVisible(showsChip);
    _placeChildren();
}

void ProgramStreamViewport::_replaceContent(QWidget* content, View view)
{
    // The old content is deleted right away, after _content already points at its replacement.
    delete std::exchange(_content, content);
    _view = view;
    _content->show();
    // Raised again because the new content, as the newest child, would otherwise cover the chip.
    _chip->raise();
}

void ProgramStreamViewport::resizeEvent(QResizeEvent*)
{
    _placeChildren();
}

void ProgramStreamViewport::_placeChildren()
{
    if (_content)
        _content->setGeometry(rect());
    // A hidden chip keeps its place. Example: width 320 and chip width 60 put the chip at x 252, y
    // 8.
    if (!_chip->isHidden()) {
        _chip->adjustSize();
        _chip->move(width() - _chip->width() - kViewportChipInset, kViewportChipInset);
    }
}

}  // namespace vlm::app
