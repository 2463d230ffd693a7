/*
 * Builds the Radio page as two scroll columns of cards and keeps them in step with the broadcast
 * and audio view models. Each broadcast change re-renders every card and may raise a snack bar for
 * a new configuration hint, while audio changes redraw only the live-signal card. Card signals go
 * either straight to BroadcastViewModel calls or to coroutines started with launch(). Those
 * coroutines run confirm, prompt and paste dialogs and then call the view model or the
 * BroadcastBridge. They hold QPointers to the page and the view model and recheck them, and the
 * closing flag, after each await, because either may be gone once a dialog returns. The music card
 * moves between the left list and a right column as the width crosses kWideLayoutWidth.
 */
#include "audio_broadcast_screen.h"

#include "l10n/app_localizations.h"
#include "platform/broadcast_bridge.h"
#include "util/format_utils.h"
#include "util/launch_task.h"
#include "util/provider_container.h"
#include "util/rtmp_blob_parser.h"
#include "viewmodels/audio_view_model.h"
#include "viewmodels/broadcast_view_model.h"
#include "viewmodels/recording_view_model.h"
#include "views/screens/playlist/music_card.h"
#include "views/screens/radio/advanced_config_card.h"
#include "views/screens/radio/audio_source_card.h"
#include "views/screens/radio/broadcast_control_card.h"
#include "views/screens/radio/channel_list_card.h"
#include "views/screens/radio/connection_status_card.h"
#include "views/screens/radio/levels_card.h"
#include "views/screens/radio/live_signal_card.h"
#include "views/screens/radio/logs_card.h"
#include "views/screens/radio/paste_setup_dialog.h"
#include "views/screens/radio/radio_style.h"
#include "views/screens/radio/recording_control_card.h"
#include "views/screens/radio/secret_mask.h"
#include "views/screens/sound_pads/sound_pad_deck.h"
#include "views/widgets/card_style.h"
#include "views/widgets/confirm_dialog.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/synced_line_edit.h"
#include "views/widgets/text_prompt_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

namespace {

// Creates a frameless scroll area whose body carries a padded vertical layout. The layout is
// handed back through column for the caller to fill, and the area is returned for placing.
QScrollArea* scrollColumn(QWidget* parent, QVBoxLayout** column)
{
    auto* scroll = new QScrollArea(parent);
    // A resizable widget makes the body follow the viewport width. Cards then wrap to the column
    // width, and the body grows in height with its content.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal bar, content has to fit the column width and only vertical scrolling is
    // possible.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    *column = new QVBoxLayout(body);
    (*column)->setContentsMargins(16, 16, 16, 16);
    (*column)->setSpacing(14);
    scroll->setWidget(body);
    return scroll;
}

}  // namespace

AudioBroadcastScreen::AudioBroadcastScreen(ProviderContainer& providers, BroadcastBridge& bridge, QWidget* parent,
                                           std::function<void()> onOpenRecordings)
    : QWidget(parent),
      _providers(providers),
      _onOpenRecordings(std::move(onOpenRecordings)),
      _bridge(bridge),
      _broadcast(providers.read<BroadcastViewModel>()),
      _audio(providers.read<AudioViewModel>())
{
    setObjectName(QStringLiteral("radioScreen"));
    setProperty(RadioStyle::kSheetHostProperty, true);
    // A hint raised before the page opened is not news to this page.
    _shownHint = _broadcast.state().hint;
    // The widgets must exist before the signals are connected and before _render, which
    // dereferences every card pointer without checking it.
    _buildWidgets();
    connect(&_broadcast, &StateNotifierBase::changed, this, &AudioBroadcastScreen::_onBroadcastChanged);
    connect(&_audio, &StateNotifierBase::changed, this, &AudioBroadcastScreen::_renderSignal);
    // The first call is never skipped because _layoutApplied starts false, so the music card
    // always gets placed in one of the columns. A later resizeEvent switches it if the real width
    // lands on the other side of kWideLayoutWidth.
    _applyLayout(width() >= kWideLayoutWidth);
    // Fills every card from the current state, since no changed signal has fired yet.
    _render();
}

