// The template of the lineups popup: the two team tiles side by side (the opponent's on the
// left), each with its name, ratings, formation tile, boosts and players, and the edit button.
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/RosterLayouts.h"
#include "teams/screens/LineupsPopup.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"

namespace {

using namespace ScreenLayout;
using Screen = LineupsPopup;

// Only the side effect of this initialiser matters: it runs during static initialisation and ties
// method names to handlers. The builders below attach listeners by the same strings, so renaming
// one means changing both places.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnClickEditTeams", &Screen::OnClickEditTeams);
    Register<LineupsTeamTile>("OnClickRPS", &LineupsTeamTile::OnClickRPS);
    Register<LineupsTeamTile>("OnClickOVR", &LineupsTeamTile::OnClickOVR);
    return true;
}();

// The box carries position and size and the label is put on it, so the returned label's game
// object is what gets placed.
Engine::TextLabel* LabelAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                           int fontSize, const std::string& text = "") {
    return Label(Box(name, parent, at, size), text, fontSize);
}

// Builds the tile and stores its parts in the LineupsTeamTile fields, which Populate later fills.
// A part that is not wired here stays unknown to that code.
Engine::GameObject* BuildTeamTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("LineupsTeamTile", parent, {0, 0}, {500, 1100});
    Paint(root, Engine::Color(0.12f, 0.13f, 0.2f));
    auto* tile = root->AddComponent<LineupsTeamTile>();
    Engine::Transform* t = root->transform();
    tile->val_UserName.Reset(LabelAt("UserName", t, {0, 510}, {480, 50}, 32));
    tile->val_TeamCode.Reset(LabelAt("TeamCode", t, {0, 460}, {480, 40}, 26));
    // The button has no caption of its own, because the rating label inside it serves as one.
    Engine::Button* ovr = MakeButton("OVR", t, {-150, 390}, {160, 80}, "");
    ovr->onClick.AddPersistentListener(tile, "OnClickOVR");
    tile->OVRStat.StatValue.Reset(LabelAt("Value", ovr->transform(), {0, 0}, {150, 70}, 40));
    LabelAt("OffenseName", t, {40, 410}, {120, 36}, 24, "OFF");
    tile->OffenseStat.StatValue.Reset(LabelAt("Offense", t, {170, 410}, {120, 36}, 28));
    LabelAt("DefenseName", t, {40, 370}, {120, 36}, 24, "DEF");
    tile->DefenseStat.StatValue.Reset(LabelAt("Defense", t, {170, 370}, {120, 36}, 28));
    Engine::Button* rps = MakeButton("RPS", t, {200, 300}, {70, 60}, "");
    rps->onClick.AddPersistentListener(tile, "OnClickRPS");
    Engine::GameObject* arrow = LabelAt("Advantage", rps->transform(), {0, 0}, {60, 50}, 32, "^")->gameObject();
    // The arrow starts hidden and is kept as a game object, so showing the advantage is a matter
    // of activating it.
    arrow->SetActive(false);
    tile->rpsArrow.Reset(arrow);

    Engine::GameObject* formation = FormationTile::BuildTemplate(t);
    // The formation template brings its own position, which is overridden here. The cast result is
    // used directly, so the template's transform must be a RectTransform.
    dynamic_cast<Engine::RectTransform*>(formation->transform())->SetAnchoredPosition({-40, 160});
    tile->formationTile.Reset(formation->GetComponent<FormationTile>());

    tile->val_Boosts.Reset(LabelAt("Boosts", t, {0, -60}, {480, 120}, 22));
    Engine::GameObject* grid = Box("Players", t, {0, -330}, {480, 400});
    auto* layout = grid->AddComponent<Engine::VerticalLayoutGroup>();
    (void)layout;
    tile->tileGrid.Reset(grid);
    Engine::GameObject* player = RosterLayouts::BuildCard();
    // The card template hangs under the tile, not under the Players grid, and is inactive. The
    // grid therefore holds only the copies that Populate makes from it.
    player->transform()->SetParent(t, false);
    player->SetActive(false);
    tile->tilePrefab.Reset(player);
    // The OVR flyout slides in beside the rating and out again.
    Engine::GameObject* flyout = Box("OVRFlyout", t, {-150, 300}, {300, 120});
    // Both fades act on the same flyout; OnClickOVR picks one according to whether the flyout is
    // open.
    tile->showOVRTween.Reset(Fade(flyout, t, "ShowOVR", true, 0.2f, false));
    tile->hideOVRTween.Reset(Fade(flyout, t, "HideOVR", false, 0.2f, false));
    return root;
}

Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("Lineups", 25);
    Paint(Fill("Background", root->transform()), Engine::Color(0.06f, 0.07f, 0.1f, 0.96f));
    auto* screen = root->AddComponent<Screen>();
    Engine::Transform* top = root->transform();
    Engine::GameObject* grid = Box("Teams", top, {0, -20}, {1040, 1120});
    auto* layout = grid->AddComponent<Engine::HorizontalLayoutGroup>();
    // Two tiles 500 wide and this gap take 1020 of the grid's 1040 units.
    layout->SetSpacing(20);
    screen->teamsGrid.Reset(grid);
    Engine::GameObject* tile = BuildTeamTile(top);
    // The tile template stays inactive outside the grid, so the layout group arranges just the two
    // copies made by the popup.
    tile->SetActive(false);
    screen->teamTilePrefab.Reset(tile);
    KeyButton("Edit", top, {0, -680}, {420, 96}, "!!LINEUPS_EDIT_TEAMS", screen, "OnClickEditTeams");
    return root;
}

} // namespace

// Repeated calls do no harm: a template already registered is kept, and try_emplace leaves an
// existing path alone. BuildPopup is handed over as a function and is not called here.
void LineupsPopup::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}
