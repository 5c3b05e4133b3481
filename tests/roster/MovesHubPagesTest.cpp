// The hub's page tabs: each page opens under the hub filled with the shown superstar, the manage
// button opens the moves screen for it, and a second press of the open tab closes its page.
#include <gtest/gtest.h>

#include "SuperstarHubFixture.h"
#include "engine/testing/UiTesting.h"
#include "engine/util/Journey.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "roster/moves/MoveListScreens.h"
#include "roster/moves/RosterSuperstarMovesController.h"
#include "roster/parts/RosterWeaponController.h"
#include "roster/parts/WeaponSelectFlyoutController.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/RosterSuperstarCharacterController_TabSceen.h"
#include "roster/superstar/SuperstarPageTabs.h"
#include "roster/trainers/RosterSuperstarTrainerTileController.h"
#include "roster/trainers/RosterSuperstarTrainersController.h"
#include "tutorial/TutorialController.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace RosterTest;

// Opens the hub for a superstar with Push, drives its page tabs and reads the open page from
// tabs->pages->activeTabScreen(). The result is cast to the expected controller, so a missing page
// and a wrong one both come out as null. Frames(2) follows a tab press so that the switch has
// taken place before the page is read. The parts test needs owned weapons and a log listener and
// has a fixture of its own; the other tests use the plain one.
class MovesHubPages : public SuperstarHubFixture {};

// The parts page, reached by its tab button (named after the slot it shows): it shows the hub's superstar,
// and the tutorial's part queries find the tiles of the select flyout it hosts.
class PartsHubPage : public SuperstarHubFixture {
protected:
    void SetUp() override {
        SuperstarHubFixture::SetUp();
        Reload(WeaponDataManager::Instance(), R"([
            {"ID": "E1", "a0": "!!E1", "a5": "Red", "fam1": "Engine", "a7": "10"},
            {"ID": "E2", "a0": "!!E2", "a5": "Red", "fam1": "Engine", "a7": "10"}])");
        // The flyout offers parts of the superstar's class, whatever the sample rows make it.
        for (const char* id : {"E1", "E2"}) {
            WeaponDataManager::Instance().GetData(id, true)->Color = one->GetMainGemType();
        }
        // Two owned parts of the same type, told apart by unique ID: "free" is an E1 and "worn" an
        // E2. The unique ID is also the key they are stored under.
        for (const char* uid : {"free", "worn"}) {
            auto part =
                std::make_shared<WeaponItem>(std::string(uid) == "free" ? "E1" : "E2", 1.0f, 0, false);
            part->UniqueID = uid;
            player->SaveData.ResourceData.Weapons.emplace_back(uid, part);
        }
        // Another superstar, not the one the hub shows, wears this part. That leaves "free" as the
        // single part nobody wears.
        three->UpdateEquippedWeapon(player->SaveData.ResourceData.GetWeapon("worn"), int(WeaponType::Engine));
        // The callback captures the fixture, so the token is kept for TearDown to unsubscribe
        // with; otherwise a later line would reach a destroyed object.
        journeyToken = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken);
        player->SaveData.ResourceData.Weapons.clear();
        WeaponDataManager::Instance().Unload();
        SuperstarHubFixture::TearDown();
    }
    std::vector<std::string> lines;
    Engine::SubscriptionToken journeyToken = 0;
};

TEST_F(PartsHubPage, TheTabOpensThePartsPageAndTheTutorialFindsItsFlyoutTiles) {
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    // The query must cope with a hub that has no parts page open and return an empty list.
    EXPECT_TRUE(TutorialController::FindTargetObj("<find_equippable_weapons>").empty())
        << "no parts page yet";

    // Presses the real button by its object name, whereas the other tests call the click handlers
    // directly. This also covers the wiring from the button to the page.
    ASSERT_TRUE(Engine::Testing::TapButton("Engine"));
    Frames(2);
    auto* tabs = hub->GetComponentInChildren<SuperstarPageTabs>(true);
    ASSERT_NE(tabs, nullptr);
    auto* parts = dynamic_cast<RosterWeaponController*>(tabs->pages->activeTabScreen());
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->currentCharacter, one);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "superstar page parts open"), lines.end());

    // The tiles queried below belong to the flyout, which this tap opens, so the query has to come
    // after it.
    parts->OnTapEquip();
    Frames(2);
    const auto equippable = TutorialController::FindTargetObj("<find_equippable_weapons>");
    ASSERT_EQ(equippable.size(), 1u) << "the free part; the one another racer wears is not offered as free";
    ASSERT_NE(parts->flyoutController->GetWeaponTile("free"), nullptr);
    EXPECT_EQ(equippable[0], parts->flyoutController->GetWeaponTile("free")->gameObject());
    EXPECT_TRUE(TutorialController::FindTargetObj("<find_selected_weapons>").empty()) << "nothing picked yet";

    // Sets the picked part directly instead of tapping its tile; the selected query reads its
    // answer from this state.
    parts->flyoutController->weaponEquipping = player->SaveData.ResourceData.GetWeapon("free");
    const auto selected = TutorialController::FindTargetObj("<find_selected_weapons>");
    ASSERT_EQ(selected.size(), 1u);
    // One tile answers both queries: picking the part does not take it off the equippable list.
    EXPECT_EQ(selected[0], equippable[0]);
}

