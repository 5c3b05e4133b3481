// Narratives around a match and a quest node, played through the controller's hooks: the board
// hidden while a wave's narrative is up and shown again after it, wave narratives that play every
// time and are looked up by the wave index, closing narratives remembered once, the hooks that
// show nothing, and the entry and exit calls run one a frame once the screen is up.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../support/ModelMatch.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "classic/board/driver/PZGame.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Json.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/narrative/NarrativeController.h"
#include "tutorial/narrative/NarrativeDataManager.h"
#include "tutorial/narrative/NarrativeFullScreenController.h"
#include "tutorial/narrative/NarrativeScriptDataManager.h"
#include "tutorial/narrative/NarrativeSeenState.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/screens/UIPrefabs.h"

using namespace ScreensTest;

namespace {

// Answers the "Func_Note(<what>)" calls of the narratives on the controller's object, noting
// what the player would see at that moment.
class CallNotes : public Engine::Behaviour {
public:
    // A snapshot taken inside the call itself. The tests read it after the hook has ended, when
    // the screen and the board have already changed again.
    struct Note {
        std::string what;
        long long frame;
        bool screenUp;       // the set-up narrative screen is found
        bool screenFinished; // ... and it has finished, or it is gone
        bool boardShown;
        std::size_t linesShown;
    };
    // With no screen found, screenUp is false but screenFinished is true, so a note made before
    // the screen came up looks finished as well. A test that cares which of the two it was must
    // look at screenUp too. With no board at all, boardShown is false.
    void Func_Note(std::string what) {
        NarrativeFullScreenController* screen =
            UIManager::Instance()->TryGetScreen<NarrativeFullScreenController>();
        const bool board = PZGame::HasInstance() && PZGame::Instance()->gameObject()->activeSelf();
        notes.push_back({what, Engine::Time::frameCount(), screen != nullptr,
                         !screen || screen->HasNarrativeFinished(), board, lines ? lines() : 0});
    }
    std::vector<std::string> What() const {
        std::vector<std::string> out;
        for (const Note& note : notes) {
            out.push_back(note.what);
        }
        return out;
    }
    std::vector<Note> notes;
    // Set by the fixture to count the lines shown so far; while it is empty a note records 0.
    std::function<std::size_t()> lines;
};

// The lambda runs during static initialisation, so the method is known by name before a test
// starts. The registered name carries the "Func_" prefix, while the table fields below write the
// call as "Note(pre0)".
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<CallNotes, std::string>("Func_Note", &CallNotes::Func_Note);
    return true;
}();

// A one-line story.
std::string OneLine(const std::string& text) {
    // Builds a compiled ink story: "^" marks text, "\n" ends the line and "done" ends the flow.
    // OneLine("Wave0_Pre") gives the single line Rook: "Wave0_Pre". Going through the JSON writer
    // escapes the quotes around the spoken text.
    return Engine::Json::Write(Engine::Json::Value(Engine::Json::Object{
        {"inkVersion", 21},
        {"root", Engine::Json::Array{Engine::Json::Array{"^Rook: \"" + text + "\"", "\n", nullptr}, "done",
                                     nullptr}}}));
}

// One entry feeds two tables: the id becomes the NarrativeID of the call row, the ID of the script
// row and the text of the spoken line.
struct Story {
    std::string id;
    // Several calls are separated by semicolons, and an empty string means no calls.
    std::string entry; // the call fields, as the table holds them
    std::string exit;
};

