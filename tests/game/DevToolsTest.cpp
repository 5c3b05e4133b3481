// The developer's aids: AI-against-AI match settings need characters for both sides, the screenshot
// trigger saves one picture under its time-named file, the on-screen log lets a line go after its
// ten seconds and lets a rebuilt front end start clean, the console keeps the text being edited, and
// the boosts panel opened from the menu runs its slots, picks, layouts and link slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "core/devtools/DebugRemoteConsoleController.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Input.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "home/DeveloperMenu.h"
#include "roster/boosts/BoostsController.h"
#include "teams/AIvsAISettings.h"
#include "ui/debug/DebugDisplays.h"
#include "ui/debug/DebugMenuDropdown.h"
#include "ui/screens/ScreenLayout.h"

namespace {

// Builds a match of type 3v3v2, whose places add up to 3 + 3 + 2 = 8, so 8 wrestlers just pass the
// check and 7 are one short. The entries are default-constructed, because the tests vary nothing
// but their number. A negative count must not be passed: the cast to size_t would turn it into a
// huge size.
AIvsAISettings::MatchSetting Match(int characters) {
    AIvsAISettings::MatchSetting match;
    match.matchId = "M1";
    match.matchType = XvYMatchType(3, {3, 2});
    match.wrestlers.resize(std::size_t(characters));
    return match;
}

TEST(AIvsAISettings, AMatchNeedsACharacterForEveryPlaceOnBothSides) {
    // Has to stand before the first IsValid() call, since the message looked for below is logged
    // during that call.
    Engine::LogCapture log;
    EXPECT_FALSE(Match(7).IsValid());
    EXPECT_TRUE(log.Contains("AIvsAI - not enough wrestlers (7) for match type '3v3v2'"));
    EXPECT_TRUE(Match(8).IsValid());
    EXPECT_FALSE(Match(0).IsValid());

    AIvsAISettings settings;
    EXPECT_FALSE(settings.IsValid()) << "no matches";
    // The good match comes first, so the check has to look past it to find the second, which has 2
    // wrestlers for 8 places. One bad match makes the whole settings invalid, and taking it away
    // makes them valid again.
    settings.matches = {Match(8), Match(2)};
    EXPECT_FALSE(settings.IsValid());
    settings.matches.pop_back();
    EXPECT_TRUE(settings.IsValid());
    // The pointer leads to the element inside the matches vector, not to a copy, so it stops being
    // usable once that vector grows or goes away. With one match left, index 1 is just past the
    // end and -1 just before the start; both give null.
    EXPECT_EQ(settings.GetMatchSetting(0), &settings.matches[0]);
    EXPECT_EQ(settings.GetMatchSetting(1), nullptr);
    EXPECT_EQ(settings.GetMatchSetting(-1), nullptr);
}

TEST(TakeScreenShot, TheFlagSavesOnePictureNamedByTheLocalTime) {
    Engine::Testing::World world;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qf-dev-shots";
    // Does no harm when the folder is already there, for instance after a run that was broken off.
    std::filesystem::create_directories(folder);
    Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
    auto* shooter = Engine::GameObject::Create("Shooter")->AddComponent<TakeScreenShot>();
    shooter->folder = folder.string();
    // The clock is a static hook, so a fixed text makes the file name predictable. It outlives
    // this test's world and has to be put back at the end. The checks in between are EXPECTs, so a
    // failed one still reaches that reset and the removal of the folder.
    TakeScreenShot::localTimeText = [] { return std::string("12/18/2026 8:53:00 AM"); };
    world.Step();
    EXPECT_TRUE(shooter->lastSaved.empty()) << "nothing without the flag";
    shooter->takeScreenShot = true;
    world.Step();
    // The trigger puts its own flag down after the picture, so one raised flag stands for one
    // picture.
    EXPECT_FALSE(shooter->takeScreenShot);
    // The slashes, colons and spaces of the time text each become an underscore: "12/18/2026
    // 8:53:00 AM" gives "12_18_2026_8_53_00_AM". Slashes would otherwise be read as folders, and
    // Windows does not allow colons in a file name.
    const std::filesystem::path expected = folder / "ScreenShot12_18_2026_8_53_00_AM.png";
    EXPECT_EQ(shooter->lastSaved, expected.string());
    EXPECT_TRUE(std::filesystem::exists(expected));
    TakeScreenShot::localTimeText = nullptr;
    std::filesystem::remove_all(folder);
}

// The first line goes in at 0 seconds and the second at 5. At 10.5 the first is past its ten
// seconds while the second is 5.5 old and stays; at 15.5 the second is 10.5 old and goes too.
TEST(DebugLogController, ALineLeavesAfterItsTenSecondsOldestFirst) {
    Engine::Testing::World world;
    auto* root = Engine::GameObject::Create("Log");
    auto* log = root->AddComponent<DebugLogController>();
    auto* line = Engine::GameObject::Create("Line", root->transform())->AddComponent<Engine::Text>();
    // The template sits under the same parent as the lines made from it, so it is switched off to
    // keep it from showing as a line itself.
    line->gameObject()->SetActive(false);
    log->lineTemplate = line;
    log->LogParent = root->transform();
    // The entries are static and shared by every log, so leftovers of an earlier test would upset
    // the counts below.
    DebugLogController::mLogEntries.clear();
    Engine::GameObject* first = log->AddLine("first");
    ASSERT_NE(first, nullptr);
    world.StepSeconds(5.0f);
    log->AddLine("second");
    EXPECT_EQ(DebugLogController::mLogEntries.size(), 2u);
    world.StepSeconds(5.5f);
    ASSERT_EQ(DebugLogController::mLogEntries.size(), 1u);
    EXPECT_EQ(DebugLogController::mLogEntries.front()->GetComponent<Engine::TextLabel>()->text(), "second");
    world.StepSeconds(5.0f);
    EXPECT_TRUE(DebugLogController::mLogEntries.empty());
    // With the on-screen log switched off no line is made and null comes back, so a caller has to
    // check the result before using it.
    log->mOnScreenLogEnabled = false;
    EXPECT_EQ(log->AddLine("off"), nullptr);
}

// A developer run's front end, as the home builds it: the "DEV" button on the side buttons, with
// the overlay that carries the menu, the console and the on-screen log.
class DeveloperFrontEnd : public ::testing::Test {
protected:
    // The static log state is emptied before the scene is built, so the new log starts from zero.
    // The scene is registered as a builder function, which lets a test load it again by name and
    // get a freshly built front end.
    void SetUp() override {
        DevTools::SetDeveloperRun(true);
        DebugLogController::mLogEntries.clear();
        DebugLogController::mTotalHeight = 0.0f;
        world.AddScene("FrontEndScene", [](Engine::Scene&) {
            Engine::Testing::EnsureEventSystem();
            DeveloperMenu::BuildDevButton(ScreenLayout::ScreenRoot("HomeSideButtons", 30)->transform());
        });
        world.LoadSceneNow("FrontEndScene");
        world.Step();
        // Subscribed after the first load, so lines logged while the front end is first built are
        // not collected. The callback captures the fixture, which is why TearDown has to
        // unsubscribe it.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { lines.push_back(l); });
    }
    // Puts back the process-wide state the tests touch: the subscription, the developer flag, the
    // console's reply and the log's statics. GoogleTest runs this after a failed ASSERT in the
    // test body too, and before the world member is destroyed.
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        DevTools::SetDeveloperRun(false);
        DebugRemoteConsoleController::SetDebugConsoleResponse(std::nullopt);
        DebugLogController::mLogEntries.clear();
        DebugLogController::mTotalHeight = 0.0f;
    }
    // Compares whole lines, so a longer line that merely contains the text does not count.
    long Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }

    Engine::Testing::World world;
    Engine::SubscriptionToken token = 0;
    std::vector<std::string> lines;
};

