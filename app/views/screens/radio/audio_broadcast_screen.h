#pragma once

#include "models/config_hint.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vlm::app {

class AdvancedConfigCard;
class AudioSourceCard;
class AudioViewModel;
class BroadcastBridge;
class BroadcastControlCard;
class BroadcastViewModel;
class CardStyle;
class ChannelListCard;
class ConnectionStatusCard;
class LevelsCard;
class LiveSignalCard;
class LogsCard;
class MusicCard;
class ProviderContainer;
class SoundPadDeck;

// The Radio destination: the audio-only broadcast console. One scrolling page of cards
// (channels, stream settings, going live, status, signal, source, levels, player, log);
// from 900 wide the player moves to a column of its own on the right.
class AudioBroadcastScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideLayoutWidth = 900;
    static constexpr int kPlayerColumnWidth = 360;
    static constexpr int kEndSpace = 96;

    // The program bridge is used directly for the program-video and screen-capture calls.
    // onOpenRecordings switches to the recordings page; the recorder card's count calls it.
    AudioBroadcastScreen(ProviderContainer& providers, BroadcastBridge& bridge, QWidget* parent = nullptr,
                         std::function<void()> onOpenRecordings = {});
    ~AudioBroadcastScreen() override;

    // Whether the program's video out is switched on; off until the camera state exists.
    void setVideoOutReader(std::function<bool()> readVideoOut);
    // Brings up the sound pads screen; the pad deck shows "Edit" only once it is given.
    void setOnOpenSoundPads(std::function<void()> onOpenSoundPads);
    // What the go-live button runs in place of this page's own audio-only go-live; the live
    // console's sheet hands its own, so going live from it decides video the console's way.
    void setGoLiveAction(std::function<void()> goLive);

    // Brings the stream settings into view for the first enabled channel that is not set up (it
    // becomes the edited one) and puts the cursor in its first missing field.
    void showSetup();

    bool isWideLayout() const { return _wide; }
    bool isAdvancedShown() const { return _advanced; }

    ChannelListCard* channelList() const { return _channelList; }
    BroadcastControlCard* controlCard() const { return _control; }
    AdvancedConfigCard* advancedCard() const { return _advancedCard; }
    ConnectionStatusCard* statusCard() const { return _status; }
    LiveSignalCard* signalCard() const { return _signal; }
    AudioSourceCard* sourceCard() const { return _source; }
    LevelsCard* levelsCard() const { return _levels; }
    MusicCard* musicCard() const { return _music; }
    SoundPadDeck* padDeck() const { return _padDeck; }
    LogsCard* logsCard() const { return _logs; }
    // The cards of the left column (or the only one), top to bottom.
    QList<QWidget*> cardOrder() const;

    static bool isVideoOnlyPlatform(const QString& serverUrl);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> _pasteStreamSetup();
    QCoro::Task<void> _confirmDelete(QString channelId);
    QCoro::Task<void> _showAddOrRenameDialog(std::optional<QString> channelId);
    QCoro::Task<void> _toggleBroadcast();
    CardStyle* _card(QWidget* content);
    void _buildWidgets();
    void _applyLayout(bool wide);
    void _render();
    void _renderSignal();
    void _onBroadcastChanged();
    void _showHintSnackBar(const ConfigHintPointer& hint);
    QCoro::Task<bool> _askToBroadcastAnyway(QString title, QString text);
    QStringList _streamKeys() const;
    bool _isMounted() const;

    ProviderContainer& _providers;
    std::function<void()> _onOpenRecordings;
    BroadcastBridge& _bridge;
    BroadcastViewModel& _broadcast;
    AudioViewModel& _audio;
    std::function<bool()> _readVideoOut;
    std::function<void()> _goLiveAction;
    bool _advanced = false;
    bool _wide = false;
    bool _layoutApplied = false;
    bool _closing = false;
    ConfigHintPointer _shownHint;

    QScrollArea* _listScroll = nullptr;
    QVBoxLayout* _list = nullptr;
    QScrollArea* _playerScroll = nullptr;
    QVBoxLayout* _playerColumn = nullptr;
    ChannelListCard* _channelList = nullptr;
    QLabel* _pageTitle = nullptr;
    BroadcastControlCard* _control = nullptr;
    AdvancedConfigCard* _advancedCard = nullptr;
    ConnectionStatusCard* _status = nullptr;
    LiveSignalCard* _signal = nullptr;
    AudioSourceCard* _source = nullptr;
    LevelsCard* _levels = nullptr;
    MusicCard* _music = nullptr;
    SoundPadDeck* _padDeck = nullptr;
    LogsCard* _logs = nullptr;
    CardStyle* _advancedWrapper = nullptr;
    CardStyle* _levelsWrapper = nullptr;
    CardStyle* _musicWrapper = nullptr;
};

}  // namespace vlm::app
