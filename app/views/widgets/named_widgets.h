#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace vlm::app {

// Widgets that other parts of the studio find by a label: the capture boundaries, the live
// console and the tour's targets. A label names one widget at a time; a widget that is
// deleted stops being found.
class NamedWidgets {
public:
    inline static const QString kAppCaptureBoundary = QStringLiteral("app-capture-boundary");
    inline static const QString kProgramOutputBoundary = QStringLiteral("program-output-boundary");
    inline static const QString kLiveScreen = QStringLiteral("live-screen");
    inline static const QString kCoachReveal = QStringLiteral("coach-reveal");
    inline static const QString kCoachSources = QStringLiteral("coach-sources");
    inline static const QString kCoachGoLive = QStringLiteral("coach-golive");
    inline static const QString kCoachTools = QStringLiteral("coach-tools");

    // Names `widget` `label`; a later widget under the same label takes the name over.
    static void put(const QString& label, QWidget* widget);
    static QWidget* find(const QString& label);
};

}  // namespace vlm::app
