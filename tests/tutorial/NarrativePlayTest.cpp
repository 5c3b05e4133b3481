// Narratives played in process: a quest's story before its node through the controller's hook,
// with the seen record written and read back; tutorial narratives that end cleanly whatever is
// wrong with their data; the full-screen screen's steps, speakers and reports; and the sample story
// of every construct, with a thread's answer beside the flow's and a default choice taken unseen.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/ContentServer.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "navigation/loading/LoadingScreenController.h"
#include "tutorial/narrative/NarrativeController.h"
#include "tutorial/narrative/NarrativeDataManager.h"
#include "tutorial/narrative/NarrativeEngine.h"
#include "tutorial/narrative/NarrativeFullScreenController.h"
#include "tutorial/narrative/NarrativeScriptDataManager.h"
#include "tutorial/narrative/NarrativeUIController.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/text/OrvText.h"
#include "ui/text/OrvTextOutline.h"

using namespace ScreensTest;

namespace {

// Reads a sample table from the source tree, so the tests use the same data files as the program.
// A file that can't be opened gives an empty string instead of an error, and the failure then
// shows up later in whatever parses the text.
std::string SampleTable(const char* file) {
    std::ifstream in(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data" / "blueprints" / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A row of a table text, by the value of its id key.
std::string SampleRow(const char* file, const char* key, const std::string& id) {
    // Linear search over the whole parsed array. Rows without the key are passed over, and the
    // first match is written back as JSON text, so that a caller can wrap it in brackets and load
    // it as a table of one row.
    const Engine::Json::Value rows = Engine::Json::Parse(SampleTable(file));
    for (const auto& row : rows.as_array()) {
        if (const auto* value = row.as_object().if_contains(key); value && value->as_string() == id) {
            return Engine::Json::Write(row);
        }
    }
    // No match gives an empty string. SampleQuest then loads an empty array, which is why its
    // callers assert the quest before using it.
    return {};
}

// A story of lines (each "speaker: text", or any line) ending on the given choices, then one more
// line after whichever choice.
std::string StoryOf(const std::vector<std::string>& tags, const std::vector<std::string>& lines,
                    const std::vector<std::string>& choices = {}) {
    // The array becomes child 0 of the root container. The order matters, because the engine reads
    // it from front to back: tags first, so that characters and background are known before the
    // first line, then the text, then the choices.
    Engine::Json::Array main;
    for (const std::string& tag : tags) {
        main.emplace_back(Engine::Json::Object{{"#", tag}});
    }
    for (const std::string& line : lines) {
        // In compiled ink a leading caret marks literal text, and a separate newline entry ends
        // the line. Without that entry two lines would run together into one.
        main.emplace_back("^" + line);
        main.emplace_back("\n");
    }
    Engine::Json::Object named;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        for (const char* part : {"ev", "str"}) {
            main.emplace_back(part);
        }
        // The caption is built as a string between the evaluation markers, and the choice point
        // that follows takes it from there. The surrounding entries therefore have to keep this
        // order.
        main.emplace_back("^" + choices[i]);
        main.emplace_back("/str");
        main.emplace_back("/ev");
        // The target path goes through child 0 of the root to a named child of it. With the
        // choices "Yes" and "No" the targets are 0.c-0 and 0.c-1, matching the keys put into the
        // named object on the next line.
        main.emplace_back(Engine::Json::Object{{"*", "0.c-" + std::to_string(i)}, {"flg", 20}});
        named["c-" + std::to_string(i)] = Engine::Json::Array{"\n", "^After " + choices[i], "\n", "end", nullptr};
    }
    // The last element of an ink container is reserved for its named children, or null when it has
    // none. Leaving it out would make the engine take the last piece of content for this slot.
    main.emplace_back(named.empty() ? Engine::Json::Value(nullptr) : Engine::Json::Value(named));
    // The root holds the main container, then "done", then its own empty slot for named children.
    // The test of story variables relies on that slot being at index 2.
    Engine::Json::Object story{{"inkVersion", 21}, {"root", Engine::Json::Array{main, "done", nullptr}}};
    return Engine::Json::Write(story);
}

// Fixture for both narrative screens. It loads the sample tables, three speaker groups and a
// controller under the root object. Tests add their own stories with AddStory, start them through
// the controller or by pushing a screen, and then check the journey entries, the tracked analytics
// events and the captured log.
class NarrativePlay : public ScreensFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, because the analytics manager and the controller below are
        // created under its root object.
        ScreensFixture::SetUp();
        Engine::SettingsStore::Reload();
        analytics = Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
        // The table managers are shared instances that outlive a single test, so each is emptied
        // before it is loaded. The three ids are the ones the SetCharacter tags in the tests refer
        // to.
        SSGroupDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Load(std::string(
            R"([{"ID": "SSGroup_1", "sn": "Rook"}, {"ID": "SSGroup_2", "sn": "Vella"}, {"ID": "SSGroup_3", "sn": "Oren"}])"));
        NarrativeDataManager::Instance().Unload();
        NarrativeScriptDataManager::Instance().Unload();
        NarrativeDataManager::Instance().Load(SampleTable("db_Narrative.json"));
        NarrativeScriptDataManager::Instance().Load(SampleTable("db_NarrativeScripts.json"));
        NarrativeFullScreenController::RegisterTemplate();
        NarrativeUIController::RegisterTemplate();
        controller = NewController();
    }
    void TearDown() override {
        NarrativeDataManager::Instance().Unload();
        NarrativeScriptDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        // SetUp does not load the quest table, but SampleQuest does, so it is cleared here for
        // whichever test used it.
        QuestDataManager::Instance().Unload();
        ScreensFixture::TearDown();
    }
    NarrativeController* NewController() {
        return Engine::GameObject::Create("NarrativeController", root->transform())->AddComponent<NarrativeController>();
    }
    // Adds story rows (and their narrative rows) beside the sample ones.
    void AddStory(const std::string& id, const std::optional<std::string>& story, bool narrativeRow = true) {
        // Both tables are rebuilt from the sample files on every call, and then the stories from
        // earlier calls are put back. Adding a second story therefore does not lose the first,
        // although the managers are unloaded below.
        Engine::Json::Array scripts = Engine::Json::Parse(SampleTable("db_NarrativeScripts.json")).as_array();
        Engine::Json::Array rows = Engine::Json::Parse(SampleTable("db_Narrative.json")).as_array();
        for (const auto& [otherId, otherStory] : added) {
            scripts.emplace_back(Engine::Json::Object{{"ID", otherId}, {"content", Engine::Json::Parse(otherStory)}});
            // An earlier story gets a narrative row here even if it was first added without one. A
            // test that needs the row to be missing has to run its check before the next call.
            rows.emplace_back(Engine::Json::Object{{"NarrativeID", otherId}});
        }
        // With no story text there is no script row and nothing is remembered, so a narrative row
        // added for such an id is gone after the next call. The text "null" is different: it gives
        // a script row whose content is null.
        if (story) {
            scripts.emplace_back(Engine::Json::Object{{"ID", id}, {"content", Engine::Json::Parse(*story)}});
            added.emplace_back(id, *story);
        }
        if (narrativeRow) {
            rows.emplace_back(Engine::Json::Object{{"NarrativeID", id}});
        }
        NarrativeScriptDataManager::Instance().Unload();
        NarrativeScriptDataManager::Instance().Load(Engine::Json::Write(Engine::Json::Value(scripts)));
        NarrativeDataManager::Instance().Unload();
        NarrativeDataManager::Instance().Load(Engine::Json::Write(Engine::Json::Value(rows)));
    }
    // Gives null when the screen is not up. Callers ask again after stepping the world, because a
    // tap can close the screen and leave an older pointer dangling.
    NarrativeFullScreenController* Screen() const { return manager->TryGetScreen<NarrativeFullScreenController>(); }
    // Taps on until the screen is gone; the answer taken is the first at each choice.
    void ReadToTheEnd(int maxTaps = 20) {
        // The limit keeps a story that does not end from hanging the test. Running out of taps is
        // not reported here, so callers check afterwards that the narrative is no longer active.
        for (int i = 0; i < maxTaps; ++i) {
            // Waits for the transition to finish before tapping. The screen is fetched anew inside
            // the condition, since it may close while the world is stepped.
            world.StepUntil([this] { return !Screen() || Screen()->Settled(); }, 120);
            NarrativeFullScreenController* screen = Screen();
            if (!screen) {
                break;
            }
            // A step that offers answers has to be answered, while other steps are tapped on. The
            // engine is checked first, because the screen may be up without one.
            if (screen->GetEngine() && screen->GetEngine()->WaitingForChoice()) {
                screen->OnClick_OptionA();
            } else {
                screen->OnClick_Continue();
            }
        }
        Settle();
        Frames(3);
    }
    // Turns the step reports into short strings that can be compared as a list, such as
    // "Story_Steps 4", or "Story_Steps 5 final" for the report that closes the narrative. The
    // order is that of tracking.
    std::vector<std::string> Steps() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->TrackedEvents()) {
            if (e.name == "narrative_step_ends") {
                // The number is written as JSON, so an integer reads "5". A missing id would show
                // as "?" and fail the comparison instead of throwing.
                out.push_back(e.parameters.TextOf("narrative_id").value_or("?") + " " +
                              Engine::Json::Write(e.parameters.ToJsonObject().at("step_number")) +
                              (e.parameters.ToJsonObject().at("is_final").as_bool() ? " final" : ""));
            }
        }
        return out;
    }

    QFAnalyticsManager* analytics = nullptr;
    NarrativeController* controller = nullptr;
    // The id and text of the stories added so far in this test, from which AddStory rebuilds the
    // tables. Its size also serves some tests as a source of unique ids.
    std::vector<std::pair<std::string, std::string>> added;
};

