// The part cache's list: its sort passes and their tie-breaks, the colour, New and Unequipped
// filters, the filters IMPROVE and COMPARE force and give back, the slot count, and the merge
// preview of IMPROVE.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/data/MiscParams.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/parts/WeaponTileScript.h"
#include "roster/PartCacheRequests.h"
#include "roster/PartLevelRows.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/parts/WeaponUpgradeModalController.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "store/StoreDataManager.h"
#include "support/TableRows.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using RosterTest::kFourPartLevels;
using TableRows::Reload;
using Tab = WeaponCacheTabController;
using Mode = Tab::WeaponMenuMode;
using Filter = Tab::FilterType;

// Each row's power is fixed (its lowest and highest power agree), so a part's power is its row's.
constexpr const char* kParts = R"([
    {"ID": "RedA", "a0": "RA", "a5": "Red", "fam1": "Exhaust", "a7": "4", "a9": "1", "e0": "50", "e1": "50", "b2": "100"},
    {"ID": "RedB", "a0": "RB", "a5": "Red", "fam1": "Exhaust", "a7": "4", "a9": "2", "e0": "40", "e1": "40", "b2": "100"},
    {"ID": "RedC", "a0": "RC", "a5": "Red", "fam1": "Exhaust", "a7": "4", "a9": "2", "e0": "45", "e1": "45", "b2": "100"},
    {"ID": "BlueA", "a0": "BA", "a5": "Blue", "fam1": "Engine", "a7": "4", "a9": "1", "e0": "50", "e1": "50", "b2": "30"},
    {"ID": "BlueB", "a0": "BB", "a5": "Blue", "fam1": "Engine", "a7": "4", "a9": "2", "e0": "30", "e1": "30", "b2": "30"},
    {"ID": "GreenA", "a0": "GA", "a5": "Green", "fam1": "Wheels", "a7": "4", "a9": "2", "e0": "30", "e1": "30", "b2": "30"},
    {"ID": "YellowA", "a0": "YA", "a5": "Yellow", "fam1": "Wheels", "a7": "4", "a9": "1", "e0": "70", "e1": "70", "b2": "30"},
    {"ID": "PurpleA", "a0": "PA", "a5": "Purple", "fam1": "Engine", "a7": "4", "a9": "2", "e0": "50", "e1": "50", "b2": "30"},
    {"ID": "BlackA", "a0": "KA", "a5": "Black", "fam1": "Engine", "a7": "4", "a9": "1", "e0": "10", "e1": "10", "b2": "30"}])";

// Describes one owned part for the helpers below. row is the ID of a row in kParts, which fixes
// colour, tier and power, while xp is the part's own experience, from which its level follows:
// RedB at 250 XP is level 3.
struct PartSpec {
    const char* uid;
    const char* row;
    int xp;
};

// Levels: r1 2, r2 3, r3 2, b1 3, b2 2, g1 2, y1 3, p1 1.
const std::vector<PartSpec> kOwned = {
    {"r1", "RedA", 100},  {"r3", "RedC", 120}, {"g1", "GreenA", 100},   {"b2", "BlueB", 110},
    {"p1", "PurpleA", 0}, {"r2", "RedB", 250}, {"y1", "YellowA", 260}, {"b1", "BlueA", 300},
};

// Drives a tab directly, without a page or a saved player. A test fills the master list with Own,
// adjusts seenIds, equippedIds or favoriteIds, triggers a sort, filter tap or mode change, and
// then compares the resulting lists as strings of unique ids.
class WeaponCacheTabTest : public ::testing::Test {
protected:
    // The sort type, direction and filters are static members of the tab, so they outlive a test
    // and have to be set here. The filters start all on, so a test begins unfiltered only if
    // PopulateDropdownFilterMenu really switches them off.
    void SetUp() override {
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}])");
        Reload(StoreDataManager::Instance(), "[]");
        Reload(TutorialDataManager::Instance(), "[]");
        Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
            {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13}])");
        Reload(WeaponDataManager::Instance(), kParts);
        Reload(WeaponLevelDataManager::Instance(), kFourPartLevels);
        GameSegmentationManager::Instance().IsReady = true;
        Gate(false);
        Tab::mSortType = Tab::SortType::Talent;
        Tab::mReverseSort = false;
        Tab::mFilters.fill(true);
        tab.PopulateDropdownFilterMenu();
    }
    // Puts the shared state back, because the tables, gates and static tab settings live on after
    // the fixture and would leak into whichever test runs next.
    void TearDown() override {
        FeatureGateDataManager::Instance().Unload();
        GameSegmentationManager::Instance().IsReady = false;
        Tab::mSortType = Tab::SortType::Talent;
        Tab::mReverseSort = false;
        Tab::mFilters.fill(false);
    }
    // Reloads the feature gates with a single entry. True makes the merge preview ignore the XP
    // that consumed copies earned themselves. Unloading first lets a test switch the value several
    // times, as the preview test does for each of its cases.
    static void Gate(bool ignoreOwnXp) {
        FeatureGateDataManager::Instance().Unload();
        FeatureGateDataManager::Instance().Load(
            std::string(R"([{"id": "weapon_ignore_consumed_part_xp", "a": )") +
            (ignoreOwnXp ? "true" : "false") + R"(, "f": true}])");
    }
    // Builds the part from a JSON object with the keys UniqueID, ID and Xp. Each call makes a
    // separate object, so two parts with the same uid are still different pointers.
    static std::shared_ptr<WeaponItem> Part(const char* uid, const char* row, int xp) {
        return std::make_shared<WeaponItem>(Engine::Json::Object{{"UniqueID", uid}, {"ID", row}, {"Xp", xp}});
    }
    // Replaces the master list with fresh cells whose index is their position, counted from 0. The
    // displayed list is not touched here, so a test has to sort, tap a filter or change mode
    // before it reads mDispList. Equipped and favourite ids also stay as they were.
    void Own(const std::vector<PartSpec>& parts) {
        tab.mMasterList.clear();
        for (const PartSpec& p : parts) {
            tab.mMasterList.push_back(
                std::make_shared<WeaponTileCell>(Part(p.uid, p.row, p.xp), static_cast<int>(tab.mMasterList.size())));
        }
        // Marks every part as seen, so the New filter matches nothing until a test erases an id.
        // Ids are only added, so any erase has to come after the call to Own.
        for (const auto& cell : tab.mMasterList) {
            tab.seenIds.insert(cell->weaponItem->UniqueID);
        }
    }
    // Returns null when no cell has this id. The callers that dereference the result rely on the
    // part having been listed by Own first.
    std::shared_ptr<WeaponTileCell> CellOf(const std::string& uid) const {
        for (const auto& cell : tab.mMasterList) {
            if (cell->weaponItem->UniqueID == uid) {
                return cell;
            }
        }
        return nullptr;
    }
    // Sets the focus without a tap, so nothing else about the tab changes. The part must be in the
    // master list, since the cell is dereferenced unchecked.
    void Focus(const std::string& uid) { tab.currentWeapon = CellOf(uid)->weaponItem; }
    // Joins the unique ids with single spaces, in list order, so that a whole ordering can be
    // compared and printed as one string such as "r1 r3 r2". An empty list gives an empty string.
    static std::string Order(const Tab::CellList& list) {
        std::string out;
        for (const auto& cell : list) {
            out += (out.empty() ? "" : " ") + cell->weaponItem->UniqueID;
        }
        return out;
    }

    // Declared before the tab so that it is constructed first and destroyed last.
    Engine::Testing::World world;
    Tab tab;
};

