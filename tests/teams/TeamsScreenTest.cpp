// The teams screen: where a slot sits on the narrowing court, the numbers read back from the
// rating texts, the rating changes and the boost ring, the order the edited teams are sent in,
// and the flyouts, which close before another one opens and then open the one asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationBoostConditionDataManager.h"
#include "fightcard/formations/FormationBoostDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "fightcard/loadouts/LoadoutServerController.h"
#include "roster/RosterLayouts.h"
#include "roster/inventory/RosterSortBar.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"
#include "teams/LinkBonusController.h"
#include "teams/court/SportsAbilityData.h"
#include "teams/court/SportsCharacterItem.h"
#include "teams/court/SportsCharacterTeam.h"
#include "teams/screens/LineupsPopup.h"
#include "teams/screens/TeamsController.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using Mode = TeamsController::TeamFlyoutMode;

// Takes the formation first and the group IDs second, the reverse of Populate's own parameter
// order. The groups are given in slot order, so Team("F1", {"A", "B"}) puts A in slot 0 and B in
// slot 1.
FormationLoadoutItem Team(const std::string& formation, const std::vector<std::string>& groups) {
    FormationLoadoutItem team;
    team.Populate(groups, formation, "");
    return team;
}

// Flattens teams into one string so that a single comparison checks formations, slot contents and
// order together. A slot without a group prints a dash, and a space follows each team, the last
// one included, so expected strings end in a space: an F2 team with an empty first slot and A in
// the second reads "F2:-A ". The group IDs are single letters, which keeps the run of letters
// unambiguous.
std::string Describe(const std::vector<FormationLoadoutItem>& teams) {
    std::string out;
    for (const auto& team : teams) {
        out += team.FormationID + ":";
        for (const auto& id : team.GetCharacterGroupIDs(false)) {
            out += id ? *id : std::string("-");
        }
        out += " ";
    }
    return out;
}

