// The player section of the saved state: every member read and written back in its order, the
// broken documents a server may hold, and the operations that keep the section's data.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "core/RJUtils.h"
#include "core/features/FeatureGateDataManager.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudManager.h"
#include "roster/CharacterSelectController.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"

namespace {

using Engine::Json::Object;

// Binary mode keeps the file's bytes as they are, line ends included, which the byte-for-byte
// comparison needs. A file that cannot be opened gives an empty string rather than an error; SetUp
// checks for that.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/tests/fixtures/saved_state/" + name,
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own fixture object, so a test may edit `doc` freely. `full` is the saved
// state as text, for exact comparison; `doc` is the same state parsed, for copying, breaking and
// comparing by member.
class PlayerSection : public ::testing::Test {
protected:
    void SetUp() override {
        // PlayerInfoScript::Load is static and is not handed this component, yet its outcome is
        // read from here: IsInitialized, the SaveData fields and Serialize(). The component
        // therefore has to exist before a test calls Load.
        holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        full = ReadFixture("full.json");
        // A fatal failure here leaves SetUp before the empty text reaches the parser, and gtest
        // then does not run the test body.
        ASSERT_FALSE(full.empty());
        doc = Engine::Json::Parse(full).as_object();
        // Held boosts leave the saved state once they end: read the document while its boost runs.
        BoostController::Instance().ServerClock = [] {
            // Noon lies three hours after the 09:00 start that the full-document test expects of
            // the held boost. The date is fixed so that the result does not depend on the day the
            // tests run.
            return Engine::DateTime(2026, 12, 27, 12, 0, 0, Engine::DateTimeKind::Utc);
        };
    }
    // The controller is a shared instance that outlives the fixture, so what SetUp put into it
    // must not reach the next test.
    void TearDown() override { BoostController::Instance().Reset(); }
    // Builds a server reply around a saved state. The state travels as text inside "client_data",
    // so it is JSON within JSON, while the keys beside it belong to the server: RankXP 1200 and
    // PlayerId "p-77" come out as the player's RankXP and ID after a load.
    static Object Reply(const std::string& clientData) {
        Object playerData;
        playerData["client_data"] = clientData;
        playerData["RankXP"] = 1200;
        playerData["PlayerId"] = "p-77";
        playerData["Name"] = "Quill Rider";
        playerData["BanHammer"] = false;
        Object reply;
        reply["version"] = 1;
        reply["player_data"] = std::move(playerData);
        return reply;
    }
    // Returns a reference into the document passed in, so edits made through it change that
    // document. The key must already hold an object.
    Object& Section(Object& d, const char* key) { return d[key].as_object(); }
    QFPlayerData& Player() { return *holder->SaveData.PlayerData; }
    // Parses what the holder would write now. Comparisons on the result are by value; only a
    // comparison on Serialize() itself also covers the order and spelling of the members.
    Object Written() { return Engine::Json::Parse(holder->Serialize()).as_object(); }

    Engine::Testing::World world;
    PlayerInfoScript* holder = nullptr;
    std::string full;
    Object doc;
};

} // namespace

