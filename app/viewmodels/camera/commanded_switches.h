#pragma once

#include "models/camera/local_camera_node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vlm::app {

// What this Main last told each node to switch on or off, for a short while. A node reports
// its state after every change, so a report written before the node carried out a command
// can arrive after the command was sent; it must not undo the command (nor take the node off
// program), and the node's next report confirms or corrects it.
class CommandedSwitches {
public:
    static constexpr std::int64_t kTrustMs = 2000;

    // `before` is what this Main believed the node had when it sent the command.
    void commanded(const std::string& nodeId, bool LocalCameraNode::*field, bool value, bool before,
                   std::int64_t nowMs);
    // Keeps the commanded values a report contradicts within the window. A report that agrees
    // ends the wait for that value, unless the commands of the window brought the value back
    // to where it was: a report from before them agrees just as well.
    void correct(LocalCameraNode& reported, std::int64_t nowMs);

private:
    struct Switch {
        std::string nodeId;
        bool LocalCameraNode::*field = nullptr;
        bool value = false;
        // The value before the first command of the window.
        bool before = false;
        std::int64_t untilMs = 0;
    };
    std::vector<Switch> _switches;
};

}  // namespace vlm::app
