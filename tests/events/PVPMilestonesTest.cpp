// The fame milestones read their reward mails from the "PVP" mailbox: the first mail of the
// milestone's index and the current tournament pays it, a mail of another tournament or without an
// index pays none, and a claim the server refuses is logged with its code and shown, the milestone
// left waiting. The hub's compact track is drawn from the same mails, and its claim is that claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/OrvLODManager.h"
#include "core/StackCountManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardTileScript.h"
#include "events/pvp/PVPMilestoneRewardsPanelLoader.h"
#include "ui/screens/ScreenLayout.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "server/bus/KQMultiplayer.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "gear/economy/RewardEntry.h"
#include "social/mail/MailManager.h"
#include "support/TableRows.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIPrefabs.h"

namespace {

using TableRows::Reload;

// Sets up tournament T with three milestones, a bus, a mailbox and a player record with default
// fame. Tests add mails and fame, then check what the hub, the tiles or the logged journey lines
// make of them. Much of this state is static or held by singletons, so SetUp rebuilds it and
// TearDown drops what could leak into the next test.
class PVPMilestones : public ::testing::Test {
protected:
    void SetUp() override {
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
        Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "A", "RankPointRangeStart": "0"}])");
        Reload(PVPLeaderboardRewardDataManager::Instance(),
               R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A"}])");
        // A "^" id continues the group of the row above, so F holds three milestones: index 0 at
        // 10 fame, index 1 at 30 and index 2 at 60. The fame_idx of a mail refers to these
        // positions.
        Reload(PVPMilestoneRewardDataManager::Instance(), R"([
            {"MilestoneID": "F", "FamePointRequired": "10", "MilestoneReward1": "HardCurrency:5"},
            {"MilestoneID": "^", "FamePointRequired": "30", "MilestoneReward1": "SoftCurrency:3"},
            {"MilestoneID": "^", "FamePointRequired": "60", "MilestoneReward1": "HardCurrency:20"}])");
        bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
        mail = Engine::GameObject::Create("Mail")->AddComponent<MailManager>();
        const auto dict = Engine::Json::Parse(
            R"({"TournamentID": "T", "LeaderboardRewardTable": "G", "MilestoneRewardTable": "F"})");
        bus->lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(dict.as_object());
        // The bus and the hub share one entry here; a test that needs them to disagree replaces
        // both.
        PVPHubController::Instance().ActiveTournament = bus->lastActiveTournamentEntry;
        // Fame() writes through this static pointer, so the record must exist before a test calls
        // it.
        OrvCore::KQMultiplayer::lastTournamentPlayerData = std::make_shared<QFTournamentPlayerData>();
        // The listener captures the fixture, so the token is kept for TearDown to unsubscribe
        // before the journey vector is destroyed.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        // Claim is static, and the tests' lambdas capture their own locals by reference. Those
        // locals are gone by now, so a lambda left in place would write to dead variables if a
        // later test claimed.
        PVPFameAwardCell::Claim = nullptr;
        PVPHubController::Instance().ActiveTournament.reset();
        OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
    }
    // Adds a mail to the PVP mailbox from a JSON record. The custom text is pasted in without
    // quotes, so it must be a complete JSON object and not a string.
    void Mail(const std::string& id, const std::string& custom, bool claimed) {
        mail->AddMail(MailManager::kPVP, Engine::Json::Parse(R"({"mail_id": ")" + id +
                                                             R"(", "src_name": "System", "custom_data": )" + custom +
                                                             R"(, "claimed": )" + (claimed ? "true" : "false") + "}")
                                             .as_object());
    }
    // Sets the fame on the shared record without any notice to a screen, so a test calls it before
    // it populates or draws.
    static void Fame(int fame) { OrvCore::KQMultiplayer::lastTournamentPlayerData->fame = fame; }

    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
    MailManager* mail = nullptr;
    std::vector<std::string> journey;
    std::uint64_t token = 0;
};

