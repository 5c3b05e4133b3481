// The home's notice chain: one fetch in flight at a time, in order; a failed fetch stays at the
// head and is tried again after a pause that grows, not every frame; a rebuilt chain ignores the
// completions of the one it replaced; an empty chain marks the notices received.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "social/GameNoticeManager.h"

namespace {

// An operation that notes its executions and leaves its completion to the test.
class FakeOp : public OrvCore::RJServerOpDummy {
public:
    explicit FakeOp(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void Execute() override { log_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class NoticeChain : public ::testing::Test {
protected:
    NoticeChain() {
        auto* root = Engine::GameObject::Create("Managers");
        auto* sessions = root->AddComponent<SessionManager>();
        sessions->session = std::make_unique<Session>();
        sessions->loginFinished = true;
        sessions->state = SessionManager::States::READY;
        root->AddComponent<PlayerInfoScript>();
        notices = root->AddComponent<GameNoticeManager>();
        world.Step();
    }
    void Chain(std::initializer_list<const char*> names) {
        notices->que.clear();
        for (const char* name : names) {
            notices->que.emplace_back(std::make_shared<FakeOp>(name, executed));
        }
    }

    Engine::Testing::World world;
    GameNoticeManager* notices = nullptr;
    std::vector<std::string> executed;
};

TEST_F(NoticeChain, FetchesRunOneAtATimeInOrderAndAnEmptyChainMarksTheNoticesReceived) {
    EXPECT_TRUE(notices->GameNoticeReceiveDone) << "no home screen: the first chain is empty";
    Chain({"events", "progress"});
    world.Step(3);
    EXPECT_EQ(executed, std::vector<std::string>{"events"}) << "the next waits for the head's completion";
    notices->ServerOpDone(true);
    EXPECT_EQ(executed, (std::vector<std::string>{"events", "progress"}));
    notices->ServerOpDone(true);
    EXPECT_TRUE(notices->que.empty());
}

TEST_F(NoticeChain, AFailedFetchIsTriedAgainAfterAPauseThatDoublesUpToTheLongest) {
    Chain({"events", "progress"});
    world.Step();
    ASSERT_EQ(executed.size(), 1u);
    float expected = GameNoticeManager::kRetryDelayFirst;
    for (int failure = 0; failure < 7; ++failure) {
        SCOPED_TRACE(failure);
        const std::size_t before = executed.size();
        notices->ServerOpDone(false);
        EXPECT_FLOAT_EQ(notices->RetryDelay(), expected);
        world.StepSeconds(expected - 0.1f);
        EXPECT_EQ(executed.size(), before) << "no retry before the pause ends";
        world.StepSeconds(0.2f);
        ASSERT_EQ(executed.size(), before + 1);
        EXPECT_EQ(executed.back(), "events") << "the failed fetch stays at the head";
        expected = std::min(expected * 2, GameNoticeManager::kRetryDelayLongest);
    }
    notices->ServerOpDone(true);
    EXPECT_EQ(executed.back(), "progress");
    notices->ServerOpDone(false);
    EXPECT_FLOAT_EQ(notices->RetryDelay(), GameNoticeManager::kRetryDelayFirst)
        << "a success starts the pauses over";
}

TEST_F(NoticeChain, ARebuiltChainDropsTheOldOneAndItsPause) {
    Chain({"events"});
    world.Step();
    notices->ServerOpDone(false);
    notices->RefreshQue();
    EXPECT_TRUE(notices->que.empty()) << "without a home screen nothing is queued";
    EXPECT_FLOAT_EQ(notices->RetryDelay(), 0);
    EXPECT_FALSE(notices->active);
}

} // namespace
