// The roster inventory page: filling from the hub's info, picks with and without a pick callback
// (only a callback's pick honours the lock), the rebuild the message bus asks for, the move button
// without its panel, and bad info.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/CharacterItem.h"
#include "city/InventoryModalsScript.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "roster/CharacterSelectController.h"
#include "roster/RosterHubController.h"
#include "roster/RosterLayouts.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "server/bus/KQMultiplayer.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "support/TableRows.h"

namespace {

using Mode = RosterInventoryController::MenuMode;

// Each test starts with a bare page wired to a selector, one reusable tile and two owned
// characters, one in group G and one in group H. Tests drive the page through Populate and the
// click handlers, then read the result from the page's own fields, the selector, the current
// character in the holder's save data, or the recorded sounds and log.
class Inventory : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        // The IDs here must match the list in the loop below, and the e8 values are the groups the
        // tests look characters up by: Owned("G") finds the character with ID G_1.
        LoadCharacters(R"([{"ID": "G_1", "a0": "1", "e8": "G", "c0": "Move_1", "d0": "1"},
                           {"ID": "H_1", "a0": "1", "e8": "H"}])");
        auto* root = Engine::GameObject::Create("Managers");
        holder = root->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        for (const char* id : {"G_1", "H_1"}) {
            auto c = CharacterItem::Create();
            c->Populate(std::string(id), 0);
            holder->SaveData.ResourceData.Characters.push_back(c);
        }
        auto* go = Engine::GameObject::Create("Page");
        page = go->AddComponent<RosterInventoryController>();
        // The page is made as an empty component, so its selector has to be attached by hand
        // before the first Populate; the tests read the mode, tab and refresh count from it.
        page->selector.Reset(Engine::GameObject::Create("Selector", go->transform())->AddComponent<CharacterSelectController>());
        card = RosterLayouts::BuildCard()->GetComponent<WrestlerTileScript>();
        card->gameObject()->SetActive(true);
        // Done last, so that Errors() counts only what the test body itself causes.
        OrvCore::OrvSoundPlayer::ResetCounts();
    }
    // How often the error clip played since the test began.
    static long Errors() {
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        return std::count(heard.begin(), heard.end(), std::string(OrvCore::OrvSoundPlayer::kErrorClip));
    }

    // Looks up by group, not by ID. It returns the shared object held in the roster, so comparing
    // two results checks that they are the same character, not merely an equal one.
    std::shared_ptr<CharacterItem> Owned(const char* group) {
        return holder->SaveData.ResourceData.GetCharacterBySSGroupID(group);
    }
    // The lock is set after Populate, so the state asked for is the one the tile ends up with. The
    // same tile is used again on every call; a test switches character or lock by calling this
    // once more.
    void Show(const char* group, bool locked) {
        card->TileMode = WrestlerTileMode::RosterInventory;
        card->Populate(Owned(group), false);
        card->SetLockStatus(locked);
    }
    // A std::any keeps the exact type it was given, so text has to be passed as std::string; a
    // bare literal would be stored as a const char* and not be found as a string. The list is
    // taken by value so its entries can be moved into the info.
    UIScreen::InfoPtr Info(std::vector<std::pair<std::string, std::any>> entries) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        for (auto& [key, value] : entries) {
            info->Add(key, std::move(value));
        }
        return info;
    }
    std::shared_ptr<CharacterItem> Current() { return holder->SaveData.ResourceData.GetCurrentCharacter(); }

    // Plain pointers, since the components belong to their game objects. After a test destroys the
    // page's object, page must not be used again.
    PlayerInfoScript* holder = nullptr;
    RosterInventoryController* page = nullptr;
    WrestlerTileScript* card = nullptr;
};

} // namespace