AudioBroadcastScreen::~AudioBroadcastScreen()
{
    // Coroutines still suspended in a dialog check _isMounted() after they resume, so they stop
    // before touching the page once this is set.
    _closing = true;
}

void AudioBroadcastScreen::setGoLiveAction(std::function<void()> goLive)
{
    // When this is set, the go-live button runs it instead of _toggleBroadcast, so neither the
    // video warnings nor the bridge calls of that coroutine happen.
    _goLiveAction = std::move(goLive);
}

void AudioBroadcastScreen::setVideoOutReader(std::function<bool()> readVideoOut)
{
    _readVideoOut = std::move(readVideoOut);
}

void AudioBroadcastScreen::setOnOpenSoundPads(std::function<void()> onOpenSoundPads)
{
    // The pad deck is created in _buildWidgets, so this is only usable after construction has
    // finished.
    _padDeck->setOnOpenSoundPads(std::move(onOpenSoundPads));
}

bool AudioBroadcastScreen::_isMounted() const
{
    // Returns false only once the destructor has begun.
    return !_closing;
}

CardStyle* AudioBroadcastScreen::_card(QWidget* content)
{
    // Wraps the content in a CardStyle parented to this page.
    return RadioStyle::card(content, this);
}

// Builds both columns and every card, wires card signals, and fills the left list in display
// order. The music card's wrapper is created last and left unplaced for _applyLayout.
void AudioBroadcastScreen::_buildWidgets()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The left list takes all spare width (stretch 1), and the player column keeps a fixed
    // kPlayerColumnWidth.
    _listScroll = scrollColumn(this, &_list);
    _listScroll->setObjectName(QStringLiteral("radioCardList"));
    layout->addWidget(_listScroll, 1);
    _playerScroll = scrollColumn(this, &_playerColumn);
    _playerScroll->setObjectName(QStringLiteral("radioPlayerColumn"));
    _playerScroll->setFixedWidth(kPlayerColumnWidth);
    layout->addWidget(_playerScroll);

    // The lambdas below capture the view model through this local reference instead of capturing
    // this, so they never reach the page's own members.
    BroadcastViewModel& viewModel = _broadcast;
    _channelList = new ChannelListCard([&viewModel](const QString& id) { return viewModel.validateChannelConfig(id); });
    // Add and rename share one dialog coroutine, and std::nullopt selects add.
    connect(_channelList, &ChannelListCard::addRequested, this, [this]() { launch(_showAddOrRenameDialog(std::nullopt)); });
    connect(_channelList, &ChannelListCard::selectRequested, this,
            [&viewModel](const QString& id) { viewModel.setActiveChannel(id); });
    connect(_channelList, &ChannelListCard::renameRequested, this,
            [this](const QString& id) { launch(_showAddOrRenameDialog(id)); });
    connect(_channelList, &ChannelListCard::deleteRequested, this, [this](const QString& id) { launch(_confirmDelete(id)); });
    connect(_channelList, &ChannelListCard::toggleEnabledRequested, this,
            [&viewModel](const QString& id) { launch(viewModel.toggleChannelEnabled(id)); });
    connect(_channelList, &ChannelListCard::startStopRequested, this,
            [&viewModel](const QString& id) { launch(viewModel.toggleChannel(id)); });

    _pageTitle = new QLabel(AppLocalizations::copy(QStringLiteral("Broadcast"), QStringLiteral("ออกอากาศ")), this);
    _pageTitle->setObjectName(QStringLiteral("radioPageTitle"));
    _pageTitle->setFont(RadioStyle::scaled(_pageTitle->font(), 1.6, QFont::Bold));

    _control = new BroadcastControlCard();
    connect(_control->editor(), &InlineStreamConfigEditor::serverUrlEdited, this,
            [&viewModel](const QString& text) { viewModel.setServerUrl(text); });
    connect(_control->editor(), &InlineStreamConfigEditor::streamKeyEdited, this,
            [&viewModel](const QString& text) { viewModel.setStreamKey(text); });
    // The advanced flag lives on the page, and _render uses it both to pass into the editor values
    // and to show or hide the advanced card wrapper.
    connect(_control->editor(), &InlineStreamConfigEditor::advancedToggled, this, [this]() {
        _advanced = !_advanced;
        _render();
    });
    connect(_control, &BroadcastControlCard::goLiveToggled, this, [this]() {
        if (_goLiveAction)
            _goLiveAction();
        else
            launch(_toggleBroadcast());
    });
    connect(_control, &BroadcastControlCard::pasteSetupRequested, this, [this]() { launch(_pasteStreamSetup()); });

    _advancedCard = new AdvancedConfigCard(viewModel);
    _status = new ConnectionStatusCard();
    _signal = new LiveSignalCard();
    _source = new AudioSourceCard(viewModel);
    _levels = new LevelsCard(viewModel);
    _music = new MusicCard(_providers);
    _logs = new LogsCard();
    connect(_logs, &LogsCard::clearRequested, this, [&viewModel]() { viewModel.clearLogs(); });

    // The order of these additions is the top-to-bottom order that cardOrder() reports.
    _list->addWidget(_card(_channelList));
    _list->addWidget(_pageTitle);
    _list->addWidget(_card(_control));
    // The advanced wrapper is kept so _render can hide it, and the levels wrapper is kept as the
    // anchor after which the music card goes in the one-column layout.
    _advancedWrapper = _card(_advancedCard);
    _list->addWidget(_advancedWrapper);
    _list->addWidget(_card(_status));
    _list->addWidget(_card(_signal));
    _list->addWidget(_card(_source));
    _levelsWrapper = _card(_levels);
    _list->addWidget(_levelsWrapper);
    // The player card sits here in the one-column layout (placed by applyLayout).
    _padDeck = new SoundPadDeck(_providers);
    _list->addWidget(SoundPadDeck::inCard(_padDeck, this));
    // The recording card is not stored in a member; it is reachable only through the list layout.
    _list->addWidget(_card(new RecordingControlCard(_providers.read<RecordingViewModel>(), _onOpenRecordings)));
    _list->addWidget(_card(_logs));
    // The trailing space and stretch keep the cards packed at the top when they are shorter than
    // the viewport.
    _list->addSpacing(kEndSpace);
    _list->addStretch(1);
    // The player column holds only a stretch, so _applyLayout's insertWidget(0, …) puts the music
    // card above it.
    _playerColumn->addStretch(1);
    _musicWrapper = _card(_music);
}

