#pragma once

#include "models/camera/camera_enums.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QVariantAnimation;

namespace vlm::app {

// "Shape": the program aspect as a three-way segmented control (16:9, 9:16, 1:1). While a
// broadcast runs it is locked: dimmed to half, a lock with its reason, no taps.
class AspectQuickBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumHeight = 32;
    explicit AspectQuickBar(std::function<void(ProgramAspect)> onSelect, QWidget* parent = nullptr);

    void setAspect(ProgramAspect aspect);
    void setLocked(bool locked);
    ProgramAspect aspect() const { return _aspect; }
    bool isLocked() const { return _isLocked; }
    // The segment's box, for taps.
    QRectF segmentRect(ProgramAspect aspect) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int _labelWidth() const;
    QRectF _controlRect() const;

    std::function<void(ProgramAspect)> _onSelect;
    ProgramAspect _aspect = ProgramAspect::landscape16x9;
    bool _isLocked = false;
    // Where the selected pill is drawn, in segments from the left; animated between them.
    double _pillPosition = 0;
    QVariantAnimation* _animation = nullptr;
};

}  // namespace vlm::app