// One page is populated four times, so each step also shows that nothing of the previous info is
// left behind.
TEST_F(Inventory, ModesAndRequirementsFromTheInfo) {
    // Boosted browses as the inventory, on the boost tab.
    page->Populate(Info({{"Mode", std::string("Boosted")}}));
    EXPECT_EQ(page->GetCurrentInventoryMode(), Mode::Inventory);
    EXPECT_EQ(page->selector->mMode, CharacterSelectController::MenuMode::Inventory);
    EXPECT_EQ(page->selector->mTabMode, CharacterSelectController::TabMode::LT_Boost);

    page->Populate(Info({{"Mode", std::string("WrestlerSelect")}, {"RequiredSS", std::string("Trainer:3")}}));
    // "Trainer:3" becomes the count 3, and its entry in the list is blanked rather than removed,
    // which leaves one empty string instead of an empty list.
    EXPECT_EQ(page->mSSRequiredTrainerCount, 3);
    ASSERT_TRUE(page->mSSStableRequirements);
    EXPECT_EQ(*page->mSSStableRequirements, (std::vector<std::string>{""})) << "the trainer entry no longer counts";
    EXPECT_EQ(page->selector->mMode, CharacterSelectController::MenuMode::WrestlerSelect);

    // A list alone (the Fight Card's era groups) is the requirement list.
    page->Populate(Info({{"Mode", std::string("FightCard")},
                         {"RequiredSSMulti", std::vector<std::string>{"Era_1", "Era_2"}}}));
    // The 3 from the previous info is back to 0, because this one names no trainer.
    EXPECT_EQ(page->mSSRequiredTrainerCount, 0);
    ASSERT_TRUE(page->mSSStableRequirements);
    EXPECT_EQ(*page->mSSStableRequirements, (std::vector<std::string>{"Era_1", "Era_2"}));

    // Browsing applies no requirement, even with one given.
    page->Populate(Info({{"RequiredSS", std::string("H")}}));
    EXPECT_EQ(page->mMode, Mode::Inventory);
    // The list is null here, not merely empty: the pointer itself tells that no requirement
    // applies.
    EXPECT_FALSE(page->mSSStableRequirements);
    EXPECT_EQ(page->slotIndex, 0);
    EXPECT_TRUE(page->ShouldShowBottomMenuByMode());
}

// Two separate paths lead to the same fallback: a value of the wrong type, such as the number 7
// for the mode, and a proper string that names no mode. Each has its own log message.
TEST_F(Inventory, InfoOfTheWrongKindIsLoggedAndTheRosterBrowses) {
    Engine::LogCapture log;
    page->Populate(Info({{"Mode", 7}, {"SlotIndex", std::string("two")}}));
    EXPECT_EQ(page->mMode, Mode::Inventory);
    EXPECT_EQ(page->slotIndex, 0);
    EXPECT_TRUE(log.Contains("\"Mode\" is not of the expected kind"));
    page->Populate(Info({{"Mode", std::string("Sideways")}}));
    EXPECT_EQ(page->mMode, Mode::Inventory);
    EXPECT_TRUE(log.Contains("unknown \"Mode\" Sideways"));
}

TEST_F(Inventory, OnlyACallbacksPickHonoursTheLock) {
    page->Populate(Info({{"Mode", std::string("WrestlerSelect")}}));
    // H is made current first, so that a pick of G is visible as a change and a refused pick as
    // none.
    holder->SaveData.ResourceData.SetCurrentCharacter(Owned("H"), 0);
    // With a pick callback a locked card gives the error sound; the callback hears nothing and
    // stays for the next pick.
    Show("G", true);
    std::vector<std::string> picked;
    page->mWrestlerSelectOverride = [&picked](const std::shared_ptr<CharacterItem>& c) { picked.push_back(c->ID); };
    page->OnWrestlerSelected(card);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(Current(), Owned("H"));
    ASSERT_TRUE(page->mWrestlerSelectOverride);

    // Without one the lock is not consulted: the locked racer becomes the slot's character.
    auto callback = std::move(page->mWrestlerSelectOverride);
    // A moved-from std::function may still hold something, so it is cleared explicitly; the page
    // decides by whether a callback is set.
    page->mWrestlerSelectOverride = nullptr;
    page->OnWrestlerSelected(card);
    // The count runs over the whole test: still 1 means this pick added no error sound.
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(Current(), Owned("G"));
    holder->SaveData.ResourceData.SetCurrentCharacter(Owned("H"), 0);
    page->mWrestlerSelectOverride = std::move(callback);

    // Unlocked, the callback serves one pick; the next pick sets the current character.
    Show("G", false);
    page->OnWrestlerSelected(card);
    EXPECT_EQ(picked, (std::vector<std::string>{"G_1"}));
    // A pick served by the callback leaves the current character alone.
    EXPECT_EQ(Current(), Owned("H"));
    page->OnWrestlerSelected(card);
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_EQ(Current(), Owned("G"));
}

// mSelectActive is the gate: Populate opens it, the first tap closes it and stores the group, and
// focus opens it again.
TEST_F(Inventory, TwoQuickTapsOpenOneSuperstarHub) {
    page->Populate(nullptr);
    EXPECT_TRUE(page->mSelectActive);
    page->OnPortraitClicked(Owned("G"), false);
    EXPECT_FALSE(page->mSelectActive);
    EXPECT_EQ(page->mSelectedSSGroupID, "G");
    page->OnPortraitClicked(Owned("H"), false);
    EXPECT_EQ(page->mSelectedSSGroupID, "G") << "the second tap is ignored";
    page->OnFocus();
    EXPECT_TRUE(page->mSelectActive);
}

