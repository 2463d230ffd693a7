/*
 * Shared fixture for the BroadcastViewModel tests, owning a FakeHost, a BroadcastBridge on its
 * messenger, in-memory preferences and the auto-reconnect flag. The view model is built only when
 * a test calls create or createAndSettle. Values saved with store beforehand are therefore what
 * the model's load reads.
 */
#pragma once

#include "app/bridges/bridge_test_support.h"
#include "support/fake_host.h"
#include "qstring_printer.h"

#include "platform/memory_preferences.h"
#include "viewmodels/broadcast_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vlm::app {

// A broadcast view model on a scripted host and an in-memory store.
class BroadcastViewModelTest : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;

    BroadcastViewModel& create()
    {
        // The lambda reads autoReconnect each time it is called, so a test may change the flag
        // after creating the model. viewModel is the last member, so it is destroyed before the
        // bridge and preferences it was given.
        viewModel = std::make_unique<BroadcastViewModel>(bridge, preferences, [this]() { return autoReconnect; });
        return *viewModel;
    }

    // Creates the view model and lets the six sound settings of its load reach the host.
    BroadcastViewModel& createAndSettle()
    {
        create();
        // Waiting for six calls and then clearing them leaves the call log holding only the test's
        // own calls.
        EXPECT_TRUE(test::waitUntil([this]() { return host.calls().size() >= 6; }));
        host.clearCalls();
        return *viewModel;
    }

    void store(const QString& key, const Json& json) { preferences.setString(key, QString::fromStdString(json.dump())); }

    Json stored(const QString& key) const
    {
        // Parsing without exceptions turns stored text that is not JSON into a discarded value
        // instead of a throw.
        return Json::parse(preferences.getString(key).toStdString(), nullptr, false);
    }

    const engine::EncodableValue* argument(std::size_t index, const char* key) const
    {
        // at throws for an index past the recorded calls. A call whose arguments are not a map, or
        // that lacks the key, gives null.
        const auto* map = host.calls().at(index).arguments.get<engine::EncodableMap>();
        return map ? map->find(key) : nullptr;
    }

    std::vector<std::string> methods() const { return host.methodNames(); }

    bool waitForCalls(std::size_t count)
    {
        return test::waitUntil([this, count]() { return host.calls().size() >= count; });
    }

    void sendEvent(engine::EncodableMap payload)
    {
        host.sendEvent(BroadcastBridge::kEventChannel, engine::EncodableValue(std::move(payload)));
    }

    // A channel with usable settings, appended and made active.
    QString addValidChannel(const QString& name, const QString& key = QStringLiteral("key-123456"))
    {
        // The new channel becomes active, so the setters below change it. An empty string is
        // returned when addChannel gives no id.
        const auto id = viewModel->addChannel(name);
        EXPECT_TRUE(id.has_value());
        viewModel->setServerUrl(QStringLiteral("rtmp://127.0.0.1/live"));
        viewModel->setStreamKey(key);
        return id.value_or(QString());
    }

    test::FakeHost host;
    BroadcastBridge bridge{&host.appMessenger(), true};
    MemoryPreferences preferences;
    bool autoReconnect = true;
    std::unique_ptr<BroadcastViewModel> viewModel;
};

}  // namespace vlm::app
