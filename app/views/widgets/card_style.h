#pragma once

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace vlm::app {

class CardShadow;

struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;

    bool operator==(const BoxShadow&) const = default;
};

class Elevation {
public:
    // Level 1 is a normal card, level 2 an elevated one; other levels cast no shadow.
    static std::vector<BoxShadow> forElevation(int level);
};

// The studio's card: a rounded, bordered surface with a soft shadow around one child.
// Without padding the child is clipped to the rounded shape. Changes of fill, radius and
// elevation animate over 150 ms. The shadow is painted by a sibling widget stacked under
// the card, so it spills outside the card without taking layout space.
class CardStyle : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDefaultRadius = 16;
    static constexpr int kDecorationAnimationMs = 150;
    static constexpr QRgb kBorderColor = 0x14C5C7D6;

    // Takes ownership of child.
    explicit CardStyle(QWidget* child, QWidget* parent = nullptr);
    ~CardStyle() override;

    QWidget* child() const;

    bool isElevated() const;
    void setElevated(bool elevated);
    qreal radius() const;
    void setRadius(qreal radius);
    std::optional<QMargins> padding() const;
    void setPadding(std::optional<QMargins> padding);
    std::optional<QColor> color() const;
    void setColor(std::optional<QColor> color);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Decoration {
        QColor fill;
        qreal radius = kDefaultRadius;
        std::vector<BoxShadow> shadows;
    };

    Decoration _targetDecoration() const;
    void _animateToTarget();
    void _onAnimationStep(qreal progress);
    void _applyContentShape();
    void _placeShadow();

    QWidget* _child = nullptr;
    QWidget* _content = nullptr;
    QVBoxLayout* _layout = nullptr;
    bool _elevated = false;
    qreal _radius = kDefaultRadius;
    std::optional<QMargins> _padding;
    std::optional<QColor> _color;
    Decoration _from;
    // What is on screen now: between two decorations while an animation runs.
    Decoration _painted;
    QVariantAnimation _animation;
    QPointer<CardShadow> _shadow;
};

}  // namespace vlm::app
