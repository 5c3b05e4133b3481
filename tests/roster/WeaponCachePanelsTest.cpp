// The part cache page as built from its template: the sort and filter drop-downs on screen and the
// direction icons, EQUIP's racer tiles and the equip through the assign popup, the compare tiles,
// the improve panel's bar, the analytics subject of each part request, and raising the limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "city/CityUpsellPopup.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/parts/WeaponTileScript.h"
#include "gear/parts/WeaponType.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "navigation/dropdown/DropDownControllerScript.h"
#include "navigation/dropdown/DropDownFilterControllerScript.h"
#include "roster/PartCacheRequests.h"
#include "roster/PartLevelRows.h"
#include "roster/parts/PartsPopupLayout.h"
#include "roster/parts/WeaponAssignPopup.h"
#include "roster/parts/WeaponCacheCompareTileScript.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/parts/WeaponCharacterSelectTileScript.h"
#include "roster/parts/WeaponUpgradeModalController.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/player/QFPlayerData.h"
#include "support/FakeAnalyticsHost.h"
#include "support/PlayerRanks.h"
#include "support/TableRows.h"
#include "ui/UIAssets.h"
#include "ui/input/InputLock.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using RosterTest::kFourPartLevels;
using TableRows::Reload;
using Tab = WeaponCacheTabController;
using Mode = Tab::WeaponMenuMode;

// Each part has its own power, 60, 50, 40 and 30, so sorting by power leaves no ties. The two red
// ones share the Exhaust family and so compete for one slot, which the compare and equip tests
// rely on. The field a7 is the last level, and b2 is the XP a part gives when it is used up,
// before its own XP is added.
constexpr const char* kParts = R"([
    {"ID": "RedA", "a0": "RA", "a5": "Red", "fam1": "Exhaust", "a7": "4", "a9": "1", "e0": "50", "e1": "50", "b2": "100"},
    {"ID": "RedB", "a0": "RB", "a5": "Red", "fam1": "Exhaust", "a7": "4", "a9": "2", "e0": "40", "e1": "40", "b2": "100"},
    {"ID": "BlueA", "a0": "BA", "a5": "Blue", "fam1": "Engine", "a7": "4", "a9": "1", "e0": "60", "e1": "60", "b2": "30"},
    {"ID": "GreenA", "a0": "GA", "a5": "Green", "fam1": "Wheels", "a7": "4", "a9": "2", "e0": "30", "e1": "30", "b2": "30"}])";

// Builds the page over a player with three racers and four parts, and replaces the request
// senders: each request is noted as text in sent, and its reply is held in pending until Answer
// gives it. A test can thus look at the page between a request and its reply. Much of the page's
// state is static, which is why TearDown is so long.
class WeaponCachePanels : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        // The base comes first, since root, under which the holder is created below, belongs to
        // it.
        ScreensFixture::SetUp();
        GameSegmentationManager::Instance().IsReady = true;
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
        Reload(MiscParams::Instance(), "[]");
        Reload(WeaponDataManager::Instance(), kParts);
        Reload(WeaponLevelDataManager::Instance(), kFourPartLevels);
        // Racers are matched to parts by colour class. With R1 and R2 red and B1 blue, a red part
        // is offered to exactly two racers.
        Reload(CharacterCategoryDataManager::Instance(),
               R"([{"ID": "Color_Red", "LinkCategory": "Color"}, {"ID": "Color_Blue", "LinkCategory": "Color"}])");
        Reload(CharacterDataManager::Instance(), R"([{"ID": "R1", "cat": ["Color_Red"]},
            {"ID": "R2", "cat": ["Color_Red"]}, {"ID": "B1", "cat": ["Color_Blue"]}])");
        // Templates outlive a test, so this one is registered only when absent. Tests that want
        // the game's own part tile unregister it at their end, and the next SetUp then puts this
        // bare one back. It has no art and no tweens, so the tile's state changes at once.
        if (!Engine::Resources::HasTemplate(WeaponTileScript::kTemplatePath)) {
            Engine::Resources::RegisterTemplate(WeaponTileScript::kTemplatePath, [] {
                Engine::GameObject* tile = Engine::GameObject::Create("frontEnd_weapon_tile");
                tile->AddComponent<WeaponTileScript>();
                return tile;
            });
        }
        PartsPopupLayout::Register();
        holder = Engine::GameObject::Create("Managers", root->transform())->AddComponent<PlayerInfoScript>();
        // Needed before the rank on the next line and before Own, which writes each part's seen
        // mark into it.
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        // Parts level up to the player's rank.
        holder->SaveData.PlayerData->RankXpLevelData.mCurrentLevel = 20;
        // Ten places for four parts, so the cache counts as having room unless a test lowers this.
        holder->SaveData.ResourceData.WeaponInventorySpace = 10;
        for (const char* id : {"R1", "R2", "B1"}) {
            auto racer = CharacterItem::Create();
            racer->ID = id;
            racer->Level = 3;
            racer->Talent = 500;
            racer->Form = CharacterDataManager::Instance().GetData(id, true);
            holder->SaveData.ResourceData.Characters.push_back(racer);
        }
        // XP decides the levels: 0 is level 1, 100 is level 2 and 260 is level 3, as level 3
        // begins at 250. The sort, compare and improve tests use these levels in their expected
        // values.
        Own("r1", "RedA", 0);
        Own("r2", "RedB", 100);
        Own("b1", "BlueA", 0);
        Own("g1", "GreenA", 260);
        RosterTest::HoldPartCacheRequests(sent, pending, true);
        // Sort type and direction are static and are set before the page is built, so it starts
        // with the strongest part first whatever ran earlier.
        Tab::mSortType = Tab::SortType::Talent;
        Tab::mReverseSort = false;
        page = WeaponCacheTabLayout::BuildPage()->GetComponent<Tab>();
    }
    void TearDown() override {
        // A test that stops in the middle of a mode change leaves the input locked, and the lock
        // is shared by all tests.
        InputLock::ForceUnlock();
        UIButtonArt::CurrencyIconTexture = nullptr;
        UIAssets::Install(nullptr);
        PlayerRankRewardsDataManager::Instance().Unload();
        // The senders, the popup hook and the city hooks are static and may hold lambdas that
        // refer to a finished test's locals. They have to be emptied before another test can call
        // them.
        Tab::RequestSenders() = {};
        Tab::RaiseAssignPopup() = nullptr;
        Tab::City() = {};
        Tab::mSortType = Tab::SortType::Talent;
        Tab::mReverseSort = false;
        Tab::mFilters.fill(false);
        CharacterDataManager::Instance().Unload();
        CharacterCategoryDataManager::Instance().Unload();
        WeaponLevelDataManager::Instance().Unload();
        WeaponDataManager::Instance().Unload();
        GameSegmentationManager::Instance().IsReady = false;
        // The base goes last, in the reverse of SetUp.
        ScreensFixture::TearDown();
    }
    // Adds a part and marks it as seen, so nothing counts as new unless a test clears the mark. It
    // does not touch the page: a part added after Open shows up only when the page fills its list
    // again.
    std::shared_ptr<WeaponItem> Own(const char* uid, const char* row, int xp) {
        auto part = std::make_shared<WeaponItem>(Engine::Json::Object{{"UniqueID", uid}, {"ID", row}, {"Xp", xp}});
        holder->SaveData.ResourceData.Weapons.emplace_back(uid, part);
        holder->SaveData.PlayerData->SetWeaponNotNewStatus(uid);
        return part;
    }
    // Returns the stored object itself, so tests can compare pointers with those the page holds.
    // An unknown ID gives null.
    std::shared_ptr<CharacterItem> Racer(const std::string& id) const {
        for (const auto& racer : holder->SaveData.ResourceData.Characters) {
            if (racer->ID == id) {
                return racer;
            }
        }
        return nullptr;
    }
    // Without a focus the page gets an empty info and chooses its own first part; the start mode
    // is passed along only together with a focus.
    void Open(const char* focus = nullptr, Mode start = Mode::MAIN) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        if (focus) {
            info->Add(Tab::infoEquippedWeapon, holder->SaveData.ResourceData.GetWeapon(focus));
            info->Add(Tab::infoStartMode, start);
        }
        page->Populate(info);
    }
    // The callback is moved out and the member cleared before the call, so a reply that sends a
    // further request can fill pending again. A failed ASSERT here ends this helper and not the
    // calling test.
    void Answer(bool success) {
        auto done = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(done);
        done(success);
    }
    // Reads the page's list and not its tiles, so it tells the new order even while old tiles are
    // still fading out. Tiles counts what is on the grid.
    std::string Shown() const {
        std::string out;
        for (const auto& cell : page->mDispList) {
            out += (out.empty() ? "" : " ") + cell->weaponItem->UniqueID;
        }
        return out;
    }
    // The shown children: those replaced are switched off until the frame's end.
    static std::vector<Engine::GameObject*> ShownChildren(const Engine::Ref<Engine::GameObject>& parent) {
        std::vector<Engine::GameObject*> out;
        Engine::Transform* t = parent->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            // Looks at the child's own switch, so children count even while a block above them is
            // hidden.
            if (t->GetChild(i)->gameObject()->activeSelf()) {
                out.push_back(t->GetChild(i)->gameObject());
            }
        }
        return out;
    }
    int Tiles() const { return static_cast<int>(ShownChildren(page->tileGrid).size()); }
    // An unset reference counts as hidden, so a false result does not prove that the object
    // exists.
    static bool Active(const Engine::Ref<Engine::GameObject>& object) { return object && object->activeSelf(); }

    PlayerInfoScript* holder = nullptr;
    Tab* page = nullptr;
    std::vector<std::string> sent;
    // Holds the last request's reply only; a second request before Answer takes its place.
    Tab::RequestDone pending;
};

