// The poster screen: a poster opens its racer at its best (the group's highest row maxed out, only
// the top stat shown), "showCurrent" shows the racer as owned; the shard banner counts the held
// shards against the activation or promotion cost and, when an activation is affordable, the
// focus hands over to the activate screen and closes this one; the auto flip holds the input lock
// only until the art shows, for a bounded time at most, and never past the screen's close.
#include <gtest/gtest.h>

#include "battle/model/PlayerState.h"
#include "crew/hud/BattleHudCharacterInfoController.h"
#include "ui/text/OrvRichGlyphLabel.h"

#include <optional>
#include <string>

#include "ScreenProbes.h"
#include "SuperstarHubFixture.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/tables/PosterDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/FrontEndLayouts.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "roster/moves/MoveInfoTiles.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/posters/PosterTiles.h"
#include "roster/promote/ActivatePromoteController.h"
#include "roster/skins/RosterSkinSelectController.h"
#include "roster/skins/SkinTileScript.h"
#include "roster/trainers/TrainerSkillTile.h"
#include "roster/tiles/ItemManager.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tiles/RewardTiles.h"
#include "teams/LinkInfoTileScript.h"
#include "ui/input/InputLock.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace RosterTest {
namespace {

using Screen = PosterManagementController;

class PosterScreen : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Shard_1", "CurrencyCategory": "CharacterShard"},
            {"CurrencyID": "Shard_2", "CurrencyCategory": "CharacterShard"}])");
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1", "a0": "!!SS_NAME_1", "d4": "1"},
            {"ID": "SSGroup_2", "a0": "!!SS_NAME_2", "d4": "1", "b5": "!!SS_BIO_2"}])");
        // Stat i's bounds are b(2i) and b(2i+1): HP b1, ATK b3, PWR b5, AGI b7.
        Reload(CharacterDataManager::Instance(), R"([
            {"ID": "Character_1", "a0": "1", "a7": "20", "b0": "100", "b1": "400", "f1": "Shard_1", "f2": "10", "f4": "25", "e8": "SSGroup_1"},
            {"ID": "Character_2", "a0": "1", "a7": "20", "b1": "500", "b3": "60", "b5": "80", "f1": "Shard_2", "f2": "30", "f4": "40", "e8": "SSGroup_2"},
            {"ID": "Character_2c", "a0": "3", "a7": "40", "b1": "900", "b3": "90", "b5": "120", "b7": "120", "f1": "Shard_2", "f2": "30", "f4": "40", "e8": "SSGroup_2"}])");
        Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2", "PosterTexture": "Poster_02"},
            {"PosterID": "Poster_1", "WrestlerToUnlock": "Character_1"},
            {"PosterID": "Poster_Lost", "WrestlerToUnlock": "Character_Gone", "PosterTexture": "Poster_09"}])");
        player->SaveData.ResourceData.Characters.clear();
        one = Own("Character_1");
        Screen::RegisterTemplate();
        ActivatePromoteController::RegisterTemplate();
        Frames(1);
    }
    void TearDown() override {
        InputLock::ForceUnlock();
        PosterDataManager::Instance().Unload();
        SuperstarHubFixture::TearDown();
    }
    PosterData* PosterRow(const std::string& id) { return PosterDataManager::Instance().GetData(id, true); }
    Screen* Open(UIScreen::InfoPtr info) {
        manager->QueuePush(Screen::PREFAB_NAME, std::move(info));
        Settle();
        return dynamic_cast<Screen*>(manager->TopScreen());
    }
    Screen* OpenPoster(const std::string& id) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("poster", PosterRow(id));
        return Open(info);
    }
    // Pushed without settling, its art made transparent before the flip sees it fade in.
    Screen* PushWithArtHidden(const std::string& id) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("poster", PosterRow(id));
        manager->QueuePush(Screen::PREFAB_NAME, info);
        Frames(2);
        auto* screen = dynamic_cast<Screen*>(manager->GetScreen(Screen::PREFAB_NAME));
        if (screen) {
            screen->PosterImage->SetColor(Engine::Color(1, 1, 1, 0));
        }
        return screen;
    }
    static bool Shown(const Engine::Ref<Engine::TextLabel>& label) {
        return label && label->transform()->parent()->gameObject()->activeSelf();
    }
    static std::string Max(int value) { return OrvCore::OrvLocalization::Get("!!MAX") + " " + std::to_string(value); }
};

