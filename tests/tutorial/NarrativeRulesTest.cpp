// The rules the narrative code reads its data by: a story line's speaker, action and dialogue;
// the call fields of the narrative table; the seen record of quest narratives; and the story tags
// with their arguments, run from the controller's queue.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tuple>

#include "../support/ModelMatch.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/model/IBattleGame.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/Delegate.h"
#include "core/SceneFlowManager.h"
#include "core/data/Language.h"
#include "core/data/LanguageCode.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "support/TableRows.h"
#include "tutorial/narrative/NarrativeController.h"
#include "tutorial/narrative/NarrativeDataManager.h"
#include "tutorial/narrative/NarrativeEngine.h"
#include "tutorial/narrative/NarrativeScriptDataManager.h"
#include "tutorial/narrative/NarrativeSeenState.h"

namespace {

// A quest of a table holding it alone.
const QuestData* Quest(const std::string& id) {
    // The table is a singleton shared by the whole test run, so it is emptied first: a quest
    // loaded by an earlier test must not stay beside the new one.
    QuestDataManager::Instance().Unload();
    // The id is pasted into the JSON text as it is, so it must not hold a quote or a backslash.
    QuestDataManager::Instance().Load(R"([{"QuestID": ")" + id + R"("}])");
    return QuestDataManager::Instance().GetData(id, true);
}

} // namespace

// The three readers are static and take the raw line, so this test needs neither a world nor an
// engine object. Each is asked about the same line, and the answers are independent: a line may
// have a speaker and still show an action.
TEST(NarrativeLines, SpeakerActionAndDialogueAreReadFromTheLine) {
    struct Case {
        std::string line;
        std::string speaker;
        bool action;
        std::string shown;
    };
    // One quoted or bracketed segment is shown without its marks and the rest of the line is
    // dropped. If both kinds are present the action wins, so the third case shows "waves" and not
    // "Hello". An unpaired quote makes no segment: the fourth case shows the whole line, speaker
    // included, with the stray quote removed. The escapes are written with a doubled backslash, so
    // the reader receives them undecoded. The curly quote literal is split because the C of
    // "Curly" would otherwise be read as part of the hex escape.
    const std::vector<Case> cases = {
        {R"(Rook: "Hello there.")", "Rook", false, "Hello there."},
        {"<Rook waves.>", "", true, "Rook waves."},
        {R"(Rook: <waves> "Hello")", "Rook", true, "waves"},
        {R"(Rook : plain words "x)", "Rook", false, "Rook : plain words x"},
        {"\\u0022Quoted\\u0022 by escape", "", false, "Quoted"},
        {"Vella: \xE2\x80\x9C" "Curly\xE2\x80\x9D", "Vella", false, "Curly"},
        {"::Odd: colons", "", false, "::Odd: colons"},
        {"", "", false, ""},
        // Two segments: the error text, with the line's quotes and brackets kept.
        {R"(Rook: "One" and "Two")", "Rook", false,
         R"(Narrative exception: more than 1 piece of dialog found in a single line near "Rook: "One" and "Two"")"},
        {"<one> \\u003Ctwo>", "", true,
         R"(Narrative exception: more than 1 piece of dialog found in a single line near "<one> <two>")"},
        {"Escaped \\u00e9t\\u00C9", "", false,
         "Escaped \xC3\xA9"
         "t\xC3\x89"},
    };
    for (const Case& c : cases) {
        // The trace adds the line under test to any failure message, since the cases share the
        // same expectations.
        SCOPED_TRACE(c.line);
        Engine::LogCapture log;
        EXPECT_EQ(NarrativeEngine::CharacterNameOf(c.line), c.speaker);
        EXPECT_EQ(NarrativeEngine::IsActionTextOf(c.line), c.action);
        EXPECT_EQ(NarrativeEngine::LocalizedTextOf(c.line), c.shown);
    }
}

// The returned text is checked in the case table of the test before; here it is ignored and the
// log is what counts. The match stops before the quoted line, so it covers the fixed part of the
// message.
TEST(NarrativeLines, TwoSegmentsAreLoggedForTheAuthors) {
    Engine::LogCapture log;
    NarrativeEngine::LocalizedTextOf(R"(Rook: "One" and "Two")");
    EXPECT_TRUE(log.Contains("Narrative exception: more than 1 piece of dialog found in a single line near"));
}

