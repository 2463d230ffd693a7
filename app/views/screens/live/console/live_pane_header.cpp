/*
 * Lays out the console header as meter, title and badge. It keeps the badge's text and visibility
 * in step with the live channel count and the recording flag. badgeFor is the pure mapping the
 * widget applies.
 */
#include "live_pane_header.h"

#include "console_palette.h"
#include "l10n/app_localizations.h"
#include "mini_meter.h"
#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vlm::app {

LivePaneHeader::LivePaneHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("livePaneHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _meter = new MiniMeter(this);
    // The meter and the stretch after the title both have factor 1, so they split the spare width
    // evenly.
    row->addWidget(_meter, 1);
    row->addSpacing(12);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Live"), QStringLiteral("ไลฟ์")), this);
    title->setObjectName(QStringLiteral("livePaneTitle"));
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 700;").arg(ViewStyle::css(ConsolePalette::kText)));
    row->addWidget(title);
    row->addStretch(1);
    _badge = new QLabel(this);
    _badge->setObjectName(QStringLiteral("livePaneBadge"));
    _badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 6px;"
                                         " padding: 2px 8px; font-size: 11px; font-weight: 800;")
                              .arg(ViewStyle::css(ConsolePalette::kRed), ViewStyle::css(ConsolePalette::kRed, 0.16),
                                   ViewStyle::css(ConsolePalette::kRed, 0.5)));
    // Hidden until setValues reports a live channel or a recording.
    _badge->hide();
    row->addWidget(_badge);
}

// Worked: liveCount 2 while recording gives "LIVE + REC"; 0 while recording gives "REC"; 0 without
// recording gives an empty string. Zero or negative counts mean nothing is live.
QString LivePaneHeader::badgeFor(int liveCount, bool isRecording)
{
    if (liveCount > 0 && isRecording)
        return QStringLiteral("LIVE + REC");
    if (liveCount > 0)
        return QStringLiteral("LIVE");
    if (isRecording)
        return QStringLiteral("REC");
    return {};
}

void LivePaneHeader::setValues(int liveCount, bool isRecording)
{
    const QString badge = badgeFor(liveCount, isRecording);
    _badge->setText(badge);
    // The empty string from badgeFor hides the badge, so an empty pill is never shown.
    _badge->setVisible(!badge.isEmpty());
}

void LivePaneHeader::setMicLevel(double level)
{
    _meter->setLevel(level);
}

QString LivePaneHeader::badgeText() const
{
    // isHidden is used rather than isVisible, so the answer does not depend on whether the header
    // itself is on screen yet.
    return _badge->isHidden() ? QString() : _badge->text();
}

}  // namespace vlm::app