// Each ascending order is the exact mirror of the descending one, ties included. In the Talent
// sort b1, r1 and p1 all have power 50 and come out as Blue, Red, Purple, while the reversed run
// gives p1 r1 b1.
TEST_F(WeaponCacheTabTest, EachSortBreaksTiesPassByPassInEitherDirection) {
    const struct {
        Tab::SortType sort;
        bool reverse;
        const char* order;
    } cases[] = {
        // Power, then class rank: Blue, Red, Green, Purple, Yellow.
        {Tab::SortType::Talent, false, "y1 b1 r1 p1 r3 r2 b2 g1"},
        {Tab::SortType::Talent, true, "g1 b2 r2 r3 p1 r1 b1 y1"},
        // Level, then class rank, then within a colour the higher tier first (r3 before r1).
        {Tab::SortType::Level, false, "b1 r2 y1 b2 r3 r1 g1 p1"},
        {Tab::SortType::Level, true, "p1 g1 r1 r3 b2 y1 r2 b1"},
        // Tier, then power, then within equal power by class rank.
        {Tab::SortType::Grade, false, "p1 r3 r2 b2 g1 y1 b1 r1"},
        {Tab::SortType::Grade, true, "r1 b1 y1 g1 b2 r2 r3 p1"},
    };
    // Sorting from both the list and its mirror shows that the tie-breaks decide the order. A tie
    // left to the input order would come out differently in the two runs.
    const std::vector<PartSpec> reversed(kOwned.rbegin(), kOwned.rend());
    for (const auto& c : cases) {
        for (const auto* start : {&kOwned, &reversed}) {
            Own(*start);
            // The direction is set before the click so that the sort it triggers already uses it.
            // Consecutive cases choose the same sort type again, so clicking the current type must
            // still sort the newly filled list.
            Tab::mReverseSort = c.reverse;
            tab.OnClickSortType(static_cast<int>(c.sort));
            EXPECT_EQ(Order(tab.mMasterList), c.order)
                << "sort " << static_cast<int>(c.sort) << (c.reverse ? " ascending" : " descending")
                << (start == &kOwned ? "" : " from the reversed list");
            EXPECT_EQ(Order(tab.mDispList), c.order);
        }
    }
}

// Grade is chosen because its order differs from that of Talent, the type SetUp selects. A second
// tab that fell back to Talent would put y1 or g1 at the front instead of r1.
TEST_F(WeaponCacheTabTest, TheDirectionButtonFlipsTheOrderAndBothPersistForTheRun) {
    Own(kOwned);
    tab.OnClickSortType(static_cast<int>(Tab::SortType::Grade));
    tab.OnClickSortReverseButton();
    EXPECT_TRUE(Tab::mReverseSort);
    EXPECT_EQ(Order(tab.mMasterList), "r1 b1 y1 g1 b2 r2 r3 p1");
    // A new tab keeps the sort and its direction but starts with no filter.
    Tab::mFilters[static_cast<int>(Filter::Blue)] = true;
    // A second instance shares the static sort type and direction with the first. Only
    // PopulateDropdownFilterMenu is expected to clear the Blue filter that was just switched on.
    Tab other;
    other.PopulateDropdownFilterMenu();
    other.mMasterList = tab.mMasterList;
    // No sort type is clicked on this tab, so the order has to come from the shared settings. The
    // copied list arrives already in that order and must stay so.
    other.SortMasterList();
    EXPECT_EQ(Order(other.mMasterList), "r1 b1 y1 g1 b2 r2 r3 p1");
    EXPECT_EQ(std::count(Tab::mFilters.begin(), Tab::mFilters.end(), true), 0);
    // Out-of-range choices change nothing.
    tab.OnClickSortType(3);
    tab.OnClickFilterType(7);
    EXPECT_EQ(Tab::mSortType, Tab::SortType::Grade);
    EXPECT_EQ(std::count(Tab::mFilters.begin(), Tab::mFilters.end(), true), 0);
}

