/*
 * Builds a banner in code, registers it as a template and runs one showing of it, from the opening
 * tween to its own destruction. StartPresentation finds the event, makes a copy of the template
 * and passes the first point method's description to ShowBanner. ShowBanner sets the texts, takes
 * the input hold and starts the ShowAndClose routine. That routine waits, flies the icon, plays
 * the hide tween and ends in OnBannerHideComplete, which lets the hold go and destroys the object.
 * RegisterTemplate has to run before StartPresentation, which otherwise returns null.
 */
#include "events/missions/NewMissionBannerController.h"

#include <memory>
#include <string>

#include "core/data/OrvLocalization.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataManager.h"
#include "navigation/BottomMenuController.h"
#include "navigation/TopMenuController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace ScreenLayout;

constexpr const char* kTemplatePath = "UI/FrontEnd/NewMissionBanner";

Engine::GameObject* BuildBanner() {
    Engine::GameObject* root = Box("NewMissionBanner", nullptr, {0, 300}, {1000, 220});
    auto* banner = root->AddComponent<NewMissionBannerController>();
    Engine::GameObject* panel = Box("Panel", root->transform(), {0, 0}, {1000, 220});
    Paint(panel, Engine::Color(0.12f, 0.16f, 0.28f, 0.95f));
    banner->val_BannerEchoText.Reset(Label(Box("Echo", panel->transform(), {4, -4}, {940, 90}), "", 40));
    banner->val_BannerText.Reset(Label(Box("Text", panel->transform(), {0, 0}, {940, 90}), "", 40));
    // The icon hangs from the root and not from the panel, while both fades are given the panel.
    // ShowAndClose therefore moves the icon and makes it transparent on its own.
    Engine::GameObject* icon = Box("MissionIcon", root->transform(), {-420, 0}, {90, 90});
    banner->dummyMissionIcon.Reset(Paint(icon, Engine::Color(0.95f, 0.8f, 0.3f)));
    banner->dummyMissionIconRoot.Reset(icon);
    banner->ShowBannerTween.Reset(Fade(panel, root->transform(), "ShowBanner", true, 0.2f, false));
    banner->HideBannerTween.Reset(Fade(panel, root->transform(), "HideBanner", false, 0.2f, false));
    return root;
}

} // namespace

void NewMissionBannerController::RegisterTemplate() {
    // A repeated call keeps the template that is already registered.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildBanner);
    }
}

NewMissionBannerController* NewMissionBannerController::StartPresentation(const std::string& rbeEventID,
                                                                          float autoHideTime) {
    Engine::GameObject* prefab = Engine::Resources::Load(kTemplatePath);
    RBEEventDataManager& events = RBEEventDataManager::Instance();
    const RBEEventData* event = events.IsLoaded() ? events.GetData(rbeEventID, true) : nullptr;
    // The order of the tests matters: front() on an empty list is undefined, so empty() is asked
    // first, and the first entry itself may still be null.
    if (!prefab || !event || !event->PointMethodGroup || event->PointMethodGroup->MethodEntries.empty() ||
        !event->PointMethodGroup->MethodEntries.front()) {
        return nullptr;
    }
    // Without a top menu or its mission root the parent is null and the copy is made without one.
    Engine::Transform* parent = TopMenuController::HasInstance() && TopMenuController::Instance()->missionRoot
                                    ? TopMenuController::Instance()->missionRoot->transform()
                                    : nullptr;
    Engine::GameObject* copy = Engine::Instantiate(prefab, parent);
    copy->transform()->SetLocalScale({1, 1, 1});
    // The local position is taken from the template again after parenting, so the banner sits at
    // the template's offset, {0, 300}, within the mission root.
    copy->transform()->SetLocalPosition(prefab->transform()->localPosition());
    copy->SetActive(true);
    auto* banner = copy->GetComponent<NewMissionBannerController>();
    if (banner) {
        banner->ShowBanner(event->PointMethodGroup->MethodEntries.front()->PointTypeDescription, autoHideTime);
    }
    // The pointer is good until OnBannerHideComplete destroys the banner, so a caller must not
    // keep it beyond that.
    return banner;
}

void NewMissionBannerController::ShowBanner(const std::string& description, float autoHideTime) {
    const std::string text = OrvCore::OrvLocalization::Get(description);
    UIUtils::SetText(val_BannerText, text);
    UIUtils::SetText(val_BannerEchoText, text);
    if (ShowBannerTween) {
        ShowBannerTween->Play();
    }
    // A second call on a banner that still shows keeps the hold it already has.
    if (!hold_) {
        hold_ = std::make_shared<InputLock::Scope>();
    }
    // The earlier routine has to stop first, or it would hide and destroy the banner at the old
    // time while the new text shows.
    if (bannerCo) {
        StopRoutine(bannerCo);
    }
    Engine::Journey::Log("mission banner \"" + text + "\"");
    bannerCo = StartRoutine(ShowAndClose(autoHideTime), "ShowAndClose");
}

// With an autoHideTime of 3, the icon leaves at about 3 s, arrives at 3.3 s, turns transparent at
// 3.4 s, and then the hide tween starts.
Engine::Routine NewMissionBannerController::ShowAndClose(float autoHideTime) {
    BottomMenuController* bottom = BottomMenuController::HasInstance() ? BottomMenuController::Instance() : nullptr;
    if (bottom) {
        bottom->ShowBottomMenuButtons();
    }
    co_await Engine::WaitForSeconds{autoHideTime};
    // The icon flies to the missions button.
    if (dummyMissionIconRoot && bottom && bottom->newMissionIconDestination) {
        Engine::TweenArgs move;
        // The icon and its destination belong to different menus, so the path uses position() and
        // not the local positions.
        move.path = {dummyMissionIconRoot->transform()->position(),
                     bottom->newMissionIconDestination->transform()->position()};
        move.movetopath = false;
        move.time = 0.3f;
        move.easeType = Engine::EaseType::easeInSine;
        Engine::Tween::MoveTo(dummyMissionIconRoot.Get(), move);
        Engine::Tween::ScaleTo(dummyMissionIconRoot.Get(), {1, 1, 1}, 0.3f);
    }
    // Nothing awaits the tweens above, so this wait has to match their 0.3 s. It also runs when no
    // icon flew.
    co_await Engine::WaitForSeconds{0.3f};
    co_await Engine::WaitForSeconds{0.1f};
    if (dummyMissionIcon) {
        Engine::Color clear = dummyMissionIcon->color();
        clear.a = 0;
        dummyMissionIcon->SetColor(clear);
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->HideBottomMenuButtons();
    }
    if (HideBannerTween) {
        HideBannerTween->Play();
        // The reference is tested again on each pass because the tween controller may go away
        // while the routine is suspended.
        while (HideBannerTween && HideBannerTween->AnyTweenPlaying()) {
            co_await Engine::NextFrame{};
        }
    }
    OnBannerHideComplete();
}

// The callback runs while the input is still held; the hold is released after it, and the object
// is destroyed last because the callback and the hold are its members.
void NewMissionBannerController::OnBannerHideComplete() {
    if (onBannerHideComplete) {
        onBannerHideComplete();
    }
    hold_.reset();
    Destroy(gameObject());
}
