// Chat records and entries, the channel's placement rules and cap, the global room's name, and the
// channel's refusal to hand anything but chat records on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/RJUtilsClock.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "factions/FactionPermissionsDataManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/player/FeatureUnlockHook.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "social/ChatChannelDataManager.h"
#include "social/ChatEntryInfo.h"
#include "social/PubNubManager.h"
#include "support/TableRows.h"

namespace {

using Entry = std::shared_ptr<ChatEntryInfo>;

// Chat records are parsed into entries, channels place those entries in chatEntries and announce
// them through OnMessageAdd, and the manager decides when the global room is joined. The tests
// drive this path by hand, through a local pub/sub service or through hooks that answer for the
// game server. Hooks, tables and badge counts are static or belong to singletons, so they outlive
// a test. TearDown clears the four hooks named there; a test that sets others has to put them back
// itself.
class ChatChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
        // The lambda reads the blocked member when it is called, so a test can block a sender
        // after making the entry. It also holds the fixture's address, which is why TearDown has
        // to drop it.
        ChatEntryInfo::isUserBlocked = [this](const std::string& udid) { return udid == blocked; };
    }
    void TearDown() override {
        ChatEntryInfo::localPlayerId = nullptr;
        ChatEntryInfo::isUserBlocked = nullptr;
        GlobalChatChannel::languageCode = nullptr;
        GlobalChatChannel::random01 = nullptr;
    }
    // A token of 0 makes the entry a live line, any other token a history item, and a channel
    // places the two kinds by different rules. Both time fields come from the same milliseconds,
    // so they cannot disagree.
    static Entry Make(const std::string& text, std::int64_t ms, std::int64_t token = 0) {
        auto e = std::make_shared<ChatEntryInfo>();
        e->UDID = "u1";
        e->Message = text;
        e->TimestampSubmissionMS = ms;
        e->TimeOfSubmission = OrvCore::RJClockUtils::EpochTimeMillisToUTC(ms);
        e->timeToken = token;
        return e;
    }
    static std::vector<std::string> Texts(const ChatChannel& c) {
        std::vector<std::string> out;
        for (const auto& e : c.chatEntries) {
            out.push_back(e->Message);
        }
        return out;
    }
    Engine::Testing::World world;
    std::string blocked;
};

TEST_F(ChatChannelTest, ARecordIsReadWithItsDefaultsAndRoundTripsToAnEqualEntry) {
    struct Case {
        const char* what;
        const char* record;
        ChatEntryInfo::EType type;
        ChatEntryInfo::PolarityType polarity;
        const char* message;
        std::int64_t ms;
        bool isUser;
    };
    using T = ChatEntryInfo::EType;
    using P = ChatEntryInfo::PolarityType;
    // Each row lists what a record with gaps must be read as. An unknown Type or Polarity falls
    // back to Chat and Neutral, and a number as UDID or an array as Message counts as missing. The
    // timestamp is more lenient: the text "12" is still read as 12. isUser is true just for the
    // row whose UDID equals the "me" given by the localPlayerId hook.
    const Case cases[] = {
        {"no Type or Polarity", R"({"UDID":"u1","Message":"hi","TimestampSubmissionMS":5000})", T::Chat, P::Neutral,
         "hi", 5000, false},
        {"unknown names", R"({"UDID":"me","Message":"x","Type":"Shout","Polarity":"Loud"})", T::Chat, P::Neutral, "x",
         0, true},
        {"null Message", R"({"UDID":"u1","Message":null,"Type":"System","Polarity":"Negative"})", T::System,
         P::Negative, "", 0, false},
        {"wrong kinds count as missing", R"({"UDID":7,"Message":["a"],"TimestampSubmissionMS":"12"})", T::Chat,
         P::Neutral, "", 12, false},
        {"'!!' later in the text stays", R"({"Message":"see !!THIS","Type":"Management"})", T::Management,
         P::Neutral, "see !!THIS", 0, false},
        {"unknown system key stays", R"({"Message":"!!NO_SUCH_KEY"})", T::Chat, P::Neutral, "!!NO_SUCH_KEY", 0,
         false},
    };
    for (const Case& c : cases) {
        ChatEntryInfo e;
        // The std::string selects the overload that parses text; the calls with Json::Parse
        // further down hand over a value that is parsed already.
        ASSERT_TRUE(e.Deserialize(std::string(c.record))) << c.what;
        EXPECT_EQ(e.Type, c.type) << c.what;
        EXPECT_EQ(e.Polarity, c.polarity) << c.what;
        EXPECT_EQ(e.Message, c.message) << c.what;
        EXPECT_EQ(e.TimestampSubmissionMS, c.ms) << c.what;
        EXPECT_EQ(e.isUser, c.isUser) << c.what;
        // The round trip starts from the entry as read, so values filled in by default must
        // survive Serialize as well as those the record held.
        ChatEntryInfo again;
        ASSERT_TRUE(again.Deserialize(e.Serialize())) << c.what;
        EXPECT_TRUE(again.Equals(e)) << c.what;
    }
    ChatEntryInfo none;
    // The text is valid JSON but holds an array, so a successful parse alone is not enough for
    // true.
    EXPECT_FALSE(none.Deserialize(std::string("[1,2]")));
    // A parsed value is read only when it is a record; anything else leaves the entry as it was.
    ChatEntryInfo kept;
    kept.Message = "kept";
    for (const char* notRecord : {"[1,2]", "\"text\"", "12", "null"}) {
        EXPECT_FALSE(kept.Deserialize(Engine::Json::Parse(notRecord))) << notRecord;
        EXPECT_EQ(kept.Message, "kept") << notRecord;
    }
    EXPECT_TRUE(kept.Deserialize(Engine::Json::Parse(R"({"UserName":"Ann","Message":"hi"})")));
    EXPECT_EQ(kept.Message, "hi");
    EXPECT_EQ(kept.UserName, "Ann");
    // No timestamp: dated at the epoch, so many days ago.
    ChatEntryInfo old;
    old.Deserialize(std::string(R"({"Message":"x"})"));
    EXPECT_EQ(old.TimeOfSubmission, OrvCore::RJClockUtils::EpochTimeMillisToUTC(0));
}