// Serves loose textures at those paths as the content server serves on-demand pictures, for as
// long as it lives.
class LooseTextureServer {
public:
    explicit LooseTextureServer(const std::vector<std::string>& paths) {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const std::string& path : paths) {
            // The bundle name and the asset name come from the loader's own helpers. If either
            // differed from what the loader asks for, the picture would simply not arrive and the
            // test would run into its time limit.
            const std::string bundle =
                OrvCore::QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(path, true, true);
            const std::string asset = Engine::AsciiLower(OrvCore::OrvResourceManager::FixPath(
                                          path, false, OrvCore::AssetBundleType::OnDemandLoose)) +
                                      ".tex";
            // One bundle per path with a single 64 by 32 texture in it. The map is keyed by bundle
            // name, so a path listed twice is served once.
            files[bundle] = Engine::AssetBundle::Pack(
                bundle, {{asset, Engine::AssetKind::Texture, R"({"width": 64, "height": 32})"}});
        }
        content.WriteFolder("odl/1", files);
        // The resource manager has to exist at this point, since its base URL is read and replaced
        // straight away. The old value is kept for the destructor.
        resources = OrvCore::OrvResourceManager::Instance();
        looseBase = resources->ODLassetBundleBaseURL;
        resources->ODLassetBundleBaseURL = content.Base("odl/1");
    }
    // The URL is put back before the content server member is destroyed, so the manager is not
    // left pointing at a stopped server. This writes through the stored pointer, so the resource
    // manager must outlive this object.
    ~LooseTextureServer() { resources->ODLassetBundleBaseURL = looseBase; }

private:
    ContentTesting::ContentServer content;
    OrvCore::OrvResourceManager* resources = nullptr;
    std::string looseBase;
};

// The sample quest whose node has a story before it, in a table of its own.
QuestData* SampleQuest() {
    QuestDataManager::Instance().Unload();
    // The table holds just this one row, so nothing else in the quest data can affect the test.
    QuestDataManager::Instance().Load("[" + SampleRow("db_Quest.json", "QuestID", "Q_B1_CH1_N1") + "]");
    return QuestDataManager::Instance().GetData("Q_B1_CH1_N1", true);
}

} // namespace

// Runs the hook three times: the first plays the story, the second finds it seen in memory, and
// the third finds it seen by a new controller that has nothing but the stored record.
TEST_F(NarrativePlay, AQuestsStoryBeforeItsNodePlaysOnceAndIsRememberedOnTheDevice) {
    QuestData* quest = SampleQuest();
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quest->PreNodeNarrative(), "Narrative_2");
    Engine::LogCapture log;
    controller->StartRoutine(controller->OnPreNode(quest), "PreNode");
    Settle();
    ASSERT_NE(Screen(), nullptr);
    ReadToTheEnd();
    // The order is part of the check: the seen entry comes after the end of the narrative. The key
    // joins the quest id in lower case and the kind of story. The line without a speaker is logged
    // with a dash.
    EXPECT_EQ(JourneyWith("narrative "),
              (std::vector<std::string>{"narrative play Narrative_2",
                                        "narrative line Oren: Dockside Dash. Mind the cranes on the second bend.",
                                        "narrative line -: Oren taps the map twice.", "narrative end Narrative_2",
                                        "narrative seen q_b1_ch1_n1/prenode"}));
    EXPECT_TRUE(log.Contains("Func_PauseBattle() is called.")) << "its entry call";
    EXPECT_TRUE(log.Contains("Func_UnpauseBattle() is called.")) << "its exit call";
    EXPECT_EQ(Engine::SettingsStore::GetString(NarrativeSeenState::NARRATIVES_SEEN_KEY), R"(["q_b1_ch1_n1/prenode"])");
    // Once the story has played, none of the three kinds may still be waiting, or a later hook
    // would play it again.
    for (NarrativeType type : {NarrativeType::PreNode, NarrativeType::PostNode, NarrativeType::PreWave}) {
        EXPECT_FALSE(controller->HasNarrative(type));
    }

    // Cleared so that the next check sees entries from the second run alone.
    journey.clear();
    controller->StartRoutine(controller->OnPreNode(quest), "PreNode");
    Settle();
    EXPECT_TRUE(JourneyWith("narrative ").empty()) << "seen already";

    // A new run on the same device: the record comes back from the settings store.
    Engine::Object::DestroyImmediate(controller->gameObject());
    Engine::SettingsStore::Reload();
    controller = NewController();
    EXPECT_TRUE(controller->SeenQuestNarrative(quest, NarrativeType::PreNode));
    controller->StartRoutine(controller->OnPreNode(quest), "PreNode");
    Settle();
    EXPECT_TRUE(JourneyWith("narrative ").empty());
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(NarrativePlay, ForgettingAQuestsStoriesKeepsTheClosingOne) {
    QuestData* quest = SampleQuest();
    ASSERT_NE(quest, nullptr);
    // Passing false changes the record in memory without writing it to the settings store. The
    // stored value checked at the end therefore comes from RemoveSeenNarrative itself.
    controller->seenState.SetSeenNarrative(std::string("q_b1_ch1_n1/prenode"), false);
    controller->seenState.SetSeenNarrative(std::string("q_b1_ch1_n1/postnode"), false);
    // Returns true because something was removed. The story before the node may play again, while
    // the one after it stays marked as seen.
    EXPECT_TRUE(controller->RemoveSeenNarrative(quest));
    EXPECT_FALSE(controller->SeenQuestNarrative(quest, NarrativeType::PreNode));
    EXPECT_TRUE(controller->SeenQuestNarrative(quest, NarrativeType::PostNode));
    EXPECT_EQ(Engine::SettingsStore::GetString(NarrativeSeenState::NARRATIVES_SEEN_KEY), R"(["q_b1_ch1_n1/postnode"])");
}