TEST_F(PlayerSection, FullDocumentLoadsIntoTheFieldsAndWritesBackByteForByte) {
    ASSERT_TRUE(PlayerInfoScript::Load(Reply(full)));
    ASSERT_TRUE(holder->IsInitialized);
    // Compared as text, so a member that moved, a number spelled differently or a changed space
    // fails here even where the parsed values would be equal.
    EXPECT_EQ(holder->Serialize(), full);

    const QFPlayerData& p = Player();
    EXPECT_EQ(p.MultiplayerPlayerName, "Quill Rider");
    // This odd number lies above 2^53 (9007199254740992), where a double can hold only even
    // integers. It comes back exact only if it is read as an integer all the way.
    EXPECT_EQ(p.MultiplayerBroadcastTimeLast, 17670000001234567ull);
    EXPECT_EQ(p.FavoriteCharacterCategoryId, "CharacterCategories_2");
    EXPECT_EQ(p.SelectedCharacterID, "Character_2");
    EXPECT_EQ(p.PVPStaminaFullAtTime, 1767007200u);
    EXPECT_EQ(p.DailyRewardNotificationProgress, 4);
    EXPECT_FALSE(p.DailyRewardAdvertViewed);
    EXPECT_TRUE(p.DisableWarnings[static_cast<int>(DisableWarningType::TrainerDisAdvantage)]);
    EXPECT_TRUE(p.disableNotifications[static_cast<int>(DisableNotificationType::EnergyFull)]);
    EXPECT_FALSE(p.LocalNotificationsEnabled);
    EXPECT_EQ(p.rosterSortType, CharacterSelectController::SortType::Level);
    ASSERT_EQ(p.BlockedUsers.size(), 2u);
    // The two escaped bytes are the UTF-8 form of É; names must pass through as bytes, without
    // being re-encoded.
    EXPECT_EQ(p.BlockedUsers[1].second, "Rude \xc3\x89mile");
    ASSERT_EQ(p.JoinRequestedFactions.size(), 1u);
    EXPECT_EQ(p.JoinRequestedFactions[0].second, 1766980000);
    ASSERT_EQ(p.Notices.size(), 2u);
    EXPECT_EQ(p.Notices[1]->MyType(), "RankupRewardNoticeNode");
    ASSERT_EQ(p.ActiveBoosts.size(), 1u);
    EXPECT_EQ(p.ActiveBoosts[0].Start, Engine::DateTime(2026, 12, 27, 9, 0, 0, Engine::DateTimeKind::Utc));
    EXPECT_EQ(p.FTETracker.Count(), 3u);
    EXPECT_TRUE(p.IsNewFtueMission("Mission_FTUE_1"));
    EXPECT_TRUE(p.FTUEHideResourceTip);
    EXPECT_EQ(p.AdData.at("PostRace").as_object().at("AdViewCountToday"), 2);
    // The server-owned keys.
    EXPECT_EQ(p.ID, "p-77");
    EXPECT_EQ(p.RankXP, 1200);
    EXPECT_TRUE(p.PlayerDataLoaded);
    // Members of features that are not switched on travel at the end as they came.
    EXPECT_EQ(p.Kept().UnknownKeys(),
              (std::vector<std::string>{"character_loadouts/SelectedLoadoutIndex", "CityBuilder/LastVisit"}));
    EXPECT_TRUE(p.Kept().LossyKeys().empty());

    const auto team = holder->SaveData.MultiplayerData.GetOffensiveTeam();
    ASSERT_EQ(team.size(), 2u);
    EXPECT_EQ(team[0]->ID, "Character_1");
    // The team's power is its characters' own (no character rows here), not the records' "Talent".
    EXPECT_EQ(holder->SaveData.MultiplayerData.TotalTalentOfOffensiveSS(), 0);
}

TEST_F(PlayerSection, ChangesAreWrittenInTheirPlaceAndTheRestStaysAsRead) {
    ASSERT_TRUE(PlayerInfoScript::Load(Reply(full)));
    QFPlayerData& p = Player();
    p.rosterSortType = CharacterSelectController::SortType::Talent;
    p.SetExperience("FTE_Shop");
    p.FirstPlayTime.clear();
    // The parsed document needs a name of its own because `written` refers into it. Taking the
    // reference straight from Written() would leave it pointing into a destroyed temporary.
    const Object all = Written();
    const Object& written = all.at("PlayerData").as_object();
    EXPECT_EQ(written.at("RosterSortType"), "Talent");
    // The full document holds three entries, as the load test counts, and FTE_Shop makes the
    // fourth.
    EXPECT_EQ(written.at("FTETracker").as_array().size(), 4u);
    // An emptied first play time is left out.
    EXPECT_FALSE(written.contains("FirstPlayTime"));
    EXPECT_EQ(written.at("Notices"), Section(doc, "PlayerData").at("Notices"));
}

