#pragma once

#include <QObject>

#include <string>

class QSocketNotifier;

namespace vlm::hostctl {

// Reads standard input on the event loop and hands out whole lines.
class StdinLines : public QObject {
    Q_OBJECT
public:
    explicit StdinLines(QObject* parent = nullptr);

signals:
    void line(const std::string& text);
    void ended();

private:
    void readAvailable();

    QSocketNotifier* _notifier = nullptr;
    std::string _pending;
};

}  // namespace vlm::hostctl