// The taps of a case are applied in order. A colour replaces the colour before it, a second tap on
// the same colour clears it, and New and Unequipped narrow whatever colour is set. Purple,
// Unequipped, Green therefore ends as Green with Unequipped, which leaves g1.
TEST_F(WeaponCacheTabTest, OneColourAtATimeNarrowedByNewAndUnequipped) {
    const struct {
        std::vector<Filter> taps;
        const char* shown;
    } cases[] = {
        {{}, "y1 b1 r1 p1 r3 r2 b2 g1"},
        {{Filter::Red}, "r1 r3 r2"},
        {{Filter::Red, Filter::Blue}, "b1 b2"},
        {{Filter::Red, Filter::Red}, "y1 b1 r1 p1 r3 r2 b2 g1"},
        {{Filter::New}, "r3 b2"},
        {{Filter::Blue, Filter::New}, "b2"},
        {{Filter::Unequipped}, "y1 r1 p1 r3 b2 g1"},
        {{Filter::Red, Filter::Unequipped}, "r1 r3"},
        {{Filter::Red, Filter::New, Filter::Unequipped}, "r3"},
        {{Filter::Purple, Filter::Unequipped, Filter::Green}, "g1"},
    };
    for (const auto& c : cases) {
        // The filters are static and still hold the taps of the previous case.
        Tab::mFilters.fill(false);
        Own(kOwned);
        // r3 and b2 become the unseen parts. This has to follow Own, which has just marked all
        // parts as seen again.
        tab.seenIds.erase("r3");
        tab.seenIds.erase("b2");
        // With b1 and r2 equipped, the Unequipped filter takes one blue and one red part away: Red
        // with Unequipped shows r1 r3, without r2.
        tab.equippedIds = {"b1", "r2"};
        tab.OnClickSortType(static_cast<int>(Tab::SortType::Talent));
        for (Filter f : c.taps) {
            tab.OnClickFilterType(static_cast<int>(f));
        }
        EXPECT_EQ(Order(tab.mDispList), c.shown) << c.taps.size() << " taps, first "
                                                 << (c.taps.empty() ? -1 : static_cast<int>(c.taps[0]));
        // The first five filter entries are the colours, and at most one of them may be on. New
        // and Unequipped lie after them and are not counted.
        EXPECT_LE(std::count(Tab::mFilters.begin(), Tab::mFilters.begin() + 5, true), 1);
    }
    // The last case displays g1 alone, so these flags are read from cells that the filters hide.
    // The marks belong to the master list's cells, whether or not they are displayed.
    EXPECT_TRUE(CellOf("b1")->Equipped);
    EXPECT_TRUE(CellOf("r3")->newItem);
    EXPECT_FALSE(CellOf("r1")->newItem);
}

// Uses a player's choice of Blue and New, which COMPARE must set aside for a red part and give
// back afterwards. With that choice only b2 is listed, being the one unseen blue part.
TEST_F(WeaponCacheTabTest, CompareListsOnlyTheFocusedColourAndLeavingRestoresThePlayersFilters) {
    Own(kOwned);
    tab.equippedIds = {"r2"};
    tab.seenIds.erase("b2");
    tab.OnClickSortType(static_cast<int>(Tab::SortType::Talent));
    tab.SetMenuMode(Mode::MAIN);
    tab.OnClickFilterType(static_cast<int>(Filter::Blue));
    tab.OnClickFilterType(static_cast<int>(Filter::New));
    const Tab::Filters before = Tab::mFilters;
    EXPECT_EQ(Order(tab.mDispList), "b2");

    Focus("r1");
    // Entering COMPARE stores the player's filters and forces the focused part's colour. New has
    // to go as well, since r3 and r2 have both been seen and would otherwise be hidden.
    tab.SetMenuMode(Mode::COMPARE);
    // Every red part but the focused one, equipped or seen alike.
    EXPECT_EQ(Order(tab.mDispList), "r3 r2");
    EXPECT_EQ(tab.upgradeTargetCell, CellOf("r1"));
    EXPECT_TRUE(tab.colorEntriesHidden);
    EXPECT_EQ(tab.filterTitleOverride, "!!SORT_RED");
    // Filters other than colour can still be tapped while comparing. Unequipped removes r2, the
    // equipped part.
    tab.OnClickFilterType(static_cast<int>(Filter::Unequipped));
    EXPECT_EQ(Order(tab.mDispList), "r3");

    tab.SetMenuMode(Mode::MAIN);
    // The Unequipped tap made during COMPARE is discarded along with the forced colour; the
    // filters are exactly those stored on entry.
    EXPECT_EQ(Tab::mFilters, before);
    EXPECT_FALSE(tab.colorEntriesHidden);
    EXPECT_TRUE(tab.filterTitleOverride.empty());
    // The stored state has to be released on leaving, so that the next forced mode stores the
    // filters of that moment.
    EXPECT_FALSE(tab.FilterStateStored);
    EXPECT_EQ(Order(tab.mDispList), "b2");

    // A colour with no filter of its own forces Unequipped instead.
    Own(kOwned);
    // The cell is appended after Own, so it gets the next free index by hand: kOwned has eight
    // parts, at 0 to 7.
    tab.mMasterList.push_back(std::make_shared<WeaponTileCell>(Part("k1", "BlackA", 0), 8));
    tab.equippedIds = {"r2"};
    tab.SortMasterList();
    Focus("k1");
    tab.SetMenuMode(Mode::COMPARE);
    EXPECT_TRUE(Tab::mFilters[static_cast<int>(Filter::Unequipped)]);
    // The player's Blue and New filters are still on before this mode change, so a count of one
    // shows that forcing Unequipped also switches them off.
    EXPECT_EQ(std::count(Tab::mFilters.begin(), Tab::mFilters.end(), true), 1);
    EXPECT_EQ(tab.filterTitleOverride, "!!WEAPON_FILTER_UNEQUIPPED");
    // Parts of all other colours are listed, without the equipped r2 and the focused k1.
    EXPECT_EQ(Order(tab.mDispList), "y1 b1 r1 p1 r3 b2 g1");
    // Leaving COMPARE for EQUIP gives the filters back just as leaving for MAIN does.
    tab.SetMenuMode(Mode::EQUIP);
    EXPECT_EQ(Tab::mFilters, before);
}

