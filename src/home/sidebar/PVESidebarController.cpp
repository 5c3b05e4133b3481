/*
 * Builds the side bar's object tree in code, registers it as a template under a short name, and
 * drives it once it is pushed. A push rebuilds the column of links, places it for the current
 * fight-club state and plays the intro before the base screen's own push runs. Clicks, popup
 * closes and reward queries are handed on to the column or to the separately placed button.
 */
#include "home/sidebar/PVESidebarController.h"

#include "campaign/CampaignFeatureHooks.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "home/sidebar/SidebarLinkButton.h"
#include "home/sidebar/SidebarLinksColumn.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PVESidebarController>("OnClickSidebarLink", &PVESidebarController::OnClickSidebarLink);
    return true;
}();

// Wires the references that the other methods use, so a new child needs its Reset here. The placed
// button hangs under the root and not under the offset object, so UpdateOffset does not move it.
Engine::GameObject* Build() {
    Engine::GameObject* root = ScreenRoot("PVESidebar", 25);
    auto* screen = root->AddComponent<PVESidebarController>();
    Engine::GameObject* place = Box("SidebarPlace", root->transform(), {420, -390}, {220, 100});
    // Sits at zero inside SidebarPlace, which carries the real position. UpdateOffset can
    // therefore write 0 or the fight-club offset without knowing where the column stands.
    Engine::GameObject* offset = Box("SidebarOffset", place->transform(), {0, 0}, {220, 100});
    screen->SidebarOffset.Reset(offset);
    auto* column = Box("SidebarLinks", offset->transform(), {0, 0}, {220, 100})->AddComponent<SidebarLinksColumn>();
    column->location = SidebarLinkLocation::Map;
    column->type = SidebarLinkType::All;
    column->maxVisible = 3;
    column->spacing = 110;
    column->sidebarSparkleDelay = 0.5f;
    screen->SidebarLinkParent.Reset(column);
    // The last argument must match the name registered above, since the click finds its method by
    // that string.
    Engine::Button* placed =
        KeyButton("SidebarLink", root->transform(), {-420, -390}, {220, 100}, "", screen, "OnClickSidebarLink");
    screen->sidebarLinkButton.Reset(placed->gameObject()->AddComponent<SidebarLinkButton>());
    screen->sidebarLinkButton->button.Reset(placed);
    screen->IntroTween.Reset(Fade(offset, root->transform(), "Intro", true, 0.2f, false));
    screen->IntroTween->ResetOnPlay = true;
    return root;
}

} // namespace

// Calling this again changes nothing: the template is registered once, and try_emplace keeps a
// path already listed under the short name.
void PVESidebarController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, Build);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}

void PVESidebarController::Setup() {
    if (sidebarLinkButton) {
        sidebarLinkButton->Root()->SetActive(false);
    }
}

Engine::Routine PVESidebarController::PushRoutine(InfoPtr info) {
    // Comes before the base push, so the column is already filled and placed when that begins.
    Init();
    co_await UIScreen::PushRoutine(std::move(info));
}

Engine::Routine PVESidebarController::PopRoutine() {
    co_await UIScreen::PopRoutine();
}

void PVESidebarController::Init() {
    if (SidebarLinkParent) {
        SidebarLinkParent->Rebuild();
    }
    UpdateOffset();
    if (IntroTween) {
        IntroTween->Play();
    }
}

// Reads the lineup's state at the moment of the call and does not follow it; a change while the
// screen is up shows after another call.
void PVESidebarController::UpdateOffset() {
    if (!SidebarOffset) {
        return;
    }
    CampaignFeatureHooks::EnsureInstalled();
    const bool lineupUp = CampaignFeatureHooks::fightClubLineupShown && CampaignFeatureHooks::fightClubLineupShown();
    // The position is set, not added to, so repeated calls do not pile up: y is -28 with the
    // lineup up, and 0 without it or when no hook is installed.
    SidebarOffset->transform()->SetLocalPosition({0, lineupUp ? kFightClubOffset : 0, 0});
}

// Both receive the click: the placed button opens its link first, then the column does its own
// handling.
void PVESidebarController::OnClickSidebarLink() {
    if (sidebarLinkButton) {
        sidebarLinkButton->OpenUriLink();
    }
    if (SidebarLinkParent) {
        SidebarLinkParent->OnClickSidebarLink();
    }
}

void PVESidebarController::ResetLinkData() {
    if (sidebarLinkButton) {
        sidebarLinkButton->ForceDataReset();
    }
}

void PVESidebarController::OnPopupClose() {
    if (SidebarLinkParent) {
        SidebarLinkParent->OnPopupClose();
    }
}

int PVESidebarController::RewardAmount() const {
    return SidebarLinkParent ? SidebarLinkParent->rewardAmount : 0;
}