TEST_F(PVPMilestones, EachMilestoneIsPaidByTheFirstMailOfItsIndexAndTournament) {
    // This mail shares index 0 with the next one and is added first, so a lookup by index alone
    // would return it and fail the check on "zero".
    Mail("other", R"({"notify_id": "MilestoneReward", "fame_idx": 0, "tourney": "Old", "rewards": ["HardCurrency:5"]})",
         false);
    Mail("zero", R"({"notify_id": "MilestoneReward", "fame_idx": 0, "tourney": "T", "rewards": ["HardCurrency:5"]})",
         false);
    // No milestone can be matched to this mail, yet it names T and is unclaimed, so it is one of
    // the two mails the badge count at the end includes; "zero" is the other.
    Mail("noindex", R"({"notify_id": "MilestoneReward", "tourney": "T", "rewards": ["SoftCurrency:3"]})", false);
    Mail("one", R"({"notify_id": "MilestoneReward", "fame_idx": 1, "tourney": "T", "rewards": ["SoftCurrency:3"]})",
         true);
    // The capture starts after the mails were added, so the message about the missing index has to
    // come from the lookups below, not from adding the mail.
    Engine::LogCapture log;
    ASSERT_TRUE(PVPHubController::GetMilestoneMail(0));
    EXPECT_EQ(PVPHubController::GetMilestoneMail(0)->Id, "zero") << "another tournament's mail pays nothing here";
    EXPECT_EQ(PVPHubController::GetMilestoneMail(1)->Id, "one");
    EXPECT_FALSE(PVPHubController::GetMilestoneMail(2)) << "a mail without fame_idx pays no milestone";
    EXPECT_TRUE(log.Contains("PVP milestone mail noindex has no fame_idx"));

    const struct {
        int fame;
        std::vector<int> unclaimed;
    } cases[] = {
        {5, {}},   // nothing reached yet
        {10, {0}}, // reached, its mail waits
        {35, {0}}, // 1 is reached but its mail is claimed
        {70, {0}}, // 2 is reached but no mail pays it yet
    };
    // The mails stay the same and just the fame changes. Going from 5 to 10 adds milestone 0,
    // which also shows that the threshold is inclusive: 10 fame reaches the milestone that
    // requires 10.
    for (const auto& c : cases) {
        Fame(c.fame);
        EXPECT_EQ(PVPHubController::GetUnclaimedFameRewards(), c.unclaimed) << c.fame;
    }
    // The badge counts the tournament's unclaimed reward mails by their "tourney".
    EXPECT_EQ(mail->GetUnclaimedFameRewards(), 2);
}

