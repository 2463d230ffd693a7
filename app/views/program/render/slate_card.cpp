/*
 * Names the program slates and paints the slate card. The card is a banded dark fill over the
 * whole frame, with one centred line of heavy title text shrunk evenly to fit inside a margin.
 */
#include "views/program/render/slate_card.h"

#include "views/program/render/band_fill.h"
#include "views/program/render/program_palette.h"
#include "theme/app_theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vlm::app {

namespace {

constexpr QRgb kSlateCardColour = 0xF20B0D11;
constexpr double kSlateMargin = 16;
constexpr int kSlateWeight = 900;
constexpr double kSlateLetterSpacing = 2;

}  // namespace

QString slateLabel(ProgramSlate slate, bool thai)
{
    switch (slate) {
    case ProgramSlate::none:
        return programText(thai, "No slate", "ไม่มีสเลท");
    case ProgramSlate::startingSoon:
        return programText(thai, "STARTING SOON", "กำลังจะเริ่ม");
    case ProgramSlate::beRightBack:
        return programText(thai, "BE RIGHT BACK", "เดี๋ยวกลับมา");
    case ProgramSlate::thanks:
        return programText(thai, "THANKS FOR WATCHING", "ขอบคุณที่รับชม");
    case ProgramSlate::intermission:
        return programText(thai, "INTERMISSION", "พักชั่วคราว");
    case ProgramSlate::technicalDifficulties:
        return programText(thai, "TECHNICAL DIFFICULTIES", "ขัดข้องทางเทคนิค");
    case ProgramSlate::custom:
        // This label serves only to name the choice. paintSlateCard draws the caller's customText
        // in its place.
        return programText(thai, "Custom…", "กำหนดเอง…");
    }
    // Reached only for a value outside the enum, which yields an empty label.
    return {};
}

void paintSlateCard(QPainter& painter, const QRectF& frame, ProgramSlate slate, const QString& customText, bool thai)
{
    // The card is filled even when the line turns out empty, so a blank custom slate still hides
    // the picture.
    fillInBands(painter, frame, QColor::fromRgba(kSlateCardColour));
    const QString line = slate == ProgramSlate::custom ? customText.trimmed() : slateLabel(slate, thai);
    if (line.isEmpty())
        return;
    const QFont font = AppTheme::font(TextRole::titleLarge, kSlateWeight, kSlateLetterSpacing);
    const QFontMetricsF metrics(font);
    const QSizeF natural(metrics.horizontalAdvance(line), metrics.height());
    const QRectF room = frame.adjusted(kSlateMargin, kSlateMargin, -kSlateMargin, -kSlateMargin);
    // The room is empty when the frame is no larger than twice the margin; an empty natural size
    // would mean a division by zero below.
    if (room.isEmpty() || natural.isEmpty())
        return;
    // The text is only ever shrunk, never enlarged. For example, an 800-unit line in a room 608
    // wide whose height fits gets a scale of 0.76.
    const double scale = std::min({1.0, room.width() / natural.width(), room.height() / natural.height()});
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Scaling about the room's centre keeps the text centred at any scale. The text box is laid
    // out in unscaled units around the origin.
    painter.translate(room.center());
    painter.scale(scale, scale);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(QPointF(-natural.width() / 2, -natural.height() / 2), natural), Qt::AlignCenter, line);
    painter.restore();
}

}  // namespace vlm::app