TEST_F(PosterScreen, APosterShowsItsRacerAtTheGroupsBestWithOnlyTheTopStatShown) {
    Screen* screen = OpenPoster("Poster_2");
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->currWrestler, nullptr);
    EXPECT_EQ(screen->currWrestler->ID, "Character_2");
    EXPECT_FALSE(screen->showCurrent);
    EXPECT_EQ(screen->TextSSLevel->text(), Max(40)) << "the level of the highest row of the group";
    EXPECT_EQ(screen->starCount, 3);
    // The star row runs to the game's highest rarity, the racer's three in the fill colour and the
    // rest in the empty one.
    {
        const SharedSpritesHolder* holder =
            SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
        const Engine::Color fill =
            holder ? holder->RarityStarFillColor : SharedSpritesHolder::kRarityStarFill;
        const Engine::Color empty =
            holder ? holder->RarityStarEmptyColor : SharedSpritesHolder::kRarityStarEmpty;
        ASSERT_NE(fill, empty);
        Engine::Transform* grid = screen->RarityStarsGrid->transform();
        int shown = 0;
        for (int i = 0; i < grid->childCount(); ++i) {
            Engine::GameObject* star = grid->GetChild(i)->gameObject();
            if (star->activeSelf()) {
                EXPECT_EQ(star->GetComponent<Engine::Image>()->color(), shown < 3 ? fill : empty)
                    << "star " << shown;
                ++shown;
            }
        }
        EXPECT_EQ(shown, MiscParams::CharacterRarityMax());
    }
    EXPECT_EQ(screen->mTextStats[1]->text(), "90");
    EXPECT_EQ(screen->mTextStats[2]->text(), "120");
    EXPECT_EQ(screen->mTextStats[3]->text(), "120");
    // PWR and AGI tie at 120: the earlier one alone is shown.
    for (int stat = 1; stat < Screen::kStatCount; ++stat) {
        EXPECT_EQ(Shown(screen->mTextStats[std::size_t(stat)]), stat == 2) << "stat " << stat;
    }
    EXPECT_EQ(screen->val_Health->text(), "900");
    EXPECT_EQ(screen->mHealthBarFill->transform()->localScale().x, 1.0f);
    EXPECT_EQ(screen->posterTexture, "UI/Posters/Poster_02");
    EXPECT_TRUE(screen->InfoButtonRoot->activeSelf()) << "the poster recruits a racer";
    // The info panel among the deep details shows the racer at its best too.
    ASSERT_TRUE(screen->abilityInfoBlock);
    ASSERT_NE(screen->abilityInfoBlock->mPlayer, nullptr);
    EXPECT_EQ(screen->abilityInfoBlock->levelLabel->text(), "40");
    EXPECT_TRUE(screen->abilityInfoBlock->transform()->IsChildOf(screen->DeepDetailsRoot->transform()));
}

// Art the racer's rows do not name is not drawn (no blank squares): no country, no flag; a shard
// currency without an icon, no shard icon.
TEST_F(PosterScreen, AFlagOrAShardIconTheRowsDoNotNameIsNotDrawn) {
    Screen* screen = OpenPoster("Poster_2");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->img_CountryFlag->enabled());
    EXPECT_FALSE(screen->img_ShardIcon->enabled());
}

