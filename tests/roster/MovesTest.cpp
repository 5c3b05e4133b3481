// The moves of a superstar in the front end: what a move row's upgrade block offers and what its
// button does, the lists of the moves screens, and the journey lines of an upgrade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenProbes.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "home/MenusFixture.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "roster/moves/MoveInfoTiles.h"
#include "roster/moves/MoveList.h"
#include "roster/moves/MoveTileScript.h"
#include "roster/moves/MoveUpgradeBlock.h"
#include "roster/moves/MoveUpgradeFlow.h"
#include "roster/moves/RosterMovesTileScript.h"
#include "roster/moves/RosterSuperstarMoveUpgradeController.h"
#include "roster/moves/RosterSuperstarMovesController.h"
#include "session/player/QFPlayerData.h"
#include "store/StoreOfferTile.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"

namespace {

using namespace MenusTest;

// Common ground of the tests below: a superstar of level 3, six moves whose a3 values lead to
// different kinds of cost rows, and a record of the journey lines. The balances are left to each
// test.
class Moves : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        // Only the first token has a CurrencyName, so a test can check both a named and an unnamed
        // token.
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
            {"CurrencyID": "AbilityUpgrade_Token_01", "CurrencyName": "CURRENCY_MOVE_UPGRADE_TOKEN"},
            {"CurrencyID": "AbilityUpgrade_Token_02"}])");
        // The a3 value and the next level make the cost row's ID. Kick at level 1 finds "2_P"; at
        // level 2 it would need "3_P", which is not there, so it counts as maxed.
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10", "a3": "P"},
            {"ID": "Slam", "b0": "10", "a3": "Q"}, {"ID": "Jab", "b0": "10", "a3": "Bare"},
            {"ID": "Spin", "b0": "10", "a3": "Free"}, {"ID": "Grip", "b0": "10", "a3": "Lvl"},
            {"ID": "Hold", "b0": "10", "a3": "Cond"}])");
        // P from 1: two tokens and currency; Q: a row without tokens but with a bag; Free: tokens
        // only; Lvl: the superstar must reach level 5; Bare: no row at all.
        Reload(AbilityUpgradeCostDataManager::Instance(), R"([
            {"ID": "2_P", "c": "SoftCurrency:100", "a0": "AbilityUpgrade_Token_01:2,AbilityUpgrade_Token_02:1"},
            {"ID": "2_Q", "c": "SoftCurrency:100", "bag": "Bag_Tokens"},
            {"ID": "2_Free", "a0": "AbilityUpgrade_Token_01:1"},
            {"ID": "2_Lvl", "c": "SoftCurrency:10", "a0": "AbilityUpgrade_Token_01:1", "u": "level:5"},
            {"ID": "2_Cond", "c": "SoftCurrency:10", "a0": "AbilityUpgrade_Token_01:1", "u": "plevel:7,gear:3,level:5"}])");
        Reload(GrabBagDataManager::Instance(), R"([{"BagID": "Bag_Tokens"}])");
        character = std::make_shared<CharacterItem>();
        character->ID = "C1";
        // Below the level 5 that two of the cost rows ask for; tests that need the condition met
        // raise it.
        character->Level = 3;
        // The subscription captures this fixture and outlives a single call, so its token is kept
        // for TearDown, which unsubscribes before anything else is taken down.
        journeyToken = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        GrabBagDataManager::Instance().Unload();
        AbilityUpgradeCostDataManager::Instance().Unload();
        AbilityDataManager::Instance().Unload();
        MenusFixture::TearDown();
    }
    // Each call makes a new item, so two calls with the same ID give different objects. A test
    // that compares pointers or changes a level later has to keep the one it put in the slots.
    static std::shared_ptr<AbilityItem> Move(const char* id, int level = 1) {
        auto move = std::make_shared<AbilityItem>(id, false);
        move->SetAbilityLevel(level);
        return move;
    }
    // The block takes its numbers from the balances and the superstar's level at this moment, so
    // both must be set before the call.
    MoveUpgradeBlock Block(const char* id, int level = 1, bool unlocked = true) {
        return MoveUpgradeBlock::Build(*Move(id, level), *character, unlocked);
    }

    std::shared_ptr<CharacterItem> character;
    std::vector<std::string> lines;
    Engine::SubscriptionToken journeyToken = 0;
};

