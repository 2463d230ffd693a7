#pragma once

#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace vlm::app {

class ModalDialog;
class ToggleSwitch;

// The building blocks the graphics editors share.
class EditorRows {
public:
    // A small left-aligned heading.
    static QLabel* heading(const QString& text, QWidget* parent);
    // A labelled one-line field with a hint, added to column.
    static QLineEdit* lineField(QWidget* parent, QVBoxLayout* column, const QString& label, const QString& text,
                                const QString& hint, const QString& objectName);
    // A title with an optional dim subtitle and a switch at the end, added to column.
    static ToggleSwitch* switchRow(QWidget* parent, QVBoxLayout* column, const QString& title,
                                   const QString& subtitle, bool value, const QString& objectName);
    // Single-choice chips in a wrapping row; choose receives the index of the chip picked.
    static QWidget* choiceChips(const std::vector<QString>& labels, int selected, const QString& objectName,
                                const std::function<void(int)>& choose);
    // A scrolling column inside the dialog's content, at most maxHeight tall.
    static QVBoxLayout* scrollColumn(ModalDialog* dialog, int maxHeight);
    // Lets the scrolling column take its content's height, up to its maximum.
    static void fitScrollColumn(QVBoxLayout* column);
};

}  // namespace vlm::app
