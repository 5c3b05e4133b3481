// The event details screen: the header from the record the player last saw, the milestone nodes
// around the next claimable rung, the countdown that leaves the screen when the event ends, and
// the leaderboard rows with the player's own row found by user id.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/OrvResourceManager.h"
#include "core/RJUtils.h"
#include "core/data/Language.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEEventDetailsController.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatScreen.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

using Engine::DateTime;
using OrvCore::OrvLocalization;
using TableRows::Reload;

// The text must hold a JSON array. The result is a copy, since the parsed value is gone when the
// function returns.
Engine::Json::Array List(const char* text) {
    return Engine::Json::Parse(text).as_array();
}

RBEEntry Row(std::string name, std::string id, int rank = 0, int score = 0) {
    RBEEntry row;
    row.UserName = std::move(name);
    row.UserId = std::move(id);
    row.Rank = rank;
    row.Score = score;
    return row;
}

// The nodes as one letter each: C claimed, + claimable, . neither.
std::string Marks(const std::vector<std::shared_ptr<MilestoneRewardTrackNodeData>>& nodes) {
    std::string marks;
    for (const auto& node : nodes) {
        // A node both claimed and claimable gives '!'. No expected string contains it, so that
        // contradiction fails the comparison instead of hiding behind one of the two letters.
        marks += node->isClaimed ? (node->isClaimable ? '!' : 'C') : (node->isClaimable ? '+' : '.');
    }
    return marks;
}

// The English texts of the sample data for one test.
struct EnglishTexts {
    // Member initialisers run before the constructor's body, so this holds the folder from before
    // the change. Tests that compare literal English words need this guard; the others compare
    // against OrvLocalization::Get and work with any texts.
    std::string savedFolder = Engine::TextAssets::Folder();
    EnglishTexts() {
        // The language is reset first, then the folder and the device language are set, and the
        // switch comes last so that it reads from the new folder. Switching earlier would load
        // from the old one.
        Language::Reset();
        Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
        Engine::DeviceLanguage::SetOverride("English", "en");
        Language::SwitchLanguage(LanguageCode::EN);
    }
    ~EnglishTexts() {
        Language::Reset();
        Engine::DeviceLanguage::ClearOverride();
        Engine::TextAssets::SetFolder(savedFolder);
    }
};

