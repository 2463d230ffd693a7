/*
 * Lays out one header line: a tower glyph in the accent colour, a bold plain-text title that takes
 * the spare width, then any trailing widgets. title() reads the text back from the label.
 */
#include "views/screens/camera/panels/panel_section_header.h"

#include "views/screens/camera/cards/camera_palette.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vlm::app {

PanelSectionHeader::PanelSectionHeader(QWidget* parent) : QWidget(parent), _title(new QLabel(this))
{
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(4, 0, 0, 0);
    _row->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::tower, QColor::fromRgba(CameraPalette::kAccent), 18));
    _row->addWidget(icon);
    _title->setTextFormat(Qt::PlainText);
    _title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    _row->addWidget(_title, 1);
}

void PanelSectionHeader::setTitle(const QString& title)
{
    _title->setText(title);
}

QString PanelSectionHeader::title() const
{
    return _title->text();
}

void PanelSectionHeader::setTrailing(QWidget* trailing)
{
    // Reparenting hands ownership to the header. Each call appends another widget, and earlier
    // trailing widgets stay in place.
    trailing->setParent(this);
    _row->addWidget(trailing);
}

}  // namespace vlm::app