// Spacer and stretch items have no widget and are skipped, as are hidden widgets such as the
// advanced wrapper when the advanced settings are off. CardStyle wrappers are unwrapped to their
// content, and any other widget, such as the page title, is returned as is. In the wide layout the
// music card is absent, because it sits in the player column.
QList<QWidget*> AudioBroadcastScreen::cardOrder() const
{
    QList<QWidget*> order;
    for (int index = 0; index < _list->count(); ++index) {
        QWidget* widget = _list->itemAt(index)->widget();
        if (widget == nullptr || widget->isHidden())
            continue;
        auto* wrapper = qobject_cast<CardStyle*>(widget);
        order.append(wrapper ? wrapper->child() : widget);
    }
    return order;
}

void AudioBroadcastScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // _applyLayout returns at once unless the wide flag flips, so ordinary resizes cost nothing. A
    // resize from 899 to 900 wide moves the music card.
    _applyLayout(event->size().width() >= kWideLayoutWidth);
}

void AudioBroadcastScreen::_applyLayout(bool wide)
{
    // Skips the move only after the first placement and only when the mode is unchanged.
    if (_layoutApplied && wide == _wide)
        return;
    _layoutApplied = true;
    _wide = wide;
    QWidget* playerCard = _musicWrapper;
    if (wide) {
        // QLayout::removeWidget does nothing for a widget the layout does not hold, so the first
        // call, with the card in no layout yet, simply inserts it.
        _list->removeWidget(playerCard);
        _playerColumn->insertWidget(0, playerCard);
    } else {
        _playerColumn->removeWidget(playerCard);
        // The card goes right after the levels wrapper, so it lands between the levels card and
        // the pad deck card.
        _list->insertWidget(_list->indexOf(_levelsWrapper) + 1, playerCard);
    }
    // Moving the card into the other column's body reparents it, and Qt hides a reparented widget
    // until it is shown again.
    playerCard->show();
    // The right column is visible only in the wide layout, so the narrow list gets the whole
    // width.
    _playerScroll->setVisible(wide);
}

