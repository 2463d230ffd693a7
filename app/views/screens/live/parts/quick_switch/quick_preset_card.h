#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace vlm::app {

class LocalCameraViewModel;
class PresetNotice;
class QuickPresetTile;
class StatusDot;

// "Quick switch": one tile per quick slot (at most six) and "Add slot", or in any role but
// Main a notice. Tiles are kept by slot index; what they ask goes to the actions.
class QuickPresetCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxSlots = 6;

    struct Actions {
        std::function<void(int, std::string, std::string)> assign;
        std::function<void(int)> clear;
        std::function<void()> addSlot;
        std::function<void(int)> removeSlot;
        std::function<void(int)> preview;
        std::function<void(int)> live;
        std::function<void(int)> cut;

        // Each action straight to the camera view model.
        static Actions forCamera(LocalCameraViewModel& camera);
    };

    QuickPresetCard(LocalCameraViewModel& camera, Actions actions, QWidget* parent = nullptr);

    std::vector<QuickPresetTile*> tiles() const { return _tiles; }
    QPushButton* addButton() const { return _add; }
    PresetNotice* notice() const { return _notice; }
    StatusDot* statusDot() const { return _dot; }

private:
    void _apply(const LocalCameraVmState& state);
    QuickPresetTile* _makeTile(int index);
    QCoro::Task<> _assign(int index);

    LocalCameraViewModel& _camera;
    Actions _actions;
    StatusDot* _dot = nullptr;
    QVBoxLayout* _tileColumn = nullptr;
    std::vector<QuickPresetTile*> _tiles;
    QPushButton* _add = nullptr;
    PresetNotice* _notice = nullptr;
};

}  // namespace vlm::app