TEST(NarrativeTables, CallFieldsKeepBlankPiecesAndSkipEmptyOnes) {
    struct Case {
        std::string field;
        std::vector<std::string> calls;
    };
    // A piece is tested for emptiness before it is trimmed. In "A;;B" the middle piece has no
    // characters and is skipped; in "A; ;B" it is one space, passes the test and is then trimmed
    // to "". Code that runs the calls can therefore meet an empty one.
    const std::vector<Case> cases = {
        {"", {}},
        {"PauseBattle", {"PauseBattle"}},
        {" A(1) ; B ", {"A(1)", "B"}},
        {"A;;B", {"A", "B"}},
        {"A; ;B", {"A", "", "B"}},
        {";A;", {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(NarrativeData::ReadCalls(c.field), c.calls);
    }
}

TEST(NarrativeTables, AScriptRowKeepsItsStoryAsTextAndNeedsItsContentKey) {
    // The row and the data object end with the lambda; the text is returned by value and outlives
    // them.
    auto read = [](const char* text) {
        const Engine::Json::Value row = Engine::Json::Parse(text);
        NarrativeScriptData data;
        data.Populate(&row.get_object());
        return data.NarrativeJSON();
    };
    // The story is written out again from the parsed value, so the spaces of the source are gone
    // while the keys keep their order.
    EXPECT_EQ(read(R"({"ID": "N", "content": {"inkVersion": 21, "root": []}})"), R"({"inkVersion":21,"root":[]})");
    // A null under the key counts as an empty story, whereas a row without the key is an error and
    // throws.
    EXPECT_EQ(read(R"({"ID": "N", "content": null})"), "{}");
    EXPECT_ANY_THROW(read(R"({"ID": "N"})"));
}

class NarrativeSeen : public ::testing::Test {
protected:
    // The world is a member and so exists before SetUp runs; the settings are read again with it
    // already in place.
    void SetUp() override { Engine::SettingsStore::Reload(); }
    // Quests come from a singleton table, which would otherwise carry over into the next test.
    void TearDown() override { QuestDataManager::Instance().Unload(); }
    Engine::Testing::World world;
};

TEST_F(NarrativeSeen, SeenIdsNameTheQuestTheMomentAndTheWaveOfWaveNarratives) {
    const QuestData* quest = Quest("Quest_01");
    // The quest id is lower-cased and the moment follows it. The wave is added for wave moments
    // and ignored for others, which is why 0 and 3 give the same id here.
    EXPECT_EQ(NarrativeSeenState::GetSeenID(quest, NarrativeType::PreNode, 0), "quest_01/prenode");
    EXPECT_EQ(NarrativeSeenState::GetSeenID(quest, NarrativeType::PreNode, 3), "quest_01/prenode");
    EXPECT_EQ(NarrativeSeenState::GetSeenID(quest, NarrativeType::PostWave, 2), "quest_01/postwave/2");
    // Without a moment or without a quest there is no id at all, rather than a partial one that
    // several narratives could share.
    EXPECT_EQ(NarrativeSeenState::GetSeenID(quest, NarrativeType::None, 0), std::nullopt);
    EXPECT_EQ(NarrativeSeenState::GetSeenID(nullptr, NarrativeType::PreNode, 0), std::nullopt);
}

TEST_F(NarrativeSeen, ForgettingAQuestKeepsItsClosingNarrativeAndOtherQuests) {
    NarrativeSeenState seen;
    // The ids cover the edges of the match: the closing narrative of the quest, a wave narrative
    // with a further part, and "quest_010", which starts with "quest_01" but is another quest.
    // Comparing the bare quest id as a prefix would wrongly forget that last one.
    for (const char* id : {"quest_01/prenode", "quest_01/postnode", "quest_010/prenode", "quest_01/prewave/1"}) {
        seen.SetSeenNarrative(std::string(id), false);
    }
    const QuestData* quest = Quest("Quest_01");
    EXPECT_TRUE(seen.RemoveSeenNarrative(quest, true));
    EXPECT_EQ(seen.NarrativesSeen(), (std::vector<std::optional<std::string>>{"quest_01/postnode", "quest_010/prenode"}));
    // The result tells whether something was removed. The closing narrative still held does not
    // count, so the second call answers false.
    EXPECT_FALSE(seen.RemoveSeenNarrative(quest, true)) << "nothing left to forget";
    // The removal was called with true, and the store now holds the shortened list as a JSON array
    // in the order in which the ids were marked.
    EXPECT_EQ(Engine::SettingsStore::GetString(NarrativeSeenState::NARRATIVES_SEEN_KEY),
              R"(["quest_01/postnode","quest_010/prenode"])");
}

TEST_F(NarrativeSeen, MarkingTwiceWritesOnceAndTheRecordComesBackFromTheStore) {
    NarrativeSeenState seen;
    seen.SetSeenNarrative(std::string("q1/prenode"), true);
    // The stored text is replaced behind the record's back. If the second mark wrote anything, the
    // sentinel would be gone.
    Engine::SettingsStore::SetString(NarrativeSeenState::NARRATIVES_SEEN_KEY, "sentinel");
    seen.SetSeenNarrative(std::string("q1/prenode"), true);
    EXPECT_EQ(Engine::SettingsStore::GetString(NarrativeSeenState::NARRATIVES_SEEN_KEY), "sentinel")
        << "an id already held is not written again";
    EXPECT_EQ(seen.NarrativesSeen().size(), 1u);

    // An explicit save writes the held record over the sentinel. Without it the reload below would
    // find text that is not a list, and the new record would stay empty.
    seen.SaveNarrativeSceenStates();
    Engine::SettingsStore::Reload();
    // A second object starts with nothing of the first, so what it knows after loading can only
    // have come from the store.
    NarrativeSeenState again;
    again.LoadNarrativeSeenStates();
    EXPECT_TRUE(again.HasSeenNarrative(std::string("q1/prenode")));
}

TEST_F(NarrativeSeen, AStoredValueThatIsNoListLeavesTheRecordEmpty) {
    struct Case {
        // No value means that the key is absent, which is a different case from a key holding an
        // empty text.
        std::optional<std::string> stored;
        std::size_t entries;
    };
    // A list is taken entry by entry, and a null inside it counts as an entry, giving 2 in the
    // last case. An object, a number or broken text gives an empty record.
    const std::vector<Case> cases = {
        {std::nullopt, 0}, {"", 0}, {"[]", 0}, {R"({"q1/prenode": true})", 0},
        {"not json", 0},   {"7", 0}, {R"(["a/prenode", null])", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(no key)"));
        // The key is removed before each case, so a case without a stored value does not see the
        // text of an earlier one.
        Engine::SettingsStore::DeleteKey(NarrativeSeenState::NARRATIVES_SEEN_KEY);
        if (c.stored) {
            Engine::SettingsStore::SetString(NarrativeSeenState::NARRATIVES_SEEN_KEY, *c.stored);
        }
        NarrativeSeenState seen;
        // Loading must not throw on broken text either: an exception here would fail the test.
        seen.LoadNarrativeSeenStates();
        EXPECT_EQ(seen.NarrativesSeen().size(), c.entries);
    }
}

class NarrativeTags : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SettingsStore::Reload();
        SSGroupDataManager::Instance().Unload();
        // The first group has an "sn" and the second does not. A speaker bound to a group is
        // expected to be named by "sn" when there is one and by "a0" otherwise, so the two rows
        // cover both choices.
        SSGroupDataManager::Instance().Load(
            std::string(R"([{"ID": "SSGroup_1", "a0": "!!SS_NAME_1", "sn": "!!SS_SHORT_1"},
                            {"ID": "SSGroup_2", "a0": "!!SS_NAME_2"}])"));
        auto* go = Engine::GameObject::Create("Narratives");
        controller = go->AddComponent<NarrativeController>();
        engine = Engine::GameObject::Create("Screen")->AddComponent<NarrativeEngine>();
    }
    void TearDown() override { SSGroupDataManager::Instance().Unload(); }
    // Runs the tags as a story line carries them.
    void Run(const std::vector<std::string>& tags) { engine->ExecuteNarrativeTags(tags); }

    Engine::Testing::World world;
    NarrativeController* controller = nullptr;
    // Some tests destroy the engine's object and put a new engine here, so a copy of this pointer
    // must not be kept across cases.
    NarrativeEngine* engine = nullptr;
};

TEST_F(NarrativeTags, SpeakerTagsBindPlaceAndShowSpeakers) {
    // The speaker is the id used for the lookup, often in another letter case than in the tag,
    // because ids are matched without regard to case. The fields after "defined" are compared only
    // when the speaker exists.
    struct Case {
        std::vector<std::string> tags;
        std::string speaker;
        bool defined;
        std::optional<std::string> characterID;
        std::string name;
        bool left;
        bool visible;
    };
    // Arguments are the speaker id, the character id, the left flag, a name and a texture. In the
    // third case the character id is blank and the given name is used. In the fourth, three tags
    // run in order: Rook is bound on the left, moved to the right by "False", then hidden. A call
    // with malformed brackets, a missing required argument, an unreadable flag or an unknown name
    // defines no speaker.
    const std::vector<Case> cases = {
        {{"SetCharacter(Rook, SSGroup_1)"}, "rook", true, "SSGroup_1", "!!SS_SHORT_1", true, true},
        {{"SetCharacter(Vella, SSGroup_2, false)"}, "Vella", true, "SSGroup_2", "!!SS_NAME_2", false, true},
        {{R"(SetCharacter(Guide, , true, "!!GUIDE", UI/Guide))"}, "guide", true, std::nullopt, "!!GUIDE", true, true},
        {{"SetCharacter(Rook, SSGroup_1)", "PlaceCharacter(ROOK, False)", "SetCharacterVisible(rook, false)"},
         "Rook", true, "SSGroup_1", "!!SS_SHORT_1", false, false},
        // Not bound by id, then guessed from the speaker id: "ssgroup_2" holds "group_2".
        {{"SetCharacter(Group_2, Nobody)"}, "group_2", true, "SSGroup_2", "!!SS_NAME_2", true, true},
        {{"SetCharacter(Stranger, Nobody)"}, "Stranger", false, std::nullopt, "", true, true},
        // Outside a match an index binds nothing, and the guess finds no group.
        {{"SetCharacter(Ally, 1)"}, "Ally", false, std::nullopt, "", true, true},
        {{"SetCharacter Rook"}, "Rook", false, std::nullopt, "", true, true},
        {{"SetCharacter)Rook, SSGroup_1("}, "Rook", false, std::nullopt, "", true, true},
        {{"SetCharacter(Rook)"}, "Rook", false, std::nullopt, "", true, true}, // its character id is required
        {{"SetCharacter(Rook, SSGroup_1, maybe)"}, "Rook", false, std::nullopt, "", true, true},
        {{"Unheard(Rook)"}, "Rook", false, std::nullopt, "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.front());
        Engine::Object::DestroyImmediate(engine->gameObject()); // a fresh engine: speakers of its own
        engine = Engine::GameObject::Create("Screen")->AddComponent<NarrativeEngine>();
        // The old engine had to be destroyed at once for the new one to become the instance;
        // otherwise the tags and the lookup could work on different engines.
        ASSERT_EQ(NarrativeEngine::Instance(), engine);
        Engine::LogCapture log;
        Run(c.tags);
        // The queue must be idle and empty after refused tags too, or a bad tag would hold up the
        // ones that follow.
        EXPECT_FALSE(controller->QueueInProgress());
        EXPECT_EQ(controller->QueuedCalls(), 0u);
        NarrativeSpeakerData* speaker = engine->GetSpeakerInfo(c.speaker, false);
        // A failed assertion leaves the test here, so the fields below are not read through a null
        // pointer when a speaker was expected.
        ASSERT_EQ(speaker != nullptr, c.defined);
        if (!speaker) {
            continue;
        }
        EXPECT_EQ(speaker->characterID, c.characterID);
        EXPECT_EQ(speaker->name, c.name);
        EXPECT_EQ(speaker->left, c.left);
        EXPECT_EQ(speaker->visible, c.visible);
    }
}

TEST_F(NarrativeTags, ACallThatCannotRunIsLoggedAndTheQueueGoesOn) {
    struct Case {
        std::string bad;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"Spawn2D(SSGroup_1)", "no value for slot"},
        {"Spawn2D(SSGroup_1, two)", "\"two\" is not a int for slot"},
        {"HealAllPlayers(1,5)", ""},
        {"ShowBackground(yes)", "\"yes\" is not a bool for show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bad);
        Engine::LogCapture log;
        // The bad call goes first, so that the good one has to get past it in the same queue.
        Run({c.bad, "SetCharacter(Rook, SSGroup_1)"});
        // Surplus arguments are no error: "HealAllPlayers(1,5)" has one piece too many and must
        // not be reported as dropped. Its expected text is empty and is not looked for, as an
        // empty text would be found in any log.
        if (c.bad.rfind("HealAllPlayers", 0) == 0) {
            EXPECT_FALSE(log.Contains("dropped")) << "extra pieces are ignored";
        } else {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        EXPECT_FALSE(controller->QueueInProgress());
        EXPECT_EQ(controller->QueuedCalls(), 0u);
        EXPECT_NE(engine->GetSpeakerInfo("Rook", false), nullptr) << "the call after it ran";
    }
}

TEST_F(NarrativeTags, TheTablesListEveryHandlerInOrderWithTheirParameters) {
    // The names are compared as one list, so an added, missing or moved handler fails the test.
    // Handlers carry the prefix "Tag_", which the tags in a story leave out: "SetCharacter" runs
    // "Tag_SetCharacter".
    std::vector<std::string> tags;
    for (const auto& tag : controller->TagFunctions()) {
        tags.push_back(tag.Name);
    }
    EXPECT_EQ(tags, (std::vector<std::string>{
                        "Tag_SetCharacter", "Tag_SetCharacterVisible", "Tag_PlaceCharacter", "Tag_Spawn3D",
                        "Tag_Destroy3D", "Tag_Spawn2D", "Tag_Spawn2DStatus", "Tag_Destroy2D", "Tag_Destroy2DBySlot",
                        "Tag_HealAllPlayers", "Tag_HealPlayer", "Tag_BoostAbility", "Tag_CharacterJoin",
                        "Tag_CharacterLeave", "Tag_TurnCameraLeft", "Tag_TurnCameraRight", "Tag_Destroy2DAllSlots",
                        "Tag_ShowBackground", "Tag_SetBackground"}));
    // The generated text has a comment line for a tag with its typed parameters, an EXTERNAL
    // declaration with its return type for a story function, and after these the fallback bodies.
    const std::string ink = controller->GenerateIncludeInk();
    EXPECT_NE(ink.find("// #SetCharacter(string_speakerID, string_characterID, bool_left, string_nameOverride, "
                       "string_textureOverride)\n\n"),
              std::string::npos);
    EXPECT_NE(ink.find("// Get current wave number. Return Type: int\nEXTERNAL GetWave()\n\n"), std::string::npos);
    EXPECT_NE(ink.find("\n\n//// FALLBACK FUNCTIONS ////\n\n=== function CharacterInRoster(string_name) ===\n"
                       "\t~return false\n\n"),
              std::string::npos);
    // This compares the very end of the text, so GetTeamSize must be the last fallback and be
    // followed by one blank line. If the text were shorter than the expected ending, the
    // subtraction would wrap and substr would throw.
    EXPECT_EQ(ink.substr(ink.size() - std::string("=== function GetTeamSize() ===\n\t~return 0\n\n").size()),
              "=== function GetTeamSize() ===\n\t~return 0\n\n");
}

TEST_F(NarrativeTags, ExternalFunctionsAreBoundOnlyWhereTheStoryDeclaresThem) {
    // The story calls two functions and has a fallback for each, with answers that the controller
    // would not give here: "fallback" and -1. Seeing "PostNode" and 0 therefore proves that the
    // bound functions ran. The story leaves out the controller's other functions, and binding must
    // cope with that.
    NarrativeStory story(R"J({"inkVersion":21,"root":[["ev",{"x()":"GetNarrativeType","exArgs":0},"out","/ev","\n",
        "ev",{"x()":"GetWave","exArgs":0},"out","/ev","\n",null],"done",
        {"GetNarrativeType":["ev","str","^fallback","/str","/ev","~ret",null],
         "GetWave":["ev",-1,"/ev","~ret",null]}]})J");
    controller->currentType = NarrativeType::PostNode;
    controller->BindExternalFunctions(story);
    // Each call ends in a newline in the story, so one Continue yields the answer of one function.
    EXPECT_EQ(story.Continue(), "PostNode");
    EXPECT_EQ(story.Continue(), "0") << "outside a match the wave is 0";
}