TEST_F(WeaponCachePanels, TheDropDownsOnThePageSortAndFilterTheTiles) {
    Open();
    DropDownControllerScript* sort = page->sortDropDown.Get();
    DropDownFilterControllerScript* filter = page->filterDropDown.Get();
    ASSERT_TRUE(sort && sort->dropDownDisplay && filter && filter->dropDownDisplay);
    // Strongest first: 60, 50, 40, 30.
    EXPECT_EQ(Shown(), "b1 r1 r2 g1");
    EXPECT_EQ(Tiles(), 4);
    ASSERT_EQ(sort->DropDownDataList.size(), 3u);
    EXPECT_TRUE(sort->GetSelectedFlag(0));
    EXPECT_TRUE(Active(page->descendingIcon));
    EXPECT_FALSE(Active(page->ascendingIcon));

    // Level from the drawer: the list and its tiles follow, and the drawer closes.
    sort->OnClickButton();
    ASSERT_EQ(sort->dropDownItemScripts.size(), 3u);
    // The entries are addressed by position; 1 is Level, as the check on the sort type confirms.
    sort->dropDownItemScripts[1]->OnClickItemButton();
    EXPECT_EQ(Tab::mSortType, Tab::SortType::Level);
    EXPECT_TRUE(world.StepUntil([&] { return !sort->isOpen; }, 60)) << "closed once its animation has played";
    // Levels 3, 2, 1 and 1. The two parts on level 1 stand with the stronger b1 first.
    EXPECT_EQ(Shown(), "g1 r2 b1 r1");
    page->OnClickSortReverseButton();
    EXPECT_TRUE(Active(page->ascendingIcon));
    EXPECT_FALSE(Active(page->descendingIcon));
    // The exact mirror of the order before, the tie included: r1 now stands before b1.
    EXPECT_EQ(Shown(), "r1 b1 r2 g1");

    // One colour at a time, ticked in the drawer that stays open.
    ASSERT_EQ(filter->DropDownDataList.size(), 7u);
    // The seven entries begin with the five colours, Red at 0 and Blue at 2, followed by the other
    // filters with New at 5.
    filter->OnClickButton();
    filter->dropDownItemScripts[0]->OnClickItemButton(); // Red
    EXPECT_TRUE(filter->isOpen);
    EXPECT_EQ(Shown(), "r1 r2");
    EXPECT_EQ(Tiles(), 2);
    // Choosing Blue clears Red, so the colours act as a single choice. Were both kept, the list
    // would show three parts.
    filter->dropDownItemScripts[2]->OnClickItemButton(); // Blue
    EXPECT_EQ(Shown(), "b1");
    EXPECT_EQ(filter->GetFilters(), (std::vector<bool>{false, false, true, false, false, false, false}));
    EXPECT_TRUE(filter->dropDownDisplay->selectedMarker->activeSelf());

    // Back closes the drawer and leaves the page where it is.
    EXPECT_TRUE(page->CloseScreen());
    EXPECT_TRUE(world.StepUntil([&] { return !filter->isOpen; }, 60));
}

// Manage sits on the compared side's tile: its button focuses that part and leaves COMPARE; the
// focused side shows none.
TEST_F(WeaponCachePanels, TheComparedSidesManageButtonFocusesItsPart) {
    Open("r1");
    page->OnTapCompare();
    ASSERT_EQ(page->menuMode, Mode::COMPARE);
    // The front of the list is r2, the only other red part. In COMPARE a tap picks the compared
    // part and leaves the focus on r1.
    page->mDispList.front()->OnTapCallback(nullptr);
    WeaponCacheCompareTileScript* other = page->compareTileOther.Get();
    ASSERT_TRUE(other && other->weapon);
    ASSERT_EQ(other->weapon->UniqueID, "r2");
    ASSERT_TRUE(other->manageRoot);
    EXPECT_EQ(other->manageRoot->transform()->parent(), other->transform()) << "under the tile";
    EXPECT_TRUE(other->manageRoot->activeInHierarchy());
    EXPECT_FALSE(page->compareTileCurrent->manageRoot->activeSelf()) << "none on the focused side";
    page->compareTileCurrent->OnClickManage();
    EXPECT_EQ(page->menuMode, Mode::COMPARE) << "the focused side manages nothing";

    auto* button = other->manageRoot->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    // Pressed through the button's own event, which proves that the button is wired to the
    // handler. The calls to OnClickManage around it check the handler's own conditions.
    button->onClick.Invoke();
    EXPECT_EQ(page->menuMode, Mode::MAIN);
    EXPECT_EQ(page->currentWeapon->UniqueID, "r2");
    other->OnClickManage();
    EXPECT_EQ(page->menuMode, Mode::MAIN) << "outside COMPARE it does nothing";
}

// COMPARE needs its own filter, the focused part's colour, so it puts the player's choice aside
// and restores it on the way out. The test sets a colour and New first, as either would hide the
// part that must be comparable.
TEST_F(WeaponCachePanels, CompareHidesTheColourEntriesAndGivesThePlayersFilterBack) {
    Open("r1");
    page->OnClickFilterType(static_cast<int>(Tab::FilterType::Blue));
    // New can be on together with a colour, unlike a second colour.
    page->OnClickFilterType(static_cast<int>(Tab::FilterType::New));
    page->OnTapCompare();
    ASSERT_EQ(page->menuMode, Mode::COMPARE);
    DropDownFilterControllerScript* filter = page->filterDropDown.Get();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(filter->DropDownDataList[i].isHide) << i;
    }
    EXPECT_FALSE(filter->DropDownDataList[5].isHide);
    EXPECT_EQ(filter->dropDownDisplay->val_TextA->text(), "!!SORT_RED");
    // r2 is neither blue nor new, so it is here only because the player's filters do not apply
    // during COMPARE.
    EXPECT_EQ(Shown(), "r2");
    EXPECT_TRUE(Active(page->CompareBlock));
    EXPECT_FALSE(Active(page->ButtonBarBlock));

    // The blank waits for a part; the compared one then takes its place, and Manage focuses it.
    // The blank counts while shown.
    const auto children = [&] { return static_cast<int>(ShownChildren(page->compareRoot).size()); };
    // The focused tile and the blank. After the pick the count is still 2, because the compared
    // tile takes the blank's place and is not added beside it.
    EXPECT_EQ(children(), 2);
    EXPECT_TRUE(Active(page->compareBlank));
    EXPECT_FALSE(Active(page->compareManage));
    EXPECT_FALSE(page->compareTileOther->gameObject()->activeSelf());
    page->mDispList.front()->OnTapCallback(nullptr);
    EXPECT_EQ(children(), 2);
    EXPECT_FALSE(Active(page->compareBlank));
    EXPECT_TRUE(Active(page->compareManage));
    // Each side reads its part's name, level and power beside its tile.
    const struct {
        WeaponCacheCompareTileScript* side;
        const char* part;
        const char* level;
        const char* power;
    } sides[] = {{page->compareTileCurrent.Get(), "RedA", "1", "50"}, {page->compareTileOther.Get(), "RedB", "2", "40"}};
    for (const auto& side : sides) {
        ASSERT_TRUE(side.side && side.side->gameObject()->activeSelf()) << side.part;
        EXPECT_EQ(side.side->val_Name->text(), WeaponDataManager::Instance().GetData(side.part)->Name);
        EXPECT_EQ(side.side->val_Level->text(), side.level) << side.part;
        EXPECT_EQ(side.side->val_Power->text(), side.power) << side.part;
        // Exactly one tile under the anchor: filling a side again must replace its tile and not
        // stack another on top.
        EXPECT_EQ(ShownChildren(Engine::Ref<Engine::GameObject>(side.side->tileAnchor->gameObject())).size(), 1u)
            << side.part;
    }
    page->OnTapManageCompare();
    EXPECT_EQ(page->menuMode, Mode::MAIN);
    EXPECT_EQ(page->currentWeapon->UniqueID, "r2");

    // The player's own filters, exactly, with every entry back.
    EXPECT_EQ(filter->GetFilters(), (std::vector<bool>{false, false, true, false, false, true, false}));
    // The colour entries were hidden for COMPARE alone. One left hidden would take that filter
    // away from the player on the main page.
    for (const auto& entry : filter->DropDownDataList) {
        EXPECT_FALSE(entry.isHide);
    }
    EXPECT_EQ(filter->dropDownDisplay->val_TextA->text(), "!!WEAPON_FILTER");
}

