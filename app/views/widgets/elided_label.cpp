#include "elided_label.h"

#include <QFontMetrics>

namespace vlm::app {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == _fullText && !QLabel::text().isEmpty())
        return;
    _fullText = text;
    _elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {10, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    _elide();
}

void ElidedLabel::_elide()
{
    const int available = std::max(width(), 10);
    setText(fontMetrics().elidedText(_fullText, Qt::ElideRight, available));
}

}  // namespace vlm::app