TEST_F(ChatChannelTest, SystemKeysFillTheirPlaceholders) {
    ChatEntryInfo kicked;
    kicked.Deserialize(std::string(
        R"({"UserName":"Ann","Message":"!!FACTION_SYS_MES_KICKED","Type":"Management","CustomData":{"by":"Bob"}})"));
    // The expected text is built from the localised string, so the test does not depend on its
    // wording, just on how the placeholders are filled.
    std::string expected = OrvCore::OrvLocalization::Get("!!FACTION_SYS_MES_KICKED");
    // The search goes on behind the inserted text, so a name that itself contained the placeholder
    // would not be expanded again and the loop ends.
    auto fill = [](std::string text, const std::string& from, const std::string& to) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        return text;
    };
    // Filling the shorter placeholder first does no harm to the longer one: the search text
    // includes the closing bracket, so it does not match the start of member_name_by.
    EXPECT_EQ(kicked.Message, fill(fill(expected, "<member_name>", "Ann"), "<member_name_by>", "Bob"));
    ChatEntryInfo withoutData;
    withoutData.Deserialize(std::string(R"({"UserName":"Ann","Message":"!!FACTION_SYS_MES_KICKED"})"));
    // Without CustomData there is no name for the one who acted, and the word "member" takes its
    // place.
    EXPECT_EQ(withoutData.Message, fill(fill(expected, "<member_name>", "Ann"), "<member_name_by>", "member"));
}

TEST_F(ChatChannelTest, APromotionNamesTheRoleByItsPermissionRow) {
    // The record's new_rank is matched with RoleID, and the row's Name is a localisation key that
    // is looked up in turn. So "Officer" ends as the localised role name, not as the key.
    TableRows::Reload(FactionPermissionsDataManager::Instance(),
                      R"([{"RoleID": "Officer", "FactionRank": 2, "Name": "!!FACTION_ROLE_OFFICER"}])");
    auto promoted = [](const std::string& role) {
        std::string text = OrvCore::OrvLocalization::Get("!!FACTION_SYS_MES_PROMOTED");
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
                 {"<member_name>", "Ann"}, {"<role>", role}, {"<member_name_by>", "Bob"}}) {
            for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
                text.replace(at, from.size(), to);
            }
        }
        return text;
    };
    // The rank is spliced into the JSON text without escaping, so it must hold no quote or
    // backslash.
    auto read = [](const std::string& rank) {
        ChatEntryInfo e;
        e.Deserialize(
            R"({"UserName":"Ann","Message":"!!FACTION_SYS_MES_PROMOTED","CustomData":{"new_rank":")" + rank +
            R"(","by":"Bob"}})");
        return e.Message;
    };
    EXPECT_EQ(read("Officer"), promoted(OrvCore::OrvLocalization::Get("!!FACTION_ROLE_OFFICER")));
    // A role without a row stays as it came.
    EXPECT_EQ(read("Baron"), promoted("Baron"));
    // The table belongs to a singleton; loading an empty one keeps the Officer row out of later
    // tests.
    TableRows::Reload(FactionPermissionsDataManager::Instance(), "[]");
}