// The inset from each side grows with y while the middle column stays put. At y = 1 the left edge
// has moved in by 0.1005859375 (103/1024) and the right edge by the same amount, to 0.8994140625;
// at y = 0.5 the left edge has moved half as far, 0.05029296875. The y coordinate itself comes
// back unchanged.
TEST(TeamsScreenMath, TheCourtNarrowsTowardItsFarEnd) {
    const struct {
        float x, y, expectedX;
    } cases[] = {
        {0.5f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, {0.0f, 0.0f, 0.0f},       {1.0f, 0.0f, 1.0f},
        {0.0f, 1.0f, 0.1005859375f}, {1.0f, 1.0f, 0.8994140625f}, {0.0f, 0.5f, 0.05029296875f},
    };
    for (const auto& c : cases) {
        const Engine::Vector2 at = TeamsController::CourtPosition(c.x, c.y);
        EXPECT_FLOAT_EQ(at.x, c.expectedX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.x << "," << c.y;
    }
}

// The text has to be a number from its first character to its last: "7a" gives 0, not 7, and a
// lone sign gives 0 as well. A value too large for an int also falls back to 0 instead of being
// clamped or wrapped. Both signs are accepted, so a shown change such as "+3" can be read back.
TEST(TeamsScreenMath, RatingTextsReadBackAsWholeNumbersOrZero) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"70", 70}, {"--", 0}, {"", 0}, {"-5", -5}, {"+3", 3}, {"7a", 0}, {"-", 0}, {"99999999999999", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(TeamsController::ParseShownNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

// Zero maps to an empty string and not to "0", so a label given this text goes blank when nothing
// changed. The plus sign has to be added explicitly, since plain number formatting writes only the
// minus.
TEST(TeamsScreenMath, RatingChangesShowTheirSignAndNoChangeShowsNothing) {
    EXPECT_EQ(TeamsController::StatDeltaText(-5), "-5");
    EXPECT_EQ(TeamsController::StatDeltaText(0), "");
    EXPECT_EQ(TeamsController::StatDeltaText(3), "+3");
}

TEST(TeamsScreenMath, EachRingSegmentLeavesATenDegreeGap) {
    // The fill is a fraction of the full circle, so multiplying by 360 turns it into degrees:
    // three segments get 360 / 3 - 10 = 110, and a single one gets 360 - 10 = 350. A count of zero
    // has to be handled apart, because there is no share of the circle to divide.
    EXPECT_FLOAT_EQ(TeamsController::SegmentFill(3) * 360.0f, 110.0f);
    EXPECT_FLOAT_EQ(TeamsController::SegmentFill(1) * 360.0f, 350.0f);
    EXPECT_EQ(TeamsController::SegmentFill(0), 0.0f) << "a formation without boosts builds no segment";
}

// The result follows the saved list, with each saved team swapped for its edited copy, matched by
// formation and not by position. F1 and F2 take their copies' groups, F4 has no copy and goes
// through as it was, and F3, which is not among the saved teams, lands at the end although it is
// the first copy.
TEST(TeamsScreenMath, EditedTeamsAreSentInTheSavedOrderWithNewFormationsAfter) {
    const std::vector<FormationLoadoutItem> saved = {Team("F1", {"A", "B"}), Team("F2", {"C", "D"}),
                                                     Team("F4", {"E", "F"})};
    const std::vector<FormationLoadoutItem> copies = {Team("F3", {"A", "C"}), Team("F2", {"D", "C"}),
                                                      Team("F1", {"B", "A"})};
    EXPECT_EQ(Describe(TeamsController::OrderForSaving(saved, copies)), "F1:BA F2:DC F4:EF F3:AC ")
        << "a saved team without an edited copy keeps its place";
    // With nothing saved there is no order to keep, so the copies come out in their own order.
    EXPECT_EQ(Describe(TeamsController::OrderForSaving({}, copies)), "F3:AC F2:DC F1:BA ");
}

// These tests work on a bare component with no template behind it. Flyouts change mode within the
// call here, which is why the tests read currentMode straight after OpenFlyout without stepping
// the world; TeamsScreen covers the screen built from its template, where closing takes time.
class TeamsFlyouts : public EconomyTest::Economy {
protected:
    TeamsController* MakeScreen() {
        return Engine::GameObject::Create("Teams")->AddComponent<TeamsController>();
    }
};

TEST_F(TeamsFlyouts, AnotherFlyoutOpensOnlyAfterTheOpenOneHasClosed) {
    TeamsController* screen = MakeScreen();
    screen->OpenFlyout(Mode::Character, 2);
    EXPECT_EQ(screen->currentMode, Mode::Character);
    EXPECT_EQ(screen->currentMapCharacterSlotIndex, 2);

    // Asking for the mode that is already open only moves the slot index from 2 to 4; no close and
    // reopen is needed.
    screen->OpenFlyout(Mode::Character, 4);
    EXPECT_EQ(screen->currentMode, Mode::Character) << "another slot keeps the character list open";
    EXPECT_EQ(screen->currentMapCharacterSlotIndex, 4);

    // A different mode cannot open on top of the current one. The request is held in
    // OnActionOpenNewFlyout, the character list closes, and the end of the close runs the held
    // action, which opens the jersey flyout.
    screen->OpenFlyout(Mode::Jersey);
    EXPECT_EQ(screen->currentMode, Mode::Jersey) << "the character list closed, then the remembered jersey flyout opened";
    // The action must be empty once it has run, otherwise a later close could open the jersey
    // flyout again.
    EXPECT_FALSE(screen->OnActionOpenNewFlyout);

    // The slot argument has to travel with the held request. Slot 4 was the last one used before,
    // so reading 1 here shows that the index comes from this call and is not left over.
    screen->OpenFlyout(Mode::Character, 1);
    EXPECT_EQ(screen->currentMode, Mode::Character);
    EXPECT_EQ(screen->currentMapCharacterSlotIndex, 1) << "the remembered slot is the one opened";
}

// The flag passed to CloseFlyout decides what happens to the remembered action: false closes
// without running it, true runs it after closing. The action is planted by hand after OpenFlyout,
// in place of a second flyout request, so that the test can see whether it ran.
TEST_F(TeamsFlyouts, ClosingWithoutReopenDropsTheRememberedAction) {
    TeamsController* screen = MakeScreen();
    bool ran = false;
    screen->OpenFlyout(Mode::Formation);
    screen->OnActionOpenNewFlyout = [&] { ran = true; };
    screen->CloseFlyout(false);
    EXPECT_EQ(screen->currentMode, Mode::Closed);
    EXPECT_FALSE(ran);

    screen->OpenFlyout(Mode::Formation);
    // The action is set again because the first close must not leave anything for the second half
    // to rely on; ran is still false at this point, so only the close with true can set it.
    screen->OnActionOpenNewFlyout = [&] { ran = true; };
    screen->CloseFlyout(true);
    EXPECT_TRUE(ran);
}

// The order of the cases matters, as they share one screen. Tab 4 comes after tab 1 and must leave
// Efficiency in place, and tab -1 comes after tab 3 and must leave TurnOrder; with the valid tabs
// moved away, the out-of-range ones would prove nothing.
TEST_F(TeamsFlyouts, TabsBeyondTheFourModesKeepTheDisplayMode) {
    TeamsController* screen = MakeScreen();
    const struct {
        int tab;
        TeamsController::DisplayMode mode;
    } cases[] = {{1, TeamsController::DisplayMode::Efficiency},
                 {4, TeamsController::DisplayMode::Efficiency},
                 {3, TeamsController::DisplayMode::TurnOrder},
                 {-1, TeamsController::DisplayMode::TurnOrder},
                 {0, TeamsController::DisplayMode::Score}};
    for (const auto& c : cases) {
        screen->OnClickChangeDisplayMode(c.tab);
        EXPECT_EQ(screen->displayMode, c.mode) << "tab " << c.tab;
    }
}

// Answers the formation parameters with fixed values, so the results here do not depend on a
// loaded table. The saved set is constructed with a Params object, which is why the fixture owns
// one as a member.
class Params : public IFormationParamsDataManager {
public:
    std::string LoadoutLimitCurrencyID() const override { return ""; }
    int LoadoutSlotMin() const override { return 1; }
    // Three matches the longest layout in the fixture, L3, and the number of court tiles the
    // opening test expects.
    int LoadoutSlotMax() const override { return 3; }
    int GetLoadoutCountLimit() const override { return 10; }
    std::optional<std::vector<std::string>> DefaultLoadoutGroupIDs() const override { return std::nullopt; }
    float ZoneEfficiencyNormalizer() const override { return 0.2f; }
    int ZoneEfficiencyGoodPercent() const override { return 50; }
    std::optional<std::string> DefaultFormationID() const override { return std::nullopt; }
    std::optional<std::string> DefaultCostumeID() const override { return std::nullopt; }
    bool ValidateFormationOwnership() const override { return true; }
    int RPSBoostPercent() const override { return 20; }
};

// Records the lists it is asked to save and answers as told.
class RecordingServer : public Orv::GameFeatures::LoadoutServerController {
public:
    // Both base arguments are null; SaveLoadouts is overridden in full and never calls the base
    // version.
    RecordingServer() : LoadoutServerController(nullptr, nullptr) {}
    void SaveLoadouts(const Engine::Json::Array& loadouts, OrvCore::MessageCallback callback) override {
        // The list is stored as text at the moment of the call, so what happens to the teams
        // afterwards cannot change the record, and a test can compare order, groups and nulls in
        // one string.
        sent.push_back(Engine::Json::Write(loadouts));
        if (callback) {
            // The answer comes before SaveLoadouts returns. A test can therefore check the saved
            // teams straight after OnClickDone, with no world step in between.
            callback(accept, nullptr);
        }
    }
    std::vector<std::string> sent;
    // Read when a save arrives, so a test has to set it before the click that sends the teams, not
    // before the screen is opened.
    bool accept = true;
};

// Two owned formations, F2 with two slots and F3 with three, the second asking for a guard; the
// player owns A (a guard), B and C. The saved teams: F2 with A, B. "Shatter_AB" is a link's row.
class TeamsScreen : public EconomyTest::Economy {
protected:
    void SetUp() override {
        // The base fixture comes first; the steps below replace table contents and fill the
        // player's characters on top of what it prepared.
        Economy::SetUp();
        EconomyTest::Reload(SSGroupDataManager::Instance(), std::string(R"([{"ID": "A"}, {"ID": "B"}, {"ID": "C"}])"));
        EconomyTest::Reload(CharacterCategoryDataManager::Instance(),
                            std::string(R"([{"ID": "Guard", "LinkCategory": "Role", "shnm": "G"},
                                           {"ID": "Shatter_AB", "LinkCategory": "Allies"},
                                           {"ID": "Team_X", "LinkCategory": "Team", "clr": ["FF0000", "00FF00"]}])"));
        // Each character row names its group, which is how an item populated from A_1 is later
        // found under group A. Only A carries the Guard category, so it is the one character that
        // can fill the guard slot of F3.
        EconomyTest::Reload(CharacterDataManager::Instance(), std::string(R"([
            {"ID": "A_1", "a0": "1", "e8": "A", "cat": ["Guard"]}, {"ID": "B_1", "a0": "1", "e8": "B"},
            {"ID": "C_1", "a0": "1", "e8": "C"}])"));
        // L2 and L3 differ in length on purpose: switching between F2 and F3 has to show or hide
        // the third court tile. Only the middle slot of L3 asks for a category.
        EconomyTest::Reload(FormationLayoutDataManager::Instance(), std::string(R"([
            {"id": "L2", "s": [{"z": "LeftPost", "c": {"x": 0.3, "y": 0.2}}, {"z": "RightPost", "c": {"x": 0.7, "y": 0.2}}]},
            {"id": "L3", "s": [{"z": "LeftPost"}, {"z": "CenterMid", "cat": "Guard"}, {"z": "LeftPerim", "t": "3"}]}])"));
        // The boost tables are emptied so that both formations start with no boosts;
        // TeamsScreenBoosts fills them again after this SetUp has run.
        EconomyTest::Reload(FormationBoostConditionDataManager::Instance(), std::string("[]"));
        EconomyTest::Reload(FormationBoostDataManager::Instance(), std::string("[]"));
        EconomyTest::Reload(FormationDataManager::Instance(), std::string(R"([
            {"id": "F2", "t": "Normal", "l": "L2", "o": true}, {"id": "F3", "t": "Normal", "l": "L3", "o": true}])"));
        // Characters are populated only after their tables have been reloaded, because Populate
        // looks for the row by ID. A test that reloads the character table and needs the new rows
        // on the owned characters has to build these again.
        for (const char* group : {"A", "B", "C"}) {
            auto character = CharacterItem::Create();
            character->Populate(std::string(group) + "_1", 1);
            Res().Characters.push_back(character);
        }
        for (const char* id : {"F2", "F3"}) {
            FormationItem item;
            item.FormationID = id;
            owned.Items.push_back(item);
        }
        // The owned formations are handed over by address, so the member must outlive the saved
        // set's use of it and must not be replaced by a temporary.
        saved.SetOwnedFormations(&owned);
        saved.Populate(Engine::Json::Parse(R"([{"formation_id": "F2", "item_ids": ["A", "B"]}])").as_array());
        // A fatal check: if the saved team did not load, the tests would go on comparing against
        // an empty set, and their failures would point at the screen instead of the setup.
        ASSERT_EQ(saved.Count(), 1);
        TeamsController::RegisterTemplate();
    }
    void TearDown() override {
        // Undoes the registration made at the end of SetUp, so the template does not stay
        // registered for tests outside this fixture. It goes before the base teardown, the reverse
        // of the setup order.
        Engine::Resources::UnregisterTemplate(TeamsController::kTemplatePath);
        Economy::TearDown();
    }
    // The screen made from its template, opened on the team of the starting index.
    TeamsController* Open(int startingIndex, std::vector<std::string> selection = {"F2", "F3"}) {
        Engine::GameObject* made = Engine::Instantiate(Engine::Resources::Load(TeamsController::kTemplatePath));
        auto* screen = made ? made->GetComponent<TeamsController>() : nullptr;
        if (!screen) {
            ADD_FAILURE() << "no screen made from the template";
            return nullptr;
        }
        // The screen works on the fixture's own saved set and server through pointers. That is
        // what lets a test see an accepted save in saved, and nothing there after a refused one.
        screen->originalLoadouts = &saved;
        screen->server = &server;
        screen->formationSelection = std::move(selection);
        // The copies follow the order of the selection and not of the saved teams, and a selected
        // formation without a saved team gets an empty one. The starting index therefore counts in
        // the selection: with {"F3", "F2"}, index 1 is F2. The member formationSelection is read
        // here because the parameter has just been moved from.
        screen->loadoutCopies = std::make_shared<FormationLoadoutItemSet>(saved, screen->formationSelection);
        screen->loadoutCopies->SetSelectedLoadoutIndex(startingIndex);
        // SwitchTeam makes the screen show the selected team, so it needs the saved set, the
        // server and the copies in place first. The index is read back from the set, not taken
        // from the argument, so the set and the screen agree on the team.
        screen->SwitchTeam(screen->loadoutCopies->SelectedLoadoutIndex());
        world.Step(2);
        return screen;
    }
    // Returns the very item the player owns, not a new one for the same group, so tests can
    // compare a tile's character with it by pointer. An unknown group gives null.
    CharacterItemPtr Character(const char* group) {
        for (const auto& character : Res().Characters) {
            if (character->SSGroupID == group) {
                return character;
            }
        }
        return nullptr;
    }

    // The declaration order is a rule: saved is constructed from params and points at owned, so
    // both come before it. Members are destroyed in reverse, which means saved goes while the two
    // are still alive.
    Params params;
    FormationItemSet owned;
    FormationLoadoutItemSet saved{params};
    RecordingServer server;
};

TEST_F(TeamsScreen, OpensOnACopyOfTheSavedTeamAndAnEmptyTeamForANewFormation) {
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->loadoutCopies->Count(), 2);
    // F3 has no saved team, so its copy holds three unfilled slots, one dash for each slot of L3.
    EXPECT_EQ(Describe(screen->loadoutCopies->Items()), "F2:AB F3:--- ");
    int shown = 0;
    // This counts each tile's own active flag, which is what the screen switches per slot; the
    // boost count below is checked through its parents as well, to show that the label can really
    // be seen.
    for (const auto& tile : screen->mapCharacterTiles) {
        shown += tile->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(screen->mapCharacterTiles.size(), 3u) << "one tile per possible slot";
    EXPECT_EQ(shown, 2) << "tiles past the layout are hidden";
    EXPECT_EQ(screen->val_BoostCount->text(), "0/0");
    EXPECT_TRUE(screen->val_BoostCount->gameObject()->activeInHierarchy());
    for (const auto& ring : screen->BoostButtonSegmentRoots) {
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->transform()->childCount(), 0) << "no boosts, no segments";
    }
    EXPECT_TRUE(screen->OKButton->activeSelf());
    // The same OK button is reused across teams, so switching has to judge the new team again and
    // hide a button that was valid for F2.
    screen->SwitchTeam(1);
    EXPECT_FALSE(screen->OKButton->activeSelf()) << "an empty team is not valid";
}

TEST_F(TeamsScreen, ChoosingACharacterAlreadyOnTheTeamMovesItToTheSlot) {
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    // A sits in slot 0 and B in slot 1. Putting A into slot 1 replaces B and clears slot 0, so the
    // result is "-A" and not a swap to "BA". Without the clearing, one character would stand on
    // the team twice.
    screen->OnClickMapCharacterTile(1);
    screen->OnChangeCharacter(Character("A"));
    EXPECT_EQ(Describe({*screen->CurrentTeam()}), "F2:-A ") << "slot 0, whose racer moved, is emptied";
    // The move leaves a hole, which makes the team incomplete, so it cannot be confirmed.
    EXPECT_FALSE(screen->OKButton->activeSelf());
    EXPECT_EQ(Describe(saved.Items()), "F2:AB ") << "the saved team is untouched";
}

// No prompt is answered here and no request goes out: the copies still equal the saved teams, so
// closing finds nothing to save.
TEST_F(TeamsScreen, NothingChangedClosesWithoutARequest) {
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    screen->OnClickClose();
    EXPECT_TRUE(server.sent.empty());
}

TEST_F(TeamsScreen, AConfirmedTeamIsSentInTheSavedOrderAndReplacesTheSavedOneOnlyWhenAccepted) {
    // The refused pass has to come first. It leaves saved as F2 alone, so the accepted pass starts
    // from the same state; the other way round, F3 would already be saved and the second pass
    // would not test a new team. Each pass opens a screen with fresh copies.
    for (const bool accept : {false, true}) {
        server.sent.clear();
        server.accept = accept;
        TeamsController* screen = Open(1);
        ASSERT_TRUE(screen);
        for (int slot = 0; slot < 3; ++slot) {
            screen->OnClickMapCharacterTile(slot);
            // Gives B, A, C for slots 0, 1, 2. A goes in the middle because that slot asks for a
            // guard and A is the only one.
            screen->OnChangeCharacter(Character(slot == 1 ? "A" : slot == 0 ? "B" : "C"));
        }
        screen->OnClickSelectCharacter();
        EXPECT_EQ(Describe({*screen->CurrentTeam()}), "F3:BAC ");
        screen->OnClickDone();
        ASSERT_EQ(server.sent.size(), 1u) << "accept=" << accept;
        // The request carries the full list, not just the edited team: F2 is unchanged but is sent
        // first, in its saved place, and the new F3 follows. The comparison is on exact text, so
        // the order of the keys counts too.
        EXPECT_EQ(server.sent[0], R"([{"item_ids":["A","B"],"formation_id":"F2","costume_id":null},)"
                                  R"({"item_ids":["B","A","C"],"formation_id":"F3","costume_id":null}])")
            << "the saved team keeps its place";
        EXPECT_EQ(Describe(saved.Items()), accept ? "F2:AB F3:BAC " : "F2:AB ") << "accept=" << accept;
    }
}

// F3 has no saved team and stays empty; the player edits F2, the second team. The server refuses:
// the screen keeps both teams in the selection's order on the same index, so the court, the
// character list and the formation tiles still act on the team they show.
TEST_F(TeamsScreen, ARefusedSaveKeepsTheTeamsAndTheSelectedTeamAsTheyWere) {
    server.accept = false;
    // The selection is reversed so that the copies (F3, F2) and the list that is sent (F2 alone)
    // differ in both length and order. If the screen took over the sent list before the answer,
    // index 1 would no longer point at a team.
    TeamsController* screen = Open(1, {"F3", "F2"});
    ASSERT_TRUE(screen);
    ASSERT_EQ(Describe({*screen->CurrentTeam()}), "F2:AB ");
    screen->OnClickMapCharacterTile(0);
    screen->OnChangeCharacter(Character("C"));
    screen->OnClickSelectCharacter();
    world.Step(2);
    screen->OnClickDone();
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0], R"([{"item_ids":["C","B"],"formation_id":"F2","costume_id":null}])")
        << "the empty new team is not sent";
    EXPECT_EQ(Describe(saved.Items()), "F2:AB ") << "refused: the saved team stays";
    EXPECT_EQ(Describe(screen->loadoutCopies->Items()), "F3:--- F2:CB ") << "refused: the copies stay";
    // These checks are fatal because the steps below act on the current team; the index and the
    // formation are compared separately, since the right index in a reordered list would show the
    // wrong team.
    ASSERT_EQ(screen->loadoutCopies->SelectedLoadoutIndex(), 1);
    ASSERT_TRUE(screen->CurrentTeam());
    EXPECT_EQ(screen->CurrentTeam()->FormationID, "F2");

    screen->OnClickMapCharacterTile(1); // the court tile opens the list for F2's slot
    EXPECT_EQ(screen->currentMapCharacterSlotIndex, 1);
    // The edit goes on from the refused one: C is still in slot 0 from before the save, so placing
    // A in slot 1 gives C, A and not A, A or a return to the saved pair.
    screen->OnChangeCharacter(Character("A"));
    EXPECT_EQ(Describe({*screen->CurrentTeam()}), "F2:CA ");
    screen->OnClickSelectCharacter();
    world.Step(2);
    // Formations are matched by ID to a position in the copies, so F3 must lead to index 0, its
    // place in the selection.
    screen->OnChangeFormation("F3"); // the formation tile switches to the team of that formation
    ASSERT_TRUE(screen->CurrentTeam());
    EXPECT_EQ(screen->CurrentTeam()->FormationID, "F3");
    EXPECT_EQ(screen->loadoutCopies->SelectedLoadoutIndex(), 0);

    server.accept = true;
    // Back on F2 the same screen can save again. The list of requests now holds two entries, the
    // refused one and this one, and only the second reaches saved.
    screen->SwitchTeam(1);
    screen->OnClickDone();
    ASSERT_EQ(server.sent.size(), 2u);
    EXPECT_EQ(Describe(saved.Items()), "F2:CA ") << "the next accepted save replaces the saved team";
}