// Holds one quest with two waves, one story per hook that should speak, and a controller whose
// calls land in notes. Wave hooks take no quest argument and are steered through the player's
// active quest and CurrentWave; the node and match start hooks are handed the quest.
class NarrativeBattle : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Engine::SettingsStore::Reload();
        Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
        SSGroupDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Load(std::string(R"([{"ID": "SSGroup_1", "sn": "Rook"}])"));
        // The notes are named after their story, with "out" for the exit half, so What() tells
        // which story ran and how far. Wave1_Pre has three entry and two exit calls, which the
        // one-call-a-frame test needs. Its id counts from 0, so it belongs to the second wave.
        Tables({{"Wave0_Pre", "Note(pre0)", "Note(pre0 out)"},
                {"Wave1_Pre", "Note(pre1 a);Note(pre1 b);Note(pre1 c)", "Note(pre1 out a);Note(pre1 out b)"},
                {"Wave0_Post", "Note(post0)", "Note(post0 out)"},
                {"Node_Pre", "", ""},
                {"Node_Post", "Note(postnode)", "Note(postnode out)"},
                {"Tutorial_Story", "Note(tutorial)", "Note(tutorial out)"}});
        NarrativeFullScreenController::RegisterTemplate();
        player = Engine::GameObject::Create("Player", root->transform())->AddComponent<PlayerInfoScript>();
        controller = Engine::GameObject::Create("NarrativeController", root->transform())
                         ->AddComponent<NarrativeController>();
        notes = controller->gameObject()->AddComponent<CallNotes>();
        // The count comes from the journey, so clearing the journey also sets it back to 0.
        notes->lines = [this] { return JourneyWith("narrative line").size(); };

        QuestDataManager::Instance().Unload();
        // The row names stories for the first wave and for both ends of the node, but none for the
        // match start; HooksWithNothingToTellShowNothing relies on that gap.
        QuestDataManager::Instance().Load(std::string(
            R"([{"QuestID": "Q_W", "b": [""], "h0": "Wave0_Pre", "h1": "Wave0_Post", "h2": "Node_Pre", "h4": "Node_Post"}])"));
        quest = QuestDataManager::Instance().GetData("Q_W", true);
        ASSERT_NE(quest, nullptr);
        ASSERT_NE(quest->Waves(), nullptr);
        // The table gives a quest one wave; the second is added to the built list.
        WaveData second;
        // This wave gets a story before it and none after it. It lands at index 1, so CurrentWave
        // = 1 selects it.
        second.PreWaveNarrative = "Wave1_Pre";
        // Waves() hands out a const list, and this changes the table's own data. SetUp unloads and
        // reloads the table for each test, so the extra wave does not pile up.
        const_cast<std::vector<WaveData>*>(quest->Waves())->push_back(second);
        player->StateData.SetActiveQuest(quest, nullptr);
    }
    // The match goes first, while the tables and the base fixture it was made under still stand.
    // The tables are reached through shared instances that outlive the test, so they are emptied
    // here to keep their rows out of other tests.
    void TearDown() override {
        match.reset();
        NarrativeDataManager::Instance().Unload();
        NarrativeScriptDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        QuestDataManager::Instance().Unload();
        ScreensFixture::TearDown();
    }
    void Tables(const std::vector<Story>& stories) {
        Engine::Json::Array rows;
        Engine::Json::Array scripts;
        for (const Story& story : stories) {
            rows.emplace_back(Engine::Json::Object{{"NarrativeID", story.id},
                                                   {"EntryFunctionCall", story.entry},
                                                   {"ExitFunctionCall", story.exit}});
            // The content goes in as a parsed value rather than as text, so the story sits in the
            // script row as nested JSON.
            scripts.emplace_back(
                Engine::Json::Object{{"ID", story.id}, {"content", Engine::Json::Parse(OneLine(story.id))}});
        }
        NarrativeDataManager::Instance().Unload();
        NarrativeDataManager::Instance().Load(Engine::Json::Write(Engine::Json::Value(rows)));
        NarrativeScriptDataManager::Instance().Unload();
        NarrativeScriptDataManager::Instance().Load(Engine::Json::Write(Engine::Json::Value(scripts)));
    }
    // Sets the current scene directly, without running a scene change.
    void EnterBattleScene() {
        OrvCore::SceneFlowManager::Instance()->mCurrentScene = OrvCore::SceneFlowManager::Scene::Battle;
    }
    PZGame* MakeBoard() { return Engine::GameObject::Create("PZGame")->AddComponent<PZGame>(); }
    NarrativeFullScreenController* Screen() const {
        return manager->TryGetScreen<NarrativeFullScreenController>();
    }
    // Runs a hook to its end, tapping through whatever narrative it shows; false when it did not
    // end in time.
    bool Run(Engine::Routine routine) {
        bool ended = false;
        // A coroutine keeps its parameters in its own frame, while captures would stay in the
        // lambda object. The routine and the flag are therefore passed in as arguments.
        auto body = [](Engine::Routine inner, bool* done) -> Engine::Routine {
            co_await std::move(inner);
            *done = true;
        };
        // Reset so that a second Run in the same test measures its own screen; -1 means none has
        // been found yet.
        firstScreenFrame = -1;
        controller->StartRoutine(body(std::move(routine), &ended), "hook");
        // The limit turns a hook that hangs into a false result instead of a test that does not
        // return. The flag is checked before the step, so a hook that ends within its first frame
        // costs exactly one frame, which the "nothing shown" tests measure.
        for (int frame = 0; frame < 600 && !ended; ++frame) {
            NarrativeFullScreenController* screen = Screen();
            // Checked before the step, while frameCount still names the frame just finished: a
            // screen that came up in frame 10 is found here with the count at 10.
            if (screen && firstScreenFrame < 0) {
                firstScreenFrame = Engine::Time::frameCount();
            }
            // Taps wait until the screen has settled, so the line gets to show before it is
            // dismissed.
            if (screen && screen->Settled()) {
                screen->OnClick_Continue();
            }
            Frames(1);
        }
        return ended;
    }

    PlayerInfoScript* player = nullptr;
    NarrativeController* controller = nullptr;
    CallNotes* notes = nullptr;
    QuestData* quest = nullptr;
    std::optional<Testing::ModelMatch> match;
    long long firstScreenFrame = -1; // the frame that ended with the set-up screen found
};

} // namespace