// Runs once with Unequipped off and once with it on beforehand, because IMPROVE forces it on
// either way and leaving must restore the player's own choice, not simply switch it off.
TEST_F(WeaponCacheTabTest, ImproveForcesUnequippedLeavesOutTargetAndFavouritesAndGivesItBack) {
    for (bool hadUnequipped : {false, true}) {
        Tab::mFilters.fill(false);
        Own(kOwned);
        tab.SetMenuMode(Mode::MAIN);
        tab.equippedIds = {"r2"};
        tab.favoriteIds = {"g1"};
        tab.OnClickSortType(static_cast<int>(Tab::SortType::Talent));
        if (hadUnequipped) {
            tab.OnClickFilterType(static_cast<int>(Filter::Unequipped));
        }
        Focus("b1");
        // A mark left on the target from before must be dropped on entry, or the part would count
        // among those to be consumed by its own upgrade.
        CellOf("b1")->Selected = true;
        tab.SetMenuMode(Mode::IMPROVE);
        EXPECT_TRUE(Tab::mFilters[static_cast<int>(Filter::Unequipped)]);
        // Of the eight parts three are missing: b1 is the target, g1 a favourite and r2 equipped.
        EXPECT_EQ(Order(tab.mDispList), "y1 r1 p1 r3 b2");
        EXPECT_FALSE(CellOf("b1")->Selected);
        EXPECT_TRUE(tab.HandleTapInImproveMode(*CellOf("r1")));
        // Leaving clears the marks but the focused part's.
        CellOf("b1")->Selected = true;
        tab.SetMenuMode(Mode::MAIN);
        EXPECT_EQ(Tab::mFilters[static_cast<int>(Filter::Unequipped)], hadUnequipped);
        EXPECT_FALSE(CellOf("r1")->Selected);
        EXPECT_TRUE(CellOf("b1")->Selected);
        // The target and the favourite come back in both runs. r2 returns only when the player had
        // not chosen Unequipped.
        EXPECT_EQ(Order(tab.mDispList), hadUnequipped ? "y1 b1 r1 p1 r3 b2 g1" : "y1 b1 r1 p1 r3 r2 b2 g1");
    }
}

// Outside IMPROVE the count is shown as given and turns red only above the limit, so 8 of 8 stays
// plain. In IMPROVE the marked parts are subtracted first, as they would be gone after the merge.
TEST_F(WeaponCacheTabTest, TheSlotCountIsRedAboveTheLimitAndLessTheMergeMarksInImprove) {
    Own(kOwned);
    EXPECT_EQ(tab.SlotCountText(8, 8), "8 / 8");
    EXPECT_EQ(tab.SlotCountText(9, 8), "<color=#FF0000>9</color> / 8");
    EXPECT_EQ(tab.SlotCountText(0, 8), "0 / 8");
    Focus("r1");
    tab.SetMenuMode(Mode::IMPROVE);
    CellOf("r1")->Selected = true; // the target is never counted as marked
    tab.HandleTapInImproveMode(*CellOf("r3"));
    tab.HandleTapInImproveMode(*CellOf("p1"));
    // The colour is decided after the subtraction: 9 less the two marks is 7, which is within the
    // limit of 8, so the text is plain.
    EXPECT_EQ(tab.SlotCountText(9, 8), "7 / 8");
    EXPECT_EQ(tab.SlotCountText(8, 8), "6 / 8");
}

// The target always starts at 40 XP. The expected figures show levels beginning at 0, 100, 250 and
// 450 XP, with 2, 3, 4 and 5 coins per XP. A copy of the target's row gives (row XP + own XP) x
// 1.5, so one with 20 XP adds 180.
TEST_F(WeaponCacheTabTest, TheMergePreviewAddsDuplicatesAtTheMultiplierAndPricesEachLevelAtItsOwnRate) {
    const struct {
        const char* name;
        std::vector<PartSpec> marked;
        bool ignoreOwnXp;
        int added;
        int level;
        bool atMax;
        // The level plus the fraction covered towards the next one. 1.4 is 40 of the first 100 XP,
        // and 3.75 is 400 XP in total, 150 of the 200 between 250 and 450.
        float bar;
        long long cost;
    } cases[] = {
        {"nothing marked", {}, false, 0, 1, false, 1.4f, 0},
        // Two copies of the target's row at 0 XP: 150 each; from 40 XP to 340, level 3 with 90 of
        // 200: 60 x 2 + 150 x 3 + 90 x 4.
        {"two copies", {{"c1", "RedA", 0}, {"c2", "RedA", 0}}, false, 300, 3, false, 3.45f, 930},
        // Copies with own XP: truncated 1.5 x 120 each; with the gate, only the row's 1.5 x 100.
        {"copies with XP",
         {{"c1", "RedA", 20}, {"c2", "RedA", 20}},
         false,
         360,
         3,
         false,
         3.75f,
         60 * 2 + 150 * 3 + 150 * 4},
        {"copies, own XP ignored", {{"c1", "RedA", 20}, {"c2", "RedA", 20}}, true, 300, 3, false, 3.45f, 930},
        // Another row: its row XP and own XP, unmultiplied.
        {"another row", {{"o1", "BlueA", 25}}, false, 55, 1, false, 1.95f, 55 * 2},
        // Past the top level: capped, one short of it on the bar; the table ends at 700 XP, and
        // the 90 XP past it are free.
        {"past the cap",
         {{"c1", "RedA", 400}},
         false,
         750,
         4,
         true,
         3.999f,
         60 * 2 + 150 * 3 + 200 * 4 + 250 * 5},
    };
    for (const auto& c : cases) {
        Gate(c.ignoreOwnXp);
        // x is listed but never marked, so its 30 row XP must not show up in any total, least of
        // all in the case with nothing marked.
        std::vector<PartSpec> owned = {{"t", "RedA", 40}, {"x", "GreenA", 0}};
        owned.insert(owned.end(), c.marked.begin(), c.marked.end());
        Own(owned);
        Focus("t");
        tab.SetMenuMode(Mode::IMPROVE);
        for (const PartSpec& p : c.marked) {
            // Setting the flag directly skips the tap handler and its refusal at the cap, so the
            // preview has to be computed by the explicit call below.
            CellOf(p.uid)->Selected = true;
        }
        const Tab::UpgradePreview preview = tab.ComputeUpgradePreview();
        EXPECT_EQ(preview.count, static_cast<int>(c.marked.size())) << c.name;
        EXPECT_EQ(preview.addedXp, c.added) << c.name;
        EXPECT_EQ(preview.newLevel, c.level) << c.name;
        EXPECT_EQ(preview.maxLevel, c.atMax) << c.name;
        EXPECT_NEAR(preview.barValue, c.bar, 1e-4) << c.name;
        EXPECT_EQ(preview.cost, c.cost) << c.name;
        // Leaves IMPROVE so that the forced filter is given back before the next case enters the
        // mode again.
        tab.SetMenuMode(Mode::MAIN);
    }
}