// In a match: the health tags set the health they name, as the stories expect of them, and the
// story functions see the user's side.
class NarrativeMatchTags : public NarrativeTags {
protected:
    void SetUp() override {
        // The battle scene is loaded before the scene manager is made and before the base fixture
        // creates the controller and the engine.
        world.AddScene("BattleScene", nullptr);
        world.LoadSceneNow("BattleScene");
        // The scene manager the match tags ask, made now as the game makes it at start.
        ASSERT_TRUE(OrvCore::SceneFlowManager::Instance());
        NarrativeTags::SetUp();
        // Both ability tables are emptied, so rows left by other tests cannot reach the characters
        // made below.
        TableRows::Reload(AbilityDataManager::Instance(), "[]");
        TableRows::Reload(PassiveAbilityDataManager::Instance(), "[]");
        // The first two characters name a group in "e8" and can be found through it. Oren has none
        // and can be found only by a name contained in its id.
        TableRows::Reload(CharacterDataManager::Instance(), R"([
            {"ID": "Rook_Kart", "a0": "3", "a7": "10", "b0": "120", "b1": "240", "b15": "3", "e8": "SSGroup_1"},
            {"ID": "Vella_Kart", "a0": "3", "a7": "10", "b0": "120", "b1": "240", "b15": "3", "e8": "SSGroup_2"},
            {"ID": "Oren_Kart", "a0": "3", "a7": "10", "b0": "120", "b1": "240", "b15": "3"}])");
        holder = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        match.emplace(5);
        // Side 0 is the user's and side 1 the other. Rook starts at 300, while Vella and Oren
        // start at 0, which lets the tests tell tags that pass over such racers from tags that do
        // not.
        for (const auto& [side, id, hp] : {std::tuple{0, "Rook_Kart", 300}, {0, "Vella_Kart", 0}, {1, "Oren_Kart", 0}}) {
            auto character = CharacterItem::Create();
            character->Populate(id, 0);
            PlayerState& fighter = match->AddFighter(side, character);
            // An odd maximum shows the rounding: half of 301 is 150.5, and the tests expect 150.
            fighter.SetMaxHP(301);
            fighter.SetHP(hp);
        }
    }
    void TearDown() override {
        // The match goes first, while the tables that its characters were populated from are still
        // loaded.
        match.reset();
        NarrativeTags::TearDown();
    }
    int HP(int side, int index) { return match->Fighter(side, index).HP(); }

    PlayerInfoScript* holder = nullptr;
    // Optional, so that it can be made after the tables are filled and a test can end it early to
    // start a match of another kind.
    std::optional<Testing::ModelMatch> match;
};

