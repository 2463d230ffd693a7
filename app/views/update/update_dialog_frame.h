#pragma once

#include "views/widgets/theme_button.h"

#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vlm::app {

class ModalDialog;

// The part of a text from outside (a manifest's notes, a server's error) that a dialog shows:
// its first 4,000 characters, followed by "…" when there was more.
inline constexpr qsizetype kMaxShownCharacters = 4000;
QString shownText(const QString& text);

// The shared shape of the update dialogs inside the dialog card: a content column in a
// scrolling area that keeps the dialog on screen, and the card's actions, added in order.
// Lines are plain text, never rich text.
struct UpdateDialogFrame {
    explicit UpdateDialogFrame(ModalDialog* dialog);

    QLabel* line(const QString& text, const QString& objectName) const;
    QPushButton* action(ButtonKind kind, const QString& label, const QString& objectName) const;

    ModalDialog* dialog = nullptr;
    QVBoxLayout* content = nullptr;
};

}  // namespace vlm::app
