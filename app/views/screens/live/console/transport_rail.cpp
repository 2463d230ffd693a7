/*
 * Builds the console's transport column: one large live button, a gap, and a grid of four option
 * toggles. setValues is the single input. It derives a Mode from TransportRailValues, restyles the
 * button only when that mode changes, and refreshes every toggle's icon, label and state. _mode is
 * shared with the click handler, which uses it to choose between asking for live setup and
 * toggling the broadcast. The toggle grid is rebuilt whenever the width crosses kTwoColumnWidth or
 * the video toggle is shown or hidden.
 */
#include "transport_rail.h"

#include "console_palette.h"
#include "l10n/app_localizations.h"
#include "option_toggle.h"
#include "theme/view_style.h"
#include "views/program/graphics/program_clock_overlay.h"
#include "views/widgets/theme_button.h"

#include <QEvent>
#include <QGridLayout>
#include <QSpacerItem>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// Picks the live button's glyph for each mode. newLivestream falls out of the switch to the
// broadcast glyph.
GlyphIcon::Kind iconOf(TransportRail::Mode mode)
{
    switch (mode) {
    case TransportRail::Mode::endLive:
        return GlyphIcon::Kind::stop;
    case TransportRail::Mode::reconnecting:
        return GlyphIcon::Kind::sync;
    case TransportRail::Mode::connecting:
        return GlyphIcon::Kind::close;
    case TransportRail::Mode::setUpLive:
        return GlyphIcon::Kind::tower;
    case TransportRail::Mode::newLivestream:
        break;
    }
    return GlyphIcon::Kind::broadcast;
}

}  // namespace

TransportRail::TransportRail(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveTransportRail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _button = new QPushButton(this);
    _button->setObjectName(QStringLiteral("liveGoLive"));
    _button->setFixedHeight(kButtonHeight);
    _button->setCursor(Qt::PointingHandCursor);
    _button->setIconSize(QSize(20, 20));
    // Every mode except setUpLive sends toggleBroadcastRequested. That includes connecting and
    // reconnecting, so the same press stops an attempt in progress.
    connect(_button, &QPushButton::clicked, this, [this]() {
        if (_mode == Mode::setUpLive)
            emit setUpLiveRequested();
        else
            emit toggleBroadcastRequested();
    });
    // The rail filters the button's events so double clicks can be dropped in eventFilter.
    _button->installEventFilter(this);
    column->addWidget(_button);
    // The spacer is kept as a member so setCompact can resize it in place.
    _optionsGap = new QSpacerItem(0, kOptionsGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(_optionsGap);
    auto* more = new QLabel(AppLocalizations::copy(QStringLiteral("MORE OPTIONS"), QStringLiteral("ตัวเลือกเพิ่มเติม")), this);
    more->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: 700; letter-spacing: 1px;")
                            .arg(ViewStyle::css(ConsolePalette::kMutedText)));
    column->addWidget(more);
    column->addSpacing(4);
    _recording = new OptionToggle(QStringLiteral("liveOptionRecording"), this);
    _video = new OptionToggle(QStringLiteral("liveOptionVideo"), this);
    _mic = new OptionToggle(QStringLiteral("liveOptionMic"), this);
    _fade = new OptionToggle(QStringLiteral("liveOptionFade"), this);
    _options = new QGridLayout;
    _options->setContentsMargins(0, 0, 0, 0);
    _options->setHorizontalSpacing(16);
    _options->setVerticalSpacing(0);
    column->addLayout(_options);
    connect(_recording, &OptionToggle::changed, this, &TransportRail::toggleRecordingRequested);
    connect(_video, &OptionToggle::changed, this, &TransportRail::toggleVideoRequested);
    connect(_mic, &OptionToggle::changed, this, &TransportRail::toggleMicRequested);
    connect(_fade, &OptionToggle::changed, this, &TransportRail::toggleFadeToBlackRequested);
    // Applies default-constructed values so the button is styled and the toggles are placed before
    // the rail first shows.
    setValues({});
}