TEST_F(ChatChannelTest, MilestonesAndTrainerBuildsAreReadAsTheirVariantsOnTheFactionChannelOnly) {
    // Besides its own members the record holds a team, a polarity and a portrait, which lets the
    // checks below show that the variant leaves them unset. Score is sent as text and RosterSize
    // as a number.
    const std::string milestone =
        R"({"UDID":"u2","UserName":"Ann","Message":"m","TeamID":"t9","Polarity":"Positive","portrait":"p1",)"
        R"("Type":"MileStone_PVE","SSID":"ss1","SSID_list":"ss1,ss2","SSID_list_Player":"ss3","TextureName":"tex",)"
        R"("EventName":"ev","LevelName":"lv","Score":"42","RosterSize":7,"TimestampSubmissionMS":5000})";
    struct Case {
        const char* what;
        std::string record;
        // A type_info cannot be copied, so the row keeps a reference. The objects typeid yields
        // live until the program ends, so the reference stays valid.
        const std::type_info& kind;
    };
    const std::vector<Case> cases = {
        {"a milestone", milestone, typeid(MileStoneChatEntry)},
        {"a trainer build", R"({"UDID":"u2","Message":"c1:3,","Type":"TrainerBuilds_v2","SSID":"ss5"})",
         typeid(TrainerBuildsChatEntry)},
        {"a plain line", R"({"UDID":"u2","Message":"hi","Type":"Chat"})", typeid(ChatEntryInfo)},
        {"no type", R"({"UDID":"u2","Message":"hi"})", typeid(ChatEntryInfo)},
        {"an unknown type", R"({"UDID":"u2","Message":"hi","Type":"Gossip"})", typeid(ChatEntryInfo)},
    };
    for (const Case& c : cases) {
        const auto entry = ChatEntryInfo::FromRecord(Engine::Json::Parse(c.record).as_object());
        // typeid on a reference to a polymorphic object gives the dynamic type, so the variant
        // chosen by FromRecord can be seen through the base type.
        const ChatEntryInfo& read = *entry;
        EXPECT_EQ(typeid(read), c.kind) << c.what;
    }

    const auto read = ChatEntryInfo::FromRecord(Engine::Json::Parse(milestone).as_object());
    // static_cast checks nothing at run time; it relies on this same record having been read as a
    // MileStoneChatEntry in the first case above.
    const auto& m = static_cast<const MileStoneChatEntry&>(*read);
    EXPECT_EQ(m.Type, ChatEntryInfo::EType::MileStone_PVE);
    // The list matches SSID_list split at its comma: "ss1,ss2" gives two ids, and the separate
    // SSID member does not add a second ss1.
    EXPECT_EQ(m.SSIDs, (std::vector<std::string>{"ss1", "ss2"}));
    EXPECT_EQ(m.SSIDs_Player, (std::vector<std::string>{"ss3"}));
    EXPECT_EQ(m.Score, 42);
    EXPECT_EQ(m.RosterSize, 7);
    // A milestone carries no team, tone or portrait.
    EXPECT_EQ(m.TeamID, "");
    EXPECT_EQ(m.Polarity, ChatEntryInfo::PolarityType::Neutral);
    EXPECT_FALSE(m.portrait.has_value());
    // Its record reads back to an equal entry; another score or a plain entry is not equal.
    const auto again = ChatEntryInfo::FromRecord(Engine::Json::Parse(read->Serialize()).as_object());
    EXPECT_TRUE(read->Equals(*again));
    static_cast<MileStoneChatEntry&>(*again).Score = 43;
    EXPECT_FALSE(read->Equals(*again));
    // Deserialize fills the object it is called on, so this one stays a plain ChatEntryInfo
    // whatever Type the record names. Picking the variant is the work of FromRecord.
    ChatEntryInfo plain;
    plain.Deserialize(milestone);
    EXPECT_FALSE(read->Equals(plain));
    // An empty id is skipped together with its comma, so the result is "a,b" and not "a,,b".
    EXPECT_EQ(MileStoneChatEntry::JoinIds({"a", "", "b"}), "a,b");

    auto* manager = Engine::GameObject::Create("Chat")->AddComponent<ChatChannelManager>();
    ChatChannel* faction = manager->GetChannel(ChatChannelType::FACTION);
    ChatChannel* global = manager->GetChannel(ChatChannelType::GLOBAL);
    // ASSERT and not EXPECT, because front() further down needs an entry in both channels. The
    // same text goes to each, so the channel alone accounts for the differing types.
    ASSERT_TRUE(faction->MessageHandler(milestone, 0));
    ASSERT_TRUE(global->MessageHandler(milestone, 0));
    const ChatEntryInfo& inFaction = *faction->chatEntries.front();
    const ChatEntryInfo& inGlobal = *global->chatEntries.front();
    EXPECT_EQ(typeid(inFaction), typeid(MileStoneChatEntry));
    EXPECT_EQ(typeid(inGlobal), typeid(ChatEntryInfo));
}

TEST_F(ChatChannelTest, EqualityIgnoresTheTokenAndFactionIdAndMaskingFollowsTheBlockList) {
    // Equality rests on the content: tokens 11 and 22 and a differing AllianceId still compare
    // equal, while one changed letter in Message does not.
    Entry a = Make("hi", 1000, 11);
    Entry b = Make("hi", 1000, 22);
    b->AllianceId = "other";
    EXPECT_TRUE(a->Equals(*b));
    b->Message = "ho";
    EXPECT_FALSE(a->Equals(*b));
    EXPECT_EQ(a->GetMessageWithPlayerBlocking(), "hi");
    // The block list is asked each time the text is wanted, so the entry made earlier is masked at
    // once and its stored Message need not change.
    blocked = "u1";
    EXPECT_EQ(a->GetMessageWithPlayerBlocking(), OrvCore::OrvLocalization::Get("!!MESSAGE_BLOCKED"));
}

TEST_F(ChatChannelTest, TimeAgoCountsTheLargestWholeUnit) {
    const auto now = OrvCore::RJClockUtils::ServerTimeUtc();
    // A negative argument gives a time in the future: ago(-30) lies 30 seconds ahead, as a
    // sender's fast clock could make it, and still reads as now.
    auto ago = [&](double seconds) { return ChatEntryInfo::GetTimeAgo(now.AddMilliseconds(-seconds * 1000)); };
    using L = OrvCore::OrvLocalization;
    // GetTimeAgo compares with the clock at its own call, a little after now was taken. The
    // offsets therefore keep a second or more away from a unit's limit: 58 seconds can grow by one
    // and still be under a minute.
    EXPECT_EQ(ago(59 - 1), L::Get("!!CHAT_NOW"));
    EXPECT_EQ(ago(-30), L::Get("!!CHAT_NOW"));
    EXPECT_EQ(ago(61 + 1), "1 " + L::Get("!!MIN_AGO"));
    EXPECT_EQ(ago(2 * 3600 + 5), "2 " + L::Get("!!HRS_AGO"));
    EXPECT_EQ(ago(3600 + 5), "1 " + L::Get("!!HR_AGO"));
    EXPECT_EQ(ago(25 * 3600), "1 " + L::Get("!!DAY_AGO"));
    // Units are whole and rounded down: 53 hours are 2 days and 5 hours, so 2. A count of 1 uses
    // another key than a larger one, as with HR_AGO and HRS_AGO above.
    EXPECT_EQ(ago(53 * 3600), "2 " + L::Get("!!DAYS_AGO"));
    // A default DateTime counts as not set and gives 0 seconds, not the huge number of days since
    // its date.
    EXPECT_EQ(ChatEntryInfo::GetTimeAgo(Engine::DateTime()), "0 " + L::Get("!!SEC_AGO"));
}

