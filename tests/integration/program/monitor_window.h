#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

namespace vlm::test {

// The studio monitor's window on an X display, as a user sees and uses it.
struct MonitorWindow {
    // The window's top-left corner on the screen.
    QPoint origin;
    QImage picture;
};

// Finds the "Studio monitor" window and saves a screenshot of it under build/screenshots/.
std::optional<MonitorWindow> grabMonitor(const QString& display, const QString& savedAs);
// Runs xdotool on the display; true when it succeeded.
bool xdotool(const QString& display, const QStringList& arguments);
bool click(const QString& display, QPoint at);

}  // namespace vlm::test