// Changes one condition at a time on a single node: its type, its progress and whether it has a
// quest. Only the case that meets all three may lose its record.
TEST_F(NarrativePlay, ALeagueOnAMapForgetsTheStoriesOfItsCompletedQuestNodesOnly) {
    QuestData* quest = SampleQuest();
    ASSERT_NE(quest, nullptr);
    MapNodeTemplateDataManager::Instance().Unload();
    MapNodeTemplateDataManager::Instance().Load(std::string(R"([{"MapNodeTemplateID": "T", "Q1": "Q_B1_CH1_N1"}])"));
    MapNodeTemplateData* map = MapNodeTemplateDataManager::Instance().GetData("T", true);
    ASSERT_NE(map, nullptr);
    MapNodeClass* node = map->GetNode("Q1");
    ASSERT_NE(node, nullptr);
    auto* leagues = Engine::GameObject::Create("leagues")->AddComponent<LeagueManager>();
    // The map is registered under "L", the same id the league is given below, so cleaning the
    // league can find its nodes.
    leagues->mapTemplate_0["L"] = map;
    LeagueData league;
    league.SetID("L");
    league.MapNodeTemplateIDs = {"T"};

    struct Case {
        const char* what;
        CylinderMapNodeType type;
        MapProgression progress;
        bool hasQuest;
        bool forgotten;
    };
    const Case cases[] = {
        {"a completed quest node", CylinderMapNodeType::Quest, MapProgression::Completed, true, true},
        {"an open quest node", CylinderMapNodeType::Quest, MapProgression::Unlocked, true, false},
        {"a completed corner", CylinderMapNodeType::Corner, MapProgression::Completed, true, false},
        {"a completed node with no quest", CylinderMapNodeType::Quest, MapProgression::Completed, false, false},
    };
    for (const Case& c : cases) {
        // The stored text is reset and both stories are marked again without saving. Any change in
        // the store after the call below was therefore written by that call, and no case depends
        // on the one before it.
        Engine::SettingsStore::SetString(NarrativeSeenState::NARRATIVES_SEEN_KEY, "[]");
        controller->seenState.SetSeenNarrative(std::string("q_b1_ch1_n1/prenode"), false);
        controller->seenState.SetSeenNarrative(std::string("q_b1_ch1_n1/postnode"), false);
        node->NodeType = c.type;
        node->ProgressionStatus = c.progress;
        node->Quest = c.hasQuest ? quest : nullptr;
        controller->CleanNarrativeSeenStates(&league);
        EXPECT_EQ(!controller->SeenQuestNarrative(quest, NarrativeType::PreNode), c.forgotten) << c.what;
        EXPECT_TRUE(controller->SeenQuestNarrative(quest, NarrativeType::PostNode)) << c.what;
        // Written once when something was forgotten, and not at all otherwise.
        EXPECT_EQ(Engine::SettingsStore::GetString(NarrativeSeenState::NARRATIVES_SEEN_KEY),
                  c.forgotten ? R"(["q_b1_ch1_n1/postnode"])" : "[]")
            << c.what;
    }
    // The league object was made outside the fixture's root and the fixture's TearDown does not
    // unload the map table, so both are cleaned up here.
    Engine::Object::DestroyImmediate(leagues->gameObject());
    MapNodeTemplateDataManager::Instance().Unload();
}

// A tutorial waits for its narrative to end, so any failure must still release it. The cases fail
// at different stages: looking up a row, reading the story, running it, or carrying out a tag.
TEST_F(NarrativePlay, ATutorialNarrativeThatCannotPlayStillEndsItsStep) {
    struct Case {
        const char* what;
        std::string id;
        std::optional<std::string> story; // none: no script row
        // Whether the narrative table gets a row for the id. It also tells what to expect right
        // after the start, since without a row the narrative is over before the call returns.
        bool narrativeRow;
        std::string logged;
    };
    // Several stories put a good line before the broken part, so the fault is met with text
    // already read. In the endless thread, "r" diverts to itself, and the engine has to stop it
    // and say so. In the failing tag, HealPlayer is given a character but no percentage.
    const std::vector<Case> cases = {
        {"no narrative row", "Story_NoRow", StoryOf({}, {"Rook: \"Hi\""}), false, "DATA ERROR: db_Narrative.json [Story_NoRow]"},
        {"no script row", "Story_NoScript", std::nullopt, true, "DATA ERROR: db_NarrativeScripts.json [Story_NoScript]"},
        {"a null story", "Story_Null", "null", true, "not a compiled story"},
        {"an unknown command", "Story_Unknown", R"({"inkVersion":21,"root":[["frobnicate",null],"done",null]})", true,
         "unsupported construct \"frobnicate\""},
        {"a tunnel return outside a tunnel", "Story_Return",
         R"({"inkVersion":21,"root":[["^Rook: \"Hi\"","\n","->->",null],"done",null]})", true, "outside a tunnel"},
        {"a thread that never ends", "Story_Thread",
         R"({"inkVersion":21,"root":[["^Rook: \"Hi\"","\n","thread",{"->":"r"},null],"done",{"r":[{"->":"r"},null]}]})",
         true, "runs without end"},
        {"two default choices", "Story_Defaults",
         R"({"inkVersion":21,"root":[["^Rook: \"Hi\"","\n",{"*":"0.c","flg":8},{"*":"0.c","flg":8},{"c":["end",null]}],"done",null]})",
         true, "two default choices"},
        {"a fault while it runs", "Story_Fault",
         R"({"inkVersion":21,"root":[["^Rook: \"Hi\"","\n","ev",{"VAR?":"ghost"},"out","/ev","\n",null],"done",null]})",
         true, "\"ghost\" is not declared"},
        {"a failing tag", "Story_BadTag", StoryOf({"HealPlayer(Rook)", "SetCharacter(Rook, SSGroup_1)"}, {"Rook: \"Hi\""}),
         true, "no value for percent"},
        {"an unknown id", "", std::nullopt, false, "DATA ERROR: db_Narrative.json []"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddStory(c.id, c.story, c.narrativeRow);
        // Cleared for each case, since the last check of the loop looks for seen entries from this
        // narrative alone.
        journey.clear();
        Engine::LogCapture log;
        controller->StartNarrativeForTutorial(c.id);
        EXPECT_EQ(controller->IsNarrativeActive(), c.narrativeRow) << "without a row it ends at once";
        Settle();
        // Some cases may reach a readable line before they fail and need taps. For those that
        // never bring up a screen this returns after a few frames.
        ReadToTheEnd();
        EXPECT_FALSE(controller->IsNarrativeActive());
        EXPECT_EQ(Screen(), nullptr);
        EXPECT_EQ(manager->GetScreen<NarrativeFullScreenController>(), nullptr);
        // An input lock or a queue entry left behind would block the player after the narrative
        // has gone, so both are checked along with the screen.
        EXPECT_FALSE(InputLock::IsLocked());
        EXPECT_FALSE(controller->QueueInProgress());
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        EXPECT_TRUE(JourneyWith("narrative seen").empty()) << "tutorial narratives are not marked";
    }
}

