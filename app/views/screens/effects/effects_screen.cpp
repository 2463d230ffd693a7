/*
 * Builds the effects page as a scroll column holding a summary card and three section cards, and
 * keeps it in step with EffectsViewModel in both directions. Each slider's valueMoved calls the
 * matching view-model setter. Each changed notification from the view model runs _render, which
 * rewrites the summary line, the three chips and every slider's position from the state. The
 * screen holds only widget pointers and a reference to the view model, so what it shows comes back
 * from the view model's state.
 */
#include "views/screens/effects/effects_screen.h"

#include "theme/view_style.h"
#include "util/launch_task.h"
#include "util/provider_container.h"
#include "viewmodels/effects_view_model.h"
#include "views/screens/effects/effects_texts.h"
#include "views/widgets/card_style.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/level_slider.h"
#include "views/widgets/titled_scroll_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// Upper bound for feedback. The feedback slider's text is a percent of this bound, so 0.95 reads
// 100% and 0.475 reads 50%.
constexpr double kMaximumFeedback = 0.95;
constexpr double kMaximumDelayMs = 1000.0;

// A row with a 20-pixel purple glyph and a slightly larger bold title that takes the spare width.
QWidget* effectsSectionLabel(GlyphIcon::Kind icon, const QString& title, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 4);
    auto* iconLabel = new QLabel(row);
    iconLabel->setPixmap(GlyphIcon::pixmap(icon, ViewStyle::color(ViewStyle::kPurple), 20));
    layout->addWidget(iconLabel);
    auto* text = new QLabel(title, row);
    text->setFont(ViewStyle::scaled(text->font(), 1.05, QFont::Bold));
    layout->addWidget(text, 1);
    return row;
}

// A card holding a section label, its sliders and an optional note in small grey letters.
CardStyle* effectsSection(GlyphIcon::Kind icon, const QString& title, const QList<QWidget*>& rows, const QString& note,
                   QWidget* parent)
{
    // The body starts without a parent and is handed to CardStyle together with the card's parent.
    auto* body = new QWidget();
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(effectsSectionLabel(icon, title, body));
    for (QWidget* row : rows) {
        // Rows are built without a parent. Reparenting each one into the body before adding it
        // places it inside this card.
        row->setParent(body);
        layout->addWidget(row);
    }
    // An empty note, as the equalizer passes, adds no caption.
    if (!note.isEmpty()) {
        auto* caption = ViewStyle::caption(note, body);
        caption->setWordWrap(true);
        layout->addWidget(caption);
    }
    auto* card = new CardStyle(body, parent);
    card->setPadding(QMargins(16, 14, 16, 14));
    return card;
}

// Adds a coloured chip to row and returns only its value label, which _render fills; the title
// label never changes.
QLabel* effectChip(const QString& title, QRgb color, QWidget* parent, QHBoxLayout* row)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("effectChip"));
    // A plain QWidget paints a style-sheet background only with this attribute, so without it the
    // chip's fill would not show.
    frame->setAttribute(Qt::WA_StyledBackground);
    // The #effectChip selector limits the rule to the frame, so the child labels do not each get
    // the rounded background.
    frame->setStyleSheet(QStringLiteral("#effectChip { background: %1; border-radius: 10px; }").arg(ViewStyle::css(color, 0.1)));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->setSpacing(6);
    auto* label = new QLabel(title, frame);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(ViewStyle::css(color)));
    layout->addWidget(label);
    auto* value = new QLabel(frame);
    value->setFont(ViewStyle::monospace(0.95));
    layout->addWidget(value);
    row->addWidget(frame);
    return value;
}

}  // namespace

