/*
 * Builds the Radio screen's recorder card and keeps it in step with a RecordingViewModel. The
 * constructor lays out a header with a state icon, title and count button, then the elapsed time,
 * the record button and an error line. It connects the button to the model's toggle and the
 * model's changed signal to _render, then renders once. _render restyles the icon and button only
 * when the recording flag flips, and updates the time, count and error on every change. The model
 * is held by reference, so it has to outlive the card.
 */
#include "recording_control_card.h"

#include "l10n/app_localizations.h"
#include "radio_style.h"
#include "util/format_utils.h"
#include "util/launch_task.h"
#include "viewmodels/recording_view_model.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

QPixmap recordDot(const QColor& color, int size)
{
    // The red or white record mark, drawn as the glyph set's dot at the given size.
    return GlyphIcon::pixmap(GlyphIcon::Kind::dot, color, size);
}

void keepPlaceWhenHidden(QWidget* widget)
{
    // With retainSizeWhenHidden the layout keeps the widget's space while it is hidden instead of
    // closing the gap.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

}  // namespace

RecordingControlCard::RecordingControlCard(RecordingViewModel& viewModel, std::function<void()> onOpenRecordings,
                                           QWidget* parent)
    : QWidget(parent), _viewModel(viewModel), _onOpenRecordings(std::move(onOpenRecordings))
{
    setObjectName(QStringLiteral("recordingControlCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout();
    _icon = new QLabel(this);
    header->addWidget(_icon);
    header->addWidget(RadioStyle::title(AppLocalizations::copy(QStringLiteral("Recordings"), QStringLiteral("ไฟล์อัด")), this),
                      1);
    _count = new QToolButton(this);
    _count->setObjectName(QStringLiteral("recordingCount"));
    _count->setAutoRaise(true);
    _count->setFont(RadioStyle::monospace(1.0, QFont::Bold));
    _count->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // With RightToLeft direction the icon beside the text moves to the right, so the chevron
    // follows the number.
    _count->setLayoutDirection(Qt::RightToLeft);
    IconControl::fitHitArea(_count);
    // The count's place is kept while no recording exists, for the same reason as the time's.
    keepPlaceWhenHidden(_count);
    // With no callback a tap does nothing, and _render also leaves the chevron off.
    connect(_count, &QToolButton::clicked, this, [this]() {
        if (_onOpenRecordings)
            _onOpenRecordings();
    });
    header->addWidget(_count);
    layout->addLayout(header);
    _elapsed = new QLabel(this);
    _elapsed->setObjectName(QStringLiteral("recordingCardElapsed"));
    _elapsed->setAlignment(Qt::AlignCenter);
    _elapsed->setFont(RadioStyle::monospace(2.0, QFont::Bold));
    _elapsed->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kRed)));
    // The time's place is kept while it is hidden, so that the button under it never moves
    // between a click that starts a recording and the click that stops it.
    keepPlaceWhenHidden(_elapsed);
    layout->addWidget(_elapsed);
    _record = new QPushButton(this);
    _record->setObjectName(QStringLiteral("recordingCardButton"));
    _record->setFixedHeight(48);
    _record->setCursor(Qt::PointingHandCursor);
    // The lambda captures the model by reference, not this; a click hands the task returned by
    // toggle() to launch.
    RecordingViewModel& model = _viewModel;
    connect(_record, &QPushButton::clicked, this, [&model]() { launch(model.toggle()); });
    layout->addWidget(_record);
    _error = new QLabel(this);
    _error->setObjectName(QStringLiteral("recordingCardError"));
    _error->setWordWrap(true);
    _error->setFont(RadioStyle::scaled(_error->font(), 0.85));
    _error->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kRed)));
    layout->addWidget(_error);
    // Every change the model announces re-renders the whole card.
    connect(&_viewModel, &StateNotifierBase::changed, this, &RecordingControlCard::_render);
    // The first render shows the model's current state before any change signal arrives.
    _render();
}

void RecordingControlCard::_render()
{
    const RecordingVmState& state = _viewModel.state();
    // _rendered makes the first call count as a flip, so the button is styled even though
    // _renderedRecording starts false, which matches a model that is not recording.
    const bool recordingChanged = !_rendered || state.isRecording != _renderedRecording;
    _rendered = true;
    _renderedRecording = state.isRecording;
    if (recordingChanged) {
        // While recording the icon is a red dot; otherwise it is a purple microphone, both 22 px.
        _icon->setPixmap(state.isRecording ? recordDot(RadioStyle::color(RadioStyle::kRed), 22)
                                           : GlyphIcon::pixmap(GlyphIcon::Kind::mic, RadioStyle::color(RadioStyle::kPurple), 22));
        const QString gradient =
            state.isRecording
                ? QStringLiteral("stop:0 %1, stop:1 %2").arg(RadioStyle::css(RadioStyle::kRed), RadioStyle::css(RadioStyle::kRed, 0.71))
                : QStringLiteral("stop:0 %1, stop:1 %2").arg(RadioStyle::css(RadioStyle::kPurple), RadioStyle::css(RadioStyle::kTeal));
        // The style sheet is applied only on a flip, so changes that only move the time, the file
        // list or the error do not restyle the button.
        RadioStyle::setCss(_record, QStringLiteral("QPushButton { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, %1);"
                                                   " color: white; border: none; border-radius: 14px; font-weight: bold; }")
                                        .arg(gradient));
        _record->setIcon(state.isRecording ? GlyphIcon::icon(GlyphIcon::Kind::stop, Qt::white) : QIcon(recordDot(Qt::white, 20)));
        _record->setText(state.isRecording ? AppLocalizations::copy(QStringLiteral("Stop"), QStringLiteral("หยุด"))
                                           : AppLocalizations::copy(QStringLiteral("Tap to record"), QStringLiteral("แตะเพื่ออัด")));
    }
    // The time text is set even while hidden, so it keeps its last value in the reserved space.
    _elapsed->setVisible(state.isRecording);
    _elapsed->setText(FormatUtils::formatDuration(state.elapsedSeconds));
    // With no files the count is hidden but keeps its place, by the size policy set in the
    // constructor.
    _count->setVisible(!state.files.empty());
    _count->setText(QString::number(state.files.size()));
    // The control's name carries the count, for example "Recordings: 3" for three files.
    IconControl::setName(_count, AppLocalizations::copy(QStringLiteral("Recordings: %1"), QStringLiteral("ไฟล์อัด: %1"))
                                     .arg(state.files.size()));
    // The chevron is shown only when a way to the recordings page was given.
    _count->setIcon(_onOpenRecordings ? QIcon(GlyphIcon::pixmap(GlyphIcon::Kind::chevronRight, RadioStyle::color(RadioStyle::kGrey), 16))
                                      : QIcon());
    // When lastError is empty the error line is both hidden and cleared.
    _error->setVisible(state.lastError.has_value());
    _error->setText(state.lastError ? QString::fromStdString(*state.lastError) : QString());
}

}  // namespace vlm::app