TEST_F(WeaponCachePanels, TheButtonsFollowTheFocusAndTheMode) {
    const auto usable = [](const Engine::Ref<Engine::GameObject>& button) {
        return button->GetComponent<Engine::Button>()->interactable();
    };
    // Added before Open so that it is in the list the page builds. With 460 XP the part stands at
    // level 4, the last one its row allows.
    Own("m1", "RedA", 460); // at its last level, 4
    Open("m1");
    page->RefreshButtons();
    EXPECT_TRUE(usable(page->equipButton) && usable(page->compareButton) && usable(page->dropButton));
    EXPECT_FALSE(usable(page->improveButton)) << "nothing to improve at the last level";
    EXPECT_TRUE(Active(page->favoriteButton) && Active(page->dropButton));
    page->OnTapFavorite();
    // The tap saves the favourite; the refresh then derives the button's state from it.
    page->RefreshButtons();
    EXPECT_FALSE(usable(page->dropButton)) << "a favourite cannot be dropped";
    // In COMPARE these buttons are hidden altogether and not merely disabled.
    page->SetMenuMode(Mode::COMPARE);
    page->RefreshButtons();
    EXPECT_FALSE(Active(page->favoriteButton) || Active(page->dropButton));
}

TEST_F(WeaponCachePanels, AnEquipGoesThroughTheAssignPopupToTheConfirmedRacer) {
    // r2 (an exhaust) sits on R1; the page offers the red racers.
    Racer("R1")->UpdateEquippedWeapon(holder->SaveData.ResourceData.GetWeapon("r2"), 1);
    Racer("R1")->Talent = 500; // equipping refreshes the rating; keep the fixture's round one
    Open("r1", Mode::EQUIP);
    ASSERT_EQ(page->menuMode, Mode::EQUIP);
    EXPECT_TRUE(Active(page->EquipBlock));
    EXPECT_EQ(page->val_EquipRequirement->text(), "!!WEAPON_EQUIP_REQUIREMENT");
    ASSERT_EQ(Tiles(), 2) << "the racers of the part's class";
    EXPECT_EQ(ShownChildren(page->tileGrid).front()->name, "Racer_R1");
    // r1 (power 50) in place of r2 (40) on R1; nothing in R2's exhaust slot.
    EXPECT_EQ(Tab::RacerTileText(*Racer("R1"), *page->currentWeapon), "R1\nLv 3\n500 <#00CF33>+10");
    EXPECT_EQ(Tab::RacerTileText(*Racer("R2"), *page->currentWeapon), "R2\nLv 3\n500 <#00CF33>+50");

    // Tapping a racer raises the popup and sends nothing; the request goes out at the popup's
    // confirmation.
    EXPECT_EQ(page->OnCharacterTileTapped(Racer("R2")), Tab::EquipTap::AssignRaised);
    Settle();
    auto* popup = dynamic_cast<WeaponAssignPopup*>(manager->TopScreen());
    ASSERT_TRUE(popup) << "the assign popup is up";
    EXPECT_EQ(popup->currentWeaponItem->UniqueID, "r1");
    ASSERT_EQ(popup->currentAvailableCharacters.size(), 2u);
    EXPECT_EQ(popup->selectedCharacterItem, Racer("R2"));
    EXPECT_TRUE(sent.empty()) << "nothing is sent before the confirmation";
    // R2 is the last of the two candidates, so Next wraps around to R1.
    popup->OnClickNext();
    popup->SwapStartTween->End(); // the next racer is filled in once the slide-out ends
    EXPECT_EQ(popup->selectedCharacterItem, Racer("R1"));
    popup->OnClickConfirm();
    // The order is racer, part, slot. It names R1, the racer chosen in the popup, and not R2, who
    // was tapped.
    EXPECT_EQ(sent, std::vector<std::string>{"equip R1 r1 1"});
    EXPECT_EQ(page->menuMode, Mode::EQUIP) << "the page waits for the server";
    // The mode changes only with the reply, so the page cannot show an equip that the server has
    // not accepted.
    Answer(true);
    EXPECT_EQ(page->menuMode, Mode::MAIN);
    // Back in MAIN the grid holds part tiles again, one for each entry of the list, with no racer
    // tile left among them.
    EXPECT_EQ(Tiles(), static_cast<int>(page->mDispList.size()));
}

TEST_F(WeaponCachePanels, EquipsRacerTilesShowTheirOwnEnginePartWithoutTakingItsTaps) {
    // R1 holds b1 in its Engine slot; R2 holds nothing there (its stock part shows no tile).
    Racer("R1")->UpdateEquippedWeapon(holder->SaveData.ResourceData.GetWeapon("b1"), int(WeaponType::Engine));
    Open("r1", Mode::EQUIP);
    ASSERT_EQ(Tiles(), 2);
    std::vector<WeaponCharacterSelectTileScript*> tiles;
    for (Engine::GameObject* child : ShownChildren(page->tileGrid)) {
        tiles.push_back(child->GetComponent<WeaponCharacterSelectTileScript>());
        ASSERT_NE(tiles.back(), nullptr) << child->name;
    }
    ASSERT_EQ(tiles[0]->Character, Racer("R1"));
    // Null when there is no anchor or nothing under it, which is how a racer without an own engine
    // part shows.
    const auto liteTile = [](WeaponCharacterSelectTileScript* tile) -> WeaponTileScript* {
        Engine::Transform* anchor = tile->weaponAnchor.Get();
        return anchor && anchor->childCount() > 0 ? anchor->GetChild(0)->GetComponent<WeaponTileScript>() : nullptr;
    };
    WeaponTileScript* held = liteTile(tiles[0]);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->weaponItem->UniqueID, "b1");
    // Without a button of its own the small tile lets the tap through to the racer's tile around
    // it.
    EXPECT_EQ(held->GetComponent<Engine::Button>(), nullptr) << "the racer's own part takes no taps";
    EXPECT_EQ(liteTile(tiles[1]), nullptr);
    EXPECT_FALSE(tiles[0]->selectionRoot->activeSelf()) << "the focused part is not the racer's";
    EXPECT_EQ(tiles[0]->Cell->compareWeaponUniqueID, "r1");
    EXPECT_EQ(tiles[0]->infoText->text(), Tab::RacerTileText(*Racer("R1"), *page->currentWeapon));

    // The second argument is the part to be marked. R2 does not hold b1 and stays unmarked, while
    // R1 does and is marked, with nothing but that argument changed.
    tiles[1]->Populate(tiles[1]->Cell, holder->SaveData.ResourceData.GetWeapon("b1"));
    EXPECT_FALSE(tiles[1]->selectionRoot->activeSelf());
    tiles[0]->Populate(tiles[0]->Cell, holder->SaveData.ResourceData.GetWeapon("b1"));
    EXPECT_TRUE(tiles[0]->selectionRoot->activeSelf()) << "the part the racer already holds is marked";

    tiles[1]->OnTap();
    Settle();
    EXPECT_TRUE(dynamic_cast<WeaponAssignPopup*>(manager->TopScreen())) << "a racer's tile leads to the assign popup";
}

