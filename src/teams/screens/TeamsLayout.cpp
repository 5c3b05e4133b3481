// The template of the teams screen: the ratings and the formation's name on top, the court with
// one tile per slot, the team selector, the boosts ring and count, the display tabs and, over the
// lower half, the character list, the formation list and the jersey flyout.
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/inventory/RosterSortBar.h"
#include "teams/LinkBonusController.h"
#include "teams/screens/FormationTile.h"
#include "teams/screens/TeamsCharacterTile.h"
#include "teams/screens/TeamsController.h"
#include "teams/screens/TeamsSelectorWidget.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace ScreenLayout;
using Screen = TeamsController;

// Runs once while the program's static data is set up, before any button can be tapped. The
// constant's value is not used; it exists so that its initializer runs. The strings registered
// here are the ones the listeners below name, so a renamed handler must change in both places,
// since the compiler does not check the strings.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnClickDone", &Screen::OnClickDone);
    Register<Screen>("OnClickClose", &Screen::OnClickClose);
    Register<Screen>("OnClickChangeFormation", &Screen::OnClickChangeFormation);
    Register<Screen>("OnClickJerseys", &Screen::OnClickJerseys);
    Register<Screen>("OnClickBoostsInfo", &Screen::OnClickBoostsInfo);
    Register<Screen>("OnClickBoostOnlyToggle", &Screen::OnClickBoostOnlyToggle);
    Register<Screen>("OnClickRPS", &Screen::OnClickRPS);
    Register<Screen>("OnClickSelectCharacter", &Screen::OnClickSelectCharacter);
    Register<Screen>("OnClickSelectFormation", &Screen::OnClickSelectFormation);
    Register<Screen>("OnClickSelectJersey", &Screen::OnClickSelectJersey);
    Register<Screen>("OnClickUnlockJersey", &Screen::OnClickUnlockJersey);
    Register<Screen>("OnClickZoneToggle", &Screen::OnClickZoneToggle);
    // The handler behind the tabs takes an index, which a listener made from only a target and a
    // name cannot carry. So each tab gets its own name with the index captured: "TeamsDisplayTab2"
    // calls OnClickChangeDisplayMode(2). The bound of 4 must match the tab loop in BuildScreen.
    for (int tab = 0; tab < 4; ++tab) {
        Engine::Methods::RegisterInvoker("TeamsDisplayTab" + std::to_string(tab), [tab](Engine::Component& c, const std::any&) {
            // An invoker receives a plain component, so the type is tested here; a component that
            // is not a teams screen gives false and nothing is called.
            if (auto* screen = dynamic_cast<Screen*>(&c)) {
                screen->OnClickChangeDisplayMode(tab);
                return true;
            }
            return false;
        });
    }
    // Two tile types register the same name "OnClickTile", each for its own class; the listener's
    // target decides which of them is meant.
    Register<TeamsCharacterTile>("OnClickTile", &TeamsCharacterTile::OnClickTile);
    Register<TeamsCharacterTile>("OnClickDetails", &TeamsCharacterTile::OnClickDetails);
    Register<FormationTile>("OnClickTile", &FormationTile::OnClickTile);
    Register<TeamsSelectorWidget>("OnClickNextTeam", &TeamsSelectorWidget::OnClickNextTeam);
    Register<TeamsSelectorWidget>("OnClickPrevTeam", &TeamsSelectorWidget::OnClickPrevTeam);
    return true;
}();

const Engine::Color kPanel(0.12f, 0.13f, 0.2f);
// Shared by the big court and the small map slate on each formation tile, so that both keep the
// same look.
const Engine::Color kCourt(0.72f, 0.52f, 0.32f);

// A box with a label in it. Most callers leave the text empty because the screen fills it at run
// time; those that need the object rather than the label take gameObject() from the result.
Engine::TextLabel* LabelAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                           int fontSize, const std::string& text = "") {
    return Label(Box(name, parent, at, size), text, fontSize);
}

// By method name, so that the object made from the template answers, not the template.
Engine::Button* ButtonAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                         const std::string& text, Engine::Object* target, const char* method) {
    Engine::Button* button = MakeButton(name, parent, at, size, text);
    // The name must be one that is registered for the target's class; a tap finds the handler
    // through that string and not through a function pointer.
    button->onClick.AddPersistentListener(target, method);
    return button;
}

// Returns its argument, so that a part can be built, switched off and stored in one expression.
// Only the object itself is switched off; its children keep their own state and appear with it.
Engine::GameObject* Hidden(Engine::GameObject* go) {
    go->SetActive(false);
    return go;
}

// One fade over several parts at once (the three flyouts share their show and hide). It holds the
// input lock while it plays, so that nothing is tapped in a half-shown flyout.
UITweenController* FadeAll(const std::vector<Engine::GameObject*>& parts, Engine::Transform* holderParent,
                           const std::string& name, bool show, float duration) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    // Only the flyout that is open fades; the others stay off.
    controller->EnableOnPlayIfDisabled = false;
    for (Engine::GameObject* part : parts) {
        // A fade needs a canvas group to change the alpha of a part and its children together. The
        // show and the hide fade cover the same flyouts, so the second call has to find the group
        // that the first one added instead of adding another.
        part->GetOrAddComponent<Engine::CanvasGroup>();
        auto* tween = holder->AddComponent<TweenAlpha>();
        tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
        tween->duration = duration;
        // The two directions mirror each other: showing runs the alpha from 0 to 1, hiding from 1
        // to 0, so the end of one is the start of the other.
        tween->from = show ? 0.0f : 1.0f;
        tween->to = show ? 1.0f : 0.0f;
    }
    // Has to come after the loop: a group woken earlier would have collected none of the tweens
    // added in it.
    holder->SetActive(true);
    return controller;
}

