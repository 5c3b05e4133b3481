// The feud modal's Loot button over a feud lineup, through the lineup's own leave: the lineup asks
// (editable) or not (locked by the join), leaves, and the bottom menu ends on the loot menu,
// also when a lock is held while the lineup leaves.
#include "home/MenusFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/RJUtilsClock.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "factions/feud/FactionFeudModalsScript.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/FightClubController.h"
#include "ui/input/InputLock.h"

using namespace MenusTest;

namespace {

using Modals = FactionFeudModalsScript;

// Sets up a home menu stack with Main and Gacha panels and one running feud whose lineup belongs
// to the player "me". Feud state lives in a singleton and in static hooks, so it is cleared both
// before and after each test.
class FightClubFeudLoot : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        FactionFeudLayouts::RegisterTemplates();
        Panel(MenuType::Main);
        Panel(MenuType::Gacha);
        WakeBottomMenu();
        Push(MainMenuStackRoot::kShortName);
        FactionFeudManager& m = FactionFeudManager::Instance();
        m.Clear();
        FactionFeudMember::PlayerID() = "me";
        slot.Tier = 1;
        slot.Slots = 2;
        feud->SetID("Feud_1");
        // The feud holds the address of the fixture's own slot, so the fixture has to outlive
        // every use of the feud. The nulls leave the other two entries without a template.
        feud->slots = {&slot, nullptr, nullptr};
        feud->MinSuperstarsRequired = 1;
        const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
        // One hour past the start and ten before the end puts the server clock well inside the
        // feud, so a slow run cannot cross a boundary.
        feud->startTime = now - Engine::TimeSpan::FromHours(1);
        feud->endTime = now + Engine::TimeSpan::FromHours(10);
        m.curFactionFeud = feud;
        m.curState = FactionFeudManager::State::Active;
        // Every send is reported as successful and nothing is recorded, since these tests look at
        // menus and not at messages.
        m.Hooks().send = [](int, const std::string&) { return true; };
        auto racer = std::make_shared<CharacterItem>();
        racer->ID = "a";
        racer->Talent = 300;
        me.SetID("me");
        me.name = "Me";
        // One racer for a two-slot tier: it meets the minimum of one superstar, and the null keeps
        // the second slot empty.
        me.wrestlerTeams = {{racer, nullptr}};
        m.curPlayerRoster = me;
        journey.clear();
    }
    void TearDown() override {
        // The after-leave action is static, so one left unspent by a failed test would run on the
        // next test's leave.
        FightClubController::ResetPostLeaveActions();
        FactionFeudManager::Hooks() = {};
        FactionFeudManager::Instance().Clear();
        FactionFeudMember::PlayerID().clear();
        MenusFixture::TearDown();
    }
    // The push is queued, so the modal can be looked up only after Settle. The lookup is by type,
    // whatever the mode, and gives null if no such modal is open.
    Modals* OpenModal(int mode) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", mode);
        info->Add("reqString", std::string("Ace"));
        manager->QueuePush(Modals::kShortName, info);
        Settle();
        return manager->TryGetScreen<Modals>();
    }
    FightCardSlotTemplateData slot;
    std::shared_ptr<FactionFeudData> feud = std::make_shared<FactionFeudData>();
    FactionFeudMember me;
};

