#pragma once

#include "models/camera/local_camera_node.h"

#include <QWidget>

#include <cstdint>
#include <functional>

namespace vlm::app {

// A LAN camera node in the camera section: its stripe (on program, selected), name and
// "Paired", where and when it was last heard, its cameras as chips, its controls while it is
// paired and fresh, and "Pair" when pairing is offered. The node's name is plain text.
class CompactRemoteNode : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> select;
        std::function<void()> pair;
        std::function<void()> unpair;
        std::function<void(std::string)> selectCamera;
        std::function<void(bool)> setPreview;
        std::function<void(bool)> setLive;
        std::function<void(bool)> setMic;
    };

    CompactRemoteNode(const LocalCameraNode& node, std::int64_t nowMs, bool isSelected, bool isOnProgram,
                      Actions actions, QWidget* parent = nullptr);

    // "Last seen Ns ago"; an age below zero (heard since the clock last moved) reads 0.
    static QString lastSeenText(std::int64_t ageMs);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Actions _actions;
    QColor _stripe;
};

}  // namespace vlm::app
