#pragma once

#include "models/camera/camera_enums.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace vlm::app {

struct TextLook {
    QFont font;
    QColor color;
};

// The small-title role at weight 800, white unless given.
TextLook titleStyle(const QColor& color = Qt::white);
// The small-label role, white at 78 % unless given.
TextLook subStyle(const QColor& color = QColor::fromRgbF(1, 1, 1, 0.78f));

// One lower third's caption in its style, at natural size (at most 320 wide).
class LowerThirdBar {
public:
    static constexpr double kMaxWidth = 320;

    LowerThirdBar(QString firstLine, QString secondLine, LowerThirdStyle style, QColor accent);

    QSizeF size() const;
    void paint(QPainter& painter, QPointF topLeft) const;

private:
    // Measures, and draws when a painter is given; one walk so size and drawing agree.
    QSizeF _layout(QPainter* painter, QPointF topLeft) const;
    QSizeF _bar(QPainter* painter, QPointF topLeft) const;
    QSizeF _boxed(QPainter* painter, QPointF topLeft) const;
    QSizeF _minimal(QPainter* painter, QPointF topLeft) const;
    QSizeF _gradient(QPainter* painter, QPointF topLeft) const;
    // The two lines stacked left-aligned, at most `maxWidth` wide.
    QSizeF _lines(QPainter* painter, QPointF topLeft, double maxWidth, const TextLook& first, const TextLook& second,
                  bool shadowed) const;

    QString _first;
    QString _second;
    LowerThirdStyle _style;
    QColor _accent;
};

}  // namespace vlm::app
