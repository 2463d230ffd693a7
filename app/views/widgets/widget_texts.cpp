/*
 * Gives the captions of the shared widgets' buttons. Each one passes AppLocalizations::copy an
 * English text and a Thai text, and returns the one it picks.
 */
#include "widget_texts.h"

#include "l10n/app_localizations.h"

namespace vlm::app {

QString WidgetTexts::cancel()
{
    return AppLocalizations::copy(QStringLiteral("Cancel"), QStringLiteral("ยกเลิก"));
}

QString WidgetTexts::ok()
{
    return AppLocalizations::copy(QStringLiteral("OK"), QStringLiteral("ตกลง"));
}

QString WidgetTexts::reset()
{
    return AppLocalizations::copy(QStringLiteral("Reset"), QStringLiteral("ล้างคำค้น"));
}

QString WidgetTexts::back()
{
    return AppLocalizations::copy(QStringLiteral("Back"), QStringLiteral("ย้อนกลับ"));
}

}  // namespace vlm::app