TEST_F(ChatChannelTest, EntriesArePlacedByTimeOrByTheirPageDirection) {
    // One step of a case. The direction is -1 while an older page is loading, 1 for a newer one
    // and 0 for none; a token of 0 marks a live line.
    struct Add {
        int direction;
        bool startReached;
        const char* text;
        std::int64_t ms;
        std::int64_t token;
        bool added;
        int where; // the OnMessageAdd position, 0 for none
    };
    struct Case {
        const char* what;
        std::vector<Add> adds;
        std::vector<std::string> order;
    };
    // An older page arrives newest first: h3 lands before A, h2 before h3 and h1 before h2, which
    // ends as h1, h2, h3, A, B with -1 reported each time. In the newer direction h2 has token 20;
    // the last entry at or below that is h1 with 10, so h2 goes right behind it. That entry is
    // stored although the call returns false and no event is raised, so the returned value does
    // not tell whether the list grew.
    const std::vector<Case> cases = {
        {"live entries of the same time keep arrival order; an older one goes first",
         {{0, false, "A", 2000, 0, true, 1}, {0, false, "B", 2000, 0, true, 1}, {0, false, "C", 1000, 0, true, 1}},
         {"C", "A", "B"}},
        {"a duplicate is refused",
         {{0, false, "A", 2000, 0, true, 1}, {0, false, "A", 2000, 0, false, 0}},
         {"A"}},
        {"history with no page direction is dropped",
         {{0, false, "A", 2000, 0, true, 1}, {0, false, "H", 1000, 50, false, 0}},
         {"A"}},
        {"an older page lands before the live entries, oldest first",
         {{0, false, "A", 5000, 0, true, 1}, {0, false, "B", 6000, 0, true, 1}, {-1, false, "h3", 3000, 30, true, -1},
          {-1, false, "h2", 2000, 20, true, -1}, {-1, false, "h1", 1000, 10, true, -1}},
         {"h1", "h2", "h3", "A", "B"}},
        {"nothing older once the start is reached",
         {{0, false, "A", 5000, 0, true, 1}, {-1, true, "h1", 1000, 10, false, 0}},
         {"A"}},
        {"a newer item goes after the last entry with a token at most its own, unshown",
         {{-1, false, "h1", 1000, 10, true, -1}, {-1, false, "h3", 3000, 30, true, -1},
          {1, false, "h2", 2000, 20, false, 0}},
         {"h1", "h2", "h3"}},
        {"a newer item with nothing to follow is not added",
         {{0, false, "A", 5000, 0, true, 1}, {1, false, "h9", 9000, 90, false, 0}},
         {"A"}},
    };
    for (const Case& c : cases) {
        ChatChannel channel;
        std::vector<int> wheres;
        channel.OnMessageAdd.Subscribe([&](Entry, int where) { wheres.push_back(where); });
        std::vector<int> expected;
        for (const Add& a : c.adds) {
            // Both fields are set before each add because they decide where a history item goes,
            // or whether it is taken at all. In real use loading a page sets them.
            channel.loadMoreDirection = a.direction;
            channel.isStartReached = a.startReached;
            EXPECT_EQ(channel.AddChatEntry(Make(a.text, a.ms, a.token)), a.added) << c.what << " " << a.text;
            if (a.where != 0) {
                expected.push_back(a.where);
            }
        }
        EXPECT_EQ(Texts(channel), c.order) << c.what;
        // Comparing the whole list also catches an event raised for an entry that was refused or
        // stored silently.
        EXPECT_EQ(wheres, expected) << c.what;
    }
}

TEST_F(ChatChannelTest, TheFiveThousandAndFirstEntryRemovesTheOldest) {
    ChatChannel channel;
    std::vector<int> removed;
    channel.OnMessageRemove.Subscribe([&](int direction) { removed.push_back(direction); });
    // Texts differ and times rise by one, so no entry is refused as a duplicate and m0 stays the
    // oldest. The loop stops exactly at the cap, which must not remove anything yet.
    for (int i = 0; i < PubNubManager::MAX_LOADED_MESSAGES; ++i) {
        channel.AddChatEntry(Make("m" + std::to_string(i), 1000 + i));
    }
    EXPECT_TRUE(removed.empty());
    // The time lies behind those of the loop, which end at 999 plus the cap, so the new entry goes
    // last and m0 is the one to leave. The -1 reported tells listeners that the old end was cut.
    channel.AddChatEntry(Make("last", 1000000));
    EXPECT_EQ(removed, (std::vector<int>{-1}));
    EXPECT_EQ(channel.chatEntries.size(), std::size_t(PubNubManager::MAX_LOADED_MESSAGES));
    EXPECT_EQ(channel.chatEntries.front()->Message, "m1");
    EXPECT_EQ(channel.chatEntries.back()->Message, "last");
}

TEST_F(ChatChannelTest, AnOlderPageThatAddsNothingMarksTheStart) {
    ChatChannel channel;
    channel.AddChatEntry(Make("A", 1000));
    std::vector<std::string> reports;
    // Each report is its three values run together: "1-10" below reads as ok 1, direction -1 and
    // count 0.
    channel.loadMoreChatMessagesCallback = [&](bool ok, int dir, int n) {
        reports.push_back(std::to_string(ok) + std::to_string(dir) + std::to_string(n));
    };
    // An older page may be asked for while the start is not known to be reached; a newer one is
    // refused for this channel.
    EXPECT_TRUE(channel.ShouldLoadMoreChatMessages(-1));
    EXPECT_FALSE(channel.ShouldLoadMoreChatMessages(1));
    // A successful older page with zero lines means that nothing lies further back, so the same
    // question gets the opposite answer from here on.
    channel.LoadMoreMessageDoneCallback(true, -1, 0);
    EXPECT_FALSE(channel.ShouldLoadMoreChatMessages(-1));
    EXPECT_EQ(reports, (std::vector<std::string>{"1-10"}));
    std::optional<std::int64_t> start, end;
    channel.GetStartEndTimes(start, end);
    EXPECT_EQ(start, std::optional<std::int64_t>(0));
    ChatChannel empty;
    // start still holds 0 from the call before, so finding it without a value shows that an empty
    // channel clears it and does not just leave it alone.
    empty.GetStartEndTimes(start, end);
    EXPECT_FALSE(start.has_value());
    EXPECT_FALSE(empty.LoadMoreChatMessages(-1, 5, 9, nullptr)); // no channel name
}

