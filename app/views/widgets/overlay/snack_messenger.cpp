/*
 * Keeps one window's snack messages: a messenger is a child of the window's overlay layer, found
 * or made by of(), and holds one current entry with its SnackBar plus a deque of waiting entries.
 * Every way a message ends passes through _endCurrent, which drops the bar, runs the callbacks and
 * then lets _showNext pull the next live entry. The _isEnding flag holds the queue while callbacks
 * run. An entry whose owner is destroyed is forgotten by _forget without any callback.
 */
#include "snack_messenger.h"

#include "views/widgets/overlay/overlay_layer.h"
#include "views/widgets/overlay/snack_bar.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace vlm::app {

SnackMessenger* SnackMessenger::of(QWidget* widget)
{
    OverlayLayer* layer = OverlayLayer::of(widget);
    // Only a direct child counts, and the constructor parents each messenger to its layer, so
    // repeated calls for widgets of one window return the same messenger.
    if (auto* messenger = layer->findChild<SnackMessenger*>(QString(), Qt::FindDirectChildrenOnly))
        return messenger;
    return new SnackMessenger(layer);
}

SnackMessenger::SnackMessenger(OverlayLayer* layer) : QObject(layer), _layer(layer)
{
    _timer.setSingleShot(true);
    // The timer ends a message as closed, so onClosed runs just as for a dismiss.
    connect(&_timer, &QTimer::timeout, this, [this]() { _endCurrent(Ending::closed); });
    connect(layer, &OverlayLayer::resized, this, [this]() {
        if (!_bar)
            return;
        _bar->place(_area());
        // The page's own layout may move the widget kept clear only after the layer has resized.
        SnackBar* bar = _bar;
        // The bar is the context object, so the deferred call is dropped if the bar is deleted
        // first; the identity check skips it when another bar has replaced this one.
        QTimer::singleShot(0, bar, [this, bar]() {
            if (bar == _bar)
                bar->place(_area());
        });
    });
}

// A window that goes takes its messages with it; no callback runs then.
SnackMessenger::~SnackMessenger()
{
    delete _bar.data();
}

SnackMessenger::Id SnackMessenger::show(SnackMessage message)
{
    const Id id = _enqueue(std::move(message), false);
    // While _endCurrent runs callbacks, the queue waits; _endCurrent shows the next message itself
    // once they are done.
    if (!_current && !_isEnding)
        _showNext();
    return id;
}

SnackMessenger::Id SnackMessenger::showNow(SnackMessage message)
{
    const Id id = _enqueue(std::move(message), true);
    // The new entry is already at the front, so the _showNext inside _endCurrent picks it.
    if (_current)
        _endCurrent(Ending::closed);
    else if (!_isEnding)
        _showNext();
    return id;
}

SnackMessenger::Id SnackMessenger::interject(SnackMessage message)
{
    if (_current) {
        // The current entry goes back without its callbacks, and its owner watch stays connected,
        // so a destroyed owner still finds it in the queue.
        _timer.stop();
        _dropBar();
        _queue.push_front(std::move(*_current));
        _current.reset();
    }
    return showNow(std::move(message));
}

void SnackMessenger::removeCurrent()
{
    _endCurrent(Ending::closed);
}

void SnackMessenger::remove(Id id)
{
    if (_current && _current->id == id) {
        _endCurrent(Ending::closed);
        return;
    }
    const auto found = std::find_if(_queue.begin(), _queue.end(), [id](const Entry& entry) { return entry.id == id; });
    if (found == _queue.end())
        return;
    // The entry leaves the queue before onClosed runs, so the callback sees a queue without it.
    Entry entry = std::move(*found);
    _queue.erase(found);
    _runClosed(entry);
}

void SnackMessenger::clear()
{
    std::deque<Entry> queued;
    // Swapping first means the callbacks see an empty queue, and any message they show is kept
    // rather than cleared with the rest.
    queued.swap(_queue);
    _endCurrent(Ending::closed);
    for (Entry& entry : queued)
        _runClosed(entry);
}

SnackBar* SnackMessenger::currentBar() const
{
    return _bar;
}

