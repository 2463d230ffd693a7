/*
 * Holds a home page and a stack of pushed pages in a QStackedWidget, showing the top one. Each
 * push records the focused widget as opener and an onPopped callback; pop shows the page beneath,
 * deletes the popped page later, hands focus back to the opener when the popped page held it, then
 * calls onPopped. Esc without modifiers pops while a page is pushed.
 */
#include "page_stack.h"

#include <QApplication>
#include <QKeyEvent>

namespace vlm::app {

namespace {

// The first control of page that Tab reaches, or the page itself.
void focusInside(QWidget* page)
{
    // The first match in findChildren's order wins; hidden or disabled children and those without
    // Tab focus are passed over.
    for (QWidget* child : page->findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(page) && child->isEnabled()) {
            child->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    page->setFocus(Qt::OtherFocusReason);
}

}  // namespace

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) {}

void PageStack::setHome(QWidget* home)
{
    QWidget* old = _home;
    _home = home;
    // Index 0 keeps home under the pushed pages; the old home, shifted up by the insert, is
    // removed next.
    insertWidget(0, home);
    if (_pushed.empty())
        setCurrentWidget(home);
    if (old != nullptr) {
        removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

QWidget* PageStack::home() const
{
    return _home;
}

void PageStack::push(QWidget* page, std::function<void()> onPopped)
{
    // Taken before the page is added and focused, so the opener is the control outside the page.
    QWidget* opener = QApplication::focusWidget();
    addWidget(page);
    _pushed.push_back({page, std::move(onPopped), opener});
    setCurrentWidget(page);
    // Esc reaches the page only through the focus.
    focusInside(page);
}

void PageStack::pop()
{
    if (_pushed.empty())
        return;
    Pushed top = std::move(_pushed.back());
    _pushed.pop_back();
    QWidget* current = _pushed.empty() ? _home : _pushed.back().page;
    // Checked before the switch, since hiding the page moves the focus away.
    const bool heldFocus = top.page->isAncestorOf(QApplication::focusWidget());
    setCurrentWidget(current);
    removeWidget(top.page);
    top.page->hide();
    top.page->deleteLater();
    if (heldFocus) {
        if (top.opener && top.opener->isVisible() && top.opener->isEnabled())
            top.opener->setFocus(Qt::OtherFocusReason);
        else if (current != nullptr)
            focusInside(current);
    }
    // onPopped runs last, after focus is settled, so it may push or pop pages itself.
    if (top.onPopped)
        top.onPopped();
}

int PageStack::pushedCount() const
{
    return static_cast<int>(_pushed.size());
}

PageStack* PageStack::nearest(QWidget* widget)
{
    for (QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        if (auto* stack = qobject_cast<PageStack*>(at))
            return stack;
    }
    return nullptr;
}

void PageStack::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !_pushed.empty()) {
        event->accept();
        pop();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

}  // namespace vlm::app
