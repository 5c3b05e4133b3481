// The home's superstar preview: it stands under the home's body, feeds itself from the preview
// table and turns on by itself after ten seconds (not while paused or switched off), its buttons
// step through the rows and open the racer's details, a row whose link names a loot event with a
// look of its group shows that look's badge, the first-run racers show while the tutorial is not
// done, and the city hides it with the old home.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "home/MainMenuController.h"
#include "home/MenusFixture.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "loot/gacha/SSPreviewController.h"
#include "loot/gacha/SSPreviewDataManager.h"
#include "roster/posters/PosterManagementController.h"
#include "tutorial/TutorialController.h"
#include "ui/UIAssets.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using MenusTest::MenusFixture;

class HomePreview : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        TutorialController::sFTUEComplete = true;
        Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_Gold", "a3": "entrance_gold"}])");
        Reload(SkinDataManager::Instance(),
               R"([{"SkinID": "Skin_Gold", "SSGroupID": "SSGroup_1", "SkinVisualsID": "Look_Gold"}])");
        Reload(SSGroupDataManager::Instance(),
               R"([{"ID": "SSGroup_1", "a0": "Ada", "a1": "Quick Ada", "d4": "1"},
            {"ID": "SSGroup_2", "a0": "Bo", "d4": "1"}, {"ID": "SSGroup_3", "a0": "Cy", "d4": "1"}])");
        Reload(CharacterDataManager::Instance(), R"([
            {"ID": "Character_1", "a0": "1", "b1": "400", "e8": "SSGroup_1"},
            {"ID": "Character_2", "a0": "2", "b1": "500", "e8": "SSGroup_2"},
            {"ID": "Character_3", "a0": "3", "b1": "600", "e8": "SSGroup_3"}])");
        Reload(GachaPoolDataManager::Instance(), "[]");
        // The box's loot holds a look of the first racer's group, after one of no group's.
        Reload(GachaWeightDataManager::Instance(), R"([
            {"GachaID": "W", "ItemID": "SoftCurrency", "ItemType": "Currency", "Amount": 5, "T1": 1},
            {"GachaID": "W", "ItemID": "Skin_Gold", "ItemType": "Skin", "Amount": 1, "T1": 1}])");
        Reload(GachaEventDataManager::Instance(), R"([{"ID": "Box", "Name": "Box", "Currency": "SoftCurrency",
            "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1"}])");
        Reload(SSPreviewDataManager::Instance(), R"([
            {"ID": "Ada", "WrestlerGroupID": "SSGroup_1", "DeepLink": "gacha/Box?from=home#top",
             "ButtonText": "!!BUTTON_FIND_IN_LOOT"},
            {"ID": "Bo", "WrestlerGroupID": "SSGroup_2"}])");
    }
    void TearDown() override {
        SSPreviewDataManager::Instance().Unload();
        GachaEventDataManager::Instance().Unload();
        GachaWeightDataManager::Instance().Unload();
        GachaPoolDataManager::Instance().Unload();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        SkinDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
        MiscParams::SetFtueCharacters({});
        TutorialController::sFTUEComplete.reset();
        MenusFixture::TearDown();
    }

    // The home's preview once it has shown its first row.
    SSPreviewController* HomesPreview() {
        BuildFrontEnd();
        MainMenuController* home =
            MainMenuController::HasInstance() ? MainMenuController::Instance() : nullptr;
        if (!home) {
            return nullptr;
        }
        const auto previews = home->GetComponentsInChildren<SSPreviewController>(true);
        if (previews.size() != 1) {
            return nullptr;
        }
        SSPreviewController* preview = previews.front();
        world.StepUntil([&] { return preview->mDataLoaded && !preview->mPreviewModelInProcess; }, 120);
        return preview;
    }
    static std::string Shown(const SSPreviewController& preview) {
        const SSPreviewData* row = preview.preview_list.Get(preview.current_index);
        return row ? row->ID() : std::string("<none>");
    }
};