TEST_F(NarrativePlay, AChoiceOutOfRangeEndsTheNarrative) {
    AddStory("Story_Choice", StoryOf({}, {"Rook: \"Pick\""}, {"One", "Two"}));
    controller->StartNarrativeForTutorial("Story_Choice");
    Settle();
    ASSERT_NE(Screen(), nullptr);
    Engine::LogCapture log;
    // The story offers two answers, at indexes 0 and 1. The third button asks for index 2, which
    // ends the narrative with an error instead of leaving it waiting for an answer.
    Screen()->OnClick_OptionC();
    Settle();
    Frames(3);
    EXPECT_TRUE(log.Contains("choice 2 is out of range"));
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_FALSE(controller->IsNarrativeActive());
}

TEST_F(NarrativePlay, TheTutorialNarrativeAlsoEndsWhenItsScreenIsClosedOtherwise) {
    controller->StartNarrativeForTutorial("Narrative_1");
    Settle();
    ASSERT_NE(Screen(), nullptr);
    // Closes the screen without reading to the end. The controller still has to notice that the
    // screen is gone and clear its active state.
    Screen()->CloseScreen();
    Settle();
    Frames(3);
    EXPECT_FALSE(controller->IsNarrativeActive());
}

TEST_F(NarrativePlay, EachStepIsReportedAndTheSameSpeakerSwapsOnlyTheLine) {
    // The third argument of SetCharacter is the side: false puts Vella on the right, and Rook,
    // without it, stands on the left. The bracketed line is an action with no speaker, and it is
    // also the one that carries the answers.
    AddStory("Story_Steps",
             StoryOf({"SetCharacter(Rook, SSGroup_1)", "SetCharacter(Vella, SSGroup_2, false)", "SetBackground(UI/Backgrounds/FrontEnd)"},
                     {"Rook: \"One\"", "Rook: \"Two\"", "Vella: \"Three\"", "<A pause.>"}, {"Yes", "No", "Maybe"}));
    controller->StartNarrativeForTutorial("Story_Steps");
    Settle();
    NarrativeFullScreenController* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->BackgroundShown(), "UI/Backgrounds/FrontEnd");
    ASSERT_TRUE(screen->SpeakerShowing());
    EXPECT_EQ(screen->SpeakerShowing()->id, "Rook");
    EXPECT_TRUE(screen->SpeakerShowing()->left);

    screen->OnClick_Continue(); // the same speaker on the same side: only the line is swapped
    // Checked before the world is stepped, so this is the state the tap itself leaves. The
    // speaker's frame stays and just the text is gone. With a change of speaker, further down,
    // everything is taken away first.
    EXPECT_EQ(screen->Showing(), NarrativeFullScreenController::ShowingNarrative::backgroundNoText);
    world.StepUntil([&] { return screen->Settled(); }, 120);
    EXPECT_EQ(screen->Showing(), NarrativeFullScreenController::ShowingNarrative::backgroundWithText);

    screen->OnClick_Continue(); // another speaker: the old one leaves first
    EXPECT_EQ(screen->Showing(), NarrativeFullScreenController::ShowingNarrative::none);
    world.StepUntil([&] { return screen->Settled(); }, 120);
    ASSERT_TRUE(screen->SpeakerShowing());
    EXPECT_FALSE(screen->SpeakerShowing()->left);

    screen->OnClick_Continue(); // an action line with three answers
    world.StepUntil([&] { return screen->Settled(); }, 120);
    EXPECT_FALSE(screen->SpeakerShowing());
    EXPECT_EQ(JourneyWith("narrative line").back(), "narrative line -: A pause.");
    // Counts the buttons that are switched on, not those that exist, because unused ones are
    // hidden and kept.
    int shown = 0;
    for (const auto& button : screen->ButtonArts) {
        shown += button->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 3);
    // With answers on offer, tapping on is switched off, so the player cannot skip past the
    // choice.
    EXPECT_FALSE(screen->Button_TapToContinue->activeSelf());
    screen->OnClick_OptionC();
    world.StepUntil([&] { return screen->Settled(); }, 120);
    EXPECT_EQ(JourneyWith("narrative choice"), (std::vector<std::string>{"narrative choice Maybe"}));
    ReadToTheEnd();
    // Five lines are read: the four given and the one after the answer. They are numbered 0 to 4,
    // and the end is a report of its own with the next number, 5, and the final mark.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"Story_Steps 0", "Story_Steps 1", "Story_Steps 2", "Story_Steps 3",
                                                 "Story_Steps 4", "Story_Steps 5 final"}));
}

