/*
 * Puts a message bar over the bottom of a host widget and keeps only the newest one. The static
 * show() first clears the host's bars, then builds a new one as a direct child of the host. The
 * constructor lays out the label and the optional action button, then watches the host so _place()
 * can keep the bar centred near the host's bottom edge on every resize. A bar with an action
 * closes when the action is clicked; a bar without one closes after kPlainDurationMs.
 */
#include "snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace vlm::app {

SnackBar* SnackBar::show(QWidget* host, const QString& text, const QString& actionLabel,
                         std::function<void()> onAction)
{
    // Clearing first means bars never stack: each earlier bar is hidden at once, so only the new
    // one shows.
    removeAll(host);
    auto* bar = new SnackBar(host, text, actionLabel, std::move(onAction));
    // QFrame::show is named outright because the static show() hides the inherited one.
    bar->QFrame::show();
    bar->raise();
    return bar;
}

void SnackBar::removeAll(QWidget* host)
{
    // Only direct children are found, so a bar that belongs to a nested widget stays. hide() takes
    // the bar off screen at once, and deleteLater() frees it later in the event loop.
    for (auto* bar : host->findChildren<SnackBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        bar->hide();
        bar->deleteLater();
    }
}

SnackBar::SnackBar(QWidget* host, const QString& text, const QString& actionLabel, std::function<void()> onAction)
    : QFrame(host), _onAction(std::move(onAction))
{
    setObjectName(QStringLiteral("snackBar"));
    setStyleSheet(QStringLiteral("QFrame#snackBar { background: #323232; border-radius: 6px; }"
                                 "QLabel { color: white; }"
                                 "QPushButton { color: #A29BFE; background: transparent; border: none;"
                                 " font-weight: bold; padding: 4px 8px; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 8, 10);
    _label = new QLabel(text, this);
    _label->setObjectName(QStringLiteral("snackBarText"));
    _label->setWordWrap(true);
    layout->addWidget(_label, 1);
    if (!actionLabel.isEmpty()) {
        _action = new QPushButton(actionLabel, this);
        _action->setObjectName(QStringLiteral("snackBarAction"));
        _action->setCursor(Qt::PointingHandCursor);
        layout->addWidget(_action);
        // deleteLater() only schedules the deletion, so the bar still exists when _onAction runs
        // after it.
        connect(_action, &QPushButton::clicked, this, [this]() {
            hide();
            deleteLater();
            if (_onAction)
                _onAction();
        });
    } else {
        // The bar is the timer's context, so a bar removed early by a newer one takes its pending
        // timeout with it.
        QTimer::singleShot(kPlainDurationMs, this, [this]() {
            hide();
            deleteLater();
        });
    }
    // The filter goes on the host, not on the bar, so the bar receives the host's resize events.
    host->installEventFilter(this);
    _place();
}

QString SnackBar::text() const
{
    return _label->text();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        _place();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::_place()
{
    const auto* host = parentWidget();
    // The bar keeps a 12 px margin on each side and is at most 640 px wide: a 500 px host gives
    // 476, a 1000 px host gives 640. The height comes from heightForWidth when the wrapping layout
    // reports one, otherwise from sizeHint, and the bar sits 12 px above the host's bottom.
    const int width = std::min(host->width() - 24, 640);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((host->width() - width) / 2, host->height() - height - 12, width, height);
}

}  // namespace vlm::app