// The target has 300 XP and its top level starts at 450. Once the marked parts reach that, a
// further mark is refused, but a mark already set can still be taken off.
TEST_F(WeaponCacheTabTest, AtTheCapOnlyUnmarkingChangesTheMarks) {
    Own({{"t", "RedA", 300}, {"c1", "RedA", 0}, {"c2", "RedA", 0}, {"o1", "BlueA", 0}});
    Focus("t");
    tab.SetMenuMode(Mode::IMPROVE);
    // Entering the mode already computes a preview. With nothing marked it shows the target's
    // present level, 3.
    EXPECT_EQ(tab.preview.newLevel, 3);
    EXPECT_TRUE(tab.HandleTapInImproveMode(*CellOf("o1")));
    EXPECT_FALSE(tab.preview.maxLevel);
    // 300 + 30 + 150 passes 450, the row's top level.
    EXPECT_TRUE(tab.HandleTapInImproveMode(*CellOf("c1")));
    EXPECT_TRUE(tab.preview.maxLevel);
    EXPECT_EQ(tab.preview.newLevel, 4);
    // At 480 XP the tap is refused: it returns false, leaves the cell unmarked and keeps the count
    // at two.
    EXPECT_FALSE(tab.HandleTapInImproveMode(*CellOf("c2")));
    EXPECT_FALSE(CellOf("c2")->Selected);
    EXPECT_EQ(tab.preview.count, 2);
    EXPECT_TRUE(tab.HandleTapInImproveMode(*CellOf("c1")));
    EXPECT_FALSE(tab.preview.maxLevel);
    // Without c1 the total falls back to 330 XP, below the cap, and only the 30 XP of o1 remain.
    EXPECT_EQ(tab.preview.addedXp, 30);
    ASSERT_EQ(tab.MarkedForMerge().size(), 1u);
    EXPECT_EQ(tab.MarkedForMerge()[0]->UniqueID, "o1");
}

// The gain is the whole part of the bar value less the current level: 7.3 from level 5 gives 7 - 5
// = 2. The fill is the fractional part. A capped bar of 3.999 therefore reads as +2 from level 1
// with an almost full bar.
TEST_F(WeaponCacheTabTest, TheLevelTextAndBarShowTheLevelsGainedAndTheFraction) {
    EXPECT_EQ(Tab::ImproveLevelText(5, 7.3f), "5 <#00CF33>+2");
    EXPECT_NEAR(Tab::ImproveFillShare(7.3f), 0.3f, 1e-5);
    EXPECT_EQ(Tab::ImproveLevelText(1, 3.999f), "1 <#00CF33>+2");
    EXPECT_NEAR(Tab::ImproveFillShare(3.999f), 0.999f, 1e-5);
    EXPECT_EQ(Tab::ImproveLevelText(2, 2.0f), "2 <#00CF33>+0");
    EXPECT_EQ(Tab::ImproveFillShare(2.0f), 0.0f);
}

// The requests against saved parts: what each sends, and that the owned parts and the journey
// move only on the server's yes.
class WeaponCacheRequestTest : public WeaponCacheTabTest {
protected:
    // The base set-up comes first because the saved parts below are made from rows of the tables
    // it loads.
    void SetUp() override {
        WeaponCacheTabTest::SetUp();
        holder = Engine::GameObject::Create("Managers")->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        for (const PartSpec& p : std::vector<PartSpec>{{"t", "RedA", 40}, {"c1", "RedA", 0}, {"c2", "RedA", 0},
                                                        {"w1", "GreenA", 0}, {"e1", "BlueA", 0}}) {
            holder->SaveData.ResourceData.Weapons.emplace_back(p.uid, Part(p.uid, p.row, p.xp));
        }
        holder->SaveData.ResourceData.WeaponInventorySpace = 10;
        journeyToken = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { journey.push_back(line); });
        // From here each request is written to sent as a line of text and its callback is kept in
        // pending, so a test chooses when the server answers and what it says.
        RosterTest::HoldPartCacheRequests(sent, pending, false);
    }
    // The senders and the journey listener both write into members of this fixture, so they are
    // detached before it is destroyed.
    void TearDown() override {
        Tab::RequestSenders() = {};
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        WeaponCacheTabTest::TearDown();
    }
    bool OwnsPart(const std::string& uid) const { return holder->SaveData.ResourceData.GetWeapon(uid) != nullptr; }
    // Plays the server's answer to the held request. pending is emptied before the callback runs,
    // so a request made inside the callback can be held in turn, and a second Answer without a new
    // request fails the assertion. That assertion ends only this helper, not the calling test.
    void Answer(bool success) {
        auto done = std::move(pending);
        pending = nullptr;
        ASSERT_TRUE(done);
        done(success);
    }

    // Points at a component of a game object; the fixture does not own it.
    PlayerInfoScript* holder = nullptr;
    std::vector<std::string> sent, journey;
    Tab::RequestDone pending;
    Engine::SubscriptionToken journeyToken = 0;
};