TEST_F(Moves, TheUpgradeBlockFollowsTokensConditionAndPrice) {
    // One line of the table: the move and its level, then the balances and the superstar's level,
    // then the expected flags of the block and what a click on it gives.
    struct Case {
        const char* what;
        const char* move;
        int level;
        int soft, token1, token2, characterLevel;
        bool maxed, tokens, currency, levels, getMore, interactive;
        MoveUpgradeClick click;
    };
    // Interactivity and click are separate answers. With 99 of 100 the button still takes taps and
    // Click() gives Upsell. For Grip with a superstar of level 4 the button takes none, yet
    // Click() still gives Send, because it does not look at the level condition; there the
    // interactive flag is what holds the tap back. Slam's row asks for no token, which counts as
    // tokens not fulfilled, and its bag brings up the get-more button.
    const std::vector<Case> cases = {
        {"all held", "Kick", 1, 100, 2, 1, 3, false, true, true, true, false, true, MoveUpgradeClick::Send},
        {"currency short: offered, not sent", "Kick", 1, 99, 2, 1, 3, false, true, false, true, false, true,
         MoveUpgradeClick::Upsell},
        {"a token short", "Kick", 1, 100, 1, 1, 3, false, false, true, true, false, false,
         MoveUpgradeClick::Nothing},
        {"no token asked: never from here", "Slam", 1, 100, 9, 9, 3, false, false, true, true, true, false,
         MoveUpgradeClick::Nothing},
        {"a free price counts as held", "Spin", 1, 0, 1, 0, 3, false, true, true, true, false, true,
         MoveUpgradeClick::Send},
        {"level below the condition", "Grip", 1, 10, 1, 0, 4, false, true, true, false, false, false,
         MoveUpgradeClick::Send},
        {"level meets the condition", "Grip", 1, 10, 1, 0, 5, false, true, true, true, false, true,
         MoveUpgradeClick::Send},
        {"at the cap", "Kick", 10, 100, 2, 1, 3, true, false, false, false, false, false,
         MoveUpgradeClick::Nothing},
        {"no row for the next level", "Kick", 2, 100, 2, 1, 3, true, false, false, false, false, false,
         MoveUpgradeClick::Nothing},
        {"no row at all", "Jab", 1, 100, 2, 1, 3, true, false, false, false, false, false,
         MoveUpgradeClick::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every balance and the level are set anew for each case, so nothing carries over from the
        // case before.
        SetBalance("SoftCurrency", c.soft);
        SetBalance("AbilityUpgrade_Token_01", c.token1);
        SetBalance("AbilityUpgrade_Token_02", c.token2);
        character->Level = c.characterLevel;
        const MoveUpgradeBlock block = Block(c.move, c.level);
        EXPECT_EQ(block.maxed, c.maxed);
        EXPECT_EQ(block.tokenRequirementsFulfilled, c.tokens);
        EXPECT_EQ(block.currencyRequirementFulfilled, c.currency);
        EXPECT_EQ(block.levelRequirementsFulfilled, c.levels);
        EXPECT_EQ(block.getMoreShown, c.getMore);
        // The upgrade button shows exactly when neither the get-more button nor the maxed block
        // takes its place. Kick short of a token keeps it, greyed, because its row names no bag.
        EXPECT_EQ(block.upgradeVisible, !c.getMore && !c.maxed);
        EXPECT_EQ(block.upgradeInteractive, c.interactive);
        EXPECT_EQ(block.Click(), c.click);
        // A maxed move has no next level to pay for, so both lists must be empty and no tile or
        // line is drawn.
        if (c.maxed) {
            EXPECT_TRUE(block.tokens.empty());
            EXPECT_TRUE(block.requirements.empty());
        }
    }
}

// A row short of tokens whose next level names a bag opens that bag's screen from its get-more
// button, with one of the bag on offer; a row that names none opens nothing.
using BagScreenProbe = PushedScreenProbe<1>;

TEST_F(Moves, TheGetMoreButtonOpensTheBagTheNextLevelNames) {
    // The probe is registered under the bag screen's own name, so the row's push reaches it and it
    // records what was handed over.
    RegisterScreen<BagScreenProbe>(GrabBagModalScript::kShortName);
    // A bare row without the template's parts: the fill and the press have to cope with the ones
    // that are not set.
    auto* row = Engine::GameObject::Create("Row")->AddComponent<RosterMovesTileScript>();
    for (const char* move : {"Kick", "Slam"}) {
        SCOPED_TRACE(move);
        // Cleared for each move, so the answer for one cannot be mistaken for the other's.
        BagScreenProbe::pushed.reset();
        auto item = Move(move);
        row->Populate(*item, *character, true, 1, MoveUpgradeBlock::Build(*item, *character, true));
        row->OnClickGetMore();
        // The push is queued, so the probe has nothing to show until the manager has settled.
        Settle();
        // Kick's row names no bag.
        EXPECT_EQ(OfferedBagOf(BagScreenProbe::pushed), std::string(move) == "Kick" ? "" : "Bag_Tokens");
        // Kick opens no screen, and closing the top one then would close something this test did
        // not open.
        if (BagScreenProbe::pushed) {
            manager->TopScreen()->CloseScreen();
            Settle();
        }
    }
}

TEST_F(Moves, TokenTilesAndPriceShowOwnedOverNeededInRowOrder) {
    // The second token's balance is left unset here, which is why its tile is expected to be
    // unmet.
    SetBalance("SoftCurrency", 40);
    SetBalance("AbilityUpgrade_Token_01", 5);
    const MoveUpgradeBlock block = Block("Kick");
    // The tiles follow the order of the a0 text: "AbilityUpgrade_Token_01:2" gives the first with
    // 2 needed, the entry after the comma gives the second.
    ASSERT_EQ(block.tokens.size(), 2u);
    EXPECT_EQ(block.tokens[0].currencyID, "AbilityUpgrade_Token_01");
    EXPECT_EQ(block.tokens[0].needed, 2);
    EXPECT_EQ(block.tokens[0].owned, 5);
    EXPECT_TRUE(block.tokens[0].met);
    EXPECT_EQ(block.tokens[1].currencyID, "AbilityUpgrade_Token_02");
    EXPECT_FALSE(block.tokens[1].met);
    // A token is named by its currency's display name, never by its id; a row without a name
    // leaves it unnamed.
    EXPECT_EQ(block.tokens[0].name, "Move tokens");
    EXPECT_EQ(block.tokens[1].name, "");
    // The price comes from "SoftCurrency:100", split into currency and amount, and the owned 40 is
    // the balance at the time of the build.
    EXPECT_EQ(block.priceCurrency, "SoftCurrency");
    EXPECT_EQ(block.priceAmount, 100);
    EXPECT_EQ(block.priceOwned, 40);
}

TEST_F(Moves, ALockedMoveOffersNoUpgrade) {
    // Balances that would give Send for an unlocked Kick, so the lock is the only thing left to
    // refuse the upgrade.
    SetBalance("SoftCurrency", 100);
    SetBalance("AbilityUpgrade_Token_01", 2);
    SetBalance("AbilityUpgrade_Token_02", 1);
    const MoveUpgradeBlock block = Block("Kick", 1, false);
    EXPECT_FALSE(block.unlocked);
    EXPECT_EQ(block.Click(), MoveUpgradeClick::Nothing);
    // A locked move lists no tokens even though its cost row has two.
    EXPECT_TRUE(block.tokens.empty());
}

TEST_F(Moves, TheRepeatAfterAPurchaseSendsOnceTheCurrencyArrived) {
    SetBalance("SoftCurrency", 10);
    SetBalance("AbilityUpgrade_Token_01", 2);
    SetBalance("AbilityUpgrade_Token_02", 1);
    // Not const, because the same block is checked again after the purchase instead of being
    // rebuilt.
    MoveUpgradeBlock block = Block("Kick");
    EXPECT_EQ(block.Click(), MoveUpgradeClick::Upsell);
    SetBalance("SoftCurrency", 100);
    // The block keeps the numbers it read when it was built. This call reads them again: the owned
    // amount goes from 10 to 100 and the click from Upsell to Send.
    block.CheckRequirements(*character);
    EXPECT_EQ(block.priceOwned, 100);
    EXPECT_EQ(block.Click(), MoveUpgradeClick::Send);
}

TEST_F(Moves, OneRequirementLinePerConditionTermWithItsIcon) {
    SetBalance("AbilityUpgrade_Token_01", 1);
    character->Level = 5;
    // The player's own level, which the plevel term is measured against: 1 is below the 7 it asks
    // for.
    Rank() = 1;
    MoveUpgradeBlock block = Block("Hold");
    // The condition "plevel:7,gear:3,level:5" has three terms and gives three lines in the same
    // order.
    ASSERT_EQ(block.requirements.size(), 3u);
    EXPECT_EQ(block.requirements[0].text, OrvCore::OrvLocalization::Get("!!MOVES_REQ_PLAYER_LEVEL") + " 7");
    EXPECT_TRUE(block.requirements[0].isRankLevel);
    EXPECT_FALSE(block.requirements[0].met);
    // The gear and superstar lines carry only the number and are told apart by their flag, while
    // the player level line spells out its name before the number.
    EXPECT_EQ(block.requirements[1].text, "3");
    EXPECT_TRUE(block.requirements[1].isGearLevel);
    EXPECT_FALSE(block.requirements[1].met);
    EXPECT_EQ(block.requirements[2].text, "5");
    EXPECT_TRUE(block.requirements[2].isCharacterLevel);
    // Level 5 against a needed 5 is met, so the limit itself counts.
    EXPECT_TRUE(block.requirements[2].met);
    // One met term is not enough: the player level and gear lines are still open, so the condition
    // as a whole fails.
    EXPECT_FALSE(block.levelRequirementsFulfilled);
    Rank() = 7;
    // Built again so that the new rank is read; 7 of 7 is met, again at the limit itself.
    block = Block("Hold");
    EXPECT_TRUE(block.requirements[0].met);
}

TEST_F(Moves, TheMoveListsShowEachMoveOnceEquippedFirst) {
    auto kick = Move("Kick"), slam = Move("Slam"), jab = Move("Jab"), spin = Move("Spin");
    // The empty slot in the middle must be passed over without leaving a gap or an entry in the
    // lists.
    character->AbilitySet = {kick, nullptr, slam};
    // The reveal list repeats the two equipped moves, with Slam after Jab, so the test sees both
    // that a move is listed once and that the slots decide the order of the equipped part. The
    // third value is whether the move is unlocked, the fourth the rarity at which it unlocks.
    const std::vector<CharacterItem::AbilityResult> reveal = {
        {kick, character.get(), true, 1, nullptr},
        {jab, character.get(), true, 1, nullptr},
        {slam, character.get(), true, 1, nullptr},
        {spin, character.get(), false, 3, nullptr},
    };
    int clicks = 0;
    const auto list = MoveLists::Build(character, reveal, [&](MoveTileCell&) { ++clicks; });
    std::vector<std::string> shown;
    // The list mixes section headers and move cells. Each entry is flattened to a text, "# "
    // marking a header, so order, grouping and lock state can be compared in one go.
    for (const auto& entry : list) {
        if (const auto* section = std::get_if<MoveTileSection>(&entry)) {
            shown.push_back("# " + section->sectionName);
        } else {
            const auto& cell = std::get<MoveTileCell>(entry);
            shown.push_back(cell.ability->AbilityID +
                            (cell.unlocked ? "" : " locked@" + std::to_string(cell.ability_unlock_level)));
        }
    }
    const std::string equipped = "# " + OrvCore::OrvLocalization::Get("!!MOVES_EQUIPPED");
    const std::string others = "# " + OrvCore::OrvLocalization::Get("!!MOVES_LIST");
    // Kick and Slam come in slot order under the first header; the rest keep their reveal order
    // under the second, with locked moves among them.
    EXPECT_EQ(shown, (std::vector<std::string>{equipped, "Kick", "Slam", others, "Jab", "Spin locked@3"}));
    // Entry 0 is the header, so entry 1 is Kick's cell. It is a copy, and its click still reaches
    // the callback given to Build.
    auto cell = std::get<MoveTileCell>(list[1]);
    cell.OnClick();
    EXPECT_EQ(clicks, 1);

    // The tab's version of the same data splits the rest once more: Jab is unlocked but not
    // equipped, and Spin is locked until rarity 3.
    const auto rows = MoveLists::BuildTab(character, reveal);
    ASSERT_EQ(rows.equipped.size(), 2u);
    ASSERT_EQ(rows.unequipped.size(), 1u);
    EXPECT_EQ(rows.unequipped[0].ability, jab);
    ASSERT_EQ(rows.locked.size(), 1u);
    EXPECT_EQ(rows.locked[0].unlockRarity, 3);
    // Two equipped, one unequipped and one locked: the four moves, each once.
    EXPECT_EQ(rows.All().size(), 4u);
    // Without a superstar the list is empty, with no headers either, and the missing callback does
    // no harm.
    EXPECT_TRUE(MoveLists::Build(nullptr, reveal, nullptr).empty());
}

TEST_F(Moves, AnUpgradeTellsTheMoveThenTheCharacterAndARefusalNothing) {
    auto kick = Move("Kick", 2);
    character->AbilitySet = {kick};
    player->SaveData.ResourceData.StartOwnedCharacterJourney();
    // Starting the journey may already have logged lines for owned superstars, so the record is
    // emptied to leave only what the upgrade writes.
    lines.clear();
    // Taken before the level changes: it keeps the old level and power, which could not be read
    // from the item afterwards.
    const MoveUpgradeFlow::Pending pending = MoveUpgradeFlow::Capture(character, kick);
    // A refusal reports false and writes nothing. The captured state is untouched, so the same one
    // serves the accepted reply below.
    EXPECT_FALSE(MoveUpgradeFlow::Complete(pending, false));
    EXPECT_TRUE(lines.empty());
    kick->SetAbilityLevel(3); // what the reply's handler does
    EXPECT_TRUE(MoveUpgradeFlow::Complete(pending, true));
    ASSERT_EQ(lines.size(), 2u);
    // The left side of each arrow comes from the capture, the right side from the item and
    // superstar as they are now. If the level were raised after Complete, the line would show
    // 2->2.
    EXPECT_EQ(lines[0], "move upgrade C1 Kick level 2->3 power " + std::to_string(pending.oldPower) + "->" +
                            std::to_string(character->GetPower()));
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the line and leaves the rest open.
    EXPECT_EQ(lines[1].rfind("character owned C1 ", 0), 0u) << lines[1];
}

// After an upgrade the group's move badge counts what can still be raised now, and goes once every
// move is at its cap or the next one cannot be paid.
TEST_F(Moves, AnUpgradeLeavesTheMoveBadgeOnlyWhileAnotherCanBePaid) {
    QFPlayerData& data = *player->SaveData.PlayerData;
    // The badge is stored per superstar group, so the superstar needs a group ID for its count to
    // be found.
    character->SSGroupID = "Grp";
    auto kick = Move("Kick", 1);
    // Slam is at its cap of 10 throughout, so the badge depends on Kick alone.
    auto slam = Move("Slam", 10);
    // The moves stand both among the superstar's own cards and in the slots, and are still counted
    // once each.
    character->InnateCards = {kick, slam};
    character->AbilitySet = {kick, slam};
    struct Case {
        const char* what;
        int kickLevel, soft;
        bool badged;
    };
    // Kick at level 1 costs 100 and the tokens set below, so 100 can be paid and 99 cannot. At
    // level 10 there is nothing left to raise, whatever the balance.
    const std::vector<Case> cases = {
        {"Kick can still be paid", 1, 100, true},
        {"Kick cannot be paid", 1, 99, false},
        {"every move at its cap", 10, 100, false},
    };
    SetBalance("AbilityUpgrade_Token_01", 2);
    SetBalance("AbilityUpgrade_Token_02", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The badge starts at 5, a number no case expects, so both 1 and 0 prove that it was
        // counted anew and not just left or lowered by one.
        data.SetSSBadgeStackInfo(QFPlayerData::SS_MOVE_BADGE_HEADER, "Grp", 5);
        SetBalance("SoftCurrency", c.soft);
        kick->SetAbilityLevel(c.kickLevel);
        // The level does not change between Capture and Complete here; only the recount that
        // follows an accepted reply matters.
        ASSERT_TRUE(MoveUpgradeFlow::Complete(MoveUpgradeFlow::Capture(character, kick), true));
        const int badge = data.GetSSBadgeStackInfo(QFPlayerData::SS_MOVE_BADGE_HEADER, "Grp");
        if (c.badged) {
            EXPECT_EQ(badge, 1) << "one move, Kick, can be raised";
        } else {
            EXPECT_EQ(badge, 0);
        }
    }
}

// Adds a single move tile built from empty parts instead of a template, with its error sound
// turned into a counter, so a refused tap can be seen as a number.
class MoveTiles : public Moves {
protected:
    void SetUp() override {
        Moves::SetUp();
        MoveTileScript::ErrorSound() = [this] { ++errors; };
        // The tile has to exist before the parts, since Part places each of them under it.
        tile = Engine::GameObject::Create("Tile", root->transform())->AddComponent<MoveTileScript>();
        tile->EquippedGroup.Reset(Part("Equipped"));
        tile->UnEquippedGroup.Reset(Part("UnEquipped"));
        tile->MoveLevelObj.Reset(Part("Level"));
        tile->MaxLevelBannerObj.Reset(Part("Max"));
        tile->UpgradeAvailableGroup.Reset(Part("Upgrade"));
        tile->Wrestler = character;
    }
    void TearDown() override {
        // An empty function rather than a null one, so a refused tap in a later test still has
        // something to call, and nothing refers to this fixture any more.
        MoveTileScript::ErrorSound() = [] {};
        Moves::TearDown();
    }
    Engine::GameObject* Part(const char* name) {
        return Engine::GameObject::Create(name, tile->gameObject()->transform());
    }

    MoveTileScript* tile = nullptr;
    int errors = 0;
};

TEST_F(MoveTiles, AnEquipTapNeverChangesTheSlotsItself) {
    auto kick = Move("Kick"), slam = Move("Slam");
    // Both slots are taken, which decides the second half of the test: there is no free place for
    // a third move.
    character->AbilitySet = {kick, slam};
    auto state = AbilityState::Create(nullptr, slam, false);
    std::vector<MoveTileScript*> handed;
    tile->CardType = MoveCardType::Equip;
    tile->SetOnClickCallback([&](MoveTileScript* t) { handed.push_back(t); });
    // The first fill hands the tile its match state, without which a tap is refused. The second
    // fill, by item, leaves that state in place, as the accepted tap below shows.
    tile->Populate(state.get(), 1);
    tile->Populate(slam, 1);
    EXPECT_TRUE(tile->EquippedGroup->activeSelf());
    EXPECT_FALSE(tile->UnEquippedGroup->activeSelf());

    // An equipped move: the owner gets the tap to ask the server; the slots stay.
    tile->OnClickTile();
    EXPECT_EQ(handed, std::vector<MoveTileScript*>{tile});
    // The tile only passes the tap on; the owner changes the slots once the server has agreed.
    EXPECT_EQ(character->AbilitySet, (std::vector<std::shared_ptr<AbilityItem>>{kick, slam}));

    // A move not equipped while every slot is taken: refused, nothing moves.
    auto jab = Move("Jab");
    tile->Populate(jab, 0);
    EXPECT_TRUE(tile->UnEquippedGroup->activeSelf());
    // Refused by the tile itself: the error sound plays once, the owner hears nothing new and the
    // count of handed taps stays at one.
    tile->OnClickTile();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_EQ(character->AbilitySet, (std::vector<std::shared_ptr<AbilityItem>>{kick, slam}));
}

TEST_F(MoveTiles, TheModesDecideOverlaysAndTaps) {
    // Level 10 is the cap in the table, so this move can show the maximum-level banner and never
    // an upgrade mark.
    auto kick = Move("Kick", 10);
    // Without a match state a tap is refused in every mode.
    tile->CardType = MoveCardType::Equip;
    tile->Populate(kick, 0);
    tile->OnClickTile();
    EXPECT_EQ(errors, 1);

    tile->CardType = MoveCardType::DisplayOnly;
    // Added after the tile was made, so the fill itself has to look for a button and switch it off
    // along with the script's own flag.
    auto* button = tile->gameObject()->AddComponent<Engine::Button>();
    tile->Populate(kick, -1);
    EXPECT_FALSE(tile->interactable);
    EXPECT_FALSE(button->interactable()) << "a display-only tile's button takes no taps";
    EXPECT_TRUE(tile->MaxLevelBannerObj->activeSelf());
    EXPECT_FALSE(tile->UpgradeAvailableGroup->activeSelf());

    // From here on the tile has a match state, so a tap in the prep mode can reach its owner.
    auto state = AbilityState::Create(nullptr, kick, false);
    int prepTaps = 0;
    tile->CardType = MoveCardType::PrepDisplay;
    tile->SetOnClickCallback([&](MoveTileScript*) { ++prepTaps; });
    tile->Populate(state.get(), 0);
    tile->OnClickTile();
    EXPECT_EQ(prepTaps, 1);

    tile->CardType = MoveCardType::Manage;
    // Set before the fill, which writes the level into it.
    tile->MoveLevelText.Reset(ScreenLayout::Label(Part("LevelText"), "", 30));
    tile->Populate(Move("Kick", 1), 0);
    EXPECT_TRUE(tile->MoveLevelObj->activeSelf());
    EXPECT_EQ(tile->MoveLevelText->text(), "1");
    // Kick at 1 is short of its price here: no upgrade mark.
    EXPECT_FALSE(tile->UpgradeAvailableGroup->activeSelf());
    // Exactly the price of Kick's next level: 100 currency, two of the first token and one of the
    // second.
    SetBalance("SoftCurrency", 100);
    SetBalance("AbilityUpgrade_Token_01", 2);
    SetBalance("AbilityUpgrade_Token_02", 1);
    // A change of balance does not reach the tile by itself. This works out the marks again for
    // the move it already shows, without another fill.
    tile->RefreshOverlay();
    EXPECT_TRUE(tile->UpgradeAvailableGroup->activeSelf());
}

TEST_F(Moves, TheDetailsPanelShowsTheCellsMoveAndLeavesTheListsCellAlone) {
    using Panel = RosterSuperstarMoveUpgradeController;
    // The panel is opened by name through the manager, which needs the template registered first.
    Panel::RegisterTemplate();
    auto kick = Move("Kick", 3);
    // An equipped move is one of the superstar's own moves, as the roster builds them.
    character->InnateCards = {kick};
    character->AbilitySet = {kick};
    MoveTileCell cell;
    cell.wrestler = character;
    cell.ability = kick;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Panel::infoMoveTile, cell);
    // The push is queued, so the panel can be fetched only after the manager has settled.
    manager->QueuePush(Panel::kShortName, info);
    Settle();
    auto* panel = dynamic_cast<Panel*>(manager->TopScreen());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->mAbilityID, "Kick");
    EXPECT_EQ(panel->mCurrentLevel, 3);
    // The panel switches the maximum level on in its own copy of the cell; doing it in the list's
    // cell would change how the list draws the move.
    EXPECT_TRUE(panel->MoveTile.showMaxLevel);
    EXPECT_FALSE(cell.showMaxLevel) << "the panel holds a copy";
    // The panel's information tile shows the move at its level, then the maximum-level text.
    ASSERT_NE(panel->MoveInfoTile, nullptr);
    EXPECT_EQ(panel->MoveInfoTile->GetAbility(), kick);
    const std::string title = panel->MoveInfoTile->MoveName->text();
    std::string maxText = OrvCore::OrvLocalization::Get("!!MOVE_MAX_LEVEL");
    // The text has a placeholder for the cap, filled here with Kick's 10, so the check follows the
    // localized wording instead of repeating it.
    maxText.replace(maxText.find("<max_level>"), std::string("<max_level>").size(), "10");
    // The title holds the move's level and, at its very end, the maximum-level text.
    EXPECT_NE(title.find(OrvCore::OrvLocalization::Get("!!LV") + "3"), std::string::npos) << title;
    EXPECT_TRUE(title.ends_with(maxText)) << title;
    // An equipped move's button is spent.
    EXPECT_TRUE(panel->mEquiped);
    EXPECT_FALSE(panel->BtnEquip->interactable());
    EXPECT_EQ(panel->OnClickInfo(1), "!!MOVE_POSTER_TIP");
    EXPECT_EQ(panel->OnClickInfo(2), "!!MOVE_COLOR_POSTER_TIP");
    // Only 1 and 2 have tips of their own; every other number tried, below, above and negative,
    // falls back to the upgrade tip.
    for (int other : {0, 3, -1}) {
        EXPECT_EQ(panel->OnClickInfo(other), "!!MOVE_UPGRADE_TIP");
    }
    // A move the superstar does not have is at level 0 and can be equipped.
    panel->ShowCardUpgradePanel(Move("Jab", 1));
    // The item itself is at level 1, but it is not among the superstar's moves, so the panel shows
    // 0 and frees the equip button.
    EXPECT_EQ(panel->mCurrentLevel, 0);
    EXPECT_FALSE(panel->mEquiped);
    EXPECT_TRUE(panel->BtnEquip->interactable());
    panel->OnClickBack();
    Settle();
    // The pointer is only compared here, not followed, since the closed panel may already be
    // destroyed.
    EXPECT_NE(manager->TopScreen(), panel);
}

