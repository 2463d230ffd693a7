#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace vlm::app {

// What a screen fills: the widget its cards belong to and the column they stand in.
struct TitledScrollPage {
    QWidget* body = nullptr;
    QVBoxLayout* column = nullptr;
};

// Lays out `screen` as a bold title over a column that scrolls only vertically.
TitledScrollPage makeTitledScrollPage(QWidget* screen, const QString& title, const QString& titleObjectName);

// Adds to `layout` a frameless area that scrolls only vertically, filling what is left, and
// gives the column inside it (the page's usual margins, no spacing).
TitledScrollPage addScrollingColumn(QWidget* screen, QVBoxLayout* layout);

}  // namespace vlm::app