// An exhaust part is marked on the racer's exhaust slot, where its equip goes, though the tile
// shows the engine part; a fresh record of the held part (same unique id) is still marked.
TEST_F(WeaponCachePanels, RacerTilesCompareAndMarkTheSlotOfThePartsFamily) {
    auto& owned = holder->SaveData.ResourceData;
    Racer("R1")->UpdateEquippedWeapon(owned.GetWeapon("b1"), int(WeaponType::Engine));
    Racer("R1")->UpdateEquippedWeapon(owned.GetWeapon("r2"), int(WeaponType::Exhaust));
    Open("r1", Mode::EQUIP);
    WeaponCharacterSelectTileScript* tile = nullptr;
    for (Engine::GameObject* child : ShownChildren(page->tileGrid)) {
        auto* t = child->GetComponent<WeaponCharacterSelectTileScript>();
        // Keeps the match and otherwise the value so far, so a child without this component is
        // passed over.
        tile = t && t->Character == Racer("R1") ? t : tile;
    }
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->selectionRoot->activeSelf()) << "r1 is not the racer's";
    tile->Populate(tile->Cell, owned.GetWeapon("r2"));
    EXPECT_TRUE(tile->selectionRoot->activeSelf()) << "the exhaust the racer holds";

    // A different object with the same unique ID, as after the server sends the part again. A
    // comparison by pointer would lose the mark here.
    auto refreshed = std::make_shared<WeaponItem>(*owned.GetWeapon("r2"));
    ASSERT_EQ(refreshed->UniqueID, "r2");
    tile->Populate(tile->Cell, refreshed);
    EXPECT_TRUE(tile->selectionRoot->activeSelf()) << "the exhaust the racer holds, by unique id";
    tile->Populate(tile->Cell, owned.GetWeapon("g1"));
    EXPECT_FALSE(tile->selectionRoot->activeSelf()) << "a wheels part: the racer's wheels slot is stock";
}

TEST_F(WeaponCachePanels, APartTilesHiddenButtonsFollowItsCellsState) {
    using S = WeaponTileCell::SelectState;
    WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(root->transform());
    ASSERT_NE(tile, nullptr);
    // The bare template has no button art, so two plain objects are wired in. They start hidden,
    // so a state that shows them is seen to switch them on.
    for (auto* slot : {&tile->equipButtonArt, &tile->upsellButtonArt}) {
        slot->Reset(Engine::GameObject::Create("Art", tile->transform()));
        (*slot)->SetActive(false);
    }
    auto cell = std::make_shared<WeaponTileCell>(holder->SaveData.ResourceData.GetWeapon("r1"), 0);
    tile->Populate(cell, false);
    struct Case {
        S state;
        bool shown, equip, upsell;
    };
    // EQUIP and CONFIRM share the equip art, UPSELL has its own, and WAIT hides both. WAIT comes
    // last so that there is something to hide.
    for (const Case& c : {Case{S::EQUIP, true, true, false}, Case{S::CONFIRM, true, true, false},
                          Case{S::UPSELL, true, false, true}, Case{S::WAIT, false, false, false}}) {
        // Only the cell is changed and nothing is called on the tile: the tile notices the new
        // state by itself within the next frames.
        cell->State = c.state;
        Frames(2);
        EXPECT_EQ(tile->hiddenButtonsShown, c.shown) << int(c.state);
        EXPECT_EQ(tile->equipButtonArt->activeSelf(), c.equip) << int(c.state);
        EXPECT_EQ(tile->upsellButtonArt->activeSelf(), c.upsell) << int(c.state);
        EXPECT_EQ(tile->State, WeaponTileScript::TileState::NORMAL) << "no tween holds the tile";
    }
    tile->SetSelected(true);
    // The selection is written to the cell and not just drawn, so it survives when the tile is
    // rebuilt from that cell.
    EXPECT_TRUE(cell->Selected);
    tile->ToggleSelect();
    EXPECT_FALSE(cell->Selected);
}

// The game's part tile grows its buttons in when its cell leaves WAIT and shrinks them away when it
// comes back; the tile is held in TRANSITION while either plays.
TEST_F(WeaponCachePanels, TheGamesPartTileHoldsItsStateWhileItsButtonsTweenInAndOut) {
    using S = WeaponTileCell::SelectState;
    // The name has to be free before the game's templates are registered, and this must happen
    // before the tile is created.
    Engine::Resources::UnregisterTemplate(WeaponTileScript::kTemplatePath);
    RaceScreenLayouts::RegisterTemplates();
    // Runs at the end of the scope, also when an ASSERT leaves the test early, so the game's
    // template does not stay behind for other tests.
    struct Restore {
        ~Restore() { Engine::Resources::UnregisterTemplate(WeaponTileScript::kTemplatePath); }
    } restore;
    WeaponTileScript* tile = WeaponTileScript::CreateWeaponTile(root->transform());
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->showButtonsTween && tile->hideButtonsTween);
    auto cell = std::make_shared<WeaponTileCell>(holder->SaveData.ResourceData.GetWeapon("r1"), 0);
    tile->Populate(cell, false);
    // The order matters: the hide tween can play only after EQUIP has brought the buttons in.
    for (const auto& [state, tween] : {std::pair{S::EQUIP, tile->showButtonsTween.Get()},
                                       std::pair{S::WAIT, tile->hideButtonsTween.Get()}}) {
        const int played = tween->timesPlayed;
        cell->State = state;
        Frames(2);
        // Exactly one more play after two frames: the change of state starts the tween, and the
        // state persisting into the second frame does not start it again.
        EXPECT_EQ(tween->timesPlayed, played + 1) << int(state);
        EXPECT_EQ(tile->State, WeaponTileScript::TileState::TRANSITION) << int(state);
        Frames(30);
        EXPECT_EQ(tile->State, WeaponTileScript::TileState::NORMAL) << int(state);
    }
}

TEST_F(WeaponCachePanels, GetMoreOffersThePartsGrabBagAsAPopup) {
    // A plain probe screen is registered under the modal's name, so the push can be seen without
    // the modal's own layout.
    ScreensTest::RegisterScreen<ScreensTest::Probe<9>>(GrabBagModalScript::kShortName);
    Reload(GrabBagDataManager::Instance(), R"([{"BagID": "Bag_Parts"}])");
    MiscParams::SetGetWeaponsUpsellGrabBagID("Bag_Parts");
    Tab::RedirectToGetMore();
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    // A match at position 0 means the name starts with the short name; whatever follows it is left
    // open.
    EXPECT_EQ(manager->TopScreen()->gameObject()->name.rfind(GrabBagModalScript::kShortName, 0), 0u)
        << manager->TopScreen()->gameObject()->name;
    // The setting and the bag table are not among the things TearDown resets, so they are cleared
    // here.
    MiscParams::SetGetWeaponsUpsellGrabBagID("");
    GrabBagDataManager::Instance().Unload();
}

