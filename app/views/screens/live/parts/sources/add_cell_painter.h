#pragma once

#include "views/widgets/glyph_icon.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace vlm::app {

// How an "add" cell of a sources-pane grid looks: a tinted rounded box with a bordered edge,
// an icon over a bold label.
struct AddCellLook {
    double radius = 8;
    QColor fill;
    QColor border;
    GlyphIcon::Kind icon = GlyphIcon::Kind::plus;
    QColor iconColour;
    QColor labelColour;
};

void paintAddCell(QPainter& painter, const QRectF& area, const AddCellLook& look, const QString& label);

}  // namespace vlm::app