// Stories after the first wave and before the second hide the board, while the one before the
// first wave leaves it showing. The last case separates two conditions: hiding needs just the
// board, but the memory unload also needs the match.
TEST_F(NarrativeBattle, AWaveNarrativeHidesTheBoardWhileItIsUpAndGivesItBackAfterItsExitCalls) {
    struct Case {
        const char* what;
        NarrativeType type;
        int wave;
        bool registeredGame;
        std::string played;
        bool boardHidden;
        bool unloads; // only in a match with its game and board
    };
    const Case cases[] = {
        {"before the second wave", NarrativeType::PreWave, 1, true, "Wave1_Pre", true, true},
        {"after the first wave", NarrativeType::PostWave, 0, true, "Wave0_Post", true, true},
        {"before the first wave", NarrativeType::PreWave, 0, true, "Wave0_Pre", false, true},
        {"with a board but no registered game", NarrativeType::PreWave, 1, false, "Wave1_Pre", true, false},
    };
    EnterBattleScene();
    // One board serves all the cases, so a case that failed to give it back would spoil the next
    // one too.
    PZGame* board = MakeBoard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.registeredGame) {
            match.emplace(3);
        } else {
            match.reset();
        }
        player->StateData.CurrentWave = c.wave;
        // Cleared after the match has been made, so that what is checked below comes from this
        // case's hook alone.
        journey.clear();
        notes->notes.clear();
        ASSERT_TRUE(
            Run(c.type == NarrativeType::PreWave ? controller->OnPreWave() : controller->OnPostWave(false)));
        EXPECT_EQ(JourneyWith("narrative play"), (std::vector<std::string>{"narrative play " + c.played}));
        // At least one entry and one exit call: Wave0_Pre leaves two notes and Wave1_Pre five.
        // Without this check an empty list would pass the loop unseen and back() would have
        // nothing to return.
        ASSERT_GE(notes->notes.size(), 2u);
        for (const CallNotes::Note& note : notes->notes) {
            EXPECT_EQ(note.boardShown, !c.boardHidden)
                << note.what << ": the board stays hidden through the exit calls";
        }
        EXPECT_TRUE(notes->notes.back().screenFinished) << "exit calls come after the screen has finished";
        EXPECT_TRUE(board->gameObject()->activeSelf()) << "shown again at the end";
        EXPECT_EQ(!JourneyWith("memory unload").empty(), c.unloads);
        // The type is reset when the hook ends, but the UI type keeps the value the hook gave it.
        EXPECT_EQ(controller->currentType, NarrativeType::None);
        EXPECT_EQ(controller->UIType, NarrativeUIType::Battle);
    }
}

TEST_F(NarrativeBattle, WaveNarrativesPlayEveryTimeAndAreSeenByTheWaveCountedFromOne) {
    EnterBattleScene();
    match.emplace(3);
    MakeBoard();
    player->StateData.CurrentWave = 1;
    // Two countings meet here. CurrentWave 1 picks the story at index 1, Wave1_Pre, while the seen
    // id uses GetWave(), which is 2, and so reads "q_w/prewave/2".
    EXPECT_EQ(controller->GetWave(), 2);
    for (int time = 0; time < 2; ++time) {
        journey.clear();
        ASSERT_TRUE(Run(controller->OnPreWave()));
        EXPECT_EQ(JourneyWith("narrative play"), (std::vector<std::string>{"narrative play Wave1_Pre"}))
            << time;
        EXPECT_TRUE(JourneyWith("narrative seen").empty()) << "wave narratives are never marked";
    }
    // The journey shows no mark being made; this checks that none reached the stored settings
    // either.
    EXPECT_TRUE(Engine::SettingsStore::GetString(NarrativeSeenState::NARRATIVES_SEEN_KEY).find("prewave") ==
                std::string::npos);

    // An id marked by another build under the wave's number: the seen check counts from 1.
    controller->seenState.SetSeenNarrative(std::string("q_w/prewave/1"), false);
    journey.clear();
    ASSERT_TRUE(Run(controller->OnPreWave()));
    EXPECT_EQ(JourneyWith("narrative play").size(), 1u) << "wave 1's id is not this wave's";
    // The hook does not write such a mark itself but still honours one it finds. This must come
    // after the check with wave 1's id, since from here on the second wave is silent.
    controller->seenState.SetSeenNarrative(std::string("q_w/prewave/2"), false);
    journey.clear();
    ASSERT_TRUE(Run(controller->OnPreWave()));
    EXPECT_TRUE(JourneyWith("narrative play").empty());

    // A wave beyond the quest's waves has no narrative.
    player->StateData.CurrentWave = 2;
    // The quest has waves 0 and 1, so index 2 finds nothing. Its seen id would be number 3, which
    // is not marked, so the silence comes from the missing wave and not from a mark.
    journey.clear();
    ASSERT_TRUE(Run(controller->OnPreWave()));
    EXPECT_TRUE(JourneyWith("narrative play").empty());
}