TEST_F(MovesHubPages, EachPageShowsTheHubsSuperstar) {
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    auto* tabs = hub->GetComponentInChildren<SuperstarPageTabs>(true);
    ASSERT_NE(tabs, nullptr);

    tabs->OnClickCharacterTab();
    Frames(2);
    auto* character = dynamic_cast<RosterSuperstarCharacterController_TabSceen*>(tabs->pages->activeTabScreen());
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->characterItem, one);

    tabs->OnClickMovesTab();
    Frames(2);
    auto* moves = dynamic_cast<RosterSuperstarMovesController*>(tabs->pages->activeTabScreen());
    ASSERT_NE(moves, nullptr);
    EXPECT_EQ(moves->mWrestler, one);
    EXPECT_TRUE(moves->onUpgradeShown) << "the hub refreshes after an upgrade";
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((UITabManager::GetActiveTab<RosterSuperstarHubController, RosterSuperstarMovesController>()),
              moves)
        << "the tutorial's move queries find the page under the page tabs";

    tabs->OnClickMoveListTab();
    Frames(2);
    auto* list = dynamic_cast<RosterSuperstarMoveController_TabScreen*>(tabs->pages->activeTabScreen());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->page.mWrestler, one);
    tabs->OnClickMoveListTab();
    Frames(2);
    EXPECT_EQ(tabs->pages->activeTabScreen(), nullptr);

    // Both move list tests look at page.mWrestler, but this one opens a screen of its own. It is
    // therefore read from the manager's top screen and not from the page tabs, where no page is
    // open at this point.
    hub->OnClickManage();
    Settle();
    auto* screen = dynamic_cast<RosterSuperstarMoveController*>(manager->TopScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->page.mWrestler, one);
}

// The character tab's promote start clears a routine left in the hub's promote slot, but only when
// a promotion of the shown superstar waits to be presented.
TEST_F(MovesHubPages, ThePromoteStartStopsTheHubsPromoteRoutineOnlyWhenAPromotionIsPending) {
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    auto* tabs = hub->GetComponentInChildren<SuperstarPageTabs>(true);
    ASSERT_NE(tabs, nullptr);
    tabs->OnClickCharacterTab();
    Frames(2);
    auto* character =
        dynamic_cast<RosterSuperstarCharacterController_TabSceen*>(tabs->pages->activeTabScreen());
    ASSERT_NE(character, nullptr);
    auto* evo = Engine::GameObject::Create("Evo", root->transform())->AddComponent<EvoSequenceController>();
    Frames(1);
    // Waits far longer than the test runs, so the routine can end only by being stopped. The
    // lambda captures nothing, which matters for a coroutine: captures live in the closure object
    // and not in the coroutine's own frame.
    const auto lingering = []() -> Engine::Routine { co_await Engine::WaitForSeconds{100.0f}; };
    hub->PromoteAnimationCo = hub->StartRoutine(lingering());
    // A copy of the handle, because the hub's slot is expected to be emptied. Through the copy the
    // test can still ask whether the routine itself was stopped.
    const Engine::RoutineHandle held = hub->PromoteAnimationCo;
    ASSERT_TRUE(held.IsRunning());

    ASSERT_TRUE(character->PromoteStartsTween);
    // Run once before anything is queued, as the counterpart to the same call further down: the
    // only difference between them is the pending promotion.
    character->TriggerPromoteAnimation(nullptr);
    EXPECT_TRUE(held.IsRunning()) << "nothing pending: the slot is left alone";
    EXPECT_FALSE(character->PromoteStartsTween->AnyTweenPlaying());

    evo->QueuePromotePresentation(*one);
    character->TriggerPromoteAnimation(nullptr);
    EXPECT_FALSE(held.IsRunning()) << "stopped";
    EXPECT_FALSE(hub->PromoteAnimationCo.State()) << "and the slot emptied";
    EXPECT_TRUE(character->PromoteStartsTween->AnyTweenPlaying()) << "the start tween swells the promote block";
    EXPECT_FALSE(character->PromoteEndsTween->AnyTweenPlaying()) << "the end tween is the template's to play";
    // The promotion is still pending here but the slot was emptied by the call before, so the stop
    // has nothing to act on and must simply do nothing.
    character->TriggerPromoteAnimation(nullptr); // an empty slot is no trouble
    // Takes the queued promotion out again by its group ID, so that it does not stay pending after
    // the test.
    evo->RemovePromote(one->SSGroupID);
}

