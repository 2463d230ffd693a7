#pragma once

#include "models/broadcast_vm_state.h"
#include "viewmodels/camera/local_camera_vm_state.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace vlm::app {

// One line of the session card: a dot, the label, and the value on the right.
class LiveSessionRow : public QWidget {
    Q_OBJECT
public:
    explicit LiveSessionRow(const QString& label, QWidget* parent = nullptr);

    void setValue(const QString& value, QRgb dotColour);
    QString value() const;
    QRgb dotColour() const { return _dotColour; }

private:
    QLabel* _dot = nullptr;
    QLabel* _value = nullptr;
    QRgb _dotColour = 0;
};

// "Session": what is on program and on preview, whose microphone is on, and how many RTMP
// channels are live.
class LiveSessionCard : public QWidget {
    Q_OBJECT
public:
    explicit LiveSessionCard(std::function<void()> openRecordings, QWidget* parent = nullptr);

    void setCamera(const LocalCameraVmState& camera);
    void setBroadcast(const BroadcastVmState& broadcast);
    LiveSessionRow* programRow() const { return _program; }
    LiveSessionRow* previewRow() const { return _preview; }
    LiveSessionRow* microphoneRow() const { return _microphone; }
    LiveSessionRow* rtmpRow() const { return _rtmp; }

private:
    LiveSessionRow* _program = nullptr;
    LiveSessionRow* _preview = nullptr;
    LiveSessionRow* _microphone = nullptr;
    LiveSessionRow* _rtmp = nullptr;
};

}  // namespace vlm::app