TEST_F(HomePreview, TheHomeShowsTheTablesRowsAndTurnsOnAfterTenSeconds) {
    SSPreviewController* preview = HomesPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->mNoTimer);
    EXPECT_FALSE(preview->mDoNotUpdatePreviewList);
    EXPECT_EQ(preview->preview_delay_timer, 10.0f);
    EXPECT_TRUE(preview->gameObject()->activeInHierarchy());
    ASSERT_EQ(preview->preview_list.Count(), 2);
    EXPECT_EQ(Shown(*preview), "Ada");
    EXPECT_EQ(preview->current_panel.ss_name->text(), "Ada") << "the lines show although no model can be had";
    ASSERT_TRUE(preview->JumpButton && preview->ButtonLabel);
    EXPECT_TRUE(preview->JumpButton->activeSelf()) << "the row has a link";
    EXPECT_EQ(preview->ButtonLabel->text(), OrvCore::OrvLocalization::Get("!!BUTTON_FIND_IN_LOOT"));
    ASSERT_TRUE(preview->mTimerFlag);

    // Not before the delay has passed, nor while paused or switched off.
    const float started = preview->mStartTimer;
    world.StepUntil([&] { return Engine::Time::time() - started > 9.5f; }, 60 * 12);
    EXPECT_EQ(Shown(*preview), "Ada");
    preview->pause_preview = true;
    Frames(60);
    EXPECT_EQ(Shown(*preview), "Ada");
    preview->pause_preview = false;
    preview->SetEnabled(false);
    Frames(5);
    EXPECT_EQ(Shown(*preview), "Ada");
    preview->SetEnabled(true);
    // Enabling starts the wait again.
    ASSERT_TRUE(world.StepUntil([&] { return Shown(*preview) == "Bo"; }, 60 * 12));
    EXPECT_GT(Engine::Time::time() - started, 10.0f);
    ASSERT_TRUE(world.StepUntil([&] { return preview->current_panel.ss_name->text() == "Bo"; }, 120));
    EXPECT_FALSE(preview->JumpButton->activeSelf()) << "a row without a link offers no way to it";
    // A missing model does not stop the turning: past the end it wraps to the first row.
    ASSERT_TRUE(world.StepUntil([&] { return Shown(*preview) == "Ada"; }, 60 * 12));
}

// The home covered while the advance loads the next row cuts that load off; shown again, the
// preview goes on turning.
TEST_F(HomePreview, ALoadCutOffByTheHomeGoingAwayDoesNotStopTheTurning) {
    SSPreviewController* preview = HomesPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return Shown(*preview) == "Bo"; }, 60 * 12));
    ASSERT_TRUE(preview->mPreviewModelInProcess);
    preview->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_FALSE(preview->mPreviewModelInProcess);
    preview->gameObject()->SetActive(true);
    EXPECT_TRUE(world.StepUntil([&] { return Shown(*preview) == "Ada"; }, 60 * 12));
}

TEST_F(HomePreview, TheButtonsStepThroughTheRowsAndThePosterOpensTheRacersDetails) {
    SSPreviewController* preview = HomesPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(Engine::Testing::TapButton(OrvCore::OrvLocalization::Get("!!BUTTON_NEXT")));
    Frames(2);
    EXPECT_EQ(Shown(*preview), "Bo");
    ASSERT_TRUE(Engine::Testing::TapButton(OrvCore::OrvLocalization::Get("!!BUTTON_PREVIOUS")));
    Frames(2);
    EXPECT_EQ(Shown(*preview), "Ada");
    ASSERT_TRUE(Engine::Testing::TapButton(OrvCore::OrvLocalization::Get("!!BUTTON_PREVIOUS")));
    Frames(2);
    EXPECT_EQ(Shown(*preview), "Bo") << "previous from the first goes to the last";
    ASSERT_TRUE(world.StepUntil([&] { return preview->current_panel.ss_name->text() == "Bo"; }, 120));

    ASSERT_TRUE(Engine::Testing::TapButton("Bo"));
    Frames(30);
    EXPECT_NE(dynamic_cast<PosterManagementController*>(manager->TopScreen()), nullptr)
        << "the racer's details are on top";
}