// The screen runs on its real template, with two clocks the tests move by hand. At the start Rally
// has three seconds left, Feud two days, and Old ended a month ago. The fixture's lines list
// gathers the whole journey log, in which tests look for header, toast and claim lines.
class RBEDetails : public ::testing::Test {
protected:
    void SetUp() override {
        // The source reads the member on each call, so a test moves the clock by changing it. The
        // server time is kept apart and has to be updated along with it.
        DateTime::SetUtcNowSource([this] { return now; });
        OrvCore::RJUtils::UpdateServerTime(now);
        // The manager holds records in memory and also in the settings store. Both are cleared, or
        // a record presented in one test would count as already seen in the next.
        RBEManager::Reset();
        for (const char* key : {RBEManager::presentedRBEKey, RBEManager::analyticsResportedRBEKey,
                                RBEManager::shownRBEStackKey}) {
            Engine::SettingsStore::DeleteKey(key);
        }
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}])");
        // One ladder with rungs 11, 12 and 13 at 100, 200 and 300 points. The tests name rungs by
        // these IDs in the claimable lists and reach them by score.
        Reload(RBEMilestoneDataManager::Instance(), R"([
            {"RBEMilestoneID": "L", "ID": "11", "MilestonePoints": 100, "MilestoneRewards": "SoftCurrency:100"},
            {"RBEMilestoneID": "L", "ID": "12", "MilestonePoints": 200, "MilestoneRewards": "SoftCurrency:200"},
            {"RBEMilestoneID": "L", "ID": "13", "MilestonePoints": 300, "MilestoneRewards": "SoftCurrency:300"}])");
        // Both segments lead to the same ladder, so which one was picked shows in SegmentID and
        // not in the nodes.
        Reload(RBESegmentDataManager::Instance(), R"([
            {"SegmentGroup": "S", "SegmentsID": "S1", "Milestone": "L"},
            {"SegmentGroup": "S", "SegmentsID": "S2", "Milestone": "L"}])");
        manager().ParseRBEEvents(List(R"([
            {"EventID": "Rally", "EventType": "Individual", "EventName": "!!RBE_RALLY_NAME", "RBESegmentGroup": "S",
             "StartTime": "2026-12-01 12:00:00", "EndTime": "2026-12-02 12:00:03"},
            {"EventID": "Feud", "EventType": "Faction", "RBESegmentGroup": "S",
             "StartTime": "2026-12-01 12:00:00", "EndTime": "2026-12-04 12:00:00"},
            {"EventID": "Old", "EventType": "Individual", "RBESegmentGroup": "S",
             "StartTime": "2026-11-01 12:00:00", "EndTime": "2026-11-04 12:00:00"}])"));

        auto* managers = Engine::GameObject::Create("Managers");
        auto* player = managers->AddComponent<PlayerInfoScript>();
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        // The server's name is the one shown and matched; the saved profile names are not.
        player->SaveData.PlayerData->Name = "Rook";
        player->SaveData.PlayerData->PlayerName = "Rook-profile";
        player->SaveData.PlayerData->MultiplayerPlayerName = "Rook-multiplayer";
        managers->AddComponent<SessionManager>()->session = std::make_unique<Session>();
        // This is the id the player's own leaderboard row is recognised by.
        SessionManager::Instance()->session->PlayerID = "u-me";

        RBEEventDetailsController::RegisterTemplate();
        Engine::GameObject* made = Engine::Instantiate(Engine::Resources::Load(RBEEventDetailsController::kTemplatePath));
        // A failed load ends in the ASSERT below instead of a null dereference.
        screen = made ? made->GetComponent<RBEEventDetailsController>() : nullptr;
        ASSERT_NE(screen, nullptr);
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        // This subscription and the clock source both capture the fixture, so both must be let go
        // here, before it is destroyed.
        Engine::Journey::lineLogged().Unsubscribe(token);
        Engine::Resources::UnregisterTemplate(RBEEventDetailsController::kTemplatePath);
        RBEManager::Reset();
        DateTime::SetUtcNowSource({});
    }
    static RBEManager& manager() { return RBEManager::Instance(); }
    // Searches the events parsed in SetUp. An unknown id is recorded as a failure and gives null,
    // since a helper that returns a value cannot use ASSERT.
    std::shared_ptr<RBEEventData> Event(const std::string& id) {
        for (const auto& event : manager().lastRBEEvents) {
            if (event->ID() == id) {
                return event;
            }
        }
        ADD_FAILURE() << "no event " << id;
        return nullptr;
    }
    // Sets the current records as the server would send them. The record the player last saw stays
    // as it was until a test saves it.
    void Progress(const char* list) { manager().ParseRBEProgress(List(list), false); }

    // Rally ends at 12:00:03 on this day, so the five seconds some tests add take the clock to
    // 12:00:05, past the end.
    DateTime now{2026, 12, 2, 12, 0, 0, Engine::DateTimeKind::Utc};
    Engine::Testing::World world;
    RBEEventDetailsController* screen = nullptr;
    std::vector<std::string> lines;
    Engine::SubscriptionToken token;
};

} // namespace

