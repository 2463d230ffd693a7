#pragma once

#include "platform/event_stream.h"
#include "support/finish_task.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <string>
#include <variant>
#include <vector>

namespace vlm::test {

// One item of a decoded stream: an event, or the code of an error item.
template <typename Event>
using StreamItem = std::variant<Event, std::string>;

// Everything an event stream delivers, in order, with the messages of its error items.
template <typename Event>
struct StreamRecorder {
    explicit StreamRecorder(app::EventStream<Event>& stream)
        : subscription(stream.subscribe([this](const Event& event) { items.emplace_back(event); },
                                        [this](const app::PayloadError& error) {
                                            items.emplace_back(error.code);
                                            messages.push_back(error.message);
                                        }))
    {
    }
    std::vector<StreamItem<Event>> items;
    std::vector<std::string> messages;
    app::EventSubscription subscription;
};

}  // namespace vlm::test
