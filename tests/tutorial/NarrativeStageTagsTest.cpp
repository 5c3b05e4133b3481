// The story tags that act on the dialogue screen's stage: portraits placed and removed, the
// darkened background shown and hidden, and the camera turn that clears the stage; with the
// screen up (its story waiting for an answer) and without it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../support/TableRows.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "tutorial/narrative/NarrativeActors.h"
#include "tutorial/narrative/NarrativeController.h"
#include "tutorial/narrative/NarrativeEngine.h"
#include "tutorial/narrative/NarrativeScriptDataManager.h"
#include "tutorial/narrative/NarrativeTypes.h"
#include "tutorial/narrative/NarrativeUIController.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreensTest;

namespace {

// One line, then an answer the story waits for.
constexpr const char* kStory = R"J({"inkVersion": 21, "root": [["^Rook: \"Hello\"", "\n",
    "ev", "str", "^Hi", "/str", "/ev", {"*": "0.c-0", "flg": 20},
    {"c-0": ["\n", "^After Hi", "\n", "end", null]}], "done", null]})J";

// The tables, the controller and the helpers that the tests share. SetUp opens no dialogue screen:
// a test that needs one calls Open, then plays tags with Run and reads the result with OnStage.
// Both pointers are borrowed and never deleted here, and `screen` stays null until Open has run.
class NarrativeStageTags : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Engine::SettingsStore::Reload();
        // The rows are linked by ID: Rook_Kart's e8 names SSGroup_1, whose d1 names Look_R. The
        // name expected on stage for Spawn2D(Rook_Kart, 0) is the group row's a0, "Rook Tamsin".
        TableRows::Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_R", "a7": "Portrait_Rook"}])");
        TableRows::Reload(SSGroupDataManager::Instance(),
                          R"([{"ID": "SSGroup_1", "a0": "Rook Tamsin", "d1": "Look_R"}])");
        TableRows::Reload(CharacterDataManager::Instance(),
                          R"([{"ID": "Rook_Kart", "a0": "3", "e8": "SSGroup_1"}])");
        NarrativeScriptDataManager::Instance().Unload();
        // kStory goes in unquoted, as an object in the content field, so it has to be valid JSON
        // by itself.
        NarrativeScriptDataManager::Instance().Load(std::string(R"([{"ID": "Story_Stage", "content": )") +
                                                    kStory + "}]");
        NarrativeUIController::RegisterTemplate();
        controller = Engine::GameObject::Create("NarrativeController", root->transform())
                         ->AddComponent<NarrativeController>();
    }
    void TearDown() override {
        // The tables are reached through Instance(), so rows left in them would still be there for
        // the next test in the process.
        NarrativeScriptDataManager::Instance().Unload();
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        SkinVisualDataManager::Instance().Unload();
        ScreensFixture::TearDown();
    }
    // The dialogue screen up, its story waiting for the answer; its stage.
    NarrativeActors* Open() {
        // Gives null when the screen did not come up or offered no choice within the 600 allowed
        // steps, so callers assert on the result before using it. Once the choice is up, the story
        // has played its line and stands still while a test runs its own tags.
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(NarrativeUIController::NARRATIVE_ID, std::string("Story_Stage"));
        manager->QueuePush(NarrativeUIController::PREFAB_NAME, info);
        Settle();
        screen = manager->TryGetScreen<NarrativeUIController>();
        if (!screen || !world.StepUntil([&] { return screen->ChoicesDisplayed(); }, 600)) {
            return nullptr;
        }
        return screen->NarrativeActors();
    }
    // Runs the tags as a story line carries them, and lets the pictures arrive and the groups end.
    void Run(const std::vector<std::string>& tags) {
        NarrativeEngine::Instance()->ExecuteNarrativeTags(tags);
        auto* resources = OrvCore::OrvResourceManager::Instance();
        // The result of this wait is not checked, so a picture that never arrives can show only
        // through the expectations of the calling test.
        world.StepUntil([&] { return !resources->AnyLooseTextureArriving(); });
        world.StepSeconds(0.5f);
    }
    // A plain map lets one comparison cover both which slots are taken and by whom; an empty slot
    // has no entry.
    static std::map<int, std::string> OnStage(const NarrativeActors& stage) {
        std::map<int, std::string> out;
        for (const auto& [slot, record] : stage.SlotInfo()) {
            out[slot] = record.Name;
        }
        return out;
    }
    // Looks at the images themselves, not at the slot records, so it catches a picture left
    // visible after its record is gone.
    static bool AnyPictureShown(const NarrativeActors& stage) {
        for (const auto& set : stage.CharacterSets) {
            for (const auto& image : set.images) {
                if (image->enabled()) {
                    return true;
                }
            }
        }
        return false;
    }

    NarrativeController* controller = nullptr;
    NarrativeUIController* screen = nullptr;
};

} // namespace