// F3's empty court: slot 0 asks for nothing, slot 1 for a guard ("G").
TEST_F(TeamsScreen, AnEmptyCourtTileShowsItsRequirementOrNothingAndDarkensOnce) {
    TeamsController* screen = Open(1);
    ASSERT_TRUE(screen);
    // Slots 0 and 1 of L3 are the two cases side by side: the first has no category, so its
    // position block is hidden, and the second asks for Guard, whose short name in the category
    // table is "G".
    TeamsCharacterTile* free = screen->mapCharacterTiles[0].Get();
    TeamsCharacterTile* guard = screen->mapCharacterTiles[1].Get();
    EXPECT_FALSE(free->positionRoot->activeSelf());
    EXPECT_EQ(free->val_ZoneEfficiency->text(), "--");
    EXPECT_TRUE(guard->positionRoot->activeSelf());
    EXPECT_EQ(guard->val_Position->text(), "G");
    EXPECT_EQ(free->colorizer->color(), Engine::Color::white()) << "an empty slot has no class colour";
    EXPECT_EQ(free->zoneFillImages.size(), 10u);

    // The colour is kept before darkening so that the last check can compare with it. White goes
    // to 0.5 in each channel; if the second call darkened the already darkened colour, it would
    // read 0.25, and undoing it would need a count. The alpha must not change.
    const Engine::Color before = free->colorizer->color();
    free->SetDarkened(true);
    free->SetDarkened(true);
    EXPECT_EQ(free->colorizer->color(), Engine::Color(0.5f, 0.5f, 0.5f, before.a))
        << "halfway to black, once";
    free->SetDarkened(false);
    EXPECT_EQ(free->colorizer->color(), before);

    screen->OnClickMapCharacterTile(1);
    screen->OnChangeCharacter(Character("A"));
    EXPECT_EQ(guard->val_Position->text(), "G") << "the guard's own role";
    // The placed item is a plain character and not a SportsCharacterItem, so it has no moves to
    // derive a phase from; the arrow is checked through its parents, as hiding a parent is enough.
    EXPECT_FALSE(guard->offensePhaseArrow->activeInHierarchy()) << "a plain character plays no phase";
}