// The milestones belong to the tournament the bus last received, even while the hub still holds
// another one (an earlier tournament, before the hub is entered again).
TEST_F(PVPMilestones, TheMilestonesFollowTheBussLastTournamentNotTheHubs) {
    // H is a second group with a single milestone at 5 fame, so the number of cells on the screen
    // tells which tournament's table was read.
    Reload(PVPMilestoneRewardDataManager::Instance(), R"([
        {"MilestoneID": "F", "FamePointRequired": "10", "MilestoneReward1": "HardCurrency:5"},
        {"MilestoneID": "^", "FamePointRequired": "30", "MilestoneReward1": "SoftCurrency:3"},
        {"MilestoneID": "^", "FamePointRequired": "60", "MilestoneReward1": "HardCurrency:20"},
        {"MilestoneID": "H", "FamePointRequired": "5", "MilestoneReward1": "HardCurrency:1"}])");
    const auto entry = [](const char* json) {
        return std::make_shared<PVPTournamentEntry>(Engine::Json::Parse(json).as_object());
    };
    bus->lastActiveTournamentEntry =
        entry(R"({"TournamentID": "T", "LeaderboardRewardTable": "G", "MilestoneRewardTable": "F"})");
    PVPHubController::Instance().ActiveTournament =
        entry(R"({"TournamentID": "Old", "LeaderboardRewardTable": "G", "MilestoneRewardTable": "H"})");
    // Both mails are for index 0 and the one for Old comes first, so the tournament id alone
    // decides which is returned.
    Mail("old", R"({"notify_id": "MilestoneReward", "fame_idx": 0, "tourney": "Old"})", false);
    Mail("new", R"({"notify_id": "MilestoneReward", "fame_idx": 0, "tourney": "T"})", false);
    // 12 fame reaches the first milestone of both groups (10 in F, 5 in H), so the fame cannot
    // hide a mix-up between the tournaments.
    Fame(12);
    ASSERT_TRUE(PVPHubController::GetMilestoneMail(0));
    EXPECT_EQ(PVPHubController::GetMilestoneMail(0)->Id, "new");
    EXPECT_EQ(PVPHubController::GetUnclaimedFameRewards(), (std::vector<int>{0}));

    // The templates are registered first because the screen is then loaded by its path.
    PVPScreens::RegisterTemplates();
    Engine::GameObject* made = Engine::Instantiate(
        Engine::Resources::Load(UIPrefabs::Paths.at(PVPMilestoneRewardController::PREFAB_NAME)));
    auto* screen = made ? made->GetComponent<PVPMilestoneRewardController>() : nullptr;
    ASSERT_NE(screen, nullptr);
    screen->Populate();
    ASSERT_EQ(screen->mEntryCellList.size(), 3u) << "the group of T (10, 30, 60), not Old's single 5";
    // The list runs from the highest milestone down, so back() is index 0, the one that needs 10
    // fame.
    EXPECT_EQ(screen->mEntryCellList.back()->Entry->FamePointRequired, 10);
    ASSERT_TRUE(screen->mEntryCellList.back()->RewardMailData);
    EXPECT_EQ(screen->mEntryCellList.back()->RewardMailData->Id, "new");
    Engine::Object::Destroy(made);
    world.Step();
}

// A tile's prize template gets the post-load fix-ups when the tile is made: on a low-end device
// its "DestroyInLow" parts are off before any prize is copied from it.
TEST_F(PVPMilestones, ATileFixesUpItsPrizeTemplateWhenItIsMade) {
    // Forces the static low-end flag for this test and puts the earlier value back on every way
    // out. The member initializer saves that value before the constructor body overwrites it.
    struct LowEnd {
        bool was = OrvCore::OrvLODManager::forceLowEndDevice;
        LowEnd() { OrvCore::OrvLODManager::forceLowEndDevice = true; }
        ~LowEnd() { OrvCore::OrvLODManager::forceLowEndDevice = was; }
    } lowEnd;
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    PVPMilestoneRewardTileScript* row = PVPMilestoneRewardTileScript::BuildTemplate(holder->transform(), 170);
    Engine::GameObject* prize = Engine::GameObject::Create("Prize");
    Engine::GameObject* glow = Engine::GameObject::Create("Glow");
    glow->transform()->SetParent(prize->transform());
    glow->tag = "DestroyInLow";
    // The prize is linked to the row by reference and stays outside the row's own objects.
    row->AwardTilePrefab.Reset(prize);
    EXPECT_TRUE(glow->activeSelf()) << "the template row was never made live";
    // The template row is hidden and so is its copy; the fix-up waits until SetActive(true) below
    // makes the copy live.
    Engine::GameObject* copy = Engine::Instantiate(row->gameObject(), holder->transform());
    EXPECT_TRUE(glow->activeSelf()) << "a hidden copy is not made yet";
    copy->SetActive(true);
    EXPECT_FALSE(glow->activeSelf());
    // The copied tile still points at the original prize and not at a clone, which is why the
    // change shows on the original's glow.
    EXPECT_EQ(copy->GetComponent<PVPMilestoneRewardTileScript>()->AwardTilePrefab.Get(), prize);
    Engine::Object::Destroy(holder);
    // The prize was never put under the holder, so destroying the holder would not take it along.
    Engine::Object::Destroy(prize);
    world.Step();
}

