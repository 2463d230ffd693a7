/*
 * Combines EqBars fed with the peak of both channels, one InputVuBar per channel and a status
 * chip. Every setValues passes the levels on. The chip, icon and frame styles are rebuilt only
 * when the signal or recording flag changes. _styled forces that styling on the first call.
 */
#include "recording_input_meter.h"

#include "eq_bars.h"
#include "input_vu_bar.h"
#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/meter_scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

RecordingInputMeter::RecordingInputMeter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recordingInputMeter"));
    // Needed so the #recordingInputMeter background and border are painted for this plain QWidget
    // subclass.
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);
    auto* heading = new QHBoxLayout();
    _icon = new QLabel(this);
    heading->addWidget(_icon);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Recording input"), QStringLiteral("สัญญาณเข้า Record")), this);
    title->setFont(ViewStyle::scaled(title->font(), 1.0, QFont::DemiBold));
    heading->addWidget(title, 1);
    _chip = new QLabel(this);
    _chip->setObjectName(QStringLiteral("signalChip"));
    heading->addWidget(_chip);
    layout->addLayout(heading);
    _bars = new EqBars(this);
    layout->addWidget(_bars);
    _left = new InputVuBar(QStringLiteral("L"), this);
    _left->setObjectName(QStringLiteral("inputVuLeft"));
    layout->addWidget(_left);
    _right = new InputVuBar(QStringLiteral("R"), this);
    _right->setObjectName(QStringLiteral("inputVuRight"));
    layout->addWidget(_right);
    auto* note = ViewStyle::caption(AppLocalizations::copy(QStringLiteral("Shows the signal that is actually reaching the recorder."),
                                                           QStringLiteral("แสดงสัญญาณที่เข้าเครื่องอัดจริง")),
                                    this);
    note->setWordWrap(true);
    layout->addWidget(note);
    // Styles the meter as standby from the start.
    setValues(0.0, 0.0, false);
}

QString RecordingInputMeter::chipTextFor(bool hasSignal, bool isRecording)
{
    // A signal wins over the recording flag; recording with no signal gives the warning text.
    if (hasSignal)
        return AppLocalizations::copy(QStringLiteral("SIGNAL"), QStringLiteral("มีสัญญาณ"));
    if (isRecording)
        return AppLocalizations::copy(QStringLiteral("NO SIGNAL"), QStringLiteral("ไม่มีสัญญาณ"));
    return AppLocalizations::copy(QStringLiteral("STANDBY"), QStringLiteral("พร้อมรอ"));
}

QString RecordingInputMeter::chipText() const
{
    return _chip->text();
}

void RecordingInputMeter::setValues(double left, double right, bool isRecording)
{
    // Only the shared peak is clamped to 0..1; each channel bar gets its raw level.
    const double peak = std::clamp(std::max(left, right), 0.0, 1.0);
    // The signal test uses the visual level, not the raw one: anything above 0.04 there counts.
    const bool hasSignal = meterVisualLevel(peak) > 0.04;
    _bars->setLevel(peak);
    _left->setLevel(left);
    _right->setLevel(right);
    // Unchanged flags skip restyling, so each level update does not reset three stylesheets.
    if (_styled && hasSignal == _hasSignal && isRecording == _isRecording)
        return;
    _styled = true;
    _hasSignal = hasSignal;
    _isRecording = isRecording;
    // Green with a signal, red when recording without one, grey otherwise.
    const QRgb chipColor = hasSignal ? ViewStyle::kGreen : (isRecording ? ViewStyle::kRed : ViewStyle::kGrey);
    _chip->setText(chipTextFor(hasSignal, isRecording));
    ViewStyle::setCss(_chip, QStringLiteral("color: %1; background: %2; border-radius: 9px; padding: 2px 8px;"
                                            " font-weight: 800; font-size: 11px;")
                                 .arg(ViewStyle::css(chipColor), ViewStyle::css(chipColor, 0.12)));
    _icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::equalizer,
                                       ViewStyle::color(hasSignal ? ViewStyle::kGreen : ViewStyle::kGrey), 18));
    // The frame's border turns half-opaque green with a signal and stays faint grey without.
    ViewStyle::setCss(this, QStringLiteral("#recordingInputMeter { background: %1; border: 1px solid %2;"
                                           " border-radius: 12px; }")
                                .arg(ViewStyle::css(ViewStyle::kGrey, 0.04),
                                     hasSignal ? ViewStyle::css(ViewStyle::kGreen, 0.5) : ViewStyle::css(ViewStyle::kGrey, 0.15)));
}

}  // namespace vlm::app
