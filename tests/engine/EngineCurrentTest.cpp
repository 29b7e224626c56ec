// Which engine is current when several live in one process (tests, tools): the newest one still
// alive, whatever order they go in, and what a class shares for its run belongs to one engine.
#include "engine/core/Engine.h"
#include "nw/Application.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(EngineCurrent, IsTheNewestLiveEngineWhateverOrderTheyGoIn) {
    nw::Engine* const before = nw::Engine::CurrentOrNull();
    auto first = std::make_unique<nw::Engine>();
    auto second = std::make_unique<nw::Engine>();
    auto third = std::make_unique<nw::Engine>();
    EXPECT_EQ(&nw::Engine::Current(), third.get());
    // Out of creation order: the middle one first, then the newest.
    second.reset();
    EXPECT_EQ(&nw::Engine::Current(), third.get());
    third.reset();
    EXPECT_EQ(nw::Engine::CurrentOrNull(), first.get()) << "never the destroyed middle engine";
    auto fourth = std::make_unique<nw::Engine>();
    first.reset();
    EXPECT_EQ(nw::Engine::CurrentOrNull(), fourth.get());
    fourth.reset();
    EXPECT_EQ(nw::Engine::CurrentOrNull(), before);
}

TEST(EngineCurrent, ARunsSharedValueIsMadeOncePerEngine) {
    static const char key = 0;
    int made = 0;
    auto shared = [&] { return nw::Application::RunShared<int>(&key, [&] { return ++made; }); };
    {
        nw::Engine engine;
        EXPECT_EQ(shared(), 1);
        EXPECT_EQ(shared(), 1) << "made on first use, then kept";
    }
    nw::Engine later;
    EXPECT_EQ(shared(), 2) << "a later engine is a new run";
}

}  // namespace
