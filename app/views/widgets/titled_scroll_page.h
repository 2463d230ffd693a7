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

}  // namespace vlm::app