// The room may connect while the first page a window asked for is still out (the connect comes
// over the push channel, the page over its own request): the page's lines still land as a page,
// and the newest line the connect asks for after it is not taken twice.
TEST_F(ChatChannelTest, APageAskedBeforeTheRoomConnectsKeepsItsLines) {
    auto* client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    auto service = std::make_unique<Engine::PubSub::LocalService>();
    // The plain pointer is taken before the service moves into the client. From then on the client
    // owns it, and local may be used just as long as the client keeps it.
    auto* local = service.get();
    client->InitPubNub(std::move(service));
    local->Publish("ChatGlobal_en1",
                   R"({"UDID":"u9","UserName":"B","Message":"older","TimestampSubmissionMS":1})");
    local->Publish("ChatGlobal_en1",
                   R"({"UDID":"u9","UserName":"B","Message":"newer","TimestampSubmissionMS":2})");
    // Both lines are published and stepped through before the channel exists, so it can get them
    // as history but not as live messages.
    world.Step();
    GlobalChatChannel channel;
    std::vector<int> wheres;
    channel.OnMessageAdd.Subscribe([&](Entry, int where) { wheres.push_back(where); });
    channel.Subscribe("ChatGlobal_en1");
    std::vector<int> pages;
    // No step lies between Subscribe and this request, so the page is asked for before the connect
    // is handled. A failed page would be recorded as -1, so the expected {2} means one successful
    // page of two lines.
    ASSERT_TRUE(
        channel.LoadMoreChatMessages(-1, -1, 9, [&](bool ok, int, int n) { pages.push_back(ok ? n : -1); }));
    world.Step(6);
    EXPECT_EQ(pages, (std::vector<int>{2}));
    EXPECT_EQ(Texts(channel), (std::vector<std::string>{"older", "newer"}));
    // Both lines report -1, the position of an older page. Had the connect's newer direction been
    // applied to them, they would have had no entry to follow and would be missing.
    EXPECT_EQ(wheres, (std::vector<int>{-1, -1}));
    EXPECT_FALSE(channel.isLoadingMore);
}

TEST_F(ChatChannelTest, OnlyChatRecordsBecomeEntriesAndMessageListsGoNowhere) {
    auto* client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    auto service = std::make_unique<Engine::PubSub::LocalService>();
    auto* local = service.get();
    client->InitPubNub(std::move(service));
    int playerChannel = 0;
    // The comma expression counts the call and then returns true. The counter has to stay 0: a
    // message list posted in the chat room must not find its way to the handler of the player's
    // own channel.
    client->Subscribe("user_me", [&](const std::string&, double) { return ++playerChannel, true; }, nullptr, 0,
                      nullptr);
    GlobalChatChannel channel;
    channel.Subscribe("ChatGlobal_en1");
    world.Step();
    struct Case {
        const char* what;
        const char* text;
        std::size_t entries;
    };
    // The entries column is a running total over one shared channel: the first chat record makes
    // it 1, and the repeated one is refused and leaves it there.
    const Case cases[] = {
        {"a server message list", R"([[3010,0,{"gold":100000}]])", 0},
        {"a list of message lists", R"([[[3010,0,{}]]])", 0},
        {"a bare text", "hello", 0},
        {"a number", "42", 0},
        {"a chat record", R"({"UDID":"u9","UserName":"B","Message":"hi","TimestampSubmissionMS":1})", 1},
        {"the same record again", R"({"UDID":"u9","UserName":"B","Message":"hi","TimestampSubmissionMS":1})", 1},
    };
    for (const Case& c : cases) {
        local->Publish("ChatGlobal_en1", c.text);
        world.Step();
        EXPECT_EQ(channel.chatEntries.size(), c.entries) << c.what;
    }
    EXPECT_EQ(playerChannel, 0);
    // A history item carries its token into the entry.
    EXPECT_FALSE(channel.MessageHandler(R"({"message":"{not json","timetoken":5})", 0));
    // A history item is dropped while no page direction is set, so the older direction is put in
    // by hand. The token arrives as the text "77" and is stored as a number.
    channel.loadMoreDirection = -1;
    EXPECT_TRUE(channel.MessageHandler(
        R"({"message":{"UDID":"u8","Message":"old","TimestampSubmissionMS":0},"timetoken":"77"})", 0));
    // The item sits in front of the live line already held, as an older page demands.
    EXPECT_EQ(channel.chatEntries.front()->timeToken, 77);
    // Wrapping a message list as a history item does not get it through either: the check applies
    // to the inner message.
    EXPECT_FALSE(channel.MessageHandler(R"({"message":[[1,0]],"timetoken":5})", 0));
}

TEST_F(ChatChannelTest, TheGlobalRoomIsTheLanguageRowOrTheFallbackWithASubChannel) {
    TableRows::Reload(ChatChannelDataManager::Instance(), R"([
      {"ID": "en", "LanguageCode": "EN", "SubChannelCount": 9},
      {"ID": "all", "LanguageCode": "", "SubChannelCount": 3}
    ])");
    double draw = 0.5;
    // The lambda refers to draw, so the assignment in the loop changes the next pick without
    // installing the hook again.
    GlobalChatChannel::random01 = [&] { return draw; };
    struct Case {
        const char* language;
        int index;
        double draw;
        const char* name;
    };
    // EN has 9 sub-channels. Index 2 lies within 1 to 9 and is used as it is; 0, 10 and -1 do not,
    // so the number is drawn: 0.0 gives 1, 0.5 times 9 is 4.5 and gives 5, and 0.999999 gives 9,
    // not 10. FR has no row and takes the one with the empty LanguageCode, which has 3: index 3
    // fits, 4 is drawn and gives 1. The language matches whatever its case.
    for (const Case& c : {Case{"en", 2, 0.5, "ChatGlobal_en2"}, Case{"EN", 0, 0.0, "ChatGlobal_en1"},
                          Case{"EN", 10, 0.999999, "ChatGlobal_en9"}, Case{"EN", -1, 0.5, "ChatGlobal_en5"},
                          Case{"FR", 3, 0.0, "ChatGlobal_all3"}, Case{"FR", 4, 0.0, "ChatGlobal_all1"}}) {
        draw = c.draw;
        GlobalChatChannel::languageCode = [&] { return std::string(c.language); };
        EXPECT_EQ(GlobalChatChannel::PickChannelName(c.index), c.name) << c.language << " " << c.index;
    }
    // Now no row fits FR and none has an empty LanguageCode, so the bare room name is used and the
    // index is ignored.
    TableRows::Reload(ChatChannelDataManager::Instance(), R"([{"ID": "en", "LanguageCode": "EN"}])");
    GlobalChatChannel::languageCode = [] { return std::string("FR"); };
    EXPECT_EQ(GlobalChatChannel::PickChannelName(1), "ChatGlobal");
    ChatChannelDataManager::Instance().Unload();
}

