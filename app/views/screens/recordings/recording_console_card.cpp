/*
 * Builds the recorder card's widgets once; all state-dependent looks come from setValues. The
 * constructor ends with a setValues of defaults, so the card is never shown unstyled. Slider moves
 * and the record button click are forwarded as signals; the card changes nothing itself on a
 * click. setLevels passes levels to the meter only, without restyling the rest.
 */
#include "recording_console_card.h"

#include "l10n/app_localizations.h"
#include "record_orb.h"
#include "recording_input_meter.h"
#include "recordings_texts.h"
#include "theme/view_style.h"
#include "util/format_utils.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/level_slider.h"
#include "views/widgets/status_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

RecordingConsoleCard::RecordingConsoleCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recordingConsoleCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* top = new QHBoxLayout();
    top->setSpacing(12);
    // Created idle; the final setValues sets the real state.
    _orb = new RecordOrb(false, this);
    top->addWidget(_orb, 0, Qt::AlignTop);
    auto* heading = new QVBoxLayout();
    heading->setSpacing(2);
    auto* titleRow = new QHBoxLayout();
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Full-mix recorder"), QStringLiteral("เครื่องอัด Full Mix")), this);
    title->setFont(ViewStyle::scaled(title->font(), 1.15, QFont::Bold));
    titleRow->addWidget(title);
    _statePill = new StatusPill(StatusPill::Size::compact, this);
    _statePill->setObjectName(QStringLiteral("recorderStatePill"));
    titleRow->addWidget(_statePill);
    titleRow->addStretch(1);
    heading->addLayout(titleRow);
    heading->addWidget(ViewStyle::caption(AppLocalizations::copy(QStringLiteral("External mixer/mic + playlist + pads"),
                                                                 QStringLiteral("มิกเซอร์/ไมค์ + เพลย์ลิสต์ + pads")),
                                          this));
    _elapsed = new QLabel(this);
    _elapsed->setObjectName(QStringLiteral("recorderElapsed"));
    _elapsed->setFont(ViewStyle::monospace(2.2, QFont::Bold));
    heading->addWidget(_elapsed);
    top->addLayout(heading, 1);
    layout->addLayout(top);

    _meter = new RecordingInputMeter(this);
    layout->addWidget(_meter);

    // The 0..1 range here and 1..8 for boost match the clamps in setValues; each slider gets the
    // matching text function.
    _micVolume = new LevelSlider(AppLocalizations::copy(QStringLiteral("Mic"), QStringLiteral("ไมค์")), GlyphIcon::Kind::mic,
                                 0.0, 1.0, ViewStyle::kPurple, &RecordingConsoleCard::volumeText, {}, this);
    _micVolume->setObjectName(QStringLiteral("recorderMicVolume"));
    connect(_micVolume, &LevelSlider::valueMoved, this, &RecordingConsoleCard::micVolumeMoved);
    layout->addWidget(_micVolume);
    _micBoost = new LevelSlider(AppLocalizations::copy(QStringLiteral("Mic Boost"), QStringLiteral("บูสต์ไมค์")),
                                GlyphIcon::Kind::equalizer, 1.0, 8.0, ViewStyle::kPurple, &RecordingConsoleCard::boostText, {},
                                this);
    _micBoost->setObjectName(QStringLiteral("recorderMicBoost"));
    connect(_micBoost, &LevelSlider::valueMoved, this, &RecordingConsoleCard::micBoostMoved);
    layout->addWidget(_micBoost);

    _record = new QPushButton(this);
    _record->setObjectName(QStringLiteral("recordButton"));
    _record->setFixedHeight(52);
    _record->setCursor(Qt::PointingHandCursor);
    _record->setIconSize(QSize(20, 20));
    // A click only emits toggleRequested; the button's look changes through setValues.
    connect(_record, &QPushButton::clicked, this, &RecordingConsoleCard::toggleRequested);
    layout->addWidget(_record);

    auto* pills = new QHBoxLayout();
    _livePill = new StatusPill(StatusPill::Size::regular, this);
    _livePill->setObjectName(QStringLiteral("recorderLivePill"));
    pills->addWidget(_livePill);
    _filesPill = new StatusPill(StatusPill::Size::regular, this);
    _filesPill->setObjectName(QStringLiteral("recorderFilesPill"));
    pills->addWidget(_filesPill);
    pills->addStretch(1);
    layout->addLayout(pills);
    // The defaults mean idle, silent levels, volume 0, boost 1 and no files.
    setValues(RecordingConsoleValues{});
}