// Each log line of the overlay is 34 high.
TEST_F(DeveloperFrontEnd, AFrontEndBuiltAgainWhileLinesShowLeavesNoneOfThemOnTheLog) {
    // These lines go through the journey rather than AddLine, and still land on the overlay's log.
    // Two lines of 34 give the height of 68.
    Engine::Journey::Log("dev command faction members");
    Engine::Journey::Log("dev command mail list");
    ASSERT_EQ(DebugLogController::mLogEntries.size(), 2u);
    EXPECT_FLOAT_EQ(DebugLogController::mTotalHeight, 68.0f);
    // The old lines have used up 3 of their 10 seconds, so when they are gone after the load it is
    // the rebuild that took them, not their time running out.
    world.StepSeconds(3.0f);

    world.LoadSceneNow("FrontEndScene");
    world.Step();
    EXPECT_TRUE(DebugLogController::mLogEntries.empty()) << "the old log's lines went with it";
    EXPECT_FLOAT_EQ(DebugLogController::mTotalHeight, 0.0f);

    Engine::Journey::Log("dev command feud state");
    // Counted from the first new line, the second comes in at 5 seconds. At 10.5 the first has
    // gone and 34 is left; at 15.5 both have gone. A countdown left over from the old lines would
    // have ended about 7 seconds after the reload, and could have taken new lines away too early.
    world.StepSeconds(5.0f);
    Engine::Journey::Log("dev command chat history faction");
    ASSERT_EQ(DebugLogController::mLogEntries.size(), 2u);
    EXPECT_EQ(DebugLogController::mLogEntries.front()->GetComponent<Engine::TextLabel>()->text(),
              "dev command feud state");
    EXPECT_FLOAT_EQ(DebugLogController::mTotalHeight, 68.0f);
    world.StepSeconds(5.5f);
    ASSERT_EQ(DebugLogController::mLogEntries.size(), 1u) << "the first new line left, on its own time";
    EXPECT_EQ(DebugLogController::mLogEntries.front()->GetComponent<Engine::TextLabel>()->text(),
              "dev command chat history faction");
    EXPECT_FLOAT_EQ(DebugLogController::mTotalHeight, 34.0f);
    world.StepSeconds(5.0f);
    EXPECT_TRUE(DebugLogController::mLogEntries.empty());
    EXPECT_FLOAT_EQ(DebugLogController::mTotalHeight, 0.0f);
}

