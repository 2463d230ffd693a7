#pragma once

#include "views/widgets/theme_button.h"

#include <QDialog>
#include <QVariant>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace vlm::app {

// A dialog drawn inside its window: a white card on a scrim in the overlay layer, its title
// inside, 24 px of padding, its content, and its actions at the bottom right in the order
// they are added. It opens with the focus in its first text field, else on its filled action.
// Enter runs the focused button, else the filled action when there is one; Esc (while it is
// the topmost dialog), a click on the scrim and reject() end it with nothing; settle(value)
// ends it with value (accept() with true). It goes, with its scrim, once it has ended, and the
// focus returns to the control that opened it. Await it with awaitAnswer.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModalDialog(const QString& title);

    QLabel* titleLabel() const { return _title; }
    QVBoxLayout* content() const { return _content; }
    // A button at the end of the actions row; a filled one becomes the default.
    QPushButton* addAction(ButtonKind kind, const QString& label, const QString& objectName,
                           ButtonTone tone = ButtonTone::normal);

    // Shows the dialog inside context's window; a context that goes takes it along.
    void present(QWidget* context);

    void settle(const QVariant& value);

signals:
    // Once: the answer, or an invalid value for none.
    void settled(const QVariant& answer);

public slots:
    void done(int result) override;

protected:
    // Esc is ignored unless this dialog is on top, so that it travels to the one that is.
    void keyPressEvent(QKeyEvent* event) override;
    bool isTopmost() const;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _title = nullptr;
    QVBoxLayout* _content = nullptr;
    QHBoxLayout* _actions = nullptr;
    QVariant _value = true;
    bool _hasEnded = false;
};

}  // namespace vlm::app