// A court character's tile takes its class's gem colour and the arrows of the phases its moves
// play; in the list it shows its game name, not the row's full name. A reused tile drops the last
// portrait, and outside the efficiency view the zone chip is white at its own alpha.
TEST_F(TeamsScreen, ACourtCharacterTileShowsItsClassColourPhasesAndGameName) {
    // The ability manager is shared by the whole test program, so its element type and rows have
    // to be put back. Doing it in a destructor also covers the early return of a failed ASSERT. As
    // the first local of the test it is destroyed last, after the court item and its abilities.
    // The rows are unloaded before the type is reset, so no rows of the sports type stay behind.
    struct Restore {
        ~Restore() {
            AbilityDataManager::Instance().Unload();
            AbilityDataManager::Instance().SetTypeToInstantiate<AbilityData>();
            Engine::Object::Destroy(sprites);
        }
        Engine::GameObject* sprites = Engine::GameObject::Create("Sprites");
    } restore;
    // Black, red, blue, green, yellow, purple, loot.
    const Engine::Color green(0.1f, 0.8f, 0.2f);
    // The position in this list is what links a colour to a gem, so the entries must keep the
    // order given above. Green stands at index 3, and its shade is deliberately not pure green, so
    // a match cannot come from a default colour.
    restore.sprites->AddComponent<SharedSpritesHolder>()->GemColors = {
        Engine::Color(0, 0, 0), Engine::Color(1, 0, 0),       Engine::Color(0, 0, 1), green,
        Engine::Color(1, 1, 0), Engine::Color(0.5f, 0, 0.5f), Engine::Color(1, 1, 1)};
    // The type has to be set before the reload, because the rows are created as objects of that
    // type while the table loads. "Two" is then an offensive move and "Block", with its def flag,
    // a defensive one.
    AbilityDataManager::Instance().SetTypeToInstantiate<SportsAbilityData>();
    EconomyTest::Reload(AbilityDataManager::Instance(), std::string(R"([{"ID": "Two", "b1": "Red", "pts": 2},
        {"ID": "Block", "b1": "Blue", "def": true}])"));
    EconomyTest::Reload(CharacterCategoryDataManager::Instance(),
                        std::string(R"([{"ID": "Guard", "LinkCategory": "Role", "shnm": "G"},
                                       {"ID": "Color_Green", "LinkCategory": "Color"}])"));
    EconomyTest::Reload(
        SSGroupDataManager::Instance(),
        std::string(R"([{"ID": "A", "a0": "Ace of the Court", "sn": "Ace"}, {"ID": "B"}, {"ID": "C"}])"));
    // A gets a second category, Color_Green, beside Guard. This is where the tile's colour comes
    // from, while the moves are red and blue, so a tile coloured by a move would be noticed.
    EconomyTest::Reload(CharacterDataManager::Instance(), std::string(R"([
        {"ID": "A_1", "a0": "1", "e8": "A", "cat": ["Guard", "Color_Green"]}, {"ID": "B_1", "a0": "1", "e8": "B"},
        {"ID": "C_1", "a0": "1", "e8": "C"}])"));
    TeamsController* screen = Open(1);
    ASSERT_TRUE(screen);
    TeamsCharacterTile* tile = screen->mapCharacterTiles[1].Get();
    ASSERT_TRUE(tile);
    const FormationSlotData* slot = tile->slot;
    // The court item is filled in by hand and never belongs to the player. Its Form points at a
    // row of the reloaded character table, so the table must not be reloaded again while the item
    // is in use.
    auto court = std::make_shared<SportsCharacterItem>();
    court->ID = "court-A";
    court->SSGroupID = "A";
    court->Form = CharacterDataManager::Instance().GetData("A_1");
    ASSERT_TRUE(court->Form);

    // The four cases cover each arrow alone, both together and neither. With no moves both arrows
    // are off, yet phaseRoot stays active, since it belongs to the Skills view and not to the
    // moves.
    const struct {
        std::vector<const char*> moves;
        bool offense, defense;
    } phases[] = {
        {{"Two"}, true, false}, {{"Block"}, false, true}, {{"Two", "Block"}, true, true}, {{}, false, false}};
    tile->displayMode = TeamsCharacterTile::DisplayMode::Skills;
    for (const auto& c : phases) {
        // One item is used for all cases, so its moves are cleared first; the tile is the same one
        // too, which means an arrow switched on by an earlier case has to be switched off again.
        court->AbilitySet.clear();
        for (const char* move : c.moves) {
            court->AbilitySet.push_back(std::make_shared<AbilityItem>(move, false));
        }
        tile->PopulateInMapMode(1, slot, court, "G");
        EXPECT_EQ(tile->offensePhaseArrow->activeSelf(), c.offense) << c.moves.size();
        EXPECT_EQ(tile->defensePhaseArrow->activeSelf(), c.defense) << c.moves.size();
        EXPECT_TRUE(tile->phaseRoot->activeSelf());
        EXPECT_EQ(tile->colorizer->color(), green) << "the class colour, not the moves' colours";
    }

    // Score view: the zone chip is white, at the alpha its art gave it.
    const float alpha = tile->abilityZoneImage->color().a;
    tile->ChangeDisplayMode(TeamsCharacterTile::DisplayMode::Score);
    EXPECT_EQ(tile->abilityZoneImage->color(), Engine::Color(1, 1, 1, alpha));

    // A tile that showed a portrait shows none for a character without one, nor for an empty slot.
    tile->img_Portrait->SetSprite(Engine::Sprite::Create("someone", {4, 4}));
    tile->PopulateInMapMode(1, slot, court, "G");
    EXPECT_EQ(tile->img_Portrait->sprite(), nullptr);
    tile->img_Portrait->SetSprite(Engine::Sprite::Create("someone", {4, 4}));
    tile->PopulateInMapMode(1, slot, nullptr, "G");
    EXPECT_EQ(tile->img_Portrait->sprite(), nullptr);

    // The group row has both a long name and a short one, "Ace of the Court" and "Ace"; the other
    // rows have neither, so only this character can tell the two apart.
    tile->PopulateInSelectorMode(court, slot, {});
    EXPECT_EQ(tile->val_Name->text(), "Ace") << "the short game name";
}

TEST_F(TeamsScreen, AnIncompleteNewTeamIsDroppedAndNotSent) {
    TeamsController* screen = Open(1);
    ASSERT_TRUE(screen);
    screen->OnClickMapCharacterTile(0);
    screen->OnChangeCharacter(Character("B"));
    // Called directly, which skips the question that Done would ask about an invalid team. B alone
    // leaves two slots of F3 open, and with no saved F3 to fall back on the team is left out; what
    // remains equals the saved list, so there is nothing to send.
    screen->SaveValidLoadoutsAndClose(false);
    EXPECT_TRUE(server.sent.empty()) << "an invalid team without a saved one is no change";
    EXPECT_EQ(Describe(saved.Items()), "F2:AB ");
}

// Leaving by the back key sends nothing, and the team of the formation picked on the screen
// becomes the saved set's selected team, as it does after a save.
TEST_F(TeamsScreen, BackClosesWithoutSavingAndSelectsTheShownFormationsTeam) {
    saved.Populate(Engine::Json::Parse(R"([{"formation_id": "F3", "item_ids": ["B", "A", "C"]},
                                            {"formation_id": "F2", "item_ids": ["A", "B"]}])")
                       .as_array());
    // The saved set starts on F3, its index 0, while the screen opens on F2, which is index 0 of
    // the copies. The two orders differ so that the final check can tell a lookup by formation
    // from a copied index: copying would leave 0, the lookup gives 1.
    saved.SetSelectedLoadoutIndex(0);
    TeamsController* screen = Open(0); // the copies follow the selection: F2 first
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->CurrentTeam()->FormationID, "F2");
    screen->OnClickMapCharacterTile(0);
    screen->OnChangeCharacter(Character("C"));
    screen->OnClickSelectCharacter();
    world.Step(2);
    screen->Back();
    EXPECT_TRUE(server.sent.empty());
    // Closing can still be under way or already be over after the call, so either state counts as
    // closed.
    EXPECT_TRUE(screen->closeScreenActive || screen->screenClosed);
    EXPECT_EQ(saved.SelectedLoadoutIndex(), 1) << "F2 is the saved set's second team";
    EXPECT_EQ(Describe(saved.Items()), "F3:BAC F2:AB ") << "the change is dropped";
}

