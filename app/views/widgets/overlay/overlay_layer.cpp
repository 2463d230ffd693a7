/*
 * Keeps one overlay widget per window, made on demand as a direct child and kept the window's size
 * and above its other children. add reparents children and keeps their entries sorted by band.
 * _restack raises them in that order. _updateMask masks the layer to the union of its shown
 * children, hiding it when none shows. The window's Esc goes to the topmost scrim.
 */
#include "overlay_layer.h"

#include "overlay_scrim.h"

#include <QChildEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QRegion>

#include <algorithm>

namespace vlm::app {

OverlayLayer* OverlayLayer::of(QWidget* widget)
{
    QWidget* window = widget->window();
    // Direct children only, so a layer nested deeper in the window is not taken for this window's
    // layer.
    if (auto* layer = window->findChild<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly))
        return layer;
    return new OverlayLayer(window);
}

OverlayLayer::OverlayLayer(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("overlayLayer"));
    setGeometry(window->rect());
    window->installEventFilter(this);
    // The layer starts hidden; _updateMask shows it once a shown child covers something.
    hide();
}

void OverlayLayer::add(QWidget* child, Band band)
{
    // Drops an earlier entry for the same child, so adding it again moves it to the top of its
    // band. Also drops entries whose child was deleted, because their QPointer has become null.
    std::erase_if(_entries, [child](const Entry& entry) { return entry.child == child || !entry.child; });
    child->setParent(this);
    child->installEventFilter(this);
    _entries.push_back({child, band});
    // The sort is stable, so an entry added later stays above earlier ones in its band. Example:
    // dialog A is added, then banner B, giving the order B, A, so A is raised last and lies on
    // top.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.band < b.band; });
    _restack();
    _updateMask();
}

OverlayScrim* OverlayLayer::topmostScrim() const
{
    for (auto entry = _entries.rbegin(); entry != _entries.rend(); ++entry) {
        auto* scrim = qobject_cast<OverlayScrim*>(entry->child.data());
        // Skips scrims reparented elsewhere and scrims that are hidden, such as one being
        // discarded.
        if (scrim && scrim->parent() == this && scrim->isVisibleTo(this))
            return scrim;
    }
    return nullptr;
}

bool OverlayLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
        } else if (event->type() == QEvent::ChildAdded) {
            // A child added to the window would stack above the layer, so the layer raises itself
            // again.
            raise();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // The focus lies outside every dialog and sheet (or nowhere): Esc still ends the top one.
            if (OverlayScrim* top = topmostScrim()) {
                top->escape();
                // Consumed, so the window does not also handle this Esc.
                return true;
            }
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
        _updateMask();
        break;
    default:
        break;
    }
    return false;
}

void OverlayLayer::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    // A removed child no longer covers anything, so its area stops taking clicks.
    if (event->type() == QEvent::ChildRemoved)
        _updateMask();
}

void OverlayLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Scrims listen for this signal to fit themselves to the new size.
    emit resized(size());
}

void OverlayLayer::_restack()
{
    for (const auto& entry : _entries) {
        if (entry.child)
            entry.child->raise();
    }
    // Raises the layer itself above the window's other children.
    raise();
}

// Only the children's boxes take the mouse, so the shell under an empty part stays usable.
void OverlayLayer::_updateMask()
{
    QRegion covered;
    for (const auto& entry : _entries) {
        if (entry.child && entry.child->parent() == this && entry.child->isVisibleTo(this))
            covered += entry.child->geometry();
    }
    // With nothing shown, the layer hides so that no part of it takes the mouse.
    if (covered.isEmpty()) {
        clearMask();
        hide();
        return;
    }
    setMask(covered);
    show();
    raise();
}

}  // namespace vlm::app
