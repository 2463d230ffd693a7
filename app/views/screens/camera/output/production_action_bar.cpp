/*
 * Builds the four production buttons inside a BreakpointRow and drives them from one Values
 * snapshot. setValues stores the callbacks that the click handlers call and redraws each button's
 * text, tooltip, icon and enabled state from the flags. The constructor applies an empty Values,
 * so every button starts disabled until a caller gives it both a can-flag and an action.
 */
#include "views/screens/camera/output/production_action_bar.h"

#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/output/breakpoint_row.h"
#include "views/screens/camera/output/output_texts.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/theme_button.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// The whole label also goes to the tooltip, since the button may be narrowed below its text width.
void dressProductionButton(QPushButton* button, const QString& label, GlyphIcon::Kind icon, bool enabled,
                           QRgb iconColour)
{
    button->setText(buttonLabel(label));
    button->setToolTip(label);
    button->setIcon(GlyphIcon::icon(icon, QColor::fromRgba(iconColour)));
    button->setEnabled(enabled);
    // A zero minimum width and an Ignored horizontal policy let the row's stretch set widths, so
    // the four buttons stay equal even when their labels differ in length.
    button->setMinimumWidth(0);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

}  // namespace

ProductionActionBar::ProductionActionBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _row = new BreakpointRow(kRowBreakpoint, 8, this);
    layout->addWidget(_row);
    _mic = themeButton(ButtonKind::outlined, QString(), _row);
    _preview = themeButton(ButtonKind::outlined, QString(), _row);
    _cut = themeButton(ButtonKind::outlined, QString(), _row);
    _live = themeButton(ButtonKind::filled, QString(), _row);
    for (QPushButton* button : {_mic, _preview, _cut, _live})
        _row->addWidget(button);
    // Each handler reads _values at click time, so setValues can swap callbacks without
    // reconnecting; a missing callback makes the click do nothing.
    connect(_mic, &QPushButton::clicked, this, [this]() { if (_values.onMic) _values.onMic(); });
    connect(_preview, &QPushButton::clicked, this, [this]() { if (_values.onPreview) _values.onPreview(); });
    connect(_cut, &QPushButton::clicked, this, [this]() { if (_values.onCut) _values.onCut(); });
    connect(_live, &QPushButton::clicked, this, [this]() { if (_values.onLive) _values.onLive(); });
    setValues({});
}

void ProductionActionBar::setValues(Values values)
{
    _values = std::move(values);
    const QRgb accent = CameraPalette::kAccent;
    // The icon shows the action, not the state: micOn true gives the micOff icon beside Stop mic.
    dressProductionButton(_mic, OutputTexts::mic(_values.micOn),
                          _values.micOn ? GlyphIcon::Kind::micOff : GlyphIcon::Kind::mic,
                          _values.canMic && bool(_values.onMic), accent);
    dressProductionButton(_preview, OutputTexts::previewButton(_values.previewing),
                          _values.previewing ? GlyphIcon::Kind::eyeOff : GlyphIcon::Kind::eye,
                          _values.canPreview && bool(_values.onPreview), accent);
    dressProductionButton(_cut, OutputTexts::cut(), GlyphIcon::Kind::compareArrows,
                          _values.canCut && bool(_values.onCut), accent);
    // The filled live button gets an opaque white icon instead of the accent used on the outlined
    // three.
    dressProductionButton(_live, OutputTexts::liveButton(_values.programLive),
                          _values.programLive ? GlyphIcon::Kind::stop : GlyphIcon::Kind::broadcast,
                          _values.canLive && bool(_values.onLive), 0xFFFFFFFF);
}

// Follows the inner row's current direction, which changes only on resize.
bool ProductionActionBar::isOneRow() const
{
    return _row->isRow();
}

}  // namespace vlm::app
