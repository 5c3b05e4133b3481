// The loading tips: which tips a show takes (its own kind in file order, else every tip, the
// table's rows shuffled where they stand), a row of an unknown kind failing the load; the show's timing (one
// tip every 10 s, the index kept across shows and started again past a shorter list) and its stop (waiting
// for the panel's show, at once without a show).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Random.h"
#include "navigation/loading/LoadingScreenController.h"
#include "navigation/loading/SlideShowController.h"
#include "navigation/loading/TipsDataManager.h"
#include "ui/screens/ScreenLayout.h"

namespace {

const char* kTips = R"([
  {"TipID": "a", "TipNum": 1, "TipsType": "BeforeFTUE"},
  {"TipID": "b", "TipNum": 2, "TipsType": "Common"},
  {"TipID": "c", "TipNum": 3, "TipsType": "BeforeFTUE"},
  {"TipID": "d", "TipNum": 4, "TipsType": "AfterFTUE"}
])";

std::vector<std::string> Ids(const std::vector<const TipsData*>& tips) {
    std::vector<std::string> ids;
    for (const TipsData* tip : tips) {
        ids.push_back(tip->ID());
    }
    return ids;
}

class LoadingTips : public ::testing::Test {
protected:
    void SetUp() override {
        Load(kTips);
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("tip shown ")) {
                shown.push_back(line.substr(10));
            }
        });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        TipsDataManager::Instance().Unload();
    }
    static void Load(const char* table) {
        TipsDataManager::Instance().Unload();
        TipsDataManager::Instance().Load(std::string(table));
    }
    SlideShowController* Panel() {
        Engine::Resources::RegisterTemplate(SlideShowController::kTemplatePath, &SlideShowController::BuildPanel);
        return Engine::Instantiate(Engine::Resources::Load(SlideShowController::kTemplatePath))
            ->GetComponent<SlideShowController>();
    }

    Engine::Testing::World world;
    Engine::SubscriptionToken token = 0;
    std::vector<std::string> shown;
};

TEST_F(LoadingTips, AShowTakesItsOwnKindElseEveryTipWithTheTableReshuffled) {
    TipsDataManager& tips = TipsDataManager::Instance();
    EXPECT_EQ(Ids(tips.GetTipsList(TipsType::BeforeFTUE)), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Ids(tips.GetTipsList(TipsType::AfterFTUE)), (std::vector<std::string>{"d"}));

    std::vector<std::vector<std::string>> orders;
    for (int seed = 1; seed <= 40; ++seed) {
        Engine::Random::InitState(seed);
        std::vector<std::string> common = Ids(tips.GetTipsList(TipsType::Common));
        EXPECT_EQ(Ids({tips.GetDatabase().begin(), tips.GetDatabase().end()}), common)
            << "the show's order is the table's own, kept";
        orders.push_back(common);
        std::sort(common.begin(), common.end());
        EXPECT_EQ(common, (std::vector<std::string>{"a", "b", "c", "d"})) << "every tip, whatever its kind";
    }
    std::sort(orders.begin(), orders.end());
    EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 5) << "shuffled";
    // A kind's own tips still come in file order: the reshuffled table holds "a" before "c" or not.
    std::vector<std::string> ownKind;
    for (const TipsData* row : tips.GetDatabase()) {
        if (row->Type == TipsType::BeforeFTUE) {
            ownKind.push_back(row->ID());
        }
    }
    EXPECT_EQ(Ids(tips.GetTipsList(TipsType::BeforeFTUE)), ownKind);

    // A kind the game does not know fails the table's load.
    TipsDataManager::Instance().Unload();
    EXPECT_ANY_THROW(
        TipsDataManager::Instance().Load(std::string(R"([{"TipID": "x", "TipsType": "beforeftue"}])")));

    // Without a row of its own a kind shows them all.
    Load(R"([{"TipID": "b", "TipsType": "Common"}, {"TipID": "d", "TipsType": "AfterFTUE"}])");
    std::vector<std::string> before = Ids(TipsDataManager::Instance().GetTipsList(TipsType::BeforeFTUE));
    std::sort(before.begin(), before.end());
    EXPECT_EQ(before, (std::vector<std::string>{"b", "d"}));
}

TEST_F(LoadingTips, OneTipEveryTenSecondsTheIndexKeptAndRestartedPastAShorterList) {
    SlideShowController* slides = Panel();
    world.Step();
    slides->TriggerSlideShow(TipsType::BeforeFTUE);
    world.StepSeconds(25.0f);
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "c", "a"}));
    EXPECT_FALSE(slides->portraitImage->enabled()) << "no racer's portrait came, so none is drawn";

    // Stopped at index 7 of a longer show, a show of one tip starts at its first and repeats it.
    bool stopped = false;
    slides->StopSlideShow([&stopped] { stopped = true; });
    world.StepSeconds(1.0f);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(slides->IsNowShowing);
    slides->mCurrentTipIdx = 7;
    shown.clear();
    slides->TriggerSlideShow(TipsType::AfterFTUE);
    world.StepSeconds(21.0f);
    EXPECT_EQ(shown, (std::vector<std::string>{"d", "d", "d"}));
}

TEST_F(LoadingTips, AStopWaitsForThePanelsShowAndWithoutAShowCallsBackAtOnce) {
    SlideShowController* slides = Panel();
    world.Step();
    int done = 0;
    slides->StopSlideShow([&done] { ++done; });
    EXPECT_EQ(done, 1) << "no show: at once";

    // A panel whose show takes a while.
    Engine::GameObject* panel = slides->transform()->Find("Panel")->gameObject();
    slides->showPanelTween.Reset(ScreenLayout::Fade(panel, slides->transform(), "SlowShow", true, 0.5f, false));
    slides->TriggerSlideShow(TipsType::Common);
    ASSERT_TRUE(slides->showPanelTween->AnyTweenPlaying());
    slides->StopSlideShow([&done] { ++done; });
    world.Step();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(slides->IsNextSceneReady) << "still waiting for the show tween";
    world.StepSeconds(1.0f);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(slides->IsNextSceneReady);
    EXPECT_FALSE(slides->AnyTweenPlaying());
}

// The bar follows the loading screen's bundles only once it has built its whole load list.
TEST_F(LoadingTips, TheProgressBarWaitsForTheWholeLoadList) {
    SlideShowController* slides = Panel();
    auto* loading = Engine::GameObject::Create("Loading")->AddComponent<LoadingScreenController>();
    loading->SetEnabled(false); // only its counts are read; it loads no scene
    loading->shouldLoadList = {"pkg_a", "pkg_b", "pkg_c", "pkg_d"};
    loading->shouldLoadCount = 4;
    loading->doneLoadingCount = 1;
    world.Step();
    EXPECT_FALSE(slides->progressCount->gameObject()->activeSelf()) << "the list is still being built";
    EXPECT_EQ(slides->progressFill->fillPercent, 0.0f);
    loading->isDoneGeneratingLoadList = true;
    world.Step();
    EXPECT_TRUE(slides->progressCount->gameObject()->activeSelf());
    EXPECT_EQ(slides->progressCount->text(), "1/4");
    EXPECT_FLOAT_EQ(slides->progressFill->fillPercent, 0.25f);
    // Built, but nothing to load: the bar stays as it was reset.
    loading->shouldLoadCount = 0;
    slides->ResetProgressBar();
    world.Step();
    EXPECT_EQ(slides->progressCount->text(), "0/0");
    EXPECT_FALSE(slides->progressLabel->gameObject()->activeSelf());
    Engine::Object::Destroy(loading->gameObject());
    world.Step();
}

} // namespace
