/*
 * Builds and refreshes the Live Signal card. The card has a header showing the input kind, a
 * summary row naming the selected source with a readiness pill, a microphone meter, a stereo
 * output meter and three small statistic chips. The constructor only lays the widgets out, and
 * setValues is the single entry point that fills them, recomputing every label, colour and meter
 * from one LiveSignalValues snapshot on each call. Readiness comes from comparing meterVisualLevel
 * of the raw levels with a fixed threshold. The two icons are redrawn only when their drawing
 * inputs change, and a cached key tracks this.
 */
#include "live_signal_card.h"

#include "l10n/app_localizations.h"
#include "util/format_utils.h"
#include "views/widgets/glyph_icon.h"
#include "views/screens/radio/radio_style.h"
#include "views/screens/radio/signal_meter_row.h"
#include "views/screens/radio/stereo_signal_meter_row.h"
#include "views/widgets/meter_scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// The meter position, after meterVisualLevel, that a level must exceed to count as a signal; at or
// below it the source is treated as silent.
constexpr double kReadyPosition = 0.04;

// Creates an empty, rounded chip on a faint grey background; its text is set later through
// setMiniStat.
QLabel* miniStat(QWidget* parent, const QString& objectName)
{
    auto* chip = new QLabel(parent);
    chip->setObjectName(objectName);
    // Rich text, so that setMiniStat can style the label and the value differently inside one
    // QLabel.
    chip->setTextFormat(Qt::RichText);
    chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 3px 8px;")
                            .arg(RadioStyle::css(RadioStyle::kGrey, 0.08)));
    return chip;
}

void setMiniStat(QLabel* chip, const QString& label, const QString& value)
{
    // The label and value are HTML-escaped before they go into the markup, so text holding < or &
    // shows literally.
    chip->setText(QStringLiteral("<span style=\"color:%1; font-size:small;\">%2 </span>"
                                 "<span style=\"font-family:monospace; font-weight:bold;\">%3</span>")
                      .arg(RadioStyle::css(RadioStyle::kGrey), label.toHtmlEscaped(), value.toHtmlEscaped()));
}

}  // namespace

LiveSignalCard::LiveSignalCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveSignalCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout();
    _inputIcon = new QLabel(this);
    header->addWidget(_inputIcon);
    header->addWidget(RadioStyle::title(AppLocalizations::copy(QStringLiteral("Live Signal"), QStringLiteral("สัญญาณสด")), this), 1);
    _inputPill = new QLabel(this);
    _inputPill->setObjectName(QStringLiteral("inputPill"));
    header->addWidget(_inputPill);
    layout->addLayout(header);

    auto* summary = new QFrame(this);
    summary->setObjectName(QStringLiteral("signalSummary"));
    summary->setAttribute(Qt::WA_StyledBackground);
    summary->setStyleSheet(QStringLiteral("#signalSummary { background: %1; border-radius: 12px; }")
                               .arg(RadioStyle::css(RadioStyle::kGrey, 0.06)));
    auto* summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setContentsMargins(10, 8, 10, 8);
    _sourceIcon = new QLabel(summary);
    summaryLayout->addWidget(_sourceIcon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(0);
    _caption = new QLabel(summary);
    _caption->setFont(RadioStyle::scaled(_caption->font(), 0.8));
    _caption->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    texts->addWidget(_caption);
    _mainLine = new QLabel(summary);
    _mainLine->setObjectName(QStringLiteral("signalMainLine"));
    _mainLine->setFont(RadioStyle::scaled(_mainLine->font(), 1.0, QFont::DemiBold));
    // The Ignored horizontal policy lets a long device name shrink with the card instead of
    // widening the whole row.
    _mainLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(_mainLine);
    summaryLayout->addLayout(texts, 1);
    _statusPill = new QLabel(summary);
    _statusPill->setObjectName(QStringLiteral("signalStatusPill"));
    summaryLayout->addWidget(_statusPill);
    layout->addWidget(summary);

    _mic = new SignalMeterRow(this);
    _mic->setObjectName(QStringLiteral("micMeter"));
    layout->addWidget(_mic);
    _output = new StereoSignalMeterRow(this);
    _output->setObjectName(QStringLiteral("outputMeters"));
    layout->addWidget(_output);

    _stats = new QWidget(this);
    auto* statsLayout = new QHBoxLayout(_stats);
    statsLayout->setContentsMargins(0, 0, 0, 0);
    _duration = miniStat(_stats, QStringLiteral("signalDuration"));
    _bitrate = miniStat(_stats, QStringLiteral("signalBitrate"));
    _sent = miniStat(_stats, QStringLiteral("signalSent"));
    statsLayout->addWidget(_duration);
    statsLayout->addWidget(_bitrate);
    statsLayout->addWidget(_sent);
    statsLayout->addStretch(1);
    layout->addWidget(_stats);
    // Hidden until setValues sees the live state.
    _stats->hide();
}

