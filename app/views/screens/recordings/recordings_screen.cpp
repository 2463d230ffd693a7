/*
 * Ties the recording, audio and broadcast view models to the page's widgets: a header pill, the
 * recording console card, the session card and the library of saved files. A full _render fills
 * them all, while recording changes that differ only in input levels and every audio change update
 * just the meter. The screen keeps the preview player's state (path, playing, position, duration)
 * and folds it into the row values in _renderRows. It holds the microphone preview while shown,
 * releases it when hidden or destroyed, and a recording started here suspends that preview until
 * the recording ends or fails to start. Async actions run through launch and check QPointer guards
 * after each await.
 */
#include "recordings_screen.h"

#include "l10n/app_localizations.h"
#include "platform/audio_transport_bridge.h"
#include "preview_player.h"
#include "recording_console_card.h"
#include "recordings_library.h"
#include "recordings_texts.h"
#include "session_card.h"
#include "theme/view_style.h"
#include "util/launch_task.h"
#include "util/provider_container.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "views/widgets/card_style.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/status_pill.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vlm::app {

// Widgets are built before the view model signals are connected, so every render finds its
// targets.
RecordingsScreen::RecordingsScreen(ProviderContainer& providers, AudioTransportBridge& audioBridge, QWidget* parent)
    : QWidget(parent),
      _recording(providers.read<RecordingViewModel>()),
      _audio(providers.read<AudioViewModel>()),
      _broadcast(providers.read<BroadcastViewModel>()),
      _audioBridge(audioBridge)
{
    setObjectName(QStringLiteral("recordingsScreen"));
    _player = new PreviewPlayer(this);
    // Every position report rebuilds all row values; the library refills its rows in place rather
    // than remaking them.
    connect(_player, &PreviewPlayer::positionChanged, this, [this](qint64 milliseconds) {
        _positionMs = milliseconds;
        _renderRows();
    });
    connect(_player, &PreviewPlayer::durationChanged, this, [this](qint64 milliseconds) {
        _durationMs = milliseconds;
        _renderRows();
    });
    // A finished preview leaves no row previewed, while the last duration is kept.
    connect(_player, &PreviewPlayer::completed, this, [this]() {
        _playingPath.reset();
        _isPlaying = false;
        _positionMs = 0;
        _renderRows();
    });
    // Only a stop clears the previewed file; a pause keeps it, so its row keeps the scrub bar and
    // shows play.
    connect(_player, &PreviewPlayer::stateChanged, this, [this](PreviewPlayer::State state) {
        _isPlaying = state == PreviewPlayer::State::playing;
        if (state == PreviewPlayer::State::stopped) {
            _playingPath.reset();
            _positionMs = 0;
        }
        _renderRows();
    });
    connect(_player, &PreviewPlayer::failed, this, &RecordingsScreen::_showPlayError);
    _buildWidgets();
    connect(&_recording, &StateNotifierBase::changed, this, &RecordingsScreen::_onRecordingChanged);
    connect(&_audio, &StateNotifierBase::changed, this, &RecordingsScreen::_renderMeter);
    connect(&_broadcast, &StateNotifierBase::changed, this, &RecordingsScreen::_render);
    // _layoutApplied makes this first call apply even when the width matches the default _wide.
    _applyLayout(width() >= kWideLayoutWidth);
    _render();
}

RecordingsScreen::~RecordingsScreen()
{
    // The player reports its stop on the way out, when the view models may be gone already.
    disconnect(_player, nullptr, this, nullptr);
    delete _player;
    // Releases the preview in case the screen is destroyed while still shown.
    _releaseMicPreview();
}