// Done on an invalid team that is not empty asks first: revert sends only the valid changes and
// closes, fix switches to the invalid team and keeps the screen open.
TEST_F(TeamsScreen, DoneOnAnInvalidTeamAsksToRevertOrFixIt) {
    // The formations are loaded again with display names; the rest of each row is as in SetUp. The
    // reload comes before the screens are opened.
    EconomyTest::Reload(FormationDataManager::Instance(), std::string(R"([
        {"id": "F2", "t": "Normal", "l": "L2", "o": true, "nm": "Pair"},
        {"id": "F3", "t": "Normal", "l": "L3", "o": true, "nm": "Trio"}])"));
    // Built once for both passes, before any screen asks a question, so there is a controller to
    // take the prompt.
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup();
    for (const bool revert : {true, false}) {
        SCOPED_TRACE(revert ? "revert" : "fix");
        server.sent.clear();
        TeamsController* screen = Open(0);
        ASSERT_TRUE(screen);
        screen->OnClickMapCharacterTile(0);
        screen->OnChangeCharacter(Character("C")); // F2: C, B, a valid change
        screen->OnClickSelectCharacter();
        // Two edits are needed to tell the answers apart: F2 becomes C, B, which is valid and may
        // be sent, and F3 gets B alone, which has a saved counterpart in neither pass and can only
        // be dropped or fixed.
        screen->SwitchTeam(1);
        screen->OnClickMapCharacterTile(0);
        screen->OnChangeCharacter(Character("B")); // F3: B alone, no guard: invalid
        screen->OnClickSelectCharacter();
        world.Step(2);
        screen->OnClickDone();
        world.Step(3);
        ASSERT_TRUE(popups->currentPopupData());
        EXPECT_EQ(popups->currentPopupData()->Title,
                  OrvCore::OrvLocalization::Get("!!SAVE_LOADOUTS_INVALID_TITLE"));
        EXPECT_EQ(popups->currentPopupData()->ButtonText,
                  OrvCore::OrvLocalization::Get("!!SAVE_LOADOUTS_INVALID_REVERT_CHANGES"));
        EXPECT_EQ(popups->currentPopupData()->NoButtonText,
                  OrvCore::OrvLocalization::Get("!!SAVE_LOADOUTS_INVALID_FIX_TEAMS"));
        EXPECT_TRUE(server.sent.empty()) << "nothing goes before the answer";
        // The screen is moved to the valid team while the prompt is open. Without this the screen
        // would already be on index 1, and the fix answer would pass its index check without
        // switching anything.
        screen->SwitchTeam(0);
        revert ? popups->OnClickYes() : popups->OnClickNo();
        world.Step(3);
        if (revert) {
            ASSERT_EQ(server.sent.size(), 1u);
            // Only F2 is in the request: the reverted F3 has no saved team to go back to, so it
            // disappears from the list instead of being sent empty.
            EXPECT_EQ(server.sent[0], R"([{"item_ids":["C","B"],"formation_id":"F2","costume_id":null}])");
            EXPECT_TRUE(screen->closeScreenActive || screen->screenClosed);
            // Reverting also closes the screen, and closing normally asks about unsaved changes;
            // here that question must not follow the one just answered.
            EXPECT_TRUE(popups->Waiting(OrvCore::PopupPriority::Normal).empty()) << "no second prompt";
        } else {
            EXPECT_TRUE(server.sent.empty());
            EXPECT_EQ(screen->loadoutCopies->SelectedLoadoutIndex(), 1) << "on the team to fix";
            EXPECT_FALSE(screen->closeScreenActive || screen->screenClosed);
        }
        // The revert pass was accepted and left F2 as C, B in saved. Without this reset, choosing
        // C in the next pass would change nothing, and F2 would no longer be a valid change beside
        // the invalid F3.
        saved.Populate(Engine::Json::Parse(R"([{"formation_id": "F2", "item_ids": ["A", "B"]}])").as_array());
    }
}

// Closing with changes asks whether to save them, naming each changed team on its own line.
TEST_F(TeamsScreen, ClosingWithChangesListsThemAndSavesOrDiscards) {
    EconomyTest::Reload(FormationDataManager::Instance(), std::string(R"([
        {"id": "F2", "t": "Normal", "l": "L2", "o": true, "nm": "Pair"},
        {"id": "F3", "t": "Normal", "l": "L3", "o": true, "nm": "Trio"}])"));
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup();
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "discard");
        server.sent.clear();
        TeamsController* screen = Open(0);
        ASSERT_TRUE(screen);
        screen->OnClickMapCharacterTile(0);
        screen->OnChangeCharacter(Character("C"));
        screen->OnClickSelectCharacter();
        screen->SwitchTeam(1);
        // F3 is completed this time, so both teams are valid changes and the prompt is about
        // saving them, not about an invalid team.
        for (int slot = 0; slot < 3; ++slot) {
            screen->OnClickMapCharacterTile(slot);
            screen->OnChangeCharacter(Character(slot == 1 ? "A" : slot == 0 ? "B" : "C"));
        }
        screen->OnClickSelectCharacter();
        world.Step(2);
        screen->OnClickClose();
        world.Step(3);
        ASSERT_TRUE(popups->currentPopupData());
        // The handle is kept because the answer further down ends the prompt, and the checks
        // between should all read the same one.
        const OrvCore::PopupHandle asked = popups->currentPopupData();
        EXPECT_EQ(asked->Title, OrvCore::OrvLocalization::Get("!!SAVE_LOADOUTS_TITLE"));
        // The expected body is put together from the localized parts: the opening text, a new line
        // with a dash and name for each changed team in order, then the closing text on its own
        // line. The names go through the localization as well, so the test does not depend on the
        // language.
        EXPECT_EQ(asked->Body, OrvCore::OrvLocalization::Get("!!SAVE_LOADOUTS_BODY") + "\n- " +
                                   OrvCore::OrvLocalization::Get("Pair") + "\n- " +
                                   OrvCore::OrvLocalization::Get("Trio") + "\n" +
                                   OrvCore::OrvLocalization::Get("!!SAVE_LOADOUTS_BODY2"));
        EXPECT_EQ(asked->ButtonText, OrvCore::OrvLocalization::Get("!!SAVE_LOADOUTS_SAVE"));
        EXPECT_EQ(asked->NoButtonText, OrvCore::OrvLocalization::Get("!!SAVE_LOADOUTS_DISCARD"));
        save ? popups->OnClickYes() : popups->OnClickNo();
        world.Step(3);
        // Both changed teams go out in a single request when saving, and discarding sends none.
        EXPECT_EQ(server.sent.size(), save ? 1u : 0u);
        EXPECT_TRUE(screen->closeScreenActive || screen->screenClosed);
        EXPECT_EQ(Describe(saved.Items()), save ? "F2:CB F3:BAC " : "F2:AB ");
        // The pass that saves comes first and changes saved, so the single F2 team with A, B is
        // put back; otherwise the discard pass would start with F3 already saved and C already in
        // place.
        saved.Populate(Engine::Json::Parse(R"([{"formation_id": "F2", "item_ids": ["A", "B"]}])").as_array());
    }
}

// A and B are partners; the link follows the team on the screen as slots and teams change.
TEST_F(TeamsScreen, TheLinkOfTheShownTeamFollowsItsSlotsInOrder) {
    EconomyTest::Reload(WrestlerLinksDataManager::Instance(),
                        std::string(R"([{"ID": "L1", "SS1": "A", "SS2": "B", "Link": "Shatter_AB"}])"));
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->linkBonusController) << "the screen carries its own link controller";
    // Reads the controller anew on each call, so one lambda serves after every edit; a missing
    // link becomes "none", which keeps the comparisons free of null checks.
    const auto active = [&] {
        const auto& link = screen->linkBonusController->p1_active_link;
        return link ? link->link_ID : std::string("none");
    };
    EXPECT_EQ(active(), "Shatter_AB") << "the saved team A, B is linked";
    EXPECT_FALSE(screen->linkBonusController->p2_active_link) << "no opponent on this screen";

    // The edits build on each other. From A, B, moving A to slot 1 pushes B out and empties slot
    // 0; B then fills slot 0, giving the pair in reverse order; C replacing A breaks it. Each row
    // names the team expected after its step, so a wrong team is not mistaken for a wrong link.
    const struct {
        int slot;
        const char* group;
        const char* team;
        const char* link;
    } edits[] = {
        {1, "A", "F2:-A ", "none"},     // the empty first slot ends every walk
        {0, "B", "F2:BA ", "Shatter_AB"},  // found from A's side, whatever the order
        {1, "C", "F2:BC ", "none"},
    };
    for (const auto& e : edits) {
        screen->OnClickMapCharacterTile(e.slot);
        screen->OnChangeCharacter(Character(e.group));
        EXPECT_EQ(Describe({*screen->CurrentTeam()}), e.team);
        EXPECT_EQ(active(), e.link) << e.team;
    }
    screen->OnClickSelectCharacter();
    world.Step(2);
    // The pair is restored to B, A before switching, so that there is an active link for the empty
    // team of F3 to clear.
    screen->OnClickMapCharacterTile(1);
    screen->OnChangeCharacter(Character("A"));
    ASSERT_EQ(active(), "Shatter_AB");
    screen->SwitchTeam(1);
    EXPECT_EQ(active(), "none") << "the empty team of the other formation";
}

TEST_F(TeamsScreen, TheFilterRowIsKeptWithoutNarrowingTheCharacterList) {
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->rosterSortBar);
    EXPECT_FALSE(screen->rosterSortBar->showSort()) << "the sort control is hidden";
    // The extra button is ALL at index 0, which shifts the rest by one: button 1 stands for
    // filterOrder[0].
    EXPECT_EQ(screen->rosterSortBar->filterButtons.size(), RosterSortBar::filterOrder.size() + 1) << "ALL, then each show";
    EXPECT_EQ(screen->currentFilters.size(), RosterSortBar::filterOrder.size()) << "every show is on at first";
    screen->OnClickMapCharacterTile(0);
    ASSERT_EQ(screen->CharacterSelectTiles.size(), 3u);
    // Clicking one show turns the full set of filters into just that one. The filter is stored,
    // but the list still has its three characters, so anyone making the filter take effect has to
    // change this expectation too.
    screen->rosterSortBar->OnClickFilterButton(1);
    EXPECT_EQ(screen->currentFilters, std::vector<std::string>{RosterSortBar::filterOrder[0]});
    EXPECT_EQ(screen->CharacterSelectTiles.size(), 3u) << "the list is rebuilt, every owned character still in it";
}

