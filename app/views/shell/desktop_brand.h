#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace vlm::app {

class AppLogo;

// The logo and, in the expanded pane, the product name.
class DesktopBrand : public QWidget {
    Q_OBJECT
public:
    explicit DesktopBrand(QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    QLabel* nameLabel() const;

private:
    QHBoxLayout* _row = nullptr;
    AppLogo* _logo = nullptr;
    QLabel* _name = nullptr;
};

}  // namespace vlm::app