// The pulse of a boost segment: its copies are pointed at their segments by the screen.
UITweenController* SegmentPulse(Engine::Transform* parent) {
    Engine::GameObject* holder = Engine::GameObject::Create("SegmentPulse", parent);
    // Unlike the holder in FadeAll, this one is left switched off, since it serves only as the
    // source of copies and has no target of its own.
    holder->SetActive(false);
    auto* group = holder->AddComponent<UITweenController>();
    // The pulse goes on for as long as a segment is marked, so it must not hold the input lock as
    // the flyout fades do; otherwise the open character list could not be tapped.
    group->DisableInput = false;
    auto* pulse = holder->AddComponent<TweenAlpha>();
    // Ping-pong runs the fade forward and then backward: 0.5 seconds down to 0.3 and 0.5 seconds
    // back to full, so one whole beat takes a second.
    pulse->style = UITweener::Style::PingPong;
    pulse->duration = 0.5f;
    pulse->from = 1.0f;
    pulse->to = 0.3f;
    return group;
}

// A character tile: portrait, rating, position, efficiency and points, the markers and the
// details button.
Engine::GameObject* BuildCharacterTile(Engine::Transform* parent, const std::string& name, Engine::Vector2 size) {
    // Positions are measured from the tile's centre and derived from size, so the same code builds
    // the 150 by 180 court tile and the 170 by 200 list tile. Parts added later are drawn over
    // earlier ones.
    Engine::GameObject* root = Box(name, parent, {0, 0}, size);
    auto* tile = root->AddComponent<TeamsCharacterTile>();
    Engine::Transform* t = root->transform();
    // The marker lies just outside the tile: with a height of 180 its centre is at -96 and it
    // covers -101 to -91, one unit below the tile's edge at -90. The selected marker mirrors it
    // above the top edge.
    Engine::GameObject* current = Hidden(Box("CurrentSlot", t, {0, -size.y / 2 - 6}, {size.x, 10}));
    Paint(current, Engine::Color(1, 0.85f, 0.2f))->raycastTarget = false;
    tile->currentSlotArt.Reset(current);
    Engine::GameObject* selected = Hidden(Box("Selected", t, {0, size.y / 2 + 6}, {size.x, 10}));
    Paint(selected, Engine::Color(0.3f, 0.8f, 1))->raycastTarget = false;
    tile->selectedArt.Reset(selected);
    // The root's image keeps its raycast target, unlike the decoration on top of it, because it is
    // the surface that catches taps for the button added next.
    Paint(root, Engine::Color(0.2f, 0.22f, 0.32f));
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickTile");
    // A new tile starts as an empty slot: this root with its plus is on and the filled root is
    // off. The two cover the same area, so they have to be switched as a pair.
    Engine::GameObject* empty = Box("EmptyRoot", t, {0, 0}, size);
    tile->emptyRoot.Reset(empty);
    Label(Box("Plus", empty->transform(), {0, 10}, {size.x, 60}), "+", 56)->raycastTarget = false;
    Engine::GameObject* filled = Hidden(Box("FilledRoot", t, {0, 0}, size));
    tile->filledRoot.Reset(filled);
    Engine::Image* portrait = Paint(Box("Portrait", filled->transform(), {0, 14}, {size.x - 20, size.y - 70}),
                                    Engine::Color(0.85f, 0.85f, 0.9f));
    portrait->raycastTarget = false;
    tile->img_Portrait.Reset(portrait);
    Engine::GameObject* ovr = Box("OVRRoot", filled->transform(), {-size.x / 2 + 30, size.y / 2 - 22}, {56, 40});
    tile->ovrRoot.Reset(ovr);
    tile->val_OVR.Reset(Label(Fill("OVR", ovr->transform()), "", 26));
    // Both arrows occupy the same place beside the rating and start hidden; showing one means
    // hiding the other. They are children of the rating's root and disappear with it.
    tile->arrow_Buff.Reset(Hidden(LabelAt("Buff", ovr->transform(), {36, 0}, {24, 30}, 22, "^")->gameObject()));
    tile->arrow_Debuff.Reset(Hidden(LabelAt("Debuff", ovr->transform(), {36, 0}, {24, 30}, 22, "v")->gameObject()));
    tile->val_Name.Reset(LabelAt("Name", filled->transform(), {0, -size.y / 2 + 46}, {size.x, 30}, 20));
    // Hangs under the tile and not under the filled root, so the position and the zone chip can
    // stay visible while the slot has no character.
    Engine::GameObject* info = Box("InformationRoot", t, {0, -size.y / 2 + 16}, {size.x, 32});
    tile->informationRoot.Reset(info);
    // The row is split in halves: with a width of 150 the position is centred at -37.5 and the
    // chip at 37.5, each 75 wide.
    Engine::GameObject* position = Box("PositionRoot", info->transform(), {-size.x / 4, 0}, {size.x / 2, 32});
    tile->positionRoot.Reset(position);
    tile->val_Position.Reset(Label(Fill("Position", position->transform()), "", 22));
    Engine::GameObject* zone = Box("AbilityZoneRoot", info->transform(), {size.x / 4, 0}, {size.x / 2, 32});
    tile->abilityZoneRoot.Reset(zone);
    // The image starts with the tint the tile component holds by default; the sprite set further
    // down gives it the plate that this tint multiplies.
    tile->abilityZoneImage.Reset(Paint(zone, tile->abilityZoneTint));
    // The chip's art: a pale slate plate that the white tint shows as it is and the efficiency
    // colours tint.
    auto chip = Engine::Sprite::Create("TeamsZoneChip", {size.x / 2, 32});
    chip->color = Engine::Color(0.72f, 0.76f, 0.85f);
    chip->colorGiven = true;
    tile->abilityZoneImage->SetSprite(std::move(chip));
    // The efficiency and the points fill the same chip, so text in both at once would overlap.
    tile->val_ZoneEfficiency.Reset(Label(Fill("ZoneEfficiency", zone->transform()), "", 22));
    tile->val_Points.Reset(Label(Fill("Points", zone->transform()), "", 22));
    // Takes the same half of the row as the zone chip and starts hidden; it is meant to stand in
    // the chip's place, not beside it.
    tile->phaseRoot.Reset(Hidden(Box("PhaseRoot", info->transform(), {size.x / 4, 0}, {size.x / 2, 32})));
    tile->offensePhaseArrow.Reset(LabelAt("Offense", tile->phaseRoot->transform(), {-16, 0}, {30, 30}, 22, "O")->gameObject());
    tile->defensePhaseArrow.Reset(LabelAt("Defense", tile->phaseRoot->transform(), {16, 0}, {30, 30}, 22, "D")->gameObject());
    Engine::GameObject* turn = Hidden(Box("TurnOrderRoot", t, {0, size.y / 2 - 20}, {size.x, 36}));
    tile->turnOrderRoot.Reset(turn);
    tile->val_Turn.Reset(Label(Fill("Turn", turn->transform()), "", 24));
    // The labels and the zone map below use the same strip under the tile and both start hidden,
    // so at most one of them should be on at a time.
    tile->labelsRoot.Reset(Hidden(Box("LabelsRoot", t, {0, -size.y / 2 - 18}, {size.x, 30})));
    tile->labelsGrid.Reset(Fill("LabelsGrid", tile->labelsRoot->transform()));
    tile->labelsGrid->AddComponent<Engine::HorizontalLayoutGroup>();
    // The label template is a child of the tile and not of the grid, so the grid starts empty and
    // its layout has no template to make room for.
    Engine::GameObject* label = Hidden(Box("LabelPrefab", t, {0, 0}, {80, 26}));
    Label(Fill("Text", label->transform()), "", 18);
    tile->labelPrefab.Reset(label);
    tile->zoneMapRoot.Reset(Hidden(Box("ZoneMapRoot", t, {0, -size.y / 2 - 18}, {size.x, 30})));
    // The zone map: ten fills in a row, post to perimeter.
    const float fillWidth = size.x / 10.0f;
    // With a width of 150 each fill gets 15 units: zone 0 is centred at -67.5 and zone 9 at 67.5,
    // drawn 13 wide to leave a gap of 2. The fills are stored in this order, so an index into
    // zoneFillImages is the zone's number. Inside the loop the name zone means this counter and
    // not the chip object above.
    for (int zone = 0; zone < 10; ++zone) {
        Engine::Image* fill =
            Paint(Box("ZoneFill" + std::to_string(zone), tile->zoneMapRoot->transform(),
                      {-size.x / 2 + fillWidth * (float(zone) + 0.5f), 0}, {fillWidth - 2, 26}),
                  Engine::Color(1, 1, 1));
        fill->raycastTarget = false;
        tile->zoneFillImages.emplace_back(fill);
    }
    // A strip in the class colour along the tile's top.
    Engine::Image* colour = Paint(Box("ClassColour", filled->transform(), {0, size.y / 2 - 3}, {size.x, 6}),
                                  Engine::Color(1, 1, 1));
    colour->raycastTarget = false;
    tile->colorizer.Reset(colour);
    // Sits flush in the tile's upper right corner and carries its own button over the tile's, so
    // that a tap there leads to OnClickDetails and not to OnClickTile.
    Engine::GameObject* details = Hidden(Box("Details", t, {size.x / 2 - 20, size.y / 2 - 20}, {40, 40}));
    tile->detailsButton.Reset(details);
    Engine::Button* detailsButton = MakeButton("DetailsButton", details->transform(), {0, 0}, {40, 40}, "i");
    detailsButton->onClick.AddPersistentListener(tile, "OnClickDetails");
    // A child of the details root, so the upgrade dot can be seen only while the details button is
    // shown as well.
    tile->upgradeBubble.Reset(Hidden(Paint(Box("Upgrade", details->transform(), {16, 16}, {16, 16}),
                                           Engine::Color(0.3f, 0.9f, 0.3f))->gameObject()));
    return root;
}