void RecordingsScreen::_buildWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("recordingsScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list can always be scrolled, as the refresh gesture needs on a touch screen.
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget(_scroll);
    _body = new QVBoxLayout(content);
    _body->setSpacing(14);

    auto* header = new QHBoxLayout();
    _title = new QLabel(AppLocalizations::copy(QStringLiteral("Recordings"), QStringLiteral("ไฟล์อัด")), content);
    _title->setObjectName(QStringLiteral("recordingsTitle"));
    _title->setFont(ViewStyle::scaled(_title->font(), 1.6, QFont::Bold));
    header->addWidget(_title);
    header->addStretch(1);
    _headerPill = new StatusPill(StatusPill::Size::regular, content);
    _headerPill->setObjectName(QStringLiteral("recordingsHeaderPill"));
    header->addWidget(_headerPill);
    _body->addLayout(header);

    _console = new RecordingConsoleCard();
    _consoleWrapper = new CardStyle(_console, content);
    _consoleWrapper->setPadding(QMargins(18, 16, 18, 16));
    _session = new SessionCard();
    _sessionWrapper = new CardStyle(_session, content);
    _sessionWrapper->setPadding(QMargins(18, 16, 18, 16));
    _cards = new QBoxLayout(QBoxLayout::LeftToRight);
    _cards->setSpacing(14);
    // Side by side, the console and session cards share the width 5 to 4.
    _cards->addWidget(_consoleWrapper, 5, Qt::AlignTop);
    _cards->addWidget(_sessionWrapper, 4, Qt::AlignTop);
    _body->addLayout(_cards);

    _library = new RecordingsLibrary(content);
    _body->addWidget(_library);
    _body->addStretch(1);
    _scroll->setWidget(content);
    layout->addWidget(_scroll);

    // These lambdas capture the view models by reference rather than this.
    RecordingViewModel& viewModel = _recording;
    BroadcastViewModel& broadcast = _broadcast;
    connect(_console, &RecordingConsoleCard::micVolumeMoved, this, [&broadcast](double value) { broadcast.setMicVolume(value); });
    connect(_console, &RecordingConsoleCard::micBoostMoved, this, [&broadcast](double value) { broadcast.setMicBoost(value); });
    connect(_console, &RecordingConsoleCard::toggleRequested, this,
            [this]() { launch(_toggleRecording(_recording.state().isRecording)); });
    connect(_library, &RecordingsLibrary::refreshRequested, this, [&viewModel]() { launch(viewModel.refreshFiles()); });
    connect(_library, &RecordingsLibrary::playRequested, this, [this](const RecordedFile& file) { launch(_togglePlay(file)); });
    connect(_library, &RecordingsLibrary::renameRequested, this, [this](const RecordedFile& file) { launch(_renameFlow(file)); });
    connect(_library, &RecordingsLibrary::deleteRequested, this, [this](const RecordedFile& file) { launch(_deleteFlow(file)); });
    connect(_library, &RecordingsLibrary::shareRequested, this, [this](const RecordedFile& file) { launch(_share(file)); });
    connect(_library, &RecordingsLibrary::seekRequested, this,
            [this](double seconds) { _player->seek(static_cast<qint64>(std::llround(seconds * 1000))); });
}

void RecordingsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Relayouts only when the width crosses kWideLayoutWidth; _applyLayout returns early
    // otherwise.
    _applyLayout(event->size().width() >= kWideLayoutWidth);
}

void RecordingsScreen::_applyLayout(bool wide)
{
    if (_layoutApplied && wide == _wide)
        return;
    _layoutApplied = true;
    _wide = wide;
    // 24 px side margins when wide, 16 px when narrow.
    const int side = wide ? 24 : 16;
    _body->setContentsMargins(side, 18, side, 104);
    _cards->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // In a column the stretches are zero, so each card keeps its own height.
    _cards->setStretch(0, wide ? 5 : 0);
    _cards->setStretch(1, wide ? 4 : 0);
}

void RecordingsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _takeMicPreview();
    // An error raised while the page was hidden is shown when it returns.
    _showPendingError();
}

void RecordingsScreen::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _releaseMicPreview();
}

void RecordingsScreen::_takeMicPreview()
{
    // The flag keeps start and stop paired, so repeated shows, hides and the destructor never
    // start or stop the preview twice.
    if (_holdsMicPreview)
        return;
    _holdsMicPreview = true;
    launch(_audioBridge.startMicPreview());
}

void RecordingsScreen::_releaseMicPreview()
{
    if (!_holdsMicPreview)
        return;
    _holdsMicPreview = false;
    launch(_audioBridge.stopMicPreview());
}