// The panel's set-up makes its information tile from the template named by its resource path and
// the two saturation copies of its material; its fill puts the raised values of a level preview in
// the template's colour (they were tagged black before), loads the superstar group's poster, and
// its poster buttons show their tips with the panel's tip settings.
TEST_F(Moves, TheDetailsPanelFillsItsTileInTheTemplatesColoursWithThePosterAndItsTips) {
    using Panel = RosterSuperstarMoveUpgradeController;
    Panel::RegisterTemplate();
    // Three tables feed the description: Kick's b4 names the script T_Hit, and the script's a3 and
    // a4 are the damage at the first and last level.
    Reload(TriggerScriptDataManager::Instance(), R"([{"ID": "T_Hit", "a0": "DoDamage", "a1": "Deal <damage>",
        "a3": "120", "a4": "220", "b0": "30", "b1": "35"}])");
    Reload(AbilityDataManager::Instance(), R"([{"ID": "Kick", "b0": "10", "a3": "P", "b4": "T_Hit"}])");
    // The way to the poster: the group SSGroup_2 leads to Character_2 through e8, the poster row
    // names that character in WrestlerToUnlock, and its PosterTexture gives the picture's file.
    Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_2", "a0": "1", "e8": "SSGroup_2"}])");
    Reload(PosterDataManager::Instance(),
           R"([{"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2", "PosterTexture": "Poster_02"}])");
    // Made after the reload, so that it picks up the row with the damage script.
    auto kick = Move("Kick", 3);
    character->SSGroupID = "SSGroup_2";
    character->InnateCards = {kick};
    character->AbilitySet = {kick};
    MoveTileCell cell;
    cell.wrestler = character;
    cell.ability = kick;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Panel::infoMoveTile, cell);
    manager->QueuePush(Panel::kShortName, info);
    Settle();
    auto* panel = dynamic_cast<Panel*>(manager->TopScreen());
    ASSERT_NE(panel, nullptr);

    EXPECT_EQ(panel->mMoveTilePrefabName, "Prefabs/UI_FrontEnd_Roster_Superstar_MoveInfo_Tile");
    ASSERT_NE(panel->moveTilePrefab, nullptr) << "loaded by its path: the template sets none";
    EXPECT_EQ(panel->moveTilePrefab.Get(), Engine::Resources::Load(panel->mMoveTilePrefabName));
    ASSERT_NE(panel->MoveInfoTile, nullptr);
    // The tile made from the prefab hangs under the panel's tile root, not beside it.
    EXPECT_EQ(panel->MoveInfoTile->transform()->parent(), panel->MoveTileRoot->transform());
    ASSERT_TRUE(panel->matRegular && panel->matGrayscale);
    // The two materials differ only in this value as far as the panel uses them: 1 keeps the full
    // colour, 0 takes it all out.
    EXPECT_FLOAT_EQ(panel->matRegular->GetFloat("_Saturation"), 1.0f);
    EXPECT_FLOAT_EQ(panel->matGrayscale->GetFloat("_Saturation"), 0.0f);
    // The regular material is a copy, so setting its saturation leaves the material it came from
    // as it was.
    EXPECT_NE(panel->matRegular, panel->grayscaleMaterial);

    // The template's raised-value colour (0.4, 1, 0.5) is #66FF7F: channel x 255, cut to whole.
    EXPECT_EQ(panel->sIncreasedColor, "#66FF7F");
    EXPECT_EQ(panel->sSelectedColor, "#" + ScenicExtensions::ToHexString(panel->SelectedColor));
    Engine::TextLabel* description = panel->MoveInfoTile->MoveDescription();
    ASSERT_NE(description, nullptr);
    // Damage 120..220 over levels 1..10: level 3 is 2/9 of the way (142), level 4 3/9 (153).
    EXPECT_EQ(description->text(), "Deal 142") << "its own level: nothing raised";
    // Level 3 gives 120 + 100 x 2/9 = 142.2, shown as 142; level 4 gives 120 + 100 x 3/9 = 153.3,
    // shown as 153. Only a value that differs from the move's own level gets the colour tag.
    panel->UpdateMoveDescription(4);
    EXPECT_EQ(description->text(), "Deal <color=#66FF7F>153</color>");
    // The tile could write its plain text again on its next frames; the preview has to survive
    // that.
    Frames(2);
    EXPECT_EQ(description->text(), "Deal <color=#66FF7F>153</color>") << "the tile's own fill leaves it";

    // The poster of the superstar's group, asked for again at each fill.
    panel->ShowCardUpgradePanel(nullptr);
    // Checked straight after the fill, with no frame in between, so the load is still running. The
    // file name is the PosterTexture value under the posters folder.
    EXPECT_TRUE(OrvCore::OrvResourceManager::Instance()->IsODLLoading("UI/Posters/Poster_02",
                                                                      panel->mSS_TP_Poster.Get()));

    // The panel shows its tips through this controller, so one has to exist before a button is
    // pressed.
    auto* tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    // Set on the panel so that the check below can tell the panel's settings from a default of the
    // controller.
    panel->toolTipConfig.tailDirection = UIToolTipController::TailDirection::Up;
    const struct {
        Engine::GameObject* anchor;
        const char* key;
    } bound[] = {{panel->toolTipRoot_SSPoster.Get(), "!!MOVE_POSTER_TIP"},
                 {panel->toolTipRoot_ColorPoster.Get(), "!!MOVE_COLOR_POSTER_TIP"},
                 {panel->toolTipRoot_UpgradeButton.Get(), "!!MOVE_UPGRADE_TIP"}};
    for (const auto& tip : bound) {
        ASSERT_NE(tip.anchor, nullptr) << tip.key;
        auto* button = tip.anchor->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << tip.key;
        // Calls the button's own event, which shows that the set-up really bound it and not only
        // that the handler works.
        button->onClick.Invoke();
        EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get(tip.key));
        ASSERT_NE(tips->currentConfig, nullptr);
        EXPECT_EQ(tips->currentConfig->tailDirection, UIToolTipController::TailDirection::Up) << tip.key;
    }
    panel->OnClickBack();
    Settle();
    // These tables are loaded by this test alone, so it unloads them itself.
    PosterDataManager::Instance().Unload();
    CharacterDataManager::Instance().Unload();
    TriggerScriptDataManager::Instance().Unload();
}