// The slot number follows the part's family: Engine 0, Exhaust 1, Wheels 2. The caller passes only
// the character and the part, so the slot has to be worked out from the part's row.
TEST_F(WeaponCacheRequestTest, EachPartIsSentForTheSlotOfItsFamily) {
    const struct {
        const char* uid;
        const char* sent;
        const char* line;
    } cases[] = {
        {"t", "equip G_1 t 1", "part equip t G_1 family=Exhaust slot_sent=1"},
        {"w1", "equip G_1 w1 2", "part equip w1 G_1 family=Wheels slot_sent=2"},
        {"e1", "equip G_1 e1 0", "part equip e1 G_1 family=Engine slot_sent=0"},
    };
    for (const auto& c : cases) {
        sent.clear();
        journey.clear();
        bool answered = false;
        Tab::EquipWeapon("G_1", c.uid, [&](bool ok) { answered = ok; });
        ASSERT_EQ(sent, std::vector<std::string>{c.sent});
        // The journey line must wait for the answer; sending alone records nothing.
        EXPECT_TRUE(journey.empty());
        Answer(true);
        EXPECT_TRUE(answered);
        EXPECT_EQ(journey, std::vector<std::string>{c.line});
    }
    // A refusal: the caller hears it, no line.
    journey.clear();
    // Starts as the opposite of the expected answer, so the check shows that the callback ran.
    bool answered = true;
    Tab::EquipWeapon("G_1", "t", [&](bool ok) { answered = ok; });
    Answer(false);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(journey.empty());
    // A part not owned is not sent.
    sent.clear();
    Tab::EquipWeapon("G_1", "zz", [&](bool ok) { answered = ok; });
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(answered);
}

TEST_F(WeaponCacheRequestTest, ADropLeavesTheOwnedPartsOnlyWhenTheServerAgrees) {
    // Marks the part as seen so that the check at the end can tell whether the drop also removed
    // its entry from the saved tracker.
    holder->SaveData.PlayerData->SetWeaponNotNewStatus("c1");
    Tab::DropWeapon("c1", nullptr);
    Answer(false);
    EXPECT_TRUE(OwnsPart("c1"));
    EXPECT_TRUE(journey.empty());
    Tab::DropWeapon("c1", nullptr);
    // While the request is still unanswered the part stays owned.
    EXPECT_TRUE(OwnsPart("c1"));
    Answer(true);
    EXPECT_FALSE(OwnsPart("c1"));
    // The seen entry goes with the part, so the id counts as new again.
    EXPECT_TRUE(holder->SaveData.PlayerData->IsWeaponNew("c1"));
    EXPECT_EQ(journey, std::vector<std::string>{"part drop c1"});
}

TEST_F(WeaponCacheRequestTest, AMergeIsPricedByTheOneRoutineAndConsumesOnlyOnTheServersYes) {
    // An empty list or an unknown target is never sent.
    bool answered = true;
    Tab::UpgradeWeapon("t", {}, [&](bool ok) { answered = ok; });
    EXPECT_FALSE(answered);
    Tab::UpgradeWeapon("zz", {"c1"}, [&](bool ok) { answered = ok; });
    EXPECT_TRUE(sent.empty());

    Tab::UpgradeWeapon("t", {"c1", "c2"}, nullptr);
    // The line names the target and the number of parts to consume.
    ASSERT_EQ(sent, std::vector<std::string>{"upgrade t 2"});
    Answer(false);
    EXPECT_TRUE(OwnsPart("c1") && OwnsPart("c2"));
    EXPECT_TRUE(journey.empty());

    Tab::UpgradeWeapon("t", {"c1", "c2"}, nullptr);
    // The server's answer stores the merged part; here it is stored by hand.
    holder->SaveData.ResourceData.GetWeapon("t")->Xp = 340;
    // The merged state has to be in place before the answer, because the journey line takes the
    // new level from the saved part. The old values, level 1 and 40 XP, must have been noted when
    // the request was sent, since the save holds 340 XP by now.
    holder->SaveData.ResourceData.GetWeapon("t")->SetLevel(3.45f);
    Answer(true);
    EXPECT_FALSE(OwnsPart("c1"));
    EXPECT_FALSE(OwnsPart("c2"));
    ASSERT_EQ(journey.size(), 1u);
    // rfind from position 0 tests for a prefix. The XP figure after the arrow is left open.
    EXPECT_EQ(journey[0].rfind("part upgrade t level 1->3 xp 40->", 0), 0u) << journey[0];
    // The same price as the preview of two copies from 40 XP: 60 x 2 + 150 x 3 + 90 x 4 = 930. It
    // has to be worked out from the state before the merge, as the target has changed by the time
    // the line is written.
    EXPECT_NE(journey[0].find(" cost=SoftCurrency:930 consumed=2"), std::string::npos) << journey[0];
}

