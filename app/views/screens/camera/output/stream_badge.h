#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vlm::app {

// What a viewport shows when there is nothing to play or the source may not be watched: the
// box tinted dark, a camera icon, the title, the node's name and the status chip.
class StreamBadge : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString title;
        QString nodeName;
        QString statusLabel;
        QColor accent;
        bool operator==(const Look&) const = default;
    };

    explicit StreamBadge(Look look, QWidget* parent = nullptr);
    void setLook(Look look);
    const Look& look() const { return _look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look _look;
};

}  // namespace vlm::app
