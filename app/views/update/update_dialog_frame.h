#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vlm::app {

// The text as a button shows it: "&" would otherwise mark a shortcut and vanish.
QString buttonLabel(const QString& text);

// The part of a text from outside (a manifest's notes, a server's error) that a dialog shows:
// its first 4,000 characters, followed by "…" when there was more.
inline constexpr qsizetype kMaxShownCharacters = 4000;
QString shownText(const QString& text);

// The shared shape of the update dialogs: a bold title, a content column in a scrolling area
// that keeps the dialog on screen, and a row of actions at the bottom right, added in order.
// Lines are plain text, never rich text.
struct UpdateDialogFrame {
    UpdateDialogFrame(QDialog* dialog, const QString& title);

    QLabel* line(const QString& text, const QString& objectName) const;
    QPushButton* action(const QString& label, const QString& objectName) const;

    QDialog* dialog = nullptr;
    QLabel* title = nullptr;
    QVBoxLayout* content = nullptr;
    QHBoxLayout* actions = nullptr;
};

}  // namespace vlm::app
