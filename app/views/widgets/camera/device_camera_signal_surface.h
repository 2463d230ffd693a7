#pragma once

#include "views/widgets/camera/signal_card_painter.h"

#include <QColor>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

namespace vlm::app {

// The placeholder of a camera without a picture: a light panel under a grid of lines, a camera
// icon in a ring and, with showTitle, a title and a status line. While active the accent
// pulses and the diagonal lines drift with it; idle, it stands still.
class DeviceCameraSignalSurface : public QWidget {
    Q_OBJECT
public:
    using Settings = SignalCardLook;

    static constexpr int kPulsePeriodMs = 1200;
    static constexpr QRgb kPanelColour = 0xFFF0F2FA;

    explicit DeviceCameraSignalSurface(Settings settings, QWidget* parent = nullptr);

    void setSettings(Settings settings);
    const Settings& settings() const { return _settings; }
    bool isPulsing() const { return _pulse.state() == QAbstractAnimation::Running; }
    double pulseValue() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _followActive();

    Settings _settings;
    QVariantAnimation _pulse;
};

}  // namespace vlm::app