// Damage that can be carried along unread must not stop the load. Each case breaks a copy of the
// full document, loads it, and then looks up every member of the two broken sections in what is
// written back, where it must have the value it arrived with.
TEST_F(PlayerSection, BrokenDocumentsLoadAndLoseNothingOnWriteBack) {
    struct Case {
        const char* name;
        std::function<void(Object& player, Object& root)> breakIt;
    };
    const Case cases[] = {
        {"numbers of the wrong type",
         [](Object& p, Object&) {
             p["CreatedAt"] = "soon";
             p["HighestPurchase"] = Object{{"a", 1}};
             p["PVEStaminaTime"] = Engine::Json::Array{1};
         }},
        {"lists of the wrong form",
         [](Object& p, Object&) {
             // The full document has two blocked users, so dropping one name leaves the names one
             // short.
             p["BlockedUsers_name"].as_array().pop_back();
             p["RequestedFaction_time"] = Engine::Json::Array{"later"};
             p["SelectedConsumableIDs"] = 4;
             // The 7 is no entry at all, and the second element has a key but no "VALUE".
             p["NewWeaponTracker"] = Engine::Json::Array{7, Object{{"KEY", "Weapon_9"}}};
         }},
        {"a table text that is not JSON", [](Object& p, Object&) { p["AdData"] = "{broken"; }},
        {"a table text of the wrong type", [](Object& p, Object&) { p["AdData"] = 12; }},
        {"a newer client's members and notice kinds",
         [](Object& p, Object&) {
             p["Notices"].as_array().push_back(Object{{"ID", "n3"}, {"Type", "HologramNoticeNode"}});
             p["FutureCounter"] = 5;
             p["RosterSortType"] = "ByMood";
         }},
        {"an offensive team of the wrong form",
         [](Object&, Object& root) { root["MultiplayerData"].as_object()["OffensiveSS"] = "Character_1"; }},
        {"a team member that is not an object",
         [](Object&, Object& root) {
             root["MultiplayerData"].as_object()["OffensiveSS"].as_array().push_back(3);
         }},
        {"one key in two trackers",
         [](Object& p, Object&) {
             // ToS_Version is already a key of FTETracker. Keys have to be unique within one
             // tracker only: the same key in PurchaseTracker loads, whereas a second one in
             // FTETracker is refused in the next test.
             p["PurchaseTracker"] = Engine::Json::Array{Object{{"KEY", "ToS_Version"}, {"VALUE", 2}}};
         }},
    };
    for (const Case& c : cases) {
        // A full copy, so the damage of one case does not carry over into the next.
        Object broken = doc;
        c.breakIt(Section(broken, "PlayerData"), broken);
        // Cleared before each load, so that a true afterwards comes from this case and not from
        // the one before.
        holder->IsInitialized = false;
        ASSERT_TRUE(PlayerInfoScript::Load(Reply(Engine::Json::Write(broken)))) << c.name;
        EXPECT_TRUE(holder->IsInitialized) << c.name;
        Object written = Written();
        for (const char* section : {"PlayerData", "MultiplayerData"}) {
            for (const auto& member : Section(broken, section)) {
                const auto* now = Section(written, section).if_contains(member.key());
                ASSERT_TRUE(now) << c.name << ": " << member.key();
                // The team totals are recomputed from what could be read.
                if (member.key().starts_with("TotalTalent")) {
                    continue;
                }
                EXPECT_EQ(*now, member.value()) << c.name << ": " << member.key();
            }
        }
    }
}

