#pragma once

#include <QWidget>

namespace vlm::app {

// The box at the bottom of the pane that names the platform the studio runs on.
class PlatformModeBadge : public QWidget {
    Q_OBJECT
public:
    static const QString kPlatformName;

    explicit PlatformModeBadge(QWidget* parent = nullptr);

    void setExpanded(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _expanded = true;
};

}  // namespace vlm::app
