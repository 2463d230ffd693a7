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

// The shared shape of the update dialogs: a bold title, a content column and a row of
// actions at the bottom right, added in order.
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
