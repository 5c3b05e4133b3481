/*
 * Builds the details page in code and fills in the fields that the tab, its row tiles and its
 * level-up panel work with. Buttons are tied to their handlers by method name, so the names
 * registered at program start and the ones given to the listeners must agree. Build leaves the
 * page inactive, and the row template, the info button and the panel's messages start out hidden
 * too, each waiting for other code to switch it on.
 */
#include "roster/details/RosterSuperstarDetailsLayout.h"

#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/details/RosterSuperstarDetailStatTileController.h"
#include "roster/details/RosterSuperstarDetailsController.h"
#include "roster/details/RosterSuperstarDetailsMovesTooltip.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;

namespace {

// The constant exists for its initializer, which registers the handlers as the program starts. A
// renamed or new handler needs its text changed both here and where the listener is added, since
// the compiler can't compare the two.
[[maybe_unused]] const bool registered = [] {
    using Tab = RosterSuperstarDetailsController;
    using Tile = RosterSuperstarDetailStatTileController;
    using Engine::Methods::Register;
    Register<Tab>("OnClickXPSliderPlus", &Tab::OnClickXPSliderPlus);
    Register<Tab>("OnClickXPSliderMinus", &Tab::OnClickXPSliderMinus);
    Register<Tab>("OnClickMax", &Tab::OnClickMax);
    Register<Tab>("OnClickLevelUp", &Tab::OnClickLevelUp);
    Register<Tab>("OnClickGetMore", &Tab::OnClickGetMore);
    Register<Tile>("OnClickInfo", &Tile::OnClickInfo);
    return true;
}();

// Reading each position as a centre, the value spans 50 to 250, the gain 250 to 410 and the info
// button 410 to 470. They touch without overlapping, so widening one means moving its neighbours.
RosterSuperstarDetailStatTileController* StatTileTemplate(Engine::Transform* parent) {
    Engine::GameObject* row = Box("StatTile", parent, {0, 0}, {960, 50});
    auto* tile = row->AddComponent<RosterSuperstarDetailStatTileController>();
    tile->icon.Reset(Paint(Box("Icon", row->transform(), {-450, 0}, {44, 44}), Engine::Color::white()));
    // It waits for the row's stat to give it its picture.
    tile->icon->SetEnabled(false);
    tile->title.Reset(Label(Box("Title", row->transform(), {-250, 0}, {340, 50}), "", 30));
    tile->value.Reset(Label(Box("Value", row->transform(), {150, 0}, {200, 50}), "", 30));
    tile->updateValue.Reset(Label(Box("Gain", row->transform(), {330, 0}, {160, 50}), "", 30));
    // The value swells and settles as its count-up ends.
    tile->pulseGreenTween.Reset(
        Scale(tile->value->gameObject(), row->transform(), "PulseGreen", 1.25f, 1.0f, 0.2f));
    Engine::Button* info = MakeButton("Info", row->transform(), {440, 0}, {60, 50}, "i");
    info->onClick.AddPersistentListener(tile, "OnClickInfo");
    tile->infoButton.Reset(info->gameObject());
    info->gameObject()->SetActive(false);
    // Keeps the template itself out of sight. Copies start inactive as well, and the tab activates
    // each one it uses.
    row->SetActive(false);
    return tile;
}

} // namespace

