// The developer step: only the commands of the list, with their arguments checked, are taken; the
// step is refused outside a developer run and a refused command is logged and sends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/components/Render.h"
#include "engine/components/RendererShadows.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "game/DevCommands.h"
#include "game/DevSavedCommands.h"
#include "modes/racing/track/ZUBatchController.h"
#include "server/http/OrvWWWManager.h"
#include "ui/debug/DebugMenuDropdown.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/script/ScriptRunner.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

// Checks the developer commands at three levels: the text parser alone, the line made from a saved
// call's answer, and whole "dev" steps run by a ScriptRunner. A step's outcome is read from the
// journey lines, where an accepted command leaves its echo and a refused one also leaves a reason.
// The step tests turn the developer run on and install the commands before running a script, and
// turn the run off again afterwards because that flag outlives the test. The last tests cover the
// screenshot name and the debug menu's option list.
TEST(DevCommands, TheListTakesItsCommandsWithTheirArguments) {
    // The first two words pick the command and are not among the arguments. Words are split at
    // blanks, extra blanks are dropped, and a closing free text takes the whole rest: "mail send
    // p-123_x Hello Hi there" gives three arguments, the last being "Hi there". Numbers stay text,
    // as the "2" of gear equip shows.
    const struct {
        const char* text;
        std::vector<std::string> args;
    } taken[] = {
        {"faction create Alpha", {"Alpha"}},
        {"faction create Iron Quills", {"Iron Quills"}},
        {"faction join  Alpha", {"Alpha"}},
        {"faction members", {}},
        {"mail send p-123_x Hello Hi there", {"p-123_x", "Hello", "Hi there"}},
        {"mail list", {}},
        {"chat post faction go now", {"faction", "go now"}},
        {"chat history faction", {"faction"}},
        {"gear equip Char_1 2 Gear_7", {"Char_1", "2", "Gear_7"}},
        {"faction kick p-123_x", {"p-123_x"}},
        {"faction promote p-123_x", {"p-123_x"}},
        {"faction demote p-123_x", {"p-123_x"}},
        {"help request A_1", {"A_1"}},
        {"help accept p-2 A_1", {"p-2", "A_1"}},
        {"feud roster FactionWars_1 A_1", {"FactionWars_1", "A_1"}},
        {"feud join FactionFeudTokenBoosts_1", {"FactionFeudTokenBoosts_1"}},
        {"feud state", {}},
        {"saved version", {}},
        {"saved confirm P2", {"P2"}},
        {"saved facebook fb_42", {"fb_42"}},
        {"web list", {}},
        {"race shadows off", {"off"}},
        {"race batch", {}},
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(c.text);
        std::string why;
        const auto command = DevCommands::Parse(c.text, &why);
        ASSERT_TRUE(command) << why;
        EXPECT_EQ(command->args, c.args);
    }
}