std::pair<double, double> RecordingsScreen::meterLevels(bool isRecording, double inputLeft, double inputRight,
                                                        double vuLeft, double vuRight, double micVu)
{
    // While recording the meter shows the recorder's own input levels; otherwise each side shows
    // its VU level unless it is 0.001 or lower, then the mic VU: vuLeft 0 and micVu 0.4 give 0.4
    // on the left, vuLeft 0.5 gives 0.5.
    if (isRecording)
        return {inputLeft, inputRight};
    return {vuLeft > 0.001 ? vuLeft : micVu, vuRight > 0.001 ? vuRight : micVu};
}

void RecordingsScreen::_onRecordingChanged()
{
    const RecordingVmState& state = _recording.state();
    // A recording this page started that ends by itself (a write error) gives the
    // microphone preview back, as a stop from here does.
    if (_suspendedForRecording && !state.isRecording && _rendered && _rendered->isRecording) {
        _suspendedForRecording = false;
        launch(_audioBridge.resumeMicPreviewAfterExclusiveInput());
    }
    if (state.lastError)
        _showPendingError();
    // Level events only move the meter.
    RecordingVmState withoutLevels = state;
    if (_rendered) {
        withoutLevels.inputLeft = _rendered->inputLeft;
        withoutLevels.inputRight = _rendered->inputRight;
    }
    if (_rendered && withoutLevels == *_rendered) {
        // The stored render still takes the new levels, so the next comparison starts from them.
        _rendered = state;
        _renderMeter();
        return;
    }
    _render();
}

void RecordingsScreen::_showPendingError()
{
    // A hidden page leaves the error to the view that is shown (the Radio screen's card).
    if (!isVisible())
        return;
    const RecordingVmState state = _recording.state();
    if (!state.lastError)
        return;
    SnackMessenger* messenger = SnackMessenger::of(this);
    // A start failure needing the microphone settings gets a message that stays with an Open
    // Settings action; any other error is shown as a timed message with its own text.
    if (state.needsMicSettings) {
        messenger->showNow(SnackMessage::kept(
            this,
            AppLocalizations::copy(QStringLiteral("Could not start recording. Check that the Recordings folder can "
                                                  "be written and the microphone is free, then try again."),
                                   QStringLiteral("เริ่มอัดไม่ได้ ตรวจสอบว่าโฟลเดอร์ Recordings เขียนได้และไมโครโฟนว่างอยู่ "
                                                  "แล้วลองอีกครั้ง")),
            AppLocalizations::copy(QStringLiteral("Open Settings"), QStringLiteral("เปิดตั้งค่า")),
            [this]() { _openSettings(); }, SnackTone::error));
    } else {
        messenger->showNow(SnackMessage::timed(this, QString::fromStdString(*state.lastError), SnackTone::error));
    }
    // Clearing the error keeps the same message from being shown again.
    _recording.clearError();
}

void RecordingsScreen::_openSettings()
{
    // When the view model could not open the permission settings, a hint to check the desktop's
    // sound settings is shown instead.
    if (_recording.openPermissionSettings())
        return;
    SnackMessenger::of(this)->showNow(SnackMessage::timed(
        this, AppLocalizations::copy(QStringLiteral("Open your desktop's sound settings and check the microphone."),
                                     QStringLiteral("เปิดการตั้งค่าเสียงของเดสก์ท็อปแล้วตรวจสอบไมโครโฟน"))));
}

