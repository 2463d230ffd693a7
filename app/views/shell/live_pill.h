#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace vlm::app {

// The red "LIVE" pill beside an item that is on air; from two channels on it shows the count.
struct LivePill {
    int count = 0;

    QString text() const;
    QSizeF size() const;
    void paint(QPainter& painter, const QRectF& box) const;
};

}  // namespace vlm::app