TEST_F(NarrativePlay, TheDialogueScreenReadsOnByItselfAndWaitsForAnAnswer) {
    AddStory("Story_Chat", StoryOf({}, {"Rook: \"Hello\"", "<Rook waits.>"}, {"Hi", "Bye"}));
    // The dialogue screen is pushed directly with the narrative id in its info, without going
    // through the controller.
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(NarrativeUIController::NARRATIVE_ID, std::string("Story_Chat"));
    manager->QueuePush(NarrativeUIController::PREFAB_NAME, info);
    Settle();
    auto* screen = manager->TryGetScreen<NarrativeUIController>();
    ASSERT_NE(screen, nullptr);
    // A longer text is given more time before the screen reads on: 1.5 for 10 and 3.0 for 60.
    EXPECT_EQ(screen->ReadingWait(10), 1.5f);
    EXPECT_EQ(screen->ReadingWait(60), 3.0f);
    // No tap is made here. Both lines have to pass by themselves within 600 steps, and then the
    // screen has to stop at the answers.
    world.StepUntil([&] { return screen->ChoicesDisplayed(); }, 600);
    ASSERT_TRUE(screen->ChoicesDisplayed());
    EXPECT_EQ(JourneyWith("narrative line"),
              (std::vector<std::string>{"narrative line Rook: Hello", "narrative line -: Rook waits."}));
    // The index counts from zero, so 1 is "Bye", and the line that follows is "After Bye". After
    // it the screen closes by itself.
    screen->SelectedChoice(1, nullptr);
    world.StepUntil([&] { return !manager->GetScreen<NarrativeUIController>(); }, 600);
    EXPECT_EQ(manager->GetScreen<NarrativeUIController>(), nullptr);
    EXPECT_EQ(JourneyWith("narrative line").back(), "narrative line -: After Bye");
    EXPECT_EQ(JourneyWith("narrative end"), (std::vector<std::string>{"narrative end Story_Chat"}));
}

TEST_F(NarrativePlay, ALongAnswerShrinksUntilItsLongestWordFitsItsButton) {
    // 50 letters at 0.5 em each: 1000 units at the authored 40, 900 (the button's width) at 36.
    const std::string word(50, 'w');
    AddStory("Story_Long", StoryOf({}, {"Rook: \"Pick\""}, {"Hi", word}));
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(NarrativeUIController::NARRATIVE_ID, std::string("Story_Long"));
    manager->QueuePush(NarrativeUIController::PREFAB_NAME, info);
    Settle();
    auto* screen = manager->TryGetScreen<NarrativeUIController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(world.StepUntil([&] { return screen->ChoicesDisplayed(); }, 600));
    // Lets the layout run after the answers appear, because the font size is settled by the width
    // a caption is given.
    world.Step(2);
    std::vector<std::pair<std::string, int>> shown;
    for (OrvText* caption : screen->gameObject()->GetComponentsInChildren<OrvText>(false)) {
        shown.emplace_back(caption->text(), caption->fontSize());
        EXPECT_NE(caption->GetComponent<OrvTextOutline>(), nullptr) << caption->text();
    }
    // The size belongs to the single caption: "Hi" stays at 40 while its neighbour shrinks to 36.
    // The list also shows that no other caption is active on the screen.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{"Hi", 40}, {word, 36}}));
}