// The lowest claimable rung splits the track. With [12] and 250 points, rung 11 lies before it and
// shows C, rung 12 needs 200 and shows +, and rung 13 needs 300 and shows a dot. Reaching a
// threshold exactly is enough: with 300 points rung 13 is claimable.
TEST_F(RBEDetails, TheMilestonesBeforeTheNextClaimableShowClaimedAndTheReachedOnesClaimable) {
    struct Case {
        const char* claimable;
        int score;
        const char* marks;
    } cases[] = {
        {"[12]", 250, "C+."},     // 100 claimed before, 200 next
        {"[]", 250, "++."},       // nothing to claim: nothing shown claimed
        {"[11, 12]", 250, "++."}, // the lowest claimable is next
        {"[13]", 300, "CC+"},
        {"[]", 0, "..."},
    };
    for (const Case& c : cases) {
        // Each case overwrites the current record for Rally, and Populate builds the nodes anew,
        // so no case depends on the one before.
        Progress((std::string(R"([{"eventID": "Rally", "segment": "S1", "score": )") + std::to_string(c.score) +
                  R"(, "claimable_milestones": )" + c.claimable + "}]")
                     .c_str());
        screen->Populate(Event("Rally"));
        ASSERT_NE(screen->mSegmentEntry, nullptr);
        EXPECT_EQ(Marks(screen->milestoneRewardTrack->nodeData), c.marks) << c.claimable << " " << c.score;
    }
}

// Three states of one screen: no record, a record in a known segment, and one in a segment missing
// from the table. The last must also empty the track the second had filled.
TEST_F(RBEDetails, TheTrackIsEmptyWithoutARecordOrWithoutThePlayersSegment) {
    screen->Populate(Event("Rally"));
    EXPECT_TRUE(screen->milestoneRewardTrack->nodeData.empty());
    // Without a record the first segment is the one shown.
    ASSERT_NE(screen->mSegmentEntry, nullptr);
    EXPECT_EQ(screen->mSegmentEntry->SegmentID, "S1");
    Progress(R"([{"eventID": "Rally", "segment": "S2", "score": 120, "claimable_milestones": [11]}])");
    screen->Populate(Event("Rally"));
    ASSERT_NE(screen->mSegmentEntry, nullptr);
    EXPECT_EQ(screen->mSegmentEntry->SegmentID, "S2");
    // One rung, 11, is waiting, so the button shows a count of 1.
    EXPECT_EQ(screen->milestoneRewardTrack->claimButtonLabel->text(), OrvLocalization::Get("!!BUTTON_CLAIM") + " x1");
    Progress(R"([{"eventID": "Rally", "segment": "S9", "score": 120, "claimable_milestones": [11]}])");
    screen->Populate(Event("Rally"));
    // S9 is in no table row. The screen does not fall back to the first segment as it does without
    // a record, which would show the player someone else's ladder.
    EXPECT_EQ(screen->mSegmentEntry, nullptr);
    EXPECT_TRUE(screen->milestoneRewardTrack->nodeData.empty());
}

// The screen opens on the old numbers and moves to the new ones when its presentation ends. In the
// first case the player last saw rank 0, shown as unranked, although the server already has rank
// 4.
TEST_F(RBEDetails, TheHeaderFollowsTheRecordLastShownNotTheServersCurrentOne) {
    struct Case {
        const char* seen;
        const char* current;
        std::string rank;
        std::string score;
    } cases[] = {
        {R"([{"eventID": "Rally", "score": 0, "rank": 0}])", R"([{"eventID": "Rally", "score": 50, "rank": 4}])",
         OrvLocalization::Get("!!PVP_UNRANKED"), "0"},
        {R"([{"eventID": "Rally", "score": 120, "rank": 3}])", R"([{"eventID": "Rally", "score": 170, "rank": 1}])",
         OrvLocalization::GetOrdinalNumber(3), "120"},
    };
    for (const Case& c : cases) {
        // The seen record is built in a fixed order: delete the stored one, reload so that memory
        // is empty too, set the seen progress, save it, and then set the current progress. Saving
        // after the last step would make both records equal and the case would prove nothing.
        Engine::SettingsStore::DeleteKey(RBEManager::presentedRBEKey);
        manager().LoadRBEProgressionFromPlayerPref();
        Progress(c.seen);
        manager().SaveRBEProgressionToPlayerPref("Rally");
        Progress(c.current);
        lines.clear();
        screen->Populate(Event("Rally"));
        EXPECT_EQ(screen->val_Rank->text(), c.rank) << c.current;
        EXPECT_EQ(screen->val_Score->text(), c.score) << c.current;
        EXPECT_TRUE(screen->mainScoreObject->activeSelf());
        EXPECT_FALSE(screen->joinFactionButtonObject->activeSelf());
        EXPECT_EQ(screen->userOrFactionName->text(), "Rook");
        ASSERT_FALSE(lines.empty());
        // A prefix test: rfind from position 0 can match only at the start. The first line must
        // come from Populate, hence the clear before it.
        EXPECT_EQ(lines.front().rfind("rbe details Rally score " + c.score, 0), 0u) << lines.front();
    }
    // The end of the presentation makes the current record the one shown.
    lines.clear();
    screen->OnPresentationFinished();
    // The loop ended on the case with 120 points seen and 170 current, so this is the current
    // score taking over.
    EXPECT_EQ(screen->val_Score->text(), "170");
    EXPECT_EQ(lines, (std::vector<std::string>{"rbe details Rally score 170 rank 1"}));
}

