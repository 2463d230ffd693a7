/*
 * Puts a square tool button at a line edit's right end and keeps it there. The constructor
 * reserves room in the text margins, a filter on the field moves the button on each resize, and
 * the action's changed signal keeps its name and visibility in step.
 */
#include "line_edit_button.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>

namespace vlm::app {

LineEditButton::LineEditButton(QAction* action, QLineEdit* field) : QToolButton(field), _field(field)
{
    setDefaultAction(action);
    setAutoRaise(true);
    setFixedSize(kSide, kSide);
    setIconSize(QSize(18, 18));
    setCursor(Qt::ArrowCursor);
    // The button never takes focus, so Tab does not stop on it.
    setFocusPolicy(Qt::NoFocus);
    const QMargins margins = field->textMargins();
    // The right margin grows by kSide so the text stops short of the button.
    field->setTextMargins(margins.left(), margins.top(), margins.right() + kSide, margins.bottom());
    field->setMinimumHeight(kSide);
    field->installEventFilter(this);
    connect(action, &QAction::changed, this, &LineEditButton::_follow);
    _follow();
    _place();
}

void LineEditButton::markDecorative(QAction* iconAction)
{
    for (QObject* shown : iconAction->associatedObjects()) {
        if (auto* button = qobject_cast<QToolButton*>(shown)) {
            button->setAttribute(Qt::WA_TransparentForMouseEvents);
            button->setFocusPolicy(Qt::NoFocus);
        }
    }
}

bool LineEditButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _field && event->type() == QEvent::Resize)
        _place();
    return QToolButton::eventFilter(watched, event);
}

void LineEditButton::_follow()
{
    setAccessibleName(defaultAction()->toolTip());
    setVisible(defaultAction()->isVisible());
}

void LineEditButton::_place()
{
    // The button sits 2 px in from the right and is centred vertically; on a 200 x 32 field it
    // lands at (166, 0).
    move(_field->width() - kSide - 2, (_field->height() - kSide) / 2);
}

}  // namespace vlm::app