// The older per-player calls' lines: what a script waits for, and a failure for anything else.
TEST(DevCommands, SavedAnswersAreToldByTheirCountsNamesOrOutcome) {
    // An answer counts only with a good status and a body of the expected shape: "[]" is zero
    // messages but a failed userinfo, which needs an object. A well-formed answer with success
    // false reads "refused", while a broken body or status 500 reads "failed" with the status. The
    // version may come as plain text or as JSON.
    const struct {
        const char* operation;
        const char* arg;
        int status;
        const char* body; // none: no reply
        const char* line;
    } cases[] = {
        {"version", "", 200, "1.0\n", "saved version 1.0"},
        {"version", "", 200, R"({"version":"2.3"})", "saved version 2.3"},
        {"version", "", 200, "  \n", "saved version failed 200"},
        {"userinfo", "", 200, R"({"alias":"P1","name":"","created":"1"})", "saved userinfo P1"},
        {"userinfo", "", 200, "[]", "saved userinfo failed 200"},
        {"friends", "", 200, R"([{"id":"P2"}])", "saved friends 1"},
        {"messages", "", 200, "[]", "saved messages 0"},
        {"messages", "", 200, "{broken", "saved messages failed 200"},
        {"request", "P1", 200, R"({"success":false,"error":"not with yourself"})",
         "saved request P1 refused"},
        {"confirm", "P2", 200, R"({"success":true})", "saved confirm P2 ok"},
        {"friends", "", 500, "oops", "saved friends failed 500"},
        {"userinfo", "", 503, nullptr, "saved userinfo failed 503"},
    };
    for (const auto& c : cases) {
        const std::string body = c.body ? c.body : "";
        // A null pointer stands for no reply at all, which is distinct from a reply with an empty
        // body.
        EXPECT_EQ(DevCommands::SavedLine(c.operation, c.arg, c.status, c.body ? &body : nullptr), c.line);
    }
    std::string why;
    // The argument would climb out of its folder if it were put into a path, so the parser turns
    // it down before anything is sent.
    EXPECT_FALSE(DevCommands::Parse("saved remove ../user_info", &why));
    EXPECT_FALSE(DevCommands::Parse("saved friends P2", &why)) << "no argument is taken";
}

TEST(DevCommands, EverythingElseIsRefusedWithItsReason) {
    // Reasons are matched as a part of the message, so a case may give just its beginning. A lone
    // group word such as "faction" is still "no command", because a command needs two words.
    // Arguments are checked for number and for kind: "two" fails as the second argument of gear
    // equip, and "&" or "/" fails in an id, where it could add a parameter or a path to the
    // request.
    const struct {
        const char* text;
        const char* reason;
    } refused[] = {
        {"", "no command"},
        {"faction", "no command"},
        {"faction explode now", "unknown command faction explode"},
        {"debug console drop_tables", "unknown command debug console"},
        {"mail send", "missing arguments, usage: mail send <id> <name> <text>"},
        {"mail send p1 Hello", "missing arguments"},
        {"mail send ../../etc Hello Hi", "argument 1 is not of its kind"},
        {"mail send p1&dst_id=p2 Hello Hi", "argument 1 is not of its kind"},
        {"faction members now", "too many arguments"},
        {"gear equip Char_1 two Gear_7", "argument 2 is not of its kind"},
        {"gear equip Char_1 2 Gear_7 extra", "too many arguments"},
        {"faction kick", "missing arguments, usage: faction kick <id>"},
        {"faction promote p1&syndicate_id=f2", "argument 1 is not of its kind"},
        {"help request", "missing arguments, usage: help request <id>"},
        {"help accept p2", "missing arguments"},
        {"feud join Tok&currency_id=x", "argument 1 is not of its kind"},
        {"feud brawl win", "unknown command feud brawl"},
        {"web list all", "too many arguments, usage: web list"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_FALSE(DevCommands::Parse(c.text, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    std::string why;
    // The hex escape ends before the "t", which is no hex digit, so the text holds the single
    // character 1 followed by "text".
    EXPECT_FALSE(DevCommands::Parse("chat post faction bad\x01text", &why)) << "a control character";
}

TEST(DevStep, OutsideADeveloperRunTheStepIsRefusedAndInsideABadCommandSendsNothing) {
    Engine::Testing::World world;
    std::vector<std::string> lines;
    // The handler writes to the local list by reference, so it must be unsubscribed before that
    // list goes away.
    const auto token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
    // One valid command and one lacking its arguments. Outside a developer run both give the same
    // refusal, which shows that the run is checked before the command is looked at.
    const char* script = "dev \"faction members\"\ndev \"mail send\"\n";
    {
        DevTools::SetDeveloperRun(false);
        UIScript::ScriptRunner runner(*UIScript::Parse(script, nullptr));
        // The loop needs no body: each Advance moves the script on until it is no longer Running.
        while (runner.Advance() == UIScript::ScriptRunner::Status::Running) {
        }
        // A refused step does not fail the script; it logs its reason and the script goes on to
        // the next step.
        EXPECT_EQ(runner.status(), UIScript::ScriptRunner::Status::Done);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"dev refused not a developer run",
                                               "dev refused not a developer run"}));
    lines.clear();
    DevTools::SetDeveloperRun(true);
    DevCommands::Install();
    {
        UIScript::ScriptRunner runner(*UIScript::Parse("dev \"mail send\"\n", nullptr));
        while (runner.Advance() == UIScript::ScriptRunner::Status::Running) {
        }
    }
    DevTools::SetDeveloperRun(false);
    // The whole list is compared, so any further journey line, such as one for a request, would
    // fail the test. The echo comes before the reason.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "dev command mail send",
                         "dev refused missing arguments, usage: mail send <id> <name> <text>"}));
    Engine::Journey::lineLogged().Unsubscribe(token);
    std::string error;
    // Unquoted words are a script error found by Parse, before any step runs.
    EXPECT_FALSE(UIScript::Parse("dev faction members\n", &error)) << "the command is quoted";
}

