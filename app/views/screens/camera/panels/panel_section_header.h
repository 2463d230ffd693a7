#pragma once

#include <QWidget>

class QLabel;
class QHBoxLayout;

namespace vlm::app {

// A list's head line: the hub icon, a title and an optional trailing button.
class PanelSectionHeader : public QWidget {
    Q_OBJECT
public:
    explicit PanelSectionHeader(QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QString title() const;
    // Takes the widget; it is shown at the end of the line.
    void setTrailing(QWidget* trailing);

private:
    QLabel* _title;
    QHBoxLayout* _row;
};

}  // namespace vlm::app