TEST_F(FightClubFeudLoot, LootLeavesTheLineupAndTheBottomMenuEndsOnTheLootMenu) {
    // Both kinds of lineup are crossed with both lock situations, which gives four cases.
    const struct {
        const char* name;
        bool editable;    // an editable lineup asks before leaving, one locked by the join does not
        bool lockedLeave; // a lock held by something else while the lineup leaves
    } cases[] = {
        {"editable lineup", true, false},
        {"lineup locked by the join", false, false},
        {"editable lineup, a lock held meanwhile", true, true},
        {"locked lineup, a lock held meanwhile", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expectations below compare whole lists of journey entries, so entries from an
        // earlier case would make them fail.
        journey.clear();
        // The third case is editable but follows a locked one; without this reset its lineup would
        // still be locked by the old matchup.
        FactionFeudManager::Instance().curPendingMatchup.reset();
        if (!c.editable) {
            FactionFeudMatchup joined;
            // The matchup contains the player's own ID, and that is what makes the lineup open
            // view-only.
            joined.members = {me};
            FactionFeudManager::Instance().curPendingMatchup = joined;
        }
        FightClubController::PushFeudLineup(feud, me, 120);
        Settle();
        auto* lineup = manager->TryGetScreen<FightClubController>();
        ASSERT_TRUE(lineup);
        ASSERT_EQ(lineup->isViewOnly, !c.editable);
        Modals* loot = OpenModal(2);
        ASSERT_TRUE(loot);
        ASSERT_TRUE(loot->buttonLootObject->activeSelf());
        bool lockedMeanwhile = false;
        if (c.lockedLeave) {
            // A sequence elsewhere (a tween, a server call on screen) holds the lock through the leave.
            InputLock::Lock();
            lockedMeanwhile = true;
        }
        loot->OnClickLoot();
        Settle();
        if (c.editable) {
            EXPECT_FALSE(lineup->navAway) << "the lineup's own question has taken the leave";
            Modals* ask = manager->TryGetScreen<Modals>();
            ASSERT_TRUE(ask) << "an editable lineup asks before leaving";
            // The question is a modal of the same type as the loot modal, so the mode is what
            // tells the two apart.
            EXPECT_EQ(ask->modalMode, Modals::modalModes::leaveConfirm);
            ask->OnClickLeave();
        }
        // The menu change spans several frames. The thirty extra frames after it give a second,
        // unwanted change time to show up in the journey.
        world.StepUntil([this] { return !bottom->IsMenuChanging(); });
        Settle();
        Frames(30);
        // A list of exactly one entry also catches a leave or a menu change that ran twice.
        EXPECT_EQ(JourneyWith("fightclub leave "), std::vector<std::string>{"fightclub leave Gacha"});
        EXPECT_EQ(JourneyWith("menu "), std::vector<std::string>{"menu Gacha"});
        EXPECT_EQ(Stack(),
                  (std::vector<std::string>{"frontEnd_gacha_details", MainMenuStackRoot::kShortName}))
            << "the loot menu's screen over the home, the lineup gone";
        EXPECT_FALSE(FightClubController::onPostLeaveActionWithType()) << "the action is spent";
        if (lockedMeanwhile) {
            // Gives back exactly the lock this case took, so the check below fails if the leave
            // itself left one behind.
            InputLock::Unlock();
        }
        EXPECT_FALSE(InputLock::IsLocked());
        // Back home for the next case.
        bottom->DoChangeMenuRout(MenuType::Main, nullptr, {});
        world.StepUntil([this] { return !bottom->IsMenuChanging(); });
        Settle();
        Frames(30);
    }
}

// A change held back by the lineup's question keeps its screen information until the leave runs it.
TEST_F(FightClubFeudLoot, AnActionRunAfterTheLeaveGetsTheInformationRegisteredWithIt) {
    FightClubController::PushFeudLineup(feud, me, 120);
    Settle();
    auto* lineup = manager->TryGetScreen<FightClubController>();
    ASSERT_TRUE(lineup);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    UIScreen::InfoPtr received;
    // Captures a local by reference, so this action may run only while the test body is still
    // active.
    FightClubController::onPostLeaveActionWithType() = [&](MenuType, const UIScreen::InfoPtr& given) {
        received = given;
    };
    // The action, its menu type and its information are three separate statics, and all of them
    // have to be set before the leave starts.
    FightClubController::postLeaveActionType() = MenuType::Store;
    FightClubController::postLeaveActionScreenInfo() = info;
    lineup->OnClickLeave(false);
    Settle();
    // Compares pointers: the action must get the very object that was registered, not an equal
    // copy.
    EXPECT_EQ(received, info);
    EXPECT_FALSE(FightClubController::postLeaveActionScreenInfo()) << "forgotten with the action";
}

} // namespace
