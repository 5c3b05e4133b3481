// The lineup screen over a feud: another member's teams read-only and shown as they are, the
// player's own editable before matchmaking and saved once, in slot order, with "" for an empty
// slot; locked once the player is in a matchup; the feud timer's texts and the multiplier row.
#include "ui/screens/ScreensFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/UiTesting.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "factions/feud/FactionFeudModalsScript.h"
#include "factions/feud/FactionFeudMultiplierDataManager.h"
#include "factions/feud/FactionFeudTokenBoostsDataManager.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/FightCardCharacterTile.h"
#include "fightcard/FightClubController.h"
#include "game/ServerHooks.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "support/FightCardPresent.h"
#include "support/TableRows.h"

namespace {

using CharacterPtr = std::shared_ptr<CharacterItem>;
using State = FactionFeudManager::State;

// Sets just the ID and the talent. Tests that depend on the fight card flag, the group or the
// character row set those themselves.
CharacterPtr Racer(const std::string& id, int talent) {
    auto c = std::make_shared<CharacterItem>();
    c->ID = id;
    c->Talent = talent;
    return c;
}

// Runs the lineup screen over a feud with two buckets, one of two slots and one of a single slot.
// The screen lays them out as three tiles in a row: indexes 0 and 1 are the first bucket, index 2
// the second. Outgoing messages land in a list instead of going to a server, and the feud manager
// is a singleton, so it is cleared on both sides of each test.
class FightClubFeud : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        FactionFeudManager::Instance().Clear();
        FactionFeudMember::PlayerID() = "me";
        top.Tier = 1;
        top.Slots = 2;
        bottom.Tier = 2;
        bottom.Slots = 1;
        feud->SetID("Feud_1");
        // These are addresses of fixture members, not copies, so a test that changed a slot's size
        // would change the feud too.
        feud->slots = {&top, &bottom, nullptr};
        feud->MinSuperstarsRequired = 1;
        const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
        feud->startTime = now - Engine::TimeSpan::FromHours(1);
        feud->endTime = now + Engine::TimeSpan::FromHours(10);
        FactionFeudManager& m = FactionFeudManager::Instance();
        m.curFactionFeud = feud;
        m.curState = State::Active;
        // Notes the awaited message type and a readable form of the payload, then reports success
        // so that the manager carries on as after a real send.
        m.Hooks().send = [this](int awaited, const std::string& detail) {
            sent.emplace_back(awaited, detail);
            return true;
        };
        me.SetID("me");
        me.name = "Me";
        // The player's record covers both kinds of gap: a null inside the first team and a second
        // team with no entries. Both must show as empty slots.
        me.wrestlerTeams = {{a, nullptr}, {}};
        // The manager gets its own copy of the record. A test that changes the teams afterwards
        // has to assign it again, but the racers themselves are shared through their pointers.
        m.curPlayerRoster = me;
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture is destroyed.
        FactionFeudManager::Hooks().send = nullptr;
        FightClubController::ResetPostLeaveActions();
        FactionFeudManager::Instance().Clear();
        FactionFeudMember::PlayerID().clear();
        ScreensFixture::TearDown();
    }
    // Pushes the lineup with a war score of 120 and waits for the queued push to finish. The
    // result is null when something other than a lineup is on top, which is why callers check it
    // first.
    FightClubController* Open(const FactionFeudMember& member) {
        FightClubController::PushFeudLineup(feud, member, 120);
        Settle();
        return dynamic_cast<FightClubController*>(manager->TopScreen());
    }
    // One entry per tile in slot order; a missing tile counts as not clickable.
    static std::vector<bool> Clickable(const FightClubController& screen) {
        std::vector<bool> out;
        for (const auto& tile : screen.mWrestlerBladeScripts) {
            out.push_back(tile && tile->isDefaultClickEnabled);
        }
        return out;
    }
    // One entry per tile in slot order, with "-" both for a missing tile and for a tile without a
    // racer.
    static std::vector<std::string> Shown(const FightClubController& screen) {
        std::vector<std::string> out;
        for (const auto& tile : screen.mWrestlerBladeScripts) {
            out.push_back(tile && tile->Wrestler ? tile->Wrestler->ID : "-");
        }
        return out;
    }
    FightCardSlotTemplateData top, bottom;
    std::shared_ptr<FactionFeudData> feud = std::make_shared<FactionFeudData>();
    CharacterPtr a = Racer("a", 300), b = Racer("b", 45);
    FactionFeudMember me;
    std::vector<std::pair<int, std::string>> sent;
};

