// The stats panel in the game: the racers page's Stats button opens its popup, whose intro asks
// the panel for the selected superstar; the panel's refresh button asks again (shown a frame
// later), its frame-by-frame refresh follows the packs held, and its level-up effect moves onto
// the particle canvas. Back on top after a screen over it, it shows the superstar again, and a
// level gained meanwhile swells the level label and plays the effect.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "home/MenusFixture.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/stats/StatsPanelController.h"
#include "roster/stats/StatsPanelPopup.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/economy/QFResourceData.h"
#include "ui/tweens/UITweenController.h"

namespace {

class StatsPanelPopupRoad : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        ScreensTest::RegisterScreen<ScreensTest::Probe<54>>(RosterInventoryController::kSuperstarHubName);
        ScreensTest::RegisterScreen<ScreensTest::Probe<55>>(kOver);
        Reload(
            CharacterCategoryDataManager::Instance(),
            R"([{"ID": "Era_1", "Name": "Dawn", "LinkCategory": "Era", "LogoTexture": "UI/Logos/NoSuchLogo"}])");
        Reload(SSGroupDataManager::Instance(),
               R"([{"ID": "G1", "a0": "!!SS_NAME_1"}, {"ID": "G2", "a0": "!!SS_NAME_2"}])");
        Reload(CharacterDataManager::Instance(), R"([{"ID": "C1", "a0": "1", "e8": "G1", "cat": ["Era_1"]},
            {"ID": "C2", "a0": "1", "e8": "G2"}])");
        for (const char* id : {"C1", "C2"}) {
            auto character = CharacterItem::Create();
            character->Populate(std::string(id), 0);
            character->isPlayerOwned = true;
            player->SaveData.ResourceData.Characters.push_back(character);
        }
        QFResourceData::SetSelectedCharacterID("C2");
        BuildFrontEnd();
    }
    void TearDown() override {
        QFResourceData::SetSelectedCharacterID("");
        player->SaveData.ResourceData.Characters.clear();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        CharacterCategoryDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    std::shared_ptr<CharacterItem> Owned(const char* id) {
        for (const auto& c : player->SaveData.ResourceData.Characters) {
            if (c->ID == id) {
                return c;
            }
        }
        return nullptr;
    }
    static constexpr const char* kOver = "screenOverStats";
    // A screen pushed over the popup and closed again after change.
    void ScreenOver(const std::function<void()>& change) {
        manager->QueuePush(kOver);
        Settle();
        change();
        manager->TopScreen()->CloseScreen();
        Settle();
        Frames(30);
    }
    StatsPanelController* OpenFromTheRacersPage() {
        Push(RosterHubController::kShortName);
        if (!Engine::Testing::TapButton("Stats")) {
            return nullptr;
        }
        Settle();
        Frames(30);
        auto* popup = manager->TryGetScreen<StatsPanelPopup>();
        return popup ? popup->panel.Get() : nullptr;
    }
};

} // namespace

TEST_F(StatsPanelPopupRoad, TheStatsButtonShowsTheSelectedSuperstarAndRefreshAsksAgain) {
    StatsPanelController* panel = OpenFromTheRacersPage();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->mCurrentWrestler, Owned("C2"));
    EXPECT_EQ(panel->WrestlerName->text(), Owned("C2")->Form->Name());
    EXPECT_FALSE(panel->WrestlerName->text().empty());
    EXPECT_EQ(panel->WrestlerLevel->text(), "1/" + std::to_string(Owned("C2")->MaxLevel()));

    // Kept current frame by frame: the packs held.
    SetBalance("HealthPack", 3);
    Frames(1);
    EXPECT_EQ(panel->HealthPackCountText->text(), "x3");

    // The refresh button shows the newly selected superstar one frame later.
    QFResourceData::SetSelectedCharacterID("C1");
    ASSERT_TRUE(Engine::Testing::TapButton("Refresh"));
    Frames(2);
    EXPECT_EQ(panel->mCurrentWrestler, Owned("C1"));
    EXPECT_EQ(panel->mTextEra->text(), "Dawn");
    ASSERT_TRUE(panel->mWrestlerTile && panel->EraAndStableTileGrid);
    EXPECT_EQ(panel->mWrestlerTile->Wrestler, Owned("C1"));
    EXPECT_EQ(panel->mWrestlerTile->TileMode, WrestlerTileMode::RosterMain);
    EXPECT_EQ(panel->EraAndStableTileGrid->transform()->childCount(), 1) << "one tile for its era";
}

TEST_F(StatsPanelPopupRoad, TheLevelUpEffectIsMadeAtTheLevelLabelAndMovedOntoTheParticleCanvas) {
    auto* canvasObject = Engine::GameObject::Create("ParticleCanvas", root->transform());
    canvasObject->layer = 5;
    canvasObject->AddComponent<ParticleCanvasController>();
    StatsPanelController* panel = OpenFromTheRacersPage();
    ASSERT_TRUE(panel);
    panel->PlayLevelUpVFX();
    ASSERT_TRUE(panel->mLevelUpVFX);
    EXPECT_EQ(panel->mLevelUpVFX->transform()->parent(), canvasObject->transform());
    EXPECT_EQ(panel->mLevelUpVFX->layer, 5);
    EXPECT_TRUE(panel->mLevelUpVFX->activeSelf());
}

TEST_F(StatsPanelPopupRoad, ALevelGainedUnderAScreenOverThePopupPlaysTheLevelUpEffectOnItsReturn) {
    auto* canvasObject = Engine::GameObject::Create("ParticleCanvas", root->transform());
    canvasObject->AddComponent<ParticleCanvasController>();
    StatsPanelController* panel = OpenFromTheRacersPage();
    ASSERT_TRUE(panel && panel->LevelUpTween);
    const std::string max = "/" + std::to_string(Owned("C2")->MaxLevel());
    EXPECT_EQ(panel->WrestlerLevel->text(), "1" + max);
    EXPECT_FALSE(panel->mLevelUpVFX) << "no effect on the first show";

    // Nothing gained, or another superstar selected at a higher level: shown again, no effect.
    ScreenOver([] {});
    EXPECT_FALSE(panel->mLevelUpVFX);
    ScreenOver([&] {
        Owned("C1")->Level = 2;
        QFResourceData::SetSelectedCharacterID("C1");
    });
    EXPECT_EQ(panel->mCurrentWrestler, Owned("C1"));
    EXPECT_FALSE(panel->mLevelUpVFX);

    // The shown superstar levelled up meanwhile: the new level, the label's swell, the effect.
    const int playsBefore = panel->LevelUpTween->timesPlayed;
    ScreenOver([&] { Owned("C1")->Level = 3; });
    EXPECT_EQ(panel->WrestlerLevel->text(), "3/" + std::to_string(Owned("C1")->MaxLevel()));
    EXPECT_EQ(panel->LevelUpTween->timesPlayed, playsBefore + 1);
    ASSERT_TRUE(panel->mLevelUpVFX);
    EXPECT_EQ(panel->mLevelUpVFX->transform()->parent(), canvasObject->transform());
    const Engine::Vector3 size = panel->WrestlerLevel->transform()->localScale();
    EXPECT_FLOAT_EQ(size.x, 1.0f) << "the label is back to its size";
}