TEST_F(WeaponCachePanels, TheImproveBarMovesToThePreviewAndCarriesThePrice) {
    holder->SaveData.ResourceData.SetCurrencyToInventoryLocal("SoftCurrency", 1000, nullptr);
    Open("r1");
    page->SetMenuMode(Mode::IMPROVE);
    ASSERT_EQ(page->menuMode, Mode::IMPROVE);
    EXPECT_TRUE(Active(page->ImproveBlock));
    EXPECT_FALSE(page->improveProceed->GetComponent<Engine::Button>()->interactable()) << "nothing marked";
    // Runs the animation to its end; the step returns true for as long as there is more to play.
    // Checks on the resting value need this first.
    while (page->StepXpPresentation(0.02f)) {
    }
    // A level 1 part without XP rests at 1, and marking parts raises the value from there.
    EXPECT_FLOAT_EQ(page->xpFillValue, 1.0f);
    EXPECT_EQ(page->val_ImproveLevel->text(), "1 <#00CF33>+0");

    // r2: row XP 100 plus its own 100 lifts r1 to level 2, two thirds of the way to level 3.
    std::shared_ptr<WeaponTileCell> r2;
    for (const auto& cell : page->mDispList) {
        if (cell->weaponItem->UniqueID == "r2") {
            r2 = cell;
        }
    }
    ASSERT_TRUE(r2);
    // In IMPROVE a tap marks the part to be used up, and the focus stays on r1.
    r2->OnTapCallback(nullptr);
    ASSERT_EQ(page->preview.count, 1);
    EXPECT_TRUE(page->xpPresentation.running);
    int frames = 0;
    float last = page->xpFillValue;
    while (page->StepXpPresentation(0.05f)) {
        EXPECT_GE(page->xpFillValue, last) << "the bar only moves up";
        last = page->xpFillValue;
        ++frames;
    }
    EXPECT_GE(frames, 8) << "0.4 s in 0.05 s frames";
    // The bar ends on the preview's value itself, so no rounding is left over from the frame
    // steps.
    EXPECT_FLOAT_EQ(page->xpFillValue, page->preview.barValue);
    EXPECT_EQ(page->val_ImproveLevel->text(), "1 <#00CF33>+1");
    const float share = Tab::ImproveFillShare(page->preview.barValue);
    // The bar value is first turned into a share of the track, and the fill is that share of the
    // track's width.
    EXPECT_FLOAT_EQ(page->improveFill->GetComponent<Engine::RectTransform>()->sizeDelta().x,
                    page->improveFillTrack->GetComponent<Engine::RectTransform>()->sizeDelta().x * share);
    EXPECT_TRUE(page->improveProceed->GetComponent<Engine::Button>()->interactable());
    EXPECT_NE(page->val_ImprovePrice->text().find(std::to_string(page->preview.cost)), std::string::npos);
    EXPECT_EQ(page->val_ImproveDesc->text(), "!!WEAPON_IMPROVE_DESC");
}

TEST_F(WeaponCachePanels, EnteringImproveOnAPartAboveLevelOneNeverShowsANegativeGain) {
    // g1 (260 XP) is at level 3; nothing is marked, so the preview is its own level.
    Open("g1");
    ASSERT_EQ(holder->SaveData.ResourceData.GetWeapon("g1")->Level(), 3);
    page->OnTapImprove();
    ASSERT_EQ(page->menuMode, Mode::IMPROVE);
    do {
        // The text is checked before the first step as well, since the moment of entering is the
        // risky one. A bar that climbed from level 1 would show 1 - 3 for this part and read +-2.
        EXPECT_EQ(page->val_ImproveLevel->text().find("+-"), std::string::npos)
            << page->val_ImproveLevel->text();
    } while (page->StepXpPresentation(0.01f));
    EXPECT_EQ(page->val_ImproveLevel->text(), "3 <#00CF33>+0");
}

TEST_F(WeaponCachePanels, ShortOfTheLevelUpCurrencyTheUpsellIsRaisedAndTheModalOpensOnTheFocusBack) {
    ScreensTest::RegisterScreen<ScreensTest::Probe<7>>(CityUpsellPopup::kScreenName);
    ScreensTest::RegisterScreen<ScreensTest::Probe<8>>(WeaponUpgradeModalController::prefabName);
    const std::string currencyBefore = MiscParams::WeaponLevelUpCurrency();
    MiscParams::SetWeaponLevelUpCurrency("SoftCurrency");
    // The currency setting is static. The destructor puts it back on any way out of the test, a
    // failed ASSERT included.
    struct Restore {
        std::string before;
        ~Restore() { MiscParams::SetWeaponLevelUpCurrency(before); }
    } restore{currencyBefore};
    // 100 against a price of 500, so proceeding cannot open the modal directly.
    holder->SaveData.ResourceData.SetCurrencyToInventoryLocal("SoftCurrency", 100, nullptr);
    Open("r1");
    page->SetMenuMode(Mode::IMPROVE);
    for (const auto& cell : page->mDispList) {
        if (cell->weaponItem->UniqueID == "r2") {
            cell->OnTapCallback(nullptr);
        }
    }
    // r2 adds 200 XP to r1's 0: level 1's 100 at 2 and 100 of level 2 at 3.
    ASSERT_EQ(page->preview.cost, 100 * 2 + 100 * 3);
    page->OnTapImproveProceed();
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    ASSERT_EQ(manager->TopScreen()->m_PrefabShortName, CityUpsellPopup::kScreenName);
    // A reference into the screen's own info, so it must not be used after CloseScreen below. The
    // callback is copied out for that reason.
    const auto& info = *manager->TopScreen()->InfoParam;
    EXPECT_EQ(info.Get<std::string>(CityUpsellPopup::infoLowCurrency), "SoftCurrency");
    // The amount handed over is the full price, 500, and not the 400 that is missing.
    EXPECT_EQ(info.Get<int>(CityUpsellPopup::infoLowAmount), 500);
    const auto bought = info.Get<CityUpsellPopup::Callback>(CityUpsellPopup::infoCallback);
    manager->TopScreen()->CloseScreen();
    Settle();
    ASSERT_TRUE(bought);
    EXPECT_FALSE(page->openWeaponUpgradeModalOnFocus) << "nothing bought yet";
    // Now 600 covers the 500, as it would after a purchase, before the callback reports it.
    holder->SaveData.ResourceData.SetCurrencyToInventoryLocal("SoftCurrency", 600, nullptr);
    bought();
    // The callback only sets a flag. The modal waits until the page has the focus again, because
    // the upsell is still closing when the purchase is reported.
    EXPECT_TRUE(page->openWeaponUpgradeModalOnFocus);

    // The focus comes back with the same parts: the flag is spent on the modal.
    page->OnFocus();
    // Cleared at once, so a later return of the focus does not open the modal a second time.
    EXPECT_FALSE(page->openWeaponUpgradeModalOnFocus);
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, WeaponUpgradeModalController::prefabName);
    EXPECT_EQ(manager->TopScreen()->InfoParam->Get<std::string>(WeaponUpgradeModalController::infoWeaponIds),
              "r2");
    manager->TopScreen()->CloseScreen();
    Settle();

    // A callback that comes after the page is gone finds nothing to set.
    Engine::Object::DestroyImmediate(page->gameObject());
    // Cleared so that nothing reads the destroyed page. The call that follows passes simply by
    // returning.
    page = nullptr;
    bought();
}

TEST_F(WeaponCachePanels, EachPartTileWithItsNewMarkStaysInsideItsOwnCell) {
    // The part tile the game builds, in place of the bare stand-in.
    Engine::Resources::UnregisterTemplate(WeaponTileScript::kTemplatePath);
    RaceScreenLayouts::RegisterTemplates();
    struct Restore {
        ~Restore() { Engine::Resources::UnregisterTemplate(WeaponTileScript::kTemplatePath); }
    } restore;
    // The page is filled only now, because its tiles are made from whichever template is
    // registered at that time.
    Open();
    std::vector<Engine::GameObject*> tiles = ShownChildren(page->tileGrid);
    ASSERT_EQ(tiles.size(), 4u);
    for (Engine::GameObject* tile : tiles) {
        // The mark is put on every tile, so each tile is measured at its widest.
        tile->GetComponent<WeaponTileScript>()->SetNewLabel(true);
    }
    // Positions follow from a layout pass, and without forcing one the corners below would still
    // be those from before the mark was shown.
    Engine::Canvas::ForceUpdateCanvases();
    // The x range of everything a tile shows, its clear backing included.
    const auto span = [](Engine::GameObject* tile) {
        // Starts with the range inside out, so the first corner sets both ends. A tile without
        // children would keep low above high, which the ASSERT_LT below catches.
        float low = 1e9f, high = -1e9f;
        for (auto* rect : tile->GetComponentsInChildren<Engine::RectTransform>()) {
            // The tile's own rectangle is just the grid's cell. What may stick out of it are the
            // children.
            if (rect->gameObject() == tile) {
                continue;
            }
            for (const Engine::Vector3& corner : rect->GetWorldCorners()) {
                low = std::min(low, corner.x);
                high = std::max(high, corner.x);
            }
        }
        return std::pair{low, high};
    };
    for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
        const auto [low, high] = span(tiles[i]);
        const auto [nextLow, nextHigh] = span(tiles[i + 1]);
        ASSERT_LT(low, high);
        EXPECT_LT(high, nextLow) << "tile " << i << " reaches into the next one";
    }
}