TEST_F(FightClubFeud, AnotherMembersLineupIsShownAsItIsAndCannotBeChangedOrSaved) {
    FactionFeudMember other;
    other.SetID("u2");
    other.name = "Rival";
    // The first team has one entry for two slots. Joined without padding, "y" would slide into
    // index 1 of the first bucket instead of index 2.
    other.wrestlerTeams = {{Racer("x", 500)}, {Racer("y", 20)}}; // the first team one short
    FightClubController* screen = Open(other);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_PrefabShortName, FightClubController::FEUD_PREFAB_NAME);
    EXPECT_EQ(Shown(*screen), (std::vector<std::string>{"x", "-", "y"})) << "team b fills bucket b, padded";
    EXPECT_EQ(Clickable(*screen), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(screen->saveButton->gameObject()->activeSelf());
    EXPECT_EQ(screen->GetCardTitle(), "") << "the title is the player's own only";
    // 500 + 20, with the padded slot adding nothing.
    EXPECT_EQ(screen->GetCurrentTotalTalent(), 520);
    // Both methods are called directly, past the hidden button and the disabled tiles, so the
    // screen itself has to refuse the change and the save.
    screen->PlaceInLineup(1, b);
    screen->OnClickSave();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(JourneyWith("fightclub feud open"), (std::vector<std::string>{"fightclub feud open u2 editable=0 slots 3 filled 2"}));
}

TEST_F(FightClubFeud, TheOwnLineupBeforeMatchmakingIsEditedAndSavedOnceInSlotOrder) {
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Clickable(*screen), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(screen->saveButton->gameObject()->activeSelf());
    EXPECT_EQ(screen->GetCardTitle(), "!!FF_YOUR_LINEUP");
    // Index 2 is the single slot of the second bucket. Placing a racer changes the lineup; the two
    // calls after it bring the tiles and the bucket texts up to date.
    screen->PlaceInLineup(2, b);
    screen->PopulateBlades();
    screen->UpdateBuckets();
    EXPECT_EQ(Shown(*screen), (std::vector<std::string>{"a", "-", "b"}));
    EXPECT_EQ(screen->val_Status->text(), "!!FC_REQUIREMENTS_MET") << "enough racers: the status says so";
    EXPECT_EQ(screen->val_HeadCount->text(), "");
    EXPECT_EQ(me.wrestlerTeams[1].size(), 0u) << "the member's own record is a copy's source, not edited";
    // Clears sounds heard while opening and editing, so the list below holds the tap's sound
    // alone.
    OrvCore::OrvSoundPlayer::ResetCounts();
    ASSERT_TRUE(Engine::Testing::TapButton("!!FF_SAVE_LINEUP"));
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, int(OrvCore::KQMPMessageType::SAVE_FEUD_ROSTER));
    // The empty second slot of the first team goes out as "", which keeps each racer's position.
    // The total is 300 + 45.
    EXPECT_EQ(sent[0].second, R"([["a",""],["b"]] talent 345)");
    // The manager's own roster carries the new total as soon as the save is sent; no reply has
    // been handled here.
    const auto& roster = *FactionFeudManager::Instance().curPlayerRoster;
    EXPECT_EQ(roster.totalTalent, 345);
    Settle();
    EXPECT_EQ(manager->TopScreen(), nullptr) << "a save goes back";
}

