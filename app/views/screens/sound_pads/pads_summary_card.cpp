#include "views/screens/sound_pads/pads_summary_card.h"

#include "models/sound_pad.h"
#include "theme/view_style.h"
#include "views/screens/sound_pads/sound_pad_texts.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

QWidget* padsMiniStat(QWidget* parent, const QString& name, QLabel** icon, QLabel** value)
{
    auto* pill = new QWidget(parent);
    pill->setObjectName(name);
    pill->setMinimumHeight(32);
    auto* layout = new QHBoxLayout(pill);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setSpacing(4);
    *icon = new QLabel(pill);
    *value = new QLabel(pill);
    (*value)->setObjectName(name + QStringLiteral("Value"));
    (*value)->setFont(ViewStyle::monospace(1.0, QFont::Bold));
    layout->addWidget(*icon);
    layout->addWidget(*value);
    return pill;
}

// The pill shows only an icon and a number; its tooltip and accessible name say what it counts.
void paintPadsMiniStat(QWidget* pill, QLabel* icon, QLabel* value, GlyphIcon::Kind kind, int count, QRgb accent,
                       const QString& name)
{
    pill->setToolTip(name);
    pill->setAccessibleName(name);
    const QRgb color = count == 0 ? ViewStyle::kGrey : accent;
    icon->setPixmap(GlyphIcon::pixmap(kind, ViewStyle::color(color), 14));
    value->setText(QString::number(count));
    ViewStyle::setCss(value, QStringLiteral("color: %1;").arg(ViewStyle::css(color)));
    ViewStyle::setCss(pill, QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                                .arg(pill->objectName(), ViewStyle::css(color, 0.12)));
}

}  // namespace

PadsSummaryCard::PadsSummaryCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("padsSummaryCard"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout();
    auto* title = new QLabel(SoundPadTexts::soundPads(), this);
    title->setFont(ViewStyle::scaled(title->font(), 1.2, QFont::Bold));
    texts->addWidget(title);
    _loaded = ViewStyle::caption(QString(), this);
    _loaded->setObjectName(QStringLiteral("padsLoadedLine"));
    texts->addWidget(_loaded);
    layout->addLayout(texts, 1);
    layout->addWidget(padsMiniStat(this, QStringLiteral("playingStat"), &_playingIcon, &_playing));
    layout->addWidget(padsMiniStat(this, QStringLiteral("loopingStat"), &_loopingIcon, &_looping));
    setCounts(0, 0, 0);
}

void PadsSummaryCard::setCounts(int loadedCount, int playingCount, int loopingCount)
{
    _loaded->setText(SoundPadTexts::loadedSummary(loadedCount, SoundPad::kCount));
    paintPadsMiniStat(_playing->parentWidget(), _playingIcon, _playing, GlyphIcon::Kind::play, playingCount,
                      ViewStyle::kPurple, SoundPadTexts::padsPlaying(playingCount));
    paintPadsMiniStat(_looping->parentWidget(), _loopingIcon, _looping, GlyphIcon::Kind::repeatOne, loopingCount,
                      ViewStyle::kTeal, SoundPadTexts::padsLooping(loopingCount));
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