TEST_F(Inventory, TheMoveButtonBuildsItsCellAndStaysInertWithoutThePanel) {
    Engine::LogCapture log;
    // A copy of the list of shared pointers, so the same characters can be put back after the
    // empty-roster case.
    auto roster = holder->SaveData.ResourceData.Characters;
    holder->SaveData.ResourceData.Characters.clear();
    page->OnMoveClicked();
    EXPECT_FALSE(page->moveTile) << "no current racer";
    EXPECT_TRUE(log.Contains("no current racer with a move"));
    holder->SaveData.ResourceData.Characters = roster;

    holder->SaveData.ResourceData.SetCurrentCharacter(Owned("G"), 0);
    auto move = std::make_shared<AbilityItem>();
    // The only innate move, so the cell can be checked to carry this very object.
    Owned("G")->InnateCards = {move};
    page->OnMoveClicked();
    ASSERT_TRUE(page->moveTile);
    EXPECT_EQ(page->moveTile->character, Owned("G"));
    EXPECT_EQ(page->moveTile->ability, move);
    EXPECT_TRUE(log.Contains("the move screen frontEnd_roster_move_upgrade is not available yet"));
}

TEST_F(Inventory, TheTeamsButtonRefusesWithoutItsGateOrScreen) {
    Engine::LogCapture log;
    page->OnClickTeams();
    EXPECT_FALSE(log.Contains("teams screen")) << "the gate is off: the button is hidden and does nothing";
}

// The page's repair-kit button shows the kit's item details; a data set without the item shows
// nothing.
TEST_F(Inventory, TheRepairKitButtonShowsTheKitsDetails) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "the item is in the tables" : "no such item");
        TableRows::Reload(CurrencyDataManager::Instance(),
                          held ? R"([{"CurrencyID": "HealthPack", "CurrencyCategory": "HealthPack"}])" : "[]");
        // Cleared on each pass, so the size below counts one click only.
        InventoryModalsScript::ClearRecorded();
        page->OnClickHealthPack();
        const auto& shown = InventoryModalsScript::Recorded();
        // An assert, because front() on an empty list is undefined.
        ASSERT_EQ(shown.size(), held ? 1u : 0u);
        if (held) {
            EXPECT_EQ(shown.front().kind, "reward");
            EXPECT_EQ(shown.front().itemID, "HealthPack");
            EXPECT_FALSE(shown.front().noButtons);
        }
    }
    // The tables belong to a shared instance that outlives the test.
    CurrencyDataManager::Instance().Unload();
}

// An unknown page name falls back to 0, the same index as the inventory tab, so 0 alone does not
// prove that the name was known.
TEST(RosterHub, PageIndicesAndTheDefaultTab) {
    EXPECT_EQ(RosterHubController::TabIndexOf(RosterHubController::kWeaponTab), 1);
    EXPECT_EQ(RosterHubController::TabIndexOf(RosterHubController::kInventoryTab), 0);
    EXPECT_EQ(RosterHubController::TabIndexOf("frontEnd_elsewhere"), 0);
}

// A promotion or a new roster told through the message bus flags a full rebuild, done at the next
// focus; a page gone no longer listens.
TEST_F(Inventory, TheBusesPromotionAndRosterEventsRebuildAtTheNextFocus) {
    // The bus has to exist before Populate, which is where the page starts listening. Counts are
    // compared with those taken beforehand, so other listeners do not matter; a second Populate
    // that subscribed again would give +2.
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    const std::size_t evoBefore = bus->onEvoWrestler.Count();
    const std::size_t allBefore = bus->onGetAllCharacters.Count();
    page->Populate(nullptr);
    page->Populate(nullptr);
    EXPECT_EQ(bus->onEvoWrestler.Count(), evoBefore + 1) << "once per page";
    EXPECT_EQ(bus->onGetAllCharacters.Count(), allBefore + 1);

    const std::function<void()> raises[] = {[&] { bus->onEvoWrestler.Invoke(Owned("G")); },
                                            [&] { bus->onGetAllCharacters.Invoke(); }};
    for (const auto& raise : raises) {
        // Read afresh for each event, since the selector's count keeps growing.
        const int refreshes = page->selector->RefreshCount();
        raise();
        EXPECT_TRUE(page->bFullRefresh);
        EXPECT_EQ(page->selector->RefreshCount(), refreshes) << "nothing rebuilds before the focus";
        page->OnFocus();
        EXPECT_FALSE(page->bFullRefresh);
        EXPECT_EQ(page->selector->RefreshCount(), refreshes + 1);
    }

    // Destroyed at once rather than at the end of the frame, so the listener counts can be checked
    // straight away.
    Engine::Object::DestroyImmediate(page->gameObject());
    EXPECT_EQ(bus->onEvoWrestler.Count(), evoBefore);
    EXPECT_EQ(bus->onGetAllCharacters.Count(), allBefore);
    // A listener left behind would be called here on a destroyed page.
    bus->onEvoWrestler.Invoke(Owned("G"));
    Engine::Object::DestroyImmediate(bus->gameObject());
}
