#include "update_dialog_content.h"

#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

namespace {

// Room left around the dialog on a screen narrower than it would like.
constexpr int kScreenMargin = 96;

}  // namespace

UpdateDialogContent::UpdateDialogContent(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("updateDialogContent"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    auto* inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("updateDialogColumn"));
    _column = new QVBoxLayout(inner);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    setWidget(inner);
    viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    // A line shown or hidden, or a text that changed, asks the dialog for a new size.
    inner->installEventFilter(this);
}

QSize UpdateDialogContent::sizeHint() const
{
    const QRect available = screen()->availableGeometry();
    const int width = std::min(kPreferredWidth, available.width() - kScreenMargin);
    const QWidget* inner = widget();
    const int wanted = inner->hasHeightForWidth() ? inner->heightForWidth(width) : inner->sizeHint().height();
    const int height = std::min(wanted, available.height() * 2 / 5);
    // A column taller than the area takes a scroll bar, which narrows it.
    const int scrollBar = wanted > height ? verticalScrollBar()->sizeHint().width() : 0;
    return {width + scrollBar, height};
}

bool UpdateDialogContent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace vlm::app
