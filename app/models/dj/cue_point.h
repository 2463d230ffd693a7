#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <nlohmann/json.hpp>

namespace vlm::app {

// A hot cue of one deck; cues live for the run only and are never saved.
struct CuePoint {
    // Microseconds since the Unix epoch at creation, as decimal text.
    QString id;
    // "CUE " and the cue's number from 1 at creation.
    QString label;
    double position = 0.0;
    // 32-bit ARGB.
    quint32 color = 0;

    // Keys "id", "label", "position", "color" in that order.
    nlohmann::ordered_json toJson() const;

    bool operator==(const CuePoint&) const = default;
};

// A stored 32-bit ARGB value as a colour.
QColor colorFromArgb(quint32 argb);

}  // namespace vlm::app
