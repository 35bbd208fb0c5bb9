// Multicast events under changes made while they are raised.
#include <gtest/gtest.h>

#include "platform/event.h"

namespace engine {
namespace {

TEST(EventTest, HandlersRunInSubscriptionOrderAndRemovalIsSafeDuringRaise) {
  Event<int> event;
  std::vector<std::string> calls;
  EventToken second = 0;
  event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
  second = event.Add([&](int v) {
    calls.push_back("b" + std::to_string(v));
    event.Remove(second);  // removes itself
  });
  EventToken third = event.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
  event.Add([&](int v) {
    calls.push_back("d" + std::to_string(v));
    event.Add([&](int w) { calls.push_back("e" + std::to_string(w)); });  // runs from the next raise
  });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "d1"}));
  calls.clear();
  event.Remove(third);
  event.Remove(third);  // twice is harmless
  event.Remove(12345);  // unknown token is ignored
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2", "d2", "e2"}));
  EXPECT_EQ(event.Count(), 4u);  // a, d, and the two e's added by d
}

TEST(EventTest, RemovingALaterHandlerSkipsItInTheSameRaise) {
  Event<> event;
  int laterCalls = 0;
  EventToken later = 0;
  event.Add([&] { event.Remove(later); });
  later = event.Add([&] { ++laterCalls; });
  event.Invoke();
  EXPECT_EQ(laterCalls, 0);
  EXPECT_TRUE(event.Empty() == false);
  event.Clear();
  EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace engine