TEST_F(PosterScreen, ShowCurrentShowsTheOwnedRacerAsItIs) {
    one->Level = 7;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", one);
    info->Add("showCurrent", true);
    Screen* screen = Open(info);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->currPoster, PosterRow("Poster_1")) << "the first poster of the racer";
    EXPECT_EQ(screen->TextSSLevel->text(), "7 / " + std::to_string(one->MaxLevel()));
    // The character info panel of the deep details shows the same racer.
    ASSERT_TRUE(screen->abilityInfoBlock);
    EXPECT_EQ(screen->abilityInfoBlock->levelLabel->text(), "7");
    EXPECT_EQ(screen->abilityInfoBlock->powerLabel->text(), std::to_string(one->Talent));
    EXPECT_FALSE(screen->abilityInfoBlock->nameLabel->text().empty());
    const int hp = one->GetStat(0);
    const int cur = one->CalculateCurrentHP();
    EXPECT_EQ(screen->val_Health->text(), std::to_string(cur) + " / " + std::to_string(hp));
    EXPECT_EQ(screen->starCount, 1);
    // Owned: promotion shards, none held.
    EXPECT_EQ(screen->val_ShardCounter->text(), "0 / 25");
    EXPECT_EQ(screen->val_ToActivatePromote->text(), OrvCore::OrvLocalization::Get("!!TO_PROMOTE"));
    EXPECT_FALSE(screen->isReadyToActivate);
    EXPECT_EQ(manager->TopScreen(), screen) << "an owned racer is never handed over";
    ASSERT_NE(screen->abilityInfoBlock->mPlayer, nullptr);
    EXPECT_EQ(screen->abilityInfoBlock->mPlayer->Character(), one) << "the panel shows the racer as held";
    EXPECT_EQ(screen->abilityInfoBlock->levelLabel->text(), "7");
}

// The shard banner by balance; an affordable activation hands over at the next focus.
TEST_F(PosterScreen, TheShardBannerCountsShardsAndAnAffordableActivationHandsOverAtTheNextFocus) {
    struct Case {
        const char* name;
        int held;
        const char* counter;
        float fill;
        bool ready;
    };
    const Case cases[] = {
        {"short of the unlock cost", 12, "12 / 30", 0.4f, false},
        {"exactly the unlock cost", 30, "30 / 30", 1.0f, true},
        {"more than the unlock cost", 45, "45 / 30", 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBalance("Shard_2", c.held);
        Screen* screen = OpenPoster("Poster_2");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->val_ShardCounter->text(), c.counter);
        EXPECT_FLOAT_EQ(screen->shardFill, c.fill);
        EXPECT_EQ(screen->val_ToActivatePromote->text(), OrvCore::OrvLocalization::Get("!!TO_ACTIVATE"));
        EXPECT_EQ(screen->isReadyToActivate, c.ready);
        world.StepSeconds(0.5f);
        // Something over the screen and gone again: the screen has focus once more.
        manager->QueuePush("cover");
        Settle();
        manager->TopScreen()->CloseScreen();
        Settle();
        if (!c.ready) {
            EXPECT_EQ(manager->TopScreen(), screen) << "not affordable: the screen stays";
            screen->CloseScreen();
            Settle();
            continue;
        }
        auto* activate = dynamic_cast<ActivatePromoteController*>(manager->TopScreen());
        ASSERT_NE(activate, nullptr) << "the focus opened the activate screen, not "
                                     << (manager->TopScreen() ? manager->TopScreen()->m_PrefabShortName : "-");
        EXPECT_EQ(activate->mode, ActivatePromoteController::Mode::Activate);
        EXPECT_EQ(activate->wrestlerID, "Character_2");
        EXPECT_EQ(manager->GetScreen(Screen::PREFAB_NAME), nullptr) << "and closed the poster screen";
        EXPECT_FALSE(InputLock::IsLocked());
        activate->CloseScreen();
        Settle();
    }
}

TEST_F(PosterScreen, ARequirementOfNothingWithShardsHeldShowsAFullBar) {
    Reload(CharacterDataManager::Instance(), R"([
        {"ID": "Character_1", "a0": "1", "f1": "Shard_1", "f2": "0", "f4": "0", "e8": "SSGroup_1"}])");
    one = Own("Character_1");
    SetBalance("Shard_1", 3);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", one);
    info->Add("showCurrent", true);
    Screen* screen = Open(info);
    ASSERT_NE(screen, nullptr);
    EXPECT_FLOAT_EQ(screen->shardFill, 1.0f);
    EXPECT_EQ(screen->val_ShardCounter->text(), "3 / 0");
}