TEST_F(NarrativeStageTags, PortraitAndBackgroundTagsActOnTheDialogueStage) {
    NarrativeActors* stage = Open();
    ASSERT_TRUE(stage);
    struct Step {
        std::vector<std::string> tags;
        std::map<int, std::string> onStage;
        bool background;
    };
    // Each step starts from the stage the one before it left, so their order matters.
    // Destroy2D(rook) takes "Rook Tamsin" out of slot 0 although case and length differ, and slots
    // 1 and 2 keep their portraits. Clearing all slots leaves the background shown; it needs its
    // own tag to go.
    const std::vector<Step> steps = {
        {{"Spawn2D(Rook_Kart, 0)"}, {{0, "Rook Tamsin"}}, false},
        {{"Spawn2DStatus(Vella, Angry, 1)", "Spawn2DStatus(Oren, Calm, 2)"},
         {{0, "Rook Tamsin"}, {1, "Vella"}, {2, "Oren"}},
         false},
        {{"Destroy2D(rook)"}, {{1, "Vella"}, {2, "Oren"}}, false},
        {{"Destroy2DBySlot(1)"}, {{2, "Oren"}}, false},
        {{"ShowBackground(true)"}, {{2, "Oren"}}, true},
        {{"Destroy2DAllSlots()"}, {}, true},
        {{"ShowBackground(false)"}, {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tags.front());
        Engine::LogCapture log;
        Run(step.tags);
        EXPECT_FALSE(log.Contains("dropped"));
        EXPECT_EQ(OnStage(*stage), step.onStage);
        EXPECT_EQ(stage->Background->activeSelf(), step.background);
    }
    EXPECT_FALSE(AnyPictureShown(*stage));
}

// Without the dialogue screen set up the stage tags have nothing to act on: they load nothing
// and the queue goes on.
TEST_F(NarrativeStageTags, WithoutTheDialogueScreenTheStageTagsDoNothing) {
    // This test never calls Open, so it adds the engine component itself before it uses
    // NarrativeEngine::Instance().
    Engine::GameObject::Create("Screen")->AddComponent<NarrativeEngine>();
    auto* resources = OrvCore::OrvResourceManager::Instance();
    Engine::LogCapture log;
    // SetCharacter stands last as a marker: the speaker info for Rook, checked below, shows that
    // the queue got past the seven stage tags before it.
    NarrativeEngine::Instance()->ExecuteNarrativeTags(
        {"Spawn2D(Rook_Kart, 0)", "Spawn2DStatus(Vella, Angry, 1)", "Destroy2D(rook)", "Destroy2DBySlot(1)",
         "Destroy2DAllSlots()", "ShowBackground(true)", "TurnCameraRight(0)",
         "SetCharacter(Rook, SSGroup_1)"});
    EXPECT_TRUE(resources->odlInProgress.empty()) << "no portrait asked for";
    EXPECT_FALSE(log.Contains("dropped"));
    EXPECT_EQ(controller->QueuedCalls(), 0u);
    EXPECT_NE(NarrativeEngine::Instance()->GetSpeakerInfo("Rook", false), nullptr) << "the last tag ran";
}

// Turning the camera right first hides the background and clears every slot; the routine then
// waits its time only in a battle narrative. Turning it left only waits.
TEST_F(NarrativeStageTags, TurningTheCameraClearsTheStageAndWaitsOnlyInBattle) {
    NarrativeActors* stage = Open();
    ASSERT_TRUE(stage);
    struct Case {
        const char* tag;
        NarrativeUIType type;
        bool clears;
        bool waits;
    };
    const std::vector<Case> cases = {
        {"TurnCameraRight(1.5)", NarrativeUIType::Menu, true, false},
        {"TurnCameraRight(1.5)", NarrativeUIType::Battle, true, true},
        {"TurnCameraLeft(1.5)", NarrativeUIType::Battle, false, true},
        {"TurnCameraLeft(1.5)", NarrativeUIType::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.type == NarrativeUIType::Battle ? " in battle" : ""));
        // Gives each case the same start, one portrait and a shown background. The tags at the
        // loop's end take away what a left turn leaves standing.
        Run({"Spawn2DStatus(Vella, Angry, 1)", "ShowBackground(true)"});
        ASSERT_EQ(OnStage(*stage).size(), 1u);
        // Play counts go on growing from case to case, so the counts before the turn are kept and
        // only the difference is checked.
        std::vector<int> leaves;
        for (const auto& group : stage->LeaveTweens) {
            leaves.push_back(group->timesPlayed);
        }
        const int hides = stage->BackgroundTweens[1]->timesPlayed;
        const int routines = controller->RunningRoutineCount();

        controller->UIType = c.type;
        NarrativeEngine::Instance()->ExecuteNarrativeTags({c.tag});
        // Read before any time is stepped: the slots empty within the tag's own call, not when the
        // tweens end.
        EXPECT_EQ(OnStage(*stage).empty(), c.clears);
        EXPECT_EQ(stage->BackgroundTweens[1]->timesPlayed, hides + (c.clears ? 1 : 0));
        // Only slot 1 holds a portrait here, yet a right turn plays the leave group of every slot,
        // empty ones included.
        for (std::size_t slot = 0; slot < leaves.size(); ++slot) {
            EXPECT_EQ(stage->LeaveTweens[slot]->timesPlayed, leaves[slot] + (c.clears ? 1 : 0)) << slot;
        }
        EXPECT_EQ(controller->RunningRoutineCount(), routines + (c.waits ? 1 : 0));
        // The tag asks for 1.5 seconds. After 1.3 the routine of a battle case must still run;
        // after 0.4 more, 1.7 in all, it must be gone.
        world.StepSeconds(1.3f);
        EXPECT_EQ(controller->RunningRoutineCount(), routines + (c.waits ? 1 : 0)) << "still turning";
        world.StepSeconds(0.4f);
        EXPECT_EQ(controller->RunningRoutineCount(), routines);
        EXPECT_EQ(stage->Background->activeSelf(), !c.clears);
        Run({"Destroy2DAllSlots()", "ShowBackground(false)"});
    }
}