// The server has a score of 40 for the event, and it must stay hidden while the player has no
// faction. The switch to Rally on the same screen then checks that the parts turned on or off for
// Feud are set back.
TEST_F(RBEDetails, AFactionEventWithoutAFactionOffersToJoinInPlaceOfTheScore) {
    Progress(R"([{"eventID": "Feud", "score": 40, "rank": 2}])");
    screen->Populate(Event("Feud"));
    EXPECT_TRUE(screen->joinFactionButtonObject->activeSelf());
    EXPECT_FALSE(screen->mainScoreObject->activeSelf());
    EXPECT_TRUE(screen->factionIcon->activeSelf());
    EXPECT_EQ(screen->userOrFactionName->text(), "");
    screen->Populate(Event("Rally"));
    EXPECT_FALSE(screen->factionIcon->activeSelf());
    EXPECT_TRUE(screen->mainScoreObject->activeSelf());
}

namespace {

// The player's faction for one test; the empty record (no faction) comes back afterwards.
struct FactionGuard {
    std::shared_ptr<AllianceData> saved = AllianceManager::Instance().PlayerAlliance;
    // Puts a new record in place instead of renaming the present one, so the saved record comes
    // back unchanged.
    explicit FactionGuard(std::string name) {
        auto mine = std::make_shared<AllianceData>();
        mine->ID = "f-1";
        mine->Name = std::move(name);
        AllianceManager::Instance().PlayerAlliance = std::move(mine);
    }
    ~FactionGuard() { AllianceManager::Instance().PlayerAlliance = saved; }
};

} // namespace

TEST_F(RBEDetails, AFactionMemberSeesTheirFactionsNameRankAndScore) {
    Progress(R"([{"eventID": "Feud", "score": 40, "rank": 2}])");
    // The header reads the last seen record, so the progress has to be saved as seen for the 40
    // points and rank 2 to appear.
    manager().SaveRBEProgressionToPlayerPref("Feud");
    {
        FactionGuard faction("Iron Wolves");
        screen->Populate(Event("Feud"));
        EXPECT_EQ(screen->userOrFactionName->text(), "Iron Wolves");
        EXPECT_FALSE(screen->joinFactionButtonObject->activeSelf());
        EXPECT_TRUE(screen->mainScoreObject->activeSelf());
        EXPECT_TRUE(screen->factionIcon->activeSelf());
        EXPECT_EQ(screen->val_Rank->text(), OrvLocalization::GetOrdinalNumber(2));
        EXPECT_EQ(screen->val_Score->text(), "40");
        // An individual event still names the player, faction or not.
        screen->Populate(Event("Rally"));
        EXPECT_EQ(screen->userOrFactionName->text(), "Rook");
    }
    // A placeholder name is no faction: the join button again.
    FactionGuard none(" ");
    // The record has an id, f-1, but a blank name, and the blank name decides. The first guard
    // ended with its block, so this one has saved the original record.
    screen->Populate(Event("Feud"));
    EXPECT_EQ(screen->userOrFactionName->text(), "");
    EXPECT_TRUE(screen->joinFactionButtonObject->activeSelf());
    EXPECT_FALSE(screen->mainScoreObject->activeSelf());
}

