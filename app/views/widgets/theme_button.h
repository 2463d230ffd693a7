#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace vlm::app {

// The theme's three button kinds: a primary fill, an outline, and bare text.
enum class ButtonKind { filled, outlined, text };
// A destructive action is white on a red fill, or red text on a text or outlined button.
enum class ButtonTone { normal, destructive };

// A push button drawn as one of the theme's kinds.
QPushButton* themeButton(ButtonKind kind, const QString& label, QWidget* parent,
                         ButtonTone tone = ButtonTone::normal);

// The text as a button shows it: "&" would otherwise mark a shortcut and vanish.
QString buttonLabel(const QString& text);

}  // namespace vlm::app
