/*
 * Drives the tip popup, the controller that opens it on game events, and the end-of-content screen
 * through the screen manager. A test opens a screen directly or by a game event, lets the screens
 * settle, and then reads the open screen, the journey log of pushes and pops, or the tracked
 * analytics events. The screens are small layouts built in code and registered under test paths.
 * The tip table is a singleton, so the fixture loads a one-row table before a test and unloads it
 * afterwards, and tests that need other rows replace it.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "battle/model/PlayerState.h"
#include "classic/ClassicBattleGame.h"
#include "collapse/levelgame/GXGame.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "modes/tips/PopupTipsController.h"
#include "modes/tips/PopupTipsDataManager.h"
#include "modes/tips/UIGeneralPopupTipScreen.h"
#include "session/PlayerInfoScript.h"
#include "support/TableRows.h"
#include "ui/screens/ScreensFixture.h"

using namespace ScreensTest;

namespace {

class TipScreens : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        analytics =
            Engine::GameObject::Create("Analytics", root->transform())->AddComponent<QFAnalyticsManager>();
        // The singleton may still hold rows from earlier use, so it is emptied before the test's
        // own row is loaded.
        PopupTipsDataManager::Instance().Unload();
        PopupTipsDataManager::Instance().Load(std::optional<std::string>(
            R"([{"TipID": "PopupTips_1", "Description": "Tap to race", "TipImage": "UI/Tips/Race"}])"));
        Engine::Resources::RegisterTemplate("Test/Tip", [] {
            Engine::GameObject* go = ScreenLayout::ScreenRoot("Tip");
            auto* tip = go->AddComponent<UIGeneralPopupTipScreen>();
            tip->bodyText.Reset(
                ScreenLayout::Label(ScreenLayout::Box("Body", go->transform(), {0, 0}, {800, 300}), "Tip"));
            // The picture starts hidden and the label starts as "Tip". A screen that finds no row
            // leaves both alone, which is how the test below recognises it.
            Engine::GameObject* img = ScreenLayout::Box("Image", go->transform(), {0, 400}, {400, 400});
            tip->bodyImg.Reset(ScreenLayout::Paint(img, Engine::Color::white()));
            img->SetActive(false);
            return go;
        });
        // The manager is asked for a screen by name, and this entry leads from the name to the
        // template, so the path must equal the one registered above.
        UIPrefabs::Paths[UIGeneralPopupTipScreen::PREFAB_NAME] = "Test/Tip";
        Engine::Resources::RegisterTemplate("Test/EndOfContent", [] {
            Engine::GameObject* go = ScreenLayout::ScreenRoot("EndOfContent");
            go->AddComponent<UIEndOfContentScreen>();
            return go;
        });
        UIPrefabs::Paths[UIEndOfContentScreen::PREFAB_NAME] = "Test/EndOfContent";
    }
    void TearDown() override {
        PopupTipsDataManager::Instance().Unload();
        ScreensFixture::TearDown();
    }
    // Reduces the tracked events to the tip ones, in order, as "PopupTips_1 open" or "PopupTips_1
    // close"; an event without a context reads "?". The result covers the whole test so far, not
    // just the current case.
    std::vector<std::string> TipEvents() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->TrackedEvents()) {
            if (e.name == "tutorial_step_starts" || e.name == "tutorial_step_ends") {
                out.push_back(e.parameters.TextOf("tutorial_context").value_or("?") +
                              (e.name == "tutorial_step_starts" ? " open" : " close"));
            }
        }
        return out;
    }
    QFAnalyticsManager* analytics = nullptr;
};

TEST_F(TipScreens, ATipShowsItsTextAndReportsOpeningAndClosing) {
    struct Case {
        std::optional<std::string> id;
        std::string body;
        bool picture;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"PopupTips_1", "Tap to race", true, {"PopupTips_1 open", "PopupTips_1 close"}},
        // Unknown: the layout's text; the screen reports it, and analytics drops a tip the table lacks.
        {"PopupTips_9", "Tip", false, {}},
        {std::nullopt, "Tip", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.value_or("no id"));
        // Events pile up over the cases, so a case is judged by how many it adds.
        const auto before = analytics->TrackedEvents().size();
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        if (c.id) {
            info->Add(UIGeneralPopupTipScreen::TIP_ID, *c.id);
        }
        // The capture has to exist before the push, because the message is logged while the screen
        // opens.
        Engine::LogCapture log;
        manager->QueuePush(UIGeneralPopupTipScreen::PREFAB_NAME, info);
        Settle();
        auto* tip = manager->GetScreen<UIGeneralPopupTipScreen>();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->bodyText->text(), c.body);
        EXPECT_EQ(tip->bodyImg->gameObject()->activeSelf(), c.picture);
        // The picture is the tip's on-demand texture: the image stays hidden until it arrives (here
        // it never does) rather than showing a sprite named after the path.
        if (c.picture) {
            EXPECT_FALSE(tip->bodyImg->enabled());
            EXPECT_TRUE(!tip->bodyImg->sprite() || tip->bodyImg->sprite()->name != "UI/Tips/Race");
        }
        // The message belongs to the unknown id alone. An absent id compares unequal to any text,
        // so that case must stay silent.
        EXPECT_EQ(log.Contains("Null PopupTip [PopupTips_9]"), c.id == "PopupTips_9");
        tip->CloseScreen();
        Settle();
        std::vector<std::string> events = TipEvents();
        // Compares the tail of the list, two entries for the known tip. The other cases expect
        // nothing, so their range is empty and matches by itself; a stray tip event there is
        // caught by the count below, which allows 0 + 1.
        EXPECT_EQ(std::vector<std::string>(events.end() - long(c.events.size()), events.end()), c.events);
        EXPECT_EQ(analytics->TrackedEvents().size() - before, c.events.size() + 1); // and one nav_actions
    }
}

// A tip event shows the first row of its code and value, once for the player, until the record
// of seen tips is cleared.
TEST_F(TipScreens, ATipEventShowsTheFirstRowMadeForItOncePerPlayer) {
    TableRows::Reload(PopupTipsDataManager::Instance(), R"([
        {"TipID": "T_Start", "TipCode": "LevelStart", "TipValue": 1, "Description": "Go", "TipImage": "Start"},
        {"TipID": "T_Twin", "TipCode": "LevelStart", "TipValue": 1, "Description": "Twin"},
        {"TipID": "T_Any", "TipCode": "FirstDefense", "Description": "Guard"}])");
    const PopupTipsData* start = PopupTipsDataManager::Instance().GetData("T_Start", true);
    ASSERT_NE(start, nullptr);
    // Loading puts a folder in front of a bare picture name. A row without a picture stays empty
    // instead of getting the folder alone, and a row without TipValue reads -1.
    EXPECT_EQ(start->TipImage, "UI/PopUpTips/Start");
    EXPECT_EQ(PopupTipsDataManager::Instance().GetData("T_Any", true)->TipValue, -1);
    EXPECT_EQ(PopupTipsDataManager::Instance().GetData("T_Any", true)->TipImage, "");
    // Seen tips are recorded in the player's save data, so the event test needs a player in the
    // scene.
    auto* player = Engine::GameObject::Create("Player", root->transform())->AddComponent<PlayerInfoScript>();
    auto* tips = Engine::GameObject::Create("Tips", root->transform())->AddComponent<PopupTipsController>();
    struct Case {
        const char* code;
        int value;
        const char* shown; // nullptr: nothing opens
        bool clearFirst = false;
    };
    // The cases share one record of seen tips, so their order matters: the second opens nothing
    // because the first was shown, and the last opens T_Start again because the record is cleared
    // before it.
    const Case cases[] = {
        {"LevelStart", 1, "T_Start"},
        {"LevelStart", 1, nullptr}, // seen; and the twin row is never reached
        {"FirstDefense", -1, "T_Any"},
        {"FirstDefense", 3, nullptr},
        {"NoSuchCode", 1, nullptr},
        {"LevelStart", 1, "T_Start", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.value));
        if (c.clearFirst) {
            tips->ClearSave();
        }
        // Emptied for each case, so that an empty list of pushes means this very event opened
        // nothing.
        journey.clear();
        tips->TipEvent(c.code, c.value);
        Settle();
        const std::vector<std::string> pushed = JourneyWith("screen push");
        if (!c.shown) {
            EXPECT_TRUE(pushed.empty());
            continue;
        }
        EXPECT_EQ(pushed, std::vector<std::string>{"screen push general_popuptip"});
        auto* tip = manager->GetScreen<UIGeneralPopupTipScreen>();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->tipId, c.shown);
        // Checked while the tip is still open: it counts as seen from its opening, not from its
        // closing.
        EXPECT_TRUE(tips->IsViewed(c.shown));
        tip->CloseScreen();
        Settle();
    }
    // The clearing before the last case removed T_Any as well, which leaves just the tip shown
    // after it.
    EXPECT_EQ(player->SaveData.PVEProgressionData.viewedPopupTips, (std::vector<std::string>{"T_Start"}));
}

// The shipped tips answer the season's third basketball game's events (its node number is 3) with
// a text both language files carry and a picture the on-demand bundles hold.
TEST_F(TipScreens, TheShippedTipsAnswerTheThirdGamesEventsWithTextAndPicture) {
    // Reads a whole file into a string. A file that cannot be opened gives an empty string, so the
    // failure shows up in the searches below. The paths are relative, so the test has to run from
    // the directory that holds data.
    auto fileText = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    PopupTipsDataManager::Instance().Unload();
    PopupTipsDataManager::Instance().Load(
        std::optional<std::string>(fileText("data/blueprints/db_PopupTips.json")));
    auto* tips = Engine::GameObject::Create("Tips", root->transform())->AddComponent<PopupTipsController>();
    Engine::GameObject::Create("Player", root->transform())->AddComponent<PlayerInfoScript>();
    const std::string xml = fileText("data/resources/Languages/EN_General.xml");
    const std::string table = fileText("data/blueprints/db_Localization.json");
    for (const char* code : {"LevelStart", "FirstDefense"}) {
        SCOPED_TRACE(code);
        journey.clear();
        tips->TipEvent(code, 3);
        Settle();
        auto* tip = manager->GetScreen<UIGeneralPopupTipScreen>();
        ASSERT_NE(tip, nullptr) << "a tip opens";
        // The row is looked up by the id on the open screen, so the test does not depend on what
        // the shipped tips are called.
        const PopupTipsData* row = PopupTipsDataManager::Instance().GetData(tip->tipId, true);
        ASSERT_NE(row, nullptr);
        ASSERT_FALSE(row->Description.empty());
        EXPECT_NE(xml.find("name=\"" + row->Description + "\""), std::string::npos);
        // The JSON table carries its entries inside a string, where quotes are written with a
        // backslash. The text searched for therefore has name=\" where the XML file has name=".
        EXPECT_NE(table.find("name=\\\"" + row->Description + "\\\""), std::string::npos);
        ASSERT_FALSE(row->TipImage.empty());
        std::string bundle = row->TipImage;
        // Bundle folders are in lower case: a picture "UI/PopUpTips/Start" is looked for as
        // "ui/popuptips/start.high". The character is taken as unsigned because tolower is
        // undefined for negative values other than EOF.
        std::transform(bundle.begin(), bundle.end(), bundle.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_TRUE(
            std::filesystem::is_directory("data/content/bundles/odl/ondemandloose/" + bundle + ".high"))
            << bundle;
        tip->CloseScreen();
        Settle();
    }
}

TEST_F(TipScreens, EndOfContentLeadsBackToTheFrontEndOnlyFromAMatch) {
    using Scene = OrvCore::SceneFlowManager::Scene;
    // From a match the way back goes through the loading screen.
    world.AddScene("LoadingScreen", nullptr);
    // The second entry is the active scene after the close: the front end stays where it is, while
    // a battle is left by way of the loading screen.
    const std::pair<Scene, const char*> cases[] = {{Scene::FrontEnd, "FrontEndScene"},
                                                   {Scene::Battle, "LoadingScreen"}};
    for (const auto& [scene, opened] : cases) {
        SCOPED_TRACE(opened);
        OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
        flow->LoadScene(scene, true, false);
        Frames(3);
        // Cleared after the scene load, so the journey holds nothing but what the game over and
        // the close cause.
        journey.clear();
        GXProto::GXGame::GameOver_NoMoreLevels(nullptr); // a level game with no further levels
        Settle();
        manager->GetScreen<UIEndOfContentScreen>()->OnClickClose();
        Frames(3);
        Settle();
        // The flow names the front end as current even while the loading screen is still the
        // active scene, so the two are checked separately.
        EXPECT_EQ(flow->GetCurrentScene(), Scene::FrontEnd);
        EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), opened);
        EXPECT_EQ(JourneyWith("screen pop"), std::vector<std::string>{"screen pop battle_end_of_content"});
    }
}

// The classic match is one map on its own: its game over offers the end-of-content screen 2 s
// after the end, whose close leads to the front end although the match's scene was loaded past
// the flow; a match that could not go on leaves for the front end without it.
TEST_F(TipScreens, AClassicGameOverOffersTheEndOfContentScreenAndAGivenUpMatchLeavesAtOnce) {
    using End = ClassicBattleGame::MatchEnd;
    // Counts actual loads of the front end, which shows whether a match left by itself or waited
    // for the screen to be closed.
    int frontEndLoads = 0;
    world.AddScene("FrontEndScene", [&](Engine::Scene&) { ++frontEndLoads; });
    world.AddScene("LoadingScreen", nullptr);
    world.AddScene(ClassicBattleGame::kSceneName, nullptr);
    const struct Case {
        End end;
        bool offered;
    } cases[] = {{End::Win, true}, {End::Lose, true}, {End::Abandoned, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.end));
        OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
        flow->LoadScene(OrvCore::SceneFlowManager::Scene::FrontEnd, true, false);
        Frames(3);
        // The flow is in the front end before the match scene is loaded around it, so its own
        // state does not tell that a match is being played.
        ASSERT_TRUE(flow->InFrontEnd());
        world.LoadSceneNow(ClassicBattleGame::kSceneName); // as the developer mode loads it
        journey.clear();
        // Reset after the loads above, since bringing the flow to the front end may itself have
        // counted.
        frontEndLoads = 0;
        auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
        game->fighters[0] = PlayerState::Create(0);
        game->fighters[0]->SetMaxHP(90);
        game->fighters[0]->SetHP(45);
        game->EndMatch(c.end);
        // 1.9 s stops just short of the 2 s delay, and the 0.3 s below carries the clock past it
        // to 2.2 s. The given-up match passes this check too, as it pushes no screen at all.
        world.StepSeconds(1.9f);
        EXPECT_TRUE(JourneyWith("screen push").empty()) << "the end shows for 2 s";
        world.StepSeconds(0.3f);
        Settle();
        EXPECT_EQ(JourneyWith("screen push battle_end_of_content").size(), c.offered ? 1u : 0u);
        if (c.offered) {
            // Once the screen is offered, nothing may load until it is closed.
            EXPECT_EQ(frontEndLoads, 0);
            ASSERT_EQ(Stack().back(), "battle_end_of_content");
            manager->GetScreen<UIEndOfContentScreen>()->OnClickClose();
            Frames(3);
            Settle();
            EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "LoadingScreen")
                << "on the way to the front end";
        } else {
            // Exactly one load: the given-up match leaves by itself, and does so once.
            EXPECT_EQ(frontEndLoads, 1);
        }
        if (Engine::GameObject* left =
                Engine::GameObject::Find("ClassicBattleGame")) { // unless a load took it
            // Destroyed at once rather than at the end of a frame, so that no old match stands
            // beside the one the next case creates.
            Engine::Object::DestroyImmediate(left);
        }
    }
}

} // namespace