TEST_F(NarrativeMatchTags, HealthTagsSetTheShareOfTheMaximumTheyName) {
    ASSERT_TRUE(OrvCore::SceneFlowManager::Instance()->InBattleScene());
    // The share is set and not added: 50% of 301 is 150.5, cut to 150, so Rook drops from 300.
    Run({"HealAllPlayers(50)"});
    EXPECT_EQ(HP(0, 0), 150) << "a healthy character is set down to the share too";
    EXPECT_EQ(HP(0, 1), 0) << "a character out of the race stays out";
    EXPECT_EQ(HP(1, 0), 0) << "the other side is left alone";
    // No speaker called Oren is defined, so the racer is found by the name inside "Oren_Kart".
    // Naming one character also lifts it from 0, which the tag for the whole team does not do.
    Run({"HealPlayer(Oren, 100)"});
    EXPECT_EQ(HP(1, 0), 301) << "by name, on either side, even at 0";
    // The roster is the user's side alone, and letter case does not matter. Oren races on the
    // other side and is not in it. The team size still counts Vella, who is at 0.
    EXPECT_TRUE(controller->CharacterInRoster("rook"));
    EXPECT_FALSE(controller->CharacterInRoster("Oren"));
    EXPECT_EQ(controller->GetTeamSize(), 2);
    EXPECT_EQ(controller->GetWave(), 1);
}