// A saved state whose player or PVP section a reader could not take in whole would lose what it
// holds on the next write-back: it is refused, nothing of it is applied, and the write-back stays
// off.
TEST_F(PlayerSection, DocumentsAReaderCannotTakeInWholeAreRefused) {
    // Makes a case that adds the same entry twice to a tracker, creating the list first if the
    // document has none. The inner lambda captures by copy because it runs long after this call
    // has returned. Two entries without "KEY" also count as a repeat, since both fall under the
    // empty key.
    const auto repeat = [](const char* tracker, Object entry) {
        return [tracker, entry](Object& p, Object&) {
            if (!p[tracker].is_array()) {
                p[tracker] = Engine::Json::Array();
            }
            p[tracker].as_array().push_back(entry);
            p[tracker].as_array().push_back(entry);
        };
    };
    struct Case {
        const char* name;
        // `player` refers into `root`, so a case that erases or replaces PlayerData in `root` must
        // not use `player` afterwards.
        std::function<void(Object& player, Object& root)> breakIt;
        const char* why;
    };
    const Case cases[] = {
        {"no PlayerData", [](Object&, Object& root) { root.erase("PlayerData"); }, "no section PlayerData"},
        {"no MultiplayerData", [](Object&, Object& root) { root.erase("MultiplayerData"); },
         "no section MultiplayerData"},
        {"MultiplayerData of the wrong form", [](Object&, Object& root) { root["MultiplayerData"] = 5; },
         "not an object: MultiplayerData"},
        {"no Notices", [](Object& p, Object&) { p.erase("Notices"); }, "no \"Notices\""},
        {"no OffensiveSS",
         [](Object&, Object& root) { root["MultiplayerData"].as_object().erase("OffensiveSS"); },
         "no \"OffensiveSS\""},
        {"a key repeated after others",
         [](Object& p, Object&) {
             // One more entry is enough for a repeat, as the document's own ToS_Version is already
             // in the list.
             p["FTETracker"].as_array().push_back(Object{{"KEY", "ToS_Version"}, {"VALUE", 9}});
         },
         "FTETracker repeats the key \"ToS_Version\""},
        {"a repeated key in a tracker the document lacked",
         repeat(QFPlayerData::LABEL_NEW_FORMATION_TRACKER, Object{{"KEY", "Formation_1"}}),
         "NewFormationTracker repeats"},
        {"two entries without a key",
         repeat(QFPlayerData::LABEL_BOOK_DIFFICULTY_TRACKER, Object{{"VALUE", 2}}),
         "BookDifficultyTracker repeats the key \"\""},
        {"the tip flag as a text", [](Object& p, Object&) { p["FTUEHideResourceTip"] = "yes"; },
         "FTUEHideResourceTip is not a boolean"},
        {"the tip flag as a number", [](Object& p, Object&) { p["FTUEHideResourceTip"] = 1; },
         "FTUEHideResourceTip is not a boolean"},
        {"the tip flag null", [](Object& p, Object&) { p["FTUEHideResourceTip"] = nullptr; },
         "FTUEHideResourceTip is not a boolean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object broken = doc;
        c.breakIt(Section(broken, "PlayerData"), broken);
        holder->IsInitialized = false;
        // A marker in the live player data: a load that applied the document's names before
        // refusing it would overwrite this value.
        Player().PlayerName = "before";
        // Created inside the loop, so messages logged for an earlier case cannot satisfy the
        // checks of this one.
        Engine::LogCapture log;
        EXPECT_FALSE(PlayerInfoScript::Load(Reply(Engine::Json::Write(broken))));
        EXPECT_FALSE(holder->IsInitialized) << "the write-back stays off";
        EXPECT_EQ(Player().PlayerName, "before") << "nothing is applied";
        EXPECT_TRUE(log.Contains("Exception loading data: ")) << c.why;
        EXPECT_TRUE(log.Contains(c.why));
        EXPECT_TRUE(log.Contains("Could not load save file. probably json error!"));
        // A write asked for now sends nothing; a flow waiting on it still goes on.
        bool called = false;
        // The callback holds `called` by reference, so it has to run before this round of the loop
        // ends; stepping the world gives it the time to do so.
        holder->SaveQF([&] { called = true; });
        world.Step(2);
        EXPECT_TRUE(called);
    }
}

// Follows two unreadable values through both stages: written back as they came while the game
// leaves the member alone, then replaced by the game's own form once the field or tracker changes.
TEST_F(PlayerSection, AKeptMemberGivesWayOnceTheGameChangesIt) {
    Section(doc, "PlayerData")["CreatedAt"] = "soon";
    Section(doc, "PlayerData")["NewWeaponTracker"].as_array().push_back(7);
    ASSERT_TRUE(PlayerInfoScript::Load(Reply(Engine::Json::Write(doc))));
    // The readable entries are read.
    EXPECT_FALSE(Player().IsWeaponNew("Weapon_1"));
    EXPECT_EQ(Written().at("PlayerData").as_object().at("CreatedAt"), "soon");
    Player().CreatedAt = 1770000000;
    Player().SetWeaponNotNewStatus("Weapon_2");
    const Object all = Written();
    const Object& player = all.at("PlayerData").as_object();
    EXPECT_EQ(player.at("CreatedAt"), 1770000000);
    // Weapon_1 and Weapon_2 account for both entries, so the 7 is gone: a changed tracker is
    // written from its entries and no longer as the list that arrived.
    EXPECT_EQ(player.at("NewWeaponTracker").as_array().size(), 2u);
}

// Load's return value and IsInitialized answer different questions. A refused document gives false
// for both, while a version 0 document loads with true and still leaves IsInitialized off, which
// keeps the write-back off.
TEST_F(PlayerSection, MissingSectionsAreRefusedAndVersionZeroIsNotWrittenBack) {
    Object noPlayer = doc;
    noPlayer.erase("PlayerData");
    noPlayer.erase("MultiplayerData");
    EXPECT_FALSE(PlayerInfoScript::Load(Reply(Engine::Json::Write(noPlayer))));
    EXPECT_FALSE(holder->IsInitialized);

    // A section that is not an object would be lost by a write-back: the load fails.
    Object wrongForm = doc;
    wrongForm["PlayerData"] = "PlayerData";
    holder->IsInitialized = false;
    EXPECT_FALSE(PlayerInfoScript::Load(Reply(Engine::Json::Write(wrongForm))));
    EXPECT_FALSE(holder->IsInitialized);

    Object old = doc;
    old["PlayerInfoVersion"] = 0;
    EXPECT_TRUE(PlayerInfoScript::Load(Reply(Engine::Json::Write(old))));
    EXPECT_FALSE(holder->IsInitialized);
}

// A fresh object and one that has read a section lacking a member do not agree on every default:
// the roster sort is Talent on a fresh object but Stardom after a read without "RosterSortType".
// Changing one default does not change the other.
TEST(PlayerData, FreshObjectAndEmptySectionDefaults) {
    QFPlayerData fresh;
    EXPECT_EQ(fresh.ID, "12345");
    EXPECT_EQ(fresh.Name, "me!");
    EXPECT_EQ(fresh.rosterSortType, CharacterSelectController::SortType::Talent);
    EXPECT_TRUE(fresh.DailyRewardAdvertViewed);
    EXPECT_TRUE(fresh.LocalNotificationsEnabled);
    EXPECT_EQ(fresh.UserBanStatus, BanType::NotBanned);
    EXPECT_EQ(fresh.PIPCountMax, 10);
    EXPECT_EQ(fresh.PIPCountRate, 60);

    QFPlayerData read;
    read.LoadFromDict(Object{{"Notices", Engine::Json::Array()}, {"CreatedAt", "1700000000"}});
    EXPECT_EQ(read.rosterSortType, CharacterSelectController::SortType::Stardom);
    EXPECT_EQ(read.DailyRewardNotificationProgress, -1);
    // Numbers may arrive as numeric text.
    EXPECT_EQ(read.CreatedAt, 1700000000);
    // Kept in the analytics manager's text form, so its own later store keeps it rather than
    // finding a number it cannot read as a time.
    ASSERT_TRUE(read.analyticsProperties.contains("first_play_time"));
    const Engine::Json::Value& firstPlay = read.analyticsProperties.at("first_play_time");
    ASSERT_TRUE(firstPlay.is_string());
    // Only the shape is checked, by length: 26 characters, with six digits after the seconds.
    EXPECT_EQ(std::string(firstPlay.as_string()).size(), std::string("2027-01-02 10:00:00.000000").size());
    Object written;
    read.SaveToDict(written);
    // The analytics property was filled although the section had no first play time, but that must
    // not add the member to the saved state.
    EXPECT_FALSE(written.contains("FirstPlayTime"));
    // Written back as it came while unchanged.
    EXPECT_EQ(written.at("CreatedAt"), "1700000000");

    // A tracker element without "VALUE" is seen, one without "KEY" is under the empty key.
    QFPlayerData trackers;
    trackers.LoadFromDict(
        Object{{"FTETracker", Engine::Json::Array{Object{{"KEY", "a"}}, Object{{"VALUE", 0}}}}});
    EXPECT_TRUE(trackers.IsExperienced("a"));
    // Starts at a value the entry does not hold, so the 0 below proves that the call wrote its
    // result.
    int value = -1;
    EXPECT_TRUE(trackers.GetExperience("", value));
    EXPECT_EQ(value, 0);
}

// Covers the bare tracker first, then the player methods built on trackers. A value of 0 reads as
// new and 1 as not new. SetNew adds a missing key, but returns false and leaves the value alone
// when the key is there, so "a" stays at 2.
TEST(PlayerData, TrackerRules) {
    QFPlayerData::Tracker t("T");
    EXPECT_TRUE(t.SetNew("a"));
    t.Set("a", 2);
    EXPECT_FALSE(t.SetNew("a"));
    EXPECT_EQ(*t.Find("a"), 2);
    t.Set("b", 1);
    t.Set("c", 0);
    EXPECT_TRUE(t.IsNew("c"));
    EXPECT_TRUE(t.IsNotNew("b"));
    // For the tracker itself a missing key is not new. IsWeaponNew and IsFormationNew answer the
    // other way round, as the checks on the empty player below show.
    EXPECT_FALSE(t.IsNew("z"));
    EXPECT_EQ(t.Increment("z"), 1);
    EXPECT_EQ(t.Increment("z"), 2);
    // The tracker now holds a=2, b=1, c=0 and z=2. Of the three keys checked, the cleanup drops b,
    // at 1, and keeps those at 2 and 0.
    t.Cleanup();
    EXPECT_TRUE(t.Contains("a"));
    EXPECT_FALSE(t.Contains("b"));
    EXPECT_TRUE(t.Contains("c"));

    QFPlayerData p;
    EXPECT_TRUE(p.IsWeaponNew("W"));
    p.SetWeaponNotNewStatus("W");
    EXPECT_FALSE(p.IsWeaponNew("W"));
    EXPECT_TRUE(p.IsFormationNew("F"));
    // Asking for a difficulty is not a pure read: an unknown book is entered in the tracker with
    // 0. The empty id also gives 0 but leaves no entry.
    EXPECT_EQ(p.GetBookDifficulty("Book_9"), 0);
    EXPECT_TRUE(p.BookDifficultyTracker.Contains("Book_9"));
    EXPECT_EQ(p.GetBookDifficulty(""), 0);
    EXPECT_FALSE(p.BookDifficultyTracker.Contains(""));
    EXPECT_EQ(p.AccumulateExperience("Races", 3), 3);
    EXPECT_EQ(p.AccumulateExperience("Races", 2), 5);
    // The tracker key is the header joined to the group id. A stack of 0 for a badge without an
    // entry creates none; the later 4 does, and is read back.
    p.SetSSBadgeStackInfo(QFPlayerData::SS_MOVE_BADGE_HEADER, "G1", 0);
    EXPECT_FALSE(p.FTETracker.Contains("SSBadge_MoveG1"));
    p.SetSSBadgeStackInfo(QFPlayerData::SS_MOVE_BADGE_HEADER, "G1", 4);
    EXPECT_EQ(p.GetSSBadgeStackInfo(QFPlayerData::SS_MOVE_BADGE_HEADER, "G1"), 4);
}

// The second argument decides the kind of ban. With 0 it is permanent and gets the fixed end in
// the year 2200; otherwise it is a suspension up to that server timestamp.
TEST(PlayerData, BanStatusParse) {
    const auto perma = QFPlayerData::ParseBanStatus(7, 0, "spam");
    EXPECT_EQ(perma.UserBanStatus, BanType::EntireApp);
    EXPECT_EQ(perma.UserBanType, BanStatus::PermaBan);
    EXPECT_EQ(perma.UserBannedUntil, Engine::DateTime(2200, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc));
    EXPECT_EQ(perma.UserBanReason, "spam");
    const auto chat = QFPlayerData::ParseBanStatus(2, 1767000000000, "rude");
    EXPECT_EQ(chat.UserBanStatus, BanType::ChatOnly);
    EXPECT_EQ(chat.UserBanType, BanStatus::Suspension);
    EXPECT_EQ(chat.UserBannedUntil, OrvCore::RJUtils::ServerTimestamp(1767000000000));
    // A ban end past what the calendar holds still parses, as a ban that does not end (or one
    // long over), instead of throwing out of the saved-state load.
    const auto far = QFPlayerData::ParseBanStatus(7, 9'000'000'000'000'000'000LL, "x");
    // Only the end is clamped. 9'000'000'000'000'000'000 still fits the 64-bit argument but no
    // date, so the end becomes the latest date, while the kind stays a suspension because the end
    // was not 0.
    EXPECT_EQ(far.UserBanType, BanStatus::Suspension);
    EXPECT_EQ(far.UserBannedUntil, Engine::DateTime::MaxValue());
    const auto past = QFPlayerData::ParseBanStatus(7, -9'000'000'000'000'000'000LL, "x");
    EXPECT_EQ(past.UserBannedUntil, Engine::DateTime::MinValue());

    QFPlayerData p;
    p.PlayerName = "device-1";
    p.MultiplayerPlayerName = "Rider";
    p.LoadFromDict_New(Object{{"BanHammer", false}, {"BanHammerType", 1}});
    // Without the server's ids the document's names stand in.
    EXPECT_EQ(p.ID, "device-1");
    EXPECT_EQ(p.Name, "Rider");
    EXPECT_EQ(p.analyticsProperties.at("player_name"), "Rider");
    EXPECT_FALSE(p.UserBanned);
    // The flag and the type are read separately: BanHammer false leaves UserBanned off, while type
    // 1 still sets the status. No end was given, so the kind comes out permanent, as with an end
    // of 0.
    EXPECT_EQ(p.UserBanStatus, BanType::TournamentOnly);
    EXPECT_EQ(p.UserBanType, BanStatus::PermaBan);
}

TEST(PlayerData, BlockedUsersJoinRequestsAndNotices) {
    QFPlayerData p;
    int blocked = 0;
    p.onBlockUser.Subscribe([&](const std::string&) { ++blocked; });
    p.BlockUser("u1", "One");
    p.BlockUser("u1", "One again");
    // Blocking an id that is already blocked neither raises the event again nor replaces the
    // stored name.
    EXPECT_EQ(blocked, 1);
    std::string name;
    ASSERT_TRUE(p.FindBlockedUserName("u1", name));
    EXPECT_EQ(name, "One");
    p.UnblockUser("u1");
    EXPECT_FALSE(p.IsUserBlocked("u1"));

    // The request is 600 seconds old, which is ten minutes. A wait of 10 is thus just over and one
    // of 11 is not, with a minute to spare for a slow run. A faction without an earlier request
    // may be asked whatever the wait.
    p.JoinRequestedFactions.emplace_back(
        "F1", OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc()) - 600);
    EXPECT_TRUE(p.CanMakeNewRequest("F1", 10));
    EXPECT_FALSE(p.CanMakeNewRequest("F1", 11));
    EXPECT_TRUE(p.CanMakeNewRequest("F2", 11));

    auto a = std::shared_ptr<GameNoticeNode>(GameNoticeNode::Create("DailyRewardNoticeNode"));
    a->ID = "a";
    auto b = std::shared_ptr<GameNoticeNode>(GameNoticeNode::Create("RankupRewardNoticeNode"));
    b->ID = "b";
    p.AddNotice(a);
    p.AddNotice(b);
    p.RemoveNotice("nobody");
    EXPECT_EQ(p.Notices.size(), 2u);
    p.RemoveNotice("b");
    p.RemoveFirstNotice();
    EXPECT_TRUE(p.Notices.empty());
    // The list is already empty here; the call has to do nothing rather than fail.
    p.RemoveFirstNotice();
}