// Racers a fight card took since the roster was saved leave the player's own lineup on opening:
// one roster goes out without them, however many there were, with the total of those left.
TEST_F(FightClubFeud, RacersAFightCardTookLeaveTheOwnLineupAndOneRosterIsSentWithoutThem) {
    // Kept as a local for the whole test, so it covers both openings of the lineup.
    Testing::FightCardPresent present;
    CharacterPtr c1 = Racer("c1", 70), c2 = Racer("c2", 80);
    c1->InFightCard = c2->InFightCard = true;
    me.wrestlerTeams = {{a, c1}, {c2}};
    // SetUp stored a copy of the earlier teams, so the manager needs the changed record before the
    // lineup opens.
    FactionFeudManager::Instance().curPlayerRoster = me;
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Shown(*screen), (std::vector<std::string>{"a", "-", "-"}));
    EXPECT_EQ(screen->GetCurrentTotalTalent(), 300);
    ASSERT_EQ(sent.size(), 1u) << "one roster for both racers";
    EXPECT_EQ(sent[0].first, int(OrvCore::KQMPMessageType::SAVE_FEUD_ROSTER));
    // The saved teams added up to 300 + 70 + 80 = 450; with both taken racers out, 300 is left. A
    // team that lost all its racers still sends one "" for its slot.
    EXPECT_EQ(sent[0].second, R"([["a",""],[""]] talent 300)") << "the total of the racers left, not 0";
    EXPECT_EQ(FactionFeudManager::Instance().curPlayerRoster->totalTalent, 300);
    EXPECT_EQ(me.wrestlerTeams[0][1], c1) << "the member's own record keeps its entries";

    // Nothing locked: nothing is sent on opening.
    manager->QueuePop();
    Settle();
    // Drops the roster sent by the first opening, so anything in the list afterwards comes from
    // the second.
    sent.clear();
    c1->InFightCard = c2->InFightCard = false;
    // The record still names both racers, so their cleared flags are the only difference from the
    // first opening.
    ASSERT_NE(Open(me), nullptr);
    EXPECT_TRUE(sent.empty());
}

// Another member's lineup shows that member's racers: a change to the player's own record of the
// same superstar leaves the tile alone.
TEST_F(FightClubFeud, AnotherMembersTileKeepsItsRacerWhenThePlayersOwnOfThatSuperstarChanges) {
    auto* player = Engine::GameObject::Create("Player", root->transform())->AddComponent<PlayerInfoScript>();
    CharacterPtr mine = Racer("mine", 900), theirs = Racer("x", 500);
    // The shared group makes both racers the same superstar. A tile that matched on the group
    // alone would swap "x" for "mine", and the total would jump from 500 to 900.
    mine->SSGroupID = theirs->SSGroupID = "G1";
    player->SaveData.ResourceData.Characters.push_back(mine);
    FactionFeudMember other;
    other.SetID("u2");
    other.wrestlerTeams = {{theirs}, {}};
    FightClubController* screen = Open(other);
    ASSERT_NE(screen, nullptr);
    // Raises the change by hand for the player's own racer, as an update to the save data would.
    player->SaveData.ResourceData.CharacterChanged(mine.get());
    ASSERT_TRUE(screen->mWrestlerBladeScripts[0]);
    EXPECT_EQ(screen->mWrestlerBladeScripts[0]->Wrestler, theirs);
    EXPECT_EQ(screen->GetCurrentTotalTalent(), 500);
}