void AudioBroadcastScreen::_onBroadcastChanged()
{
    const ConfigHintPointer hint = _broadcast.state().hint;
    // Hints are compared by pointer, not by content. A snack bar appears only for a non-null hint
    // that differs from the last one seen. Because _shownHint also records null, the same pointer
    // returning after a null state is shown again.
    if (hint && hint != _shownHint)
        _showHintSnackBar(hint);
    _shownHint = hint;
    // Every broadcast change re-renders all cards, whether or not a hint was raised.
    _render();
}

void AudioBroadcastScreen::_showHintSnackBar(const ConfigHintPointer& hint)
{
    // Only the title and the first line of the message are shown. For example, the title "Stream"
    // with the message "Bad key\nDetails" gives "Stream — Bad key" before masking.
    const QString firstLine = hint->message().section(QLatin1Char('\n'), 0, 0);
    // Every channel's stream key is masked, so a key quoted in a hint never reaches the screen.
    const QString text = maskSecrets(hint->title() + QStringLiteral(" — ") + firstLine, _streamKeys());
    BroadcastViewModel& viewModel = _broadcast;
    // The setup is on this page: its action leads there; a click beside it dismisses it.
    SnackMessage message =
        isFixedInStreamSettings(*hint)
            ? SnackMessage::kept(this, text, AppLocalizations::copy(QStringLiteral("Set up"), QStringLiteral("ตั้งค่า")),
                                 [this]() { showSetup(); }, SnackTone::error)
            : SnackMessage::kept(this, text, AppLocalizations::copy(QStringLiteral("Dismiss"), QStringLiteral("ปิด")),
                                 [&viewModel]() { viewModel.clearConfigHint(); }, SnackTone::error);
    // However the message goes (Dismiss, replaced by another, removed), its hint is cleared; with
    // the page it goes silently, as the view model may be gone.
    message.onClosed = [&viewModel, hint]() { viewModel.hintSnackBarClosed(hint); };
    // Clearing first closes any earlier message. Its onClosed reports the hint it captured, so
    // clearing an older hint never clears the new one.
    SnackMessenger* messenger = SnackMessenger::of(this);
    messenger->clear();
    messenger->show(std::move(message));
}

void AudioBroadcastScreen::showSetup()
{
    const auto& channels = _broadcast.state().channels;
    // Picks the first enabled channel that is not set up. If there is none, the active channel
    // stays as it is.
    const auto notSetUp = std::find_if(channels.begin(), channels.end(),
                                       [](const BroadcastChannel& channel) { return channel.isEnabled && !channel.isSetUp(); });
    if (notSetUp != channels.end())
        _broadcast.setActiveChannel(notSetUp->id);
    // After the page has laid out the edited channel's settings.
    QTimer::singleShot(0, this, [this]() {
        const BroadcastChannel* edited = _broadcast.state().activeChannel();
        const bool onlyKeyMissing = edited && !edited->config.serverUrl.trimmed().isEmpty() &&
                                    edited->config.streamKey.trimmed().isEmpty();
        QWidget* field = onlyKeyMissing ? static_cast<QWidget*>(_control->editor()->keyField())
                                        : static_cast<QWidget*>(_control->editor()->serverField());
        // The scroll happens inside the left list's scroll area, where the control card always
        // sits.
        _listScroll->ensureWidgetVisible(field);
        field->setFocus(Qt::OtherFocusReason);
    });
}

QStringList AudioBroadcastScreen::_streamKeys() const
{
    // Includes every channel's key, empty ones too. The result masks the hint text, the retry
    // reason and the logs.
    QStringList keys;
    for (const auto& channel : _broadcast.state().channels)
        keys.append(channel.config.streamKey);
    return keys;
}

