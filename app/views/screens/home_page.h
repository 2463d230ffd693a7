#pragma once

#include <QWidget>

namespace vlm::app {

// The start page until the navigation shell exists: the studio's name and version.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(QWidget* parent = nullptr);
};

}  // namespace vlm::app
