#include "util/state_notifier.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace vlm::app {
namespace {

struct CounterState {
    int count = 0;
    QString label;
};

TEST(StateNotifierTest, SetStateReplacesTheRecordAndNotifiesSynchronouslyEveryTime)
{
    StateNotifier<CounterState> notifier(CounterState{1, QStringLiteral("one")});
    std::vector<int> seen;
    QObject::connect(&notifier, &StateNotifierBase::changed, [&] { seen.push_back(notifier.state().count); });

    CounterState next = notifier.state();
    next.count = 2;
    notifier.setState(next);
    ASSERT_EQ(seen, std::vector<int>{2});
    // The label was carried over by the copy: the whole record is replaced, not merged.
    EXPECT_EQ(notifier.state().label, QStringLiteral("one"));

    // An equal record is still a publication.
    notifier.setState(notifier.state());
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));

    notifier.setState(CounterState{});
    EXPECT_EQ(notifier.state().count, 0);
    EXPECT_TRUE(notifier.state().label.isEmpty());
}

}  // namespace
}  // namespace vlm::app