// Characters of equal rating are listed by their role, in the order the category table lists its
// roles (not the order of the rows' IDs); a character without a role comes first.
TEST_F(TeamsScreen, EqualRatingsListTheCharactersByTheirRoleInTheTablesOrder) {
    // The table lists Role_Wing before Role_Centre, the opposite of their alphabetical order, and
    // puts a team between them, so sorting by ID or counting non-role rows as roles would show up.
    EconomyTest::Reload(CharacterCategoryDataManager::Instance(),
                        std::string(R"([{"ID": "Role_Wing", "LinkCategory": "Role"},
                                       {"ID": "Team_X", "LinkCategory": "Team"},
                                       {"ID": "Role_Centre", "LinkCategory": "Role"}])"));
    // C has a category, but it is a team and not a role, so C counts as having no role. The
    // expected order C, B, A is also the exact reverse of the order in which the player owns them,
    // so an unsorted list fails.
    EconomyTest::Reload(CharacterDataManager::Instance(), std::string(R"([
        {"ID": "A_1", "a0": "1", "e8": "A", "cat": ["Role_Centre"]}, {"ID": "B_1", "a0": "1", "e8": "B", "cat": ["Role_Wing"]},
        {"ID": "C_1", "a0": "1", "e8": "C", "cat": ["Team_X"]}])"));
    // The characters made in SetUp were populated from the earlier rows, so they are built again
    // to pick up the new categories.
    Res().Characters.clear();
    for (const char* group : {"A", "B", "C"}) {
        auto character = CharacterItem::Create();
        character->Populate(std::string(group) + "_1", 1);
        Res().Characters.push_back(character);
    }
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    screen->OnClickMapCharacterTile(0);
    world.Step(2);
    std::vector<std::string> order;
    for (const auto& tile : screen->CharacterSelectTiles) {
        // An empty tile or one without a character is written as a dash, so it turns up in the
        // comparison instead of being dereferenced.
        order.push_back(tile && tile->character ? tile->character->SSGroupID : "-");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"})) << "no role, then the wing, then the centre";
}

TEST_F(TeamsScreen, TheJerseyFlyoutOffersSelectOrUnlockAndSelectingClosesIt) {
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    screen->OpenFlyout(Mode::Jersey);
    EXPECT_TRUE(screen->JerseyRoot->activeSelf());
    EXPECT_FALSE(screen->CharacterFlyoutRoot->activeSelf())
        << "the show animation fades only the open flyout";
    EXPECT_FALSE(screen->FormationFlyoutRoot->activeSelf());
    // The locked flag decides between the two buttons, and exactly one of them shows. Both cases
    // run on the same flyout, so the second also checks that the unlock button goes away.
    const struct {
        bool locked;
        bool select;
        bool unlock;
    } cases[] = {{true, false, true}, {false, true, false}};
    for (const auto& c : cases) {
        screen->OnChangeJersey("Jersey_1", c.locked);
        EXPECT_EQ(screen->JerseySelectButton->activeSelf(), c.select) << "locked=" << c.locked;
        EXPECT_EQ(screen->JerseyUnlockButton->activeSelf(), c.unlock) << "locked=" << c.locked;
    }
    bool ran = false;
    // An action is planted as if another flyout were waiting. Unlocking must clear it, and the
    // last check confirms that the close started by selecting does not run it either.
    screen->OnActionOpenNewFlyout = [&] { ran = true; };
    screen->OnClickUnlockJersey();
    EXPECT_FALSE(screen->OnActionOpenNewFlyout) << "unlocking drops what was to open next";
    screen->OnClickSelectJersey();
    EXPECT_EQ(screen->currentMode, Mode::Jersey) << "open until the hide animation has played";
    // On the screen made from its template, closing plays an animation, so the mode changes only
    // after some steps. The limit of 60 keeps the test from waiting forever if the animation never
    // ends.
    EXPECT_TRUE(world.StepUntil([&] { return screen->currentMode == Mode::Closed; }, 60));
    EXPECT_FALSE(screen->JerseyRoot->activeSelf());
    EXPECT_FALSE(ran);
}

TEST_F(TeamsScreen, TheFormationButtonShowsABadgeWhileFormationsAreNew) {
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    // The badge follows the count as soon as it is set, with no world step. The count manager is a
    // shared instance, so ending on 0 also leaves no new formations behind for later tests.
    StackCountManager::Instance().Set(StackCountType::Stack_Formations, 2);
    EXPECT_TRUE(screen->FormationBadge->activeSelf());
    StackCountManager::Instance().Set(StackCountType::Stack_Formations, 0);
    EXPECT_FALSE(screen->FormationBadge->activeSelf());
}

// F3 asks for three boosts: one always met, one for a guard and one for two guards; only A is a
// guard. The favourite team, Team_X, is red, then green.
class TeamsScreenBoosts : public TeamsScreen {
protected:
    void SetUp() override {
        // The base SetUp empties the boost tables and loads formations without boosts, so it has
        // to run before the rows below replace them.
        TeamsScreen::SetUp();
        EconomyTest::Reload(FormationBoostConditionDataManager::Instance(), std::string(R"([
            {"id": "Always", "r": ""}, {"id": "OneGuard", "r": "Guard:1"}, {"id": "TwoGuards", "r": "Guard:2"}])"));
        // Each boost names its condition in "c", and the formation lists its boosts by ID in "b",
        // so a renamed row has to be changed in both tables. F2 lists no boosts and names F3 in
        // "rps".
        EconomyTest::Reload(FormationBoostDataManager::Instance(), std::string(R"([
            {"id": "B0", "t": "Self", "r": ["all"], "s": "Off", "e": 5, "c": "Always"},
            {"id": "B1", "t": "Self", "r": ["all"], "s": "Off", "e": 5, "c": "OneGuard"},
            {"id": "B2", "t": "Self", "r": ["all"], "s": "Off", "e": 5, "c": "TwoGuards"}])"));
        EconomyTest::Reload(FormationDataManager::Instance(), std::string(R"([
            {"id": "F2", "t": "Normal", "l": "L2", "o": true, "rps": "F3"},
            {"id": "F3", "t": "Normal", "l": "L3", "o": true, "b": ["B0", "B1", "B2"]}])"));
        holder->SaveData.PlayerData->FavoriteCharacterCategoryId = "Team_X";
    }
    // Gives one flag per segment in ring order, so a test can compare the whole ring at once. A
    // missing tween counts as not pulsing.
    static std::vector<bool> Pulsing(const TeamsController& screen) {
        std::vector<bool> out;
        for (const auto& pulse : screen.segmentPulseTweens) {
            out.push_back(pulse && pulse->AnyTweenPlaying());
        }
        return out;
    }
};

TEST_F(TeamsScreenBoosts, TheRingTakesTheTeamsSecondColourAndPulsesTheBoostsAPlacementChanges) {
    TeamsController* screen = Open(1);
    ASSERT_TRUE(screen);
    // The team is empty, yet one of three boosts counts, because the condition of B0 requires
    // nothing.
    EXPECT_EQ(screen->val_BoostCount->text(), "1/3");
    ASSERT_EQ(screen->boostSegments.size(), 3u);
    const Engine::Color green(0, 1, 0), gray(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(screen->boostSegments[0]->GetComponent<Engine::Image>()->color(), green);
    EXPECT_EQ(screen->boostSegments[1]->GetComponent<Engine::Image>()->color(), gray);
    EXPECT_EQ(screen->img_TeamArt->color(), Engine::Color(1, 0, 0)) << "the team art takes the first colour";
    EXPECT_FALSE(screen->img_TeamLogo->gameObject()->activeSelf())
        << "a team without a logo shows no empty frame";
    ASSERT_EQ(screen->segmentPulseTweens.size(), 3u) << "one pulse per segment";
    EXPECT_EQ(Pulsing(*screen), (std::vector<bool>{false, false, false})) << "nothing is being edited";

    // Opening the slot fixes the state that later changes are compared with. B0 was already met
    // then, so it does not pulse; A meets the one-guard condition, so B1 does; B2 wants two guards
    // and stays gray and still.
    screen->OnClickMapCharacterTile(1); // the guard's slot
    screen->OnChangeCharacter(Character("A"));
    EXPECT_EQ(screen->val_BoostCount->text(), "2/3");
    EXPECT_EQ(screen->boostSegments[1]->GetComponent<Engine::Image>()->color(), green);
    EXPECT_EQ(Pulsing(*screen), (std::vector<bool>{false, true, false}))
        << "the boost met since the slot opened";
    for (int k = 0; k < 3; ++k) {
        const auto tweens =
            screen->segmentPulseTweens[std::size_t(k)]->gameObject()->GetComponents<UITweener>();
        ASSERT_FALSE(tweens.empty());
        // Checks that each tween moves the segment at its own index. A tween aimed at another
        // segment would still report the right playing flags above while the wrong part of the
        // ring pulsed.
        EXPECT_EQ(tweens[0]->target.Get(), screen->boostSegments[std::size_t(k)]->transform())
            << "pulse " << k;
    }
    screen->OnClickSelectCharacter();
    ASSERT_TRUE(world.StepUntil([&] { return screen->currentMode == Mode::Closed; }, 60));
    EXPECT_EQ(Pulsing(*screen), (std::vector<bool>{false, false, false}))
        << "closing the list stops the pulses";

    // F2 has no boosts, so the count falls to 0/0, but the three tweens stay. Code that walks the
    // tweens must therefore not take their number for the number of boosts shown.
    screen->SwitchTeam(0);
    EXPECT_EQ(screen->val_BoostCount->text(), "0/0");
    EXPECT_EQ(screen->segmentPulseTweens.size(), 3u) << "the pulses are kept for the next formation";
}

// The list of characters shows on each tile the names of its label categories that a boost of
// the formation asks for, never the categories' row IDs.
TEST_F(TeamsScreenBoosts, SelectorTilesShowTheNamesOfTheLabelsTheBoostsAskFor) {
    EconomyTest::Reload(CharacterCategoryDataManager::Instance(),
                        std::string(R"([{"ID": "Guard", "LinkCategory": "Role", "shnm": "G"},
                                       {"ID": "Lbl_Tag", "LinkCategory": "Label", "Name": "Tag Team"},
                                       {"ID": "Lbl_Solo", "LinkCategory": "Label", "Name": "Soloist"},
                                       {"ID": "Team_X", "LinkCategory": "Team", "clr": ["FF0000", "00FF00"]}])"));
    // A carries two labels, with the one that is not asked for listed first, so taking the first
    // label or showing all of them would fail.
    EconomyTest::Reload(CharacterDataManager::Instance(), std::string(R"([
        {"ID": "A_1", "a0": "1", "e8": "A", "cat": ["Guard", "Lbl_Solo", "Lbl_Tag"]}, {"ID": "B_1", "a0": "1", "e8": "B"},
        {"ID": "C_1", "a0": "1", "e8": "C"}])"));
    // The owned characters are made again from the reloaded rows.
    Res().Characters.clear();
    for (const char* group : {"A", "B", "C"}) {
        auto character = CharacterItem::Create();
        character->Populate(std::string(group) + "_1", 1);
        Res().Characters.push_back(character);
    }
    // The one condition asks for Lbl_Tag, and the one boost of F3 uses it. That leads to
    // boostLabels holding "Tag Team", the category's name, by way of formation, boost, condition
    // and category.
    EconomyTest::Reload(FormationBoostConditionDataManager::Instance(), std::string(R"([
        {"id": "Tagged", "r": "Lbl_Tag:1"}])"));
    EconomyTest::Reload(FormationBoostDataManager::Instance(), std::string(R"([
        {"id": "B0", "t": "Self", "r": ["all"], "s": "Off", "e": 5, "c": "Tagged"}])"));
    EconomyTest::Reload(FormationDataManager::Instance(), std::string(R"([
        {"id": "F2", "t": "Normal", "l": "L2", "o": true}, {"id": "F3", "t": "Normal", "l": "L3", "o": true, "b": ["B0"]}])"));
    TeamsController* screen = Open(1);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->boostLabels, std::vector<std::string>{"Tag Team"});
    screen->OnClickMapCharacterTile(0);
    world.Step(2);
    TeamsCharacterTile* a = nullptr;
    for (const auto& tile : screen->CharacterSelectTiles) {
        if (tile && tile->character == Character("A")) {
            a = tile.Get();
        }
    }
    ASSERT_TRUE(a);
    std::vector<std::string> shown;
    for (int i = 0; i < a->labelsGrid->transform()->childCount(); ++i) {
        // A child of the grid without a text is passed over, so the list holds only what can be
        // read on the tile.
        if (auto* text = a->labelsGrid->transform()
                             ->GetChild(i)
                             ->gameObject()
                             ->GetComponentInChildren<Engine::TextLabel>()) {
            shown.push_back(text->text());
        }
    }
    EXPECT_EQ(shown, std::vector<std::string>{"Tag Team"}) << "only the label asked for, by its name";
}

// Turn order 3 1 2 3 1 2 1 2 over the team B, A and an empty third slot: the empty slot takes no
// tile and no number, the others are numbered from 1, five to a row; the current slot's
// character is marked on each of its tiles and only its first tile offers the details.
TEST_F(TeamsScreenBoosts, TheTurnOrderNumbersThePresentCharactersFiveToARow) {
    // The turn order counts slots from 1. Dropping the empty slot 3 from 3 1 2 3 1 2 1 2 leaves 1
    // 2 1 2 1 2, and with B in slot 1 and A in slot 2 that reads B A B A B A: six tiles.
    EconomyTest::Reload(FormationLayoutDataManager::Instance(), std::string(R"([
        {"id": "L2", "s": [{"z": "LeftPost"}, {"z": "RightPost"}]},
        {"id": "L3", "s": [{"z": "LeftPost"}, {"z": "CenterMid", "cat": "Guard"}, {"z": "LeftPerim"}],
         "to": [3, 1, 2, 3, 1, 2, 1, 2]}])"));
    TeamsController* screen = Open(1);
    ASSERT_TRUE(screen);
    screen->OnClickMapCharacterTile(0);
    screen->OnChangeCharacter(Character("B"));
    screen->OnClickSelectCharacter();
    screen->OnClickMapCharacterTile(1);
    screen->OnChangeCharacter(Character("A"));
    screen->OnClickSelectCharacter();
    world.Step(2);
    ASSERT_EQ(Describe({*screen->CurrentTeam()}), "F3:BA- ");
    // The list has been closed, so the current slot is set by hand. Index 1 is A's slot, counted
    // from 0 here, while the turn order in the layout counts from 1.
    screen->currentMapCharacterSlotIndex = 1;
    screen->ShowTurnOrderMode(true);

    const auto& tiles = screen->turnOrderCharacterTiles;
    ASSERT_EQ(tiles.size(), 6u);
    const char* order = "BABABA";
    for (std::size_t n = 0; n < tiles.size(); ++n) {
        SCOPED_TRACE(n);
        TeamsCharacterTile* tile = tiles[n].Get();
        const bool isA = order[n] == 'A';
        EXPECT_EQ(tile->character, Character(isA ? "A" : "B"));
        EXPECT_EQ(tile->val_Turn->text(), OrvCore::OrvLocalization::GetOrdinalNumber(long(n + 1)));
        // Each turn tile points back to the court tile of its character, so the three tiles of A
        // share court tile 1 and the three of B share court tile 0.
        EXPECT_EQ(tile->echoTile.Get(), screen->mapCharacterTiles[isA ? 1 : 0].Get());
        EXPECT_EQ(tile->displayMode, TeamsCharacterTile::DisplayMode::TurnOrder);
        EXPECT_EQ(tile->IsSelected(), isA);
        EXPECT_EQ(tile->detailsButton->activeSelf(), n == 1) << "the first tile of the current character";
        // Whole division puts tiles 0 to 4 into the first grid and tile 5 into the second.
        EXPECT_EQ(tile->transform()->parent(), screen->TurnOrderGrids[n / 5]->transform());
    }
    ASSERT_GE(screen->TurnOrderRowLines.size(), 2u);
    EXPECT_TRUE(screen->TurnOrderRowLines[0]->activeSelf());
    EXPECT_TRUE(screen->TurnOrderRowLines[1]->activeSelf());
    // Six tiles need two rows, so the lines of the rows after them are hidden; the loop works for
    // whatever number of rows the template has.
    for (std::size_t row = 2; row < screen->TurnOrderRowLines.size(); ++row) {
        EXPECT_FALSE(screen->TurnOrderRowLines[row]->activeSelf());
    }
}

TEST_F(TeamsScreenBoosts, TheCounterShowsItsTipAtTheCounter) {
    // Created before the click, so there is a controller to receive the tip.
    auto* tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    screen->OnClickRPS();
    ASSERT_FALSE(screen->counterTip.empty());
    EXPECT_EQ(tips->textOrigin, screen->counterTip);
    // The tip is a text with a placeholder for the formation. It must be filled in, and with the
    // same name the counter label shows, which for F2 comes from its "rps" entry, F3.
    EXPECT_EQ(screen->counterTip.find("<formation>"), std::string::npos);
    EXPECT_NE(screen->counterTip.find(screen->val_Counter->text()), std::string::npos)
        << "the tip names the formation this one beats: " << screen->counterTip;
}

TEST_F(TeamsScreenBoosts, AChangeShownWhileEditingClearsWhenItsApplyAnimationEnds) {
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    screen->OnClickMapCharacterTile(0);
    // Set directly instead of through a placement, so the value does not depend on how ratings are
    // calculated. Setting a change plays the reset tween once; a change of zero leaves the label
    // blank.
    screen->SetOffenseDelta(-5);
    EXPECT_EQ(screen->val_OffenseDelta->text(), "-5");
    EXPECT_EQ(screen->OffenseDeltaResetTween->timesPlayed, 1);
    screen->SetDefenseDelta(0);
    EXPECT_EQ(screen->val_DefenseDelta->text(), "");
    // Closing the list plays the apply tween, and the text is cleared only when that tween ends.
    // Clearing it at the close would make the number vanish before its animation had been seen.
    screen->OnClickSelectCharacter();
    ASSERT_TRUE(world.StepUntil([&] { return screen->currentMode == Mode::Closed; }, 60));
    EXPECT_EQ(screen->OffenseDeltaApplyTween->timesPlayed, 1);
    EXPECT_EQ(screen->val_OffenseDelta->text(), "-5") << "shown while it fades";
    EXPECT_TRUE(world.StepUntil([&] { return screen->val_OffenseDelta->text().empty(); }, 60));
}

// The character hub is entered and left through black; any other hand-over uses the normal pair.
TEST_F(TeamsScreenBoosts, FocusGoesToTheCharacterHubThroughBlack) {
    TeamsController* screen = Open(0);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->LostFocusTween.Get(), screen->normalOutroTween.Get());
    // Announcing the hand-over swaps only the outro. It must be called before OnLostFocus, which
    // goes back to the normal outro for the next time.
    screen->LosingFocusToManage();
    EXPECT_EQ(screen->LostFocusTween.Get(), screen->outroToBlackTween.Get());
    screen->OnLostFocus();
    EXPECT_EQ(screen->LostFocusTween.Get(), screen->normalOutroTween.Get()) << "the next hand-over is normal";
    // The return is a one-time case as well: the first OnFocus picks the intro from black and
    // clears the flag, so the second, with no hand-over to the hub before it, gets the normal
    // intro.
    screen->OnFocus();
    EXPECT_EQ(screen->IntroTween.Get(), screen->introFromBlackTween.Get());
    EXPECT_FALSE(screen->isLostFocusToManage);
    screen->OnFocus();
    EXPECT_EQ(screen->IntroTween.Get(), screen->normalIntroTween.Get());
}

