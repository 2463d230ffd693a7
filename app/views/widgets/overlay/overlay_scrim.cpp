#include "overlay_scrim.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace vlm::app {
namespace {

constexpr int kDialogMargin = 24;
constexpr int kSheetMaxWidth = 640;

}  // namespace

OverlayScrim::OverlayScrim(QWidget* context, OverlayLayer::Band band)
{
    setObjectName(QStringLiteral("overlayScrim"));
    _opener = QApplication::focusWidget();
    OverlayLayer* layer = OverlayLayer::of(context);
    layer->add(this, band);
    setGeometry(layer->rect());
    connect(layer, &OverlayLayer::resized, this, [this](QSize size) {
        setGeometry(QRect(QPoint(0, 0), size));
        _place();
    });
    // A page that goes while its dialog is open takes the dialog with it, unanswered: the
    // flow that awaits it hears nothing and ends.
    if (context != window()) {
        connect(context, &QObject::destroyed, this, &OverlayScrim::discard);
    }
}

// A zero timer, not deleteLater: a deferred deletion waits for its own event-loop level, which
// a nested loop (a menu, a test's wait) never returns to, and a stale hidden dialog would stay.
void OverlayScrim::discard()
{
    const bool heldFocus = hasFocus() || isAncestorOf(QApplication::focusWidget());
    hide();
    if (heldFocus)
        _returnFocus();
    QTimer::singleShot(0, this, [this]() { delete this; });
}

void OverlayScrim::escape()
{
    if (!_panel) {
        emit dismissRequested();
        return;
    }
    // Unhandled by the panel, it comes up to this scrim's keyPressEvent.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(_panel, &press);
}

bool OverlayScrim::isTopmost() const
{
    return qobject_cast<OverlayLayer*>(parent()) && static_cast<OverlayLayer*>(parent())->topmostScrim() == this;
}

void OverlayScrim::_returnFocus()
{
    if (_opener && _opener->window() == window() && _opener->isVisible() && _opener->isEnabled()) {
        _opener->setFocus(Qt::OtherFocusReason);
        return;
    }
    auto* layer = qobject_cast<OverlayLayer*>(parent());
    OverlayScrim* top = layer ? layer->topmostScrim() : nullptr;
    if (!top)
        return;
    // Where the focus was in that dialog or sheet, else the scrim itself, so that Esc reaches it.
    QWidget* last = top->focusWidget();
    if (last && last->isVisible() && last->isEnabled())
        last->setFocus(Qt::OtherFocusReason);
    else
        top->setFocus(Qt::OtherFocusReason);
}

void OverlayScrim::setPanel(QWidget* panel, Placement placement)
{
    _panel = panel;
    _placement = placement;
    // A new parent hides a widget; the panel shows whenever the scrim does.
    panel->setParent(this);
    panel->show();
    panel->installEventFilter(this);
    connect(panel, &QObject::destroyed, this, &QObject::deleteLater);
    _place();
}

bool OverlayScrim::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _panel && event->type() == QEvent::LayoutRequest)
        _place();
    return QWidget::eventFilter(watched, event);
}

// Tab stays among the panel's controls: the page beneath is not reachable while it shows.
bool OverlayScrim::focusNextPrevChild(bool next)
{
    QWidget* start = QApplication::focusWidget();
    if (!start || !isAncestorOf(start)) {
        if (_panel)
            _panel->setFocus();
        return true;
    }
    QWidget* candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != start && isAncestorOf(candidate) && candidate->isVisibleTo(this) && candidate->isEnabled() &&
            (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != start);
    return true;
}

void OverlayScrim::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() != Qt::Key_Escape)
        return;
    if (isTopmost()) {
        emit dismissRequested();
        return;
    }
    // A lower dialog or sheet kept the focus: Esc is still for the one on top.
    auto* layer = qobject_cast<OverlayLayer*>(parent());
    if (OverlayScrim* top = layer ? layer->topmostScrim() : nullptr)
        top->escape();
}

void OverlayScrim::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!_panel || !_panel->geometry().contains(event->position().toPoint()))
        emit dismissRequested();
}

void OverlayScrim::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

void OverlayScrim::_place()
{
    if (!_panel)
        return;
    const QSize hint = _panel->sizeHint().expandedTo(_panel->minimumSizeHint());
    if (_placement == Placement::bottom) {
        const int width = std::min(this->width(), kSheetMaxWidth);
        // A sheet that asks for a share of the window says so with its minimum height.
        const int height = std::min(std::max(hint.height(), _panel->minimumHeight()), this->height());
        _panel->setGeometry((this->width() - width) / 2, this->height() - height, width, height);
        return;
    }
    const int width = std::min(hint.width(), std::max(0, this->width() - 2 * kDialogMargin));
    const int wanted = _panel->hasHeightForWidth() ? _panel->heightForWidth(width) : hint.height();
    const int height = std::min(std::max(wanted, hint.height()), std::max(0, this->height() - 2 * kDialogMargin));
    _panel->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

}  // namespace vlm::app