// The web list step writes the content downloads the manager holds to the log, the waiting list
// and the running one, and sends nothing itself.
TEST(DevStep, TheWebListStepLogsTheDownloadsTheManagerHolds) {
    Engine::Testing::World world;
    std::vector<std::string> lines;
    const auto token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
    // Nothing listens on the discard port; the record is listed before any frame ends it.
    const std::string url = "http://127.0.0.1:9/manifest";
    // A new record appears in both lists at once, the waiting and the running one, which is why
    // both counts below are 1.
    auto record = OrvCore::OrvWWWManager::Instance()->newWWW(url);
    DevTools::SetDeveloperRun(true);
    DevCommands::Install();
    // The list goes to the general log and not to the journey lines, so it needs its own capture,
    // opened before the step runs.
    Engine::LogCapture log;
    {
        UIScript::ScriptRunner runner(*UIScript::Parse("dev \"web list\"\n", nullptr));
        while (runner.Advance() == UIScript::ScriptRunner::Status::Running) {
        }
        EXPECT_EQ(runner.status(), UIScript::ScriptRunner::Status::Done);
    }
    DevTools::SetDeveloperRun(false);
    Engine::Journey::lineLogged().Unsubscribe(token);
    // The download is ended by hand and the HTTP layer shut down, so that no request runs on into
    // later tests.
    record->Abort();
    Engine::Http::Shutdown();
    EXPECT_EQ(lines, std::vector<std::string>{"dev command web list"}) << "no request, no refusal";
    EXPECT_TRUE(log.Contains("OrvWWWManager wwwList.Count: 1"));
    // The text stops at "progress=" because the value after it depends on how far the connection
    // attempt has come.
    EXPECT_TRUE(log.Contains("   wwwList[0]: url=" + url + "  type=0 progress="));
    EXPECT_TRUE(log.Contains("OrvWWWManager activeWWWList.Count: 1"));
    EXPECT_TRUE(log.Contains("   activeWWWList[0]: url=" + url));
}