class Lineups : public TeamsScreen {
protected:
    // Wires by hand the parts these tests use: a grid for the player tiles, a card to copy and the
    // advantage arrow. The card is a live object serving as a prefab, so it is switched off to
    // keep it from counting as a shown player.
    LineupsTeamTile* MakeTile() {
        Engine::GameObject* root = Engine::GameObject::Create("Tile");
        auto* tile = root->AddComponent<LineupsTeamTile>();
        tile->tileGrid.Reset(Engine::GameObject::Create("Grid", root->transform()));
        Engine::GameObject* player = RosterLayouts::BuildCard();
        player->SetActive(false);
        tile->tilePrefab.Reset(player);
        tile->rpsArrow.Reset(Engine::GameObject::Create("Arrow", root->transform()));
        return tile;
    }
    // Reuses the three owned characters in turn when more players are wanted: five players give A,
    // B, C, A, B. The modulo needs at least one owned character. A null formation makes a team
    // without one.
    SportsCharacterTeam TeamOf(const char* formation, int players) {
        std::vector<CharacterItemPtr> characters;
        for (int i = 0; i < players; ++i) {
            characters.push_back(Res().Characters[std::size_t(i) % Res().Characters.size()]);
        }
        return SportsCharacterTeam("me", nullptr, OrvCore::PlayerType::User(), characters,
                                   formation ? FormationDataManager::Instance().GetData(formation, true) : nullptr, nullptr);
    }
};

