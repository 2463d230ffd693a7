#include "commanded_switches.h"

#include <algorithm>

namespace vlm::app {

void CommandedSwitches::commanded(const std::string& nodeId, bool LocalCameraNode::*field, bool value,
                                  std::int64_t nowMs)
{
    std::erase_if(_switches, [&](const Switch& s) { return s.nodeId == nodeId && s.field == field; });
    _switches.push_back({nodeId, field, value, nowMs + kTrustMs});
}

void CommandedSwitches::correct(LocalCameraNode& reported, std::int64_t nowMs)
{
    std::erase_if(_switches, [&](const Switch& s) {
        if (s.untilMs < nowMs)
            return true;
        if (s.nodeId != reported.id)
            return false;
        // A node whose camera is off refused to go on: its report stands.
        if (reported.*s.field == s.value || (s.value && reported.cameraOff))
            return true;
        reported.*s.field = s.value;
        return false;
    });
}

}  // namespace vlm::app
