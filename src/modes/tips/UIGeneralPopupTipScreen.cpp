/*
 * Builds the tip panel and the end-of-content panel in code and runs what happens on them.
 * RegisterTemplates ties each screen's short name to a path and each path to a builder, and it has
 * to run before a push by short name can find these layouts. A pushed tip takes its id from the
 * screen info, fills text and picture from the tip table, and reports its opening and its closing
 * to analytics. The end-of-content screen decides on closing whether the front end must be loaded.
 */
#include "modes/tips/UIGeneralPopupTipScreen.h"

#include <cmath>

#include "content/OrvResourceManager.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/Language.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "modes/tips/PopupTipsDataManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

constexpr const char* kTipPath = "UI/General/PopupTip";
constexpr const char* kEndOfContentPath = "UI/Battle/EndOfContent";

// Runs during static initialization. The close buttons name their handlers as text, so these names
// must stay equal to the strings given to KeyButton below.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<UIGeneralPopupTipScreen>("CloseScreen", &UIGeneralPopupTipScreen::CloseScreen);
    Register<UIEndOfContentScreen>("OnClickClose", &UIEndOfContentScreen::OnClickClose);
    return true;
}();

// A panel over a dimmed screen: the tip's picture above its text, and a close button.
Engine::GameObject* BuildTip() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("PopupTip", 20);
    Paint(Fill("Dim", root->transform()), Engine::Color(0, 0, 0, 0.6f));
    auto* screen = root->AddComponent<UIGeneralPopupTipScreen>();
    Engine::GameObject* panel = Box("Panel", root->transform(), {0, 0}, {900, 1000});
    Paint(panel, Engine::Color(0.12f, 0.14f, 0.22f), "UI_PopupTip_Panel");
    screen->bodyImg.Reset(ArtImage("TipImage", panel->transform(), {0, 220}, {700, 420}));
    // Hidden until PushRoutine finds a tip with a picture; a tip without one shows its text alone.
    screen->bodyImg->gameObject()->SetActive(false);
    screen->bodyText.Reset(BlankText("TipText", panel->transform(), {0, -170}, {820, 300}, 38));
    KeyButton("CloseButton", panel->transform(), {0, -410}, {380, 120}, "!!BUTTON_CLOSE", screen,
              "CloseScreen");
    return root;
}

// The notice that a mode has no further levels, closed back towards the front end.
Engine::GameObject* BuildEndOfContent() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("EndOfContent", 20);
    Paint(Fill("Dim", root->transform()), Engine::Color(0, 0, 0, 0.7f));
    auto* screen = root->AddComponent<UIEndOfContentScreen>();
    Engine::GameObject* panel = Box("Panel", root->transform(), {0, 0}, {900, 700});
    Paint(panel, Engine::Color(0.12f, 0.14f, 0.22f), "UI_EndOfContent_Panel");
    KeyLabel(Box("Message", panel->transform(), {0, 120}, {820, 260}), "!!END_OF_CONTENT", 48);
    KeyButton("CloseButton", panel->transform(), {0, -220}, {380, 120}, "!!BUTTON_CLOSE", screen,
              "OnClickClose");
    return root;
}

// Does nothing without an analytics manager. An opening is sent with 0 ms, a closing with the time
// since the push.
void TrackTip(const std::string& tipId, long long elapsedMs, bool dismissed, bool opening) {
    if (OrvCore::OrvAnalyticsManager::HasInstance()) {
        if (auto* analytics = QFAnalyticsManager::Instance()) {
            analytics->TrackTipsPopup(tipId, static_cast<int>(elapsedMs), dismissed, opening);
        }
    }
}
} // namespace

// Measured from the startTime that PushRoutine sets; at exactly one second it is still false.
bool UIGeneralPopupTipScreen::TimerDone() const {
    return Engine::Time::realtimeSinceStartup() - startTime > 1.0f;
}

Engine::Routine UIGeneralPopupTipScreen::PushRoutine(InfoPtr info) {
    startTime = Engine::Time::realtimeSinceStartup();
    // An empty id marks a push without a tip: PostPush and CloseScreen then report nothing, so an
    // id left from an earlier push must not survive.
    tipId.clear();
    if (info && info->KeyExists(TIP_ID)) {
        tipId = info->Get<std::string>(TIP_ID);
        PopupTipsData* tip = PopupTipsDataManager::HasInstance()
                                 ? PopupTipsDataManager::Instance().GetData(tipId, true)
                                 : nullptr;
        if (tip) {
            if (bodyText) {
                bodyText->SetText(Language::Get(tip->Description));
            }
            if (!tip->TipImage.empty() && bodyImg) {
                bodyImg->gameObject()->SetActive(true);
                // The picture is on-demand content: it fades in once its texture has arrived.
                if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
                    resources->LoadOnDemandLooseTextureToImage(tip->TipImage, bodyImg.Get(), {}, {}, false,
                                                               true, {}, 0.25f, true);
                }
            }
        } else {
            // An id the table doesn't know only warns. The screen is still pushed, and since tipId
            // stays set, its opening and closing are still reported.
            Engine::Debug::LogWarning("Null PopupTip [" + tipId + "]");
        }
    }
    // The info is moved away here, so everything read from it has to come before this line.
    co_await UIScreen::PushRoutine(std::move(info));
}

void UIGeneralPopupTipScreen::PostPush() {
    UIScreen::PostPush();
    if (!tipId.empty()) {
        TrackTip(tipId, 0, false, true);
    }
}

void UIGeneralPopupTipScreen::CloseScreen() {
    UIScreen::CloseScreen();
    if (!tipId.empty()) {
        // Seconds to whole milliseconds, rounded down: 1.5 s after the push gives 1500. The count
        // starts at the push, so the time the push itself takes is included.
        const double elapsed = double(Engine::Time::realtimeSinceStartup() - startTime) * 1000.0;
        TrackTip(tipId, (long long)std::floor(elapsed), true, false);
    }
}

void UIEndOfContentScreen::OnClickClose() {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    // A developer match loads its scene past the flow, whose record then still reads the front
    // end: the scene on screen must be the front end's too, or the player would stay in the match.
    const Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    // Both the flow's record and the active scene must say front end; with no active scene the
    // record alone decides. A record of FrontEnd over a match scene gives false, so the front end
    // is loaded below.
    const bool inFrontEnd =
        flow && flow->InFrontEnd() &&
        (!active || flow->GetSceneFromName(active->name()) == OrvCore::SceneFlowManager::Scene::FrontEnd);
    if (flow && !inFrontEnd) {
        flow->LoadFrontEndScene();
    }
    UIScreen::CloseScreen();
}

void UIGeneralPopupTipScreen::RegisterTemplates() {
    // The checks make repeated calls harmless and keep a template that is already registered under
    // the path; try_emplace does the same for the short names.
    if (!Engine::Resources::HasTemplate(kTipPath)) {
        Engine::Resources::RegisterTemplate(kTipPath, BuildTip);
    }
    if (!Engine::Resources::HasTemplate(kEndOfContentPath)) {
        Engine::Resources::RegisterTemplate(kEndOfContentPath, BuildEndOfContent);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTipPath);
    UIPrefabs::Paths.try_emplace(UIEndOfContentScreen::PREFAB_NAME, kEndOfContentPath);
}