TEST_F(PlayerSection, NewPlayersDocument) {
    const auto fresh = Engine::Json::Parse(PlayerInfoScript::NewSaveDocument("p-9")).as_object();
    const auto& player = fresh.at("PlayerData").as_object();
    EXPECT_EQ(player.at("PlayerName"), "p-9");
    EXPECT_EQ(player.at("MultiplayerPlayerName"), "");
    EXPECT_GT(player.at("CreatedAt").as_int64(), 0);
    EXPECT_EQ(player.at("CreatedAt"), player.at("LevelupAt"));
    // The rank points are the server's and arrive beside "client_data", so the document does not
    // carry them.
    EXPECT_FALSE(player.contains("RankXP"));
    EXPECT_EQ(fresh.at("TournamentData").as_object().at("CurrentLeague"), "Unranked");
    // No daily reward shown yet: the menus keep the calendar closed until the first notice.
    EXPECT_EQ(player.at("DailyRewardNoticeProgress"), -1);
    // Present though empty: a document without "OffensiveSS" is refused on load, so a new player
    // could not start without this member.
    EXPECT_EQ(fresh.at("MultiplayerData").as_object().at("OffensiveSS"), Engine::Json::Array());
    EXPECT_EQ(Engine::Json::Write(fresh.at("ResourceData").as_object().at("WrestlerSorts")),
              "[{\"Sort\":1,\"Rv\":false}]");
}

