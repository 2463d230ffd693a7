#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace vlm::app::testing {

// Input as the user gives it, delivered through the application like real events.
inline void clickAt(QWidget* widget, const QPointF& local)
{
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline void clickWidget(QWidget* widget)
{
    clickAt(widget, QPointF(widget->width() / 2.0, widget->height() / 2.0));
}

// The second press and release of a double click, as Qt delivers them after a first click
// within the double-click interval.
inline void secondClickOfDouble(QWidget* widget)
{
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent second(QEvent::MouseButtonDblClick, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &second);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A press and a release of one key.
inline void pressKey(QWidget* widget, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Types as the keyboard would: ASCII characters with their key codes, others as text only.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        pressKey(widget, character.unicode() < 128 ? int{character.toUpper().unicode()} : int{Qt::Key_unknown},
                 QString(character));
}

}  // namespace vlm::app::testing