// The select button sets the buttons up again a frame after the tap; so does the server's answer
// to the player's own claim, unless it refused the claim.
TEST_F(FightClubFeud, SelectAndAnAcceptedClaimSetTheButtonsUpAgain) {
    OrvCore::InstallServerHooks();
    auto* bus = Engine::GameObject::Create("Bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    // Presence is held by the singleton, so it is switched on for this test and off again at its
    // end.
    FactionFeudManager::Instance().SetPresent(true);
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    Engine::GameObject* save = screen->saveButton->gameObject();
    // Hidden by hand: the button can be active again only if the button setup has run since.
    save->SetActive(false);
    ASSERT_TRUE(Engine::Testing::TapButton("!!FF_SELECT_LINEUP"));
    Settle();
    // The setup waits a frame after the tap, so the check needs these extra steps.
    world.Step(2);
    EXPECT_TRUE(save->activeSelf()) << "select";

    struct Case {
        const char* reply;
        bool setUp;
    };
    // The two replies differ in their second element alone: the negative one is the refusal and
    // leaves the button hidden, 0 is the acceptance and brings it back.
    for (const Case& c : {Case{R"([11120, -3, {}])", false}, Case{R"([11120, 0, {}])", true}}) {
        save->SetActive(false);
        ASSERT_TRUE(bus->UpdateMessagesHandler(c.reply, 0.0)) << c.reply;
        EXPECT_EQ(save->activeSelf(), c.setUp) << c.reply;
    }
    FactionFeudManager::Instance().SetPresent(false);
}

// The feud rules read over the lineup keep its reward buckets still for one return to the top;
// the feud modal's close forgets the lineup's after-leave action and lets its tweens play.
TEST_F(FightClubFeud, TheRulesOverTheLineupKeepItsBucketsStillForOneReturn) {
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    // Adds up the counts stored in the buckets rather than the racers in the lineup, so a skipped
    // recount shows as an old number.
    auto counted = [screen] {
        int n = 0;
        for (const auto& bucket : screen->mBucketData.buckets) {
            n += bucket.wrestlerCount;
        }
        return n;
    };
    const int before = counted();
    screen->PlaceInLineup(2, b);
    // The pause is good for one focus. The first OnFocus uses it up, so the second one recounts
    // and finds the racer placed above.
    FactionFeudModalsScript::Lineup().pauseBuckets();
    screen->OnFocus();
    EXPECT_EQ(counted(), before) << "the paused return keeps the buckets";
    screen->OnFocus();
    EXPECT_EQ(counted(), before + 1) << "the next return counts again";

    // An empty action is enough, since the check is whether one is still registered after the
    // modal closes.
    FightClubController::onPostLeaveActionWithType() = [](MenuType, const UIScreen::InfoPtr&) {};
    screen->PreventTweens = true;
    FactionFeudModalsScript::Lineup().resetOnClose();
    EXPECT_FALSE(FightClubController::onPostLeaveActionWithType());
    EXPECT_FALSE(screen->PreventTweens);
}

// A return that keeps the buckets still redraws the power and the multipliers from them.
TEST_F(FightClubFeud, AReturnThatKeepsTheBucketsStillRedrawsThePowerAndMultipliers) {
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    const std::string power = std::to_string(screen->GetCurrentTotalTalent());
    // Blanked so that the texts checked below must have been written by the focus and cannot be
    // left over from opening.
    screen->val_FeudPower->SetText("");
    screen->val_CurrentMultiplier->SetText("");
    // Loaded after the screen opened, and its single band covers any talent used here, so "x2" can
    // come only from a fresh lookup on the return.
    TableRows::Reload(FactionFeudMultiplierDataManager::Instance(),
                      R"([{"TableID": "M", "MinTalent": 0, "MaxTalent": 99999, "Multiplier": 2.0}])");
    FactionFeudModalsScript::Lineup().pauseBuckets();
    screen->OnFocus();
    EXPECT_EQ(screen->val_FeudPower->text(), power);
    EXPECT_EQ(screen->val_CurrentMultiplier->text(), "x2");
    // The table is shared by the whole test run, so it is emptied again for the tests that follow.
    TableRows::Reload(FactionFeudMultiplierDataManager::Instance(), "[]");
}

TEST_F(FightClubFeud, InAMatchupTheOwnLineupIsLockedAndLeavesWithoutAsking) {
    FactionFeudMatchup pending;
    FactionFeudMember seat;
    seat.SetID("me");
    // A seat with nothing but the player's ID is enough: being among the matchup's members is what
    // locks the lineup.
    pending.members = {seat};
    FactionFeudManager::Instance().curPendingMatchup = pending;
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isViewOnly);
    EXPECT_EQ(Clickable(*screen), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(screen->saveButton->gameObject()->activeSelf());
    EXPECT_TRUE(screen->feudBattleHeader->activeSelf());
    EXPECT_FALSE(screen->talentBar->activeSelf()) << "the multiplier no longer changes";
    screen->navAway = true;
    screen->Back();
    Settle();
    // An empty stack shows both that the lineup has gone and that no question was opened in its
    // place.
    EXPECT_EQ(manager->TopScreen(), nullptr);
    EXPECT_TRUE(sent.empty());
}

// The header says whose lineup it is by the member's name (none for a member known by no name, as
// the player's roster being set up may be) and shows the war score, 0 while setting up; and
// none of a card's objects (tier, rewards, plays, simulation, help) show over a feud; the talent
// bar leads to the next multiplier.
TEST_F(FightClubFeud, TheHeaderSaysWhoseLineupItIsAndNoCardObjectShows) {
    // A copy of the player's record without its name. The ID stays "me", so the lineup still
    // counts as the player's own.
    FactionFeudMember nameless = me;
    nameless.name.clear();
    FactionFeudMember other;
    other.SetID("u2");
    other.name = "Rival";
    FactionFeudMember unnamed;
    unnamed.SetID("u3");
    struct Case {
        const FactionFeudMember* member;
        bool withWarScore;
        bool nameShown, warScoreShown;
    };
    for (const Case& c : {Case{&nameless, false, false, true}, Case{&me, true, true, true}, Case{&other, true, true, true},
                          Case{&unnamed, true, false, true}}) {
        SCOPED_TRACE(c.member->ID + (c.withWarScore ? " in a team" : " setting up"));
        // The push is built by hand because the usual opener passes a war score each time, and the
        // first case has to leave that key out altogether.
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(FightClubController::kFeudKey, feud);
        info->Add(FightClubController::kFeudMemberKey, *c.member);
        if (c.withWarScore) {
            info->Add(FightClubController::kFeudWarScoreKey, 120);
        }
        FightClubController::RegisterTemplate();
        manager->QueuePush(FightClubController::FEUD_PREFAB_NAME, info);
        Settle();
        auto* screen = dynamic_cast<FightClubController*>(manager->TopScreen());
        ASSERT_NE(screen, nullptr);
        // These checks look through the parents too, so a label that is active itself but sits in
        // a hidden group counts as hidden.
        EXPECT_EQ(screen->val_MemberName->gameObject()->activeInHierarchy(), c.nameShown);
        EXPECT_EQ(screen->val_WarScore->gameObject()->activeInHierarchy(), c.warScoreShown);
        EXPECT_EQ(screen->val_WarScore->text(), c.withWarScore ? "120" : "0");
        EXPECT_FALSE(screen->cardGroup->activeSelf());
        for (const Engine::Component* part : std::initializer_list<const Engine::Component*>{
                 screen->val_TierName.Get(), screen->val_MinTalent.Get(), screen->simEventButton.Get(),
                 screen->currentRewardParent.Get()}) {
            EXPECT_FALSE(part->gameObject()->activeInHierarchy()) << part->gameObject()->name;
        }
        // Auto-fill follows the ID and not the name: it shows for the nameless record of the
        // player and for the named one, but not for other members.
        EXPECT_EQ(screen->autoFillButton->gameObject()->activeInHierarchy(), c.member->ID == "me");
        EXPECT_TRUE(screen->talentBar->activeInHierarchy()) << "the bar to the next multiplier";
        manager->QueuePop();
        Settle();
    }
}

// The redraw compares the current phase with the one the lineup was opened in. While they are
// equal the screen stays; once they differ, the next redraw closes it.
TEST_F(FightClubFeud, APhaseChangeClosesTheLineupOnTheNextRedraw) {
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    screen->RedrawFactionFeudData();
    Settle();
    EXPECT_EQ(manager->TopScreen(), screen) << "same phase: still open";
    // Changing the state closes nothing by itself; the lineup goes on the redraw that follows.
    FactionFeudManager::Instance().curState = State::Brawling;
    screen->RedrawFactionFeudData();
    Settle();
    EXPECT_EQ(manager->TopScreen(), nullptr);
}

// A unified update asked for with RefreshUI redraws the lineup screen on top in the frame after
// its reply; one asked for with None does not.
TEST_F(FightClubFeud, AUnifiedUpdateRedrawsTheLineupOnTop) {
    using Flag = FactionFeudManager::Flag;
    FactionFeudLayouts::RegisterTemplates();
    FactionFeudManager& m = FactionFeudManager::Instance();
    for (const auto& [flag, closes] : {std::pair{Flag::RefreshUI, true}, std::pair{Flag::None, false}}) {
        // The first round ends in a brawl. Both matchups have to go and the state has to be worked
        // out again, or the second lineup would open already brawling and see no phase change.
        m.curAllianceMatchup.reset();
        m.curOpponentMatchup.reset();
        m.RefreshCurState();
        FightClubController* screen = Open(me);
        ASSERT_NE(screen, nullptr);
        // The flag is given with the request and takes effect after the reply, so the request has
        // to come before the parse below.
        m.UnifiedUpdate(flag);
        // The reply puts the team in a brawl: the lineup's phase has moved on.
        FactionFeudMatchup own, rival;
        own.teamID = "t1";
        own.isActive = true;
        rival.teamID = "t2";
        m.curAllianceMatchup = own;
        m.curOpponentMatchup = rival;
        // The reply is empty; the phase change comes from the two matchups set by hand just above.
        m.ParseUnifiedUpdate({});
        Settle();
        EXPECT_EQ(manager->TopScreen(), screen) << int(flag) << ": the reply itself draws nothing";
        m.isInitialized = true;
        // The frame after the reply: the state becomes Brawling here, and the redraw runs if it
        // was asked for.
        m.Update();
        ASSERT_EQ(m.curState, State::Brawling);
        Settle();
        EXPECT_EQ(manager->TopScreen() == nullptr, closes) << int(flag);
        // In the round without a redraw the lineup is still open, so the stack is emptied before
        // the next round.
        while (manager->TopScreen()) {
            manager->QueuePop();
            Settle();
        }
    }
    // The fixture's teardown clears just the send hook; this puts back all of them.
    FactionFeudManager::Hooks() = {};
}

TEST_F(FightClubFeud, AnActionRegisteredForTheLeaveRunsOnceInPlaceOfGoingBack) {
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    std::vector<MenuType> ran;
    FightClubController::onPostLeaveActionWithType() = [&](MenuType type, const UIScreen::InfoPtr&) { ran.push_back(type); };
    FightClubController::postLeaveActionType() = MenuType::Gacha;
    // The first Back hands control to the action and leaves the screen where it is. With the
    // registration spent, the second one goes back in the usual way.
    screen->Back();
    Settle();
    EXPECT_EQ(ran, (std::vector<MenuType>{MenuType::Gacha}));
    EXPECT_EQ(manager->TopScreen(), screen) << "the action decides where the player goes";
    EXPECT_FALSE(InputLock::IsLocked()) << "no lock is left behind, none is released that was not taken";
    screen->Back();
    Settle();
    EXPECT_EQ(ran.size(), 1u) << "the registration is spent";
    EXPECT_EQ(manager->TopScreen(), nullptr);
}

TEST_F(FightClubFeud, TheFeudTimerCountsToTheStartThenToTheEnd) {
    struct Case {
        double toStart, toEnd;
        const char* label;
        int seconds;
    };
    // Before the start the timer counts to it: 90 seconds. After the start it counts to the end
    // and drops the fraction, so 3600.7 gives 3600. With both times past it has no label and
    // stands at 0.
    for (const Case& c : {Case{90, 3690, "!!STARTS_IN", 90}, Case{-1, 3600.7, "!!ENDS", 3600}, Case{-10, -1, "", 0}}) {
        const auto t = FightClubController::FeudTimer(c.toStart, c.toEnd);
        EXPECT_EQ(t.label, c.label) << c.toStart;
        EXPECT_EQ(t.seconds, c.seconds) << c.toStart;
    }
}

TEST_F(FightClubFeud, TheMultiplierRowShowsTheNextStepOrTheTop) {
    // The second row has no upper limit, which makes it the top band for any talent from 1000 up.
    TableRows::Reload(FactionFeudMultiplierDataManager::Instance(),
                      R"([{"TableID": "M", "MinTalent": 0, "MaxTalent": 999, "Multiplier": 1.0},
                          {"TableID": "M", "MinTalent": 1000, "Multiplier": 1.5}])");
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    screen->UpdateFeudMultipliers(500);
    // (500 - 0) / (1000 - 0) is exactly 0.5. Measured to the row's own upper limit of 999 it would
    // be slightly more, and this check would fail.
    EXPECT_FLOAT_EQ(screen->progressFill->fillAmount(), 0.5f) << "half way from the row's least talent to the next row's";
    EXPECT_EQ(screen->val_CurrentMultiplier->text(), "x1");
    EXPECT_EQ(screen->val_NextMultiplier->text(), "x1.5");
    EXPECT_EQ(screen->val_NextPower->text(), "!!FF_NEXT_RWEARD_TIER_AT");
    screen->UpdateFeudMultipliers(5000);
    EXPECT_EQ(screen->val_CurrentMultiplier->text(), "x1.5");
    EXPECT_EQ(screen->val_NextMultiplier->text(), "x1.5") << "the top row shows its own multiplier twice";
    EXPECT_EQ(screen->val_NextPower->text(), "!!FF_TOP_REWARD_TIER");
    EXPECT_FLOAT_EQ(screen->progressFill->fillAmount(), 1.0f) << "the top row's bar is full";
    // At 5000 the marker stops at the right limit and does not run past the end of the bar.
    EXPECT_FLOAT_EQ(screen->talentMarker->anchoredPosition().x, screen->rightLimitMarker->anchoredPosition().x);
    TableRows::Reload(FactionFeudMultiplierDataManager::Instance(), "[]");
}