void AudioBroadcastScreen::_render()
{
    const BroadcastVmState& state = _broadcast.state();
    const StreamConfig config = state.config();
    const BroadcastState aggregate = state.aggregateState();
    const BroadcastStatistics statistics = state.activeRuntime().statistics;
    // The second argument tells the list whether the channel count has reached
    // BroadcastViewModel::kChannelLimit.
    _channelList->setValues(state, state.channels.size() >= static_cast<std::size_t>(BroadcastViewModel::kChannelLimit));

    BroadcastControlValues control;
    control.editor = StreamEditorValues{config.serverUrl, config.streamKey, config.rtmpUrl(), _advanced};
    control.state = aggregate;
    control.uptime = FormatUtils::formatDuration(statistics.uptimeSeconds);
    // The bitrate is shown as a whole number of kbps with a "k" suffix, so 128 becomes "128k".
    control.bitrate = QString::number(statistics.bitrateKbps) + QStringLiteral("k");
    control.bytesSent = FormatUtils::formatFileSize(statistics.bytesSent);
    _control->setValues(control);

    _advancedWrapper->setVisible(_advanced);
    // The advanced card is given the config only while it is shown, so a hidden card can hold
    // stale values until it is opened.
    if (_advanced)
        _advancedCard->setConfig(config);
    const std::optional<QString> retryReason = state.retryReason();
    // The retry reason is masked with all stream keys before the status card sees it.
    _status->setValues(state.statusState(), state.statistics(),
                       retryReason ? std::optional<QString>(maskSecrets(*retryReason, _streamKeys())) : std::nullopt);
    // The signal card also depends on broadcast state (aggregate state, statistics, source,
    // mutes), so it is redrawn here as well as on audio changes.
    _renderSignal();
    _source->setValues(AudioSourceValues{state.selectedSource, state.isMicMuted, state.isPushToTalk, state.sidechainEnabled,
                                         state.sidechainAmount});
    _levels->setValues(state.micVolume, state.micBoost, state.playlistVolume);
    _logs->setValues(state.logs, _streamKeys());
}

// Merges broadcast state with the audio meters and device label into one value set. It runs on
// each audio change, the path the level meters take, and from _render.
void AudioBroadcastScreen::_renderSignal()
{
    const BroadcastVmState& state = _broadcast.state();
    const AudioState& audio = _audio.state();
    LiveSignalValues values;
    values.state = state.aggregateState();
    values.statistics = state.activeRuntime().statistics;
    values.source = state.selectedSource;
    values.inputDeviceLabel = audio.inputDeviceLabel;
    values.isExternalInput = audio.isExternalInput;
    values.micLevel = audio.micVu;
    values.leftLevel = audio.vuLeft;
    values.rightLevel = audio.vuRight;
    values.isMicMuted = state.isMicMuted;
    values.isPlaylistMuted = state.isPlaylistMuted;
    _signal->setValues(values);
}

bool AudioBroadcastScreen::isVideoOnlyPlatform(const QString& serverUrl)
{
    static const QStringList pieces{QStringLiteral("youtube.com"), QStringLiteral("tiktok"),
                                    QStringLiteral("facebook.com"), QStringLiteral("fbcdn"),
                                    QStringLiteral("twitch.tv"), QStringLiteral("live-video.net")};
    // Matching is on the lowercased URL and by substring, so an upper-case URL still matches, and
    // a fragment anywhere in the URL, not only the host, counts.
    const QString lower = serverUrl.toLower();
    for (const QString& piece : pieces) {
        if (lower.contains(piece))
            return true;
    }
    return false;
}

QCoro::Task<bool> AudioBroadcastScreen::_askToBroadcastAnyway(QString title, QString text)
{
    // Returns true only when the user picks the "Broadcast anyway" button of the shared confirm
    // dialog.
    QCoro::Task<bool> asking = ConfirmDialog::ask(
        this, title, text, AppLocalizations::copy(QStringLiteral("Broadcast anyway"), QStringLiteral("ออกอากาศต่อไป")),
        QStringLiteral("goLiveWarningDialog"));
    co_return co_await asking;
}

