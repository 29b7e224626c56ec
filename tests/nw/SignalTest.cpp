// Signals: listeners in connection order, owners that die are skipped and dropped, and changes
// made while a raise runs never reach a listener that is gone.
#include "nw/EventList.h"
#include "nw/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Any engine object can own a listener.
std::unique_ptr<nw::Object> NewOwner() { return std::make_unique<nw::Object>(); }

// Owned and unowned listeners share one sequence: the unowned b runs between the two that belong
// to the same owner.
TEST(Signal, ListenersRunInConnectionOrderWithTheArguments) {
    nw::Signal<const std::string&, int> signal;
    auto owner = NewOwner();
    Calls calls;
    signal.Connect(owner.get(), [&](const std::string& s, int n) { calls.push_back("a" + s + std::to_string(n)); });
    signal.Connect([&](const std::string& s, int n) { calls.push_back("b" + s + std::to_string(n)); });
    signal.Connect(owner.get(), [&](const std::string& s, int n) { calls.push_back("c" + s + std::to_string(n)); });
    signal.Raise("x", 1);
    EXPECT_EQ(calls, (Calls{"ax1", "bx1", "cx1"}));
    EXPECT_EQ(signal.Count(), 3);
    EXPECT_TRUE(signal.Connected(owner.get()));
}

TEST(Signal, DeadOwnerIsSkippedAndItsListenerReleased) {
    nw::Signal<> signal;
    auto kept = NewOwner(), gone = NewOwner();
    auto captured = std::make_shared<int>(0);  // held by the dead owner's listener until it is dropped
    Calls calls;
    signal.Connect(gone.get(), [&calls, captured] { calls.push_back("gone"); });
    signal.Connect(kept.get(), [&] { calls.push_back("kept"); });
    // One reference is the local variable and one is the copy inside the listener, so a later
    // count of 1 proves the listener was destroyed.
    ASSERT_EQ(captured.use_count(), 2);

    // Taken while the owner is alive. After the reset a raw pointer would dangle, while the Ref
    // can still be used to ask about it.
    const nw::Ref<nw::Object> goneRef = gone.get();
    gone.reset();
    EXPECT_EQ(signal.Count(), 1) << "a dead owner's listener no longer counts";
    EXPECT_FALSE(signal.Connected(goneRef));
    signal.Raise();
    EXPECT_EQ(calls, Calls{"kept"});
    EXPECT_EQ(captured.use_count(), 1) << "the raise dropped the dead owner's listener";

    // A listener whose owner is already gone is never connected.
    EXPECT_EQ(signal.Connect(nw::Ref<nw::Object>(), [] {}), 0);
    EXPECT_EQ(signal.Count(), 1);
}

TEST(Signal, DeadOwnersAreDroppedOnConnectToo) {
    nw::Signal<> signal;
    auto captured = std::make_shared<int>(0);
    for (int i = 0; i < 3; ++i) {
        // The owner dies at the end of each pass, so every Connect after the first finds one dead
        // entry to drop.
        auto owner = NewOwner();
        signal.Connect(owner.get(), [captured] {});
    }
    EXPECT_EQ(captured.use_count(), 2) << "each connect dropped the listener of the owner before it";
    // The last listener is still stored, which is the second reference counted above, but its
    // owner is dead and so it does not count.
    EXPECT_EQ(signal.Count(), 0);
}

TEST(Signal, DisconnectByIdByOwnerAndAll) {
    nw::Signal<> signal;
    auto a = NewOwner(), b = NewOwner();
    Calls calls;
    signal.Connect(a.get(), [&] { calls.push_back("a1"); });
    const int b1 = signal.Connect(b.get(), [&] { calls.push_back("b1"); });
    signal.Connect(a.get(), [&] { calls.push_back("a2"); });
    signal.Connect(b.get(), [&] { calls.push_back("b2"); });
    // Removal by id takes out this one listener; b2, with the same owner, stays connected.
    signal.Disconnect(b1);
    signal.Disconnect(0);  // the "nothing connected" id
    signal.Raise();
    EXPECT_EQ(calls, (Calls{"a1", "a2", "b2"}));
    signal.DisconnectAll(a.get());
    calls.clear();
    signal.Raise();
    EXPECT_EQ(calls, Calls{"b2"});
    signal.DisconnectAll();
    EXPECT_TRUE(signal.Empty());
}

// What a listener does to the signal while a raise runs, and what the raise and the next one call.
struct DuringRaiseCase {
    const char* what;
    // Calls expected from Raise(1), during which the change is made, and from Raise(2) after it.
    Calls first, second;
};

class SignalDuringRaise : public ::testing::TestWithParam<DuringRaiseCase> {};

