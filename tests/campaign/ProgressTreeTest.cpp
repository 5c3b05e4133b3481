// The server's progress tree parsed into the status trees (full replace and merge), the bus's
// handlers that deliver it, and the client's save section.
#include <gtest/gtest.h>

#include <algorithm>

#include "CampaignTesting.h"
#include "campaign/progress/PVEProgressMessages.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"

using CampaignTesting::Tables;
using CampaignTesting::TableTexts;
using Engine::Json::Object;

namespace {

// Ch1 and Ch2 share book B and the quest line "Main", while Ev and Simple have no book. The number
// of quest rows decides completion: Ch1 has two quests, so both A1 and A2 need a star before the
// league enters completed_list.
TableTexts Leagues() {
    TableTexts t;
    t.leagues = R"([{"ID": "Ch1", "QuestLine": "Main", "BookID": "B"},
                    {"ID": "Ch2", "QuestLine": "Main", "BookID": "B"},
                    {"ID": "Ev", "QuestLine": "Event"},
                    {"ID": "Simple", "QuestLine": "PVESimple"}])";
    t.quests[0] = R"([{"QuestID": "A1", "a0": "Ch1", "o": 1}, {"QuestID": "A2", "a0": "Ch1", "o": 2},
                      {"QuestID": "A9", "a0": "Ch2", "o": 1},
                      {"QuestID": "E1", "a0": "Ev"}, {"QuestID": "S1", "a0": "Simple"}])";
    return t;
}

// The object is returned by value, so it outlives the parsed value, which is a temporary that ends
// with the return statement.
Object Parse(const char* text) {
    return Engine::Json::Parse(text).as_object();
}

// Walks the keys one level at a time and answers null when a key is absent or a value on the way
// is not an object. The pointer refers into the tree itself, so it must be read before the tree is
// parsed into or merged again. Dereference it only where the path must exist; absence is tested by
// comparing with nullptr.
const Engine::Json::Value* At(const Object& tree, std::initializer_list<const char*> path) {
    const Engine::Json::Value* v = nullptr;
    const Object* o = &tree;
    for (const char* key : path) {
        v = o ? o->if_contains(key) : nullptr;
        // A value that is no object ends the descent: as the last key it is still returned, before
        // the last key it makes the next round set v to null, and v then stays null for the
        // remaining keys.
        o = v && v->is_object() ? &v->as_object() : nullptr;
    }
    return v;
}

// Each part sets up one case: Ch1 has stars on both quests, Ch2 has three stars but lists its
// quest as new, "hard" holds a quest without data, "nightmare" is no known difficulty, Ghost has
// no league row and "Broken" is a text. E1 has 2 stars here and 3 in the persistent data, which
// tells the two trees apart. Changing a number here changes the expectations of several tests.
constexpr const char* kFullTree = R"({
  "books": {
    "B": {"difficulties": {
      "normal": {"leagues": {
        "Ch1": {"quests": {"A1": {"stars": 3, "played": 2, "stats": {"score": 9}}, "A2": {"stars": 1}},
                "new": [], "rewards_claimed": 1},
        "Ch2": {"quests": {"A9": {"stars": 3}}, "new": ["A9"]}}},
      "hard": {"leagues": {"Ch1": {"quests": {"A1": {}}}}},
      "nightmare": {"leagues": {"Ch1": {"quests": {"A1": {"stars": 3}}}}}}},
    "Default": {"difficulties": {"normal": {"leagues": {
      "Ev": {"quests": {"E1": {"stars": 2, "completed": "false"}}},
      "Simple": {"quests": {"S1": {"stars": 0}}},
      "Ghost": {"quests": {"G1": {"stars": 3}}}}}}},
    "Broken": "not a book"
  },
  "lte_persistent_data": {"books": {"Default": {"difficulties": {"normal": {"leagues": {"Ev": {"quests": {"E1": {"stars": 3}}}}}}}}},
  "last_active_quest": ["A1", "A2"],
  "last_active_quest_main": [],
  "new": ["A9"]
})";

} // namespace