TEST(PlayerData, FavouriteTeamDefaultsToTheDefaultTeamCategory) {
    auto& categories = CharacterCategoryDataManager::Instance();
    // Loads the given rows alone and reads a player whose favourite is the empty string. The
    // unload comes first so that rows of the previous call cannot be chosen.
    const auto favourite = [&](const char* rows) {
        categories.Unload();
        categories.Load(std::string(rows));
        QFPlayerData p;
        p.LoadFromDict(Object{{"Notices", Engine::Json::Array()}, {"FavoriteCharacterCategory", ""}});
        return p.FavoriteCharacterCategoryId;
    };
    EXPECT_EQ(
        favourite(R"([{"ID": "Link_1", "LinkCategory": "Boost"}, {"ID": "Team_North", "LinkCategory": "Team"},
                            {"ID": "Team_DEFAULT_South", "LinkCategory": "Team"}])"),
        "Team_DEFAULT_South");
    // Default_Link is passed over despite its name because it is not in the Team category, which
    // leaves the first Team row. With no Team row at all, as below, the favourite stays unset.
    EXPECT_EQ(
        favourite(
            R"([{"ID": "Default_Link", "LinkCategory": "Boost"}, {"ID": "Team_North", "LinkCategory": "Team"}])"),
        "Team_North");
    EXPECT_EQ(favourite(R"([{"ID": "Link_1", "LinkCategory": "Boost"}])"), std::nullopt);
    categories.Unload();
}

