/*
 * Builds the preset sheet's content once, from the list it is given. Under the sheet handle it
 * shows either an icon with a note and a hint when the list is empty, or a title over a scroll
 * list holding one SheetRow per preset. Each row's chosen signal is re-sent as presetChosen with
 * that row's preset.
 */
#include "views/screens/sound_pads/preset_picker.h"

#include "theme/view_style.h"
#include "views/screens/sound_pads/sheet_row.h"
#include "views/screens/sound_pads/sound_pad_texts.h"
#include "views/widgets/glyph_icon.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vlm::app {

PresetPicker::PresetPicker(std::vector<SoundPreset> presets, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("presetPicker"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(sheetHandle(this), 0, Qt::AlignHCenter);
    // With no presets the constructor returns here, so no rows exist and rows() gives an empty
    // list.
    if (presets.empty()) {
        auto* icon = new QLabel(this);
        icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::folderOff, ViewStyle::color(ViewStyle::kGrey), 40));
        layout->addWidget(icon, 0, Qt::AlignHCenter);
        layout->addWidget(ViewStyle::centredLabel(SoundPadTexts::noBundledPresets(), QStringLiteral("noPresetsTitle"), this,
                                                  QStringLiteral("font-weight: bold;")));
        layout->addWidget(ViewStyle::centredLabel(SoundPadTexts::addBundledPresetsHint(), QStringLiteral("noPresetsHint"),
                                                  this, QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey))));
        return;
    }
    auto* title = new QLabel(SoundPadTexts::bundledPresets(), this);
    title->setFont(ViewStyle::scaled(title->font(), 1.1, QFont::Bold));
    layout->addWidget(title);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const SoundPreset& preset : presets) {
        auto* row = new SheetRow(GlyphIcon::Kind::equalizer, ViewStyle::kPurple, preset.name, preset.fileName(), list);
        // The preset is captured by value, so each signal carries its own copy after the
        // constructor's vector is gone.
        connect(row, &SheetRow::chosen, this, [this, preset]() { emit presetChosen(preset); });
        rows->addWidget(row);
    }
    scroll->setWidget(list);
    // The list keeps its natural height up to kListMaximumHeight: five rows of 50 give 250 with no
    // scrolling, ten rows give 360 and scroll.
    scroll->setFixedHeight(std::min(list->sizeHint().height(), kListMaximumHeight));
    layout->addWidget(scroll);
}

QList<SheetRow*> PresetPicker::rows() const
{
    // The search is recursive, so it finds the rows inside the scroll area's list widget.
    return findChildren<SheetRow*>();
}

}  // namespace vlm::app