void TransportRail::setCompact(bool compact)
{
    // Changing a spacer item's size does not relayout on its own. Invalidating the layout makes
    // the new gap take effect.
    _optionsGap->changeSize(0, compact ? kCompactOptionsGap : kOptionsGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (layout() != nullptr)
        layout()->invalidate();
}

void TransportRail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _arrangeOptions();
}

void TransportRail::_arrangeOptions()
{
    // Options use two columns from kTwoColumnWidth up and one column below it.
    const int columns = width() >= kTwoColumnWidth ? 2 : 1;
    // isVisibleTo(this) reads the video toggle's own visibility relative to the rail, so it is
    // correct even before the rail itself is shown.
    const bool withVideo = _video->isVisibleTo(this);
    // The grid is rebuilt only when the column count or the video toggle's visibility changes, not
    // on every resize.
    if (columns == _optionColumns && withVideo == _optionsWithVideo)
        return;
    _optionColumns = columns;
    _optionsWithVideo = withVideo;
    for (OptionToggle* toggle : {_recording, _video, _mic, _fade})
        _options->removeWidget(toggle);
    // Shown switches only, in their order, so a hidden one leaves no hole.
    int index = 0;
    for (OptionToggle* toggle : {_recording, _video, _mic, _fade}) {
        if (toggle == _video && !withVideo)
            continue;
        // With two columns and video hidden, recording goes to (0,0), mic to (0,1) and fade to
        // (1,0). With one column, each toggle takes its own row.
        _options->addWidget(toggle, index / columns, index % columns);
        ++index;
    }
    // In a single column, column 1's stretch is reset to 0 so it does not hold on to half the
    // width.
    for (int column = 0; column < 2; ++column)
        _options->setColumnStretch(column, column < columns ? 1 : 0);
}

// A double click is one press: its second half would end the live it just started.
bool TransportRail::eventFilter(QObject* watched, QEvent* event)
{
    // Only the button's double-click event is swallowed. The first press and release still reach
    // the button, so clicked fires once.
    return watched == _button && event->type() == QEvent::MouseButtonDblClick;
}

// Checks run in priority order: any live output wins over reconnecting, which wins over
// connecting, then over having no enabled channel. For example, liveCount 2 with isReconnecting
// set gives endLive.
TransportRail::Mode TransportRail::modeOf(const TransportRailValues& values)
{
    if (values.liveCount > 0)
        return Mode::endLive;
    if (values.isReconnecting)
        return Mode::reconnecting;
    if (values.isConnecting)
        return Mode::connecting;
    if (values.noEnabledChannel)
        return Mode::setUpLive;
    return Mode::newLivestream;
}

// endLive appends the live count, so liveCount 3 reads "END LIVE (3)" in English.
QString TransportRail::buttonText(Mode mode, int liveCount)
{
    switch (mode) {
    case Mode::endLive:
        return AppLocalizations::copy(QStringLiteral("END LIVE"), QStringLiteral("จบไลฟ์")) + QStringLiteral(" (") +
               QString::number(liveCount) + QStringLiteral(")");
    case Mode::reconnecting:
        return AppLocalizations::copy(QStringLiteral("Reconnecting…"), QStringLiteral("กำลังเชื่อมต่อใหม่…"));
    case Mode::connecting:
        return AppLocalizations::copy(QStringLiteral("CONNECTING — CANCEL"), QStringLiteral("กำลังเชื่อมต่อ — ยกเลิก"));
    case Mode::setUpLive:
        return AppLocalizations::copy(QStringLiteral("SET UP LIVE"), QStringLiteral("ตั้งค่าไลฟ์"));
    case Mode::newLivestream:
        break;
    }
    return AppLocalizations::copy(QStringLiteral("New Livestream"), QStringLiteral("เริ่มไลฟ์ใหม่"));
}