// The link's query and fragment are no part of the event's name: the row gets the box's look of
// its group, and the panel shows the look's badge.
TEST_F(HomePreview, ARowsLinkToABoxWithALookOfItsGroupShowsTheLooksBadge) {
    SSPreviewController* preview = HomesPreview();
    ASSERT_NE(preview, nullptr);
    const SkinData* skin = preview->preview_list.GetSkin(0);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->ID(), "Skin_Gold");
    EXPECT_EQ(preview->preview_list.GetSkin(1), nullptr) << "a row without a link has no look";
    ASSERT_TRUE(preview->SkinIcon);
    EXPECT_TRUE(preview->SkinIcon->gameObject()->activeSelf());
    ASSERT_TRUE(preview->ShowSkinIncludedTween);
    EXPECT_TRUE(preview->ShowSkinIncludedTween->AnyTweenPlaying() ||
                preview->SkinIcon->gameObject()->GetComponent<Engine::CanvasGroup>()->alpha() > 0.0f);

    SSPreviewData other;
    other.WrestlerGroupID = "SSGroup_2";
    other.DeeplinkUri = "gacha/Box";
    EXPECT_EQ(SSPreviewController::FindSkinInLoot(other), nullptr) << "the box holds no look of that group";
}

// The badge loads the look's icon path as the look's row gives it, with no second folder prefix.
TEST_F(HomePreview, TheBadgeLoadsTheLooksIconPath) {
    Reload(SkinVisualDataManager::Instance(),
           R"([{"a0": "Look_Gold", "a3": "entrance_gold", "a10": "SkinIcon_Gold"}])");
    SSPreviewController* preview = HomesPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->SkinIcon);
    struct Recording final : UIAssets {
        void LoadLooseTextureToImage(const std::string& path, Engine::Image* image,
                                     const LoadTextureCallback&, const std::any&, bool) override {
            loads.emplace_back(image, path);
        }
        std::vector<std::pair<const Engine::Image*, std::string>> loads;
    } assets;
    UIAssets* kept = &UIAssets::Current();
    UIAssets::Install(&assets);
    struct Restore {
        UIAssets* kept;
        ~Restore() { UIAssets::Install(kept); }
    } restore{kept};
    // Away to the row without a look and back to the one with it.
    preview->OnClickNextButton();
    world.StepUntil([&] { return !preview->mPreviewModelInProcess; }, 120);
    preview->OnClickPreviousButton();
    world.StepUntil([&] { return !preview->mPreviewModelInProcess; }, 120);
    ASSERT_EQ(Shown(*preview), "Ada");
    std::vector<std::string> badge;
    for (const auto& [image, path] : assets.loads) {
        if (image == preview->SkinIcon.Get()) {
            badge.push_back(path);
        }
    }
    EXPECT_EQ(badge, std::vector<std::string>{"UI/SkinIcons/SkinIcon_Gold"});
}

// While the first-run tutorial is not done the three first-run racers show at 2, 2 and 3 stars,
// one whose row is missing left out; an empty list steps nowhere.
TEST_F(HomePreview, TheFirstRunRacersShowWhileTheTutorialIsNotDone) {
    TutorialController::sFTUEComplete = false;
    MiscParams::SetFtueCharacters({"Character_2", "Character_Gone", "Character_3"});
    SSPreviewController* preview = HomesPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->TutorialMode);
    ASSERT_EQ(preview->tut_preview_list.size(), 2u);
    EXPECT_EQ(preview->tut_preview_list[0]->ID(), "CustomSSGroup_2");
    EXPECT_EQ(preview->tut_preview_list[0]->WrestlerGroupID, "SSGroup_2");
    EXPECT_EQ(preview->tut_preview_list[0]->Stars, 2);
    EXPECT_EQ(preview->tut_preview_list[1]->ID(), "CustomSSGroup_3");
    EXPECT_EQ(preview->tut_preview_list[1]->Stars, 3);
    ASSERT_EQ(preview->preview_list.Count(), 2);
    EXPECT_EQ(Shown(*preview), "CustomSSGroup_2");
    EXPECT_EQ(preview->preview_list.GetSkin(0), nullptr);

    preview->preview_list.Clear();
    preview->current_index = 0;
    preview->OnClickPreviousButton();
    EXPECT_EQ(preview->current_index, 0) << "no row to step back to";
}

TEST_F(HomePreview, TheCityHidesThePreviewWithTheOldHome) {
    SSPreviewController* preview = HomesPreview();
    ASSERT_NE(preview, nullptr);
    MainMenuController::Instance()->HideOldMainMenu();
    EXPECT_FALSE(preview->gameObject()->activeInHierarchy());
    EXPECT_FALSE(preview->actor_group_obj && preview->actor_group_obj->activeInHierarchy());
}

} // namespace
