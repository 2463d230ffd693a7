#pragma once

#include <QObject>

class QSocketNotifier;

namespace vlm {

// Turns SIGTERM and SIGINT into a Qt signal on the UI thread (through a self-pipe), so a
// kill still runs the orderly teardown. Also ignores SIGPIPE: a write to a dead encoder
// must fail with EPIPE, not end the studio.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested();

private:
    QSocketNotifier* _notifier = nullptr;
};

}  // namespace vlm