// A boost fills every ability meter of the named character by the share of the ability's cost,
// cut to a whole number, and tells nobody that a meter is full. The name is looked up as a speaker
// first; a speaker without a character is found by a guess on the name, and said so.
TEST_F(NarrativeMatchTags, ABoostFillsEveryMeterOfTheNamedCharacterByItsShare) {
    PlayerState& rook = match->Fighter(0, 0);
    int fullEvents = 0;
    std::vector<AbilityState*> meters;
    for (int cost : {10, 7}) {
        auto ability = std::make_unique<AbilityState>();
        ability->MaxFillAmount = cost;
        ability->CostFilled = 1;
        ability->CostFilledEvent = OrvCore::Delegate<>([&fullEvents] { ++fullEvents; });
        // The plain pointer is taken before the move. Moving the owner does not move the object,
        // so the pointer stays valid while the racer's set holds it.
        meters.push_back(ability.get());
        rook.AbilitySet.push_back(std::move(ability));
    }
    rook.AbilitySet.push_back(nullptr); // an empty place in the set is passed over
    auto filled = [&] {
        std::vector<float> out;
        for (AbilityState* meter : meters) {
            out.push_back(meter->CostFilled);
        }
        return out;
    };
    const char* kGuess = "character ID is null for narrative speaker: ";

    struct Case {
        std::vector<std::string> tags;
        std::vector<float> filled;
        const char* warned; // the speaker named in the warning, if any
        bool notFound;
    };
    // The meters are not reset between cases, so the order matters. From 1 and 1 the first boost
    // gives 4 and 3. Then 50% adds 5 and 3, half of 7 being 3.5 cut to 3, giving 9 and 6. The
    // unknown name changes nothing, and the last boost stops at the costs 10 and 7. Rook stays
    // bound from the second case on, so the last one gives no warning.
    const std::vector<Case> cases = {
        // 10 x 33% = 3.3 and 7 x 33% = 2.31: the whole parts.
        {{"BoostAbility(rook, 33)"}, {4, 3}, "rook", false},
        {{"SetCharacter(Rook, SSGroup_1)", "BoostAbility(Rook, 50)"}, {9, 6}, nullptr, false},
        {{"BoostAbility(Nobody, 100)"}, {9, 6}, "Nobody", true},
        {{"BoostAbility(Rook, 100)"}, {10, 7}, nullptr, false}, // no further than full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.back());
        Engine::LogCapture log;
        Run(c.tags);
        EXPECT_EQ(filled(), c.filled);
        // The warning must be absent for a bound speaker as well as present for an unbound one.
        EXPECT_EQ(log.Contains(kGuess), c.warned != nullptr);
        if (c.warned) {
            EXPECT_TRUE(log.Contains(kGuess + std::string(c.warned) +
                                     ". Falling back to name substring check which is unreliable."));
        }
        EXPECT_EQ(log.Contains("Could not find character by narrative speaker name: Nobody"), c.notFound);
    }
    // Both meters ended full, yet the event was not raised once.
    EXPECT_EQ(fullEvents, 0);
}