// The feud tables are kept by the shared feud manager and not by the player object: loading fills
// the manager and saving reads from it. The gate needs both the ready flag and its row, and all
// three shared instances are put back at the end.
TEST(PlayerData, FeudTablesTravelThroughTheFeudManagerWhileFactionWarsAreOn) {
    GameSegmentationManager::Instance().IsReady = true;
    FeatureGateDataManager::Instance().Unload();
    FeatureGateDataManager::Instance().Load(
        std::string(R"([{"id": "gate_faction_wars", "a": true, "f": false}])"));
    // Emptied first, so that the count after the load is made up of this section's two brawls
    // alone. The one marked false counts too.
    FactionFeudManager::Instance().Clear();
    const Object section{{"Notices", Engine::Json::Array()},
                         {"FactionFeudBrawlAnims", Object{{"Brawl_1", true}, {"Brawl_2", false}}},
                         {"FactionFeudFeudStartNotification", Object{{"Feud_9", true}}}};
    QFPlayerData p;
    p.LoadFromDict(section);
    EXPECT_EQ(FactionFeudManager::Instance().shownAnimForBrawl.size(), 2u);
    Object written;
    p.SaveToDict(written);
    EXPECT_EQ(written.at("FactionFeudBrawlAnims"), section.at("FactionFeudBrawlAnims"));
    EXPECT_EQ(written.at("FactionFeudFeudStartNotification"), section.at("FactionFeudFeudStartNotification"));
    // This table was not in the section that was read, yet it is written, as an empty object.
    EXPECT_EQ(written.at("FactionFeudBrawlEndAnims"), Object());
    FeatureGateDataManager::Instance().Unload();
    GameSegmentationManager::Instance().IsReady = false;
    FactionFeudManager::Instance().Clear();
}
