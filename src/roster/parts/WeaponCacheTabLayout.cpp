// The part cache page's template: the focused part's name, the slot count and the warning over a
// grid of part tiles, and the buttons of its modes.
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "ui/screens/ScreenLayout.h"

using namespace ScreenLayout;

namespace {

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    using Tab = WeaponCacheTabController;
    Register<Tab>("OnTapImprove", &Tab::OnTapImprove);
    Register<Tab>("OnTapCompare", &Tab::OnTapCompare);
    Register<Tab>("OnTapEquip", &Tab::OnTapEquip);
    Register<Tab>("OnTapDrop", &Tab::OnTapDrop);
    Register<Tab>("OnTapFavorite", &Tab::OnTapFavorite);
    Register<Tab>("OnTapCancelImprove", &Tab::OnTapCancelImprove);
    Register<Tab>("OnTapCancelCompare", &Tab::OnTapCancelCompare);
    Register<Tab>("OnTapCancelEquip", &Tab::OnTapCancelEquip);
    Register<Tab>("OnTapClose", &Tab::OnTapClose);
    Register<Tab>("OnTapGetMore", &Tab::OnTapGetMore);
    Register<Tab>("OnTapImproveProceed", &Tab::OnTapImproveProceed);
    return true;
}();

Engine::TextLabel* Text(Engine::GameObject* parent, const std::string& name, Engine::Vector2 center,
                        Engine::Vector2 size, int fontSize) {
    return Label(Box(name, parent->transform(), center, size), "", fontSize);
}

} // namespace

namespace WeaponCacheTabLayout {

Engine::GameObject* BuildPage() {
    Engine::GameObject* root = Box("RosterWeapons", nullptr, {0, 0}, {1040, 1400});
    auto* tab = root->AddComponent<WeaponCacheTabController>();
    Paint(Fill("Background", root->transform()), Engine::Color(0.08f, 0.1f, 0.16f));
    tab->val_WeaponName.Reset(Text(root, "WeaponName", {-200, 640}, {600, 60}, 34));
    tab->val_SlotCount.Reset(Text(root, "SlotCount", {380, 640}, {260, 60}, 30));
    Engine::GameObject* warning = Box("WarningMessageBlock", root->transform(), {0, 570}, {1000, 60});
    Paint(warning, Engine::Color(0.5f, 0.1f, 0.1f));
    tab->val_Warning.Reset(Label(warning, "", 26));
    warning->SetActive(false);
    tab->WarningMessageBlock.Reset(warning);
    Engine::GameObject* grid = Box("WeaponGrid", root->transform(), {0, 0}, {1000, 1000});
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    layout->SetCellSize({110, 110});
    tab->tileGrid.Reset(grid);
    // Above the improve row and clear of the bottom menu, which covers the page's last 200 units.
    Engine::GameObject* bar = Box("ButtonBarBlock", root->transform(), {0, -430}, {1040, 100});
    KeyButton("Equip", bar->transform(), {-420, 0}, {180, 80}, "!!WEAPON_BUTTON_EQUIP", tab, "OnTapEquip");
    KeyButton("Improve", bar->transform(), {-220, 0}, {180, 80}, "!!WEAPON_BUTTON_IMPROVE", tab, "OnTapImprove");
    KeyButton("Compare", bar->transform(), {-20, 0}, {180, 80}, "!!WEAPON_BUTTON_COMPARE", tab, "OnTapCompare");
    KeyButton("Drop", bar->transform(), {180, 0}, {160, 80}, "!!WEAPON_BUTTON_DROP", tab, "OnTapDrop");
    KeyButton("Favorite", bar->transform(), {350, 0}, {120, 80}, "!!WEAPON_BUTTON_FAVORITE", tab, "OnTapFavorite");
    Engine::GameObject* improve = Box("ImproveBlock", root->transform(), {0, -520}, {1040, 100});
    KeyButton("Proceed", improve->transform(), {200, 0}, {260, 80}, "!!WEAPON_IMPROVE", tab, "OnTapImproveProceed");
    KeyButton("CancelImprove", improve->transform(), {-200, 0}, {260, 80}, "!!BUTTON_CANCEL", tab, "OnTapCancelImprove");
    KeyButton("weaponButton_Corner", root->transform(), {420, -540}, {180, 70}, "!!WEAPON_GET_MORE", tab, "OnTapGetMore");
    KeyButton("Close", root->transform(), {470, 690}, {80, 60}, "!!BUTTON_CLOSE", tab, "OnTapClose");
    return root;
}

} // namespace WeaponCacheTabLayout
