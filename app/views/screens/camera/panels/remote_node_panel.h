#pragma once

#include "models/camera/local_camera_node.h"

#include <QWidget>

#include <functional>
#include <map>
#include <string>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vlm::app {

class ElidedLabel;
class RemoteCameraRow;
class RemoteNodeActionBarCompact;
class MiniTag;

// One node of the Main panel's list: its state tags, then its cameras and switches while paired,
// or the Pair button. A new value updates the card in place; camera rows are kept by camera id.
class RemoteNodePanel : public QWidget {
    Q_OBJECT
public:
    struct Values {
        LocalCameraNode node;
        long long nowMs = 0;
        bool isSelected = false;
        bool isOnProgram = false;
        bool isLocalMain = false;
        bool isReachable = false;
        bool isPairing = false;
        std::function<void()> onSelect;
        std::function<void()> onPair;
        std::function<void()> onUnpair;
        std::function<void(bool)> onMic;
        std::function<void(bool)> onPreview;
        std::function<void(bool)> onLive;
        std::function<void()> onCut;
        std::function<void(const std::string&)> onSelectCamera;
    };

    explicit RemoteNodePanel(QWidget* parent = nullptr);
    void setValues(Values values);
    const Values& values() const { return _values; }

    // The tags shown, in order.
    QStringList tags() const;
    QString name() const;
    QString secondLine() const;
    RemoteNodeActionBarCompact* actionBar() const { return _actions; }
    QPushButton* pairButton() const { return _pair; }
    QPushButton* unpairButton() const { return _unpair; }
    RemoteCameraRow* cameraRow(const std::string& cameraId) const;
    bool showsCameras() const;
    bool showsAddUrlLine() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _applyCameras(bool isReachable);

    Values _values;
    MiniTag* _thisDevice;
    QLabel* _icon;
    ElidedLabel* _name;
    ElidedLabel* _secondLine;
    std::vector<MiniTag*> _tags;
    QWidget* _cameraBox;
    QVBoxLayout* _cameraLayout;
    std::map<std::string, RemoteCameraRow*> _rows;
    QLabel* _addUrl;
    RemoteNodeActionBarCompact* _actions;
    QPushButton* _unpair;
    QPushButton* _pair;
};

}  // namespace vlm::app