SnackMessenger::Id SnackMessenger::_enqueue(SnackMessage message, bool atFront)
{
    Entry entry;
    // Ids start at 1 and rise by one, so the default 0 of an Entry never matches a real message.
    entry.id = ++_lastId;
    // isOwned records that an owner was given, so a null owner later means it was destroyed,
    // unlike a message that never had one.
    entry.isOwned = !message.owner.isNull();
    if (entry.isOwned) {
        const Id id = entry.id;
        // The watch captures the id, not the entry, since the entry moves between _queue and
        // _current.
        entry.ownerWatch = connect(message.owner, &QObject::destroyed, this, [this, id]() { _forget(id); });
    }
    entry.message = std::move(message);
    if (atFront)
        _queue.push_front(std::move(entry));
    else
        _queue.push_back(std::move(entry));
    return _lastId;
}

// The entry leaves the messenger before its callbacks run, so that they may show, remove or
// clear messages themselves; what they show waits until they are done, in queue order.
void SnackMessenger::_endCurrent(Ending ending)
{
    if (!_current)
        return;
    Entry entry = std::move(*_current);
    _current.reset();
    _timer.stop();
    _dropBar();
    // A callback may destroy the messenger with its window; self is then null and the rest is
    // skipped.
    QPointer<SnackMessenger> self(this);
    // Restoring the old value lets a callback that ends another message leave showing the next one
    // to the outermost _endCurrent.
    const bool wasEnding = std::exchange(_isEnding, true);
    if (ending == Ending::actionUsed && entry.message.onAction && (!entry.isOwned || entry.message.owner))
        entry.message.onAction();
    if (ending != Ending::silent)
        _runClosed(entry);
    if (!self)
        return;
    _isEnding = wasEnding;
    if (!_current && !_isEnding)
        _showNext();
}

void SnackMessenger::_dropBar()
{
    if (!_bar)
        return;
    // Disconnecting stops any signal the bar sends before deleteLater takes effect from ending the
    // next message.
    _bar->disconnect(this);
    _bar->hide();
    _bar->deleteLater();
    _bar = nullptr;
}

void SnackMessenger::_showNext()
{
    while (!_current && !_queue.empty()) {
        Entry entry = std::move(_queue.front());
        _queue.pop_front();
        // Entries whose owner has been destroyed are dropped here without callbacks.
        if (!entry.isOwned || entry.message.owner)
            _current = std::move(entry);
    }
    if (!_current)
        return;
    auto* bar = new SnackBar(_current->message);
    _layer->add(bar, OverlayLayer::Band::snacks);
    bar->place(_area());
    connect(bar, &SnackBar::actionTriggered, this, [this]() { _endCurrent(Ending::actionUsed); });
    connect(bar, &SnackBar::dismissRequested, this, [this]() { _endCurrent(Ending::closed); });
    bar->show();
    _bar = bar;
    // A kept message stays until it is removed or dismissed; others close after durationMs.
    if (!_current->message.isKept)
        _timer.start(_current->message.durationMs);
}

QSize SnackMessenger::_area() const
{
    QSize area = _layer->size();
    const QWidget* below = _current ? _current->message.keepAbove.data() : nullptr;
    // keepAbove counts only while visible in the layer's window; the height is cut to that
    // widget's top in layer coordinates, clamped to the layer: a 600-high layer over a widget
    // whose top is at 540 gives an area 540 high.
    if (below && below->isVisible() && below->window() == _layer->window())
        area.setHeight(std::clamp(_layer->mapFromGlobal(below->mapToGlobal(QPoint(0, 0))).y(), 0, area.height()));
    return area;
}

void SnackMessenger::_forget(Id id)
{
    if (_current && _current->id == id) {
        // The owner is gone, so neither callback runs; the next message still shows.
        _endCurrent(Ending::silent);
        return;
    }
    std::erase_if(_queue, [id](const Entry& entry) { return entry.id == id; });
}

void SnackMessenger::_runClosed(Entry& entry)
{
    // Disconnecting keeps a later destruction of the owner from calling _forget for an id that has
    // already left.
    disconnect(entry.ownerWatch);
    if (entry.message.onClosed && (!entry.isOwned || entry.message.owner))
        entry.message.onClosed();
}

}  // namespace vlm::app
