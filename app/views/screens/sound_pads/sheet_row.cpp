/*
 * Provides a clickable sheet row and the grey handle shown at the top of sheets. The row puts its
 * icon left of a text column holding the title and, only when the subtitle is non-empty, a caption
 * below it; the column takes the spare width.
 */
#include "views/screens/sound_pads/sheet_row.h"

#include "theme/view_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vlm::app {

SheetRow::SheetRow(GlyphIcon::Kind icon, QRgb iconColor, const QString& title, const QString& subtitle, QWidget* parent)
    : QFrame(parent), _title(title)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->setSpacing(14);
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(GlyphIcon::pixmap(icon, ViewStyle::color(iconColor), 22));
    layout->addWidget(iconLabel);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(new QLabel(title, this));
    if (!subtitle.isEmpty())
        texts->addWidget(ViewStyle::caption(subtitle, this));
    layout->addLayout(texts, 1);
}

void SheetRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Chosen only on a left-button release inside the row, so dragging off the row before
    // releasing does not choose it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit chosen();
}

QWidget* sheetHandle(QWidget* parent)
{
    auto* handle = new QWidget(parent);
    handle->setObjectName(QStringLiteral("sheetHandle"));
    handle->setFixedSize(40, 4);
    // A plain QWidget paints its style sheet background only with this attribute set.
    handle->setAttribute(Qt::WA_StyledBackground);
    handle->setStyleSheet(QStringLiteral("#sheetHandle { background: %1; border-radius: 2px; }")
                              .arg(ViewStyle::css(ViewStyle::kGrey, 0.35)));
    return handle;
}

}  // namespace vlm::app