// A closing story plays once and is then marked. RemoveSeenNarrative forgets the quest's opening
// story but leaves the closing mark, so the node's end stays silent both times round the loop.
TEST_F(NarrativeBattle, AClosingNarrativeIsRememberedOnceEvenAfterTheQuestsOtherStoriesAreForgotten) {
    ASSERT_TRUE(Run(controller->OnPostNode(quest)));
    EXPECT_EQ(JourneyWith("narrative play"), (std::vector<std::string>{"narrative play Node_Post"}));
    EXPECT_EQ(notes->What(), (std::vector<std::string>{"postnode", "postnode out"}));
    EXPECT_EQ(JourneyWith("narrative seen"), (std::vector<std::string>{"narrative seen q_w/postnode"}));
    // The store holds a JSON array of ids, with the quest's id in lower case: Q_W becomes
    // "q_w/postnode".
    EXPECT_EQ(Engine::SettingsStore::GetString(NarrativeSeenState::NARRATIVES_SEEN_KEY),
              R"(["q_w/postnode"])");

    // Gives RemoveSeenNarrative an opening story to forget.
    controller->seenState.SetSeenNarrative(std::string("q_w/prenode"), false);
    // The round without the removal must come first, as nothing puts the opening mark back
    // afterwards.
    for (bool forgotten : {false, true}) {
        SCOPED_TRACE(forgotten ? "after RemoveSeenNarrative" : "again");
        if (forgotten) {
            EXPECT_TRUE(controller->RemoveSeenNarrative(quest));
            EXPECT_FALSE(controller->SeenQuestNarrative(quest, NarrativeType::PreNode));
        }
        journey.clear();
        notes->notes.clear();
        const long long start = Engine::Time::frameCount();
        ASSERT_TRUE(Run(controller->OnPostNode(quest)));
        EXPECT_EQ(Engine::Time::frameCount() - start, 1) << "one frame, and nothing shown";
        EXPECT_TRUE(JourneyWith("narrative").empty());
        EXPECT_TRUE(notes->notes.empty());
        EXPECT_EQ(Screen(), nullptr);
    }
}