TEST_F(PVPMilestones, TheHubsBadgeFollowsTheMilestoneMailsAsTheyComeAndAreClaimed) {
    auto* holder = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    // Settings and stack counts live outside the world, so they are put to known values here and
    // cleared again at the end of the test.
    Engine::SettingsStore::DeleteKey(PVPHubPanel::PVP_NEW_TOURNAMENT);
    Engine::SettingsStore::SetString(PVPHubPanel::PVP_LAST_TOURNAMENT, "");
    StackCountManager::Instance().Set(StackCountType::Stack_PVP, 0);
    // 35 fame reaches the milestones at 10 and 30, so a mail for index 0 and one for index 1 can
    // both count.
    Fame(35);
    const auto custom = [](int index) {
        return Engine::Json::Parse(R"({"notify_id": "MilestoneReward", "tourney": "T", "fame_idx": )" +
                                   std::to_string(index) + "}")
            .as_object();
    };
    // The test never asks for a recount: adding, reading and deleting a mail must each bring the
    // badge up to date by themselves.
    mail->NewMail("m0", MailManager::kPVP, false, "", 1, custom(0));
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_PVP), 1) << "a pushed milestone mail";
    mail->NewMail("m1", MailManager::kPVP, false, "", 2, custom(1));
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_PVP), 2);
    const auto first = mail->GetMail("m0");
    ASSERT_TRUE(first);
    // The flag is set on the mail the mailbox holds, before ReadMail, so the count taken
    // afterwards sees a claimed mail.
    first->IsClaimed = true;
    mail->ReadMail(first);
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_PVP), 1) << "the claimed one no longer counts";
    // This mail was never claimed; its milestone leaves the badge because no mail is left to pay
    // it.
    mail->DeleteMail(mail->GetMail("m1"));
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::Stack_PVP), 0);
    StackCountManager::Instance().Set(StackCountType::Stack_PVP, 0);
    Engine::SettingsStore::DeleteKey(PVPHubPanel::PVP_LAST_TOURNAMENT);
    Engine::Object::Destroy(holder->gameObject());
    world.Step();
}

TEST_F(PVPMilestones, ARefusedClaimIsLoggedWithItsCodeAndShownAndAGrantIsLogged) {
    // The popup controller is built before the claim so that the server error has somewhere to be
    // shown or queued.
    auto* popups = PopupLayouts::BuildSimplePopup();
    int asked = -1;
    bool grant = false;
    // Replaces the claim's trip to the server and answers at once. It captures grant by reference,
    // so changing that variable later changes the answer without setting a new function.
    PVPFameAwardCell::Claim = [&](int index, std::function<void(bool, int)> done) {
        asked = index;
        done(grant, grant ? 0 : -3020);
    };
    PVPFameAwardCell::ClaimMilestone(1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(journey.back(), "pvp milestone 1 claim failed -3020");
    // The server's error is on show or waiting its turn.
    std::vector<OrvCore::PopupHandle> raised = popups->Waiting(OrvCore::PopupPriority::ServerError);
    // Waiting() gives the queued popups, so the one on show is added by hand. That handle may be
    // null when nothing is shown, which the search below allows for.
    raised.push_back(popups->currentPopupData());
    EXPECT_TRUE(std::any_of(raised.begin(), raised.end(),
                            [](const auto& popup) { return popup && popup->Title == "!!SERVER_ERROR"; }));

    // From here the same function answers true with code 0 in place of -3020.
    grant = true;
    PVPFameAwardCell::ClaimMilestone(0);
    EXPECT_EQ(journey.back(), "pvp milestone 0 claim ok");
}

TEST_F(PVPMilestones, WithoutItsMailAMilestoneCannotBeClaimed) {
    // 10 fame does reach milestone 0, so the missing mail is the one thing that can stop this
    // claim.
    Fame(10);
    std::vector<std::pair<bool, int>> answers;
    // The answer arrives before the call returns, exactly once, as false with code 0. A caller
    // must therefore judge by the bool: a code of 0 does not mean success.
    PVPHubController::ClaimFameMilestone(0, [&](bool ok, int code) { answers.emplace_back(ok, code); });
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int>>{{false, 0}})) << "no reward mail: refused at once";
}