TEST_F(NarrativePlay, AnswersComeEvenAfterAnEmptyLineAndOnlyThreeAreShown) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> choices;
        int shown;
        bool logged;
    };
    // The first case has no text to show before the choices, so the answers must not depend on a
    // line arriving. The second has one answer more than there are buttons: three are shown and
    // the rest is reported in the log.
    const std::vector<Case> cases = {
        {"choices with no line before them", {}, {"Left", "Right"}, 2, false},
        {"four choices", {"Rook: \"Pick\""}, {"A", "B", "C", "D"}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count of added stories grows with each round, giving "Story_0" and then "Story_1",
        // so the two cases do not share an id.
        const std::string id = std::string("Story_") + std::to_string(added.size());
        AddStory(id, StoryOf({}, c.lines, c.choices));
        Engine::LogCapture log;
        controller->StartNarrativeForTutorial(id);
        Settle();
        NarrativeFullScreenController* screen = Screen();
        ASSERT_NE(screen, nullptr);
        int shown = 0;
        for (const auto& button : screen->ButtonArts) {
            shown += button->activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(screen->Button_TapToContinue->activeSelf());
        EXPECT_EQ(log.Contains("choices offered, only the first 3 can be shown"), c.logged);
        ReadToTheEnd();
        EXPECT_FALSE(controller->IsNarrativeActive());
    }
}

TEST_F(NarrativePlay, TheSampleStoryOffersTheThreadsAnswerBesideTheFlowsAndTakesItsDefaultByItself) {
    controller->StartNarrativeForTutorial("Narrative_3");
    Settle();
    // Waits for the current transition and returns the screen as it is then, or null if it has
    // closed. The callers assert the result before they tap again.
    auto settled = [this] {
        world.StepUntil([this] { return !Screen() || Screen()->Settled(); }, 120);
        return Screen();
    };
    ASSERT_NE(settled(), nullptr);
    Screen()->OnClick_Continue();
    ASSERT_NE(settled(), nullptr);
    Screen()->OnClick_Continue();
    NarrativeFullScreenController* screen = settled();
    ASSERT_NE(screen, nullptr);
    NarrativeEngine* engine = screen->GetEngine();
    ASSERT_TRUE(engine && engine->WaitingForChoice());
    // The thread's answer comes first and the flow's own second. The buttons are checked against
    // the same order below, because a button chooses by its index.
    EXPECT_EQ(engine->LocalizedChoices(), (std::vector<std::string>{"Stay out", "Box now"}));
    std::vector<std::string> shown;
    // Art and label of a button share an index, so the label is read only where the art is
    // switched on. Hidden buttons may still hold other text.
    for (std::size_t i = 0; i < screen->ButtonArts.size(); ++i) {
        if (screen->ButtonArts[i]->activeSelf()) {
            shown.push_back(screen->ButtonLabels[i]->text());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Stay out", "Box now"}));

    // The second button is "Box now", the flow's answer. The next story line comes from the
    // garage, whose only way on is a default choice.
    screen->OnClick_OptionB();
    ASSERT_NE(settled(), nullptr);
    EXPECT_FALSE(engine->WaitingForChoice()) << "the garage's default choice is never offered";
    EXPECT_FALSE(engine->HasFinished()) << "and is taken by itself";
    // Answers are recorded by their path in the story and not by their caption. The other answer,
    // which stands inside the thread, is recorded under a path in "radio" instead.
    EXPECT_EQ(engine->SelectedChoices().count("0.31"), 1u) << "the flow's answer, where it stands";
    ReadToTheEnd();
    EXPECT_FALSE(controller->IsNarrativeActive());
    EXPECT_EQ(JourneyWith("narrative "),
              (std::vector<std::string>{"narrative play Narrative_3", "narrative line Oren: Tyres: slick.",
                                        "narrative line Oren: Pit stop 1: wet tyres.",
                                        "narrative line Oren: Back on track, lap 1.", "narrative choice Box now",
                                        "narrative line Oren: Garage, first visit.",
                                        "narrative line Oren: Done after 1 lap.", "narrative end Narrative_3"}));
}

TEST_F(NarrativePlay, AThreadsAnswerIsRecordedWhereItStandsInTheThread) {
    controller->StartNarrativeForTutorial("Narrative_3");
    Settle();
    // Two taps pass the first two lines. The third line arrives together with the answers.
    for (int i = 0; i < 2; ++i) {
        world.StepUntil([this] { return !Screen() || Screen()->Settled(); }, 120);
        ASSERT_NE(Screen(), nullptr);
        Screen()->OnClick_Continue();
    }
    world.StepUntil([this] { return !Screen() || Screen()->Settled(); }, 120);
    ASSERT_NE(Screen(), nullptr);
    NarrativeEngine* engine = Screen()->GetEngine();
    // The first button is "Stay out", the thread's answer. Its record must carry the thread's own
    // path, although it was offered in the same list as the flow's answer.
    Screen()->OnClick_OptionA();
    world.StepUntil([this] { return !Screen() || Screen()->Settled(); }, 120);
    EXPECT_EQ(engine->SelectedChoices().count("radio.5"), 1u);
    ReadToTheEnd();
    EXPECT_EQ(JourneyWith("narrative choice"), (std::vector<std::string>{"narrative choice Stay out"}));
    EXPECT_EQ(JourneyWith("narrative line").back(), "narrative line Oren: Done after 1 lap.");
}

// Pictures through the real loader: portraits loaded once and then taken from the cache, a portrait
// that never comes, a speaker with none, and the background coming out from under its darkening.
TEST_F(NarrativePlay, PortraitsAndBackgroundsAreLoadedCachedAndShown) {
    const std::string portrait = "UI/Portraits/Rook";
    const std::string backdrop = "UI/Backgrounds/Garage";
    // The background and Rook's portrait are served, while Vella's path has nothing behind it, so
    // her load has to fail. Oren is given no path at all, which is a different case from a failed
    // load.
    LooseTextureServer served({portrait, backdrop});
    AddStory("Story_Pictures",
             StoryOf({"SetCharacter(Rook, SSGroup_1, true, Rook, " + portrait + ")",
                      "SetCharacter(Vella, SSGroup_2, false, Vella, UI/Nowhere/NoSuchPortrait)",
                      "SetCharacter(Oren, SSGroup_3)", "SetBackground(UI/Backgrounds/Garage)"},
                     {"Rook: \"One\"", "Vella: \"Two\"", "Rook: \"Three\"", "Oren: \"Four\"", "<A pause.>"}));
    int assetsLoaded = 0;
    controller->OnNarrativeAssetsLoaded.Subscribe([&] { ++assetsLoaded; });
    Engine::LogCapture log;
    controller->StartNarrativeForTutorial("Story_Pictures");
    Settle();
    NarrativeFullScreenController* screen = Screen();
    ASSERT_NE(screen, nullptr);
    // Loads go through real requests, so the limit is wall time and not a number of frames. Each
    // round runs one frame and gives the requests a moment to finish. Loads that fail must count
    // as done too, or Vella's step would wait out the full minute.
    auto loaded = [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            if (screen->DoneLoadingCount() >= screen->ShouldLoadCount() && screen->Settled()) {
                return true;
            }
            Frames(1);
            Engine::Http::WaitForCompletion(0.001);
        }
        return false;
    };
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->ShouldLoadCount(), 2) << "the background and Rook";
    EXPECT_EQ(assetsLoaded, 1);
    Engine::Image* image = screen->SpeakerPortrait.Get();
    ASSERT_TRUE(image->sprite());
    // Kept as a copy, so that the later steps can tell whether the image still holds this sprite
    // under this name.
    const std::string rookSprite = image->sprite()->name;
    EXPECT_EQ(rookSprite, "DONTDESTROY_ODLSprite___" + portrait);
    EXPECT_TRUE(image->gameObject()->activeSelf() && image->enabled());
    // The picture is not left under the darkening once it has come.
    EXPECT_TRUE(screen->Background_ODL->gameObject()->activeSelf());
    EXPECT_TRUE(screen->Background_ODL->enabled());
    EXPECT_FALSE(screen->BackgroundFade->activeSelf());

    // The count is taken before the tap, so that the check below covers this step alone.
    const int rightPlayed = screen->ShowSpeaker_Right_Tween->timesPlayed;
    screen->OnClick_Continue(); // Vella's portrait never comes; she stands on the right
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->ShowSpeaker_Right_Tween->timesPlayed, rightPlayed + 1);
    EXPECT_EQ(dynamic_cast<Engine::Text*>(screen->val_SpeakerName.Get())->alignment,
              Engine::TextAnchor::MiddleRight);
    // The count is for the current step and does not add up over the narrative: 2 for the first
    // step, 1 here for Vella's portrait, and 0 once everything comes from the cache.
    EXPECT_EQ(screen->ShouldLoadCount(), 1);
    // The event is raised for this step as well, although its one load failed. Something waiting
    // for it is not left hanging by a missing picture.
    EXPECT_EQ(assetsLoaded, 2);
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->name, rookSprite)
        << "the old sprite is neither renamed again nor cached as hers";
    // After a failed load the image keeps Rook's sprite but is not drawn, so his face does not
    // appear beside Vella's name.
    EXPECT_FALSE(image->enabled());

    screen->OnClick_Continue(); // Rook again: from the cache, drawn
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->ShouldLoadCount(), 0) << "no new load";
    EXPECT_EQ(image->sprite()->name, rookSprite);
    EXPECT_TRUE(image->gameObject()->activeSelf() && image->enabled());

    screen->OnClick_Continue(); // Oren has no picture
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(log.Contains("No speaker texture for: Oren"));
    // With no picture to load, the whole object is switched off, not just the drawing of the
    // image. The next speaker with a portrait has to switch both on again.
    EXPECT_FALSE(image->gameObject()->activeSelf());

    const int leftPlayed = screen->ShowSpeaker_Left_Tween->timesPlayed;
    screen->OnClick_Continue(); // an action line: no name, italics, from the left
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->ShowSpeaker_Left_Tween->timesPlayed, leftPlayed + 1);
    EXPECT_FALSE(screen->val_SpeakerName->gameObject()->activeSelf());
    EXPECT_EQ(screen->val_Dialog->text(), "<i>A pause.</i>");

    // A picture that never comes, then the one the image still holds: nothing is started for it,
    // so nothing is waited for.
    screen->PopulateBackground(true, std::string("UI/Nowhere/NoBackdrop"));
    // Waits for the missing background to fail, so that the count taken next is settled and a
    // later change could only come from the calls below.
    ASSERT_TRUE(loaded());
    const int asked = screen->ShouldLoadCount();
    screen->PopulateBackground(true, backdrop);
    // The image still holds the garage picture from before the failed load. Asking for it again
    // just has to draw it, and counting a load that is never started would leave the screen
    // waiting.
    EXPECT_EQ(screen->ShouldLoadCount(), asked);
    EXPECT_TRUE(screen->Background_ODL->enabled());
    EXPECT_EQ(screen->BackgroundShown(), backdrop);

    // The same picture in other letter case is not loaded again; hidden, both go.
    screen->PopulateBackground(true, std::string("ui/backgrounds/garage"));
    EXPECT_EQ(screen->ShouldLoadCount(), asked);
    EXPECT_TRUE(screen->Background_ODL->gameObject()->activeSelf());
    screen->PopulateBackground(false, std::nullopt);
    EXPECT_FALSE(screen->Background_ODL->gameObject()->activeSelf());
    EXPECT_FALSE(screen->BackgroundFade->activeSelf());
    ReadToTheEnd();
    // Five lines were read, numbered 0 to 4, so the closing report is number 5.
    EXPECT_EQ(Steps().back(), "Story_Pictures 5 final");

    // A narrative whose story is missing never played and reports no step at all.
    AddStory("Story_NeverWritten", std::nullopt);
    const std::size_t reported = Steps().size();
    controller->StartNarrativeForTutorial("Story_NeverWritten");
    Settle();
    ReadToTheEnd();
    EXPECT_EQ(Steps().size(), reported);
}