// Children are placed in cells of a fixed size with gaps of 12, whatever size they were built
// with. The character grid, 1020 wide with cells of 180, fits five in a row (5 * 180 + 4 * 12 =
// 948); the formation grid with cells of 300 fits three (924).
Engine::GameObject* ScrollGrid(const std::string& name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                               Engine::Vector2 cell) {
    Engine::GameObject* grid = Box(name, parent, at, size);
    auto* layout = grid->AddComponent<Engine::GridLayoutGroup>();
    layout->SetCellSize(cell);
    layout->SetSpacing({12, 12});
    return grid;
}

// Builds the whole screen once as a template and stores each part the controller needs in one of
// its references. The order of creation is also the drawing order among siblings, so the panels,
// flyouts and the scrim have to come after what they cover.
Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("Teams", 20);
    Paint(Fill("Background", root->transform()), Engine::Color(0.07f, 0.08f, 0.12f));
    // The component is added before the parts because the buttons below need it as their
    // listener's target and the references are its members.
    auto* screen = root->AddComponent<Screen>();
    Engine::Transform* top = root->transform();
    screen->linkBonusController.Reset(root->AddComponent<LinkBonusController>());
    // The favourite team's colour band and logo.
    Engine::Image* teamArt = Paint(Box("TeamArt", top, {0, 600}, {1080, 20}), kPanel);
    teamArt->raycastTarget = false;
    screen->img_TeamArt.Reset(teamArt);
    // Starts hidden because it has no picture yet; the plain white image would otherwise show as a
    // square until a logo is loaded.
    Engine::Image* logo = Paint(Hidden(Box("TeamLogo", top, {512, 540}, {50, 50})), Engine::Color(1, 1, 1));
    logo->raycastTarget = false;
    screen->img_TeamLogo.Reset(logo);

    // Ratings and the formation, under the title strip.
    screen->val_FormationName.Reset(LabelAt("FormationName", top, {-200, 540}, {560, 60}, 40));
    Engine::TextLabel* counter = nullptr;
    // The advantage counter is a button and a text in one: MakeButton hands back its label through
    // the last argument, and that label becomes val_Counter.
    MakeButton("Counter", top, {300, 540}, {360, 56}, "", &counter)->onClick.AddPersistentListener(screen, "OnClickRPS");
    screen->val_Counter.Reset(counter);
    const char* statNames[] = {"OVR", "OFF", "DEF"};
    // The arrays point at the controller's references so that one loop can build the three
    // columns. Their order must agree with statNames: entry 1 is the offense in all of them.
    Engine::Ref<Engine::TextLabel>* values[] = {&screen->val_OVR, &screen->val_Offense, &screen->val_Defense};
    Engine::Ref<Engine::GameObject>* buffs[] = {&screen->ovrBuff, &screen->offenseBuff, &screen->defenseBuff};
    Engine::Ref<Engine::GameObject>* debuffs[] = {&screen->ovrDebuff, &screen->offenseDebuff, &screen->defenseDebuff};
    for (int i = 0; i < 3; ++i) {
        // Gives -340, 0 and 340; with boxes 300 wide this leaves 40 units between the columns.
        const float x = -340.0f + 340.0f * float(i);
        Engine::GameObject* stat = Box(std::string("Stat") + statNames[i], top, {x, 460}, {300, 80});
        Paint(stat, kPanel)->raycastTarget = false;
        LabelAt("Name", stat->transform(), {-90, 0}, {110, 70}, 30, statNames[i]);
        values[i]->Reset(LabelAt("Value", stat->transform(), {30, 0}, {120, 70}, 44));
        buffs[i]->Reset(Hidden(LabelAt("Buff", stat->transform(), {120, 0}, {40, 60}, 36, "^")->gameObject()));
        debuffs[i]->Reset(Hidden(LabelAt("Debuff", stat->transform(), {120, 0}, {40, 60}, 36, "v")->gameObject()));
    }
    // The change texts stand 80 units right of their column's centre, at 0 + 80 for offense and
    // 340 + 80 for defense. They follow the columns only by these numbers, so moving a column
    // means moving its text too.
    screen->val_OffenseDelta.Reset(LabelAt("OffenseDelta", top, {80, 405}, {120, 36}, 26));
    screen->val_DefenseDelta.Reset(LabelAt("DefenseDelta", top, {420, 405}, {120, 36}, 26));
    // A change shows at once and fades out as it is applied.
    screen->OffenseDeltaResetTween.Reset(
        Fade(screen->val_OffenseDelta->gameObject(), top, "OffenseDeltaReset", true, 0.01f, false));
    screen->DefenseDeltaResetTween.Reset(
        Fade(screen->val_DefenseDelta->gameObject(), top, "DefenseDeltaReset", true, 0.01f, false));
    screen->OffenseDeltaApplyTween.Reset(
        Fade(screen->val_OffenseDelta->gameObject(), top, "OffenseDeltaApply", false, 0.3f, false));
    screen->DefenseDeltaApplyTween.Reset(
        Fade(screen->val_DefenseDelta->gameObject(), top, "DefenseDeltaApply", false, 0.3f, false));

    // The court: slot tiles placed on it by their share of its width and height.
    Engine::GameObject* court = Box("Court", top, {0, 80}, {1000, 560});
    Paint(court, kCourt);
    screen->Court.Reset(court);
    screen->CourtZones.Reset(Hidden(Paint(Fill("CourtZones", court->transform()), Engine::Color(0.2f, 0.4f, 0.9f, 0.2f))->gameObject()));
    // Has exactly the court's place and size, so that swapping the two for a locked formation
    // moves nothing on the screen.
    Engine::GameObject* lockedCourt = Hidden(Box("LockedCourt", top, {0, 80}, {1000, 560}));
    Paint(lockedCourt, Engine::Color(0.3f, 0.3f, 0.32f));
    screen->LockedCourt.Reset(lockedCourt);
    Engine::GameObject* lockedRoot = Hidden(Box("LockedRoot", top, {0, 80}, {900, 200}));
    screen->LockedRoot.Reset(lockedRoot);
    screen->val_LockedRequirement.Reset(Label(Fill("Requirement", lockedRoot->transform()), "", 32));
    // Narrower than the court to leave room for half a tile at the sides: a tile of 150 centred on
    // this box's edge at 420 ends at 495, inside the court's half width of 500. It hangs under the
    // screen and not under the court, so switching the court off does not take the tiles with it.
    Engine::GameObject* tiles = Box("MapTiles", top, {0, 60}, {840, 440});
    screen->MapTileRoot.Reset(tiles);
    screen->ReflectionRoot.Reset(Box("Reflections", top, {0, 80}, {1000, 560}));
    Engine::GameObject* avg = Hidden(Box("AvgEfficiency", top, {380, 350}, {200, 50}));
    Engine::Image* avgBackground = Paint(avg, kPanel);
    avgBackground->raycastTarget = false;
    screen->img_AvgEfficiencyBackground.Reset(avgBackground);
    screen->AvgEfficiencyRoot.Reset(avg);
    screen->val_AvgZoneEfficiency.Reset(Label(Fill("Value", avg->transform()), "", 30));
    Engine::GameObject* turnOrder = Hidden(Box("TurnOrder", top, {0, 80}, {1000, 400}));
    screen->TurnOrderRoot.Reset(turnOrder);
    for (int row = 0; row < 2; ++row) {
        // The rows are centred at 90 and -100; with a height of 180 they cover 0 to 180 and -190
        // to -10, which fits the 400 high root with a gap of 10 between them.
        const float y = 90.0f - 190.0f * float(row);
        screen->TurnOrderRowLines.emplace_back(Hidden(Paint(Box("RowLine" + std::to_string(row), turnOrder->transform(),
                                                                {0, y}, {960, 6}), Engine::Color(1, 1, 1, 0.4f))->gameObject()));
        // Created after its line, so the tiles put into the row are drawn over the line.
        auto* grid = Box("TurnGrid" + std::to_string(row), turnOrder->transform(), {0, y}, {960, 180});
        auto* layout = grid->AddComponent<Engine::HorizontalLayoutGroup>();
        (void)layout;
        screen->TurnOrderGrids.emplace_back(grid);
    }
    // The three texts below share one place in this bar and are each switched on; only the bar is
    // hidden. Before the bar is shown, the ones not wanted must be switched off or they overlap.
    Engine::GameObject* infoBar = Hidden(Box("InformationBar", top, {0, -175}, {1000, 40}));
    screen->InformationBar.Reset(infoBar);
    screen->EfficiencyInfo.Reset(LabelAt("EfficiencyInfo", infoBar->transform(), {0, 0}, {1000, 50}, 24, "")->gameObject());
    screen->SkillLegend.Reset(LabelAt("SkillLegend", infoBar->transform(), {0, 0}, {1000, 50}, 24, "O / D")->gameObject());
    screen->LockedInfo.Reset(LabelAt("LockedInfo", infoBar->transform(), {0, 0}, {1000, 50}, 24, "")->gameObject());

    // The team selector and the row of controls under the court.
    Engine::GameObject* selectorRoot = Box("TeamSelector", top, {0, -255}, {700, 70});
    auto* selector = selectorRoot->AddComponent<TeamsSelectorWidget>();
    screen->teamSelector.Reset(selector);
    // These two buttons answer to the selector widget and not to the screen, so stepping through
    // the teams starts in the widget.
    ButtonAt("Prev", selectorRoot->transform(), {-300, 0}, {90, 64}, "<", selector, "OnClickPrevTeam");
    ButtonAt("Next", selectorRoot->transform(), {300, 0}, {90, 64}, ">", selector, "OnClickNextTeam");
    selector->val_TeamName.Reset(LabelAt("Name", selectorRoot->transform(), {0, 14}, {400, 40}, 30));
    Engine::GameObject* pips = Box("Pips", selectorRoot->transform(), {0, -22}, {400, 22});
    pips->AddComponent<Engine::HorizontalLayoutGroup>();
    selector->PipGrid.Reset(pips);
    // The pip template stays outside the row of pips, so that the row's layout does not count it.
    // Its two looks fill the same square and are told apart by which one is on.
    Engine::GameObject* pip = Hidden(Box("Pip", selectorRoot->transform(), {0, 0}, {20, 20}));
    auto* pipScript = pip->AddComponent<TeamSelectorPip>();
    pipScript->SelectedRoot.Reset(Paint(Fill("Selected", pip->transform()), Engine::Color(1, 0.85f, 0.2f))->gameObject());
    pipScript->DeselectedRoot.Reset(Paint(Fill("Deselected", pip->transform()), Engine::Color(0.4f, 0.4f, 0.45f))->gameObject());
    selector->PipPrefab.Reset(pip);

    Engine::Button* changeFormation =
        ButtonAt("ChangeFormation", top, {-360, -345}, {300, 70}, "Formation", screen, "OnClickChangeFormation");
    // Reaches a little over the button's corner: 135 plus half of 36 is 153, while the button ends
    // at 150. Its parts ignore raycasts so that a tap on the badge still presses the button.
    Engine::GameObject* badge = Hidden(Box("FormationBadge", changeFormation->transform(), {135, 25}, {36, 36}));
    Paint(badge, Engine::Color(0.8f, 0.1f, 0.1f))->raycastTarget = false;
    Label(Fill("Text", badge->transform()), "!", 26)->raycastTarget = false;
    screen->FormationBadge.Reset(badge);
    ButtonAt("Jerseys", top, {-40, -345}, {260, 70}, "Jerseys", screen, "OnClickJerseys");
    // The button's own text stays empty because the name, the count and the ring are separate
    // parts placed on it.
    Engine::Button* boosts = ButtonAt("Boosts", top, {300, -345}, {260, 70}, "", screen, "OnClickBoostsInfo");
    LabelAt("BoostsName", boosts->transform(), {-40, 0}, {170, 60}, 34, "Boosts");
    screen->val_BoostCount.Reset(LabelAt("BoostCount", boosts->transform(), {80, 0}, {90, 60}, 34));
    const char* rings[] = {"UnselectedSegments", "SelectedSegments"};
    // Index 0 is the ring for the unselected look and index 1 the one for the selected look, as
    // the reference array expects. Both lie in the same place, so only the first starts visible.
    for (std::size_t r = 0; r < screen->BoostButtonSegmentRoots.size(); ++r) {
        Engine::GameObject* ring = Box(rings[r], boosts->transform(), {-110, 0}, {50, 50});
        // The selected art's ring shows with the button's selected look.
        screen->BoostButtonSegmentRoots[r].Reset(r == 0 ? ring : Hidden(ring));
    }
    Engine::GameObject* buttonSegment = Hidden(Box("ButtonSegment", boosts->transform(), {-110, 0}, {50, 50}));
    Paint(buttonSegment, Engine::Color(0.95f, 0.75f, 0.2f))->raycastTarget = false;
    screen->BoostButtonSegmentPrefab.Reset(buttonSegment);
    Engine::GameObject* segments = Box("Segments", top, {480, -345}, {60, 60});
    screen->SegmentsRoot.Reset(segments);
    // Has the same place and size as the segments root, so a copy put at the root's centre lines
    // up with the ring. It is kept beside the root and not in it, so the root starts empty.
    Engine::GameObject* segment = Hidden(Box("Segment", top, {480, -345}, {60, 60}));
    Paint(segment, Engine::Color(1, 1, 1))->raycastTarget = false;
    screen->SegmentPrefab.Reset(segment);
    screen->SegmentPulsePrefab.Reset(SegmentPulse(top));
    const char* tabs[] = {"Score", "Zones", "Skills", "Order"};
    // The tabs stand at -390, -130, 130 and 390, each 240 wide with gaps of 20. The index picks
    // both the caption and the registered name, so reordering the captions alone would make a tab
    // open another mode.
    for (int tab = 0; tab < 4; ++tab) {
        ButtonAt(std::string("Tab") + tabs[tab], top, {-390.0f + 260.0f * float(tab), -435}, {240, 64}, tabs[tab], screen,
                 ("TeamsDisplayTab" + std::to_string(tab)).c_str());
    }

    // Done and close.
    Engine::Button* ok = KeyButton("OK", top, {240, -560}, {380, 100}, "!!BUTTON_DONE", screen, "OnClickDone");
    screen->OKButton.Reset(ok->gameObject());
    // Lies over the Done button and is slightly larger, 420 against 380 wide, so it covers the
    // button completely when shown.
    Engine::GameObject* warning = Hidden(Box("InvalidWarning", top, {240, -560}, {420, 100}));
    KeyLabel(warning, "!!TEAM_INVALID_WARNING", 28);
    screen->InvalidWarning.Reset(warning);
    KeyButton("Close", top, {-240, -560}, {380, 100}, "!!BUTTON_CLOSE", screen, "OnClickClose");

    // The boosts panel, over the court.
    Engine::GameObject* boostsPanel = Hidden(Box("BoostsPanel", top, {0, 80}, {960, 560}));
    Paint(boostsPanel, Engine::Color(0.05f, 0.05f, 0.09f, 0.94f));
    screen->BoostsPanelRoot.Reset(boostsPanel);
    screen->val_TeamRequirement.Reset(LabelAt("TeamRequirement", boostsPanel->transform(), {0, 260}, {900, 50}, 28));
    Engine::GameObject* requirementGrid = Box("Requirements", boostsPanel->transform(), {0, 0}, {920, 440});
    requirementGrid->AddComponent<Engine::VerticalLayoutGroup>();
    screen->BoostRequirementGrid.Reset(requirementGrid);
    // The row carries no component that refers to its two labels, so in a copy they can be told
    // apart only by their names or their order. Keep both when changing the row. They match the
    // status and requirement texts of a BoostLine.
    Engine::GameObject* requirementRow = Hidden(Box("RequirementRow", boostsPanel->transform(), {0, 0}, {920, 90}));
    LabelAt("Status", requirementRow->transform(), {0, 20}, {900, 44}, 28);
    LabelAt("Requirement", requirementRow->transform(), {0, -24}, {900, 40}, 24);
    screen->BoostRequirementRowPrefab.Reset(requirementRow);
    // Uses the same handler as the Boosts button under the court, so that handler has to serve for
    // opening as well as for closing.
    ButtonAt("CloseBoosts", boostsPanel->transform(), {400, 250}, {80, 70}, "X", screen, "OnClickBoostsInfo");

    // The flyouts, over the lower half.
    Engine::GameObject* characters = Hidden(Box("CharacterFlyout", top, {0, -470}, {1060, 620}));
    Paint(characters, Engine::Color(0.1f, 0.11f, 0.17f, 0.97f));
    screen->CharacterFlyoutRoot.Reset(characters);
    // Both references name the same object, so switching the list off also switches off the whole
    // character flyout.
    screen->CharacterListRoot.Reset(characters);
    screen->val_Instruction.Reset(LabelAt("Instruction", characters->transform(), {-80, 270}, {860, 60}, 28));
    Engine::GameObject* filter = Box("BoostOnly", characters->transform(), {440, 270}, {160, 60});
    ButtonAt("BoostOnlyButton", filter->transform(), {0, 0}, {160, 60}, "Boosts", screen, "OnClickBoostOnlyToggle");
    // A small dot in the button's corner that marks the boost filter as on; hidden at first, in
    // line with isBoostFilterOn starting as false.
    screen->BoostOnlySortOnObj.Reset(Hidden(Paint(Box("On", filter->transform(), {70, 24}, {16, 16}),
                                                  Engine::Color(0.3f, 0.9f, 0.3f))->gameObject()));
    // The roster's filter row over the list; its sort control stays hidden.
    Engine::GameObject* bar = Box("SortBar", characters->transform(), {0, 200}, {1020, 64});
    auto* sortBar = bar->AddComponent<RosterSortBar>();
    Engine::GameObject* sortBox = Box("SortBox", bar->transform(), {-420, 0}, {160, 60});
    sortBar->sortBox.Reset(sortBox);
    ButtonAt("Sort", sortBox->transform(), {0, 0}, {160, 60}, "", sortBar, "OnClickSort");
    Engine::GameObject* filters = Box("Filters", bar->transform(), {0, 0}, {1020, 60});
    filters->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(4);
    sortBar->filterGrid.Reset(filters);
    // The template is attached to the bar and not to the filter row, so the row's layout starts
    // with no entries.
    Engine::GameObject* filterTemplate = RosterFilterButton::BuildTemplate();
    filterTemplate->transform()->SetParent(bar->transform(), false);
    sortBar->filterButtonTemplate.Reset(filterTemplate);
    screen->rosterSortBar.Reset(sortBar);
    screen->CharacterGrid.Reset(ScrollGrid("CharacterGrid", characters->transform(), {0, -30}, {1020, 360}, {180, 220}));
    ButtonAt("SelectCharacter", characters->transform(), {0, -260}, {360, 80}, "OK", screen, "OnClickSelectCharacter");

    Engine::GameObject* formations = Hidden(Box("FormationFlyout", top, {0, -470}, {1060, 620}));
    Paint(formations, Engine::Color(0.1f, 0.11f, 0.17f, 0.97f));
    screen->FormationFlyoutRoot.Reset(formations);
    screen->FormationGrid.Reset(ScrollGrid("FormationGrid", formations->transform(), {0, 40}, {1020, 420}, {300, 300}));
    ButtonAt("SelectFormation", formations->transform(), {0, -260}, {360, 80}, "OK", screen, "OnClickSelectFormation");

    Engine::GameObject* jerseys = Hidden(Box("JerseyFlyout", top, {0, -470}, {1060, 620}));
    Paint(jerseys, Engine::Color(0.1f, 0.11f, 0.17f, 0.97f));
    screen->JerseyRoot.Reset(jerseys);
    screen->JerseySelectButton.Reset(
        ButtonAt("SelectJersey", jerseys->transform(), {-200, -260}, {360, 80}, "OK", screen, "OnClickSelectJersey")->gameObject());
    // Starts hidden while the select button starts visible, which suits an owned jersey; a locked
    // one needs the two changed over.
    screen->JerseyUnlockButton.Reset(Hidden(
        ButtonAt("UnlockJersey", jerseys->transform(), {200, -260}, {360, 80}, "Unlock", screen, "OnClickUnlockJersey")->gameObject()));

    // Templates of the tiles.
    screen->MapTilePrefab.Reset(Hidden(BuildCharacterTile(top, "MapTile", {150, 180})));
    screen->CharacterTilePrefab.Reset(Hidden(BuildCharacterTile(top, "CharacterTile", {170, 200})));
    screen->FormationTilePrefab.Reset(Hidden(FormationTile::BuildTemplate(top)));

    // The last visible part to be added, so it is drawn over everything else. It ignores raycasts
    // and therefore darkens the screen without blocking taps itself.
    Engine::GameObject* scrim = Hidden(Box("BlackOutScrim", top, {0, 0}, {1080, 1920}));
    Paint(scrim, Engine::Color(0, 0, 0))->raycastTarget = false;
    screen->BlackOutScrim.Reset(scrim);

    // Animations: the flyouts and the boosts panel fade in and out; the screen fades in, and
    // around the character hub it fades slower, from and to black.
    screen->ShowFlyoutTween.Reset(FadeAll({characters, formations, jerseys}, top, "ShowFlyout", true, 0.15f));
    // Works on the same three parts as the show fade. A flyout missing from one of the two lists
    // would appear or vanish without a fade, or keep the alpha that the other fade left it with.
    screen->HideFlyoutTween.Reset(
        FadeAll({characters, formations, jerseys}, top, "HideFlyout", false, 0.15f));
    screen->ShowBoostsTween.Reset(Fade(boostsPanel, top, "ShowBoosts", true, 0.15f, false));
    screen->HideBoostsTween.Reset(Fade(boostsPanel, top, "HideBoosts", false, 0.15f, false));
    // The fades below act on the root, so the whole screen changes together, including the flyouts
    // and the scrim.
    Engine::GameObject* content = root;
    auto* normalIn = Fade(content, top, "Intro", true, 0.2f, false);
    auto* normalOut = Fade(content, top, "LostFocus", false, 0.3f, false);
    auto* fromBlack = Fade(content, top, "IntroFromBlack", true, 0.35f, false);
    auto* toBlack = Fade(content, top, "OutroToBlack", false, 0.35f, false);
    // All four fades drive the alpha of the same root, and an outro leaves it at 0. Each one
    // therefore has to start from its own first value on every play and not from where its last
    // run ended.
    for (UITweenController* fade : {normalIn, normalOut, fromBlack, toBlack}) {
        fade->ResetOnPlay = true;
    }
    screen->normalIntroTween.Reset(normalIn);
    screen->normalOutroTween.Reset(normalOut);
    screen->introFromBlackTween.Reset(fromBlack);
    screen->outroToBlackTween.Reset(toBlack);
    // These two are the slots inherited from the base screen. They start with the normal pair; the
    // pair for the character hub is only kept ready in its own references until it is chosen.
    screen->IntroTween.Reset(normalIn);
    screen->LostFocusTween.Reset(normalOut);
    return root;
}

} // namespace