// A speaker bound to a racer by its place in the team carries that racer's group, not a name the
// racer's id holds: the health and boost tags find the racer through the group.
TEST_F(NarrativeMatchTags, ASpeakerBoundByItsPlaceInTheTeamIsFoundByItsGroup) {
    struct Case {
        std::string bind;
        int index; // the user's racer the speaker stands for
    };
    // "Ally" is part of neither racer's id, so a search by name would fail. The engine is kept
    // between the cases, so the second binding must also replace the first.
    const std::vector<Case> cases = {{"SetCharacter(Ally, 0)", 0}, {"SetCharacter(Ally, 1)", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bind);
        PlayerState& racer = match->Fighter(0, c.index);
        auto ability = std::make_unique<AbilityState>();
        ability->MaxFillAmount = 10;
        AbilityState* meter = ability.get();
        racer.AbilitySet.push_back(std::move(ability));
        Engine::LogCapture log;
        // The binding has to come first, as the two tags after it look the speaker up. Half of 301
        // gives 150 for Rook, who had 300, and for Vella, who had 0; 40% of a cost of 10 gives 4.
        Run({c.bind, "HealPlayer(Ally, 50)", "BoostAbility(Ally, 40)"});
        EXPECT_EQ(HP(0, c.index), 150);
        EXPECT_FLOAT_EQ(meter->CostFilled, 4);
        EXPECT_FALSE(log.Contains("Could not find character by narrative speaker name: Ally"));
        // This destroys the ability, so the meter pointer must not be used after it.
        racer.AbilitySet.clear();
    }
}

