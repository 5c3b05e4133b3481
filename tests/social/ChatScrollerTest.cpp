// The chat list scroller over a fake list and a fake pager: one load per pull, refills until enough
// rows arrived, a failed load for a token of 0, the steady view, and the jump on fixed steps.
#include <gtest/gtest.h>

#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "social/ChatScrollerController.h"
#include "ui/input/InputLock.h"

namespace {

class FakeView : public ChatScrollerController::View {
public:
    float position = 0;
    float extent = 500;
    bool userScrolling = true;
    int rows = 10;
    float Position() const override { return position; }
    void SetPosition(float p) override { position = p; }
    float Extent() const override { return extent; }
    Engine::Vector2 Velocity() const override { return {0, 3}; }
    void SetVelocity(Engine::Vector2) override {}
    void SetUserScrolling(bool on) override { userScrolling = on; }
    int RowCount() const override { return rows; }
};

// Answers each load at once with `perPage` rows (and 50 units of content per row).
class FakePager : public ChatChannelLoadMoreMessages {
public:
    FakeView* view = nullptr;
    std::int64_t start = 100;
    int perPage = 9;
    int pagesLeft = 100;
    std::vector<std::int64_t> asked;
    bool ShouldLoadMoreChatMessages(int direction) const override { return direction < 0 && pagesLeft > 0; }
    bool LoadMoreChatMessages(int, std::int64_t token, int, LoadDone done) override {
        asked.push_back(token);
        --pagesLeft;
        view->rows += perPage;
        view->extent += 50.0f * float(perPage);
        start -= 1;
        done(true, -1, perPage);
        return true;
    }
    void GetStartEndTimes(std::optional<std::int64_t>& s, std::optional<std::int64_t>& e) const override {
        s = start;
        e = 0;
    }
};

class ChatScrollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scroller = Engine::GameObject::Create("List")->AddComponent<ChatScrollerController>();
        pager.view = &view;
        scroller->view = &view;
        scroller->loadMore = &pager;
    }
    Engine::Testing::World world;
    FakeView view;
    FakePager pager;
    ChatScrollerController* scroller = nullptr;
};

TEST_F(ChatScrollerTest, APullPastTheTopLoadsOnceAndKeepsTheSeenRowsInPlace) {
    scroller->OnScrolled(-10);
    scroller->OnScrolled(-20);
    EXPECT_EQ(pager.asked, (std::vector<std::int64_t>{100}));
    // Nine rows of 50 went in above: the rows seen stay where they were.
    EXPECT_FLOAT_EQ(view.position, 450);
    EXPECT_TRUE(view.userScrolling);
    EXPECT_FALSE(scroller->loadingMore());
    scroller->OnScrolled(200); // back inside re-arms
    scroller->OnScrolled(-5);
    EXPECT_EQ(pager.asked.size(), 2u);
}

TEST_F(ChatScrollerTest, ShortPagesAreFollowedByMoreUntilEnoughRowsOrTheStart) {
    pager.perPage = 4;
    scroller->OnScrolled(-10);
    // Nine asked: pages of 4 until 12 rows are in.
    EXPECT_EQ(pager.asked, (std::vector<std::int64_t>{100, 99, 98}));
    pager.perPage = 1;
    pager.pagesLeft = 2;
    scroller->OnScrolled(100);
    scroller->OnScrolled(-10);
    EXPECT_EQ(pager.asked.size(), 5u); // the start was reached after two
    EXPECT_FALSE(scroller->loadingMore());
}

TEST_F(ChatScrollerTest, ATokenOfZeroEndsTheLoadAsFailed) {
    std::vector<bool> states;
    scroller->OnLoadStatusChanged.Subscribe([&](bool loading) { states.push_back(loading); });
    pager.start = 0;
    scroller->OnScrolled(-10);
    EXPECT_TRUE(pager.asked.empty());
    EXPECT_FALSE(scroller->loadingMore());
    EXPECT_TRUE(view.userScrolling);
    EXPECT_TRUE(states.empty());
}

TEST_F(ChatScrollerTest, AJumpOfAHundredTakesEighteenStepsAndSnapsOnTheNineteenth) {
    const int locks = InputLock::lockInputCount();
    view.position = 0;
    scroller->ScrollToPosition(100);
    EXPECT_TRUE(scroller->autoScrolling());
    int steps = 0;
    while (scroller->autoScrolling() && steps < 100) {
        scroller->FixedUpdate();
        ++steps;
    }
    EXPECT_EQ(steps, 19);
    EXPECT_FLOAT_EQ(view.position, 100);
    EXPECT_EQ(InputLock::lockInputCount(), locks);
}

} // namespace
