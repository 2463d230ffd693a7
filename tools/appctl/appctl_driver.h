#pragma once

#include "view_model_adapter.h"

#include "channels/messenger_pair.h"
#include "hand_over_clock.h"
#include "util/provider_container.h"

#include <QElapsedTimer>
#include <QObject>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vlm {
class ChannelHosts;
}

namespace vlm::appctl {

// Runs the studio's view models on the real channel hosts in this process, without a window:
// operations and state requests come as JSON lines, results, state changes and log lines go
// out as JSON lines. A line waits for the previous operation unless that one ran async.
class AppctlDriver : public QObject {
    Q_OBJECT
public:
    // With `monitorSize` the studio monitor is shown in a window of that size.
    explicit AppctlDriver(std::optional<QSize> monitorSize = {});
    ~AppctlDriver() override;

    // Input lines, in order; endOfInput() after the last.
    void addLine(const std::string& line);
    void endOfInput();

signals:
    void finished();

private:
    void _runNext();
    void _runLine(const std::string& line);
    QCoro::Task<> _runOperation(ViewModelAdapter* adapter, std::string operation, Json arguments, bool isAsync);
    void _reportChanges(ViewModelAdapter& adapter);
    ViewModelAdapter* _adapterNamed(const std::string& name) const;
    void _print(Json line);
    void _finish();

    QElapsedTimer _clock;
    engine::MessengerPair _messengers;
    // The host's side of the channels, timing the program pictures that reach it.
    hostctl::HandOverClock _handOvers;
    std::unique_ptr<ChannelHosts> _hosts;
    app::ProviderContainer _providers;
    std::vector<std::unique_ptr<ViewModelAdapter>> _adapters;
    std::deque<std::string> _lines;
    bool _busy = false;
    bool _inputEnded = false;
    bool _finished = false;
};

}  // namespace vlm::appctl