TEST_F(DeveloperFrontEnd, TheConsoleKeepsTheTextBeingEditedAndTellsOnlyAnEditThatWasNotCancelled) {
    DebugRemoteConsoleController::SetDebugConsoleResponse(std::string("pong"));
    // Looked up before the console has been opened, hence the argument that takes in inactive
    // objects.
    auto* console = Engine::FindObjectOfType<DebugTextInput>(true);
    ASSERT_NE(console, nullptr);
    std::vector<std::string> told;
    console->onTextInputEvent.Subscribe([&](const std::string& t) { told.push_back(t); });
    // The step between the taps lets the menu appear before its option is tapped. A failed ASSERT
    // in here leaves this lambda but not the test around it.
    auto openConsole = [&] {
        ASSERT_TRUE(Engine::Testing::TapButton("DEV"));
        world.Step();
        ASSERT_TRUE(Engine::Testing::TapButton("Console"));
        world.Step();
    };
    openConsole();
    EXPECT_EQ(Count("popup \"Console\""), 1);
    EXPECT_EQ(console->inputText(), "pong") << "the last reply of the server's console";

    // The tap puts the field into editing, and the typed text is then added behind the reply:
    // "pong" becomes "pong again".
    ASSERT_TRUE(Engine::Testing::Tap(console->textInput->gameObject()));
    world.Step();
    Engine::Input::TypeText(" again");
    world.Step();
    // The menu's tap ends the edit: a finished edit is told. The open console covers the menu's
    // option, so it is pressed without a tap.
    ASSERT_TRUE(Engine::Testing::TapButton("DEV"));
    world.Step();
    Engine::Button* option = Engine::Testing::FindButtonByLabel("Console");
    ASSERT_NE(option, nullptr);
    option->onClick.Invoke();
    world.Step();
    EXPECT_EQ(Count("popup \"Console\""), 1) << "an open console does not open again";
    EXPECT_EQ(console->inputText(), "pong again") << "nor lose the text being edited";
    EXPECT_EQ(console->header->text(), "Console");
    EXPECT_EQ(told, (std::vector<std::string>{"pong again"}));

    ASSERT_TRUE(Engine::Testing::Tap(console->textInput->gameObject()));
    world.Step();
    // The step after typing lets the character reach the field, so Escape has a real edit to throw
    // away. The text falls back to what the last finished edit left.
    Engine::Input::TypeText("!");
    world.Step();
    Engine::Input::TapKey(Engine::KeyCode::Escape);
    world.Step();
    EXPECT_EQ(told, (std::vector<std::string>{"pong again"})) << "a cancelled edit is not told";
    EXPECT_EQ(console->inputText(), "pong again");
}

// The panel's rows and tiles shown now, with what each is.
std::vector<BoostsListItemScript*> ShownRows(const BoostsController& panel) {
    // Holds the cells shown at the moment of the call, so the tests ask again after a tap instead
    // of trusting an older list.
    std::vector<BoostsListItemScript*> rows;
    for (Engine::GameObject* cell : panel.BoostsListScrollerControl->GetActiveCells()) {
        rows.push_back(cell->GetComponent<BoostsListItemScript>());
    }
    return rows;
}