TEST_P(SignalDuringRaise, ChangesApplyFromTheNextRaiseButNoDeadOwnerIsCalled) {
    const std::string what = GetParam().what;
    nw::Signal<int> signal;
    auto ownerB = NewOwner();
    Calls calls;
    // Filled in only after the first Connect. The listener captures it by reference, so it sees
    // the real id by the time a raise runs.
    int idB = 0;
    bool done = false;
    signal.Connect([&](int n) {
        calls.push_back("a" + std::to_string(n));
        // The change is made once only. Otherwise "raise again" would recurse without end and
        // "connect" would add another listener on the second raise.
        if (done) return;
        done = true;
        if (what == "connect") signal.Connect([&](int m) { calls.push_back("c" + std::to_string(m)); });
        if (what == "disconnect") signal.Disconnect(idB);
        if (what == "disconnect owner") signal.DisconnectAll(ownerB.get());
        if (what == "disconnect all") signal.DisconnectAll();
        if (what == "destroy owner") ownerB.reset();
        // The nested raise runs to its end first, so a11 and b11 come before the outer raise
        // reaches b1.
        if (what == "raise again") signal.Raise(n + 10);
    });
    idB = signal.Connect(ownerB.get(), [&](int n) { calls.push_back("b" + std::to_string(n)); });
    // b still runs when it was merely disconnected during this raise, since the raise keeps to the
    // listeners it began with.
    signal.Raise(1);
    EXPECT_EQ(calls, GetParam().first);
    calls.clear();
    signal.Raise(2);
    EXPECT_EQ(calls, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Table, SignalDuringRaise,
                         ::testing::Values(DuringRaiseCase{"connect", {"a1", "b1"}, {"a2", "b2", "c2"}},
                                           DuringRaiseCase{"disconnect", {"a1", "b1"}, {"a2"}},
                                           DuringRaiseCase{"disconnect owner", {"a1", "b1"}, {"a2"}},
                                           DuringRaiseCase{"disconnect all", {"a1", "b1"}, {}},
                                           // The one change that acts at once: a dead owner is never called.
                                           DuringRaiseCase{"destroy owner", {"a1"}, {"a2"}},
                                           DuringRaiseCase{"raise again", {"a1", "a11", "b11", "b1"}, {"a2", "b2"}}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in parameter
                             // names, so "destroy owner" becomes "destroy_owner".
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// The first listener destroys the signal while Raise is still on the stack, yet b must run after
// it. Raise therefore has to keep its listeners alive by itself and touch no member of the signal
// afterwards.
TEST(Signal, ListenerMayDestroyTheSignalWhileItRuns) {
    auto signal = std::make_unique<nw::Signal<>>();
    Calls calls;
    signal->Connect([&] {
        calls.push_back("a");
        signal.reset();  // as a handler that releases the ad whose event is running
    });
    signal->Connect([&] { calls.push_back("b"); });
    signal->Raise();
    EXPECT_EQ(calls, (Calls{"a", "b"}));
    EXPECT_EQ(signal, nullptr);
}

TEST(Signal, CopyHoldsTheSameListenersAndThenChangesApart) {
    nw::Signal<> signal;
    auto owner = NewOwner();
    Calls calls;
    const int a = signal.Connect([&] { calls.push_back("a"); });
    signal.Connect(owner.get(), [&] { calls.push_back("b"); });
    // From here the two lists are separate: the original raises a and b, the copy b and c.
    nw::Signal<> copy = signal;
    copy.Disconnect(a);  // the ids carry over
    copy.Connect([&] { calls.push_back("c"); });
    signal.Raise();
    copy.Raise();
    EXPECT_EQ(calls, (Calls{"a", "b", "b", "c"}));
    // The owner is tracked by each list, so its death silences b in the copy as well, without any
    // Disconnect.
    owner.reset();
    calls.clear();
    copy.Raise();
    EXPECT_EQ(calls, Calls{"c"}) << "the copy checks the owner too";
}

// Event lists hold their code listeners in a signal: an owned one goes with its owner.
TEST(Signal, EventListListenerGoesWithItsOwner) {
    nw::EventList<float> list;
    auto owner = NewOwner();
    std::vector<float> owned, free;
    list.AddListener(owner.get(), [&](float v) { owned.push_back(v); });
    list.AddListener([&](float v) { free.push_back(v); });
    list.Invoke(0.5f);
    owner.reset();
    // The count leaves out the dead owner's listener even before the next Invoke has run.
    EXPECT_EQ(list.ListenerCount(), 1);
    list.Invoke(1.0f);
    // The owned listener saw only the value sent while its owner lived; the free one saw both.
    EXPECT_EQ(owned, std::vector<float>{0.5f});
    EXPECT_EQ(free, (std::vector<float>{0.5f, 1.0f}));
}

}  // namespace