// Under a loading screen the pictures are there at once; elsewhere they fade in over a quarter
// of a second.
// With no resource manager to load a speaker's portrait, the image is hidden rather than left
// showing the previous speaker's picture.
TEST_F(NarrativePlay, APortraitThatNoLoadStartsForIsNotShownWithThePreviousSpeakersPicture) {
    const std::string portrait = "UI/Portraits/Rook";
    AddStory("Story_NoLoader", StoryOf({"SetCharacter(Rook, SSGroup_1, true, Rook, " + portrait + ")",
                                        "SetCharacter(Vella, SSGroup_2, false, Vella, UI/Portraits/Vella)"},
                                       {"Rook: \"One\"", "Vella: \"Two\""}));
    NarrativeFullScreenController* screen = nullptr;
    {
        // The server lives in this inner block because its destructor still uses the resource
        // manager, which is destroyed further down. The screen is declared outside, as it is
        // needed after the block.
        LooseTextureServer served({portrait});
        controller->StartNarrativeForTutorial("Story_NoLoader");
        Settle();
        screen = Screen();
        ASSERT_NE(screen, nullptr);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end &&
               (screen->DoneLoadingCount() < screen->ShouldLoadCount() || !screen->Settled())) {
            Frames(1);
            Engine::Http::WaitForCompletion(0.001);
        }
    }
    // Rook's picture has to be visible first. Without it the last check, that the image is hidden,
    // would pass without proving anything.
    Engine::Image* image = screen->SpeakerPortrait.Get();
    ASSERT_TRUE(image->sprite());
    ASSERT_TRUE(image->gameObject()->activeSelf() && image->enabled()) << "Rook's picture came";

    // No manager, and none made on first use.
    Engine::Object::DestroyImmediate(OrvCore::OrvResourceManager::Instance()->gameObject());
    // While the application counts as playing, asking for the manager would make a new one. With
    // that switched off the instance stays null, which the next line confirms before the tap.
    Engine::Application::SetIsPlaying(false);
    ASSERT_EQ(OrvCore::OrvResourceManager::Instance(), nullptr);
    screen->OnClick_Continue();
    // Waits in frames for both the transition and Vella's line, up to 300. The line has to come
    // even though no portrait can be loaded for her.
    for (int frame = 0;
         frame < 300 && !(screen->Settled() && JourneyWith("narrative line Vella").size() == 1); ++frame) {
        Frames(1);
    }
    EXPECT_EQ(OrvCore::OrvResourceManager::Instance(), nullptr);
    // Switched back on before the story is read to its end, so that the rest of the test runs as
    // usual.
    Engine::Application::SetIsPlaying(true);
    EXPECT_EQ(JourneyWith("narrative line Vella").size(), 1u);
    EXPECT_EQ(screen->ShouldLoadCount(), 0) << "no load started";
    EXPECT_FALSE(image->gameObject()->activeSelf());
    ReadToTheEnd();
}

TEST_F(NarrativePlay, PortraitAndBackgroundFadeInUnlessALoadingScreenIsUp) {
    const std::string portrait = "UI/Portraits/Rook";
    const std::string backdrop = "UI/Backgrounds/Garage";
    LooseTextureServer served({portrait, backdrop});
    AddStory("Story_Fade", StoryOf({"SetCharacter(Rook, SSGroup_1, true, Rook, " + portrait + ")",
                                    "SetBackground(" + backdrop + ")"},
                                   {"Rook: \"One\""}));
    for (bool loadingScreen : {false, true}) {
        SCOPED_TRACE(loadingScreen ? "under a loading screen" : "no loading screen");
        LoadingScreenController* loading = nullptr;
        if (loadingScreen) {
            loading = Engine::GameObject::Create("Loading")->AddComponent<LoadingScreenController>();
            loading->SetEnabled(false); // it only has to be there; it loads no scene
            ASSERT_TRUE(LoadingScreenController::HasInstance());
        }
        controller->StartNarrativeForTutorial("Story_Fade");
        NarrativeFullScreenController* screen = nullptr;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            screen = Screen();
            // The exact count of 2 matters. Before the loads begin, both numbers can be 0, and
            // comparing them with each other would end the wait too early.
            if (screen && screen->ShouldLoadCount() == 2 && screen->DoneLoadingCount() >= 2) {
                break;
            }
            Frames(1);
            Engine::Http::WaitForCompletion(0.001);
        }
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->DoneLoadingCount(), 2) << "both pictures came";
        Engine::Image* pictures[] = {screen->SpeakerPortrait.Get(), screen->Background_ODL.Get()};
        for (Engine::Image* image : pictures) {
            if (loadingScreen) {
                EXPECT_EQ(image->color().a, 1.0f) << image->gameObject()->name;
            } else {
                // The loop above stops as soon as both pictures are in, so the fade has barely
                // begun. The two may arrive in different frames, hence a limit of one half and not
                // an exact zero.
                EXPECT_LT(image->color().a, 0.5f) << image->gameObject()->name;
            }
        }
        world.StepSeconds(0.1f);
        for (Engine::Image* image : pictures) {
            if (!loadingScreen) {
                EXPECT_GT(image->color().a, 0.0f) << image->gameObject()->name;
                EXPECT_LT(image->color().a, 1.0f) << image->gameObject()->name;
            }
        }
        // Together with the 0.1 s before, 0.3 s have now passed, which is more than the fade of
        // 0.25 s. Both pictures must be fully opaque by then.
        world.StepSeconds(0.2f);
        for (Engine::Image* image : pictures) {
            EXPECT_EQ(image->color().a, 1.0f) << image->gameObject()->name << ": in by 0.25 s";
        }
        ReadToTheEnd();
        EXPECT_FALSE(controller->IsNarrativeActive());
        // The loading screen was made outside the fixture's root, so it is removed by hand. Left
        // in place, it would still count as up for whatever runs next.
        if (loading) {
            Engine::Object::DestroyImmediate(loading->gameObject());
        }
    }
}

