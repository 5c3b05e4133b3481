/*
 * Follows the way from a battle back to the front end and checks where the player lands. A return
 * loads the front-end scene, waits for the main menu to be populated, and then has the deep-link
 * manager make the jump, which the manager notes in its jumpLog. The fixture builds small versions
 * of the scenes, with a menu that populates after a chosen number of frames. The scene flow, the
 * player and the faction outlive scene loads, so tests that loop over cases reset what the
 * previous case left there.
 */
#include "StartupTesting.h"

#include <algorithm>

#include "core/GotoFrontEnd.h"
#include "engine/objects/Find.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "home/MainMenuController.h"
#include "home/deeplinks/DeepLinkManager.h"
#include "session/PlayerInfoScript.h"
#include "teams/PostMatchUtils.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/tweens/UITweenController.h"

using namespace StartupTesting;
using ReturnLocation = OrvCore::SceneFlowManager::ReturnLocation;

namespace {

// The main menu finishes populating after a number of frames (never, when negative).
struct PopulatingMenu : Engine::Behaviour {
    // Counts down once a frame, and the menu is marked populated on the frame that reaches zero: 3
    // means the third Update. A start value of 0 never populates the menu either, because the
    // countdown only runs from above zero.
    int framesLeft = 0;
    void Update() override {
        if (framesLeft > 0 && --framesLeft == 0) {
            // Looks for the menu on its own object, so this component has to be added to the
            // object that holds the MainMenuController.
            GetComponent<MainMenuController>()->mPopulated = true;
        }
    }
};

class ReturnToFrontEnd : public StartupWorld {
protected:
    void SetUp() override {
        RegisterScenes({
            {"LoadingScreen",
             [](Engine::Scene&) {
                 Engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreenController>();
             }},
            {"FrontEndScene",
             [this](Engine::Scene&) {
                 auto* menu = Engine::GameObject::Create("MainMenu");
                 menu->AddComponent<MainMenuController>();
                 // Read when the front-end scene is built, so a test can still change
                 // populateAfterFrames after SetUp, as long as it does so before the return loads
                 // the scene.
                 menu->AddComponent<PopulatingMenu>()->framesLeft = populateAfterFrames;
                 // A new manager comes with every build of this scene, so its jumpLog starts empty
                 // for each case and holds that case's jumps alone.
                 Engine::GameObject::Create("DeepLinkManager")->AddComponent<DeepLinkManager>();
             }},
            {"BattleScene", [](Engine::Scene&) { Engine::GameObject::Create("Race"); }},
        });
        auto* fader = Engine::GameObject::Create("ScreenFader");
        // Tests change scenes several times, and the fader has to be there through all of them.
        Engine::DontDestroyOnLoad(fader);
        fader->AddComponent<ScreenFadeController>();
        world.LoadSceneNow("BattleScene");
    }
    // Both lookups search afresh on each call and give null when the scene at hand has no such
    // object, so callers check the result before using it.
    LoadingScreenController* Screen() { return Engine::FindObjectOfType<LoadingScreenController>(); }
    DeepLinkManager* DeepLinks() { return Engine::FindObjectOfType<DeepLinkManager>(); }
    // Steps until the return has ended, noting whether the loading screen was held during a jump.
    bool FinishReturn(bool* heldDuringJump = nullptr) {
        // Gives false if the return is still running when the limit of 400 is reached, so a return
        // that hangs fails the test instead of blocking it.
        return world.StepUntil(
            [&] {
                // Sampled at each check while a jump is active, so the last sample decides: a
                // screen that was unlocked before the jump ended leaves false.
                if (heldDuringJump && DeepLinks() && DeepLinks()->JumpActive) {
                    *heldDuringJump = Screen() && Screen()->mIsLocked;
                }
                return !GotoFrontEnd::IsRunning();
            },
            400);
    }

