#pragma once

#include "views/widgets/glyph_icon.h"

#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace vlm::app {

// The pieces the menu sheet's cards share: their frame, their header and their state pill.
QWidget* menuCardFrame(QWidget* content, QWidget* parent);
QLabel* menuCardTitle(const QString& text, QWidget* parent);
QLabel* menuCardIcon(QWidget* parent);
void setMenuCardIcon(QLabel* icon, GlyphIcon::Kind kind, QRgb colour);
QLabel* menuStatusPill(QWidget* parent);
// The contrast a state colour is lightened to on the menu's dark cards: above the 4.5 readable
// text needs, as a status pill lays a tint of its colour under its text.
constexpr double kMenuInkContrast = 5.5;
// A state colour as text on the menu's dark cards: the colour itself, lightened as far as it
// needs to read.
QRgb menuInk(QRgb colour);
void setMenuStatusPill(QLabel* pill, const QString& text, QRgb colour);
// Runs the action when the card was given one.
void runIfSet(const std::function<void()>& action);

}  // namespace vlm::app