TEST_F(WeaponCachePanels, EachPartRequestNamesItsPartToTheAnalyticsAndADropIsReported) {
    Testing::FakeAnalyticsHost host;
    host.ftueComplete = true;
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // Waits until the manager has finished starting, so the events below are recorded as they
    // happen.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    using OrvCore::AnalyticsValue;
    using Event = std::pair<AnalyticsValue, AnalyticsValue>;
    // Picks out the part events alone, as other events may be tracked too. They are read anew on
    // each call, so the growing list shows what each step added.
    const auto events = [&] {
        std::vector<Event> out;
        for (const auto& event : analytics->TrackedEvents()) {
            if (event.name == "eupi") {
                out.emplace_back(event.parameters.at("item_id"), event.parameters.at("action"));
            }
        }
        return out;
    };
    // The item is named by its table row, GreenA, and not by the unique ID g1 that the request
    // carries.
    const Event dropped{AnalyticsValue("GreenA"), AnalyticsValue("drop")};
    const Event equipped{AnalyticsValue("RedA"), AnalyticsValue("equip")};
    Open("g1");
    page->DropFocusedWeapon();
    ASSERT_EQ(sent, std::vector<std::string>{"drop g1"});
    Answer(true);
    EXPECT_EQ(events(), std::vector<Event>{dropped});

    // The equip's event comes with its reply, which names the part preset here.
    Tab::EquipWeapon("R1", "r1", [](bool) {});
    // Called directly in place of the equip's reply. It takes the part that EquipWeapon had set as
    // the subject.
    analytics->TrackUpgradeUpgradableEntity_Equip();
    EXPECT_EQ(events(), (std::vector<Event>{dropped, equipped}));

    // A part not owned leaves no subject: no event names a stale part.
    Tab::PresetWeaponEventParams("r2");
    // Presetting an unknown part must clear the r2 set just before. Were r2 kept, the next call
    // would report it as a third event.
    Tab::PresetWeaponEventParams("gone");
    analytics->TrackUpgradeUpgradableEntity_Equip();
    EXPECT_EQ(events().size(), 2u);
}

TEST_F(WeaponCachePanels, TheLimitIsRaisedThroughTheCitysBuildingOnly) {
    Open();
    // No building: the notice naming it; nothing sent.
    page->OnTapIncreaseCap();
    Frames(2);
    EXPECT_TRUE(sent.empty());

    int opened = 0;
    Tab::City().hasCacheLimitBuilding = [] { return true; };
    // Takes the place of the city's building: it counts its opening and sends the request itself.
    // It holds a reference to a local, which is another reason why TearDown clears the city hooks.
    Tab::City().openCacheLimitBuilding = [&] {
        ++opened;
        Tab::IncreaseWeaponLimit([](bool) {});
    };
    // Opened again because the page looks for the building while it is being filled; the hooks
    // alone would not change a page that is already up.
    Open();
    ASSERT_TRUE(page->hasBarracks);
    page->OnTapIncreaseCap();
    Frames(2);
    EXPECT_EQ(opened, 0) << "the prompt asks first";
    // The step that follows the player's yes to the prompt. Until then neither the building nor a
    // request is touched.
    Tab::IncreaseCapFromJobHouse();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sent, std::vector<std::string>{"limit"});
}

} // namespace

namespace {

// Takes the shown children in grid order. A child that is no racer tile stays in the result as
// null, so the size is still the number of shown children.
std::vector<WeaponCharacterSelectTileScript*> RacerTiles(const Engine::Ref<Engine::GameObject>& grid) {
    std::vector<WeaponCharacterSelectTileScript*> out;
    Engine::Transform* t = grid->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        Engine::GameObject* child = t->GetChild(i)->gameObject();
        if (child->activeSelf()) {
            out.push_back(child->GetComponent<WeaponCharacterSelectTileScript>());
        }
    }
    return out;
}

TEST_F(WeaponCachePanels, EachRacerKeepsItsCellAndComparisonAcrossRefreshesUntilThePartChanges) {
    Open("r1", Mode::EQUIP);
    auto before = RacerTiles(page->tileGrid);
    ASSERT_EQ(before.size(), 2u);
    const std::shared_ptr<WeaponCharacterSelectTileCell> cell = before[0]->Cell;
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->compareWeaponUniqueID, "r1");
    // Left as the comparison for r1: a comparison made again would replace it.
    cell->changes = {AbilityItem::AbilityPreviewState::UP};
    page->RefreshTiles();
    auto after = RacerTiles(page->tileGrid);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]->Cell, cell) << "the racer's own cell, not a new one";
    EXPECT_TRUE(after[0]->arrowUp->activeSelf()) << "the kept comparison is shown, not made again";
    EXPECT_EQ(cell->changes.size(), 1u);

    // Another focused part of the same class is compared afresh.
    page->OnTapCancelEquip();
    // r2 is red as well, so the same racers are offered and the same cells can be reused; only the
    // part to compare with differs.
    page->currentWeapon = holder->SaveData.ResourceData.GetWeapon("r2");
    page->OnTapEquip();
    ASSERT_EQ(page->menuMode, Mode::EQUIP);
    // Read through the pointer kept from the start: the racer's cell was updated in place and not
    // exchanged for a new one.
    EXPECT_EQ(cell->compareWeaponUniqueID, "r2");
}

TEST_F(WeaponCachePanels, EveryWayOutOfEquipLeavesTheEquipReadyState) {
    using State = WeaponCharacterSelectTileCell::CharacterSelectState;
    // The lambdas capture nothing, so they fit into plain function pointers. Losing the focus is
    // the one way that leaves the mode at EQUIP, as the player may come back to it.
    const struct {
        const char* way;
        void (*leave)(Tab&);
        Mode after;
    } ways[] = {
        {"back", [](Tab& tab) { EXPECT_FALSE(tab.CloseScreen()) << "the page stays"; }, Mode::MAIN},
        {"cancel", [](Tab& tab) { tab.OnTapCancelEquip(); }, Mode::MAIN},
        {"focus lost", [](Tab& tab) { tab.OnLostFocus(); }, Mode::EQUIP},
    };
    // Replaces the popup with a function that takes any arguments and does nothing. The tap still
    // reports AssignRaised, and no screen comes up to change the page's focus.
    Tab::RaiseAssignPopup() = [](auto&&...) {};
    for (const auto& w : ways) {
        Open("r1", Mode::EQUIP);
        ASSERT_EQ(page->menuMode, Mode::EQUIP) << w.way;
        ASSERT_EQ(page->OnCharacterTileTapped(Racer("R2")), Tab::EquipTap::AssignRaised) << w.way;
        ASSERT_EQ(page->targetCharacter, Racer("R2"));
        std::shared_ptr<WeaponCharacterSelectTileCell> picked;
        for (const auto& cell : page->mCharacterList) {
            if (cell->Character == Racer("R2")) {
                picked = cell;
            }
        }
        ASSERT_TRUE(picked) << w.way;
        // Set by hand so that there is a state to reset; a cell that was already in WAIT would
        // prove nothing. The tooltip on the next line is filled in for the same reason.
        picked->State = State::SELECT;
        page->equipToolTip.Reset(page->gameObject());
        w.leave(*page);
        EXPECT_EQ(page->targetCharacter, nullptr) << w.way;
        EXPECT_EQ(picked->State, State::WAIT) << w.way;
        EXPECT_FALSE(page->equipToolTip) << w.way;
        EXPECT_EQ(page->menuMode, w.after) << w.way;
        // The way by lost focus ends in EQUIP, so each round is brought back to MAIN before the
        // next one opens.
        page->SetMenuMode(Mode::MAIN);
    }
}

TEST_F(WeaponCachePanels, TheRefusingNoticesSoundTheError) {
    // The part R1 already holds in its exhaust slot; no city building for the limit; the part
    // upgrade still locked at the player's rank 1.
    Racer("R1")->UpdateEquippedWeapon(holder->SaveData.ResourceData.GetWeapon("r1"), 1);
    // The upgrade unlocks at rank 50. The rank of 20 from SetUp is lowered to 1 as well, and both
    // lie below it.
    Reload(PlayerRankRewardsDataManager::Instance(),
           R"([{"Level": "1"}, {"Level": "50", "Unlocks": "WeaponUpgrade"}])");
    PlayerRanks::Set(*holder->SaveData.PlayerData, 1);
    const struct {
        const char* notice;
        void (*tap)(Tab&, const std::shared_ptr<CharacterItem>&);
    } cases[] = {
        {"already equipped",
         [](Tab& tab, const std::shared_ptr<CharacterItem>& r1) {
             tab.SetMenuMode(Mode::EQUIP);
             EXPECT_EQ(tab.OnCharacterTileTapped(r1), Tab::EquipTap::AlreadyEquipped);
         }},
        {"no building", [](Tab& tab, const std::shared_ptr<CharacterItem>&) { tab.OnTapIncreaseCap(); }},
        {"improve locked",
         [](Tab& tab, const std::shared_ptr<CharacterItem>&) {
             tab.OnTapImprove();
             EXPECT_EQ(tab.menuMode, Mode::MAIN) << "the mode is not entered";
         }},
    };
    for (const auto& c : cases) {
        Open("r1");
        // Reset after Open and right before the tap, so sounds from opening the page do not count.
        // The count of 1 also rules out a second sound on top of the error.
        OrvCore::OrvSoundPlayer::ResetCounts();
        c.tap(*page, Racer("R1"));
        EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 1) << c.notice;
        EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), OrvCore::OrvSoundPlayer::kErrorClip) << c.notice;
        page->SetMenuMode(Mode::MAIN);
    }
}

