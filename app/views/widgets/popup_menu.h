#pragma once

#include <QMenu>

namespace vlm::app {

// A menu opened with popup(), never with a nested event loop. Destructive entries show in red.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent);

    QAction* addEntry(const QString& text, const QString& objectName);
    QAction* addDangerEntry(const QString& text, const QString& objectName);
    // Opens the menu under the given widget, kept inside its window and screen.
    void popupBelow(QWidget* anchor);
};

}  // namespace vlm::app