EffectsScreen::EffectsScreen(ProviderContainer& providers, QWidget* parent)
    : QWidget(parent), _viewModel(providers.read<EffectsViewModel>())
{
    setObjectName(QStringLiteral("effectsScreen"));
    const TitledScrollPage page = makeTitledScrollPage(this, EffectsTexts::effects(), QStringLiteral("effectsTitle"));
    QWidget* body = page.body;
    QVBoxLayout* column = page.column;

    // The lambdas capture the view model by reference rather than this. The connections use this
    // as context, so they end when the screen is destroyed.
    EffectsViewModel& viewModel = _viewModel;
    // Band sliders get -1 and 1 as bounds and show whole dB through bandSliderValue, where 1
    // stands for 12 dB.
    const auto band = [](double value) { return EffectsTexts::bandSliderValue(value); };
    _bass = new LevelSlider(EffectsTexts::bass(), -1, 1, ViewStyle::kPurple, band);
    _mid = new LevelSlider(EffectsTexts::mid(), -1, 1, ViewStyle::kTeal, band);
    _treble = new LevelSlider(EffectsTexts::treble(), -1, 1, ViewStyle::kGreen, band);
    _reverb = new LevelSlider(EffectsTexts::wetMix(), 0, 1, ViewStyle::kPurple,
                               [](double value) { return EffectsTexts::percent(value, 1.0); });
    // Delay time is in milliseconds, bounded 0 to 1000, and written as whole milliseconds.
    _delayTime = new LevelSlider(EffectsTexts::time(), 0, kMaximumDelayMs, ViewStyle::kPurple,
                                  [](double value) { return EffectsTexts::milliseconds(value); });
    _delayFeedback = new LevelSlider(EffectsTexts::feedback(), 0, kMaximumFeedback, ViewStyle::kPurple,
                                      [](double value) { return EffectsTexts::percent(value, kMaximumFeedback); });
    _delayMix = new LevelSlider(EffectsTexts::wetMix(), 0, 1, ViewStyle::kPurple,
                                 [](double value) { return EffectsTexts::percent(value, 1.0); });
    _bass->setObjectName(QStringLiteral("bassSlider"));
    _mid->setObjectName(QStringLiteral("midSlider"));
    _treble->setObjectName(QStringLiteral("trebleSlider"));
    _reverb->setObjectName(QStringLiteral("reverbSlider"));
    _delayTime->setObjectName(QStringLiteral("delayTimeSlider"));
    _delayFeedback->setObjectName(QStringLiteral("delayFeedbackSlider"));
    _delayMix->setObjectName(QStringLiteral("delayMixSlider"));
    // The screen does not keep a moved value. The value reaches the sliders again only through
    // _render after the state changes.
    connect(_bass, &LevelSlider::valueMoved, this, [&viewModel](double value) { viewModel.setBass(value); });
    connect(_mid, &LevelSlider::valueMoved, this, [&viewModel](double value) { viewModel.setMid(value); });
    connect(_treble, &LevelSlider::valueMoved, this, [&viewModel](double value) { viewModel.setTreble(value); });
    connect(_reverb, &LevelSlider::valueMoved, this, [&viewModel](double value) { viewModel.setReverb(value); });
    connect(_delayTime, &LevelSlider::valueMoved, this, [&viewModel](double value) { viewModel.setDelayTime(value); });
    connect(_delayFeedback, &LevelSlider::valueMoved, this,
            [&viewModel](double value) { viewModel.setDelayFeedback(value); });
    connect(_delayMix, &LevelSlider::valueMoved, this, [&viewModel](double value) { viewModel.setDelayMix(value); });

    // _summaryCard must run before _render because it creates the summary label and the chips that
    // _render writes.
    column->addWidget(_summaryCard());
    column->addWidget(effectsSection(GlyphIcon::Kind::equalizer, EffectsTexts::equalizer(), {_bass, _mid, _treble}, {}, body));
    column->addWidget(effectsSection(GlyphIcon::Kind::surround, EffectsTexts::reverb(), {_reverb}, EffectsTexts::reverbNote(), body));
    column->addWidget(effectsSection(GlyphIcon::Kind::repeat, EffectsTexts::delay(), {_delayTime, _delayFeedback, _delayMix},
                              EffectsTexts::delayNote(), body));
    column->addStretch(1);

    // The signal is connected before the first _render, so no change after construction is missed.
    // The initial call fills every widget from the current state.
    connect(&_viewModel, &StateNotifierBase::changed, this, &EffectsScreen::_render);
    _render();
}

QWidget* EffectsScreen::_summaryCard()
{
    // As with a section, the body starts parentless and the card is built from it. The card itself
    // gets no parent here and takes one when the constructor adds it to the column.
    auto* body = new QWidget();
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* top = new QHBoxLayout();
    auto* icon = new QLabel(body);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::tune, ViewStyle::color(ViewStyle::kPurple), 24));
    top->addWidget(icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* title = new QLabel(EffectsTexts::currentChain(), body);
    title->setFont(ViewStyle::scaled(title->font(), 1.1, QFont::Bold));
    texts->addWidget(title);
    _summary = ViewStyle::caption(QString(), body);
    _summary->setObjectName(QStringLiteral("effectsSummaryLine"));
    texts->addWidget(_summary);
    top->addLayout(texts, 1);
    _reset = new QPushButton(GlyphIcon::icon(GlyphIcon::Kind::restart, ViewStyle::color(ViewStyle::kPurple)),
                             EffectsTexts::reset(), body);
    _reset->setObjectName(QStringLiteral("effectsReset"));
    _reset->setCursor(Qt::PointingHandCursor);
    EffectsViewModel& viewModel = _viewModel;
    // The click passes the task from resetAll to launch and returns at once. Any resulting state
    // change is drawn by _render through the changed connection.
    connect(_reset, &QPushButton::clicked, this, [&viewModel]() { launch(viewModel.resetAll()); });
    top->addWidget(_reset);
    layout->addLayout(top);
    auto* chips = new QHBoxLayout();
    chips->setSpacing(8);
    _equalizerChip = effectChip(EffectsTexts::equalizer(), ViewStyle::kPurple, body, chips);
    _reverbChip = effectChip(EffectsTexts::reverb(), ViewStyle::kTeal, body, chips);
    _delayChip = effectChip(EffectsTexts::delay(), ViewStyle::kGreen, body, chips);
    chips->addStretch(1);
    layout->addLayout(chips);
    auto* card = new CardStyle(body);
    card->setPadding(QMargins(16, 14, 16, 14));
    card->setObjectName(QStringLiteral("effectsSummaryCard"));
    return card;
}

void EffectsScreen::_render()
{
    // Reads the whole state on each change and rewrites every widget, so it does not matter which
    // field changed.
    const EffectsState& state = _viewModel.state();
    // activeEffectCount chooses the summary line: 0 gives the dry-signal text, 1 the singular and
    // more the plural.
    _summary->setText(EffectsTexts::activeSummary(state.activeEffectCount()));
    _equalizerChip->setText(EffectsTexts::equalizerChip(state));
    _reverbChip->setText(EffectsTexts::reverbChip(state));
    _delayChip->setText(EffectsTexts::delayChip(state));
    // Slider positions are set after the chips. Each slider gets its field in the units it was
    // built with, for example delayTimeMs in milliseconds.
    _bass->setValue(state.bass);
    _mid->setValue(state.mid);
    _treble->setValue(state.treble);
    _reverb->setValue(state.reverb);
    _delayTime->setValue(state.delayTimeMs);
    _delayFeedback->setValue(state.delayFeedback);
    _delayMix->setValue(state.delayMix);
}

}  // namespace vlm::app
