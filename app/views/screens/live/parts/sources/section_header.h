#pragma once

#include "views/widgets/glyph_icon.h"

#include <QColor>
#include <QString>

class QHBoxLayout;
class QWidget;

namespace vlm::app {

// The header of a sources-pane section: its icon and title, then its hint at the right on one
// line, cut with an ellipsis when short of room.
QHBoxLayout* sectionHeader(QWidget* owner, GlyphIcon::Kind icon, const QColor& iconColour, const QString& title,
                           const QString& hint);

}  // namespace vlm::app