TEST(ProgressTree, AFullTreeFilesBooksUnderTheirQuestLineAndCompletesLeagues) {
    Tables tables(Leagues());
    QFPVEProgressionData progress;
    int updates = 0;
    // Counting the calls shows that the whole tree brings one notification, not one per book,
    // league or quest.
    progress.onUpdate.Subscribe([&](QFPVEProgressionData&) { ++updates; });
    Engine::LogCapture log;
    progress.DeserializePVEProgress(Parse(kFullTree));
    EXPECT_EQ(updates, 1);
    const Object& status = progress.MapNodeStatus;

    EXPECT_EQ(*At(status, {"Main", "0", "Ch1", "A1", "star"}), 3);
    EXPECT_EQ(*At(status, {"Main", "0", "Ch1", "A1", "played"}), 2);
    EXPECT_EQ(*At(status, {"Main", "0", "Ch1", "A1", "stats", "score"}), 9);
    // The server sends the number 1, and the status tree holds it as a flag.
    EXPECT_EQ(*At(status, {"Main", "0", "Ch1", "rewards_claimed"}), true);
    EXPECT_EQ(*At(status, {"Main", "0", "Ch2", "A9", "star"}), -1) << "the new list wins over the stars";
    EXPECT_TRUE(At(status, {"Main", "1", "Ch1", "A1"})->as_object().empty()) << "unlocked, never starred";
    EXPECT_EQ(At(status, {"Main", "2"}), nullptr) << "an unknown difficulty name is skipped";
    EXPECT_TRUE(log.Contains("has the difficulty 'nightmare', which is none"));
    EXPECT_TRUE(log.Contains("PVE progress book 'Broken' is not an object"));
    // Every quest of a league with a star completes it at that difficulty.
    EXPECT_EQ(*At(status, {"Main", "0", "completed_list", "Ch1"}), 1);
    // The server gave A9 three stars, but the new list turned them into -1, so Ch2's one quest has
    // no star and the league stays incomplete.
    EXPECT_EQ(At(status, {"Main", "0", "completed_list", "Ch2"}), nullptr);

    // The "Default" book files each league under its own quest line; a league without a row is
    // "Main" and never complete.
    EXPECT_EQ(*At(status, {"Event", "0", "Ev", "E1", "star"}), 2);
    // The flag arrives as the text "false" and must become the boolean; a text kept as it came
    // would not compare equal here.
    EXPECT_EQ(*At(status, {"Event", "0", "Ev", "E1", "completed"}), false);
    EXPECT_EQ(*At(status, {"PVESimple", "0", "Simple", "S1", "star"}), 0);
    EXPECT_NE(At(status, {"Main", "0", "Ghost", "G1"}), nullptr);
    EXPECT_EQ(At(status, {"Main", "0", "completed_list", "Ghost"}), nullptr);
    EXPECT_EQ(At(status, {"PVESimple", "0", "completed_list", "Simple"}), nullptr) << "a quest at 0 stars";

    EXPECT_EQ(*At(progress.MapNodePersistentStatus, {"Event", "0", "Ev", "E1", "star"}), 3);
    // The server sends a list and its last entry is taken: ["A1", "A2"] gives A2.
    EXPECT_EQ(progress.LastActiveQuest, "A2");
    EXPECT_EQ(progress.LastActiveQuestMain, std::nullopt) << "an empty list leaves it";
}

TEST(ProgressTree, AMergeKeepsTheRestAndTheNextFullTreeDropsWhatTheClientRecorded) {
    Tables tables(Leagues());
    QFPVEProgressionData progress;
    progress.DeserializePVEProgress(Parse(kFullTree));
    progress.AddQuestToCompList(0, Tables::Quest("S1"), 2, 0);
    // The "ts" key does not occur in kFullTree, so it marks what the client recorded. It must be
    // present now, or its absence after the second full tree would prove nothing.
    ASSERT_TRUE(At(progress.MapNodeStatus, {"PVESimple", "0", "Simple", "ts"}));
    // The merge names Ch2 alone and sends an empty new list, so A9 goes from -1 to the 2 stars
    // sent. Ch1 and the client's own record of S1 are not named and must survive.
    progress.UpdatePVEProgress(Parse(R"({"books": {"B": {"difficulties": {"normal": {"leagues":
        {"Ch2": {"quests": {"A9": {"stars": 2}}, "new": []}}}}}}})"));
    EXPECT_EQ(*At(progress.MapNodeStatus, {"Main", "0", "Ch2", "A9", "star"}), 2);
    EXPECT_EQ(*At(progress.MapNodeStatus, {"Main", "0", "Ch1", "A1", "star"}), 3);
    EXPECT_EQ(*At(progress.MapNodeStatus, {"PVESimple", "0", "Simple", "S1", "star"}), 2);

    // The same text as at the start, now as a replacement: S1 falls from the client's 2 stars back
    // to the server's 0, and "ts" goes with it.
    progress.DeserializePVEProgress(Parse(kFullTree));
    EXPECT_EQ(At(progress.MapNodeStatus, {"PVESimple", "0", "Simple", "ts"}), nullptr);
    EXPECT_EQ(*At(progress.MapNodeStatus, {"PVESimple", "0", "Simple", "S1", "star"}), 0);
}