// Builds the tile switched on and leaves hiding it to the caller. It is a member of FormationTile
// but is defined here because it uses this file's LabelAt and kCourt. Its size of 300 by 300
// equals the cell of the formation grid, so the layout does not stretch it.
Engine::GameObject* FormationTile::BuildTemplate(Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("FormationTile", parent, {0, 0}, {300, 300});
    auto* tile = root->AddComponent<FormationTile>();
    Engine::Transform* t = root->transform();
    Engine::GameObject* frame = Hidden(Box("SelectFrame", t, {0, -156}, {300, 10}));
    Paint(frame, Engine::Color(1, 0.85f, 0.2f))->raycastTarget = false;
    tile->SelectFrame.Reset(frame);
    Paint(root, Engine::Color(0.2f, 0.22f, 0.32f));
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClickTile");
    tile->val_FormationName.Reset(LabelAt("Name", t, {0, 125}, {290, 44}, 28));
    Engine::GameObject* slate = Box("MapSlate", t, {0, 0}, {260, 180});
    Paint(slate, kCourt)->raycastTarget = false;
    tile->MapSlate.Reset(slate);
    tile->val_Info.Reset(LabelAt("Info", t, {0, -122}, {290, 40}, 24));
    // Darkens the whole tile but ignores raycasts, so a locked formation can still be tapped and
    // selected. The requirement text is its child and shows only together with it; the badge and
    // the arrows are added later and stay bright above it.
    Engine::GameObject* locked = Hidden(Box("LockedRoot", t, {0, 0}, {300, 300}));
    Paint(locked, Engine::Color(0, 0, 0, 0.55f))->raycastTarget = false;
    tile->LockedRoot.Reset(locked);
    tile->val_LockReq.Reset(LabelAt("LockReq", locked->transform(), {0, 0}, {280, 120}, 22));
    tile->newBadge.Reset(Hidden(LabelAt("New", t, {120, 125}, {60, 36}, 22, "!")->gameObject()));
    tile->arrow_Buff.Reset(Hidden(LabelAt("Buff", t, {130, -122}, {30, 36}, 24, "^")->gameObject()));
    tile->arrow_Debuff.Reset(Hidden(LabelAt("Debuff", t, {130, -122}, {30, 36}, 24, "v")->gameObject()));
    Engine::GameObject* dot = Hidden(Box("PlayerDot", t, {0, 0}, {40, 40}));
    auto* dotScript = dot->AddComponent<FormationTilePlayerDot>();
    // The background is 40 wide and the portrait 32, which leaves a rim of 4 in the background's
    // colour around the portrait. The plus is added last and lies over both.
    dotScript->img_Background.Reset(Paint(dot, Engine::Color(0, 0, 0)));
    dotScript->img_Portrait.Reset(Paint(Box("Portrait", dot->transform(), {0, 0}, {32, 32}), Engine::Color(1, 1, 1)));
    dotScript->plus.Reset(LabelAt("Plus", dot->transform(), {0, 0}, {40, 40}, 28, "+")->gameObject());
    tile->PlayerDotPrefab.Reset(dot);
    return root;
}

// May be called repeatedly: the template is registered only if its path is still free, and
// try_emplace leaves an existing entry for the prefab name alone. BuildScreen is passed as a
// function and not called here, so registering builds no objects by itself.
void TeamsController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}