TEST_F(DeveloperFrontEnd, TheBoostsPanelFromTheMenuOpensSlotsKeepsPicksAndSwitchesLayouts) {
    ASSERT_TRUE(Engine::Testing::TapButton("DEV"));
    world.Step();
    ASSERT_TRUE(Engine::Testing::TapButton("Boosts panel"));
    world.Step();
    EXPECT_EQ(Count("popup \"Boosts panel\""), 1);
    auto* panel = Engine::FindObjectOfType<BoostsController>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->mBoostButtonCtrls.size(), 4u);
    EXPECT_TRUE(panel->BoostButtons[BoostsController::LinkBoostIndex]->activeSelf())
        << "a tag team's link slot";

    // The first slot opens the area after its show animation, with the ten placeholder rows.
    ASSERT_TRUE(Engine::Testing::TapButton("Boost 1"));
    world.StepSeconds(0.5f);
    EXPECT_EQ(panel->mCurBoostIndex, 0);
    EXPECT_TRUE(panel->mBoostButtonCtrls[0]->mIsSelected);
    std::vector<BoostsListItemScript*> rows = ShownRows(*panel);
    // Guards rows[2] below. The list may show fewer cells than it has data, so the cells are
    // checked for at least three and the data for exactly ten.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0]->index, 0);
    EXPECT_EQ(rows[2]->index, 2);
    ASSERT_EQ(panel->BoostsListScrollerControl->GetData()->size(), 10u);
    EXPECT_FALSE(panel->RemoveButtonRoot->activeSelf()) << "nothing picked yet";

    // A tapped row is the slot's pick; the remove button clears it.
    ASSERT_TRUE(Engine::Testing::Tap(rows[2]->gameObject()));
    world.Step();
    // One entry for each slot, holding the index of its picked item or -1 for none: the third row
    // tapped for the first slot gives {2, -1, -1, -1}.
    EXPECT_EQ(panel->mBoostCurItemIndices, (std::vector<int>{2, -1, -1, -1}));
    rows = ShownRows(*panel);
    EXPECT_TRUE(rows[2]->IsSelected());
    EXPECT_FALSE(rows[1]->IsSelected());
    EXPECT_TRUE(panel->RemoveButtonRoot->activeSelf());
    ASSERT_TRUE(Engine::Testing::TapButton("Remove"));
    world.Step();
    EXPECT_EQ(panel->mBoostCurItemIndices[0], -1);
    EXPECT_FALSE(panel->RemoveButtonRoot->activeSelf());

    // The second slot takes over at once and keeps a pick of its own, in the grid too.
    ASSERT_TRUE(Engine::Testing::TapButton("Boost 2"));
    world.Step();
    EXPECT_EQ(panel->mCurBoostIndex, 1);
    EXPECT_FALSE(panel->mBoostButtonCtrls[0]->mIsSelected);
    // The button reads "List" while the list is showing, and tapping it switches over to the grid.
    ASSERT_TRUE(Engine::Testing::TapButton("List"));
    world.StepSeconds(0.2f); // the grid's cells settle into place
    EXPECT_EQ(panel->mCurDisplayMode, BoostsController::LayoutMode::Grid);
    EXPECT_FALSE(panel->BoostsListScrollerControl->gameObject()->activeSelf());
    const std::vector<Engine::GameObject*> tiles = panel->BoostsGridScrollerControl->GetActiveCells();
    ASSERT_GE(tiles.size(), 2u);
    auto* tile = tiles[1]->GetComponent<InventoryTileScript>();
    EXPECT_EQ(tile->Quantity, 6);
    EXPECT_EQ(tile->QuantityLabel->text(), "x6");
    ASSERT_TRUE(Engine::Testing::Tap(tiles[1]));
    world.Step();
    // List and grid write to the same indices. The first slot is still -1 from the removal above,
    // and the second now holds tile 1.
    EXPECT_EQ(panel->mBoostCurItemIndices, (std::vector<int>{-1, 1, -1, -1}));
    EXPECT_TRUE(panel->BoostsGridScrollerControl->GetActiveCells()[1]
                    ->GetComponent<InventoryTileScript>()
                    ->IsHighlightActive());

    // The link slot waits for the boosts' hide animation, then tells that no link is active.
    ASSERT_TRUE(Engine::Testing::TapButton("Link"));
    world.Step();
    // The index moves on after the hiding has ended, so right after the tap it still names the old
    // slot.
    EXPECT_EQ(panel->mCurBoostIndex, 1) << "still hiding the boosts";
    world.StepSeconds(0.5f);
    EXPECT_TRUE(panel->isLinkInfoOpen());
    // Compared through the same localization key, so the check holds whatever the wording is.
    EXPECT_EQ(panel->ActiveBoostDescription->text(), OrvCore::OrvLocalization::Get("!!BOOSTS_NO_LINK"));
    EXPECT_EQ(panel->ActiveBoostName->text(), "");
    // A second tap on the open slot closes the area and leaves no slot current, which is what -1
    // stands for here.
    ASSERT_TRUE(Engine::Testing::TapButton("Link"));
    world.Step();
    EXPECT_EQ(panel->mCurBoostIndex, -1);
    EXPECT_FALSE(panel->mIsBoostListOpen);

    ASSERT_TRUE(Engine::Testing::TapButton("Close"));
    world.Step();
    EXPECT_EQ(Engine::FindObjectOfType<BoostsController>(), nullptr);
}

} // namespace