TEST(ProgressTree, PartsThatAreNotObjectsAreSkippedWithoutLosingTheRest) {
    Tables tables(Leagues());
    QFPVEProgressionData progress;
    progress.DeserializePVEProgress(Parse(kFullTree));
    // Started after the full tree, so the messages checked below come from the update alone.
    Engine::LogCapture log;
    progress.UpdatePVEProgress(Parse(R"({"books": {"B": {"difficulties": {
        "normal": {"leagues": {"Ch1": "oops", "Ch2": {"quests": {"A9": 7, "A8": {"stars": "2"}}}}},
        "hard": null}}}})"));
    EXPECT_TRUE(log.Contains("league 'Ch1' is not an object"));
    EXPECT_TRUE(log.Contains("quest 'A9' is not an object"));
    EXPECT_EQ(*At(progress.MapNodeStatus, {"Main", "0", "Ch1", "A1", "star"}), 3);
    // The entry 7 was skipped, so A9 keeps the -1 that the full tree gave it.
    EXPECT_EQ(*At(progress.MapNodeStatus, {"Main", "0", "Ch2", "A9", "star"}), -1);
    // A8 has no quest row and is stored all the same, and its stars are read from the text "2".
    EXPECT_EQ(*At(progress.MapNodeStatus, {"Main", "0", "Ch2", "A8", "star"}), 2);
}

TEST(ProgressTree, TheBusReplacesTheTreeOnlyFromAnObjectWithoutAnError) {
    Tables tables(Leagues());
    Engine::Testing::World world;
    OrvCore::InstallServerHooks(); // the bus's handlers, as the game installs them
    auto* root = Engine::GameObject::Create("managers");
    auto* holder = root->AddComponent<PlayerInfoScript>();
    auto* bus = root->AddComponent<OrvCore::KQMultiplayer>();
    // A reference into the holder's save data: the test never hands it to the bus, so a change
    // seen through it shows that the handler found this holder.
    QFPVEProgressionData& progress = holder->SaveData.PVEProgressionData;
    auto deliver = [&](const std::string& message) { bus->UpdateMessagesHandler(message, 0.0); };

    // A message is a list of its number, a status and its contents, and the bus takes a list of
    // such messages. 3150 has the tree in third place. This good delivery sets the 3 stars that
    // the bad ones below must leave alone.
    deliver(std::string(R"([[3150, 0, )") + kFullTree + "]]");
    ASSERT_EQ(*At(progress.MapNodeStatus, {"Main", "0", "Ch1", "A1", "star"}), 3);
    Engine::LogCapture log;
    for (const char* bad : {R"([[3150, 0, "{}"]])", R"([[3150, 0, null]])", R"([[3150, 0]])",
                            R"([[3150, -2112, {"books": {}}]])", R"([[3158, 0, []]])"}) {
        deliver(bad);
        EXPECT_EQ(*At(progress.MapNodeStatus, {"Main", "0", "Ch1", "A1", "star"}), 3) << bad;
    }
    // Five bad messages give three of these lines: the one with status -2112 and the 3158 without
    // a tree are not reported this way. The middle of the line differs between the cases, so only
    // its start and end are compared.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const auto& line) {
                                return line.message.starts_with("GET_PVE_PROGRESS: the progress tree is") &&
                                       line.message.ends_with(
                                           "not an object; the progress is left as it was");
                            }),
              3)
        << "a text, a null and no tree at all";
    EXPECT_TRUE(log.Contains("missing progress dict after claiming league rewards."));
    // 3158 has its tree in fourth place, behind the rewards. An object with no books is still a
    // valid full tree, so it empties the progress instead of being refused.
    deliver(R"([[3158, 0, [], {"books": {}}]])");
    EXPECT_TRUE(progress.MapNodeStatus.empty()) << "a claim's full tree replaces the progress";

    const Engine::Json::Value partial = Parse(kFullTree);
    EXPECT_TRUE(PVEProgressMessages::MergePartialTree(&partial, "END_MATCH"));
    EXPECT_FALSE(PVEProgressMessages::MergePartialTree(nullptr, "END_MATCH"));
}