TEST_F(WeaponCachePanels, AfterTheIntroTheModesBlocksChangeOverAFifthOfASecondWithTheInputLocked) {
    Open("r1");
    // Before the intro has finished a mode's blocks change at once.
    page->OnTapCompare();
    EXPECT_TRUE(Active(page->CompareBlock));
    EXPECT_FALSE(Active(page->ButtonBarBlock));
    page->OnTapCancelCompare();
    ASSERT_TRUE(Active(page->ButtonBarBlock));

    page->OnIntroFinished();
    // The loop below uses the lock to tell when the change is over, so it must be free before the
    // change starts.
    ASSERT_FALSE(InputLock::IsLocked());
    page->OnTapImprove();
    ASSERT_EQ(page->menuMode, Mode::IMPROVE);
    EXPECT_TRUE(Active(page->ImproveBlock)) << "made visible as it starts";
    EXPECT_TRUE(Active(page->ButtonBarBlock)) << "hidden only as it ends";
    EXPECT_TRUE(InputLock::IsLocked());
    auto* shown = page->ImproveBlock->GetComponent<Engine::LayoutElement>();
    auto* hidden = page->ButtonBarBlock->GetComponent<Engine::LayoutElement>();
    ASSERT_TRUE(shown && hidden);
    auto* shownGroup = page->ImproveBlock->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(shownGroup);
    // The block is switched on but still fully transparent, so it does not flash at full strength
    // in its first frame.
    EXPECT_FLOAT_EQ(shownGroup->alpha(), 0.0f);
    bool between = false;
    float last = shown->preferredHeight();
    // Ends when the lock is released; the 120 frames are a bound, so a lock that is never released
    // fails the check below and does not hang the test.
    for (int frame = 0; frame < 120 && InputLock::IsLocked(); ++frame) {
        Frames(1);
        EXPECT_GE(shown->preferredHeight(), last);
        last = shown->preferredHeight();
        // True once a height strictly between 0 and 160 has been seen. A jump from one end to the
        // other would pass the other checks but not this one.
        between = between || (last > 0.0f && last < 160.0f);
    }
    EXPECT_FALSE(InputLock::IsLocked()) << "the lock goes with the change's end";
    EXPECT_TRUE(between) << "the height passes through the values between";
    EXPECT_FLOAT_EQ(shown->preferredHeight(), 160.0f) << "the block's height as its template gives it";
    EXPECT_FLOAT_EQ(shown->minHeight(), 160.0f);
    EXPECT_FLOAT_EQ(shownGroup->alpha(), 1.0f);
    // The outgoing block shrinks to no height before it is switched off, so the layout does not
    // jump at that moment.
    EXPECT_FLOAT_EQ(hidden->preferredHeight(), 0.0f);
    EXPECT_FALSE(Active(page->ButtonBarBlock));
    EXPECT_TRUE(Active(page->SortBarInstructionBlock)) << "IMPROVE says what to pick";
    page->OnTapCancelImprove();
    Frames(30);
    EXPECT_FALSE(Active(page->SortBarInstructionBlock));
}

TEST_F(WeaponCachePanels, AfterTheIntroANewOrderFadesTheListOutRebuildsItAndFadesItIn) {
    Open("r1");
    // Reads the tiles on the grid, in contrast to Shown, which reads the list. The test depends on
    // the two differing during the swap.
    const auto order = [&] {
        std::string out;
        for (Engine::GameObject* child : ShownChildren(page->tileGrid)) {
            auto* tile = child->GetComponent<WeaponTileScript>();
            out += (out.empty() ? "" : " ") + (tile && tile->weaponItem ? tile->weaponItem->UniqueID : "?");
        }
        return out;
    };
    const std::string before = order();
    ASSERT_EQ(before, Shown());
    page->OnIntroFinished();
    page->OnClickSortReverseButton();
    // The list is already in its new order, while the tiles still stand in the old one.
    const std::string reversed = Shown();
    ASSERT_NE(reversed, before);
    EXPECT_TRUE(page->swappingList);
    EXPECT_EQ(order(), before) << "the old tiles fade out first";
    // A refresh normally fills the tiles from the list. Doing so now would put the new order on
    // screen in the middle of the fade.
    page->RefreshTexts();
    EXPECT_EQ(order(), before) << "a refresh meanwhile waits for the swap";
    ASSERT_TRUE(world.StepUntil([&] { return !page->swappingList; }, 60));
    EXPECT_EQ(order(), reversed);
    EXPECT_TRUE(page->listShowTween->AnyTweenPlaying()) << "and the new ones fade in";
}

TEST_F(WeaponCachePanels, TheBackKeyCancelsTheModeItWasGivenFor) {
    Open("r1");
    // Other parts of the screen may have registered actions of their own, so the test counts from
    // here and not from zero.
    const size_t before = back->backCalls().size();
    for (Mode mode : {Mode::IMPROVE, Mode::EQUIP, Mode::COMPARE}) {
        page->SetMenuMode(mode);
        ASSERT_EQ(page->menuMode, mode);
        // One more than before for each mode. An action that stayed after its mode ended would
        // raise the count in the next round.
        ASSERT_EQ(back->backCalls().size(), before + 1) << int(mode);
        EXPECT_EQ(back->backCalls().back().method, Tab::BackMethod(mode));
        EXPECT_TRUE(back->ProcessBack());
        EXPECT_EQ(page->menuMode, Mode::MAIN) << int(mode);
        EXPECT_EQ(back->backCalls().size(), before) << "MAIN leaves the key to the hub";
    }
    page->SetMenuMode(Mode::IMPROVE);
    // Cleans up while IMPROVE is still active. An action left behind would be called on a page
    // that is gone.
    page->Cleanup();
    EXPECT_EQ(back->backCalls().size(), before) << "the page's cleanup takes its action away";
}

// Notes which path was asked for and for which image, and loads nothing. The completion callback
// is not called either.
class IconAssets final : public UIAssets {
public:
    void LoadLooseTextureToImage(const std::string& path, Engine::Image* image, const LoadTextureCallback&,
                                 const std::any&, bool) override {
        loaded.emplace_back(path, image);
    }
    std::vector<std::pair<std::string, Engine::Image*>> loaded;
};

TEST_F(WeaponCachePanels, ImproveRecomputesOnTheFocusBackAndPricesWithTheCurrencysIcon) {
    IconAssets assets;
    UIAssets::Install(&assets);
    UIButtonArt::CurrencyIconTexture = [](const CurrencyData&) { return std::string("UI/Currency/Soft"); };
    holder->SaveData.ResourceData.SetCurrencyToInventoryLocal("SoftCurrency", 50, nullptr);
    Open("r1");
    // The member's initializer runs before the constructor's body, so the old setting is stored
    // before it is overwritten; the destructor puts it back.
    struct Currency {
        std::string before = MiscParams::WeaponLevelUpCurrency();
        Currency() { MiscParams::SetWeaponLevelUpCurrency("SoftCurrency"); }
        ~Currency() { MiscParams::SetWeaponLevelUpCurrency(before); }
    } currency;
    page->SetMenuMode(Mode::IMPROVE);
    ASSERT_FALSE(assets.loaded.empty());
    EXPECT_EQ(assets.loaded.back(),
              std::make_pair(std::string("UI/Currency/Soft"), page->img_ImprovePriceIcon.Get()));

    // Marked while the page was hidden (the upgrade modal's way back), then the focus returns.
    for (const auto& cell : page->mMasterList) {
        if (cell->weaponItem->UniqueID == "r2") {
            // Marked on the cell directly and not by a tap, so the preview is not told. The count
            // of 0 checked below confirms that it is out of date before the focus returns.
            cell->Selected = true;
        }
    }
    ASSERT_EQ(page->preview.count, 0);
    // The balance changes as well, from 50 to 9000, so the price text shows whether the focus
    // reads it afresh.
    holder->SaveData.ResourceData.SetCurrencyToInventoryLocal("SoftCurrency", 9000, nullptr);
    page->OnFocus();
    EXPECT_EQ(page->menuMode, Mode::IMPROVE) << "no parts changed";
    EXPECT_EQ(page->preview.count, 1);
    // r2 adds 200 XP to r1's 0: level 1's 100 at 2 and 100 of level 2 at 3.
    EXPECT_EQ(page->preview.cost, 100 * 2 + 100 * 3);
    // The expected text is formatted with the new balance, where 500 is affordable. With the 50
    // from the start it would not be.
    EXPECT_EQ(page->val_ImprovePrice->text(),
              UIButtonArt::FormatPriceText(500, 9000, true, "SoftCurrency", "0"));
}

} // namespace