TEST_F(NarrativeBattle, HooksWithNothingToTellShowNothing) {
    EnterBattleScene();
    match.emplace(3);
    PZGame* board = MakeBoard();
    // Wave 0 does have a closing story, Wave0_Post, which plays when OnPostWave is given false.
    // The silence below therefore comes from the defeat flag and not from an empty table field.
    player->StateData.CurrentWave = 0;
    struct Case {
        const char* what;
        std::function<Engine::Routine()> hook;
    };
    // The hooks are kept as functions so that a routine is made only after the journey is cleared
    // and the start frame is noted.
    const Case cases[] = {
        {"the user's side was defeated", [&] { return controller->OnPostWave(true); }},
        {"the match start has no narrative", [&] { return controller->OnPreBattle(quest); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journey.clear();
        const long long start = Engine::Time::frameCount();
        ASSERT_TRUE(Run(c.hook()));
        EXPECT_EQ(Engine::Time::frameCount() - start, 1);
        EXPECT_TRUE(JourneyWith("narrative").empty());
        EXPECT_TRUE(JourneyWith("memory unload").empty());
        EXPECT_TRUE(notes->notes.empty());
        EXPECT_TRUE(board->gameObject()->activeSelf());
        EXPECT_FALSE(controller->HasNarrative(NarrativeType::PreBattle));
    }
}

TEST_F(NarrativeBattle, ATutorialNarrativeCountsAsTheMatchStartInTheBattleSceneAndAsTheNodesElsewhere) {
    // The front end comes first because the fixture has no way back out of the battle scene.
    for (bool inBattle : {false, true}) {
        SCOPED_TRACE(inBattle ? "in the battle scene" : "in the front end");
        if (inBattle) {
            EnterBattleScene();
        }
        controller->StartNarrativeForTutorial("Tutorial_Story");
        // Checked before any frame is stepped: the type is set by the call itself. The UI type is
        // Menu in both scenes, unlike the wave hooks, which use Battle.
        EXPECT_EQ(controller->currentType, inBattle ? NarrativeType::PreBattle : NarrativeType::PreNode);
        EXPECT_EQ(controller->UIType, NarrativeUIType::Menu);
        // The tutorial start returns no routine to wait for, so Run cannot drive it; the test
        // steps and taps by itself until the controller reports that it is done.
        for (int frame = 0; frame < 600 && controller->IsNarrativeActive(); ++frame) {
            if (NarrativeFullScreenController* screen = Screen(); screen && screen->Settled()) {
                screen->OnClick_Continue();
            }
            Frames(1);
        }
        EXPECT_FALSE(controller->IsNarrativeActive());
    }
}

TEST_F(NarrativeBattle, EntryCallsWaitForTheSetUpScreenAndRunOneAFrameAsDoExitCalls) {
    EnterBattleScene();
    match.emplace(3);
    MakeBoard();
    player->StateData.CurrentWave = 1;
    ASSERT_TRUE(Run(controller->OnPreWave()));
    ASSERT_EQ(notes->What(),
              (std::vector<std::string>{"pre1 a", "pre1 b", "pre1 c", "pre1 out a", "pre1 out b"}));
    // Notes 0 to 2 are the entry calls and 3 and 4 the exit calls; the ASSERT above guarantees all
    // five exist.
    const auto& n = notes->notes;
    EXPECT_TRUE(n[0].screenUp) << "not before the screen has been set up";
    EXPECT_LE(n[0].frame, firstScreenFrame + 1) << "at the latest in the frame after it is found";
    EXPECT_GE(n[0].linesShown, 1u) << "the first line is on screen";
    // Note 2 is the last entry call.
    EXPECT_FALSE(n[2].screenFinished) << "the entry calls are done while the screen is still up";
    // Index 3 is left out: between the last entry call and the first exit call the screen has to
    // finish, so that gap has no fixed length. If "pre1 a" runs in frame 20, "pre1 b" must run in
    // 21 and "pre1 c" in 22.
    for (std::size_t i : {1u, 2u, 4u}) {
        EXPECT_EQ(n[i].frame, n[i - 1].frame + 1) << n[i].what << ": one call a frame";
    }
    EXPECT_TRUE(n[3].screenFinished);
}

// Takes three ways in, a wave hook, a node hook and the tutorial start, and checks that each still
// comes to an end without its screen. The notes are not cleared in between, so the last check
// covers all three.
TEST_F(NarrativeBattle, ANarrativeWhoseScreenNeverComesUpRunsNoCallsAndStaysUnseen) {
    // Without its path the screen cannot be loaded; this has to happen before the first hook runs.
    UIPrefabs::Paths.erase(NarrativeFullScreenController::PREFAB_NAME);
    EnterBattleScene();
    PZGame* board = MakeBoard();
    player->StateData.CurrentWave = 1;
    // Run returning true is itself a check: the hook gives up waiting for the screen within the
    // frame limit.
    ASSERT_TRUE(Run(controller->OnPreWave()));
    EXPECT_TRUE(notes->notes.empty());
    EXPECT_TRUE(board->gameObject()->activeSelf()) << "the board comes back all the same";
    EXPECT_FALSE(controller->HasNarrative(NarrativeType::PreWave));

    // A node's closing story the player never saw is not remembered, so it plays next time.
    ASSERT_TRUE(Run(controller->OnPostNode(quest)));
    EXPECT_TRUE(notes->notes.empty());
    EXPECT_TRUE(JourneyWith("narrative seen").empty());
    EXPECT_FALSE(controller->SeenQuestNarrative(quest, NarrativeType::PostNode));

    controller->StartNarrativeForTutorial("Tutorial_Story");
    for (int frame = 0; frame < 120 && controller->IsNarrativeActive(); ++frame) {
        Frames(1);
    }
    EXPECT_FALSE(controller->IsNarrativeActive());
    EXPECT_TRUE(notes->notes.empty());
    // The tutorial start has no hook to clean up after it, yet the type must be cleared here as
    // well.
    EXPECT_EQ(controller->currentType, NarrativeType::None);
}
