/*
 * Paints the camera placeholder through paintSignalCard and drives its pulse with a looping
 * animation that runs 0 to 1 to 0 over 2400 ms. The pulse runs while the settings say active and
 * is paused otherwise, and each animation step repaints the widget.
 */
#include "views/widgets/camera/device_camera_signal_surface.h"

#include <QPainter>

namespace vlm::app {

DeviceCameraSignalSurface::DeviceCameraSignalSurface(Settings settings, QWidget* parent)
    : QWidget(parent), _settings(std::move(settings))
{
    // One period up and one back, without end.
    _pulse.setStartValue(0.0);
    _pulse.setKeyValueAt(0.5, 1.0);
    _pulse.setEndValue(0.0);
    _pulse.setDuration(2 * kPulsePeriodMs);
    _pulse.setLoopCount(-1);
    connect(&_pulse, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    _followActive();
}

void DeviceCameraSignalSurface::setSettings(Settings settings)
{
    // Equal settings return early, so repeated refreshes from the preview tile neither restart the
    // pulse nor repaint.
    if (settings == _settings)
        return;
    _settings = std::move(settings);
    _followActive();
    update();
}

double DeviceCameraSignalSurface::pulseValue() const
{
    // An invalid current value reads as 0, the pulse's resting point.
    return _pulse.currentValue().isValid() ? _pulse.currentValue().toDouble() : 0.0;
}

void DeviceCameraSignalSurface::_followActive()
{
    if (_settings.active && _pulse.state() != QAbstractAnimation::Running)
        _pulse.start();
    else if (!_settings.active && _pulse.state() == QAbstractAnimation::Running)
        // Stopped where it is: the value stays.
        _pulse.pause();
}

void DeviceCameraSignalSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSignalCard(painter, QRectF(rect()), _settings, pulseValue());
}

}  // namespace vlm::app