// The race's renderer switches act on the track shown (here the track viewer's) and send
// nothing; without a track, or with a word the switch does not take, they are refused.
TEST(DevStep, TheRaceSwitchesTurnTheTracksShadowsAndRefuseWithoutATrack) {
    Engine::Testing::World world;
    std::vector<std::string> lines;
    const auto token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
    DevTools::SetDeveloperRun(true);
    DevCommands::Install();
    // Cleans up in a destructor, so it also happens when an ASSERT leaves the test early. It is
    // declared after the world and therefore runs before the world is torn down, while the track
    // it lets go of still exists.
    struct Restore {
        ~Restore() {
            DevTools::SetDeveloperRun(false);
            ZUBatchController::viewerTrackParent.Reset();
        }
    } restore;
    // Wraps the command in quotes as the script needs them, and expects the script to finish even
    // when the command is refused.
    auto run = [](const std::string& text) {
        UIScript::ScriptRunner runner(*UIScript::Parse("dev \"" + text + "\"\n", nullptr));
        while (runner.Advance() == UIScript::ScriptRunner::Status::Running) {
        }
        EXPECT_EQ(runner.status(), UIScript::ScriptRunner::Status::Done) << text;
    };
    // No track is set yet, so this one yields "dev refused no race".
    run("race shadows off");
    Engine::GameObject* track = Engine::GameObject::Create("TrackParent");
    Engine::GameObject* rock = Engine::GameObject::Create("props_rock", track->transform());
    rock->AddComponent<Engine::MeshRenderer>();
    // From here the switch has a track to act on; it reaches the rock because the rock is a child
    // of this transform and carries a renderer.
    ZUBatchController::viewerTrackParent.Reset(track->transform());
    run("race shadows maybe");
    // The word is checked before any renderer is touched: a refused switch does not even add the
    // shadow component.
    EXPECT_EQ(rock->GetComponent<Engine::RendererShadows>(), nullptr);
    run("race shadows off");
    auto* shadows = rock->GetComponent<Engine::RendererShadows>();
    ASSERT_TRUE(shadows);
    EXPECT_EQ(shadows->castShadows, Engine::RendererShadows::Cast::Off);
    // The pointer from the first switch is read again below, so the second switch has to change
    // the existing component and not add another.
    run("race shadows on");
    EXPECT_EQ(shadows->castShadows, Engine::RendererShadows::Cast::On);
    EXPECT_TRUE(shadows->receivesShadows);
    Engine::Journey::lineLogged().Unsubscribe(token);
    // Four echoes and two refusals in order; a switch that worked adds nothing after its echo.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "dev command race shadows off", "dev refused no race",
                         "dev command race shadows maybe", "dev refused race shadows takes off or on",
                         "dev command race shadows off", "dev command race shadows on"}));
}

// The level's end commands end the level being played at once, through its own end (won or
// lost); outside a level they are refused.
TEST(DevStep, TheLevelEndsWonOrLostAtOnceAndIsRefusedOutsideALevel) {
    DevTools::SetDeveloperRun(true);
    DevCommands::Install();
    // Stands outside the loop and puts the process-wide settings back after both cases, or after a
    // failed ASSERT in either.
    struct Restore {
        ~Restore() {
            DevTools::SetDeveloperRun(false);
            Engine::TextAssets::SetFolder("");
        }
    } restore;
    auto run = [](const std::string& text) {
        UIScript::ScriptRunner runner(*UIScript::Parse("dev \"" + text + "\"\n", nullptr));
        while (runner.Advance() == UIScript::ScriptRunner::Status::Running) {
        }
        EXPECT_EQ(runner.status(), UIScript::ScriptRunner::Status::Done) << text;
    };
    struct Case {
        const char* command;
        GXProto::GXGame::GameEndType end;
        bool won;
    };
    // Each case gets a world of its own, so the level ended by the first is gone when the second
    // begins.
    for (const Case& c : {Case{"level win", GXProto::GXGame::GameEndType::Win, true},
                          Case{"level lose", GXProto::GXGame::GameEndType::Lose, false}}) {
        Engine::Testing::World world;
        std::vector<std::string> lines;
        const auto token =
            Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
        // Run before any game exists, to get the one refusal counted here. The count is checked
        // again after the real run and must still be 1, which proves that the second command was
        // accepted.
        run(c.command);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "dev refused no level"), 1) << c.command;
        // The powers, the resource folder and the board have to be in place before the game
        // component loads its level. The board and levelToLoad both name level 12.
        GXPowerScripts::RegisterAll();
        Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
        GXProto::GXGame::BuildBoardScene(12, false);
        auto* game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
        game->levelToLoad = 12;
        // The command is tried only once the game has reached a turn, when a level is really being
        // played; the bound of 2000 keeps a level that never starts from hanging the test.
        ASSERT_TRUE(world.StepUntil([&] { return game->GetCurrentGameState() == GXProto::GXGameState::Turn; }, 2000));
        run(c.command);
        EXPECT_EQ(game->gameEndType, c.end) << c.command;
        EXPECT_EQ(game->won, c.won) << c.command;
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "dev refused no level"), 1) << c.command;
        Engine::Journey::lineLogged().Unsubscribe(token);
    }
}

} // namespace