// The flip locks input at the push and unlocks a frame after the art is opaque; art that never
// shows ends the wait at the bound; a screen closed mid-wait gives the lock back.
TEST_F(PosterScreen, TheAutoFlipHoldsInputOnlyUntilTheArtShowsOrTheBoundOrTheClose) {
    {
        Screen* screen = OpenPoster("Poster_2");
        ASSERT_NE(screen, nullptr);
        world.StepSeconds(0.5f);
        EXPECT_FALSE(screen->IsFlipLocked()) << "opaque art: the flip ends after its 0.2 s";
        EXPECT_FALSE(InputLock::IsLocked());
        EXPECT_TRUE(screen->isShowingDetails);
        screen->CloseScreen();
        Settle();
    }
    {
        // Art that never fades in: the poster without a texture leaves the image transparent.
        Screen* screen = PushWithArtHidden("Poster_1");
        ASSERT_NE(screen, nullptr);
        Settle();
        EXPECT_TRUE(screen->IsFlipLocked());
        EXPECT_TRUE(InputLock::IsLocked());
        world.StepSeconds(Screen::kFlipWaitLimitSeconds + 0.5f);
        EXPECT_FALSE(screen->IsFlipLocked()) << "the wait is bounded";
        EXPECT_FALSE(InputLock::IsLocked());
        EXPECT_TRUE(screen->isShowingDetails);
        screen->CloseScreen();
        Settle();
    }
    {
        Screen* screen = PushWithArtHidden("Poster_1");
        ASSERT_NE(screen, nullptr);
        Frames(2);
        EXPECT_TRUE(InputLock::IsLocked());
        screen->CloseScreen();
        Settle();
        world.StepSeconds(0.2f);
        EXPECT_FALSE(InputLock::IsLocked()) << "the screen went away: its lock with it";
    }
}

TEST_F(PosterScreen, APosterOfNoRacerShowsTheGivenRacerOrDashes) {
    Screen* alone = OpenPoster("Poster_Lost");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->currWrestler, nullptr);
    EXPECT_FALSE(alone->InfoButtonRoot->activeSelf());
    EXPECT_EQ(alone->val_Power->text(), "-");
    EXPECT_EQ(alone->TextSSLevel->text(), "-");
    for (int stat = 0; stat < Screen::kStatCount; ++stat) {
        if (alone->mTextStats[std::size_t(stat)]) {
            EXPECT_EQ(alone->mTextStats[std::size_t(stat)]->text(), "-");
        }
    }
    EXPECT_FALSE(InputLock::IsLocked()) << "no racer, no flip";
    alone->CloseScreen();
    Settle();

    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("poster", PosterRow("Poster_Lost"));
    info->Add("wrestler", one);
    info->Add("showCurrent", true);
    Screen* given = Open(info);
    ASSERT_NE(given, nullptr);
    ASSERT_NE(given->currWrestler, nullptr);
    EXPECT_EQ(given->currWrestler->ID, "Character_1");
    EXPECT_FALSE(given->InfoButtonRoot->activeSelf());
}

// A reward alone shows its item tile, with its amount, in the reward panel; the dashes are for a
// screen of neither racer nor reward. A second opening starts from an empty panel.
TEST_F(PosterScreen, ARewardAloneShowsItsItemTileAndNoDashes) {
    ItemManager* items = ItemManager::Place();
    for (int opening = 0; opening < 2; ++opening) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("reward", RewardEntry("SoftCurrency", 7, 0));
        Screen* screen = Open(info);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->currWrestler, nullptr);
        ASSERT_TRUE(screen->mRewardPanelRoot->activeSelf());
        ASSERT_EQ(screen->mRewardPanelRoot->transform()->childCount(), 1) << opening;
        auto* tile = screen->mRewardPanelRoot->transform()->GetChild(0)->GetComponent<CurrencyTileScript>();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->mode, CurrencyTileScript::TileMode::WithAmount);
        EXPECT_TRUE(tile->AmountObject->activeSelf());
        EXPECT_EQ(tile->Amount->text(), "x 7");
        EXPECT_NE(screen->val_Power->text(), "-");
        EXPECT_NE(screen->TextSSLevel->text(), "-");
        screen->CloseScreen();
        Settle();
    }
    Engine::Object::DestroyImmediate(items->gameObject());
}

TEST_F(PosterScreen, TheHubsPosterButtonOpensTheRacerAsOwned) {
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    Engine::Button* button = nullptr;
    for (Engine::Button* b : hub->GetComponentsInChildren<Engine::Button>(true)) {
        if (b->gameObject()->name == "PosterButton") {
            button = b;
        }
    }
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    Settle();
    auto* screen = dynamic_cast<Screen*>(manager->TopScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->showCurrent);
    ASSERT_NE(screen->currWrestler, nullptr);
    EXPECT_EQ(screen->currWrestler->ID, "Character_1");
    hub->OnClickPoster();
    Settle();
    EXPECT_EQ(manager->TopScreen(), screen) << "the hub opens it only while the hub is on top";
}

