#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

namespace vlm::app {

class AspectQuickBar;
class AudioViewModel;
class BroadcastModeCard;
class LiveBottomToolbar;
class LivePaneHeader;
class LocalCameraViewModel;
class ProgramMonitor;
class RoleSetup;
class TransportRail;
struct BroadcastVmState;
struct LocalCameraVmState;
struct RecordingVmState;

// The console's right (wide) or upper (narrow) pane: header with meter and badge, the program
// monitor, the aspect bar, the broadcast mode card, the transport rail and the toolbar; in
// the Off role the role setup instead of everything under the header. Its parts update in
// place from the states; the switches change only when a view model publishes.
class DirectorConsole : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onToggleRecording;
        std::function<void()> onToggleBroadcast;
        std::function<void()> onToggleMic;
        std::function<void(const QString& channelId)> onToggleChannel;
        std::function<void()> onOpenCameraManager;
        std::function<void()> onOpenRadio;
        std::function<void()> onOpenPlaylist;
        std::function<void()> onOpenSoundPads;
        std::function<void()> onOpenRecordings;
        std::function<void()> onOpenLayout;
        std::function<void()> onOpenFx;
        std::function<void()> onAssignProgramSource;
        std::function<void(int slot)> onAssignLayoutSlot;
    };

    DirectorConsole(LocalCameraViewModel& camera, const AudioViewModel& audio, bool isVideoSupported, Actions actions,
                    QWidget* parent = nullptr);

    void setStates(const LocalCameraVmState& camera, const BroadcastVmState& broadcast, const RecordingVmState& recording);
    void setMicLevel(double level);
    void setWide(bool wide);

    LivePaneHeader* header() const { return _header; }
    RoleSetup* roleSetup() const { return _roleSetup; }
    ProgramMonitor* programMonitor() const { return _monitor; }
    BroadcastModeCard* modeCard() const { return _modeCard; }
    TransportRail* rail() const { return _rail; }
    LiveBottomToolbar* toolbar() const { return _toolbar; }
    AspectQuickBar* aspectBar() const { return _aspectBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kSectionGap = 12;
    static constexpr int kWideSectionGap = 8;

    void _fitMonitor();
    void _addSectionGap();
    void _arrangeForWidth();
    void _placeAspectBar();

    LocalCameraViewModel& _camera;
    bool _isVideoSupported = false;
    Actions _actions;
    bool _isWide = true;
    // The header's row: the wide console keeps the aspect bar beside the header, so the program
    // monitor keeps its height on a 720-pixel screen.
    QHBoxLayout* _headerRow = nullptr;
    QVBoxLayout* _column = nullptr;
    std::vector<QSpacerItem*> _sectionGaps;
    double _aspectRatio = 16.0 / 9.0;
    LivePaneHeader* _header = nullptr;
    RoleSetup* _roleSetup = nullptr;
    ProgramMonitor* _monitor = nullptr;
    AspectQuickBar* _aspectBar = nullptr;
    BroadcastModeCard* _modeCard = nullptr;
    TransportRail* _rail = nullptr;
    LiveBottomToolbar* _toolbar = nullptr;
};

}  // namespace vlm::app
