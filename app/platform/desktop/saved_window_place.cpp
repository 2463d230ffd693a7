/*
 * Reads the stored geometry, gives up on a missing or too-small one, and puts the window onto the
 * current screens' available areas through GeometryRecord's clamping.
 */
#include "saved_window_place.h"

#include "platform/desktop_platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vlm::app {

bool restoreSavedWindowPlace(QWidget* window, const Preferences& preferences)
{
    const auto saved = DesktopPlatform::loadGeometry(preferences);
    // On false the window is left untouched, so the caller can place it some other way.
    if (!saved || !GeometryRecord::isRestorable(*saved))
        return false;
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    window->setGeometry(GeometryRecord::clampOntoScreens(*saved, areas));
    return true;
}

}  // namespace vlm::app