TEST_F(ChatChannelTest, TheGlobalRoomIsJoinedOnlyWhenTheServerAgreesAndAskedAgainAfterARefusal) {
    TableRows::Reload(ChatChannelDataManager::Instance(), R"([{"ID": "en", "LanguageCode": "EN", "SubChannelCount": 1}])");
    GlobalChatChannel::languageCode = [] { return std::string("EN"); };
    GameSegmentationManager::Instance().IsReady = true;
    // With the access gate on, the server must agree to the room; with chatV2 off, the room's name
    // comes from the language table and not from a reply.
    TableRows::Reload(FeatureGateDataManager::Instance(),
                      R"([{"id": "gate_chat_access_manager", "a": true, "f": false}, {"id": "chatV2", "a": false, "f": false}])");
    std::vector<std::string> asked;
    bool agree = false;
    // The hook answers within the call and reads agree by reference, so the test can switch the
    // answer later. The id it receives is the part behind "ChatGlobal_".
    ChatChannelManager::updateChat = [&](const std::string& chatId, std::function<void(bool)> done) {
        asked.push_back(chatId);
        done(agree);
    };
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData->PlayerDataLoaded = true;
    auto* client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    client->InitPubNub(std::make_unique<Engine::PubSub::LocalService>());
    auto* manager = Engine::GameObject::Create("Chat")->AddComponent<ChatChannelManager>();
    // Player data, segmentation, gates and the language table are all in place by now, so the
    // silence over these steps comes from the missing user_me subscription, which is added next.
    world.Step(3);
    EXPECT_TRUE(asked.empty()) << "not before the player's own channel";
    client->Subscribe("user_me", [](const std::string&, double) { return true; }, nullptr, 0, nullptr);
    world.Step(3);
    EXPECT_EQ(asked, (std::vector<std::string>{"en1"}));
    // A refusal leaves the channel without a name, and so still to be joined.
    EXPECT_TRUE(manager->GetChannel(ChatChannelType::GLOBAL)->channelName.empty());
    // Half a delay and then a whole one make one and a half since the refusal, enough for one
    // retry. The answer is switched in between, so that retry succeeds and no third question
    // follows.
    world.StepSeconds(float(ChatChannelManager::kRetrySeconds) / 2);
    EXPECT_EQ(asked.size(), 1u) << "no retry before its time";
    agree = true;
    world.StepSeconds(float(ChatChannelManager::kRetrySeconds));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(manager->GetChannel(ChatChannelType::GLOBAL)->channelName, "ChatGlobal_en1");
    // The hook refers to locals of this test and TearDown does not clear it, so it has to go here,
    // as do the singletons' tables.
    ChatChannelManager::updateChat = nullptr;
    GameSegmentationManager::Instance().IsReady = false;
    FeatureGateDataManager::Instance().Unload();
    ChatChannelDataManager::Instance().Unload();
}