void LiveSignalCard::setValues(const LiveSignalValues& values)
{
    const bool live = values.state == BroadcastState::live;
    // A muted microphone never counts as ready, whatever its meter reads.
    const bool micReady = !values.isMicMuted && meterVisualLevel(values.micLevel) > kReadyPosition;
    // Output is ready when either channel passes the threshold, so a signal on one side only still
    // counts.
    const bool outputReady =
        meterVisualLevel(values.leftLevel) > kReadyPosition || meterVisualLevel(values.rightLevel) > kReadyPosition;

    _inputPill->setText(values.isExternalInput
                            ? AppLocalizations::copy(QStringLiteral("External input"), QStringLiteral("อินพุตภายนอก"))
                            : AppLocalizations::copy(QStringLiteral("Built-in input"), QStringLiteral("อินพุตในตัว")));
    const QRgb inputColour = values.isExternalInput ? RadioStyle::kGreen : RadioStyle::kPurple;
    RadioStyle::stylePill(_inputPill, inputColour);

    const QString ready = AppLocalizations::copy(QStringLiteral("Signal ready"), QStringLiteral("สัญญาณพร้อม"));
    const QString streamOutput = AppLocalizations::copy(QStringLiteral("Stream output"), QStringLiteral("เสียงที่ส่งออก"));
    // The equalizer glyph stays for the mixed source, which sets no glyph of its own; every case
    // sets its own status text and colour.
    GlyphIcon::Kind sourceGlyph = GlyphIcon::Kind::equalizer;
    QString status;
    QRgb statusColour = RadioStyle::kOrange;
    switch (values.source) {
    case SelectedAudioSource::mixed:
        _caption->setText(streamOutput);
        _mainLine->setText(AppLocalizations::copy(QStringLiteral("Mixed"), QStringLiteral("ผสม")));
        // Mixed counts as ready when either the microphone or the output carries sound.
        status = micReady || outputReady ? ready : AppLocalizations::copy(QStringLiteral("No audio signal"), QStringLiteral("ไม่มีสัญญาณเสียง"));
        statusColour = micReady || outputReady ? RadioStyle::kGreen : RadioStyle::kOrange;
        break;
    case SelectedAudioSource::playlist:
        sourceGlyph = GlyphIcon::Kind::musicQueue;
        _caption->setText(streamOutput);
        _mainLine->setText(AppLocalizations::copy(QStringLiteral("Playlist"), QStringLiteral("เพลย์ลิสต์")));
        status = outputReady ? ready : AppLocalizations::copy(QStringLiteral("No audio signal"), QStringLiteral("ไม่มีสัญญาณเสียง"));
        statusColour = outputReady ? RadioStyle::kGreen : RadioStyle::kOrange;
        break;
    case SelectedAudioSource::mic:
        sourceGlyph = values.isExternalInput ? GlyphIcon::Kind::usb : GlyphIcon::Kind::mic;
        _caption->setText(AppLocalizations::copy(QStringLiteral("Input"), QStringLiteral("อินพุต")));
        // Uses the device label when there is one and a fixed fallback name otherwise.
        _mainLine->setText(values.inputDeviceLabel.isEmpty() ? QStringLiteral("Mic input") : values.inputDeviceLabel);
        // Muted takes priority over the level check and shows grey instead of green or orange.
        if (values.isMicMuted) {
            status = AppLocalizations::copy(QStringLiteral("Muted"), QStringLiteral("ปิดเสียงอยู่"));
            statusColour = RadioStyle::kGrey;
        } else {
            status = micReady ? ready : AppLocalizations::copy(QStringLiteral("No mic signal"), QStringLiteral("ไม่มีสัญญาณไมค์"));
            statusColour = micReady ? RadioStyle::kGreen : RadioStyle::kOrange;
        }
        break;
    }
    // Stored before the icons are drawn, because the source icon below and the microphone meter
    // both use it.
    _statusColor = RadioStyle::color(statusColour);
    _statusPill->setText(status);
    RadioStyle::stylePill(_statusPill, statusColour);
    // Pixmaps are drawn again only when the symbol or its colour changes.
    const qint64 iconKey = (static_cast<qint64>(sourceGlyph) << 40) | (static_cast<qint64>(statusColour) << 1) |
                           (values.isExternalInput ? 1 : 0);
    // Compared with the key of the last draw, which starts at -1.
    if (iconKey != _iconKey) {
        _iconKey = iconKey;
        _sourceIcon->setPixmap(GlyphIcon::pixmap(sourceGlyph, _statusColor, 22));
        _inputIcon->setPixmap(GlyphIcon::pixmap(values.isExternalInput ? GlyphIcon::Kind::usb : GlyphIcon::Kind::voice,
                                                 RadioStyle::color(inputColour), 22));
    }

    _mic->setValues(AppLocalizations::copy(QStringLiteral("Mic signal"), QStringLiteral("สัญญาณไมค์")),
                    values.isMicMuted ? 0.0 : values.micLevel, _statusColor, values.isMicMuted);
    // The output counts as off only when the playlist is muted and the microphone is also silent;
    // a muted playlist with an audible microphone still counts as on.
    const bool outputOff = values.isPlaylistMuted && meterVisualLevel(values.micLevel) <= kReadyPosition;
    _output->setValues(streamOutput, values.leftLevel, values.rightLevel,
                       RadioStyle::color(live ? RadioStyle::kRed : RadioStyle::kPurple), outputOff);

    // The chips are refreshed only while live; outside that state they keep their last text but
    // stay hidden.
    _stats->setVisible(live);
    if (live) {
        setMiniStat(_duration, AppLocalizations::copy(QStringLiteral("Duration"), QStringLiteral("ระยะเวลา")),
                    FormatUtils::formatDuration(values.statistics.uptimeSeconds));
        setMiniStat(_bitrate, AppLocalizations::copy(QStringLiteral("Bitrate"), QStringLiteral("บิตเรต")),
                    QString::number(values.statistics.bitrateKbps) + QStringLiteral("k"));
        setMiniStat(_sent, AppLocalizations::copy(QStringLiteral("Sent"), QStringLiteral("ส่งแล้ว")),
                    FormatUtils::formatFileSize(values.statistics.bytesSent));
    }
}

// These getters read back what setValues last wrote; before the first call each returns an empty
// text.
QString LiveSignalCard::inputPillText() const
{
    return _inputPill->text();
}

QString LiveSignalCard::captionText() const
{
    return _caption->text();
}

QString LiveSignalCard::mainLineText() const
{
    return _mainLine->text();
}

QString LiveSignalCard::statusText() const
{
    return _statusPill->text();
}

}  // namespace vlm::app