TEST_F(Lineups, ATeamOfThreeAfterATeamOfFiveLeavesThreePlayerTiles) {
    LineupsTeamTile* tile = MakeTile();
    tile->Populate(TeamOf("F3", 5), "me");
    EXPECT_EQ(tile->tileScripts.size(), 5u);
    // The same tile goes from five players to three, so the two surplus cards have to be removed
    // and not just left unfilled.
    tile->Populate(TeamOf("F3", 3), "me");
    EXPECT_EQ(tile->tileScripts.size(), 3u);
    EXPECT_EQ(tile->formationLoadoutItem.FormationID, "F3");
    for (const auto& card : tile->tileScripts) {
        EXPECT_EQ(card->TileMode, WrestlerTileMode::PreMatchSelect);
    }
    // The player type decides the card mode, so an opponent's team on the same tile must switch
    // its card to the opponent variant; this team also has no formation.
    SportsCharacterTeam theirs("them", nullptr, OrvCore::PlayerType::Opponent(), {Res().Characters[0]}, nullptr, nullptr);
    tile->Populate(theirs, "them");
    ASSERT_EQ(tile->tileScripts.size(), 1u);
    EXPECT_EQ(tile->tileScripts[0]->TileMode, WrestlerTileMode::PreMatchSelectOpponent);
}

// The OVR flyout counts as open, or closed, once its animation has played.
TEST_F(Lineups, TheOVRFlyoutOpensAndClosesWithItsAnimations) {
    LineupsTeamTile* tile = MakeTile();
    tile->OnClickOVR();
    EXPECT_TRUE(tile->isFlyoutOpen) << "without an animation it opens at once";
    // The same button toggles, so the second click has to read the open state that the first one
    // left.
    tile->OnClickOVR();
    EXPECT_FALSE(tile->isFlyoutOpen);
}

TEST_F(Lineups, TheAdvantageMarkerShowsOnlyAgainstTheFormationThisOneBeats) {
    EconomyTest::Reload(FormationDataManager::Instance(), std::string(R"([
        {"id": "F2", "t": "Normal", "l": "L2", "o": true, "rps": "F3"}, {"id": "F3", "t": "Normal", "l": "L3", "o": true}])"));
    LineupsTeamTile* tile = MakeTile();
    // Only F2 names a formation it beats, so the relation runs one way: F2 against F3 has the
    // advantage and F3 against F2 has none. Equal formations, an empty opponent and a team without
    // a formation give none either. The positive case comes first, so the next ones must also hide
    // the arrow and clear the tip it left on the shared tile.
    const struct {
        const char* mine;
        const char* theirs;
        bool advantage;
    } cases[] = {{"F2", "F3", true}, {"F3", "F2", false}, {"F2", "F2", false}, {"F2", "", false}, {nullptr, "F3", false}};
    for (const auto& c : cases) {
        tile->Populate(TeamOf(c.mine, 2), "me");
        tile->SetFormationComparison(c.theirs);
        EXPECT_EQ(tile->rpsArrow->activeSelf(), c.advantage) << (c.mine ? c.mine : "none") << " against " << c.theirs;
        EXPECT_EQ(tile->rpsTipString.empty(), !c.advantage) << (c.mine ? c.mine : "none") << " against " << c.theirs;
    }
}

TEST_F(Lineups, TheWeakWarningNamesTheCharactersAndBothPowers) {
    Engine::GameObject* root = Engine::GameObject::Create("Tooltip");
    auto* tooltip = root->AddComponent<WeakWarningTooltip>();
    // Makes a label under the tooltip's root and returns it as the base label type, the type the
    // tooltip's fields are given.
    const auto label = [&](const char* name) {
        return Engine::Ref<Engine::TextLabel>(
            Engine::GameObject::Create(name, root->transform())->AddComponent<RGlyph::OrvRichGlyphLabel>());
    };
    tooltip->val_Warning = label("Warning");
    tooltip->val_Name = label("Name");
    tooltip->val_CurrentPower = label("Current");
    tooltip->val_RecommendedPower = label("Recommended");
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The name given under currName takes the place of <val1> in the message, which turns it into
    // "Rook is too weak". The powers are passed as whole numbers, not as text.
    info->Add("message", std::string("<val1> is too weak"));
    info->Add("currName", std::string("Rook"));
    info->Add("currPower", 40);
    info->Add("recommendedPower", 75);
    tooltip->Populate(info);
    EXPECT_EQ(tooltip->val_Warning->text(), "Rook is too weak");
    EXPECT_EQ(tooltip->val_Name->text(), "Rook");
    EXPECT_EQ(tooltip->val_CurrentPower->text(), "40");
    EXPECT_EQ(tooltip->val_RecommendedPower->text(), "75");
    // The tooltip still shows 75 from the call before, so reading 0 proves that missing
    // information overwrites the old values instead of leaving them.
    tooltip->Populate(nullptr);
    EXPECT_EQ(tooltip->val_RecommendedPower->text(), "0") << "no information shows zeros, not a crash";
}

} // namespace

// Three segments span 110 degrees each, turned a third of the circle apart from -5 degrees.
TEST(TeamsBoostButton, ARingHasOneSegmentPerBoostWithATenDegreeGap) {
    // A plain TEST has no fixture to provide a world, so it makes its own, before any object is
    // created.
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("ring");
    auto* segment = Engine::GameObject::Create("segment");
    segment->AddComponent<Engine::Image>();
    for (int pass = 0; pass < 2; ++pass) { // a rebuild replaces the ring
        TeamsController::PopulateBoostButtonSegments(root, segment, 3);
        // The step lets the segments removed by the rebuild leave the ring before the children are
        // counted; the second pass must end at three, not six.
        world.Step(1);
        ASSERT_EQ(root->transform()->childCount(), 3);
    }
    // Angles compare on the circle: a turn may read back as its positive equal.
    const auto sameAngle = [](float a, float b) {
        // Adding 720 keeps the value positive before fmod, which otherwise keeps the sign of its
        // input. For 355 and -5 the sum is 1080 and the remainder 0. A tiny negative difference
        // ends just below 360, which the second half of the return accepts.
        const float d = std::fmod(a - b + 720.0f, 360.0f);
        return d < 0.01f || d > 359.99f;
    };
    // The segment passed in is only the pattern for the copies, so it is hidden after building.
    EXPECT_FALSE(segment->activeSelf());
    // Half of the ten-degree gap, so the gap between segments is centred on the top of the ring's
    // own turn.
    EXPECT_TRUE(sameAngle(root->transform()->localEulerAngles().z, -5.0f));
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* made = root->transform()->GetChild(i)->gameObject();
        // Each segment is turned by its share of the circle relative to the root: 0, -120 and -240
        // degrees. The offset of -5 sits on the root alone and must not be added here again.
        EXPECT_TRUE(sameAngle(made->transform()->localEulerAngles().z, -120.0f * float(i))) << i;
        EXPECT_FLOAT_EQ(made->GetComponent<Engine::Image>()->fillAmount(), 110.0f / 360.0f);
    }
}