TEST_F(PVPMilestones, AClaimWhoseMailHasGoneGivesTheTileItsButtonBack) {
    Mail("one", R"({"notify_id": "MilestoneReward", "fame_idx": 0, "tourney": "T"})", false);
    // 20 fame reaches index 0 but not index 1 at 30, so one tile has a claim to offer.
    Fame(20);
    PVPScreens::RegisterTemplates();
    Engine::GameObject* made = Engine::Instantiate(
        Engine::Resources::Load(UIPrefabs::Paths.at(PVPMilestoneRewardController::PREFAB_NAME)));
    auto* screen = made ? made->GetComponent<PVPMilestoneRewardController>() : nullptr;
    ASSERT_NE(screen, nullptr);
    screen->Populate();
    PVPMilestoneRewardTileScript* tile = nullptr;
    // The list shows the highest milestone first, so the tile is picked by its index and not by
    // its place among the views.
    for (Engine::GameObject* view : screen->Scroller->GetActiveCells()) {
        auto* shown = view->GetComponent<PVPMilestoneRewardTileScript>();
        if (shown->index() == 0) {
            tile = shown;
        }
    }
    ASSERT_NE(tile, nullptr);
    // The button must be showing before the click, or its presence afterwards would prove nothing.
    ASSERT_TRUE(tile->ClaimGroup->activeSelf());
    // The mail goes (another device claimed it) while the tile still holds it.
    mail->DeleteMail(mail->GetMail("one"));
    // No Claim function is set by this test, so the click runs into the missing mail and fails
    // with 0, the same answer a direct claim without a mail gets.
    tile->OnClaimClick();
    EXPECT_EQ(journey.back(), "pvp milestone 0 claim failed 0");
    EXPECT_TRUE(tile->ClaimGroup->activeSelf()) << "the claim was answered, so the button is back";
    // A failed claim must not mark the tile as claimed, or the tile could not be tried again.
    EXPECT_FALSE(tile->mIsClaimed);
    Engine::Object::Destroy(made);
    world.Step();
}

