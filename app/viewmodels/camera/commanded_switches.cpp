/*
 * Remembers, per node and switch field, the last commanded value for kTrustMs. It also overlays
 * that value on node reports that contradict it. commanded records or renews an entry, and correct
 * rewrites a report in place and drops entries that are confirmed or expired.
 */
#include "commanded_switches.h"

#include <algorithm>

namespace vlm::app {

void CommandedSwitches::commanded(const std::string& nodeId, bool LocalCameraNode::*field, bool value, bool before,
                                  std::int64_t nowMs)
{
    const auto earlier = std::find_if(_switches.begin(), _switches.end(), [&](const Switch& s) {
        return s.nodeId == nodeId && s.field == field;
    });
    if (earlier != _switches.end()) {
        // Inside the window the first command's before carries over. Example: off to on at 0, then
        // on to off at 500, records value off with before off.
        if (earlier->untilMs >= nowMs)
            before = earlier->before;
        _switches.erase(earlier);
    }
    _switches.push_back({nodeId, field, value, before, nowMs + kTrustMs});
}

void CommandedSwitches::correct(LocalCameraNode& reported, std::int64_t nowMs)
{
    std::erase_if(_switches, [&](const Switch& s) {
        if (s.untilMs < nowMs)
            return true;
        if (s.nodeId != reported.id)
            return false;
        // A node whose camera is off refused to go on: its report stands.
        if (s.value && reported.cameraOff)
            return true;
        // An agreeing report ends the entry only when the value differs from before. When it is
        // back at before, the report may predate the commands, so the entry waits for expiry.
        if (reported.*s.field == s.value)
            return s.value != s.before;
        reported.*s.field = s.value;
        return false;
    });
}

}  // namespace vlm::app
