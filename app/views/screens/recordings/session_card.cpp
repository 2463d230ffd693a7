/*
 * Builds the "Current session" card: a title row, then five MetricTiles in a two-column grid, with
 * the library tile across both columns of the third row. setValues maps one SessionValues snapshot
 * onto all five tiles at once, choosing the icon, text and colour of each. The constructor calls
 * it with defaults, so the card starts as Ready with no live channels, a zero duration, "--"
 * bitrate and no saved files.
 */
#include "session_card.h"

#include "l10n/app_localizations.h"
#include "metric_tile.h"
#include "recordings_texts.h"
#include "theme/view_style.h"
#include "util/format_utils.h"
#include "views/widgets/glyph_icon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// Every tile icon is 18 pixels, drawn in the tile's colour.
QPixmap glyph(GlyphIcon::Kind kind, QRgb color)
{
    return GlyphIcon::pixmap(kind, ViewStyle::color(color), 18);
}

}  // namespace

SessionCard::SessionCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sessionCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* titleRow = new QHBoxLayout();
    auto* icon = new QLabel(this);
    icon->setPixmap(glyph(GlyphIcon::Kind::equalizer, ViewStyle::kPurple));
    titleRow->addWidget(icon);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Current session"), QStringLiteral("เซสชันปัจจุบัน")), this);
    title->setFont(ViewStyle::scaled(title->font(), 1.1, QFont::Bold));
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);
    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    _status = new MetricTile(AppLocalizations::copy(QStringLiteral("Status"), QStringLiteral("สถานะ")), false, this);
    _status->setObjectName(QStringLiteral("sessionStatus"));
    _broadcast = new MetricTile(AppLocalizations::copy(QStringLiteral("Broadcast"), QStringLiteral("ออกอากาศ")), false, this);
    _broadcast->setObjectName(QStringLiteral("sessionBroadcast"));
    _duration = new MetricTile(AppLocalizations::copy(QStringLiteral("Duration"), QStringLiteral("ระยะเวลา")), false, this);
    _duration->setObjectName(QStringLiteral("sessionDuration"));
    _bitrate = new MetricTile(AppLocalizations::copy(QStringLiteral("Bitrate"), QStringLiteral("บิตเรต")), false, this);
    _bitrate->setObjectName(QStringLiteral("sessionBitrate"));
    _library = new MetricTile(AppLocalizations::copy(QStringLiteral("Library"), QStringLiteral("คลังไฟล์")), true, this);
    _library->setObjectName(QStringLiteral("sessionLibrary"));
    grid->addWidget(_status, 0, 0);
    grid->addWidget(_broadcast, 0, 1);
    grid->addWidget(_duration, 1, 0);
    grid->addWidget(_bitrate, 1, 1);
    // Row 2, column 0, spanning one row and two columns.
    grid->addWidget(_library, 2, 0, 1, 2);
    // Equal stretch gives the two columns the same width whatever their texts.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    setValues(SessionValues{});
}

void SessionCard::setValues(const SessionValues& values)
{
    // The status tile shows a red dot with "Recording" while recording, else a purple check with
    // "Ready".
    if (values.isRecording) {
        _status->setValue(GlyphIcon::pixmap(GlyphIcon::Kind::dot, ViewStyle::color(ViewStyle::kRed), 18),
                          AppLocalizations::copy(QStringLiteral("Recording"), QStringLiteral("กำลังอัด")), ViewStyle::kRed);
    } else {
        _status->setValue(glyph(GlyphIcon::Kind::check, ViewStyle::kPurple),
                          AppLocalizations::copy(QStringLiteral("Ready"), QStringLiteral("พร้อม")), ViewStyle::kPurple);
    }
    // The broadcast tile is red when at least one channel is live and grey otherwise; the icon and
    // the text share that colour.
    const QRgb broadcastColor = values.liveCount > 0 ? ViewStyle::kRed : ViewStyle::kGrey;
    _broadcast->setValue(glyph(GlyphIcon::Kind::tower, broadcastColor), RecordingsTexts::liveChannels(values.liveCount),
                         broadcastColor);
    _duration->setValue(glyph(GlyphIcon::Kind::pausedCircle, ViewStyle::kGrey),
                        FormatUtils::formatDuration(values.elapsedSeconds), ViewStyle::kGrey);
    // Below 1 kbps the bitrate shows "--", e.g. 0 gives "--" and 128 gives "128k".
    _bitrate->setValue(glyph(GlyphIcon::Kind::equalizer, ViewStyle::kGrey),
                       values.totalBitrateKbps < 1 ? QStringLiteral("--")
                                                   : QString::number(values.totalBitrateKbps) + QStringLiteral("k"),
                       ViewStyle::kGrey);
    _library->setValue(GlyphIcon::pixmap(GlyphIcon::Kind::folder, ViewStyle::color(ViewStyle::kGrey), 18),
                       RecordingsTexts::savedFiles(values.fileCount), ViewStyle::kGrey);
}

}  // namespace vlm::app