// A league claim's reply lists its rewards as JSON texts ahead of the tree: each is read, the first
// one included, and one that is no reward is reported by its text; what the server granted is not
// applied a second time.
TEST(ProgressTree, AClaimReadsEveryRewardTextAndReportsTheBadOnes) {
    Tables tables(Leagues());
    Engine::Testing::World world;
    OrvCore::InstallServerHooks();
    auto* root = Engine::GameObject::Create("managers");
    auto* holder = root->AddComponent<PlayerInfoScript>();
    auto* bus = root->AddComponent<OrvCore::KQMultiplayer>();
    const int gemsBefore = holder->SaveData.ResourceData.GetCurrencyAmount("HardCurrency");

    // Four entries, two of them good: a reward as text, a text that is no JSON, a reward given
    // directly as an object, and a text whose JSON is a list. The good ones must come out in the
    // order of the list.
    const Engine::Json::Value list = Engine::Json::Parse(
        R"(["{\"item_id\": \"HardCurrency\", \"amount\": 25, \"poster_usage\": 0}", "not a reward",
            {"item_id": "SoftCurrency", "amount": 400, "poster_usage": 0}, "[]"])");
    Engine::LogCapture log;
    const auto rewards = PVEProgressMessages::ReadClaimedRewards(&list);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]->GetItemID(), "HardCurrency");
    EXPECT_EQ(rewards[0]->Amount, 25);
    EXPECT_EQ(rewards[1]->GetItemID(), "SoftCurrency");
    EXPECT_EQ(rewards[1]->Amount, 400);
    EXPECT_TRUE(log.Contains("Bad gacha reward: not a reward"));
    EXPECT_TRUE(log.Contains("Bad gacha reward: []"));
    const Engine::Json::Value notAList = Engine::Json::Parse(R"({"item_id": "HardCurrency"})");
    EXPECT_TRUE(PVEProgressMessages::ReadClaimedRewards(&notAList).empty());
    EXPECT_TRUE(PVEProgressMessages::ReadClaimedRewards(nullptr).empty());

    // Through the bus: the single reward of the reply is read too, and the tree still replaces.
    Engine::LogCapture busLog;
    // The broken text stands first, so this also shows that a bad reward stops neither the next
    // reward nor the tree behind the list.
    bus->UpdateMessagesHandler(
        std::string(
            R"([[3158, 0, ["{broken", "{\"item_id\": \"HardCurrency\", \"amount\": 5, \"poster_usage\": 0}"], )") +
            kFullTree + "]]",
        0.0);
    EXPECT_TRUE(busLog.Contains("Bad gacha reward: {broken"));
    EXPECT_EQ(*At(holder->SaveData.PVEProgressionData.MapNodeStatus, {"Main", "0", "Ch1", "A1", "star"}), 3);
    EXPECT_EQ(holder->SaveData.ResourceData.GetCurrencyAmount("HardCurrency"), gemsBefore)
        << "the claim's rewards are the server's grant, not applied again here";
}

TEST(ProgressTree, TheSaveSectionKeepsItsOrderAndTheKeysOfOthers) {
    QFPVEProgressionData progress;
    // Set directly, so that the first load, which has no "QuestNewStatus-2.0", can be seen to
    // leave it.
    progress.NewLabelStatus["kept"] = 1;
    // The 3 among the collected items is no text and is dropped, while the poster beside it is
    // kept.
    progress.LoadFromDict(Parse(R"({"TutorialsDone": ["Race1"], "AlreadyCollectedItems": ["Poster_1", 3],
        "popupTips": [], "TutorialsRepeated": {"M": 2}})"));
    EXPECT_EQ(progress.AlreadyCollectedItems, (std::vector<std::string>{"Poster_1"}));
    EXPECT_TRUE(progress.viewedPopupTips.empty());
    EXPECT_EQ(progress.NewLabelStatus.at("kept"), 1) << "a section without labels keeps the tree";

    // The second section lacks "TutorialsRepeated", which the first one had. The keys written
    // below do not have it either, so a load replaces the carried keys of others instead of
    // gathering them.
    progress.LoadFromDict(Parse(R"({"QuestNewStatus-2.0": {"unlock_seq": {"unlock_book": {"B": "1"}}},
        "AlreadyCollectedItems": [], "popupTips": ["Tip"], "TutorialsDone": ["Race1"], "Future": {"x": 1}})"));
    EXPECT_EQ(progress.GetUnlockFeature(QFPVEProgressionData::UNLOCK_BOOK), "B");
    Object written;
    progress.SaveToDict(written);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written) {
        keys.emplace_back(key);
    }
    // The order is compared as well as the names. "QuestNewStatus-2.0" was read first but is
    // written second, so the section's own keys have a fixed order; the keys of others follow in
    // the order they were read. The empty item list is written too.
    EXPECT_EQ(keys, (std::vector<std::string>{"AlreadyCollectedItems", "QuestNewStatus-2.0", "popupTips",
                                              "TutorialsDone", "Future"}));
    EXPECT_EQ(written.at("popupTips").as_array().size(), 1u);
    EXPECT_EQ(written.at("Future").as_object().at("x"), 1);
}