// Locked in a matchup, the fleet multiplier is the talent band's, whatever ticket the member
// joined with: the ticket's boost counts on the team's tiles, not here.
TEST_F(FightClubFeud, TheLockedLineupsFleetMultiplierIsTheTalentsBandAlone) {
    TableRows::Reload(FactionFeudMultiplierDataManager::Instance(),
                      R"([{"TableID": "M", "MinTalent": 0, "MaxTalent": 999, "Multiplier": 1.0},
                          {"TableID": "M", "MinTalent": 1000, "Multiplier": 1.5}])");
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "FactionToken"}, {"CurrencyID": "PlainToken"}])");
    TableRows::Reload(BoostDataManager::Instance(), R"([{"ID": "Boost_FeudToken", "Type": "Item",
                                                         "BuffType": "FF_Score_Abs", "BoostResultValue1": "0.5"}])");
    // This table joins a token to a boost by their IDs, so both have rows in the tables loaded
    // above. "PlainToken" is listed without a boost, for comparison.
    TableRows::Reload(FactionFeudTokenBoostsDataManager::Instance(),
                      R"([{"FactionFeudTokenID": "FactionToken", "BoostID": "Boost_FeudToken"},
                          {"FactionFeudTokenID": "PlainToken"}])");
    const struct {
        const char* token;
        int talent;
        const char* shown;
    } cases[] = {{"FactionToken", 300, "x1"},
                 {"FactionToken", 1200, "x1.5"},
                 {"PlainToken", 300, "x1"},
                 {"", 1200, "x1.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " " + std::to_string(c.talent));
        FactionFeudMatchup pending;
        FactionFeudMember seat;
        seat.SetID("me");
        pending.members = {seat};
        // The token map is optional and has to exist before an entry can be written to it. In the
        // case without a token it stays present but empty.
        pending.userIdsToTokenIds.emplace();
        if (*c.token) {
            (*pending.userIdsToTokenIds)["me"] = c.token;
        }
        FactionFeudManager::Instance().curPendingMatchup = pending;
        // This racer is shared by pointer with the player's record and is alone in the lineup, so
        // its talent is the lineup's total.
        a->Talent = c.talent;
        FightClubController* screen = Open(me);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->isViewOnly);
        EXPECT_EQ(screen->val_FleetMultiplier->text(), c.shown);
        // Checks the text against the table's own lookup as well, so the screen and the table
        // cannot disagree about the band.
        EXPECT_EQ(screen->val_FleetMultiplier->text(),
                  "x" + Engine::Format("{0}",
                                       FactionFeudMultiplierDataManager::Instance().GetMultiplier(c.talent)));
        screen->navAway = true;
        screen->Back();
        Settle();
    }
    TableRows::Reload(FactionFeudTokenBoostsDataManager::Instance(), "[]");
    TableRows::Reload(BoostDataManager::Instance(), "[]");
    TableRows::Reload(CurrencyDataManager::Instance(), "[]");
    TableRows::Reload(FactionFeudMultiplierDataManager::Instance(), "[]");
}