// A match that lets characters join and leave, recording what it was asked.
class JoiningMatch : public Testing::ModelMatch, public ICharacterJoinLeaveGame {
public:
    using ModelMatch::ModelMatch;
    // Joins and leaves go into one list, so their order is checked along with their ids.
    void CharacterJoin(const std::string& id) override { asked.push_back("join " + id); }
    void CharacterLeave(const std::string& id) override { asked.push_back("leave " + id); }
    std::vector<std::string> asked;
};

// Characters join and leave only in a battle narrative, and only in a match that offers it.
TEST_F(NarrativeMatchTags, JoinAndLeaveReachOnlyAMatchThatOffersThem) {
    const std::vector<std::string> tags = {"CharacterJoin(Loadout_Oren)", "CharacterLeave(Rook_Kart)"};
    // The narrative is of the battle kind already, which leaves the match as the only reason for
    // the tags to do nothing.
    controller->UIType = NarrativeUIType::Battle;
    Run(tags); // the running match offers nothing
    EXPECT_EQ(controller->QueuedCalls(), 0u);

    // The plain match is ended before the joining one starts, so that the tags find the new one.
    // TearDown resets the optional again, which does nothing when it is empty.
    match.reset();
    JoiningMatch joining(6);
    for (NarrativeUIType type : {NarrativeUIType::Menu, NarrativeUIType::None, NarrativeUIType::Battle}) {
        controller->UIType = type;
        Run(tags);
    }
    // The same two tags ran under three kinds of narrative, but one pair was recorded: Menu and
    // None passed nothing on.
    EXPECT_EQ(joining.asked, (std::vector<std::string>{"join Loadout_Oren", "leave Rook_Kart"}));
}

