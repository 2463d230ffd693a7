/*
 * Lists the tour's stops and the card button labels. The list is built once, on the first call.
 * Each title and body is a function, so a card gets its text when it is made, through
 * `AppLocalizations::copy`. The list's order is the tour's order, and the overlay indexes it by
 * step.
 */
#include "coach_steps.h"

#include "l10n/app_localizations.h"
#include "views/widgets/named_widgets.h"

namespace vlm::app {

const std::vector<CoachStep>& coachSteps()
{
    // A function-local static, built on the first call and then shared; each target names a
    // control that is looked up through NamedWidgets.
    static const std::vector<CoachStep> steps{
        {NamedWidgets::kCoachReveal,
         [] { return AppLocalizations::copy(QStringLiteral("Show the menu"), QStringLiteral("เปิดเมนู")); },
         [] {
             return AppLocalizations::copy(QStringLiteral("Tap this handle any time to open or hide the navigation menu."),
                                           QStringLiteral("แตะปุ่มนี้เมื่อไหร่ก็ได้เพื่อเปิดหรือซ่อนเมนูนำทาง"));
         }},
        {NamedWidgets::kCoachSources,
         [] { return AppLocalizations::copy(QStringLiteral("Your cameras"), QStringLiteral("กล้องของคุณ")); },
         [] {
             return AppLocalizations::copy(
                 QStringLiteral("Tap a camera to preview it — hold to send it live to the Program."),
                 QStringLiteral("แตะกล้องเพื่อพรีวิว — กดค้างเพื่อส่งขึ้นออกอากาศ (Program)"));
         }},
        {NamedWidgets::kCoachGoLive,
         [] { return AppLocalizations::copy(QStringLiteral("Go live"), QStringLiteral("เริ่มออกอากาศ")); },
         [] {
             return AppLocalizations::copy(
                 QStringLiteral("Start and stop your broadcast here — it streams to every enabled destination at once."),
                 QStringLiteral("เริ่ม/หยุดออกอากาศที่นี่ — ส่งไปทุกปลายทางที่เปิดไว้พร้อมกัน"));
         }},
        {NamedWidgets::kCoachTools,
         [] { return AppLocalizations::copy(QStringLiteral("Layouts & graphics"), QStringLiteral("เลย์เอาต์และกราฟิก")); },
         [] {
             return AppLocalizations::copy(
                 QStringLiteral("Multi-camera layouts, overlays, logos and lower-thirds live on this toolbar."),
                 QStringLiteral("เลย์เอาต์หลายกล้อง โอเวอร์เลย์ โลโก้ และข้อความล่างจอ อยู่บนแถบนี้"));
         }},
    };
    return steps;
}

// These three labels are read whenever a card is built, not cached, so they follow the current
// language.
QString coachSkipText()
{
    return AppLocalizations::copy(QStringLiteral("Skip"), QStringLiteral("ข้าม"));
}

QString coachNextText()
{
    return AppLocalizations::copy(QStringLiteral("Next"), QStringLiteral("ถัดไป"));
}

QString coachGotItText()
{
    return AppLocalizations::copy(QStringLiteral("Got it"), QStringLiteral("เข้าใจแล้ว"));
}

}  // namespace vlm::app
