/*
 * Shows how many pads are loaded as a text line and the sounding and looping counts as two pills
 * added through SummaryCard. setCounts rewrites all three together, and the constructor calls it
 * with zeros so the card has text before the first update. The text accessors read back what the
 * line and pills show.
 */
#include "views/screens/sound_pads/pads_summary_card.h"

#include "models/sound_pad.h"
#include "theme/view_style.h"
#include "views/screens/sound_pads/sound_pad_texts.h"

#include <QLabel>

namespace vlm::app {

namespace {

// The pill shows only an icon and a number; its tooltip and accessible name say what it counts.
void showCount(StatusPill* pill, GlyphIcon::Kind kind, int count, QRgb accent, const QString& name)
{
    pill->setToolTip(name);
    pill->setAccessibleName(name);
    // A zero count greys both the pill's icon and its number; any other count uses the accent.
    const QRgb color = count == 0 ? ViewStyle::kGrey : accent;
    pill->setValues(GlyphIcon::pixmap(kind, ViewStyle::color(color), 14), QString::number(count), color);
}

}  // namespace

PadsSummaryCard::PadsSummaryCard(QWidget* parent)
    : SummaryCard(SoundPadTexts::soundPads(), std::nullopt, PillPlace::beside, parent)
{
    setObjectName(QStringLiteral("padsSummaryCard"));
    _loaded = addLine(QStringLiteral("padsLoadedLine"));
    _playing = addPill(QStringLiteral("playingStat"));
    _looping = addPill(QStringLiteral("loopingStat"));
    setCounts(0, 0, 0);
}

void PadsSummaryCard::setCounts(int loadedCount, int playingCount, int loopingCount)
{
    // The total is always SoundPad::kCount, whatever was loaded.
    _loaded->setText(SoundPadTexts::loadedSummary(loadedCount, SoundPad::kCount));
    showCount(_playing, GlyphIcon::Kind::play, playingCount, ViewStyle::kPurple, SoundPadTexts::padsPlaying(playingCount));
    showCount(_looping, GlyphIcon::Kind::repeatOne, loopingCount, ViewStyle::kTeal,
              SoundPadTexts::padsLooping(loopingCount));
}

QString PadsSummaryCard::loadedText() const
{
    return _loaded->text();
}

QString PadsSummaryCard::playingText() const
{
    return _playing->text();
}

QString PadsSummaryCard::loopingText() const
{
    return _looping->text();
}

}  // namespace vlm::app
