#pragma once

#include "support/hostctl_process.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vlm::testing {

using Json = nlohmann::json;

using test::HostctlProcess;

// The recording channel's events among the lines, in order of arrival.
inline std::vector<Json> recordingEvents(const std::vector<Json>& lines)
{
    std::vector<Json> events;
    for (const Json& line : lines) {
        if (line.is_object() && line.value("event", "") == "recording" && line.contains("data")) {
            events.push_back(line["data"]);
        }
    }
    return events;
}

// The reply line of the call with this method, counting from 1 among calls of that method.
inline const Json* replyOf(const std::vector<Json>& lines, const std::string& method, int occurrence = 1)
{
    for (const Json& line : lines) {
        if (line.is_object() && line.contains("reply") && line.value("method", "") == method &&
            --occurrence == 0) {
            return &line;
        }
    }
    return nullptr;
}

inline std::string call(const std::string& method, const Json& args = Json::object())
{
    return Json{{"channel", "recording"}, {"method", method}, {"args", args}}.dump();
}

inline std::string wait(int milliseconds)
{
    return Json{{"wait", milliseconds}}.dump();
}

}  // namespace vlm::testing