// The panel's bag slot: the default object while no bag is on offer (no server here), the sell
// tile of the move colour's bag once it is, and a tap on that tile opens the bag's screen.
TEST_F(Moves, TheDetailsPanelsBagSlotSellsTheMoveColoursBagWhileItIsOnOffer) {
    using Panel = RosterSuperstarMoveUpgradeController;
    Panel::RegisterTemplate();
    // The parameter's name ends in the move's colour and its value is the bag to sell for it.
    Reload(MiscParams::Instance(), R"([{"Parameter": "GrabBagUpSell_TP_Red", "Value": "Bag_Tokens"},
        {"Parameter": "BattlePrepHealthWarning", "Value": 0.25}, {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"},
        {"Parameter": "ChildDirectedAdsAge", "Value": 13}, {"Parameter": "HelpCount", "Value": 1}])");
    auto kick = Move("Kick", 3);
    // The bag is looked up by the move's colour, so the rest of the test means something only if
    // Kick is red.
    ASSERT_EQ(kick->Form()->CostType(), GemType::Red);
    character->AbilitySet = {kick};
    MoveTileCell cell;
    cell.wrestler = character;
    cell.ability = kick;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Panel::infoMoveTile, cell);
    manager->QueuePush(Panel::kShortName, info);
    Settle();
    auto* panel = dynamic_cast<Panel*>(manager->TopScreen());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->UpsellBagID(), "Bag_Tokens");
    EXPECT_FALSE(panel->NOTP_Tile_Root->activeSelf()) << "the request failed: no bag";
    EXPECT_TRUE(panel->NOTP_Default_Tile_Root->activeSelf());

    GrabBagManager& bags = GrabBagManager::Instance();
    // The maker is a static shared with other tests, so the old one is kept and put back at the
    // end.
    const auto savedMaker = GrabBagManager::sellPanelMaker;
    GrabBagManager::sellPanelMaker = &StoreOfferTile::MakeSellPanel;
    auto bag = std::make_shared<GrabBag>(GrabBagDataManager::Instance().GetData("Bag_Tokens", true), false);
    bag->ID = "Bag_Tokens";
    // Entering the bag in the manager's list is what puts it on offer, in place of the server's
    // answer.
    bags.purchaseableGrabBags["Bag_Tokens"] = bag;
    Engine::GameObject* prefab = Engine::GameObject::Create("BagTile", root->transform());
    prefab->AddComponent<StoreOfferTile>();
    // Inactive, as a prefab is, so it is not itself taken for a shown tile.
    prefab->SetActive(false);
    panel->bagTilePrefab.Reset(prefab);
    // The answer comes twice, because a second one must refill the tile that is there and leave a
    // single child.
    for (int refresh = 0; refresh < 2; ++refresh) {
        panel->RequestPurchasableBagsCallback(true);
        EXPECT_TRUE(panel->NOTP_Tile_Root->activeSelf()) << refresh;
        EXPECT_FALSE(panel->NOTP_Default_Tile_Root->activeSelf()) << refresh;
        EXPECT_EQ(panel->NOTP_Tile_Root->transform()->childCount(), 1) << "the tile is refilled, not added";
    }
    // The argument includes inactive objects in the search, so the tile is found whatever state
    // the copy is in.
    auto* tile = panel->NOTP_Tile_Root->GetComponentInChildren<StoreOfferTile>(true);
    ASSERT_NE(tile, nullptr);
    RegisterScreen<BagScreenProbe>(GrabBagModalScript::kShortName);
    // Emptied just before the tap, so what it holds afterwards comes from this tile.
    BagScreenProbe::pushed.reset();
    panel->OnProcessGrabBagTile(tile);
    Settle();
    EXPECT_EQ(OfferedBagOf(BagScreenProbe::pushed), "Bag_Tokens");
    if (BagScreenProbe::pushed) {
        manager->TopScreen()->CloseScreen();
        Settle();
    }

    // The manager outlives the test, so the bag must not stay on offer for the next one.
    bags.purchaseableGrabBags.clear();
    GrabBagManager::sellPanelMaker = savedMaker;
    MiscParams::Instance().Unload();
}