// Follows one page through its life on a saved player: opening, tapping, favouring, changing mode,
// closing and dropping. The steps depend on each other, as c1 stays the focused part from its tap
// until the drop.
TEST_F(WeaponCacheRequestTest, ThePageListsTheOwnedPartsAndKeepsEveryTapInTheSave) {
    holder->SaveData.PlayerData->SetWeaponNotNewStatus("e1");
    auto* page = Engine::GameObject::Create("Page")->AddComponent<Tab>();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // A stock part is never focused; the first listed part is.
    auto stock = Part("s", "RedA", 0);
    stock->IsStockWeapon = true;
    info->Add(Tab::infoEquippedWeapon, stock);
    info->Add(Tab::infoStartMode, Mode::IMPROVE);
    page->Populate(info);
    // With a stock part the requested IMPROVE mode is not taken up either, and the page opens in
    // MAIN.
    EXPECT_EQ(page->menuMode, Mode::MAIN);
    ASSERT_EQ(page->mDispList.size(), 5u);
    ASSERT_TRUE(page->currentWeapon);
    EXPECT_EQ(page->currentWeapon, page->mDispList.front()->weaponItem);
    EXPECT_EQ(page->SlotCountText(5, 10), "5 / 10");

    // A tap focuses the part and it is seen from then on, in the saved tracker.
    std::shared_ptr<WeaponTileCell> c1;
    for (const auto& cell : page->mDispList) {
        if (cell->weaponItem->UniqueID == "c1") {
            c1 = cell;
        }
    }
    ASSERT_TRUE(c1 && c1->newItem);
    c1->OnTapCallback(nullptr);
    EXPECT_EQ(page->currentWeapon->UniqueID, "c1");
    EXPECT_FALSE(holder->SaveData.PlayerData->IsWeaponNew("c1"));
    EXPECT_FALSE(c1->newItem);

    // A favourite is kept in the saved tracker and cannot be dropped.
    EXPECT_TRUE(page->CanDrop());
    page->OnTapFavorite();
    EXPECT_TRUE(holder->SaveData.PlayerData->IsFavoriteWeapon("c1"));
    EXPECT_FALSE(page->CanDrop());
    page->OnTapFavorite();
    EXPECT_FALSE(holder->SaveData.PlayerData->IsFavoriteWeapon("c1"));

    // IMPROVE, COMPARE and EQUIP leave to MAIN on back and keep the page.
    for (Mode mode : {Mode::IMPROVE, Mode::COMPARE, Mode::EQUIP}) {
        page->SetMenuMode(mode);
        // False means the page stays open. Back is spent on returning to MAIN, and only the next
        // one closes the page.
        EXPECT_FALSE(page->CloseScreen());
        EXPECT_EQ(page->menuMode, Mode::MAIN);
    }
    EXPECT_TRUE(page->CloseScreen());

    // A drop changes the page only after the server's yes.
    page->DropFocusedWeapon();
    Answer(false);
    EXPECT_EQ(page->mMasterList.size(), 5u);
    // After a refusal the focus is kept, so the same part can be dropped again without another
    // tap.
    ASSERT_TRUE(page->currentWeapon);
    page->DropFocusedWeapon();
    Answer(true);
    EXPECT_EQ(page->mMasterList.size(), 4u);
    // A successful drop leaves nothing focused; the page does not move on to another part by
    // itself.
    EXPECT_FALSE(page->currentWeapon);
    EXPECT_FALSE(OwnsPart("c1"));
}

TEST_F(WeaponCacheRequestTest, ThePageStartsInTheAskedModeOnItsFocusAndRefusesToCloseWhenFull) {
    auto* page = Engine::GameObject::Create("Page")->AddComponent<Tab>();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The hub hands over its own copy of the part; the page follows it by unique id.
    info->Add(Tab::infoEquippedWeapon, Part("t", "RedA", 40));
    info->Add(Tab::infoStartMode, Mode::IMPROVE);
    page->Populate(info);
    EXPECT_EQ(page->menuMode, Mode::IMPROVE);
    // Compares pointers: the page has to hold the saved object itself, not the equal copy passed
    // in, or it would miss later changes to the saved part.
    EXPECT_EQ(page->currentWeapon, holder->SaveData.ResourceData.GetWeapon("t"));
    // Five owned parts less the target. None of them is equipped or a favourite, so IMPROVE leaves
    // out no others.
    EXPECT_EQ(page->mDispList.size(), 4u);
    EXPECT_TRUE(page->CloseClicked());
    // With five parts against a limit of four the page refuses to close. The check before it, at
    // five of ten, closes even in IMPROVE.
    holder->SaveData.ResourceData.WeaponInventorySpace = 4;
    EXPECT_EQ(page->SlotCountText(5, 4), "<color=#FF0000>5</color> / 4");
    EXPECT_FALSE(page->CloseClicked());
}

TEST_F(WeaponCacheRequestTest, TheUpgradeModalListsTheOwnedConsumedPartsAndSendsThem) {
    auto* modal = Engine::GameObject::Create("Modal")->AddComponent<WeaponUpgradeModalController>();
    // Populate writes the level text into this label, so it has to exist before the first call.
    modal->valImproveLv.Reset(ScreenLayout::Label(Engine::GameObject::Create("Lv"), "", 20));
    modal->targetWeapon = holder->SaveData.ResourceData.GetWeapon("t");
    modal->weaponIds = {"c1", "gone", "c2"};
    const struct {
        int newLevel;
        const char* line;
    } cases[] = {{3, "Lv. 1 > 3"}, {4, "Lv. 1 > !!MAX"}, {9, "Lv. 1 > !!MAX"}};
    for (const auto& c : cases) {
        modal->currentLevel = 1;
        modal->newLevel = c.newLevel;
        // Runs three times on the same modal, yet the list below holds two entries, so each call
        // has to rebuild the list and not append to it. Levels 4 and 9 both read as MAX, since 4
        // is already the row's top level.
        modal->Populate();
        EXPECT_EQ(modal->valImproveLv->text(), c.line);
    }
    // A part no longer owned is left out; the indices stay consecutive.
    ASSERT_EQ(modal->mItemList.size(), 2u);
    EXPECT_EQ(modal->mItemList[1]->weaponItem->UniqueID, "c2");
    EXPECT_EQ(modal->mItemList[1]->weaponIndex, 1);

    modal->OnTapUpgrade();
    // The count is that of the ids handed to the modal, including the one without an owned part,
    // which is why it is 3 although two parts are listed.
    ASSERT_EQ(sent, std::vector<std::string>{"upgrade t 3"});
    Answer(false);
    EXPECT_TRUE(OwnsPart("c1") && OwnsPart("c2"));
}

