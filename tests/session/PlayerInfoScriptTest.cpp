/*
 * Checks how a player's state is read from a server reply, written out again, and kept from being
 * sent before it has loaded. The fixture puts one PlayerInfoScript into a test world; static
 * functions such as Load then change the state of that holder. In a reply the saved document
 * travels as text under "client_data", next to values that the server sets itself. The tests take
 * this path as a whole through Load and in its steps through GetClientDataFromDict and
 * Deserialize. Others cover the advertising id, the stored analytics flag and the state of a new
 * player.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/objects/GameObject.h"
#include "engine/platform/AttributionKit.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"
#include "session/PlayerInfoScript.h"

namespace {

class SavedState : public ::testing::Test {
protected:
    void SetUp() override {
        // The component belongs to its game object; the holder here is a plain pointer that the
        // fixture does not delete.
        holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    }
    // The document is passed as text and not as a nested object. RankXP stands beside it, so a 40
    // in the loaded state must have come from the player record and not from the document.
    static Engine::Json::Object Reply(const std::string& clientData) {
        Engine::Json::Object playerData;
        playerData["client_data"] = clientData;
        playerData["RankXP"] = 40;
        Engine::Json::Object reply;
        reply["version"] = 1;
        reply["player_data"] = std::move(playerData);
        return reply;
    }
    // Members are built before SetUp runs, so the world is there when the player object is
    // created.
    Engine::Testing::World world;
    PlayerInfoScript* holder = nullptr;
};

} // namespace

TEST_F(SavedState, NewPlayersDocumentReadsBackAndKeepsUnknownMembers) {
    const std::string fresh = PlayerInfoScript::NewSaveDocument("u7");
    ASSERT_TRUE(PlayerInfoScript::Load(Reply(fresh)));
    EXPECT_TRUE(holder->IsInitialized);
    EXPECT_EQ(holder->SaveData.PlayerData->PlayerName, "u7");
    // The document was made for a new player; the 40 is the reply's own value.
    EXPECT_EQ(holder->SaveData.PlayerData->RankXP, 40);
    EXPECT_EQ(holder->SaveData.TournamentData.at("CurrentLeague"), "Unranked");
    // Five sections, in order, and a member this client does not know survives the round trip.
    auto doc = Engine::Json::Parse(fresh).as_object();
    // The slash is part of the key, and the value must come back under the same name in the same
    // section.
    doc["PlayerData"].as_object()["FutureFeature/flag"] = true;
    ASSERT_TRUE(PlayerInfoScript::Load(Reply(Engine::Json::Write(doc))));
    const auto written = Engine::Json::Parse(holder->Serialize()).as_object();
    std::vector<std::string> keys;
    // The keys are collected as a list, so the comparison checks their order as well as their
    // names.
    for (const auto& [key, value] : written) {
        keys.emplace_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"PlayerData", "ResourceData", "TournamentData", "MultiplayerData",
                                              "PVEProgressionData"}));
    EXPECT_EQ(written.at("PlayerData").as_object().at("FutureFeature/flag"), true);
}

TEST_F(SavedState, AFailedLoadChangesNothingAndNeverWritesBack) {
    auto doc = Engine::Json::Parse(PlayerInfoScript::NewSaveDocument("u7")).as_object();
    const struct {
        const char* name;
        std::string document;
    } bad[] = {
        {"not JSON", "{oops"},
        {"no section", [&] {
             // Each case damages its own copy, so the base document stays whole for the next case
             // and for the last check.
             auto d = doc;
             d.erase("PVEProgressionData");
             return Engine::Json::Write(d);
         }()},
        {"section of the wrong form", [&] {
             auto d = doc;
             // The section is there but is a number and not an object, which must fail like a
             // missing one.
             d["ResourceData"] = 3;
             return Engine::Json::Write(d);
         }()},
    };
    for (const auto& c : bad) {
        // The state is marked anew for each case. The damaged documents with sections still have a
        // good PlayerData with the name "u7", so a load that stopped halfway would overwrite
        // "before".
        holder->IsInitialized = false;
        holder->SaveData.PlayerData->PlayerName = "before";
        EXPECT_FALSE(PlayerInfoScript::Load(Reply(c.document))) << c.name;
        EXPECT_FALSE(holder->IsInitialized) << c.name;
        EXPECT_EQ(holder->SaveData.PlayerData->PlayerName, "before") << c.name;
    }
    // A document whose version is 0 skips its sections but loads.
    doc["PlayerInfoVersion"] = 0;
    EXPECT_TRUE(PlayerInfoScript::Load(Reply(Engine::Json::Write(doc))));
}

TEST_F(SavedState, SaveBeforeTheStateHasLoadedSendsNothingAndCallsBackNextFrame) {
    bool called = false;
    // Nothing has been loaded in this test, so the state still counts as not initialized and the
    // save has to be held back.
    holder->SaveQF([&] { called = true; });
    holder->SaveQFForTutorialBlockComplete();
    EXPECT_FALSE(holder->IsSaveInFlight());
    // The callback must not run inside the call itself; it comes while the world steps, so a
    // caller that waits for it can go on.
    EXPECT_FALSE(called);
    world.Step(2);
    EXPECT_TRUE(called);
    // The direct write-back of the popup tips does not send a state that never loaded either.
    called = false;
    // This entry is called directly and must hold the save back by the same rule, callback
    // included.
    holder->DoSaveQF([&] { called = true; });
    EXPECT_FALSE(holder->IsSaveInFlight());
    world.Step(2);
    EXPECT_TRUE(called);
}

TEST_F(SavedState, TheFirstReadStepGivesTheDocumentAndTheServersIds) {
    Engine::Json::Object reply = Reply("{\"doc\":1}");
    // A reference into the reply, so the members set below become part of the reply that is read.
    Engine::Json::Object& playerData = reply["player_data"].as_object();
    playerData["GcID"] = "gc-1";
    playerData["GpsID"] = "gps-2";
    const Engine::Json::Object* out = nullptr;
    EXPECT_EQ(PlayerInfoScript::GetClientDataFromDict(reply, &out),
              std::optional<std::string>("{\"doc\":1}"));
    // The addresses are compared: the caller gets the player record inside the reply, not a copy,
    // so the pointer is good only as long as the reply keeps that record.
    EXPECT_EQ(out, &reply.at("player_data").as_object());
    // The server's values are written into the holder already in this step, before the document is
    // parsed; here the document is not even a save.
    EXPECT_EQ(holder->SaveData.PlayerData->RankXP, 40);
    EXPECT_EQ(holder->SaveData.PlayerData->GC_ID, "gc-1");
    EXPECT_EQ(holder->SaveData.PlayerData->GPS_ID, "gps-2");

    playerData["client_data"] = nullptr;
    EXPECT_EQ(PlayerInfoScript::GetClientDataFromDict(reply), std::nullopt) << "a null document is none";
    // From here on playerData refers to an object that has been removed and must not be used
    // again.
    reply.erase("player_data");
    EXPECT_EQ(PlayerInfoScript::GetClientDataFromDict(reply, &out), std::nullopt);
    // The pointer still held the old record's address, so it has to be cleared and not just left
    // alone.
    EXPECT_EQ(out, nullptr);
}

TEST_F(SavedState, ADocumentsVersionDecidesWhetherItsSectionsAreRead) {
    auto doc = Engine::Json::Parse(PlayerInfoScript::NewSaveDocument("u7")).as_object();
    // A value no document here has, so the check shows that the version is written even when the
    // document does not give one.
    long long version = -5;
    ASSERT_TRUE(holder->Deserialize(Engine::Json::Write(doc), &version));
    EXPECT_EQ(version, 1) << "no PlayerInfoVersion reads as 1";
    EXPECT_EQ(holder->SaveData.PlayerData->PlayerName, "u7");

    doc["PlayerInfoVersion"] = 0;
    // Another name in the document makes it visible whether the section was read.
    doc["PlayerData"].as_object()["PlayerName"] = "other";
    ASSERT_TRUE(holder->Deserialize(Engine::Json::Write(doc), &version));
    EXPECT_EQ(version, 0);
    EXPECT_EQ(holder->SaveData.PlayerData->PlayerName, "u7") << "version 0 skips the sections";
    // The 0 is handed to the caller; the version of the state itself stays 1.
    EXPECT_EQ(holder->SaveData.version, 1);
    // Valid JSON is not enough: the top level must be an object, and a list is refused.
    EXPECT_FALSE(holder->Deserialize("[1]"));
}

TEST_F(SavedState, ALeagueThatIsNoneIsWrittenAsAnEmptyText) {
    // A null league and an absent one give the same text, so the member is written in all three
    // cases.
    holder->SaveData.TournamentData["CurrentLeague"] = nullptr;
    EXPECT_EQ(PlayerInfoScript::SerializeTournamentData(holder->SaveData), R"({"CurrentLeague":""})");
    holder->SaveData.TournamentData.erase("CurrentLeague");
    EXPECT_EQ(PlayerInfoScript::SerializeTournamentData(holder->SaveData), R"({"CurrentLeague":""})");
    holder->SaveData.TournamentData["CurrentLeague"] = "Gold";
    EXPECT_EQ(PlayerInfoScript::SerializeTournamentData(holder->SaveData), R"({"CurrentLeague":"Gold"})");
}

TEST_F(SavedState, ThePartCacheSizeComesWithThePlayerRecord) {
    const std::string fresh = PlayerInfoScript::NewSaveDocument("u7");
    Engine::Json::Object reply = Reply(fresh);
    // The size stands in the player record beside the document, but is kept with the resource
    // data.
    reply["player_data"].as_object()["WeaponInventorySpace"] = 25;
    ASSERT_TRUE(PlayerInfoScript::Load(reply));
    EXPECT_EQ(holder->SaveData.ResourceData.WeaponInventorySpace, 25);
    // Without it, the smallest cache step of the table (none loaded here: 0).
    ASSERT_TRUE(PlayerInfoScript::Load(Reply(fresh)));
    // The 25 from the first load must not linger when the second reply does not give a size.
    EXPECT_EQ(holder->SaveData.ResourceData.WeaponInventorySpace, 0);
}

TEST_F(SavedState, DiagnosticTextsOfTheAdvertisingIdAndOfOneMember) {
    holder->bAdIDCallResult = false;
    // Set on purpose while the request counts as failed: the text must not show an id then.
    holder->AdID = "ignored";
    EXPECT_EQ(holder->GetAdIDInfo(), "Request: Fail\n");
    holder->bAdIDCallResult = true;
    holder->AdID = "ad-42";
    holder->bTrackingEnabled = false;
    holder->errorMes = "none";
    // The error line ends without a line break, unlike the text for a failure, so the whole text
    // is compared.
    EXPECT_EQ(holder->GetAdIDInfo(), "Request: Success\nAdID : ad-42\nTracking : FALSE\nError : none");
    holder->bTrackingEnabled = true;
    EXPECT_NE(holder->GetAdIDInfo().find("Tracking : TRUE\n"), std::string::npos);

    const struct {
        Engine::Json::Value value;
        const char* text;
    } cases[] = {
        {nullptr, R"("k":)"}, {"abc", R"("k":"abc")"}, {true, R"("k":1)"}, {false, R"("k":0)"}, {12, R"("k":12)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerInfoScript::MakeJS("k", &c.value), c.text);
    }
    // No value at all gives the same text as a JSON null.
    EXPECT_EQ(PlayerInfoScript::MakeJS("k", nullptr), R"("k":)");
}

// The holder asks the platform for the advertising id when it starts; the login takes whatever
// the answer left, and a refusal leaves the id empty.
TEST_F(SavedState, TheAdvertisingIdComesFromThePlatformsAnswer) {
    // The kit's answers are static and would reach later tests; the destructor resets them even if
    // the test is left early.
    struct KitGuard {
        ~KitGuard() { Engine::AttributionKit::Reset(); }
    } guard;
    // The holder already exists, but it asks when it starts, during the first step; the answers
    // therefore have to be set before that step.
    Engine::AttributionKit::SetAdvertisingId("ad-7");
    Engine::AttributionKit::SetAdvertisingIdAnswer(true, "limited");
    world.Step(1);
    EXPECT_TRUE(holder->IsAdIDReady());
    EXPECT_TRUE(holder->bAdIDCallResult);
    EXPECT_EQ(holder->AdID, "ad-7");
    EXPECT_TRUE(holder->bTrackingEnabled);
    // The message is kept even though the request succeeded, and it is shown in the text below.
    EXPECT_EQ(holder->errorMes, "limited");
    EXPECT_EQ(holder->GetAdIDInfo(), "Request: Success\nAdID : ad-7\nTracking : TRUE\nError : limited");

    Engine::AttributionKit::SetAdvertisingIdRefused(true);
    // Cleared by hand, or the wait would still look finished from the first answer. No step
    // follows the request, so the refusal has to set it within the call.
    holder->AdIDReady = false;
    holder->StartAdIDRequest();
    EXPECT_TRUE(holder->IsAdIDReady()) << "a refusal at once ends the wait";
    EXPECT_FALSE(holder->bAdIDCallResult);
    // The earlier "ad-7" must go, or a refused request would leave an old id for the login.
    EXPECT_EQ(holder->AdID, "");
    EXPECT_EQ(holder->GetAdIDInfo(), "Request: Fail\n");
}

TEST_F(SavedState, AnyNonZeroStoredFlagAsksForTheAnalyticsAgain) {
    const struct {
        std::optional<int> stored;
        bool repopulate;
    } cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, true}, {-1, true}};
    // The store keeps its value between the cases, so the case without a value has to delete the
    // key.
    for (const auto& c : cases) {
        if (c.stored) {
            Engine::SettingsStore::SetInt(PlayerInfoScript::DO_ANALYTICS_REPOPULATE, *c.stored);
        } else {
            Engine::SettingsStore::DeleteKey(PlayerInfoScript::DO_ANALYTICS_REPOPULATE);
        }
        // The -99 only labels the case without a stored value in a failure message.
        EXPECT_EQ(PlayerInfoScript::LoadAnalyticsRepopulate(), c.repopulate) << c.stored.value_or(-99);
    }
    // The last case left -1 in the store. Saving false removes the key and does not store a 0.
    PlayerInfoScript::SaveAnalyticsRepopulate(false);
    EXPECT_FALSE(Engine::SettingsStore::HasKey(PlayerInfoScript::DO_ANALYTICS_REPOPULATE));
}

TEST_F(SavedState, TheServersRankXpIsReadWithTheTypedReaderDefaultZero) {
    const struct {
        const char* name;
        std::optional<Engine::Json::Value> xp;
        long long expected;
    } cases[] = {
        {"a number", Engine::Json::Value(40), 40},
        {"a text of digits", Engine::Json::Value("55"), 55},
        {"absent", std::nullopt, 0},
        {"null", Engine::Json::Value(nullptr), 0},
        {"not a number", Engine::Json::Value("lots"), 0},
    };
    for (const auto& c : cases) {
        Engine::Json::Object reply = Reply("{}");
        Engine::Json::Object& playerData = reply["player_data"].as_object();
        // Reply always sets RankXP to 40, so it is taken out before the case adds its own value or
        // leaves it absent.
        playerData.erase("RankXP");
        if (c.xp) {
            playerData["RankXP"] = *c.xp;
        }
        // With 999 in place, an expected 0 proves that the default is written and not that the
        // field was left alone.
        holder->SaveData.PlayerData->RankXP = 999;
        // An unreadable RankXP does not cost the player the document: it is returned in every
        // case.
        EXPECT_EQ(PlayerInfoScript::GetClientDataFromDict(reply), std::optional<std::string>("{}")) << c.name;
        EXPECT_EQ(holder->SaveData.PlayerData->RankXP, c.expected) << c.name;
    }
}

// Without a document the reply is refused: marking the state loaded would let the next save
// replace the server's copy with a default state.
TEST_F(SavedState, AReplyWithoutADocumentIsRefusedAndNothingIsWrittenBack) {
    Engine::Json::Object noPlayerData;
    noPlayerData["version"] = 1;
    // This reply has a player record without a document, the other has no player record at all;
    // both must be refused alike.
    Engine::Json::Object noDocument = Reply("");
    noDocument["player_data"].as_object().erase("client_data");
    for (const Engine::Json::Object* reply : {&noPlayerData, &noDocument}) {
        // A new capture for each reply, so the message of the first cannot satisfy the check for
        // the second.
        Engine::LogCapture log;
        EXPECT_FALSE(PlayerInfoScript::Load(*reply));
        EXPECT_TRUE(log.Contains("Failed to get clientData"));
        EXPECT_FALSE(holder->IsInitialized);
        // Called without a callback, and the refused load must still hold the save back.
        holder->SaveQF();
        EXPECT_FALSE(holder->IsSaveInFlight());
    }
}

TEST_F(SavedState, ANewPlayersStateStartsAtTheFirstQuestWithoutAnExtraDocumentMember) {
    // A save of its own, apart from the holder: the static functions work on the state that is
    // passed in.
    PlayerSaveData save;
    PlayerInfoScript::InitNewSaveFile(save);
    EXPECT_EQ(save.PVEProgressionData.LastActiveQuest, std::optional<std::string>("Start"));
    const auto doc = Engine::Json::Parse(PlayerInfoScript::SerializeSave(save)).as_object();
    const auto& progression = doc.at("PVEProgressionData").as_object();
    // The quest is part of the state in memory but is left out when the state is written, so the
    // document keeps its known set of members.
    EXPECT_FALSE(progression.contains("LastActiveQuest"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : progression) {
        keys.emplace_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"AlreadyCollectedItems", "QuestNewStatus-2.0", "popupTips",
                                              "TutorialsDone", "TutorialsRepeated"}));
    const auto& sorts = doc.at("ResourceData").as_object().at("WrestlerSorts").as_array();
    // Asserted first, because the next line reads element 0. A new player starts with exactly one
    // sort.
    ASSERT_EQ(sorts.size(), 1u);
    EXPECT_EQ(sorts[0], (Engine::Json::Object{{"Sort", 1}, {"Rv", false}}));
}