// Adds the moves tab with its two ways out, the currency offer and the request to the server,
// replaced by recorders. Their callbacks are held back, so a test decides when the purchase or the
// reply arrives.
class MovesTab : public Moves {
protected:
    using Tab = RosterSuperstarMovesController;
    void SetUp() override {
        Moves::SetUp();
        Tab::Upsell() = [this](const std::string& currency, int amount, std::function<void()> bought) {
            offers.push_back(currency + ":" + std::to_string(amount));
            purchase = std::move(bought);
        };
        Tab::Send() = [this](const std::shared_ptr<CharacterItem>& c,
                             const std::shared_ptr<AbilityItem>& move, std::function<void(bool)> done) {
            sent.push_back(c->ID + " " + move->AbilityID);
            reply = std::move(done);
            return true;
        };
        // Built without the template, so these tests cover the tab's logic and not its row
        // objects.
        tab = Engine::GameObject::Create("MovesTab", root->transform())->AddComponent<Tab>();
        kick = Move("Kick");
        character->AbilitySet = {kick, nullptr};
        // The tokens always suffice for Kick, so the soft currency alone decides between an offer
        // and a request.
        SetBalance("AbilityUpgrade_Token_01", 2);
        SetBalance("AbilityUpgrade_Token_02", 1);
    }
    void TearDown() override {
        // Both hooks capture this fixture and have to go before it does.
        Tab::Upsell() = nullptr;
        Tab::Send() = nullptr;
        Moves::TearDown();
    }
    void Show() {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Tab::infoWrestler, character);
        tab->Populate(info);
    }

    Tab* tab = nullptr;
    std::shared_ptr<AbilityItem> kick;
    std::vector<std::string> offers, sent;
    std::function<void()> purchase;
    std::function<void(bool)> reply;
};