namespace RosterSuperstarDetailsLayout {

RosterSuperstarDetailsController* Build(Engine::Transform* parent) {
    // Opaque, and as wide as the hub's racer arrows: the page stands over the hub's stat rows,
    // flyouts and arrows, none of which may show through or beside it.
    // The area the page fills (it stretches over it every frame).
    Engine::GameObject* area = Box("DetailsArea", parent, {0, -180}, {1060, 1080});
    // The page is a child of its own area because the tab's Update stretches it over its parent;
    // placed directly under the outer parent it would take that size instead.
    Engine::GameObject* page = Box("DetailsPage", area->transform(), {0, 0}, {1060, 1080});
    Paint(page, Engine::Color(0.1f, 0.12f, 0.2f, 1.0f));
    auto* tab = page->AddComponent<RosterSuperstarDetailsController>();
    Engine::Transform* p = page->transform();

    Engine::GameObject* rows = Box("StatRows", p, {0, 220}, {980, 620});
    auto* column = rows->AddComponent<Engine::VerticalLayoutGroup>();
    // Rows keep their own 960 by 50 instead of being sized by the column. Eight of them take 400
    // of the 620 height, which leaves 220 for trainer skills, before any spacing.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    tab->statTileGroup.Reset(rows->transform());
    // The template hangs on the page, not in the row group: Setup destroys all children of that
    // group before it copies the template.
    tab->StatTilePrefab.Reset(StatTileTemplate(p));
    tab->movesToolTipPrefab.Reset(RosterSuperstarDetailsMovesTooltip::Template());
    tab->BannerAttachPoint.Reset(Box("BannerAttach", p, {0, 300}, {900, 160}));
    tab->arrowSound = Engine::AudioClip::Named("SFX_Roster_StatsCountUp");
    tab->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);

    // A reference, so the fields set below are those of the tab's own panel; a copy would leave
    // the tab's panel unfilled.
    LevelUpPanel& panel = tab->panel;
    panel.val_SelectedLevelCount.Reset(Label(Box("SelectedLevel", p, {-80, -150}, {160, 60}), "", 44));
    panel.val_MaxLevelCount.Reset(Label(Box("MaxLevel", p, {80, -150}, {160, 60}), "", 44));
    Engine::GameObject* buttons = Box("ButtonBlock", p, {0, -250}, {980, 100});
    panel.ButtonBlock.Reset(buttons);
    // The name passed as method must be one registered above for the tab.
    auto button = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size, const std::string& text,
                      const char* method) {
        Engine::Button* b = MakeButton(name, buttons->transform(), at, size, text);
        b->onClick.AddPersistentListener(tab, method);
        return b;
    };
    panel.MinusButton.Reset(button("Minus", {-400, 0}, {120, 90}, "-", "OnClickXPSliderMinus"));
    panel.PlusButton.Reset(button("Plus", {-260, 0}, {120, 90}, "+", "OnClickXPSliderPlus"));
    Engine::Button* max = button("Max", {0, 0}, {300, 90}, "", "OnClickMax");
    panel.MaxButton.Reset(max);
    panel.MaxButtonLabel.Reset(max->GetComponentInChildren<Engine::TextLabel>(true));
    panel.LevelUpButton.Reset(
        button("LevelUp", {330, 0}, {300, 90}, OrvCore::OrvLocalization::Get("!!BUTTON_LEVELUP"), "OnClickLevelUp"));
    // The get-more button, which the panel keeps hidden.
    Engine::Button* getMore = button("GetMore", {330, 0}, {300, 90}, "Get more", "OnClickGetMore");
    // It has the same place and size as the level-up button, so the two would cover each other if
    // both were shown.
    getMore->gameObject()->SetActive(false);
    panel.GetMoreButton.Reset(getMore->gameObject());
    Engine::GameObject* costs = Box("CostBlock", p, {0, -370}, {980, 100});
    auto* row = costs->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    panel.CostBlock.Reset(costs);
    panel.CostGrid.Reset(costs->transform());
    panel.CostPrefab.Reset(LevelUpPanel::CostTileTemplate(p));
    Engine::GameObject* cant = Box("CantLevel", p, {0, -300}, {980, 80});
    panel.cantLevelText.Reset(Label(cant, "", 34));
    // This message and the maximum-level one share one spot and reach into both the button and the
    // cost block, so both start hidden.
    cant->SetActive(false);
    panel.cantLevelMessage.Reset(cant);
    Engine::GameObject* maxed = Box("LevelMax", p, {0, -300}, {980, 80});
    Label(maxed, OrvCore::OrvLocalization::Get("!!MAX"), 40);
    maxed->SetActive(false);
    panel.levelMaxObj.Reset(maxed);
    page->SetActive(false);
    return tab;
}

} // namespace RosterSuperstarDetailsLayout
