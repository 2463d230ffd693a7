#pragma once

#include "support/line_process.h"

#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace vlm::test {

// velmorant-appctl as a child process with its own preferences folder and home, on the null
// audio device, optionally run through a prefix (such as ip netns exec NAME).
class AppctlProcess {
public:
    using Json = nlohmann::json;

    // With a display, the studio monitor shows in a window of kMonitorSize on it.
    static constexpr const char* kMonitorSize = "656x385";
    explicit AppctlProcess(const QStringList& prefix = {}, const std::optional<QString>& monitorDisplay = {});

    bool isStarted() const { return _isStarted; }
    QString configDir() const { return _folder.path() + "/config"; }
    QString preferencesPath() const { return configDir() + "/preferences.json"; }

    // Quits as the studio does (its saves flushed) and starts again on the same preferences and
    // home; false when either step failed.
    bool restart(int timeoutMs = 10000);
    // Kills it outright (no save flushed, nothing said to its peers) and starts it again on the
    // same preferences and home; false when either step failed.
    bool killAndStart(int timeoutMs = 10000);

    void send(const Json& line);
    // The index of the first output line from fromIndex on that satisfies the predicate, or -1.
    int waitFor(const std::function<bool(const Json&)>& predicate, int timeoutMs, int fromIndex = 0);
    // Asks for a view model's state and waits for it; null when none came.
    Json state(const std::string& viewModel, int timeoutMs = 5000);
    // Asks for a view model's state until it satisfies the predicate; the last state seen
    // (null when none came) once it does or the time is up. A predicate that looks up keys which
    // may not be there yet (a node not heard yet) takes the state by value: a lookup on a
    // mutable copy reads null, where a const lookup of a missing key is undefined.
    Json stateWhen(const std::string& viewModel, const std::function<bool(const Json&)>& predicate,
                   int timeoutMs = 30000);
    // Runs an operation and waits for its result line; the line, or null on time-out.
    Json call(const std::string& viewModel, const std::string& operation, const Json& arguments = Json::object(),
              int timeoutMs = 10000);
    std::vector<Json> output();
    LineProcess& process() { return _process; }

private:
    QTemporaryDir _folder;
    QStringList _command;
    LineProcess _process;
    bool _isStarted = false;
};

}  // namespace vlm::test
