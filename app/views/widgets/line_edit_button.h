#pragma once

#include <QToolButton>

class QAction;
class QLineEdit;

namespace vlm::app {

// An icon button at the right end of a line edit, driven by an action: its icon, tooltip,
// visibility and trigger. Qt's own buttons for line-edit actions are 22 x 18 px, too small to
// hit; this one is a 32 px square, named by the action's tooltip.
class LineEditButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kSide = 32;

    LineEditButton(QAction* action, QLineEdit* field);

    // A leading icon that only decorates the field: clicks pass through it, so it is no control.
    static void markDecorative(QAction* iconAction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _follow();
    void _place();

    QLineEdit* _field = nullptr;
};

}  // namespace vlm::app