TEST_F(NarrativePlay, TheCongratulationsAfterTheFirstMissionShowTheEndOfTutorialBlock) {
    const char* paths[] = {"UI/Misc/FTUE_Win_Battles", "UI/Misc/FTUE_Upgrade_Base",
                           "UI/Misc/FTUE_Upgrade_Tank"};
    LooseTextureServer served({paths[0], paths[1], paths[2]});
    // The story is one action line without tags, so nothing in its text asks for the extra block.
    // What sets it apart from the other test stories is its id.
    AddStory("PostMission_Congrats", StoryOf({}, {"<Well done.>"}));
    controller->StartNarrativeForTutorial("PostMission_Congrats");
    Settle();
    NarrativeFullScreenController* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->EndOfFTUEBlock->activeSelf());
    // Listed in the same order as the paths above, since the check below pairs them by index. Two
    // pictures swapped between their images would fail it.
    const Engine::Image* images[] = {screen->img_WinBattles.Get(), screen->img_UpgradeBase.Get(),
                                     screen->img_UpgradeTanks.Get()};
    auto shown = [&] {
        for (int i = 0; i < 3; ++i) {
            if (!images[i]->sprite() ||
                images[i]->sprite()->name !=
                    OrvCore::OrvResourceManager::kODLSpritePrefix + std::string(paths[i])) {
                return false;
            }
        }
        return true;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The sprites come through real requests, so this polls against wall time, running a frame
    // each round, and stops early once the three names match.
    while (!shown() && std::chrono::steady_clock::now() < end) {
        Frames(1);
        Engine::Http::WaitForCompletion(0.001);
    }
    EXPECT_TRUE(shown()) << "each picture in its own image";
}

// The speaker comes in from its own side and rests where the layout put it; the buttons come in
// with each step and pulse on a tap.
TEST_F(NarrativePlay, TheSpeakerEntersFromItsSideAndTheButtonsComeInAndPulse) {
    AddStory("Story_Sides", StoryOf({"SetCharacter(Rook, SSGroup_1)"}, {"Rook: \"One\"", "Rook: \"Two\""}));
    controller->StartNarrativeForTutorial("Story_Sides");
    Settle();
    NarrativeFullScreenController* screen = Screen();
    ASSERT_NE(screen, nullptr);
    world.StepUntil([&] { return screen->Settled(); }, 120);
    auto* speaker = dynamic_cast<Engine::RectTransform*>(screen->gameObject()->transform()->Find("Speaker"));
    ASSERT_NE(speaker, nullptr);
    // Taken after the first step has settled, so this is the resting place from the layout and not
    // a point on the way in.
    const Engine::Vector2 rest = speaker->anchoredPosition();
    // The sign makes one check do for both sides. A speaker 300 units left of its rest gives -300
    // times -1, which is 300, and one 300 units to the right gives 300 times 1.
    const std::pair<UITweenController*, float> sides[] = {{screen->ShowSpeaker_Left_Tween.Get(), -1.0f},
                                                          {screen->ShowSpeaker_Right_Tween.Get(), 1.0f}};
    for (const auto& [tween, side] : sides) {
        SCOPED_TRACE(tween->gameObject()->name);
        tween->Play();
        world.Step(1);

        EXPECT_GT((speaker->anchoredPosition().x - rest.x) * side, 40.0f) << "off to its side";
        world.StepUntil([&] { return !tween->AnyTweenPlaying(); }, 120);
        // Compared exactly and not within a tolerance: the tween has to end on the resting
        // position itself, or the speaker would drift a little with each entrance.
        EXPECT_EQ(speaker->anchoredPosition().x, rest.x);
        EXPECT_EQ(speaker->anchoredPosition().y, rest.y);
    }

    const int shown = screen->Show_Buttons_Tween->timesPlayed;
    const int pulses = screen->Button_Feedback_Tween->timesPlayed;
    EXPECT_GE(shown, 1) << "the first step brought the buttons in";
    screen->OnClick_Continue();
    world.StepUntil([&] { return screen->Settled(); }, 120);
    // One tap gives one pulse and one entrance of the buttons for the new step. A higher count
    // would mean that the step was played twice.
    EXPECT_EQ(screen->Button_Feedback_Tween->timesPlayed, pulses + 1);
    EXPECT_EQ(screen->Show_Buttons_Tween->timesPlayed, shown + 1);
}

// A story's global variables set the dialogue screen's settings of the same name and type.
TEST_F(NarrativePlay, AStorysVariablesOverrideTheDialogueScreensSettingsOfTheirType) {
    struct Case {
        const char* what;
        std::string name;
        Engine::Json::Value value;
        // The settings expected once the screen is up. Where a case leaves one alone, it shows the
        // screen's own value: 20 for the speed and true for instant text.
        float speed;
        bool instant;
        const char* logged;
    };
    // A whole number is accepted for a decimal setting, but a number is refused for a flag and
    // reported. A name the screen does not have is passed over in silence, since a story may have
    // variables of its own.
    const std::vector<Case> cases = {
        {"a whole number for a decimal", "TextCharacterSpeed", 40, 40.0f, true,
         "Property TextCharacterSpeed overriden to 40"},
        {"a flag", "InstantText", false, 20.0f, false, "Property InstantText overriden to"},
        {"a number for a flag", "InstantText", 3, 20.0f, true, "Property InstantText cannot take"},
        {"a name the screen has not", "Unheard", 5, 20.0f, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Json::Value story = Engine::Json::Parse(StoryOf({}, {"Rook: \"Hello\""}));
        // Follows the form of a compiled ink declaration: the value is put down between the
        // evaluation markers and then assigned to the named variable.
        Engine::Json::Array decl{"ev",  c.value, Engine::Json::Object{{"VAR=", c.name}},
                                 "/ev", "end",   nullptr};
        // Index 2 is the last element of the root, which StoryOf leaves null because the root has
        // no named children. Replacing it with an object adds "global decl" without moving the
        // main container or "done".
        story.as_object()["root"].as_array()[2] = Engine::Json::Object{{"global decl", decl}};
        const std::string id = std::string("Story_Vars") + std::to_string(added.size());
        AddStory(id, Engine::Json::Write(story));
        Engine::LogCapture log;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(NarrativeUIController::NARRATIVE_ID, id);
        manager->QueuePush(NarrativeUIController::PREFAB_NAME, info);
        Settle();
        auto* screen = manager->TryGetScreen<NarrativeUIController>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->TextCharacterSpeed, c.speed);
        EXPECT_EQ(screen->InstantText, c.instant);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        } else {
            // Looks for the common start of both messages, so neither an override nor a refusal
            // may be logged.
            EXPECT_FALSE(log.Contains("Property ")) << "nothing is said of it";
        }
        screen->CloseScreen();
        Settle();
        // The next round fetches the screen by its type. It therefore waits until this one is
        // gone, or it could read the settings of the old screen.
        world.StepUntil([&] { return !manager->GetScreen<NarrativeUIController>(); }, 600);
    }
}
