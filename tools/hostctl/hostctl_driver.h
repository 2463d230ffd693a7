#pragma once

#include "channels/event_channel.h"
#include "channels/messenger_pair.h"
#include "channels/method_channel.h"

#include <QElapsedTimer>
#include <QObject>

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace vlm {
class ChannelHosts;
}

namespace vlm::hostctl {

// Drives the three channel hosts from JSON lines and prints replies and events as JSON
// lines. Lines run one after another: a call waits for its reply, a wait lets events flow.
class HostctlDriver : public QObject {
    Q_OBJECT
public:
    HostctlDriver();
    ~HostctlDriver() override;

    // Input lines, in order; endOfInput() after the last.
    void addLine(const std::string& line);
    void endOfInput();

signals:
    void finished();

private:
    void runNext();
    void runLine(const std::string& line);
    void call(const std::string& channel, const std::string& method, const engine::EncodableValue& args);
    void print(const nlohmann::ordered_json& line);
    void finish();

    QElapsedTimer _clock;
    engine::MessengerPair _messengers;
    std::unique_ptr<ChannelHosts> _hosts;
    std::map<std::string, std::unique_ptr<engine::MethodChannel>> _methods;
    std::map<std::string, std::unique_ptr<engine::EventChannel>> _events;
    std::deque<std::string> _lines;
    bool _busy = false;
    bool _inputEnded = false;
    int _calls = 0;
};

}  // namespace vlm::hostctl