TEST_F(RBEDetails, TappingALeaderboardRowOpensThatPlayersMenu) {
    std::vector<std::string> asked;
    PlayerContextualMenu::getPlayerData = [&](const std::string& id, PlayerContextualMenu::Done) {
        asked.push_back("player " + id);
    };
    PlayerContextualMenu::getAlliance = [&](const std::string& id, PlayerContextualMenu::Done) {
        asked.push_back("faction " + id);
    };
    struct Restore {
        ~Restore() {
            PlayerContextualMenu::getPlayerData = nullptr;
            PlayerContextualMenu::getAlliance = nullptr;
        }
    } restore;
    Engine::GameObject* go = screen->lbTilePlayerPrefab->gameObject();
    auto* row = go->GetComponent<RBELeaderboardTileScript>();
    auto* button = go->GetComponent<Engine::Button>();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(button, nullptr);
    go->SetActive(true);
    RBEEntry vella = Row("Vella", "u-2", 1, 10);
    row->Populate(Event("Rally").get(), vella, false);
    button->onClick.Invoke();
    vella.UserId = "u-3";
    vella.AllianceID = "f-9";
    // For a faction event the row asks for the faction f-9 and not for the player u-3, though it
    // has both ids.
    row->Populate(Event("Feud").get(), vella, false);
    button->onClick.Invoke();
    // One entry for each tap. A second Populate that added another listener to the button would
    // make the second tap ask twice.
    EXPECT_EQ(asked, (std::vector<std::string>{"player u-2", "faction f-9"}));
}

// The menu of a row's player opens by the finger, at the row's depth.
TEST_F(RBEDetails, ARowsPlayerMenuOpensByTheFingerAtTheRowsDepth) {
    std::vector<Engine::Vector3> at;
    // The user's data is stored before done is called, because the menu is built from it in that
    // callback.
    PlayerContextualMenu::getPlayerData = [](const std::string& id, PlayerContextualMenu::Done done) {
        AllianceManager::Instance().AddAllianceUserData(
            std::make_shared<AllianceUserData>("", id, 1, 0, 0, 0, 0));
        done();
    };
    PlayerContextualMenu::showContextAt =
        [&](Engine::Vector3 point, const std::vector<OrvCore::NewButtonContext>&) { at.push_back(point); };
    struct Restore {
        ~Restore() {
            PlayerContextualMenu::getPlayerData = nullptr;
            PlayerContextualMenu::showContextAt = nullptr;
            AllianceManager::Instance().RemoveAllianceUserData("u-2");
        }
    } restore;
    Engine::GameObject* go = screen->lbTilePlayerPrefab->gameObject();
    // The row stands far from the finger in x and y. The z of 6 is the one part of this position
    // expected in the result.
    go->transform()->SetPosition(Engine::Vector3(120, -340, 6));
    // A finger near the middle: the menu opens under it, not at the screen's edge.
    const float fingerX = float(Engine::Screen::width()) / 2 - 25;
    Engine::Input::SetMousePosition({fingerX, 640});
    // A frame passes so that the new pointer position is in effect before the tap.
    world.Step();
    auto* row = go->GetComponent<RBELeaderboardTileScript>();
    ASSERT_NE(row, nullptr);
    row->Populate(Event("Rally").get(), Row("Vella", "u-2", 1, 10), false);
    row->OnClick();
    EXPECT_EQ(at, (std::vector<Engine::Vector3>{Engine::Vector3(fingerX, 640, 6)}));
}

