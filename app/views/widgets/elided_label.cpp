#include "elided_label.h"

#include "views/widgets/plain_tool_tip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

namespace vlm::app {

namespace {

constexpr int kMinimumWidth = 10;

}  // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == _fullText && !QLabel::text().isEmpty())
        return;
    _fullText = text;
    setAccessibleName(text);
    _elide();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    // Measured on the whole text, never on the cut one: the label's own hint for a cut text
    // falls a pixel or two short of it, and the label would stay cut when its row widens.
    const QMargins margins = contentsMargins();
    const int textWidth = fontMetrics().horizontalAdvance(_fullText) + 1;
    return {textWidth + margins.left() + margins.right() + 2 * margin(), QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {kMinimumWidth, QLabel::minimumSizeHint().height()};
}

bool ElidedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && isElided()) {
        // Shown on behalf of the window: the tip would take this label's own style sheet (a
        // text colour meant for the label's background) along with it.
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), _toolTipText(), window(), QRect(mapTo(window(), QPoint()), size()));
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A style sheet may make the font bold or larger after the text was cut.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        _elide();
        updateGeometry();
    }
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    _elide();
}

void ElidedLabel::_elide()
{
    const int available = std::max(contentsRect().width() - 2 * margin(), kMinimumWidth);
    const QString shown = fontMetrics().elidedText(_fullText, Qt::ElideRight, available);
    if (shown != QLabel::text())
        setText(shown);
    setToolTip(shown == _fullText ? QString() : _toolTipText());
}

QString ElidedLabel::_toolTipText() const
{
    // A plain label's text must stay literal in its tooltip too.
    return textFormat() == Qt::PlainText ? plainToolTip(_fullText) : _fullText;
}

}  // namespace vlm::app
