#include "coach_marks.h"

#include "coach_overlay.h"
#include "coach_steps.h"
#include "platform/preferences.h"
#include "views/widgets/named_widgets.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace vlm::app {

namespace {

bool tourActive = false;
QPointer<CoachOverlay> tourOverlay;

void finish(Preferences& preferences)
{
    if (!tourActive)
        return;
    tourActive = false;
    if (tourOverlay) {
        tourOverlay->hide();
        tourOverlay->deleteLater();
    }
    preferences.setBool(kLiveCoachMarksSeenKey, true);
}

void startLiveCoachMarks(QWidget* context, Preferences& preferences)
{
    // A second caller that waited at the same time stops here.
    if (tourActive)
        return;
    QWidget* window = context->window();
    if (window == nullptr)
        return;
    std::vector<CoachStep> kept;
    for (const CoachStep& step : coachSteps()) {
        if (liveCoachMountedRect(step.target))
            kept.push_back(step);
    }
    // Nothing saved: the tour is tried again the next time.
    if (kept.empty())
        return;
    tourActive = true;
    tourOverlay = new CoachOverlay(window, std::move(kept), [&preferences]() { finish(preferences); });
    // A window that goes away mid-tour ends it without saving, so the tour comes back.
    QObject::connect(tourOverlay.data(), &QObject::destroyed, []() { tourActive = false; });
    tourOverlay->show();
}

}  // namespace

QCoro::Task<void> maybeStartLiveCoachMarks(QWidget* context, Preferences& preferences)
{
    if (tourActive)
        co_return;
    if (preferences.getBool(kLiveCoachMarksSeenKey, false))
        co_return;
    QPointer<QWidget> mounted(context);
    Preferences* store = &preferences;
    // The console's layout settles first.
    co_await QCoro::sleepFor(std::chrono::milliseconds(kLiveCoachMarksDelayMs));
    if (mounted && mounted->isVisible())
        startLiveCoachMarks(mounted, *store);
}

bool isLiveCoachMarksActive()
{
    return tourActive;
}

std::optional<QRect> liveCoachMountedRect(const QString& label)
{
    QWidget* widget = NamedWidgets::find(label);
    if (widget == nullptr || !widget->isVisible() || widget->window() == nullptr)
        return std::nullopt;
    const QRect rect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    if (rect.isEmpty())
        return std::nullopt;
    return rect;
}

}  // namespace vlm::app