// No logo is packed with the app: a faction row fetches its faction's logo into its icon, and a
// row without a symbol the default one.
TEST_F(RBEDetails, AFactionRowFetchesItsFactionsLogoIntoItsIcon) {
    // Declared before the load, so the table is unloaded even when an ASSERT ends the test early.
    TableRows::UnloadOnExit unload(AllianceLogoDataManager::Instance());
    Reload(AllianceLogoDataManager::Instance(), R"([
        {"Id": "L_quill", "Index": 0, "Name": "!!LOGO_QUILL", "Filename": "quill"},
        {"Id": "L_crown", "Index": 1, "Name": "!!LOGO_CROWN", "Filename": "crown"}])");
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_NE(resources, nullptr);
    Engine::LogCapture log; // each packed-picture lookup logs its miss
    auto* row = screen->lbTileFactionPrefab->gameObject()->GetComponent<RBELeaderboardTileScript>();
    ASSERT_NE(row, nullptr);
    auto* image = row->factionIcon->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    RBEEntry wolves = Row("", "", 1, 10);
    wolves.AllianceName = "Iron Wolves";
    // The symbol is matched against the table's Name, and the fetched picture goes by its
    // Filename: "!!LOGO_CROWN" leads to "crown".
    wolves.AllianceSymbol = "!!LOGO_CROWN";
    row->Populate(Event("Feud").get(), wolves, false);
    EXPECT_TRUE(row->factionIcon->activeSelf());
    EXPECT_EQ(row->val_PrimaryName->text(), "Iron Wolves");
    EXPECT_TRUE(resources->IsODLLoading("crown", image));
    wolves.AllianceSymbol.clear();
    row->Populate(Event("Feud").get(), wolves, false);
    // An empty symbol leads to quill, the logo at index 0. The same image must now wait for this
    // picture although crown was asked for before.
    EXPECT_TRUE(resources->IsODLLoading("quill", image));
}

TEST_F(RBEDetails, OpeningTheEventClearsItsUnopenedBadge) {
    Progress(R"([{"eventID": "Rally", "segment": "S1"}])");
    // The value -1 stands for the exclamation badge, not for a number. Populate alone has to bring
    // it to 0, without a tap or a frame.
    EXPECT_EQ(manager().GetRBEStackCountForEvent("Rally"), -1);
    screen->Populate(Event("Rally"));
    EXPECT_EQ(manager().GetRBEStackCountForEvent("Rally"), 0);
}

// The event is still running when the screen opens and takes its first frame, which separates this
// from opening on an ended event.
TEST_F(RBEDetails, TheCountdownLeavesOnceWhenTheEventEndsWhileOpen) {
    screen->Populate(Event("Rally"));
    world.Step();
    EXPECT_NE(screen->val_Timer->text(), OrvLocalization::Get("!!ENDED"));
    now = now.AddSeconds(5);
    // The countdown follows the server time, so moving the local clock alone would not be enough
    // to rely on.
    OrvCore::RJUtils::UpdateServerTime(now);
    world.StepSeconds(1.1f);
    world.StepSeconds(1.1f);
    // Each step is longer than a second, so the countdown gets several chances after the end. The
    // toast must still come a single time.
    world.StepSeconds(1.1f);
    EXPECT_EQ(screen->val_Timer->text(), OrvLocalization::Get("!!ENDED"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "rbe toast Rally ended"), 1);
}

// The event names are text keys: the title and the end toast show the player's text for them.
TEST_F(RBEDetails, TheTitleAndTheEndToastNameTheEventInThePlayersWords) {
    EnglishTexts english;
    screen->Populate(Event("Rally"));
    EXPECT_EQ(screen->val_Title->text(), "Weekend Rally");
    world.Step();
    now = now.AddSeconds(5);
    OrvCore::RJUtils::UpdateServerTime(now);
    world.StepSeconds(1.1f);
    world.StepSeconds(1.1f);
    // Both the sentence and the name inside it must be translated; a raw key in the toast would
    // fail the match.
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "toast Weekend Rally has ended. Your rewards have been sent to your mail."),
              1);
}

