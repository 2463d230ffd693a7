/*
 * Turns program-graphics enum values into the texts the effects sheets show. Each label is an
 * English and Thai pair handed to AppLocalizations::copy, the slate's name comes from slateLabel
 * with the current language passed as a flag, and a corner gets a two-letter code. nextCorner
 * steps an overlay through the four corners and wraps.
 */
#include "fx_labels.h"

#include "l10n/app_localizations.h"
#include "views/program/render/slate_card.h"

namespace vlm::app {

QString fxText(const char* english, const char* thai)
{
    // fromUtf8 is used because the Thai literals arrive as UTF-8 bytes in plain char strings.
    return AppLocalizations::copy(QString::fromUtf8(english), QString::fromUtf8(thai));
}

QString transitionLabel(ProgramTransition transition)
{
    switch (transition) {
    case ProgramTransition::cut:
        return AppLocalizations::copy(QStringLiteral("Cut"), QStringLiteral("ตัดทันที"));
    case ProgramTransition::fade:
        return AppLocalizations::copy(QStringLiteral("Fade"), QStringLiteral("เฟด"));
    case ProgramTransition::wipe:
        return AppLocalizations::copy(QStringLiteral("Wipe"), QStringLiteral("กวาดภาพ"));
    case ProgramTransition::slide:
        return AppLocalizations::copy(QStringLiteral("Slide"), QStringLiteral("สไลด์"));
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the caller then
    // gets an empty string.
    return {};
}

QString filterLabel(ProgramFilter filter)
{
    switch (filter) {
    case ProgramFilter::none:
        return AppLocalizations::copy(QStringLiteral("No filter"), QStringLiteral("ไม่มีฟิลเตอร์"));
    case ProgramFilter::mono:
        return AppLocalizations::copy(QStringLiteral("Mono"), QStringLiteral("ขาวดำ"));
    case ProgramFilter::sepia:
        return AppLocalizations::copy(QStringLiteral("Sepia"), QStringLiteral("ซีเปีย"));
    case ProgramFilter::vivid:
        return AppLocalizations::copy(QStringLiteral("Vivid"), QStringLiteral("สีจัด"));
    case ProgramFilter::warm:
        return AppLocalizations::copy(QStringLiteral("Warm"), QStringLiteral("โทนอุ่น"));
    case ProgramFilter::cool:
        return AppLocalizations::copy(QStringLiteral("Cool"), QStringLiteral("โทนเย็น"));
    case ProgramFilter::noir:
        return AppLocalizations::copy(QStringLiteral("Noir"), QStringLiteral("นัวร์"));
    case ProgramFilter::vintage:
        return AppLocalizations::copy(QStringLiteral("Vintage"), QStringLiteral("วินเทจ"));
    }
    return {};
}

QString fxSlateLabel(ProgramSlate slate)
{
    // The language is read here and passed to slateLabel as a plain bool.
    return slateLabel(slate, AppLocalizations::current().isThai());
}

OverlayCorner nextCorner(OverlayCorner corner)
{
    switch (corner) {
    case OverlayCorner::topLeft:
        return OverlayCorner::topRight;
    case OverlayCorner::topRight:
        return OverlayCorner::bottomLeft;
    case OverlayCorner::bottomLeft:
        return OverlayCorner::bottomRight;
    case OverlayCorner::bottomRight:
        // bottomRight falls through to the shared return and wraps to topLeft; so does any
        // out-of-range value.
        break;
    }
    return OverlayCorner::topLeft;
}

QString cornerCode(OverlayCorner corner)
{
    switch (corner) {
    case OverlayCorner::topLeft:
        return QStringLiteral("TL");
    case OverlayCorner::topRight:
        return QStringLiteral("TR");
    case OverlayCorner::bottomLeft:
        return QStringLiteral("BL");
    case OverlayCorner::bottomRight:
        return QStringLiteral("BR");
    }
    // An out-of-range corner yields an empty code.
    return {};
}

}  // namespace vlm::app
