// The template of the soft ads-permission prompt: the explanation and the accept and decline
// buttons.
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "services/AdsPermissionsSoftController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"

namespace {

using namespace ScreenLayout;
using Screen = AdsPermissionsSoftController;

constexpr const char* kTemplatePath = "UI/Screens/frontEnd_ads_permissions_popup";

// Runs during static initialisation, so the handler names are registered without an explicit call.
// The strings must match those given to the Accept and Reject buttons in BuildPopup.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnTapAccept", &Screen::OnTapAccept);
    Register<Screen>("OnTapReject", &Screen::OnTapReject);
    return true;
}();

Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("AdsPermissionsPopup", 12);
    Paint(Fill("Background", root->transform()), Engine::Color(0, 0, 0, 0.6f));
    // Added before the buttons, because each of them is given this pointer along with its handler
    // name.
    auto* screen = root->AddComponent<Screen>();
    Engine::GameObject* panel = Box("Panel", root->transform(), {0, 0}, {900, 700});
    Paint(panel, Engine::Color(0.12f, 0.13f, 0.2f));
    Engine::Transform* p = panel->transform();
    KeyLabel(Box("Body", p, {0, 120}, {820, 360}), "!!ADS_PERMISSIONS_BODY", 34);
    KeyButton("Accept", p, {-200, -240}, {340, 110}, "!!ADS_PERMISSIONS_ACCEPT", screen, "OnTapAccept");
    KeyButton("Reject", p, {200, -240}, {340, 110}, "!!ADS_PERMISSIONS_REJECT", screen, "OnTapReject");
    return root;
}

} // namespace

// A repeated call changes nothing: a registered template is kept, and try_emplace leaves an
// existing path for the short name alone. BuildPopup is handed over as a function, not called
// here.
void AdsPermissionsSoftController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kScreenShortName, kTemplatePath);
}
