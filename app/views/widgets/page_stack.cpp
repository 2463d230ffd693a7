#include "page_stack.h"

namespace vlm::app {

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) {}

void PageStack::setHome(QWidget* home)
{
    QWidget* old = _home;
    _home = home;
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
    addWidget(page);
    _pushed.emplace_back(page, std::move(onPopped));
    setCurrentWidget(page);
}

void PageStack::pop()
{
    if (_pushed.empty())
        return;
    auto [page, onPopped] = std::move(_pushed.back());
    _pushed.pop_back();
    setCurrentWidget(_pushed.empty() ? _home : _pushed.back().first);
    removeWidget(page);
    page->hide();
    page->deleteLater();
    if (onPopped)
        onPopped();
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

}  // namespace vlm::app