// The member tile under the buckets shows the member the lineup opened with, its own war score by
// the feud's phase (the header shows the score the feud screens passed).
TEST_F(FightClubFeud, TheMemberTileShowsTheMemberItOpenedWith) {
    for (const State phase : {State::Active, State::Brawling}) {
        SCOPED_TRACE(int(phase));
        FactionFeudMember other;
        other.SetID("u2");
        other.name = "Rival";
        // Differs from the 120 passed on opening, so a tile showing the header's score would be
        // noticed.
        other.warScore = 75;
        other.totalTalent = 520;
        other.wrestlerTeams = {{Racer("x", 500), nullptr}, {Racer("y", 20)}};
        // Both racers get the address of this local, so the lineup has to be popped before the
        // loop body ends, as it is below.
        CharacterData row; // a racer counts only with its character row
        other.wrestlerTeams[0][0]->Form = other.wrestlerTeams[1][0]->Form = &row;
        // Two racers count and one is standing, hence "1 / 2"; the null entry beside "x" is not
        // counted.
        other.wrestlerTeams[0][0]->StoreCurrentHPBase(40); // "y" is knocked out
        FactionFeudManager::Instance().curState = phase;
        FightClubController* screen = Open(other);
        ASSERT_NE(screen, nullptr);
        FactionFeudMemberTileScript* tile = screen->feudMemberTile.Get();
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->gameObject()->activeInHierarchy());
        ASSERT_TRUE(tile->Entry);
        EXPECT_EQ(tile->memberID, "u2");
        EXPECT_EQ(tile->Val_TalentScore->text(), "520");
        EXPECT_EQ(tile->Val_Superstars->text(), "!!SUPERSTARS: 1 / 2") << "racers standing of all";
        // The tile has two score labels and shows one at a time, chosen by the phase. Whichever
        // shows must read the member's own 75.
        const bool brawling = phase == State::Brawling;
        EXPECT_EQ(tile->Val_WarScore->gameObject()->activeInHierarchy(), brawling);
        EXPECT_EQ(tile->Val_FeudWarScore->gameObject()->activeInHierarchy(), !brawling);
        EXPECT_EQ((brawling ? tile->Val_WarScore : tile->Val_FeudWarScore)->text(), "75");
        EXPECT_EQ(screen->val_WarScore->text(), "120");
        manager->QueuePop();
        Settle();
    }
}