TEST_F(WeaponCacheRequestTest, AMergeAnsweredAfterItsModalClosedStillConsumesTheParts) {
    auto* modal = Engine::GameObject::Create("Modal")->AddComponent<WeaponUpgradeModalController>();
    modal->targetWeapon = holder->SaveData.ResourceData.GetWeapon("t");
    modal->weaponIds = {"c1"};
    modal->OnTapUpgrade();
    ASSERT_EQ(sent, std::vector<std::string>{"upgrade t 1"});
    // The modal is gone before the answer arrives, so the completion must not depend on it.
    // Removing the consumed parts has to be done by the request itself.
    Engine::Object::DestroyImmediate(modal->gameObject());
    Answer(true);
    EXPECT_FALSE(OwnsPart("c1"));
    EXPECT_TRUE(OwnsPart("c2"));
}

TEST_F(WeaponCacheRequestTest, WithoutASessionEveryRequestAnswersNo) {
    // Takes away the senders installed by SetUp, which leaves the requests with nobody to send
    // them.
    Tab::RequestSenders() = {};
    const struct {
        const char* request;
        void (*send)(Tab::RequestDone);
    } cases[] = {
        {"equip", [](Tab::RequestDone done) { Tab::EquipWeapon("G_1", "w1", std::move(done)); }},
        {"drop", [](Tab::RequestDone done) { Tab::DropWeapon("c1", std::move(done)); }},
        {"upgrade",
         [](Tab::RequestDone done) {
             Tab::UpgradeWeapon("t", {"c1", "c2"}, std::move(done));
         }},
        {"limit", [](Tab::RequestDone done) { Tab::IncreaseWeaponLimit(std::move(done)); }},
    };
    for (const auto& c : cases) {
        // Collecting the answers in a vector checks their number as well: a request that never
        // answers or answers twice fails just like one that says yes.
        std::vector<bool> answers;
        c.send([&answers](bool success) { answers.push_back(success); });
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.request;
    }
    EXPECT_TRUE(OwnsPart("c1") && OwnsPart("c2")) << "nothing is consumed on a refusal";
}

// Calls both ways into the upgrade modal with nothing marked. Neither may send a request or leave
// the flag set that would open the modal on a later focus.
TEST_F(WeaponCacheRequestTest, ProceedOpensNothingWithoutAMarkedPart) {
    auto* page = Engine::GameObject::Create("Page")->AddComponent<Tab>();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Tab::infoEquippedWeapon, Part("t", "RedA", 40));
    info->Add(Tab::infoStartMode, Mode::IMPROVE);
    page->Populate(info);
    EXPECT_EQ(page->preview.count, 0);
    EXPECT_EQ(page->preview.cost, 0);
    page->OnTapImproveProceed();
    page->OpenWeaponUpgradeModal();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(page->openWeaponUpgradeModalOnFocus);
}

TEST_F(WeaponCacheRequestTest, AnEquipTapComparesTheSlotOfThePartsFamilyBeforeTheAssignPopup) {
    auto* page = Engine::GameObject::Create("Page")->AddComponent<Tab>();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Tab::infoEquippedWeapon, Part("t", "RedA", 40));
    info->Add(Tab::infoStartMode, Mode::EQUIP);
    page->Populate(info);
    ASSERT_EQ(page->menuMode, Mode::EQUIP);
    int raised = 0;
    Tab::AssignConfirm confirm;
    // Replaces the popup with a hook that counts the calls and keeps the confirm callback. It
    // refers to local variables of this test, so it has to be cleared before the test ends.
    Tab::RaiseAssignPopup() = [&](const std::shared_ptr<WeaponItem>& part, const std::shared_ptr<CharacterItem>&,
                                  const Tab::Characters&, Tab::AssignConfirm done) {
        ++raised;
        EXPECT_EQ(part->UniqueID, "t");
        confirm = std::move(done);
    };
    const std::shared_ptr<WeaponItem> part = holder->SaveData.ResourceData.GetWeapon("t");
    auto racer = CharacterItem::Create();
    racer->ID = "G_1";
    racer->Level = 5;
    // The part in the slot of its family: nothing to do.
    racer->UpdateEquippedWeapon(part, 1);
    EXPECT_EQ(page->OnCharacterTileTapped(racer), Tab::EquipTap::AlreadyEquipped);
    // The same part under slot 0 is not where the part goes: the popup is raised.
    racer->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    // The blank set above has emptied slot 1, so the part now sits in slot 0 alone. The tap must
    // compare the slot of the Exhaust family, 1, and not accept the part anywhere on the
    // character.
    racer->UpdateEquippedWeapon(part, 0);
    EXPECT_EQ(page->OnCharacterTileTapped(racer), Tab::EquipTap::AssignRaised);
    EXPECT_EQ(raised, 1);
    // Raising the popup sends nothing; the equip request goes out only when the popup is
    // confirmed.
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(confirm);
    confirm(racer);
    EXPECT_EQ(sent, std::vector<std::string>{"equip G_1 t 1"});
    Answer(true);
    // The server's yes ends EQUIP mode and brings the page back to MAIN.
    EXPECT_EQ(page->menuMode, Mode::MAIN);
    Tab::RaiseAssignPopup() = nullptr;
}

} // namespace