QCoro::Task<void> AudioBroadcastScreen::_toggleBroadcast()
{
    // The page and the view model may be destroyed while a dialog or bridge call is awaited, so
    // QPointers are taken to test after each resume.
    QPointer<AudioBroadcastScreen> self(this);
    QPointer<BroadcastViewModel> viewModel(&_broadcast);
    BroadcastBridge& bridge = _bridge;
    // The state is copied by value, so the start-time checks use a snapshot taken before any
    // await.
    const BroadcastVmState state = _broadcast.state();
    // The warnings apply only when starting. Stopping goes straight to the bridge and toggle
    // calls.
    if (!state.anyActive()) {
        bool needsVideo = false;
        for (const auto& channel : state.channels) {
            // A channel counts only if it is enabled, its validateChannelConfig result tests
            // false, and its server URL matches isVideoOnlyPlatform.
            if (channel.isEnabled && !_broadcast.validateChannelConfig(channel.id) &&
                isVideoOnlyPlatform(channel.config.serverUrl))
                needsVideo = true;
        }
        if (needsVideo) {
            const bool anyway = co_await _askToBroadcastAnyway(
                AppLocalizations::copy(QStringLiteral("This platform needs video"), QStringLiteral("แพลตฟอร์มนี้ต้องมีวิดีโอ")),
                AppLocalizations::copy(
                    QStringLiteral("YouTube, TikTok, Facebook and Twitch reject audio-only streams — the broadcast will keep "
                                   "reconnecting and never actually go live. Go live from the Live tab with Video Out on (a "
                                   "camera or a static image). Broadcast anyway?"),
                    QStringLiteral("YouTube, TikTok, Facebook และ Twitch ไม่รับสตรีมที่มีแต่เสียง — การออกอากาศจะเชื่อมต่อใหม่ไปเรื่อย ๆ "
                                   "และไม่ได้ขึ้นไลฟ์จริง ให้เริ่มไลฟ์จากแท็บ Live โดยเปิด Video Out (กล้องหรือภาพนิ่ง) "
                                   "ออกอากาศต่อไปหรือไม่?")));
            // A declined warning or a closed page ends the coroutine without touching the
            // broadcast.
            if (!anyway || !self || !self->_isMounted())
                co_return;
        }
        const bool videoOut = _readVideoOut && _readVideoOut();
        // The second warning appears only when video out reads on and the bridge reports program
        // video support. Without a reader, videoOut is false.
        if (videoOut && bridge.isProgramVideoSupported()) {
            if (!self || !self->_isMounted())
                co_return;
            const bool anyway = co_await _askToBroadcastAnyway(
                AppLocalizations::copy(QStringLiteral("Starting here streams audio only"),
                                       QStringLiteral("เริ่มจากที่นี่จะส่งเฉพาะเสียง")),
                AppLocalizations::copy(
                    QStringLiteral("STREAM VIDEO is turned on, but the Radio tab always broadcasts audio-only — video cannot "
                                   "be added until the stream is stopped. To include program video, go live from the Live "
                                   "tab instead. Start audio-only?"),
                    QStringLiteral("STREAM VIDEO เปิดอยู่ แต่แท็บ Radio ออกอากาศเฉพาะเสียงเสมอ — จะเพิ่มวิดีโอไม่ได้จนกว่าจะหยุดสตรีม "
                                   "หากต้องการส่งภาพ Program ให้เริ่มไลฟ์จากแท็บ Live แทน เริ่มแบบเฉพาะเสียงหรือไม่?")));
            if (!anyway || !self || !self->_isMounted())
                co_return;
        }
    }
    // Program video is stopped on both start and stop, before the view model toggles.
    co_await bridge.stopProgramVideo();
    if (!viewModel)
        co_return;
    // A stop from this page also ends a screen capture, so no desktop picture outlives it.
    const bool stopping = viewModel->state().anyActive();
    // Read after the await rather than from the snapshot, so it reflects whatever changed while
    // program video was stopping.
    if (stopping)
        co_await bridge.stopScreenCapture();
    // The view model may have gone during the screen-capture stop, so it is checked again before
    // the toggle.
    if (!viewModel)
        co_return;
    co_await viewModel->toggleBroadcast();
}