// Save and the second feud help button sound a click; both help buttons open the feud's rules.
TEST_F(FightClubFeud, SaveAndTheRulesButtonsSoundAndOpenWhatTheySay) {
    // Puts a probe screen under the feud modal's name, so the test sees which screen was pushed
    // and with what information, without the real modal.
    ScreensTest::RegisterScreen<ScreensTest::Probe<3>>("frontEnd_factionfeud_modals");
    TableRows::Reload(FactionFeudMultiplierDataManager::Instance(), "[]");
    FactionFeudMatchup pending;
    FactionFeudMember seat;
    seat.SetID("me");
    pending.members = {seat};
    // The second button sits in the battle header, which shows once the player is in a matchup.
    FactionFeudManager::Instance().curPendingMatchup = pending;
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->feudBattleHeader->activeInHierarchy());
    const struct {
        const char* path;
        // The first button is expected to make no sound, so its list is empty; the second plays
        // one clip.
        std::vector<std::string> heard;
    } buttons[] = {{"FeudGroup/FeudHelpButton", {}},
                   {"FeudGroup/FeudBattleHeader/FeudRulesButton", {OrvCore::OrvSoundPlayer::kClickClip2}}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.path);
        Engine::Transform* button = screen->transform()->Find(b.path);
        ASSERT_NE(button, nullptr);
        OrvCore::OrvSoundPlayer::ResetCounts();
        ASSERT_TRUE(Engine::Testing::Tap(button->gameObject()));
        EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), b.heard);
        Settle();
        ASSERT_NE(manager->TopScreen(), nullptr);
        EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, "frontEnd_factionfeud_modals");
        ASSERT_TRUE(manager->TopScreen()->InfoParam);
        // The two buttons differ in sound alone: both must pass the same modal mode.
        EXPECT_EQ(manager->TopScreen()->InfoParam->TryGet<int>("modalMode"), 13);
        manager->QueuePop();
        Settle();
        // The lineup has to be back on top, as the next button is looked up under the same screen.
        ASSERT_EQ(manager->TopScreen(), screen);
    }
}

} // namespace