// The start-up asks for the global room once; a refused answer is asked again only after the
// retry delay, never on the next frame. With the access gate the server first agrees to the room.
TEST_F(ChatChannelTest, ARefusedGlobalRoomIsAskedAgainOncePerDelayNotEveryFrame) {
    TableRows::Reload(ChatChannelDataManager::Instance(),
                      R"([{"ID": "en", "LanguageCode": "EN", "SubChannelCount": 1}])");
    GlobalChatChannel::languageCode = [] { return std::string("EN"); };
    GameSegmentationManager::Instance().IsReady = true;
    struct Case {
        const char* what;
        bool accessGate;
    };
    for (const Case& c : {Case{"history refused", false}, Case{"room agreed, history refused", true}}) {
        TableRows::Reload(
            FeatureGateDataManager::Instance(),
            std::string(
                R"([{"id": "chatV2", "a": true, "f": false}, {"id": "gate_chat_access_manager", "a": )") +
                (c.accessGate ? "true" : "false") + R"(, "f": false}])");
        int rooms = 0;
        ChatChannelManager::updateChat = [&](const std::string&, std::function<void(bool)> done) {
            ++rooms;
            done(true);
        };
        int histories = 0;
        // The refusal is delivered inside the request itself, before the asking code has returned.
        // The channel is looked up through Instance() at that moment because each case creates its
        // manager after this hook.
        ChatChannel::getChat = [&](Multiplayer::ChatChannel kind) {
            EXPECT_EQ(kind, Multiplayer::ChatChannel::Global) << c.what;
            ++histories;
            ChatChannelManager::Instance()
                ->GetChannel(ChatChannelType::GLOBAL)
                ->OnGetChatCallback(false, nullptr);
        };
        auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData->PlayerDataLoaded = true;
        auto* client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
        client->InitPubNub(std::make_unique<Engine::PubSub::LocalService>());
        client->Subscribe(
            "user_me", [](const std::string&, double) { return true; }, nullptr, 0, nullptr);
        auto* manager = Engine::GameObject::Create("Chat")->AddComponent<ChatChannelManager>();
        // A start-up that asked again every frame would count far beyond 1 here. The check depends
        // on sixty steps taking less time than the retry delay.
        world.Step(60);
        EXPECT_EQ(histories, 1) << c.what << ": one request, not one a frame";
        world.StepSeconds(float(ChatChannelManager::kRetrySeconds) + 0.5f);
        EXPECT_EQ(histories, 2) << c.what;
        // The total runs on: one request at the start, one after the first delay and two more over
        // the next two delays make 4. The half seconds are slack, so that a retry is not missed by
        // a frame.
        world.StepSeconds(float(ChatChannelManager::kRetrySeconds) * 2 + 0.5f);
        EXPECT_EQ(histories, 4) << c.what;
        // With the access gate each history request follows its own agreed room, so a retry starts
        // again from the room. Without the gate updateChat is not called at all.
        EXPECT_EQ(rooms, c.accessGate ? histories : 0) << c.what;
        // Destroyed at once, so that the next case starts with its own manager, client and player
        // and Instance() cannot find the old manager. The manager goes before the client it uses.
        Engine::Object::DestroyImmediate(manager->gameObject());
        Engine::Object::DestroyImmediate(client->gameObject());
        Engine::Object::DestroyImmediate(holder->gameObject());
        ChatChannel::getChat = nullptr;
        ChatChannelManager::updateChat = nullptr;
    }
    GameSegmentationManager::Instance().IsReady = false;
    FeatureGateDataManager::Instance().Unload();
    ChatChannelDataManager::Instance().Unload();
}

// Through the game server: one history request at a time; the reply names the channel, its
// history (newest first) is read from the last element, and no older page is asked for after it.
// A later reply naming another channel leaves the old one.
TEST_F(ChatChannelTest, TheServerHistoryIsReadOldestFirstAndEndsThePaging) {
    GameSegmentationManager::Instance().IsReady = true;
    TableRows::Reload(FeatureGateDataManager::Instance(), R"([{"id": "chatV2", "a": true, "f": false}])");
    int asked = 0;
    // The hook counts and gives no answer, so the request stays out until the test calls
    // OnGetChatCallback itself. That is what makes the second Subscribe fall into the waiting
    // time.
    ChatChannel::getChat = [&](Multiplayer::ChatChannel) { ++asked; };
    auto* client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    client->InitPubNub(std::make_unique<Engine::PubSub::LocalService>());
    GlobalChatChannel channel;
    std::vector<std::string> added;
    channel.OnMessageAdd.Subscribe([&](Entry e, int) { added.push_back(e->Message); });
    // With chatV2 on, the name passed here does not become the channel's name; the key in the
    // server's reply does.
    channel.Subscribe("ignored");
    EXPECT_TRUE(channel.isGettingChat);
    channel.Subscribe("ignored");
    EXPECT_EQ(asked, 1) << "nothing while a request is out";
    // Each history element is a JSON string that holds a record, not an object. The text is
    // spliced in without escaping, so it must hold no quote or backslash.
    auto record = [](const char* text, int ms) {
        return Engine::Json::Value(std::string(R"({"UDID":"u9","UserName":"B","Message":")") + text +
                                   R"(","TimestampSubmissionMS":)" + std::to_string(ms) + "}");
    };
    Engine::Json::Object reply;
    reply["key"] = "ChatGlobal_srv";
    reply["history"] = Engine::Json::Array{record("c3", 3000), record("c2", 2000), record("c1", 1000)};
    channel.OnGetChatCallback(true, &reply);
    EXPECT_FALSE(channel.isGettingChat);
    EXPECT_EQ(channel.channelName, "ChatGlobal_srv");
    EXPECT_TRUE(client->IsSubscribed("ChatGlobal_srv"));
    // The reply lists c3, c2, c1; reading from its last element makes listeners see c1, c2, c3, in
    // the order the lines were written.
    EXPECT_EQ(added, (std::vector<std::string>{"c1", "c2", "c3"}));
    EXPECT_TRUE(channel.isInitialMessagesLoaded);
    // The history counts as complete, so the start is marked as reached even though the reply did
    // hold lines.
    EXPECT_TRUE(channel.isStartReached);
    EXPECT_FALSE(channel.ShouldLoadMoreChatMessages(-1));
    channel.Subscribe("ignored");
    EXPECT_EQ(asked, 1) << "a named room asks no more";

    reply["key"] = "ChatGlobal_other";
    reply["history"] = Engine::Json::Array{record("d1", 4000)};
    // This reply comes without a request being out and is still followed. The entries go with the
    // old channel: c1 to c3 are gone and d1 stands alone.
    channel.OnGetChatCallback(true, &reply);
    EXPECT_FALSE(client->IsSubscribed("ChatGlobal_srv")) << "the old channel is left";
    EXPECT_TRUE(client->IsSubscribed("ChatGlobal_other"));
    EXPECT_EQ(Texts(channel), (std::vector<std::string>{"d1"}));
    ChatChannel::getChat = nullptr;
    // The room is left while the client still exists, since the channel's handlers point at a
    // local object.
    channel.Unsubscribe();
    GameSegmentationManager::Instance().IsReady = false;
    FeatureGateDataManager::Instance().Unload();
}