// The trainers page opened from its tab: one slot tile for every trainer slot the game allows, side by
// side without overlap, the open hub known to the page, and the page at full scale whatever it was.
TEST_F(MovesHubPages, TheTrainersPageHasATileForEverySlotAndKnowsItsHub) {
    const int slotsBefore = MiscParams::TrainerSlotsMax();
    // The slot limit is global, and a failed ASSERT returns from the test at once. The destructor
    // puts the old value back on that path too.
    struct Restore {
        int slots;
        ~Restore() { MiscParams::SetTrainerSlotsMax(slots); }
    } restore{slotsBefore};
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    auto* tabs = hub->GetComponentInChildren<SuperstarPageTabs>(true);
    ASSERT_NE(tabs, nullptr);
    // Going from 3 to 5 shows that the tiles are made for the limit in force when the page opens,
    // not for the one seen first.
    for (const int slots : {3, 5}) {
        MiscParams::SetTrainerSlotsMax(slots);
        tabs->OnClickTrainersTab();
        Frames(2);
        auto* page = dynamic_cast<RosterSuperstarTrainersController*>(tabs->pages->activeTabScreen());
        ASSERT_NE(page, nullptr) << slots;
        EXPECT_EQ(page->wrestler, one);
        EXPECT_EQ(page->hub.Get(), hub);
        EXPECT_EQ(page->transform()->localScale(), (Engine::Vector3{1, 1, 1}));
        // Stops here on a mismatch, because the loop below indexes the tiles up to this count.
        ASSERT_EQ(int(page->trainerTiles.size()), slots);
        EXPECT_EQ(int(page->trainerTileGroup->transform()->children().size()), slots)
            << "only the slot tiles";
        for (int i = 0; i < slots; ++i) {
            const auto& tile = page->trainerTiles[std::size_t(i)];
            ASSERT_TRUE(tile) << i;
            EXPECT_EQ(tile->index(), i);
            EXPECT_TRUE(tile->gameObject()->activeInHierarchy());
            if (i > 0) {
                const auto* left =
                    dynamic_cast<Engine::RectTransform*>(page->trainerTiles[std::size_t(i - 1)]->transform());
                const auto* right = dynamic_cast<Engine::RectTransform*>(tile->transform());
                // The tiles may be scaled down to fit, so the width is taken after scaling: at a
                // scale of 0.5 neighbours need to be 160 apart, not 320.
                const float width = 320.0f * right->localScale().x;
                EXPECT_GE(right->anchoredPosition().x - left->anchoredPosition().x, width)
                    << slots << " tiles overlap";
                // Half the width is added to the position to get the right edge, which takes the
                // anchored position as the tile's centre.
                EXPECT_LE(right->anchoredPosition().x + width / 2, 520.0f) << "inside the page";
            }
        }
        // A second press closes the page. Without it the next pass would press an open tab, close
        // it and find no page.
        tabs->OnClickTrainersTab();
        Frames(2);
        ASSERT_EQ(tabs->pages->activeTabScreen(), nullptr);
    }
}

// The hub passes its focus to the open page: back from a purchase, the moves page asks again for
// the upgrade it was short for.
TEST_F(MovesHubPages, TheHubsFocusReachesItsOpenPage) {
    Hub* hub = Push(one, nullptr);
    ASSERT_NE(hub, nullptr);
    auto* tabs = hub->GetComponentInChildren<SuperstarPageTabs>(true);
    ASSERT_NE(tabs, nullptr);
    tabs->OnClickMovesTab();
    Frames(2);
    auto* moves = dynamic_cast<RosterSuperstarMovesController*>(tabs->pages->activeTabScreen());
    ASSERT_NE(moves, nullptr);
    // Picks the first move tile, so the repeated request has a selected move to act on.
    moves->selectedAbilityTile = 0;
    moves->ReClickUpgradeMoveOnFocus();
    // The focus is given to the hub and not to the page, so the flag can be cleared only if the
    // hub hands it on.
    hub->OnFocus();
    EXPECT_FALSE(moves->reClickUpgradeMoveOnFocus) << "the page heard the focus and asked again";
}

} // namespace
