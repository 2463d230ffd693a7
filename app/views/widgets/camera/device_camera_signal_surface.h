#pragma once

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
    struct Settings {
        QString title;
        QString status;
        bool active = false;
        QColor accent;
        bool showTitle = true;

        bool operator==(const Settings&) const = default;
    };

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
    void _paintContent(QPainter& painter);

    Settings _settings;
    QVariantAnimation _pulse;
};

// Lines drawn behind the placeholder: horizontal every 36 px, and diagonals 36 px apart that
// shift sideways by progress while active.
class SignalGridPainter {
public:
    static constexpr int kSpacing = 36;
    static constexpr int kSlant = 42;

    static void paint(QPainter& painter, const QRectF& area, const QColor& color, bool active, double progress);
};

}  // namespace vlm::app