void RecordingsScreen::_render()
{
    const RecordingVmState& state = _recording.state();
    // The full state becomes the baseline _onRecordingChanged compares level-only changes against.
    _rendered = state;
    const BroadcastVmState& broadcast = _broadcast.state();
    const int liveCount = broadcast.liveCount();
    // With channels live the pill is red with the tower icon and their count; otherwise it is grey
    // with the ring icon and a zero count.
    if (liveCount > 0) {
        _headerPill->setValues(GlyphIcon::pixmap(GlyphIcon::Kind::tower, ViewStyle::color(ViewStyle::kRed), 16),
                               RecordingsTexts::liveChannels(liveCount), ViewStyle::kRed);
    } else {
        _headerPill->setValues(GlyphIcon::pixmap(GlyphIcon::Kind::ring, ViewStyle::color(ViewStyle::kGrey), 16),
                               RecordingsTexts::liveChannels(0), ViewStyle::kGrey);
    }
    const auto [left, right] = meterLevels(state.isRecording, state.inputLeft, state.inputRight, _audio.state().vuLeft,
                                           _audio.state().vuRight, _audio.state().micVu);
    RecordingConsoleValues console;
    console.isRecording = state.isRecording;
    console.elapsedSeconds = state.elapsedSeconds;
    console.left = left;
    console.right = right;
    console.micVolume = broadcast.micVolume;
    console.micBoost = broadcast.micBoost;
    console.fileCount = static_cast<qsizetype>(state.files.size());
    console.liveCount = liveCount;
    _console->setValues(console);
    // The console card is raised while recording.
    _consoleWrapper->setElevated(state.isRecording);

    SessionValues session;
    session.isRecording = state.isRecording;
    session.elapsedSeconds = state.elapsedSeconds;
    session.liveCount = liveCount;
    // Every runtime counts, also channels stopped since: their last figure stays.
    for (const auto& [id, runtime] : broadcast.runtimes.entries())
        session.totalBitrateKbps += runtime.statistics.bitrateKbps;
    session.fileCount = console.fileCount;
    _session->setValues(session);
    _renderRows();
}

void RecordingsScreen::_renderMeter()
{
    const RecordingVmState& state = _recording.state();
    const auto [left, right] = meterLevels(state.isRecording, state.inputLeft, state.inputRight, _audio.state().vuLeft,
                                           _audio.state().vuRight, _audio.state().micVu);
    _console->setLevels(left, right, state.isRecording);
}

void RecordingsScreen::_renderRows()
{
    const RecordingVmState& state = _recording.state();
    std::vector<RecordingRowValues> rows;
    rows.reserve(state.files.size());
    for (const RecordedFile& file : state.files) {
        RecordingRowValues row;
        row.file = file;
        // A row is the previewed one when its path, as a QString, equals the player's path.
        row.isPreviewFile = _playingPath && *_playingPath == QString::fromStdString(file.filePath);
        row.isPlaying = row.isPreviewFile && _isPlaying;
        // No file can be previewed while a recording runs.
        row.canPlay = !state.isRecording;
        row.isBeingRecorded = state.recordingFilePath && *state.recordingFilePath == file.filePath;
        // Only the previewed row gets a position and length; the others get zero.
        row.positionMs = row.isPreviewFile ? _positionMs : 0;
        row.lengthMs = row.isPreviewFile ? _durationMs : 0;
        rows.push_back(std::move(row));
    }
    _library->setRows(rows);
}

void RecordingsScreen::_clearPreview()
{
    // Resets every piece of preview state and rebuilds the rows without a previewed file.
    _playingPath.reset();
    _isPlaying = false;
    _positionMs = 0;
    _durationMs = 0;
    _renderRows();
}

QCoro::Task<void> RecordingsScreen::_toggleRecording(bool wasRecording)
{
    // The guards detect a screen or view model destroyed while a step is awaited.
    QPointer<RecordingsScreen> self(this);
    QPointer<RecordingViewModel> viewModel(&_recording);
    AudioTransportBridge& audio = _audioBridge;
    // Starting while a preview plays stops the preview first and gives up if the screen went away
    // meanwhile.
    if (!wasRecording && _playingPath) {
        co_await _stopPreview();
        if (!self)
            co_return;
    }
    if (!wasRecording) {
        // Set before suspending, so _onRecordingChanged knows this page holds the suspension if
        // the recording later ends by itself.
        _suspendedForRecording = true;
        co_await audio.suspendMicPreviewForExclusiveInput();
    }
    if (!viewModel)
        co_return;
    const bool answer = co_await viewModel->toggle();
    // A stop, or a start the view model refused, clears the flag and hands the microphone preview
    // back.
    if (wasRecording || !answer) {
        if (self)
            self->_suspendedForRecording = false;
        co_await audio.resumeMicPreviewAfterExclusiveInput();
    }
}

}  // namespace vlm::app