// The event was over before the screen opened. The timer says so, but the leaving and its toast
// belong to an end that happens while the player watches.
TEST_F(RBEDetails, AScreenOpenedOnAnEndedEventStaysOpenWithoutAToast) {
    screen->Populate(Event("Old"));
    world.Step();
    world.StepSeconds(1.1f);
    world.StepSeconds(1.1f);
    EXPECT_EQ(screen->val_Timer->text(), OrvLocalization::Get("!!ENDED"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "rbe toast Old ended"), 0);
}

// The id decides whenever the row has one, whatever the name. The name counts only for a row
// without an id, and then it is the server's name, Rook, that is compared.
TEST_F(RBEDetails, ThePlayersRowIsFoundByUserIdAndNotByAnotherPlayersSameName) {
    struct Case {
        RBEEntry row;
        bool mine;
    } cases[] = {
        {Row("Rook", "u-me"), true},
        {Row("Renamed", "u-me"), true},
        {Row("Rook", "u-other"), false},  // same display name, another player
        {Row("Rook", ""), true},          // a row without an id: by the server's name
        {Row("Rook-profile", ""), false}, // not by the saved profile's name
        {Row("Vella", ""), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RBEEventDetailsController::IsPlayerRow(c.row), c.mine) << c.row.UserName << "/" << c.row.UserId;
    }
    // The other Rook is placed first, so a search by name would focus rank 1. The rows carry no
    // rank: the player's 3 comes from the place in the list.
    manager().ParseRBELeaderboards(Engine::Json::Parse(R"({"eventID": "Rally", "lb": [
        {"name": "Rook", "user_id": "u-other", "score": 300},
        {"name": "Vella", "user_id": "u-2", "score": 200},
        {"name": "Rook", "user_id": "u-me", "score": 100}]})")
                                       .as_object());
    screen->Populate(Event("Rally"));
    // Populate fills the header and the track; the rows are built by this separate call.
    screen->PopulateLeaderboard();
    ASSERT_EQ(screen->mEntryCellList.size(), 3u);
    ASSERT_NE(screen->mFocusedTile, nullptr);
    EXPECT_EQ(screen->mFocusedTile->Entry.UserId, "u-me");
    EXPECT_EQ(screen->mFocusedTile->Entry.Rank, 3);
}

// Builds a row by hand from bare labels and objects, so it checks what Populate writes and not how
// the template looks.
TEST_F(RBEDetails, ALeaderboardRowMarksThePlayerOddRanksAndUnnamedPlayers) {
    Engine::GameObject* go = Engine::GameObject::Create("Row");
    auto* row = go->AddComponent<RBELeaderboardTileScript>();
    auto label = [&](const char* name) {
        return ScreenLayout::KeyLabel(Engine::GameObject::Create(name, go->transform()), "", 30);
    };
    row->val_Rank.Reset(label("Rank"));
    row->val_Score.Reset(label("Score"));
    row->val_PrimaryName.Reset(label("Name"));
    row->val_SecondaryName.Reset(label("Faction"));
    row->MySelfGroup.Reset(Engine::GameObject::Create("Me", go->transform()));
    row->OddRowBG.Reset(Engine::GameObject::Create("Odd", go->transform()));
    row->factionIcon.Reset(Engine::GameObject::Create("Icon", go->transform()));
    const RBEEventData* rally = Event("Rally").get();
    for (int rank = 1; rank <= 5; ++rank) {
        // Whether the row is the player's own is passed in by the caller; the row does not work it
        // out from the id.
        row->Populate(rally, Row("Vella", "u-2", rank, 10 * rank), rank == 2);
        EXPECT_EQ(row->OddRowBG->activeSelf(), rank % 2 == 1) << rank;
        EXPECT_EQ(row->MySelfGroup->activeSelf(), rank == 2) << rank;
        EXPECT_EQ(row->val_Score->text(), std::to_string(10 * rank));
    }
    EXPECT_EQ(row->val_PrimaryName->text(), "Vella");
    // The entry has no faction, so the second name line is hidden rather than left blank.
    EXPECT_FALSE(row->val_SecondaryName->gameObject()->activeSelf());
    EXPECT_FALSE(row->factionIcon->activeSelf());
    EnglishTexts english;
    struct Case {
        RBEEntry row;
        bool myself;
        std::string shown;
    } cases[] = {
        {Row("u-9", "u-9", 1), false, "Player"},  // no chosen name: the server sends the id
        {Row("u-me", "u-me", 1), true, "Player"}, // the player's own row alike
        {Row("Rook", "u-me", 1), true, "Rook"},
        {Row("", "u-8", 1), false, ""}, // only the id stands for no name
    };
    for (const Case& c : cases) {
        row->Populate(rally, c.row, c.myself);
        // A name equal to the id means that none was chosen, and "Player" is shown. An empty name
        // does not match the id u-8 and stays empty.
        EXPECT_EQ(row->val_PrimaryName->text(), c.shown) << c.row.UserName << "/" << c.row.UserId;
    }
}