TEST_F(PVPMilestones, TheHubsTrackShowsTheFirstUnclaimedMilestoneAndClaimsItsMail) {
    PVPScreens::RegisterTemplates();
    Engine::GameObject* hub =
        Engine::Instantiate(Engine::Resources::Load(UIPrefabs::Paths.at(PVPHubPanel::PREFAB_NAME)));
    ASSERT_NE(hub, nullptr);
    auto* panel = hub->GetComponent<PVPHubPanel>();
    MilestoneRewardTrack* track = panel->milestoneRewardTrack.Get();
    ASSERT_NE(track, nullptr);
    // Index 0 is already claimed and index 1 waits, so the track should pass over the first node
    // and offer the second.
    Mail("zero", R"({"notify_id": "MilestoneReward", "fame_idx": 0, "tourney": "T"})", true);
    Mail("one", R"({"notify_id": "MilestoneReward", "fame_idx": 1, "tourney": "T"})", false);
    Fame(35);
    // The mails and the fame were set after the hub was made, so the track has to be drawn again
    // to take them in.
    panel->DrawMilestoneTrack();
    ASSERT_EQ(track->nodeData.size(), 3u);
    // These are references into the track's nodes, and second is read once more after the claim,
    // so they rely on the refusal leaving the nodes in place.
    const auto& first = *track->nodeData[0];
    const auto& second = *track->nodeData[1];
    const auto& third = *track->nodeData[2];
    // A claimed milestone must not be claimable as well, even though 35 fame is past its 10.
    EXPECT_TRUE(first.isClaimed && !first.isClaimable);
    EXPECT_TRUE(second.isClaimable && second.isPVP);
    EXPECT_EQ(second.milestoneIndex, 1);
    EXPECT_EQ(second.pointValue, 30);
    ASSERT_TRUE(second.mailData);
    EXPECT_EQ(second.mailData->Id, "one");
    EXPECT_FALSE(third.isClaimable || third.mailData) << "60 fame not reached, no mail";
    // This compares addresses: the collect tile must show the very node held by the track, so that
    // both see the same state.
    EXPECT_EQ(track->currentCollectReward->nodeData.get(), track->nodeData[1].get());
    EXPECT_TRUE(track->claimButton->gameObject()->activeSelf());

    int asked = -1;
    // The track's button goes through the same static Claim as the tiles of the rewards screen,
    // which is why a lambda set here catches it.
    PVPFameAwardCell::Claim = [&](int index, std::function<void(bool, int)> done) {
        asked = index;
        done(false, -3020);
    };
    track->OnClickClaim();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(journey.back(), "pvp milestone 1 claim failed -3020");
    EXPECT_FALSE(second.isClaimed) << "a refusal leaves the milestone waiting";
    Engine::Object::Destroy(hub);
    world.Step();
}

// The fame rewards screen lists the tournament's milestones, the highest first, for a player with
// a PVP record; without one the list stays empty.
TEST_F(PVPMilestones, TheFameRewardsListNeedsThePlayersRecord) {
    PVPScreens::RegisterTemplates();
    Engine::GameObject* made = Engine::Instantiate(
        Engine::Resources::Load(UIPrefabs::Paths.at(PVPMilestoneRewardController::PREFAB_NAME)));
    auto* screen = made ? made->GetComponent<PVPMilestoneRewardController>() : nullptr;
    ASSERT_NE(screen, nullptr);
    Fame(35);
    screen->Populate();
    ASSERT_EQ(screen->mEntryCellList.size(), 3u);
    // Cells are listed from the top while index still counts from the lowest milestone, so the
    // first of three cells has index 2.
    EXPECT_EQ(screen->mEntryCellList.front()->index, 2);
    // Milestones 0 and 1 are reached at 35 fame but have no mail to claim, so the focus falls on
    // the first one not yet reached, index 2.
    EXPECT_EQ(screen->mFocusedTileIndex, 2) << "nothing to claim: the next milestone, 60 fame";
    EXPECT_EQ(journey.back(), "pvp milestones fame 35 focus 2 claim none");
    // Populating again without the record must clear the cells of the first pass, and -1 then
    // stands for no focus.
    OrvCore::KQMultiplayer::lastTournamentPlayerData.reset();
    screen->Populate();
    EXPECT_TRUE(screen->mEntryCellList.empty());
    EXPECT_EQ(screen->mFocusedTileIndex, -1);
    Engine::Object::Destroy(made);
    world.Step();
}

