#pragma once

#include <QColor>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace vlm::app {

// One camera card of the dock strip, 214 wide: its colour and chip tell whether it is on
// program, previewing, selected or its node's active camera; it is dimmed while it cannot be
// picked. Changes of colour, frame and opacity animate over 150 ms. Names are painted as plain
// text.
class RemoteCameraDockItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 214;
    static constexpr int kAnimationMs = 150;

    struct Values {
        QString nodeName;
        QString cameraName;
        QString subtitle;
        bool isDeviceCamera = false;
        // An external stream without an address.
        bool lacksUrl = false;
        bool isActive = false;
        bool isSelected = false;
        bool isOnProgram = false;
        bool isPreviewing = false;
        bool canSelect = false;
        bool operator==(const Values&) const = default;
    };

    explicit RemoteCameraDockItem(QWidget* parent = nullptr);
    void setValues(Values values, std::function<void()> onTap);
    const Values& values() const { return _values; }
    // The chip shown at the bottom, empty for none.
    QString chipText() const;
    QColor itemColour() const;
    double shownOpacity() const { return _shown.opacity; }
    // Runs the tap action, as a click does. The action may rebuild the dock and so delete this
    // item.
    void tap();

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look {
        QColor colour;
        QColor frame;
        QColor fill;
        double frameWidth = 1;
        double opacity = 1;
    };
    Look _targetLook() const;
    QRectF _warningBox() const;

    Values _values;
    std::function<void()> _onTap;
    Look _from;
    Look _shown;
    bool _hasLook = false;
    QVariantAnimation _animation;
};

}  // namespace vlm::app
