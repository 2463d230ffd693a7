#include "views/screens/camera/node/overlay_chip.h"

#include "theme/app_theme.h"
#include "views/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vlm::app {

namespace {

constexpr int kChipIconSize = 16;

QString chipRgba(const QColor& color, double alpha)
{
    return QStringLiteral("chipRgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(static_cast<int>(alpha * 255));
}

}  // namespace

OverlayChip::OverlayChip(const QString& label, std::optional<GlyphIcon::Kind> icon, const QColor& color,
                         QWidget* parent)
    : QFrame(parent), _color(color)
{
    setObjectName(QStringLiteral("overlayChip"));
    setStyleSheet(QStringLiteral("QFrame#overlayChip { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(chipRgba(Qt::black, 0.45), chipRgba(color, 0.70)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    if (icon) {
        auto* mark = new QLabel(this);
        mark->setPixmap(GlyphIcon::pixmap(*icon, color, kChipIconSize));
        mark->setFixedSize(kChipIconSize, kChipIconSize);
        row->addWidget(mark);
    }
    _label = new ElidedLabel(this);
    _label->setTextFormat(Qt::PlainText);
    QFont font = AppTheme::font(TextRole::labelLarge, 700);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    _label->setFont(font);
    _label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(color.name()));
    _label->setFullText(label);
    row->addWidget(_label, 1);
}

void OverlayChip::setLabel(const QString& label)
{
    _label->setFullText(label);
}

QString OverlayChip::label() const
{
    return _label->fullText();
}

}  // namespace vlm::app