namespace {

// The running feud's art shows as the lineup's logo, greyed beside it, and down the buckets'
// edges; a feud without art leaves them hidden, and a card opened next does not keep them.
TEST_F(FightClubFeud, TheFeudsArtShowsOnTheLogoAndTheBucketEdgesOnlyWhileItHasSome) {
    FightClubController* screen = Open(me);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->logoImage->gameObject()->activeSelf()) << "no art, no logo";
    for (const auto& edge : screen->bucketEdgeImages) {
        EXPECT_FALSE(edge->gameObject()->activeSelf());
    }
    // The lineup is closed before the art is set, so what shows afterwards comes from a new
    // opening.
    manager->QueuePop();
    Settle();

    // The manager and the fixture share this feud object, so the paths set here are seen by the
    // next lineup without storing the feud again.
    feud->battleHubOTAArt = "UI/Feuds/HubArt";
    feud->backgroundOTAArt = "UI/Feuds/Edge";
    screen = Open(me);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->logoImage->gameObject()->activeSelf());
    EXPECT_TRUE(screen->desaturatedLogoImage->gameObject()->activeSelf());
    // The grey tone is set on the image's own copy of the material, so the copy has to exist
    // before its saturation can be read.
    ASSERT_NE(screen->desaturatedLogoImage->materialCopy(), nullptr);
    EXPECT_FLOAT_EQ(screen->desaturatedLogoImage->materialCopy()->GetFloat("_Saturation"), 0.25f);
    for (const auto& edge : screen->bucketEdgeImages) {
        EXPECT_TRUE(edge->gameObject()->activeSelf());
    }
}

} // namespace