namespace {

TEST(DeveloperTools, AScreenshotIsNamedAfterTheLocalTimeWithoutBlanksSlashesOrColons) {
    // Each blank, slash and colon turns into one underscore, since a slash would split the name
    // into folders and a colon is not allowed in file names on Windows.
    EXPECT_EQ(ScreenShotFileName("12/18/2026 8:53:00 AM"), "ScreenShot12_18_2026_8_53_00_AM.png");
    EXPECT_EQ(ScreenShotFileName(""), "ScreenShot.png");
}

} // namespace

namespace {

TEST(DeveloperTools, TheOptionListClampsItsChoiceAndTheChosenOptionCannotBePressedAgain) {
    Engine::Testing::World world;
    Engine::GameObject* root = ScreenLayout::ScreenRoot("Root");
    Engine::GameObject* panel = ScreenLayout::Box("Panel", root->transform(), {0, 0}, {400, 400});
    auto* menu = panel->AddComponent<DebugMenuDropdown>();
    // The header, the holder and the item template are wired by hand before Init, which writes the
    // title and makes one button for each option under the holder.
    menu->header.Reset(
        ScreenLayout::KeyLabel(ScreenLayout::Box("Header", panel->transform(), {0, 150}, {300, 50}), "", 20));
    menu->dropdownHolder.Reset(
        ScreenLayout::Box("Holder", panel->transform(), {0, 0}, {300, 200})->transform());
    menu->itemTemplate.Reset(ScreenLayout::MakeButton("Item", panel->transform(), {0, 0}, {300, 40}, ""));
    menu->Open();
    EXPECT_FALSE(panel->activeSelf()) << "nothing to show before the options";

    // Index 5 is past the end of three options and is clamped to the last one, 2, so "C" is the
    // choice.
    menu->Init("", {"A", "B", "C"}, 5);
    EXPECT_EQ(menu->header->text(), "Menu");
    EXPECT_EQ(menu->selectionIdx(), 2);
    EXPECT_EQ(menu->selectionText(), "C");
    ASSERT_EQ(menu->dropdownHolder->childCount(), 3);
    // Fetches the button anew on each call by its place in the holder, which follows the order of
    // the options.
    auto button = [&](int i) {
        return menu->dropdownHolder->GetChild(i)->gameObject()->GetComponent<Engine::Button>();
    };
    EXPECT_EQ(button(0)->gameObject()->name, "A");
    EXPECT_TRUE(button(0)->interactable());
    EXPECT_FALSE(button(2)->interactable()) << "the current choice";
    std::vector<int> chosen;
    menu->onSelect.Subscribe([&](int i) { chosen.push_back(i); });
    // Calling the handler directly passes by the button's disabled state, so even the current
    // choice is reported again. The list therefore reads 2, 0, and the disabled button moves from
    // "C" to "A".
    menu->OnDropdownItemClick(2, "C");
    menu->OnDropdownItemClick(0, "A");
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
    EXPECT_TRUE(button(2)->interactable());
    EXPECT_FALSE(button(0)->interactable());
    menu->Open();
    EXPECT_TRUE(panel->activeSelf());

    // With no options there is nothing to clamp to: the index becomes -1, so a caller has to check
    // it before using it to look up an option.
    menu->Init("Top", {}, 0);
    EXPECT_EQ(menu->selectionIdx(), -1);
    EXPECT_EQ(menu->selectionText(), "");
}

} // namespace