// An item tile's poster tap opens the racer's poster detail while the superstar hub is on top,
// and does nothing once another screen is.
TEST_F(PosterScreen, AnItemTilesPosterTapOpensTheDetailOnlyFromTheHub) {
    struct Guard {
        decltype(ItemTileScript::superstarHubOnTop) onTop = ItemTileScript::superstarHubOnTop;
        decltype(ItemTileScript::rosterInventoryLootId) loot = ItemTileScript::rosterInventoryLootId;
        decltype(ItemTileScript::populatePartTooltip) part = ItemTileScript::populatePartTooltip;
        decltype(RewardTileScript::ShowCurrencyDetail) currency = RewardTileScript::ShowCurrencyDetail;
        ~Guard() {
            ItemTileScript::superstarHubOnTop = onTop;
            ItemTileScript::rosterInventoryLootId = loot;
            ItemTileScript::populatePartTooltip = part;
            RewardTileScript::ShowCurrencyDetail = currency;
        }
    } guard;
    FrontEndLayouts::RegisterTemplates();
    auto* tile = Engine::GameObject::Create("Tile")->AddComponent<ItemTileScript>();
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    tile->OnClickPoster(one);
    Settle();
    auto* screen = dynamic_cast<Screen*>(manager->TopScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->showCurrent);
    ASSERT_NE(screen->currWrestler, nullptr);
    EXPECT_EQ(screen->currWrestler->ID, "Character_1");
    tile->OnClickPoster(one);
    Settle();
    EXPECT_EQ(manager->TopScreen(), screen) << "only from the hub";
    EXPECT_EQ(manager->QueueCount(), 0);
}

// The tab asked for is the one shown (the moves tab when none is asked for), a tab button shows its
// own tab, and only the moves tab lists anything; its cells are drawn by the move list's tile.
TEST_F(PosterScreen, TheAskedTabShowsAndOnlyTheMovesTabListsAnything) {
    struct Case {
        const char* name;
        std::optional<Screen::Tab> asked;
        Screen::Tab shown;
    };
    const Case cases[] = {
        {"none asked", std::nullopt, Screen::Tab::Moves},
        {"skins", Screen::Tab::Skin, Screen::Tab::Skin},
        {"links", Screen::Tab::Links, Screen::Tab::Links},
    };
    auto shownTab = [](const Screen& screen) {
        int shown = -1;
        for (std::size_t i = 0; i < screen.tabRoots.size(); ++i) {
            if (screen.tabRoots[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "one tab at a time";
                shown = int(i);
            }
        }
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("wrestler", one);
        if (c.asked) {
            info->Add("tab", *c.asked);
        }
        Screen* screen = Open(info);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(shownTab(*screen), int(c.shown));
        if (c.shown == Screen::Tab::Skin) {
            // The skin tab holds its two tile templates, unshown, and fills neither grid.
            ASSERT_TRUE(screen->SkinPosterTile && screen->SkinBoostTile);
            const auto* look = screen->SkinPosterTile->GetComponent<PosterSkinTileScript>();
            ASSERT_NE(look, nullptr);
            EXPECT_TRUE(look->skinImage && look->lockIcon && look->stackIcon && look->stackLabel);
            const auto* boost = screen->SkinBoostTile->GetComponent<PosterSkinBoostTileScript>();
            ASSERT_NE(boost, nullptr);
            EXPECT_TRUE(boost->BoostLabel);
            EXPECT_FALSE(screen->SkinPosterTile->activeSelf());
            EXPECT_FALSE(screen->SkinBoostTile->activeSelf());
            EXPECT_EQ(screen->SkinPosterGrid->transform()->childCount(), 0u);
            EXPECT_EQ(screen->SkinBoostGrid->transform()->childCount(), 0u);
        }
        screen->OnClickTrainerTab();
        EXPECT_EQ(shownTab(*screen), int(Screen::Tab::Trainer));
        screen->OnClickMovesTab();
        EXPECT_EQ(shownTab(*screen), int(Screen::Tab::Moves));
        EXPECT_TRUE(screen->mTrainerSkillList.empty());
        EXPECT_TRUE(screen->mLinkList.empty());
        EXPECT_TRUE(screen->mSkinList.empty());
        EXPECT_EQ(screen->mMoveCells.size(), screen->mMoveList.size());
        screen->CloseScreen();
        Settle();
    }
    Engine::GameObject* moveTile = UIPrefabs::GetPrefab(PosterMoveTileCell::kPrefabName);
    ASSERT_NE(moveTile, nullptr);
    EXPECT_NE(moveTile->GetComponentInChildren<MoveInfoTileScript>(true), nullptr);
}

TEST_F(PosterScreen, TheBioButtonShowsTheRacersBiographyAtItsTarget) {
    auto* tips = Engine::GameObject::Create("Tips", root->transform())->AddComponent<UIToolTipController>();
    Screen* screen = OpenPoster("Poster_2");
    ASSERT_NE(screen, nullptr);
    screen->OnClickBioInfo();
    EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get("!!SS_BIO_2"));
}

