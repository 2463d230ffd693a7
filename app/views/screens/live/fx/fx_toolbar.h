#pragma once

#include "fx_tab.h"
#include "models/camera/program_fx.h"
#include "views/widgets/glyph_icon.h"

#include <QHash>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace vlm::app {

class BroadcastBridge;
class BroadcastViewModel;
class FxRow;
class LocalCameraViewModel;
class PictureCache;

// Where the Effects sheet sends what the operator does, and where it reads the broadcast flag.
struct FxModels {
    LocalCameraViewModel* camera = nullptr;
    BroadcastViewModel* broadcast = nullptr;
    BroadcastBridge* bridge = nullptr;

    // Any broadcast channel active now.
    bool isLive() const;
    const ProgramFx& programFx() const;
};

// The Effects sheet: every graphic of the program look sorted into five tabs, what is on air,
// and one view-model call per action. It keeps no copy of the look: it rebuilds from the
// published state, and each action replaces only its own fields of the look as it is when the
// action applies. Its own state is the selected tab.
class FxToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeightMs = 160;

    explicit FxToolbar(FxModels models, QWidget* parent = nullptr);
    ~FxToolbar() override;

    FxTab tab() const { return _tab; }
    void selectTab(FxTab tab);
    // The rows and other views of the selected tab as built last.
    QWidget* groups() const { return _groups; }
    // True from a rebuild until the list has eased to its new height.
    bool isResizing() const;
    // Scrolls the list so that view shows.
    void reveal(QWidget* view);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Building.
    void _scheduleBuild();
    void _build();
    QWidget* _header(const FxActiveCounts& counts);
    QWidget* _tabRow(const FxActiveCounts& counts);
    std::vector<QWidget*> _groupsForTab(const ProgramFx& fx, bool isPictureInPicture);
    std::vector<QWidget*> _viewsOfTab(FxTab tab, const ProgramFx& fx, bool isPictureInPicture);
    QWidget* _list(const std::vector<QWidget*>& views);
    int _tallestTabHeight(int width);
    void _scheduleHeight();
    std::vector<QWidget*> _brandingRows(const ProgramFx& fx);
    std::vector<QWidget*> _graphicsRows(const ProgramFx& fx);
    std::vector<QWidget*> _lookRows(const ProgramFx& fx);
    std::vector<QWidget*> _outputRows(const ProgramFx& fx, bool isPictureInPicture);
    std::vector<QWidget*> _activeRows(const ProgramFx& fx);
    FxRow* _row(const QString& key, GlyphIcon::Kind icon, const QString& title, const QString& subtitle,
                bool isActive, QWidget* trailing, std::function<void()> onTap = {});
    FxRow* _onRow(const QString& key, GlyphIcon::Kind icon, std::function<void()> off, const QString& subtitle,
                  const QString& title, std::function<void()> onTap = {});
    void _animateHeight();
    QWidget* _editorSwitch(bool value, std::function<QCoro::Task<>()> edit, ProgramFxChanges off);

    // Changes.
    void _change(const ProgramFxChanges& changes) const;

    // Chips and item rows.
    QWidget* _emojiChip();
    QWidget* _aspectChip(const ProgramFx& fx);
    QWidget* _captureTargetChip(const ProgramFx& fx);
    QWidget* _transitionChip(const ProgramFx& fx);
    QWidget* _filterChip(const ProgramFx& fx);
    QWidget* _slateChip(const ProgramFx& fx);
    QWidget* _clockChip(const ProgramFx& fx);
    std::vector<QWidget*> _scorePlusChips(const ProgramFx& fx);
    std::vector<QWidget*> _pipChips(const ProgramFx& fx);
    QWidget* _logoCornerChip(const ProgramFx& fx);
    QWidget* _logoImageChip(const ProgramFx& fx);
    std::vector<QWidget*> _logoSizeChips(const ProgramFx& fx);
    QWidget* _lowerThirdRow(const ProgramLowerThird& lowerThird);
    QWidget* _imageOverlayRow(const ProgramImageOverlay& overlay, int position);

    // Launchers: each reads the look when it starts and applies its answer when its dialog
    // closes; none is awaited by its caller.
    QCoro::Task<> _editTicker();
    QCoro::Task<> _editTikTok();
    // Turning the switch on asks for the scoreboard on air: the editor starts with it shown.
    QCoro::Task<> _editScoreboard(bool isTurningOn = false);
    QCoro::Task<> _editStandby();
    QCoro::Task<> _addLowerThird();
    QCoro::Task<> _editLowerThird(std::string id);
    QCoro::Task<> _pickImageOverlay();
    QCoro::Task<> _editCustomSlate();
    QCoro::Task<> _armCountdown();
    QCoro::Task<> _pickLogoImage();

    FxModels _models;
    FxTab _tab = FxTab::branding;
    bool _wasLive = false;
    bool _isBuildScheduled = false;
    bool _isHeightScheduled = false;
    // What the tallest tab was measured from, so a change of tab alone measures nothing.
    struct TallestTab {
        ProgramFx fx;
        CameraPresetLayoutMode layoutMode = CameraPresetLayoutMode::single;
        bool isLive = false;
        int width = -1;
        int height = 0;
    };
    std::optional<TallestTab> _tallestTab;
    QVBoxLayout* _column = nullptr;
    QWidget* _headerView = nullptr;
    QWidget* _tabs = nullptr;
    QScrollArea* _groupsArea = nullptr;
    QWidget* _groups = nullptr;
    QVariantAnimation* _heightAnimation = nullptr;
    // Each row's activity as last built, so a change of tint eases from there.
    QHash<QString, bool> _rowActivity;
    QHash<QString, bool> _builtActivity;
    std::unique_ptr<PictureCache> _thumbnails;
};

}  // namespace vlm::app
