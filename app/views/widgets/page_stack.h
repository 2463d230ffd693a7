#pragma once

#include <QPointer>
#include <QStackedWidget>

#include <functional>
#include <vector>

namespace vlm::app {

// A home page with pages pushed over it; only the top one shows. A pushed page has a Back:
// Esc pops it too. A pushed page takes the keyboard focus, and popping it gives the focus back
// to the control that had it when the page came.
class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget* parent = nullptr);

    // Replaces the home page (the old one is deleted once control returns to the event loop)
    // and keeps the pushed pages above it.
    void setHome(QWidget* home);
    QWidget* home() const;

    // Shows `page` over the current one; `onPopped` runs once it has been popped.
    void push(QWidget* page, std::function<void()> onPopped);
    // Removes the top pushed page; nothing when only the home page is left.
    void pop();
    int pushedCount() const;

    // The closest page stack above `widget`, or null.
    static PageStack* nearest(QWidget* widget);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Pushed {
        QWidget* page;
        std::function<void()> onPopped;
        QPointer<QWidget> opener;
    };

    QWidget* _home = nullptr;
    std::vector<Pushed> _pushed;
};

}  // namespace vlm::app
