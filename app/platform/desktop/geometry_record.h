#pragma once

#include "window_state.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace vlm::app {

// A window's place in logical pixels, as stored or as asked for.
struct WindowGeometry {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool operator==(const WindowGeometry&) const = default;
};

// The "left,top,width,height,state" text stored under `windows_geometry`, and its reading.
class GeometryRecord {
public:
    // Shortest round-trip form; integral values keep a trailing ".0" ("10.0").
    static QString formatNumber(double value);
    static QString format(WindowState state, const WindowGeometry& geometry);
    // Nothing when fewer than four parts; a part that is not a finite number gives
    // 0, 0, 1024 or 768 in its place.
    static std::optional<WindowGeometry> parse(const QString& text);
    // Whether a stored geometry is large enough to be restored at all.
    static bool isRestorable(const WindowGeometry& geometry);
    // Moves and shrinks `wanted` onto the screen area it overlaps most (the first one when
    // it overlaps none), so that a window never opens where no screen is any more.
    static QRect clampOntoScreens(const WindowGeometry& wanted, const QList<QRect>& availableAreas);
};

}  // namespace vlm::app
