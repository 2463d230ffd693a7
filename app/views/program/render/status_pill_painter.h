#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

class QPainter;

namespace vlm::app {

// The LIVE / PVW / IDLE label of a source surface.
struct StatusPillLook {
    // A filled record dot, else a ring.
    bool isRecording = false;
    QString label;
    QColor color;
    bool operator==(const StatusPillLook&) const = default;
};

// The pill with its top-left corner at `at`, at most `maxWidth` wide (the label shrinks, then
// ends in an ellipsis).
void paintStatusPill(QPainter& painter, QPointF at, double maxWidth, const StatusPillLook& look);

// How wide the pill is with its whole label, and how tall any pill is.
double statusPillWidth(const StatusPillLook& look);
double statusPillHeight();

}  // namespace vlm::app