// No server can be reached here, so the claim fails at once. The screen must still finish its
// work: store the current records as seen and build the track again after a short delay.
TEST_F(RBEDetails, AClaimTheServerCannotTakeStillStoresTheRecordsAsSeenAndRebuildsTheTrack) {
    Progress(R"([{"eventID": "Rally", "segment": "S1"}, {"eventID": "Feud", "segment": "S1"}])");
    // Stores the records while their score is still 0, so the 120 and 40 checked later can have
    // been stored by the claim alone.
    manager().SaveRBEProgressionToPlayerPref("");
    Progress(R"([{"eventID": "Rally", "segment": "S1", "score": 120, "claimable_milestones": [11]},
                 {"eventID": "Feud", "segment": "S1", "score": 40}])");
    screen->Populate(Event("Rally"));
    world.Step();
    ASSERT_EQ(manager().GetPresentedRBEUser("Rally")->Score, 0);
    // Emptied by hand, so nodes found later prove a rebuild and not a track left from Populate.
    screen->milestoneRewardTrack->nodeData.clear();
    screen->OnClickClaim();
    // Every event's record is stored as seen, the shown one's and the others'.
    for (const auto& [id, score] : {std::pair{"Rally", 120}, std::pair{"Feud", 40}}) {
        ASSERT_NE(manager().GetPresentedRBEUser(id), nullptr) << id;
        EXPECT_EQ(manager().GetPresentedRBEUser(id)->Score, score) << id;
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "rbe claim Rally failed 0"), 1);
    // The rebuild comes with a delay, so the test lets time pass before it looks.
    world.StepSeconds(0.6f);
    // With 120 points rung 11 is reached and on the claimable list; rungs 12 and 13 are still out
    // of reach.
    EXPECT_EQ(Marks(screen->milestoneRewardTrack->nodeData), "+..");
}

// A milestone claimed from an award cell: the track is built again once the shift tween has
// played, and not at all by a screen without that tween.
TEST_F(RBEDetails, AnAwardCellsClaimRebuildsTheTrackAfterTheShiftTween) {
    Progress(R"([{"eventID": "Rally", "segment": "S1", "score": 120, "claimable_milestones": [11]}])");
    screen->Populate(Event("Rally"));
    world.Step();
    // The first half depends on the template having this tween, so its absence stops the test
    // here.
    ASSERT_TRUE(screen->shiftFameBGTween);
    screen->milestoneRewardTrack->nodeData.clear();
    screen->PlayClaimTweens();
    EXPECT_TRUE(screen->milestoneRewardTrack->nodeData.empty()) << "not before the tween has played";
    world.StepSeconds(0.3f);
    EXPECT_EQ(Marks(screen->milestoneRewardTrack->nodeData), "+..");

    screen->milestoneRewardTrack->nodeData.clear();
    // Without the tween there is no end of play to wait for, and the track stays as it was. The
    // same 0.3 seconds pass as above, so a late rebuild would show.
    screen->shiftFameBGTween.Reset(nullptr);
    screen->PlayClaimTweens();
    world.StepSeconds(0.3f);
    EXPECT_TRUE(screen->milestoneRewardTrack->nodeData.empty());
}