// The moves tab lists the racer's moves, each cell holding the racer and drawn by the poster's
// move tile.
TEST_F(PosterScreen, TheMoveListHoldsTheRacersMovesForTheMoveTile) {
    Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10"}, {"ID": "Slam", "b0": "10"}])");
    Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
        {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
        {"Parameter": "MoveRevealRarityMax", "Value": 5}])");
    one->InnateCards = {std::make_shared<AbilityItem>("Kick", false), std::make_shared<AbilityItem>("Slam", false)};
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", one);
    info->Add("showCurrent", true);
    Screen* screen = Open(info);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->mMoveCells.size(), 2u);
    for (const auto& cell : screen->mMoveCells) {
        EXPECT_EQ(cell->wrestler, one);
        EXPECT_TRUE(cell->unlocked);
        EXPECT_EQ(cell->GetPrefabName(), "frontEnd_tile_postermove");
        EXPECT_TRUE(cell->DataPopulateCallback);
    }
    EXPECT_EQ(screen->mMoveCells[0]->ability->AbilityID, "Kick");
    MiscParams::Instance().Unload();
    AbilityDataManager::Instance().Unload();
}

// The loot screen the poster screen was opened from: its banner names the event (the generic
// target for a blank name), its rewards that recruit the racer's group set the stars and the
// duplicate value, and its button opens the event's details with the event and the player's
// record of it.
TEST_F(PosterScreen, TheLootBannerNamesItsEventAndItsButtonOpensTheEventsDetails) {
    RegisterScreen<GachaDetailsProbe>("frontEnd_gacha_details");
    Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2", "DupeValue": 5},
        {"PosterID": "Poster_2c", "WrestlerToUnlock": "Character_2c", "DupeValue": 8},
        {"PosterID": "Poster_1", "WrestlerToUnlock": "Character_1", "DupeValue": 3}])");
    Reload(GachaWeightDataManager::Instance(), R"([{"GachaID": "W2", "ItemID": "Poster_2", "Amount": 1, "T1": 5},
        {"GachaID": "W2c", "ItemID": "Poster_2c", "Amount": 1, "T1": 2},
        {"GachaID": "W1", "ItemID": "Poster_1", "Amount": 1, "T1": 4}])");
    Own("Character_2");
    struct Case {
        const char* name;
        const char* eventName;
        std::string target;
    };
    const Case cases[] = {
        {"named", "Winter Box", "Winter Box"},
        {"no name", "", OrvCore::OrvLocalization::Get("!!BUTTON_GACHA")},
        {"the blank key", "!!BLANK", OrvCore::OrvLocalization::Get("!!BUTTON_GACHA")},
        {"a single space", " ", OrvCore::OrvLocalization::Get("!!BUTTON_GACHA")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(GachaEventDataManager::Instance(),
               std::string(R"([{"ID": "E1", "WeightsTable": "T1", "Name": ")") + c.eventName + R"("}])");
        GachaDetailInfo held;
        held.ID = "E1";
        held.requiredSpins = 4;
        GachaManager::GachaInfo = std::vector<GachaDetailInfo>{held};
        GachaDetailsProbe::pushed.reset();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("poster", PosterRow("Poster_2"));
        info->Add(Screen::KEY_LOOT_ID, std::string("E1"));
        Screen* screen = Open(info);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->isLootBannerActive);
        EXPECT_EQ(screen->GoToLootPromptTarget->text(), c.target);
        // Owned: the duplicate value of the last poster of the group the event gives.
        std::string owned = OrvCore::OrvLocalization::Get("!!ALREADY_OWNED");
        if (const std::size_t at = owned.find("<val1>"); at != std::string::npos) {
            owned.replace(at, 6, "8");
        }
        EXPECT_EQ(screen->val_GachaState->text(), owned);

        screen->OnClickGoToLoot();
        Settle();
        GachaDetailsProbe::ExpectOpenedOn("E1", 4);
        manager->TopScreen()->CloseScreen();
        Settle();
        if (manager->GetScreen(Screen::PREFAB_NAME)) {
            manager->GetScreen(Screen::PREFAB_NAME)->CloseScreen();
            Settle();
        }
    }
    GachaManager::Reset();
    GachaEventDataManager::Instance().Unload();
    GachaWeightDataManager::Instance().Unload();
    GachaDetailsProbe::pushed.reset();
}