TEST_F(WeaponCachePanels, TheFavouriteMarksFollowTheFocusedPartsSavedState) {
    // Saved before Open, so its mark can come only from the saved state and not from a tap on this
    // page.
    holder->SaveData.PlayerData->SetFavoriteWeapon("r2", true);
    Open("r1");
    // Joins both marks into one string, so showing both or neither would be caught as well.
    const auto marks = [&] {
        return std::string(Active(page->favoriteOnMark) ? "on" : "") +
               (Active(page->favoriteOffMark) ? "off" : "");
    };
    EXPECT_EQ(marks(), "off");
    page->OnTapFavorite();
    // No refresh is called between the tap and this check.
    EXPECT_EQ(marks(), "on") << "the tap shows the new state at once";
    EXPECT_TRUE(holder->SaveData.PlayerData->IsFavoriteWeapon("r1"));
    for (const auto& cell : page->mMasterList) {
        if (cell->weaponItem->UniqueID == "r2") {
            page->OnWeaponTileTapped(*cell);
        }
    }
    ASSERT_EQ(page->currentWeapon->UniqueID, "r2");
    EXPECT_EQ(marks(), "on") << "a part saved as a favourite before the page opened";
    page->OnTapFavorite();
    EXPECT_EQ(marks(), "off");
}

TEST_F(WeaponCachePanels, TheWarningBackgroundsComeAndGoWithTheCacheFullWarning) {
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_FALSE(page->warningBackgrounds.empty());
    holder->SaveData.ResourceData.WeaponInventorySpace = 3; // four parts owned
    Open("r1");
    EXPECT_TRUE(Active(page->WarningMessageBlock));
    for (const auto& background : page->warningBackgrounds) {
        EXPECT_TRUE(Active(background));
    }
    // Four parts in four places: a cache that is exactly full gives no warning, only one that
    // holds more than its places does.
    holder->SaveData.ResourceData.WeaponInventorySpace = 4;
    page->RefreshTexts();
    EXPECT_FALSE(Active(page->WarningMessageBlock));
    for (const auto& background : page->warningBackgrounds) {
        EXPECT_FALSE(Active(background));
    }
}

// The top button over an empty list, the corner one beside a list while the cache has room, and
// neither while the loot hub is open.
TEST_F(WeaponCachePanels, TheGetPartsButtonsFollowTheListTheCacheAndTheLootHub) {
    // Asks with contains first, because reading a missing name with the brackets would add it.
    const std::string before =
        UIPrefabs::Paths.contains("frontEnd_gacha_main") ? UIPrefabs::Paths["frontEnd_gacha_main"] : "";
    // An empty path means there was no entry, so the name is removed again and not left with an
    // empty value.
    struct Restore {
        std::string path;
        ~Restore() {
            if (path.empty()) {
                UIPrefabs::Paths.erase("frontEnd_gacha_main");
            } else {
                UIPrefabs::Paths["frontEnd_gacha_main"] = path;
            }
        }
    } restore{before};
    const auto buttons = [&] {
        return std::string(Active(page->weaponButton_Top) ? "top" : "") +
               (Active(page->weaponButton_Corner) ? "corner" : "");
    };
    Open("r1");
    EXPECT_EQ(buttons(), "corner");
    holder->SaveData.ResourceData.WeaponInventorySpace = 3;
    // Called directly, since changing the space alone does not make the page look at its buttons
    // again.
    page->SwapListContent();
    EXPECT_EQ(buttons(), "") << "no corner button on a full cache";
    holder->SaveData.ResourceData.WeaponInventorySpace = 10;
    page->OnClickFilterType(static_cast<int>(Tab::FilterType::Purple)); // no purple parts
    ASSERT_TRUE(page->mDispList.empty());
    // An empty list with room in the cache gives the top button and not the corner one.
    EXPECT_EQ(buttons(), "top");
    ScreensTest::RegisterScreen<ScreensTest::Probe<0>>("frontEnd_gacha_main");
    manager->QueuePush("frontEnd_gacha_main");
    Settle();
    ASSERT_TRUE(Tab::GachaHubOpen());
    page->SwapListContent();
    // The purple filter is still on and the list is empty, so the top button would be due if the
    // hub were not open.
    EXPECT_EQ(buttons(), "");
}

// The swap's reset sizes the grid's cells for its content and lets only the tall racer rows set
// the container's height.
TEST_F(WeaponCachePanels, TheListsCellsAndContainerFollowItsContent) {
    Open("r1");
    auto* grid = page->tileGrid->GetComponent<Engine::GridLayoutGroup>();
    auto* fitter = page->tileGrid->GetComponent<Engine::ContentSizeFitter>();
    ASSERT_TRUE(grid && fitter);
    ASSERT_EQ(page->tileGrid->name, "Container");
    ASSERT_EQ(page->tileGrid->transform()->parent(), page->listScroller->transform());
    const auto size = [&] { return page->tileGrid->GetComponent<Engine::RectTransform>()->sizeDelta().y; };
    EXPECT_EQ(grid->cellSize(), (Engine::Vector2{110, 110}));
    // Switched off for parts, so the container keeps its own height however few tiles there are.
    EXPECT_FALSE(fitter->enabled());
    page->OnTapEquip();
    ASSERT_EQ(page->menuMode, Mode::EQUIP);
    EXPECT_EQ(grid->cellSize(), (Engine::Vector2{110, 330}));
    EXPECT_TRUE(fitter->enabled());
    // The fitter sets the height during a layout pass, so one is forced before it is read.
    Engine::Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(size(), 330.0f) << "one row of the two red racers";
    page->OnTapCancelEquip();
    EXPECT_EQ(grid->cellSize(), (Engine::Vector2{110, 110}));
    EXPECT_FALSE(fitter->enabled());
    // The fitter had set 330, so the height for parts has to be put back when the racers leave.
    EXPECT_FLOAT_EQ(size(), 680.0f) << "the list's own height back";
}

// Opening without a focus fills the tiles and takes the first as tapped: focused, selected, seen.
TEST_F(WeaponCachePanels, TheFirstTileFilledWithoutAFocusIsTakenAsTapped) {
    // Own marked the parts as seen, so the marks are cleared to make all four new. Otherwise a
    // part seen by opening the page could not be told from the rest.
    for (const char* uid : {"r1", "r2", "b1", "g1"}) {
        holder->SaveData.PlayerData->ClearWeaponNotNewStatus(uid);
    }
    Open();
    ASSERT_FALSE(page->mDispList.empty());
    const std::string first = page->mDispList.front()->weaponItem->UniqueID;
    ASSERT_TRUE(page->currentWeapon);
    EXPECT_EQ(page->currentWeapon->UniqueID, first);
    EXPECT_TRUE(page->mDispList.front()->Selected);
    EXPECT_FALSE(holder->SaveData.PlayerData->IsWeaponNew(first));
    // Counts the parts still new: with four to start from, 3 means the page marked its focus and
    // did not mark parts merely for being listed.
    int stillNew = 0;
    for (const char* uid : {"r1", "r2", "b1", "g1"}) {
        stillNew += holder->SaveData.PlayerData->IsWeaponNew(uid) ? 1 : 0;
    }
    EXPECT_EQ(stillNew, 3) << "only the focused part is seen";
}
