/*
 * Shows a message pill over the parent. setMessage and the parent's resize events both go through
 * _place(), which sizes the pill to its text within the parent and centres it kTopOffset px below
 * the parent's top.
 */
#include "toast_banner.h"

#include <QEvent>

namespace vlm::app {

ToastBanner::ToastBanner(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("toast"));
    // Clicks pass through to the widgets underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setWordWrap(false);
    setStyleSheet(QStringLiteral("QLabel#toast { background: rgba(30, 30, 40, 235); color: white;"
                                 " border-radius: 18px; padding: 8px 18px; }"));
    // The parent is dereferenced here, so it must not be null.
    parent->installEventFilter(this);
    hide();
}

void ToastBanner::setMessage(const QString& message)
{
    if (message.isEmpty()) {
        hide();
        return;
    }
    setText(message);
    // Placed after setText, so sizeHint already measures the new text.
    _place();
    show();
    raise();
}

bool ToastBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        _place();
    return QLabel::eventFilter(watched, event);
}

void ToastBanner::_place()
{
    const auto* host = parentWidget();
    // The hint width is capped at the parent's width minus 16 px on each side and never goes below
    // 0: a 300 px hint in a 200 px parent gives 168.
    const int width = std::min(sizeHint().width(), std::max(0, host->width() - 32));
    resize(width, sizeHint().height());
    move((host->width() - width) / 2, kTopOffset);
}

}  // namespace vlm::app