// The loader makes the panel once under itself; a hide of its menu lets the loader's hide play
// out before the panel goes.
TEST_F(PVPMilestones, ThePanelLoaderMakesThePanelOnceAndDropsItOnceItsHideHasPlayed) {
    PVPScreens::RegisterTemplates();
    auto* loader = Engine::GameObject::Create("Loader")->AddComponent<PVPMilestoneRewardsPanelLoader>();
    EXPECT_FALSE(loader->HasController());
    PVPMilestoneRewardController* panel = loader->GetController();
    ASSERT_NE(panel, nullptr);
    // A second call returns the same pointer, so callers may ask repeatedly without making another
    // panel.
    EXPECT_EQ(loader->GetController(), panel) << "made once";
    EXPECT_EQ(panel->transform()->parent(), loader->transform());
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    Engine::GameObject* part = ScreenLayout::Box("Part", holder->transform(), {0, 0}, {10, 10});
    // The fade acts on a part outside the loader, so the tween does not depend on the panel that
    // is about to go.
    loader->mHideTween.Reset(ScreenLayout::Fade(part, holder->transform(), "Hide", false, 0.5f, false));
    // The tween is already playing when the menu's hide is called, so the loader has something to
    // wait for.
    loader->mHideTween->Play();
    loader->MenuHideFunc();
    // The checks fall on both sides of the hide's end: at 0.3 seconds it still plays, and after
    // 0.8 seconds in total it is over and the panel is gone.
    world.StepSeconds(0.3f);
    EXPECT_TRUE(loader->HasController()) << "the hide still plays";
    world.StepSeconds(0.5f);
    EXPECT_FALSE(loader->HasController());
    EXPECT_FALSE(loader->PVPMilestoneRewardOpen());
    EXPECT_NE(loader->GetController(), nullptr) << "made again when asked again";
    // With no hide playing, a direct destroy drops the panel at once, without a step of the world
    // in between.
    loader->DestroyController();
    EXPECT_FALSE(loader->HasController());
    world.Step();
}

