/*
 * Builds the Levels card: a title over three LevelSlider rows for microphone volume, microphone
 * boost and playlist volume, stacked in one column. Each slider sends every user move through
 * valueMoved straight to the matching BroadcastViewModel setter. setValues pushes model values
 * back into the sliders. percentCut and boostText turn slider values into the label texts the
 * sliders show.
 */
#include "levels_card.h"

#include "l10n/app_localizations.h"
#include "viewmodels/broadcast_view_model.h"
#include "views/widgets/level_slider.h"
#include "views/screens/radio/radio_style.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace vlm::app {

LevelsCard::LevelsCard(BroadcastViewModel& viewModel, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("levelsCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(RadioStyle::title(AppLocalizations::copy(QStringLiteral("Levels"), QStringLiteral("ระดับเสียง")), this));
    _mic = new LevelSlider(AppLocalizations::copy(QStringLiteral("Mic"), QStringLiteral("ไมค์")), GlyphIcon::Kind::mic, 0.0,
                           1.0, RadioStyle::kPurple, &LevelsCard::percentCut, {}, this);
    _mic->setObjectName(QStringLiteral("micVolumeSlider"));
    // The lambda keeps a reference to viewModel, so the view model must outlive this card and its
    // sliders.
    connect(_mic, &LevelSlider::valueMoved, this, [&viewModel](double value) { viewModel.setMicVolume(value); });
    layout->addWidget(_mic);
    // Boost runs from 1.0 to 8.0, unlike the 0.0 to 1.0 of the two volumes, and it is the only
    // slider given a help text.
    _boost = new LevelSlider(AppLocalizations::copy(QStringLiteral("Mic Boost"), QStringLiteral("เพิ่มเสียงไมค์")),
                             GlyphIcon::Kind::equalizer, 1.0, 8.0, RadioStyle::kRed, &LevelsCard::boostText,
                             AppLocalizations::copy(QStringLiteral("Built-in mic boost (1× = natural, 3× = default)"),
                                                    QStringLiteral("เพิ่มเสียงไมค์ในตัว (1× = เสียงธรรมชาติ, 3× = ค่าเริ่มต้น)")),
                             this);
    _boost->setObjectName(QStringLiteral("micBoostSlider"));
    connect(_boost, &LevelSlider::valueMoved, this, [&viewModel](double value) { viewModel.setMicBoost(value); });
    layout->addWidget(_boost);
    _playlist = new LevelSlider(AppLocalizations::copy(QStringLiteral("Playlist"), QStringLiteral("เพลย์ลิสต์")),
                                GlyphIcon::Kind::musicQueue, 0.0, 1.0, RadioStyle::kGreen, &LevelsCard::percentCut, {},
                                this);
    _playlist->setObjectName(QStringLiteral("playlistVolumeSlider"));
    connect(_playlist, &LevelSlider::valueMoved, this, [&viewModel](double value) { viewModel.setPlaylistVolume(value); });
    layout->addWidget(_playlist);
}

// Expects each value in the range the constructor gave its slider: 0 to 1 for the two volumes and
// 1 to 8 for boost.
void LevelsCard::setValues(double micVolume, double micBoost, double playlistVolume)
{
    _mic->setValue(micVolume);
    _boost->setValue(micBoost);
    _playlist->setValue(playlistVolume);
}

QString LevelsCard::percentCut(double value)
{
    // NaN and infinities show as 0% rather than as a meaningless number.
    if (!std::isfinite(value))
        return QStringLiteral("0%");
    // Truncates toward zero instead of rounding: 0.999 gives 99%, 0.5 gives 50% and -0.004 gives
    // 0%.
    return QString::number(static_cast<long long>(std::trunc(value * 100))) + QStringLiteral("%");
}

QString LevelsCard::boostText(double value)
{
    // Keeps one decimal, rounded: 3.0 gives 3.0x and 2.96 also gives 3.0x.
    return QString::number(value, 'f', 1) + QStringLiteral("x");
}

}  // namespace vlm::app