// Not owned, from a loot event: the stars the event can give are the lowest rarity among its
// posters of the group; without the event they are the group's base rarity.
TEST_F(PosterScreen, TheShardBannersStarsComeFromTheLootEventsPostersOfTheGroup) {
    Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2"},
        {"PosterID": "Poster_2c", "WrestlerToUnlock": "Character_2c", "DupeValue": 8}])");
    Reload(GachaWeightDataManager::Instance(), R"([{"GachaID": "W2c", "ItemID": "Poster_2c", "Amount": 1, "T1": 2}])");
    Reload(GachaEventDataManager::Instance(), R"([{"ID": "E1", "WeightsTable": "T1", "Name": "Box"}])");
    GachaDetailInfo held;
    held.ID = "E1";
    GachaManager::GachaInfo = std::vector<GachaDetailInfo>{held};
    for (const bool fromLoot : {true, false}) {
        SCOPED_TRACE(fromLoot ? "from the loot event" : "without a loot event");
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("poster", PosterRow("Poster_2"));
        if (fromLoot) {
            info->Add(Screen::KEY_LOOT_ID, std::string("E1"));
        }
        Screen* screen = Open(info);
        ASSERT_NE(screen, nullptr);
        // The banner shows the racer at the stars the event can give.
        std::string stars = OrvCore::OrvLocalization::Get("!!CHANCE_TO_GET_STARS");
        if (const std::size_t at = stars.find("<val2>"); at != std::string::npos) {
            stars.replace(at, 6, fromLoot ? "3" : "1");
        }
        if (const std::size_t at = stars.find("<val1>"); at != std::string::npos) {
            stars.replace(at, 6, screen->currWrestler->Form->Name());
        }
        EXPECT_EQ(screen->val_GachaState->text(), stars);
        EXPECT_EQ(screen->currWrestler->ID, fromLoot ? "Character_2c" : "Character_2");
        screen->CloseScreen();
        Settle();
    }
    GachaManager::Reset();
    GachaEventDataManager::Instance().Unload();
    GachaWeightDataManager::Instance().Unload();
}

// The deep details' mask follows the flare while it moves, from 0.22 at the flare's start to
// 0.832 at its end, and fills (wiping up) or empties once it stops.
TEST_F(PosterScreen, TheMaskWipeFollowsTheFlareAndSettlesWhenItStops) {
    Screen* screen = OpenPoster("Poster_2");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->DeepDetailsMaskFill && screen->FlareRoot);
    world.StepSeconds(1.0f); // the auto flip is over
    ASSERT_FALSE(screen->IsFlipLocked());
    for (const bool wipeUp : {true, false}) {
        SCOPED_TRACE(wipeUp ? "up" : "down");
        screen->isFlareMoving = true;
        screen->StartRoutine(screen->StartMaskWipe(wipeUp));
        EXPECT_FLOAT_EQ(screen->DeepDetailsMaskFill->fillAmount(), wipeUp ? 0.0f : 1.0f);
        struct Step {
            float y;
            float fill;
        };
        for (const Step step : {Step{-283.1f, 0.22f}, Step{340.87f, 0.832f}, Step{29.0f, 0.22f + 0.612f * 0.5f}}) {
            screen->FlareRoot->transform()->SetLocalPosition({0, step.y, 0});
            world.StepSeconds(0.2f);
            EXPECT_NEAR(screen->DeepDetailsMaskFill->fillAmount(), step.fill, 1e-3f) << step.y;
        }
        screen->isFlareMoving = false;
        Frames(2);
        EXPECT_FLOAT_EQ(screen->DeepDetailsMaskFill->fillAmount(), wipeUp ? 1.0f : 0.0f);
    }
}