TEST_F(MovesTab, AShortCurrencyIsOfferedAndTheUpgradeSentOnceBoughtWithoutASecondTap) {
    SetBalance("SoftCurrency", 30);
    Show();
    ASSERT_EQ(tab->allMoveTiles.size(), 1u) << "an empty slot has no row";
    tab->OnClickUpgradeMove(0);
    // The offer names the whole price of 100, not the 70 that are missing.
    EXPECT_EQ(offers, std::vector<std::string>{"SoftCurrency:100"});
    EXPECT_TRUE(sent.empty());
    // The same superstar again keeps the remembered row.
    Show();
    // The screen may be filled again while the purchase is open. Losing the row here would leave
    // the repeat without a move to ask for.
    EXPECT_EQ(tab->selectedAbilityTile, 0);
    ASSERT_TRUE(purchase);
    // The currency has to be there before focus returns, since the repeat checks the price again
    // and would otherwise only make a second offer.
    SetBalance("SoftCurrency", 100);
    purchase();
    tab->OnFocus();
    EXPECT_EQ(sent, std::vector<std::string>{"C1 Kick"});
    // The first return of focus used up the pending repeat; without that, each later one would
    // send another upgrade.
    tab->OnFocus();
    EXPECT_EQ(sent.size(), 1u) << "the repeat runs once";
}