void TransportRail::_styleButton(Mode mode)
{
    // The stylesheet and icon are set only on the first call or when the mode changes. _mode is
    // also updated here, and the click handler reads it.
    if (_hasStyle && mode == _mode)
        return;
    _hasStyle = true;
    _mode = mode;
    // accent is the color for both the icon and, where present, the border and text of the
    // outlined modes.
    QRgb accent = ConsolePalette::kGoLive;
    QString sheet;
    switch (mode) {
    case Mode::endLive:
        accent = ConsolePalette::kRed;
        sheet = QStringLiteral("background: transparent; border: 2px solid %1; color: %1;").arg(ViewStyle::css(accent));
        break;
    case Mode::reconnecting:
    case Mode::connecting:
        accent = ConsolePalette::kOrange;
        sheet = QStringLiteral("background: transparent; border: 2px solid %1; color: %1;").arg(ViewStyle::css(accent));
        break;
    case Mode::setUpLive:
        accent = ConsolePalette::kText;
        sheet = QStringLiteral("background: %1; border: none; color: %2;")
                    .arg(ViewStyle::css(0xFFFFFFFF, 0.12), ViewStyle::css(ConsolePalette::kText));
        break;
    case Mode::newLivestream:
        accent = 0xFFFFFFFF;
        sheet = QStringLiteral("background: %1; border: none; color: white;").arg(ViewStyle::css(ConsolePalette::kGoLive));
        break;
    }
    _button->setStyleSheet(QStringLiteral("QPushButton { %1 border-radius: 12px; font-size: 15px; font-weight: 800; }").arg(sheet));
    // The glyph is tinted with the mode's accent so it matches the button's text color.
    _button->setIcon(GlyphIcon::icon(iconOf(mode), QColor::fromRgba(accent)));
}

void TransportRail::setValues(const TransportRailValues& values)
{
    const Mode mode = modeOf(values);
    _styleButton(mode);
    _button->setText(buttonLabel(buttonText(mode, values.liveCount)));

    QString recording = AppLocalizations::copy(QStringLiteral("Local recording"), QStringLiteral("บันทึกในเครื่อง"));
    // Elapsed seconds are widened to 64 bits before scaling to milliseconds. For example, 90 s
    // becomes 90000 ms for fmtDuration.
    if (values.isRecording)
        recording += QStringLiteral(" · ") + fmtDuration(std::int64_t(values.elapsedSeconds) * 1000);
    _recording->setValues(values.isRecording ? GlyphIcon::Kind::dot : GlyphIcon::Kind::ring, recording, values.isRecording, true);

    // The grid is rearranged right after the visibility change, because a visibility change sends
    // no resize event to trigger it.
    _video->setVisible(values.videoSupported);
    _arrangeOptions();
    // The video toggle can be changed only while no broadcast is active. While live, it shows the
    // locked note instead.
    _video->setValues(values.videoOutEnabled ? GlyphIcon::Kind::videocam : GlyphIcon::Kind::videocamOff,
                      AppLocalizations::copy(QStringLiteral("Stream video"), QStringLiteral("ส่งวิดีโอ")), values.videoOutEnabled,
                      !values.broadcastActive,
                      values.broadcastActive
                          ? AppLocalizations::copy(QStringLiteral("Locked while live"), QStringLiteral("ล็อกระหว่างไลฟ์"))
                          : QString());
    // The mic toggle is on when the mic is not muted, so a muted mic shows the mic-off glyph and
    // an unchecked toggle.
    _mic->setValues(values.micMuted ? GlyphIcon::Kind::micOff : GlyphIcon::Kind::mic,
                    AppLocalizations::copy(QStringLiteral("Broadcast mic"), QStringLiteral("ไมค์ออกอากาศ")), !values.micMuted, true);
    _fade->setValues(values.fadeToBlack ? GlyphIcon::Kind::eyeOff : GlyphIcon::Kind::eye,
                     AppLocalizations::copy(QStringLiteral("Fade to black"), QStringLiteral("จอดำ")), values.fadeToBlack, true);
}

}  // namespace vlm::app