// The global badge counts others' lines later than the last one counted, while the chat menu is
// open to the player; the mark moves on for every later line.
TEST_F(ChatChannelTest, TheGlobalBadgeCountsOthersLaterLinesWhileChatIsUnlocked) {
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    QFPlayerData& player = *holder->SaveData.PlayerData;
    player.PlayerDataLoaded = true;
    bool unlocked = true;
    // The game's own hooks first, so that they do not replace the test's.
    SessionHooks::EnsureInstalled();
    const auto savedCheck = FeatureUnlockHook::buildingRequirement;
    // For other menus the hook gives no verdict; for the chat menu it reads unlocked at each call,
    // so every row can switch it.
    FeatureUnlockHook::buildingRequirement = [&](MenuType menu) -> std::optional<FeatureUnlockHook::Verdict> {
        if (menu != MenuType::Chat) {
            return std::nullopt;
        }
        return FeatureUnlockHook::Verdict{unlocked, unlocked ? "" : "locked"};
    };
    struct Case {
        const char* what;
        bool unlocked;
        std::int64_t time;
        bool isUser, isBlocked;
        int badge;
        std::int64_t mark;
    };
    // Every row starts with the mark at 100. The player's own line and a blocked sender's line
    // move it to 200 without adding to the badge. While chat is locked the mark stays at 100, so a
    // line that arrives then is not noted as counted.
    const Case cases[] = {
        {"another's later line", true, 200, false, false, 1, 200},
        {"the player's own line", true, 200, true, false, 0, 200},
        {"a blocked sender", true, 200, false, true, 0, 200},
        {"not later than the mark", true, 100, false, false, 0, 100},
        {"chat still locked", false, 200, false, false, 0, 100},
    };
    for (const Case& c : cases) {
        // Badge and mark are put back for each row, since the row before may have moved both.
        StackCountManager::Instance().Reset();
        player.ChatLastReceivedAt = 100;
        unlocked = c.unlocked;
        GlobalChatChannel channel;
        channel.UpdateStackCount(c.time, c.isUser, ChatEntryInfo::EType::Chat, c.isBlocked);
        EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::stack_GlobalChat), c.badge) << c.what;
        EXPECT_EQ(player.ChatLastReceivedAt, c.mark) << c.what;
    }
    FeatureUnlockHook::buildingRequirement = savedCheck;
    StackCountManager::Instance().Reset();
}

// Once the room connects it asks for its newest line alone, in the newer direction: with nothing
// to follow, the line is not shown, but it counts into the badge.
TEST_F(ChatChannelTest, AConnectedGlobalRoomCountsItsNewestLineIntoTheBadge) {
    auto* holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData->PlayerDataLoaded = true;
    holder->SaveData.PlayerData->ChatLastReceivedAt = 0;
    SessionHooks::EnsureInstalled();
    const auto savedCheck = FeatureUnlockHook::buildingRequirement;
    // Every menu gets a default Verdict, which has to mean unlocked for the badge below to reach
    // 1.
    FeatureUnlockHook::buildingRequirement = [](MenuType) -> std::optional<FeatureUnlockHook::Verdict> {
        return FeatureUnlockHook::Verdict{};
    };
    StackCountManager::Instance().Reset();
    auto* client = Engine::GameObject::Create("PubNub")->AddComponent<PubNubManager>();
    auto service = std::make_unique<Engine::PubSub::LocalService>();
    auto* local = service.get();
    client->InitPubNub(std::move(service));
    // Both lines are later than the mark of 0, so a connect that fetched more than the newest
    // would bring the badge to 2.
    local->Publish("ChatGlobal_en1",
                   R"({"UDID":"u9","UserName":"B","Message":"one","TimestampSubmissionMS":1000})");
    local->Publish("ChatGlobal_en1",
                   R"({"UDID":"u8","UserName":"C","Message":"two","TimestampSubmissionMS":2000})");
    world.Step();
    GlobalChatChannel channel;
    channel.Subscribe("ChatGlobal_en1");
    // The direction is still 0 straight after Subscribe: the request for the newest line goes out
    // once the connect has been handled in the steps that follow.
    EXPECT_EQ(channel.loadMoreDirection, 0);
    world.Step(6);
    EXPECT_EQ(channel.loadMoreDirection, 1);
    EXPECT_TRUE(channel.chatEntries.empty()) << "nothing to follow: not shown";
    EXPECT_EQ(StackCountManager::Instance().Get(StackCountType::stack_GlobalChat), 1)
        << "the newest line only";
    // The mark is kept in seconds while the record gives milliseconds: 2000 becomes 2.
    EXPECT_EQ(holder->SaveData.PlayerData->ChatLastReceivedAt, 2);
    channel.Unsubscribe();
    // The hook is static, so the saved one must return, or later tests would find every menu
    // unlocked.
    FeatureUnlockHook::buildingRequirement = savedCheck;
    StackCountManager::Instance().Reset();
}

} // namespace