TEST_F(MovesTab, OnlyAnAcceptedReplyStartsThePresentation) {
    SetBalance("SoftCurrency", 100);
    Show();
    tab->OnClickUpgradeMove(0);
    ASSERT_TRUE(reply);
    // A refusal leaves the tab ready for use, so the next tap sends a second request instead of
    // being swallowed.
    reply(false);
    EXPECT_FALSE(tab->IsUpgradePresentation());
    tab->OnClickUpgradeMove(0);
    EXPECT_EQ(sent.size(), 2u);
    reply(true);
    EXPECT_TRUE(tab->IsUpgradePresentation());
}

TEST_F(MovesTab, AnotherSuperstarForgetsTheRememberedRowAndNoneLogs) {
    // With no currency the tap ends in an offer, which leaves the tab with a remembered row to
    // forget.
    SetBalance("SoftCurrency", 0);
    Show();
    tab->OnClickUpgradeMove(0);
    EXPECT_EQ(tab->selectedAbilityTile, 0);
    auto other = std::make_shared<CharacterItem>();
    other->ID = "C2";
    other->AbilitySet = {Move("Kick")};
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Tab::infoWrestler, other);
    tab->Populate(info);
    // -1 stands for no row. Keeping 0 would let a purchase made for the first superstar upgrade
    // the second one's move.
    EXPECT_EQ(tab->selectedAbilityTile, -1);
    Engine::LogCapture log;
    auto none = std::make_shared<UIScreen::ScreenInfo>();
    // The key is present but holds a null superstar, which the tab treats as an error to log, not
    // as a request to empty its rows.
    none->Add(Tab::infoWrestler, std::shared_ptr<CharacterItem>());
    tab->Populate(none);
    EXPECT_TRUE(log.Contains("ERROR: Tab doesn't receive Valid Wrestler Data"));
    // The one row is the second superstar's, from the last fill that worked.
    EXPECT_EQ(tab->allMoveTiles.size(), 1u) << "the rows stay as they were";
}

} // namespace