// Only the focused milestone (the lowest reward mail waiting) offers its claim; each claim moves
// the focus up one, and a link to a milestone centres the one above it.
TEST_F(PVPMilestones, OnlyTheFocusedMilestoneOffersItsClaimAndAClaimMovesTheFocusUp) {
    Reload(PVPMilestoneRewardDataManager::Instance(), R"([
        {"MilestoneID": "F", "FamePointRequired": "100", "MilestoneReward1": "HardCurrency:5"},
        {"MilestoneID": "^", "FamePointRequired": "200", "MilestoneReward1": "SoftCurrency:3"},
        {"MilestoneID": "^", "FamePointRequired": "300", "MilestoneReward1": "HardCurrency:20"}])");
    const auto dict = Engine::Json::Parse(
        R"({"TournamentID": "T", "LeaderboardRewardTable": "G", "MilestoneRewardTable": "F"})");
    // The tournament is built again after the reload, so nothing in it comes from the rows that
    // SetUp loaded.
    bus->lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(dict.as_object());
    PVPHubController::Instance().ActiveTournament = bus->lastActiveTournamentEntry;
    Mail("zero", R"({"notify_id": "MilestoneReward", "fame_idx": 0, "tourney": "T"})", true);
    Mail("one", R"({"notify_id": "MilestoneReward", "fame_idx": 1, "tourney": "T"})", false);
    // 250 fame reaches 100 and 200 but not 300. With index 0 already claimed, index 1 is the
    // lowest with a waiting mail and takes the focus.
    Fame(250);
    PVPScreens::RegisterTemplates();
    Engine::GameObject* made = Engine::Instantiate(
        Engine::Resources::Load(UIPrefabs::Paths.at(PVPMilestoneRewardController::PREFAB_NAME)));
    auto* screen = made ? made->GetComponent<PVPMilestoneRewardController>() : nullptr;
    ASSERT_NE(screen, nullptr);
    screen->Populate();
    std::vector<int> order;
    for (const auto& cell : screen->mEntryCellList) {
        order.push_back(cell->Entry->FamePointRequired);
    }
    EXPECT_EQ(order, (std::vector<int>{300, 200, 100}));
    EXPECT_EQ(journey.back(), "pvp milestones fame 250 focus 1 claim 1");
    // Collects the visible tiles by milestone index, since the views come in list order with the
    // highest first. The map holds plain pointers, good for as long as the tiles exist.
    const auto tiles = [&] {
        std::map<int, PVPMilestoneRewardTileScript*> shown;
        for (Engine::GameObject* view : screen->Scroller->GetActiveCells()) {
            auto* tile = view->GetComponent<PVPMilestoneRewardTileScript>();
            shown[tile->index()] = tile;
        }
        return shown;
    };
    // The map is taken once and used again after the claim, so the claim has to update these same
    // tiles and not replace them with new ones.
    auto shown = tiles();
    ASSERT_EQ(shown.size(), 3u);
    // With the focus on 1, index 2 is the next milestone and offers nothing, index 1 alone shows
    // the claim, and index 0 is claimed and neither focused nor next.
    const struct {
        int index;
        bool focused, next, claimShown, claimed;
    } before[] = {{2, false, true, false, false}, {1, true, false, true, false}, {0, false, false, false, true}};
    for (const auto& c : before) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(shown[c.index]->mIsFocused, c.focused);
        EXPECT_EQ(shown[c.index]->mIsNext, c.next);
        EXPECT_EQ(shown[c.index]->ClaimGroup->activeSelf(), c.claimShown);
        EXPECT_EQ(shown[c.index]->mIsClaimed, c.claimed);
    }

    std::vector<int> asked;
    // The success is answered inside the click, so the tiles and the focus can be checked as soon
    // as OnClaimClick returns.
    PVPFameAwardCell::Claim = [&](int index, std::function<void(bool, int)> done) {
        asked.push_back(index);
        done(true, 0);
    };
    // This calls the handler directly, past the hidden button, so the tile itself has to turn down
    // the click.
    shown[2]->OnClaimClick();
    EXPECT_TRUE(asked.empty()) << "an unfocused milestone offers no claim";
    shown[1]->OnClaimClick();
    EXPECT_EQ(asked, (std::vector<int>{1}));
    // The last line logged is the list's own and not the claim's, so the focus is worked out again
    // after the claim has been reported. Index 2 gets it although its 300 fame is not reached, and
    // there is nothing to claim.
    EXPECT_EQ(journey.back(), "pvp milestones fame 250 focus 2 claim none");
    EXPECT_TRUE(shown[1]->mIsClaimed);
    EXPECT_FALSE(shown[1]->ClaimGroup->activeSelf());
    EXPECT_TRUE(shown[2]->mIsFocused);
    EXPECT_FALSE(shown[2]->ClaimGroup->activeSelf()) << "300 fame not reached, no mail";
    // The tile is no longer focused and is marked as claimed, so a second click must not send the
    // claim again.
    shown[1]->OnClaimClick();
    EXPECT_EQ(asked.size(), 1u) << "claimed once";

    // The argument is an amount of fame, not an index: 200 belongs to index 1, and the list
    // centres index 2, one above.
    EXPECT_TRUE(screen->StartCenteringCell(200));
    EXPECT_EQ(screen->centredIndex, 2) << "the milestone above comes into view with it";
    EXPECT_EQ(journey.back(), "pvp milestones centred 2");
    // The amount has to match a milestone exactly. 250 is the player's fame but lies between 200
    // and 300, so nothing is centred and the call returns false.
    EXPECT_FALSE(screen->StartCenteringCell(250));
    Engine::Object::Destroy(made);
    world.Step();
}

// A reward reads as its item's name and amount; an item whose row names it not shows only the
// amount, never its id.
TEST_F(PVPMilestones, ARewardReadsAsItsItemsNameAndAmount) {
    // Just one of the two rows gets a name, so the two labels below cover an item with a name and
    // one without.
    Reload(CurrencyDataManager::Instance(),
           R"([{"CurrencyID": "SoftCurrency", "CurrencyName": "Coins"}, {"CurrencyID": "HardCurrency"}])");
    // The reward text is an id and an amount split by a colon: the id finds the row whose name is
    // Coins, and the 200 becomes x200.
    EXPECT_EQ(PVPFameAwardCell::RewardLabel(RewardEntry("SoftCurrency:200")), "Coins x200");
    EXPECT_EQ(PVPFameAwardCell::RewardLabel(RewardEntry("HardCurrency:20")), "x20");
}

} // namespace
