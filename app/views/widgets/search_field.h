#pragma once

#include <QLineEdit>

class QAction;

namespace vlm::app {

// A dense search field with a search icon and, only while it holds text, a clear button
// with the tooltip "Reset". queryEdited carries the raw text after every user edit and
// after the clear button.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    SearchField(const QString& hint, QWidget* parent = nullptr);

    QAction* clearAction() const { return _clear; }
    // Empties the field without emitting queryEdited.
    void clearQuery();
    // Retranslates the hint and the clear button's tooltip.
    void setHint(const QString& hint);

signals:
    void queryEdited(const QString& raw);

private:
    void _updateClearButton();

    QAction* _clear = nullptr;
};

}  // namespace vlm::app