    int populateAfterFrames = 3;
};

TEST_F(ReturnToFrontEnd, EachReturnLocationMakesItsJump) {
    struct Case {
        ReturnLocation location;
        ReturnLocation jumpLocation;
        std::vector<std::string> jumps;
    };
    // The two PVP places log a tournament entry before their walk; the other places log the walk
    // alone. NotSet and MainMenu log nothing, as the front end itself is their goal. The jump
    // location is NotSet throughout because a walk takes it out of the flow.
    const Case cases[] = {
        {ReturnLocation::NotSet, ReturnLocation::NotSet, {}},
        {ReturnLocation::MainMenu, ReturnLocation::NotSet, {}},
        {ReturnLocation::Pvp, ReturnLocation::NotSet, {"pvp tournament none  -1", "walk shaded PVPMain"}},
        {ReturnLocation::PvpPreMatch,
         ReturnLocation::NotSet,
         {"pvp tournament none  -1", "walk shaded PvpPreMatch"}},
        {ReturnLocation::FightMenu, ReturnLocation::NotSet, {"walk shaded FightMenu"}},
        {ReturnLocation::FightCardHub, ReturnLocation::NotSet, {"walk shaded FightCardHub"}},
        {ReturnLocation::FactionFeud, ReturnLocation::NotSet, {"walk shaded FactionFeud"}},
        {ReturnLocation::FactionFeudPrep, ReturnLocation::NotSet, {"walk shaded FactionFeudPrep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.location));
        // Going back to the battle drops the previous case's front end with its deep-link manager,
        // and clearing the location keeps that case's target from leaking into this one.
        world.LoadSceneNow("BattleScene");
        Flow().ClearDeepLinkLocation();
        GotoFrontEnd::To(c.location);
        bool heldDuringJump = false;
        ASSERT_TRUE(FinishReturn(&heldDuringJump));
        EXPECT_FALSE(Engine::GameObject::Find("_GotoFrontEnd")) << "the return's object goes when it ends";
        EXPECT_TRUE(IsOpen("FrontEndScene"));
        ASSERT_TRUE(DeepLinks());
        EXPECT_EQ(DeepLinks()->jumpLog, c.jumps);
        EXPECT_EQ(Flow().GetDeepLinkJumpLocation(), c.jumpLocation);
        // A place the front end walks to takes the location and shades the screens itself.
        if (!c.jumps.empty() && c.jumps.back() == "jump shaded") {
            EXPECT_TRUE(heldDuringJump) << "the loading screen stays up until the jump has finished";
        }
        // The return may end a little before the loading screen has gone, so its removal gets a
        // wait of its own.
        EXPECT_TRUE(world.StepUntil([&] { return !Screen(); }, 30))
            << "released, the loading screen goes away";
    }
}

// Back from a match of a quest, the fight menu opens the quest's league, and the fight-card hub
// jumps to that league with the quest.
TEST_F(ReturnToFrontEnd, TheFightMenuAndTheFightCardHubOpenTheActiveQuestsLeague) {
    // Declared first and kept for the whole test, because the quest and league pointers used below
    // come from it.
    OneQuestOfALeague tables("Q_SPRING_3", "L_SPRING");
    QuestData* quest = tables.quest;
    ASSERT_NE(quest, nullptr);
    ASSERT_NE(quest->League(), nullptr);
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    // The active quest is kept on the player, who therefore has to survive the load from the
    // battle to the front end.
    Engine::DontDestroyOnLoad(player->gameObject());
    player->StateData.SetActiveQuest(quest, quest->League());
    struct Case {
        ReturnLocation location;
        std::vector<std::string> jumps;
    };
    // The fight menu is given only the league, while the hub is given the league and the quest; in
    // both cases that entry comes before the walk.
    const Case cases[] = {
        {ReturnLocation::FightMenu, {"league L_SPRING", "walk shaded FightMenu"}},
        {ReturnLocation::FightCardHub, {"league L_SPRING quest Q_SPRING_3", "walk shaded FightCardHub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.location));
        world.LoadSceneNow("BattleScene");
        Flow().ClearDeepLinkLocation();
        GotoFrontEnd::To(c.location);
        ASSERT_TRUE(FinishReturn());
        ASSERT_TRUE(DeepLinks());
        EXPECT_EQ(DeepLinks()->jumpLog, c.jumps);
    }
    // The player outlives the local tables, so the pointers to their quest and league are taken
    // out before the tables go.
    player->StateData.SetActiveQuest(nullptr, nullptr);
}

TEST_F(ReturnToFrontEnd, ASecondReturnWhileOneRunsIsDropped) {
    // The first return has no jump and the second would log two entries, so an empty jumpLog at
    // the end proves that the first one ran and the second was dropped.
    GotoFrontEnd::To(ReturnLocation::NotSet);
    GotoFrontEnd::To(ReturnLocation::Pvp);
    world.Step();
    EXPECT_EQ(Engine::FindObjectsOfType<GotoFrontEnd>().size(), 1u);
    ASSERT_TRUE(FinishReturn());
    EXPECT_TRUE(DeepLinks()->jumpLog.empty()) << "the dropped return's jump never happens";
}

TEST_F(ReturnToFrontEnd, AMenuThatNeverPopulatesIsWaitedForThreeSeconds) {
    // A negative count never reaches zero, so only the return's own time limit can end the wait.
    populateAfterFrames = -1;
    GotoFrontEnd::To(ReturnLocation::Pvp);
    // The scene has to load first; timing starts once the menu exists, so that load time is not
    // counted as waiting for it.
    ASSERT_TRUE(
        world.StepUntil([&] { return Engine::FindObjectOfType<MainMenuController>() != nullptr; }, 30));
    // 2.9 s and then 0.2 s more put the two checks at 2.9 s and 3.1 s, one on each side of the 3 s
    // limit.
    world.StepSeconds(2.9f);
    EXPECT_TRUE(DeepLinks()->jumpLog.empty()) << "still waiting for the menu";
    world.StepSeconds(0.2f);
    EXPECT_FALSE(DeepLinks()->jumpLog.empty()) << "after 3 s it goes on";
    EXPECT_TRUE(FinishReturn());
}

// Leaving a match: a feud match goes straight to the feud with a faction and home without one,
// a pending link sends every road through the plain front-end load, and a PVP match comes back
// to the PVP hub. Every exit leaves the match mode at ALL.
TEST_F(ReturnToFrontEnd, TheMatchExitGoesWhereTheModeTheFactionAndAPendingLinkSay) {
    struct Case {
        MatchMode mode;
        ReturnLocation asked;
        bool faction, linkPending;
        bool direct;                   // through the front-end jump rather than the plain load
        ReturnLocation returnLocation; // kept for the plain load
        ReturnLocation jumpLocation;   // made by the jump
    };
    // A feud match with a faction goes direct and jumps to FactionFeud; with a link pending as
    // well, it takes the plain load and keeps no location. A PVE exit that asks for
    // FactionFeudPrep goes direct even without a faction, but then makes no jump. One that asks
    // for Roster takes the plain load, with Roster kept as the return location.
    const Case cases[] = {
        {MatchMode::PVP, ReturnLocation::NotSet, false, false, false, ReturnLocation::Pvp, ReturnLocation::NotSet},
        {MatchMode::PVP, ReturnLocation::NotSet, false, true, false, ReturnLocation::NotSet, ReturnLocation::NotSet},
        {MatchMode::FF, ReturnLocation::NotSet, true, false, true, ReturnLocation::NotSet, ReturnLocation::FactionFeud},
        {MatchMode::FF, ReturnLocation::NotSet, false, false, true, ReturnLocation::NotSet, ReturnLocation::NotSet},
        {MatchMode::FF, ReturnLocation::NotSet, true, true, false, ReturnLocation::NotSet, ReturnLocation::NotSet},
        {MatchMode::PVE, ReturnLocation::FactionFeudPrep, true, false, true, ReturnLocation::NotSet,
         ReturnLocation::FactionFeudPrep},
        {MatchMode::PVE, ReturnLocation::FactionFeudPrep, false, false, true, ReturnLocation::NotSet,
         ReturnLocation::NotSet},
        {MatchMode::PVE, ReturnLocation::Roster, false, false, false, ReturnLocation::Roster, ReturnLocation::NotSet},
        {MatchMode::FC, ReturnLocation::NotSet, false, false, false, ReturnLocation::NotSet, ReturnLocation::NotSet},
    };
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    Engine::DontDestroyOnLoad(player->gameObject());
    // A reference to the manager's own pointer, so assigning to it swaps the faction that the exit
    // sees. The copy in kept puts the earlier one back after the loop, since the manager is shared
    // beyond this test.
    auto& faction = AllianceManager::Instance().PlayerAlliance;
    const auto kept = faction;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << " " << int(c.asked) << " faction " << c.faction
                                          << " link " << c.linkPending);
        world.LoadSceneNow("BattleScene");
        Flow().ClearDeepLinkLocation();
        Flow().ClearReturnLocation();
        // Set anew for each case, because the exit before it has put the mode back to ALL.
        player->StateData.matchMode = c.mode;
        // A faction object without an ID counts as having no faction, so the pointer is never null
        // here and only the ID makes the difference.
        faction = std::make_shared<AllianceData>();
        if (c.faction) {
            faction->ID = "f1";
        }
        if (c.linkPending) {
            DeepLinkManager::CachedTargetURI = "qf://store";
        }
        PostMatchUtils::Exit(c.asked);
        // Checked before any frame is stepped: the exit picks its road at once, and the return
        // location is still as the exit left it.
        EXPECT_EQ(GotoFrontEnd::IsRunning(), c.direct);
        if (!c.direct) {
            EXPECT_EQ(Flow().GetReturnLocation(), c.returnLocation);
        }
        EXPECT_EQ(player->StateData.matchMode, MatchMode::ALL) << "a match's mode ends with it, wherever the exit leads";
        // The link waits for the front end; it is not what this case is about.
        DeepLinkManager::CachedTargetURI.reset();
        // Both conditions are needed: on the plain road no return is ever running, so the second
        // alone would be true before the front end has opened.
        ASSERT_TRUE(world.StepUntil([&] { return IsOpen("FrontEndScene") && !GotoFrontEnd::IsRunning(); }, 400));
        // A place the front end walks to is taken from the flow by its walk; any other stays there.
        const std::string walk = std::string("walk shaded ") + DeepLinkManager::LocationName(c.jumpLocation);
        const std::vector<std::string>& jumps = DeepLinks()->jumpLog;
        // For a feud match with a faction the log holds "walk shaded FactionFeud", so the flow is
        // not asked. For NotSet no such walk is logged, and the flow must still say NotSet.
        if (std::find(jumps.begin(), jumps.end(), walk) == jumps.end()) {
            EXPECT_EQ(Flow().GetDeepLinkJumpLocation(), c.jumpLocation);
        }
        // Gives the loading screen time to go before the next case loads the battle again; the
        // result is not checked here.
        world.StepUntil([&] { return !Screen(); }, 30);
    }
    faction = kept;
}

} // namespace
