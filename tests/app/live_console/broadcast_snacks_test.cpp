/*
 * Checks BroadcastSnack::of. It compares the previous broadcast view state, or none, with the next
 * one and picks at most one message: a new hint, a channel going live, a first reconnect, or a new
 * error. Helpers build states from channel runtimes and an optional hint. The fixture pins English
 * so the expected texts match, and restores the system locale afterwards. Hints are compared by
 * object rather than by wording, and error text is checked so a stream key inside it never reaches
 * the message.
 */
#include "views/screens/live/console/broadcast_snacks.h"

#include "l10n/app_localizations.h"
#include "models/config_hint.h"

#include <gtest/gtest.h>

namespace vlm::app::testing {
namespace {

using Kind = BroadcastSnack::Kind;

// Builds a runtime in the given state, with an optional last-error text moved in.
ChannelRuntime runtimeIn(BroadcastState state, std::optional<QString> error = std::nullopt)
{
    ChannelRuntime runtime;
    runtime.state = state;
    runtime.lastError = std::move(error);
    return runtime;
}

// Builds a view state from id/runtime pairs, set in the given order, plus an optional hint. The
// "first in order" error case depends on that order.
BroadcastVmState withRuntimes(std::vector<std::pair<QString, ChannelRuntime>> runtimes, ConfigHintPointer hint = {})
{
    BroadcastVmState state;
    for (auto& [id, runtime] : runtimes)
        state.runtimes.set(id, runtime);
    state.hint = std::move(hint);
    return state;
}

// A hint whose message has two lines, to show that only the first line reaches the snack.
class TwoLineHint final : public ConfigHint {
public:
    QString title() const override { return QStringLiteral("Check the server"); }
    QString message() const override { return QStringLiteral("The first line.\nThe second line."); }
};

class BroadcastSnackTest : public ::testing::Test {
protected:
    // English is pinned before each test because the expected texts are the English copy.
    void SetUp() override { AppLocalizations::overrideActiveLocale(QLocale(QLocale::English)); }
    void TearDown() override { AppLocalizations::overrideActiveLocale(std::nullopt); }
};

TEST_F(BroadcastSnackTest, TellsWhatChangedFirstHintThenLiveThenReconnectThenNewError)
{
    // noChannel is a shared instance, while badScheme and sameWords are separate objects built
    // from the same URL. The case between them shows a change is judged by hint identity, not by
    // text.
    const ConfigHintPointer noChannel = NoEnabledChannelHint::instance();
    const ConfigHintPointer badScheme = InvalidSchemeHint::create(QStringLiteral("http://x"));
    const ConfigHintPointer sameWords = InvalidSchemeHint::create(QStringLiteral("http://x"));
    const BroadcastVmState idle;
    struct Case {
        const char* name;
        std::optional<BroadcastVmState> previous;
        BroadcastVmState next;
        Kind kind;
        QString text;
    };
    // Hint text is the title, " — ", then the message up to its first newline. A second channel
    // going live still reports live, but a second reconnect while one already retries reports
    // nothing. With two new errors, the first runtime ("a") supplies the text. An error with no
    // text falls back to "Connection Error". An error that was already present reports nothing.
    const std::vector<Case> cases{
        {"a new hint", idle, withRuntimes({}, noChannel), Kind::hint,
         noChannel->title() + QStringLiteral(" — ") + noChannel->message().section(u'\n', 0, 0)},
        {"the same hint object again", withRuntimes({}, noChannel), withRuntimes({}, noChannel), Kind::none, {}},
        {"another hint object with the same words", withRuntimes({}, badScheme), withRuntimes({}, sameWords), Kind::hint,
         sameWords->title() + QStringLiteral(" — ") + sameWords->message().section(u'\n', 0, 0)},
        {"a hint on the first state seen", std::nullopt, withRuntimes({}, noChannel), Kind::hint,
         noChannel->title() + QStringLiteral(" — ") + noChannel->message().section(u'\n', 0, 0)},
        {"a first channel live", withRuntimes({{"a", runtimeIn(BroadcastState::connecting)}}),
         withRuntimes({{"a", runtimeIn(BroadcastState::live)}}), Kind::live, QStringLiteral("You are live")},
        {"a second channel live", withRuntimes({{"a", runtimeIn(BroadcastState::live)}, {"b", runtimeIn(BroadcastState::connecting)}}),
         withRuntimes({{"a", runtimeIn(BroadcastState::live)}, {"b", runtimeIn(BroadcastState::live)}}), Kind::live,
         QStringLiteral("You are live")},
        {"the first reconnect", withRuntimes({{"a", runtimeIn(BroadcastState::live)}, {"b", runtimeIn(BroadcastState::live)}}),
         withRuntimes({{"a", runtimeIn(BroadcastState::reconnecting)}, {"b", runtimeIn(BroadcastState::live)}}),
         Kind::reconnecting, QStringLiteral("Reconnecting…")},
        {"a second reconnect while one already retries",
         withRuntimes({{"a", runtimeIn(BroadcastState::reconnecting)}, {"b", runtimeIn(BroadcastState::live)}}),
         withRuntimes({{"a", runtimeIn(BroadcastState::reconnecting)}, {"b", runtimeIn(BroadcastState::reconnecting)}}),
         Kind::none, {}},
        {"two channels failing at once: the first in order",
         withRuntimes({{"a", runtimeIn(BroadcastState::connecting)}, {"b", runtimeIn(BroadcastState::connecting)}}),
         withRuntimes({{"a", runtimeIn(BroadcastState::error, QStringLiteral("Server unreachable"))},
                       {"b", runtimeIn(BroadcastState::error, QStringLiteral("Timed out"))}}),
         Kind::error, QStringLiteral("Server unreachable")},
        {"still failing is not new",
         withRuntimes({{"a", runtimeIn(BroadcastState::error, QStringLiteral("Server unreachable"))}}),
         withRuntimes({{"a", runtimeIn(BroadcastState::error, QStringLiteral("Server unreachable"))}}), Kind::none, {}},
        {"an error without text", withRuntimes({{"a", runtimeIn(BroadcastState::connecting)}}),
         withRuntimes({{"a", runtimeIn(BroadcastState::error)}}), Kind::error, QStringLiteral("Connection Error")},
        {"nothing to say", idle, idle, Kind::none, {}},
    };
    for (const Case& check : cases) {
        // An absent previous state is passed as nullptr; a hint in the next state is still
        // reported then.
        const BroadcastSnack snack = BroadcastSnack::of(check.previous ? &*check.previous : nullptr, check.next);
        EXPECT_EQ(snack.kind, check.kind) << check.name;
        EXPECT_EQ(snack.text, check.text) << check.name;
    }
}

TEST_F(BroadcastSnackTest, AHintShowsItsFirstLineAndErrorsNeverShowAStreamKey)
{
    BroadcastChannel channel = BroadcastChannel::create(QStringLiteral("Main"));
    // The same key also appears inside the error URL below, so the check can see whether it is
    // removed.
    channel.config.streamKey = QStringLiteral("sk-secret-4242");
    BroadcastVmState previous;
    previous.channels.push_back(channel);
    previous.runtimes.set(channel.id, runtimeIn(BroadcastState::connecting));
    BroadcastVmState next = previous;
    next.runtimes.set(channel.id, runtimeIn(BroadcastState::error,
                                            QStringLiteral("rtmp://127.0.0.1/live/sk-secret-4242: Connection refused")));
    const BroadcastSnack error = BroadcastSnack::of(&previous, next);
    ASSERT_EQ(error.kind, Kind::error);
    // The key must be gone from the message while the reason after it, "Connection refused",
    // remains.
    EXPECT_FALSE(error.text.contains(QStringLiteral("sk-secret-4242"))) << error.text.toStdString();
    EXPECT_TRUE(error.text.contains(QStringLiteral("Connection refused")));

    BroadcastVmState hinted;
    hinted.hint = std::make_shared<TwoLineHint>();
    // With no previous state, the two-line hint gives its title, the dash and only "The first
    // line.".
    EXPECT_EQ(BroadcastSnack::of(nullptr, hinted).text, QStringLiteral("Check the server — The first line."));
}

}  // namespace
}  // namespace vlm::app::testing