// The trainer, link and skin tab tiles are each filled from their own kind of record; a record of
// another kind leaves the tile as it was. The skin tile shows the look on the screen's racer.
TEST_F(PosterScreen, TheTabTileFillsDrawTheirOwnRecordsOnly) {
    Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_1", "a4": "kit"}])");
    struct Guard {
        ~Guard() { SkinVisualDataManager::Instance().Unload(); }
    } guard;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", one);
    Screen* screen = Open(info);
    ASSERT_NE(screen, nullptr);

    Engine::GameObject* trainerTile = Engine::GameObject::Create("TrainerTile", screen->transform());
    auto* skill = Engine::GameObject::Create("Body", trainerTile->transform())
                      ->AddComponent<TrainerSkillTileController>();
    skill->textTalentScore.Reset(
        Engine::GameObject::Create("Score", skill->transform())->AddComponent<Engine::Text>());
    skill->textDesc.Reset(
        Engine::GameObject::Create("Desc", skill->transform())->AddComponent<Engine::Text>());
    BuffData buff;
    buff.Desc = "More grip";
    TrainerSkillCell trainerCell(TrainerBuffs(120, &buff));

    Engine::GameObject* linkTile = Engine::GameObject::Create("LinkTile", screen->transform());
    auto* link =
        Engine::GameObject::Create("Body", linkTile->transform())->AddComponent<LinkInfoTileScript>();
    link->LinkName.Reset(Engine::GameObject::Create("Name", link->transform())->AddComponent<Engine::Text>());
    link->LinkDesc.Reset(Engine::GameObject::Create("Desc", link->transform())->AddComponent<Engine::Text>());
    LinksCell linkCell;
    linkCell.linkName = "!!SS_NAME_1";
    linkCell.linkDesc = "!!SS_BIO_2";

    Engine::GameObject* skinTile = Engine::GameObject::Create("SkinTile", screen->transform());
    auto* skin =
        Engine::GameObject::Create("Body", skinTile->transform())->AddComponent<RosterSkinSelectTileScript>();
    SkinVisualData* look = SkinVisualDataManager::Instance().GetData("Look_1", true);
    ASSERT_NE(look, nullptr);
    SkinsCell skinCell(look);

    PosterMoveTileCell otherCell;
    using Fill = void (*)(ScrollerTileCellView*, ScrollerDataBase*, Engine::GameObject*);
    const struct {
        const char* name;
        Fill fill;
        Engine::GameObject* tile;
        ScrollerDataBase* cell;
        std::function<bool()> filled;
    } cases[] = {
        {"trainer", &Screen::PopulateTrainerSkillTile, trainerTile, &trainerCell,
         [&] { return skill->textTalentScore->text() == "120" && skill->textDesc->text() == "More grip"; }},
        {"link", &Screen::PopulateLinkTile, linkTile, &linkCell,
         [&] {
             return link->LinkName->text() == OrvCore::OrvLocalization::Get("!!SS_NAME_1") &&
                    link->LinkDesc->text() == OrvCore::OrvLocalization::Get("!!SS_BIO_2");
         }},
        {"skin", &Screen::PopulateSkinTile, skinTile, &skinCell,
         [&] {
             return skin->wrestler == one && skin->skinVisual == look && !skin->onSelectedCallback &&
                    !skin->onPurchasedCallback;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill(nullptr, &otherCell, c.tile);
        EXPECT_FALSE(c.filled());
        c.fill(nullptr, c.cell, nullptr);
        c.fill(nullptr, c.cell, c.tile);
        EXPECT_TRUE(c.filled());
    }
}

} // namespace
} // namespace RosterTest