QCoro::Task<void> AudioBroadcastScreen::_showAddOrRenameDialog(std::optional<QString> channelId)
{
    QPointer<AudioBroadcastScreen> self(this);
    QPointer<BroadcastViewModel> viewModel(&_broadcast);
    // The channel pointer is used only before the dialog is awaited, for the title and initial
    // text. A rename of an id that no longer exists returns without a dialog.
    const BroadcastChannel* channel = channelId ? _broadcast.state().findChannel(*channelId) : nullptr;
    if (channelId && !channel)
        co_return;
    QCoro::Task<std::optional<QString>> asking = TextPromptDialog::ask(
        this,
        channel ? AppLocalizations::copy(QStringLiteral("Rename channel"), QStringLiteral("เปลี่ยนชื่อช่อง"))
                : AppLocalizations::copy(QStringLiteral("New channel"), QStringLiteral("ช่องใหม่")),
        AppLocalizations::copy(QStringLiteral("Channel name"), QStringLiteral("ชื่อช่อง")), channel ? channel->name : QString(),
        TextPromptDialog::Enter::pressesOk, QStringLiteral("channelNameDialog"));
    const std::optional<QString> result = co_await asking;
    // A cancelled or blank name does nothing. Names are stored trimmed, so "  News " becomes
    // "News".
    if (!result || result->trimmed().isEmpty() || !self || !viewModel)
        co_return;
    if (channelId)
        viewModel->renameChannel(*channelId, result->trimmed());
    else
        viewModel->addChannel(result->trimmed());
}

QCoro::Task<void> AudioBroadcastScreen::_confirmDelete(QString channelId)
{
    QPointer<AudioBroadcastScreen> self(this);
    QPointer<BroadcastViewModel> viewModel(&_broadcast);
    const BroadcastChannel* channel = _broadcast.state().findChannel(channelId);
    if (!channel)
        co_return;
    // The name is shown in double quotes, so the title reads like Delete "Main"?.
    const QString quoted = QStringLiteral("\"") + channel->name + QStringLiteral("\"");
    QCoro::Task<bool> asking = ConfirmDialog::ask(
        this, AppLocalizations::copy(QStringLiteral("Delete "), QStringLiteral("ลบ ")) + quoted + QStringLiteral("?"),
        AppLocalizations::copy(
            QStringLiteral("Configuration for this channel will be removed. If it's broadcasting, it will be stopped first."),
            QStringLiteral("การตั้งค่าของช่องนี้จะถูกลบ ถ้ากำลังถ่ายทอดอยู่จะถูกหยุดก่อน")),
        AppLocalizations::copy(QStringLiteral("Delete"), QStringLiteral("ลบ")), QStringLiteral("deleteChannelDialog"));
    const bool confirmed = co_await asking;
    // Removal runs only on confirmation while both the page and the view model still exist.
    if (!confirmed || !self || !viewModel)
        co_return;
    co_await viewModel->removeChannel(channelId);
}

QCoro::Task<void> AudioBroadcastScreen::_pasteStreamSetup()
{
    QPointer<AudioBroadcastScreen> self(this);
    QPointer<BroadcastViewModel> viewModel(&_broadcast);
    // The clipboard text, trimmed, is offered as the dialog's starting text, which the user can
    // edit before confirming.
    const QString clipboard = QGuiApplication::clipboard()->text();
    if (!_isMounted())
        co_return;
    QCoro::Task<std::optional<QString>> asking = PasteSetupDialog::ask(this, clipboard.trimmed());
    const std::optional<QString> result = co_await asking;
    if (!result || result->trimmed().isEmpty())
        co_return;
    const std::optional<RtmpSetup> setup = parseRtmpBlob(*result);
    if (!self || !self->_isMounted() || !viewModel)
        co_return;
    if (!setup) {
        SnackMessenger::of(this)->showNow(
            SnackMessage::timed(this, AppLocalizations::copy(QStringLiteral("Couldn't find an rtmp:// URL in that text."),
                                                             QStringLiteral("ไม่พบลิงก์ rtmp:// ในข้อความที่วาง")),
                                SnackTone::error));
        co_return;
    }
    // A new server without a key clears the stored one, so no key goes to the wrong service.
    viewModel->applyPastedSetup(setup->serverUrl, setup->streamKey);
    // Success is reported only after applyPastedSetup has been called.
    SnackMessenger::of(this)->showNow(SnackMessage::timed(
        this, AppLocalizations::copy(QStringLiteral("Stream URL + key filled in."), QStringLiteral("กรอก URL + คีย์ให้แล้ว"))));
}

}  // namespace vlm::app
