#pragma once

#include "views/widgets/overlay/snack_message.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <optional>

class QWidget;

namespace vlm::app {

class OverlayLayer;
class SnackBar;

// The transient messages of one window, shown one at a time as a SnackBar on the overlay
// layer's snacks band and kept in place as the window resizes. The next queued message
// shows when the current one goes.
class SnackMessenger : public QObject {
    Q_OBJECT
public:
    using Id = quint64;

    // The messenger of widget's window, made on first use. A flow that reports after an await
    // takes it before, as a QPointer: the page may be gone by then, the window not.
    static SnackMessenger* of(QWidget* widget);
    ~SnackMessenger() override;

    // Queues the message behind the current and the queued ones.
    Id show(SnackMessage message);
    // Shows the message at once in place of the current one; the queued ones wait behind it.
    Id showNow(SnackMessage message);
    // Shows the message at once; the current one waits at the head of the queue, unclosed, and
    // shows again after it.
    Id interject(SnackMessage message);
    // The current message goes and the next one shows.
    void removeCurrent();
    // That message goes, shown or queued; an id that is gone changes nothing.
    void remove(Id id);
    // Every message goes, the shown one and the queued ones.
    void clear();

    // The bar on screen, if any.
    SnackBar* currentBar() const;

private:
    struct Entry {
        Id id = 0;
        SnackMessage message;
        bool isOwned = false;
        QMetaObject::Connection ownerWatch;
    };
    enum class Ending { closed, actionUsed, silent };

    explicit SnackMessenger(OverlayLayer* layer);
    Id _enqueue(SnackMessage message, bool atFront);
    void _endCurrent(Ending ending);
    void _dropBar();
    void _showNext();
    void _forget(Id id);
    // Where the bar is placed: the layer, above the current message's keepAbove widget.
    QSize _area() const;
    static void _runClosed(Entry& entry);

    OverlayLayer* _layer = nullptr;
    std::optional<Entry> _current;
    std::deque<Entry> _queue;
    QPointer<SnackBar> _bar;
    QTimer _timer;
    Id _lastId = 0;
    bool _isEnding = false;
};

}  // namespace vlm::app
