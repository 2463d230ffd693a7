#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace vlm::app {

// Hands the device name field's edits on, at most one per 300 ms while typing: the first at
// once, the latest when the interval ends, and the last one still waiting when editing ends or
// the sender goes. Each send is a LAN datagram, so one per keystroke would flood the network.
class DeviceNameSender : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 300;

    explicit DeviceNameSender(std::function<void(const QString&)> send, QObject* parent = nullptr);
    ~DeviceNameSender() override;

    void edited(const QString& text);
    // Sends the text still waiting, at once.
    void finish();

private:
    void _onInterval();

    std::function<void(const QString&)> _send;
    std::optional<QString> _waiting;
    QTimer _interval;
};

}  // namespace vlm::app
