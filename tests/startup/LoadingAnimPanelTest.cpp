/*
 * Tests the panel that shows the version and the user ID while the game starts. The registered
 * StartUpScene builds it, it lives on through ConnectScene and goes when FrontEndScene comes. Its
 * version text comes from the Java bridge, or from the application where there is no manifest to
 * ask, and its user text from the session's player. Two further tests measure the labels on a
 * half-width screen and follow the chain of show tweens.
 */
#include "StartupTesting.h"

#include <map>

#include "core/OrvAndroidPlugin.h"
#include "engine/objects/Find.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "ui/screens/LoadingAnimPanelController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

using namespace StartupTesting;
namespace Platform = Engine::Platform;

namespace {

// Answers the manifest's version figures as an Android build would.
class VersionJava : public Platform::JavaBridge {
public:
    Platform::JavaValue CallStatic(const std::string&, const std::string& method,
                                   const std::vector<Platform::JavaValue>&) override {
        if (method == "GetManifestVersionCode") {
            return 1234;
        }
        if (method == "GetManifestVersionName") {
            return std::string("5.6.7");
        }
        return {};
    }
    Platform::JavaValue GetStaticField(const std::string&, const std::string&) override { return {}; }
    Platform::JavaValue Call(const Platform::JavaObject&, const std::string&,
                             const std::vector<Platform::JavaValue>&) override {
        return {};
    }
};

class AnimPanel : public StartupWorld {
protected:
    void SetUp() override {
        OrvAndroidPlugin::ResetForTests();
        RegisterScenes(
            {{"StartUpScene", [this](Engine::Scene&) { panel = LoadingAnimPanelController::Build(); }}});
    }
    ~AnimPanel() override { OrvAndroidPlugin::ResetForTests(); }
    // Tests false once the object it refers to is destroyed, which is how the first test sees the
    // panel go.
    Engine::Ref<LoadingAnimPanelController> panel;
};

TEST_F(AnimPanel, ShowsVersionAndUserFromTheStartUpSceneUntilTheFrontEnd) {
    // The bridge has to be in place before the scene builds the panel, whose text joins the 1234
    // and the 5.6.7 it answers with a dot.
    Platform::SetJavaBridge(std::make_shared<VersionJava>());
    world.LoadSceneNow("StartUpScene");
    world.Step();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsShowing());
    EXPECT_EQ(panel->val_Version->text(), "Version: 1234.5.6.7") << "the code first, then the name";

    auto* holders = Engine::GameObject::Create("Holders");
    Engine::DontDestroyOnLoad(holders);
    holders->AddComponent<PlayerInfoScript>();
    auto* sessions = holders->AddComponent<SessionManager>();
    world.Step();
    EXPECT_EQ(panel->val_UserID->text(), "") << "no player before login";
    sessions->session = std::make_unique<Session>();
    sessions->session->player = std::make_unique<Player>("qf-77", true);
    // The panel picks the player up on the next frame; nothing has to tell it of the login.
    world.Step();
    EXPECT_EQ(panel->val_UserID->text(), "User ID: qf-77");

    world.LoadSceneNow("ConnectScene");
    EXPECT_TRUE(panel) << "it stays across the start-up scenes";
    world.LoadSceneNow("FrontEndScene");
    world.Step();
    EXPECT_FALSE(panel) << "the front end takes it down";
}

TEST_F(AnimPanel, OffAndroidTheVersionIsTheApplicationsOwn) {
    world.LoadSceneNow("StartUpScene");
    world.Step();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->val_Version->text(), "Version: " + Engine::Application::version())
        << "no manifest to ask: not a version built from its missing figures";
}

// The labels scale with the screen: at half the reference width they take half its pixels, side
// by side along the bottom edge.
TEST_F(AnimPanel, ItsLabelsScaleWithTheScreenAlongTheBottomEdge) {
    // Half the width gives a scale of 0.5, so the 250 by 25 pixels expected below stand for 500 by
    // 50 in the layout.
    Engine::Screen::SetResolution(540, 960);
    world.LoadSceneNow("StartUpScene");
    world.Step();
    ASSERT_TRUE(panel);
    const auto rectOf = [](const Engine::TextLabel* label) {
        const auto* rect = dynamic_cast<const Engine::RectTransform*>(label->transform());
        // EXPECT and not ASSERT: a fatal assertion needs a function that returns void, and this
        // lambda returns a rectangle, an empty one when the cast fails.
        EXPECT_NE(rect, nullptr) << label->gameObject()->name << " has no rectangle";
        return rect ? Engine::RectTransformUtility::ScreenRect(rect, nullptr) : Engine::Rect();
    };
    const Engine::Rect version = rectOf(panel->val_Version.Get());
    const Engine::Rect user = rectOf(panel->val_UserID.Get());
    // Both rectangles are already copied, so the resolution can go back before the checks.
    Engine::Screen::Reset();
    EXPECT_NEAR(version.width, 250, 1);
    EXPECT_NEAR(version.height, 25, 1);
    EXPECT_GE(version.xMin(), 0);
    EXPECT_LE(version.xMax(), user.xMin());
    EXPECT_LE(user.xMax(), 540);
    EXPECT_GT(version.yMin(), 0);
    // The labels lie in the lowest tenth of the screen, under 96 of 960 pixels, with y counted up
    // from the bottom.
    EXPECT_LT(version.yMax(), 960 * 0.1f);
}

// The show tweens play one after another, each started by the end of the one before.
TEST_F(AnimPanel, ShowTweensPlayOneAfterAnother) {
    LoadingAnimPanelController* shown = LoadingAnimPanelController::Build();
    std::vector<UITweenController*> tweens;
    for (const char* name : {"First", "Second"}) {
        Engine::GameObject* go = ScreenLayout::Box(name, shown->transform(), {0, 0}, {10, 10});
        // Inactive while it is being set up, so the tween cannot start before its target, duration
        // and end position are given.
        go->SetActive(false);
        auto* group = go->AddComponent<UITweenController>();
        group->DisableInput = false;
        auto* move = go->AddComponent<TweenPosition>();
        move->target.Reset(Engine::AsRectTransform(go->transform()));
        move->duration = 0.2f;
        move->to = Engine::Vector3(10, 0, 0);
        go->SetActive(true);
        tweens.push_back(group);
        shown->ShowTweens.emplace_back(group);
    }
    world.Step();
    shown->PlayShowTweens();
    EXPECT_TRUE(tweens[0]->AnyTweenPlaying());
    EXPECT_FALSE(tweens[1]->AnyTweenPlaying());
    // A step of 0.25 seconds outlasts the first tween's 0.2 but not the second's, which starts
    // only when the first ends.
    world.StepSeconds(0.25f);
    EXPECT_FALSE(tweens[0]->AnyTweenPlaying());
    EXPECT_TRUE(tweens[1]->AnyTweenPlaying());
    world.StepSeconds(0.25f);
    EXPECT_FALSE(tweens[1]->AnyTweenPlaying());
    EXPECT_EQ(shown->tweenIndex, 2);
}

} // namespace