QString RecordingConsoleCard::volumeText(double value)
{
    // Rounded to a whole percent: 0.456 gives "46%".
    return QString::number(static_cast<long long>(std::lround(value * 100))) + QStringLiteral("%");
}

QString RecordingConsoleCard::boostText(double value)
{
    // One decimal: 2.0 gives "2.0x", 3.14 gives "3.1x".
    return QString::number(value, 'f', 1) + QStringLiteral("x");
}

void RecordingConsoleCard::setValues(const RecordingConsoleValues& values)
{
    // Red while recording, purple when idle; it colours the elapsed time and the button.
    const QRgb stateColor = values.isRecording ? ViewStyle::kRed : ViewStyle::kPurple;
    _orb->setRecording(values.isRecording);
    if (values.isRecording) {
        _statePill->setValues(GlyphIcon::pixmap(GlyphIcon::Kind::dot, ViewStyle::color(ViewStyle::kRed), 12),
                              AppLocalizations::copy(QStringLiteral("Recording"), QStringLiteral("กำลังอัด")), ViewStyle::kRed);
    } else {
        _statePill->setValues(GlyphIcon::pixmap(GlyphIcon::Kind::check, ViewStyle::color(ViewStyle::kPurple), 12),
                              AppLocalizations::copy(QStringLiteral("Ready"), QStringLiteral("พร้อม")), ViewStyle::kPurple);
    }
    _elapsed->setText(FormatUtils::formatDuration(values.elapsedSeconds));
    ViewStyle::setCss(_elapsed, QStringLiteral("color: %1;").arg(ViewStyle::css(stateColor)));
    setLevels(values.left, values.right, values.isRecording);
    // The sliders show a stored value outside their range at the nearest end.
    _micVolume->setValue(std::clamp(std::isfinite(values.micVolume) ? values.micVolume : 0.0, 0.0, 1.0));
    _micBoost->setValue(std::clamp(std::isfinite(values.micBoost) ? values.micBoost : 1.0, 1.0, 8.0));

    if (values.isRecording) {
        _record->setText(AppLocalizations::copy(QStringLiteral("Stop recording"), QStringLiteral("หยุดอัด")));
        _record->setIcon(GlyphIcon::icon(GlyphIcon::Kind::stop, Qt::white));
    } else {
        _record->setText(AppLocalizations::copy(QStringLiteral("Start recording"), QStringLiteral("เริ่มอัด")));
        _record->setIcon(QIcon(GlyphIcon::pixmap(GlyphIcon::Kind::dot, Qt::white, 20)));
    }
    // The stylesheet is rebuilt on each call; the pressed look is the state colour at 0.8.
    ViewStyle::setCss(_record, QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 14px;"
                                              " font-weight: bold; font-size: 15px; }"
                                              "QPushButton:pressed { background: %2; }")
                                   .arg(ViewStyle::css(stateColor), ViewStyle::css(stateColor, 0.8)));

    // Any positive live count turns the live pill red.
    if (values.liveCount > 0) {
        _livePill->setValues(GlyphIcon::pixmap(GlyphIcon::Kind::tower, ViewStyle::color(ViewStyle::kRed), 14),
                             AppLocalizations::copy(QStringLiteral("Recording live mix"), QStringLiteral("อัด mix ขณะ live")),
                             ViewStyle::kRed);
    } else {
        _livePill->setValues(GlyphIcon::pixmap(GlyphIcon::Kind::check, ViewStyle::color(ViewStyle::kPurple), 14),
                             AppLocalizations::copy(QStringLiteral("Ready"), QStringLiteral("พร้อม")), ViewStyle::kPurple);
    }
    // The files pill stays grey; its text comes from the file count.
    _filesPill->setValues(GlyphIcon::pixmap(GlyphIcon::Kind::folder, ViewStyle::color(ViewStyle::kGrey), 14),
                          RecordingsTexts::savedFiles(values.fileCount), ViewStyle::kGrey);
}

void RecordingConsoleCard::setLevels(double left, double right, bool isRecording)
{
    // Levels only, so frequent level updates skip the rest of setValues.
    _meter->setValues(left, right, isRecording);
}

}  // namespace vlm::app
