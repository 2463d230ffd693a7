#pragma once

#include <QWidget>

#include <cstdint>

namespace vlm::app {

// A 10 px dot: green with a glow while the LAN transport runs, red while a reconnect is
// counted down, grey otherwise.
class TransportDot : public QWidget {
    Q_OBJECT
public:
    explicit TransportDot(QWidget* parent = nullptr);

    void setValues(bool isRunning, std::int64_t reconnectInMs);
    QRgb color() const { return _color; }
    bool hasGlow() const { return _hasGlow; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb _color = 0;
    bool _hasGlow = false;
};

}  // namespace vlm::app