TEST_F(NarrativeMatchTags, AnIndexBindsTheSpeakerToTheUsersRacerInThatPlace) {
    struct Case {
        std::string tag;
        bool defined;
        std::optional<std::string> characterID;
        std::string name;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"SetCharacter(Ally, 0)", true, "SSGroup_1", "!!SS_SHORT_1", nullptr},
        {"SetCharacter(Ally, 1)", true, "SSGroup_2", "!!SS_NAME_2", nullptr},
        // No racer there: the speaker id is guessed from, and "Ally" names no group.
        {"SetCharacter(Ally, 5)", false, std::nullopt, "", "Cannot find PlayerState for index: 5"},
        // No racer there, but the name and the picture are given: no group at all.
        {R"(SetCharacter(Ally, 5, true, "!!ALLY", UI/Ally))", true, std::nullopt, "!!ALLY",
         "Cannot find PlayerState for index: 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A speaker of the same id is bound in each case, so the engine is renewed; otherwise the
        // third case would find the Ally left by the second.
        Engine::Object::DestroyImmediate(engine->gameObject());
        engine = Engine::GameObject::Create("Screen")->AddComponent<NarrativeEngine>();
        Engine::LogCapture log;
        Run({c.tag});
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        NarrativeSpeakerData* speaker = engine->GetSpeakerInfo("Ally", false);
        ASSERT_EQ(speaker != nullptr, c.defined);
        if (!speaker) {
            continue;
        }
        EXPECT_EQ(speaker->characterID, c.characterID);
        EXPECT_EQ(speaker->name, c.name);
        if (c.characterID) {
            // A speaker with a group takes the group's big portrait when the tag gives no texture.
            EXPECT_EQ(speaker->texture,
                      SSGroupDataManager::Instance().GetData(*c.characterID, true)->PortraitTextureBig());
        }
    }
}

TEST_F(NarrativeTags, ACharacterStoryIsNewUntilTheStoryBeforeItsFirstNodeIsSeen) {
    const QuestData* quest = Quest("Story_Q1");
    LeagueData league;
    league.QuestLine = QuestLineEnum::Character;
    EXPECT_TRUE(league.IsNewSurvivorStory()) << "a story without quests";
    // The league keeps pointers to non-const quests while the table hands out const ones. The cast
    // only serves the types; the test does not change the quest.
    league.Quests.push_back(const_cast<QuestData*>(quest));
    EXPECT_TRUE(league.IsNewSurvivorStory());
    // The mark is made on the controller's record, and the league's answer changes with it, so the
    // league needs no record of its own.
    controller->seenState.SetSeenNarrative(quest, NarrativeType::PostNode, 0, false);
    EXPECT_TRUE(league.IsNewSurvivorStory()) << "only the story before the node counts";
    controller->seenState.SetSeenNarrative(quest, NarrativeType::PreNode, 0, false);
    EXPECT_FALSE(league.IsNewSurvivorStory());
    league.QuestLine = QuestLineEnum::Event;
    EXPECT_FALSE(league.IsNewSurvivorStory());
    // The base fixture unloads only the group table. The league still holds the quest pointer, so
    // it must not be asked again after this.
    QuestDataManager::Instance().Unload();
}

// A dialogue segment is a localisation key with its quotes; what is found replaces the whole line.
TEST(NarrativeLines, ADialogueSegmentIsLookedUpWithItsQuotes) {
    Engine::Testing::World world;
    // The settings name one sheet, "General", and the language EN, which together lead to the
    // asset "EN_General" registered next. The entry's name contains the quotes, written as XML
    // entities, because they belong to the key.
    Engine::TextAssets::Register("Languages/LocalizationSettings",
                                 R"({"sheetTitles": ["General"], "defaultLangCode": "EN"})");
    Engine::TextAssets::Register(
        "Languages/EN_General",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>\n"
        "  <entry name=\"&quot;GREETING&quot;\">Welcome back, driver.</entry>\n</sheet>\n");
    // The language state is static, so it is reset to make the switch read the assets just
    // registered.
    Language::Reset();
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    EXPECT_EQ(NarrativeEngine::LocalizedTextOf(R"(Rook: "GREETING")"), "Welcome back, driver.");
    // The fallback is the segment without its quotes, and not the key as it was looked up.
    EXPECT_EQ(NarrativeEngine::LocalizedTextOf(R"(Rook: "GREETING_OTHER")"), "GREETING_OTHER")
        << "not found: itself";
    // Assets and language outlive the test unless removed, and other tests of the line readers
    // expect a segment to come back untranslated.
    Engine::TextAssets::Unregister("Languages/LocalizationSettings");
    Engine::TextAssets::Unregister("Languages/EN_General");
    Language::Reset();
}
