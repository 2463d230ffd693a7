#pragma once

#include <QRect>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vlm::app {

class Preferences;

inline const QString kLiveCoachMarksSeenKey = QStringLiteral("live_coach_marks_seen_v1");
constexpr int kLiveCoachMarksDelayMs = 650;

// Starts the first-run tour over `context`'s window once: nothing while a tour runs or once
// it was finished; otherwise after 650 ms, if `context` is still shown.
QCoro::Task<void> maybeStartLiveCoachMarks(QWidget* context, Preferences& preferences);

// Whether a tour is running in this process.
bool isLiveCoachMarksActive();

// Where the named control lies in its window, or none when it is not shown or empty.
std::optional<QRect> liveCoachMountedRect(const QString& label);

}  // namespace vlm::app
