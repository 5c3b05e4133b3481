// The code-built layout of the superstar hub: the info panel over the stand (name, stars, level,
// power, racing skill and stats), the arrows, the buttons of the four panels with the panels
// themselves, and the area over the stand that turns it by drag.
#include "roster/superstar/SuperstarHubLayout.h"

#include <string>

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/CharacterDetailsPopup.h"
#include "roster/details/RosterSuperstarDetailsController.h"
#include "roster/details/RosterSuperstarDetailsLayout.h"
#include "roster/gear/GearLayouts.h"
#include "roster/levelup/LevelUpFlyoutLayout.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/superstar/SuperstarFlyouts.h"
#include "roster/superstar/SuperstarPageTabs.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonLayout.h"

using namespace ScreenLayout;

namespace {

// Runs once as this constant is initialised and ties each method to the string the listeners here
// ask for. The compiler checks the method pointers but not the strings, so a method renamed
// without its string here, or a listener given a name missing from this list, still builds. The
// gear, parts and promote panels are opened through the tab bar, so no button in this layout asks
// for those three by name.
[[maybe_unused]] const bool registered = [] {
    using Hub = RosterSuperstarHubController;
    using Engine::Methods::Register;
    Register<Hub>("OnClickNextSS", &Hub::OnClickNextSS);
    Register<Hub>("OnClickPrevSS", &Hub::OnClickPrevSS);
    Register<Hub>("OnClickLevelUpFlyout", &Hub::OnClickLevelUpFlyout);
    Register<Hub>("OnClickPromoteFlyout", &Hub::OnClickPromoteFlyout);
    Register<Hub>("OnClickGearFlyout", &Hub::OnClickGearFlyout);
    Register<Hub>("OnClickPartsFlyout", &Hub::OnClickPartsFlyout);
    Register<Hub>("OnClickDetailsTab", &Hub::OnClickDetailsTab);
    Register<Hub>("OnCloseLevelUpFlyout", &Hub::OnCloseLevelUpFlyout);
    Register<Hub>("OnClosePromoteFlyout", &Hub::OnClosePromoteFlyout);
    Register<Hub>("OnCloseGearFlyout", &Hub::OnCloseGearFlyout);
    Register<Hub>("OnClosePartsFlyout", &Hub::OnClosePartsFlyout);
    Register<Hub>("CloseActiveFlyout", &Hub::CloseActiveFlyout);
    Register<Hub>("OnClickManage", &Hub::OnClickManage);
    Register<Hub>("OnClickPoster", &Hub::OnClickPoster);
    Register<Hub>("OnClickLooks", &Hub::OnClickLooks);
    Register<Hub>("OnClickCharacterInfo", &Hub::OnClickCharacterInfo);
    Register<Hub>("OnRPSInfoPressed", &Hub::OnRPSInfoPressed);
    Register<Hub>("OnClickClassInfo", &Hub::OnClickClassInfo);
    Register<Hub>("PressBackButton", &Hub::PressBackButton);
    Register<Hub>("OnClickBack", &Hub::OnClickBack);
    Register<Hub>("OnClickPartsTutorialButton", &Hub::OnClickPartsTutorialButton);
    Register<Hub>("TurnOffPartsTutorialButton", &Hub::TurnOffPartsTutorialButton);
    return true;
}();

const Engine::Color kPanel(0.1f, 0.12f, 0.2f, 0.85f);
const Engine::Color kStar(1.0f, 0.8f, 0.2f);
// The same green as the raised power number further down and, far more transparent, the promotion
// effect, so what a promotion or level-up adds reads in one colour. Those two repeat the values
// instead of using this constant.
const Engine::Color kPromoteStar(0.4f, 1.0f, 0.5f);
// Shared by each panel's show and hide fades and by the level-up panel's extra fade. The hub keeps
// its own kPartsFlyoutCloseSeconds, also 0.2, and changing one leaves the other as it is.
constexpr float kFlyoutSeconds = 0.2f;
constexpr int kStars = 6;

// The label starts empty: fixed captions get their words from the SetText chained to the call, the
// others stay blank until a value is written to them.
Engine::TextLabel* LabelAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                           Engine::Vector2 size, int fontSize) {
    return Label(Box(name, parent, center, size), "", fontSize);
}

// The click is bound by name, so method has to be one of the strings registered at the top,
// spelled exactly the same.
Engine::Button* ButtonAt(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                         Engine::Vector2 size, const std::string& text, RosterSuperstarHubController* hub,
                         const char* method) {
    Engine::Button* button = MakeButton(name, parent, center, size, text);
    button->onClick.AddPersistentListener(hub, method);
    return button;
}

// Builds the list with a single row. That row is handed over switched off as statItem, next to the
// empty container for the stat rows and a second one for the parts' lines.
GameplayStatsDisplayScript* StatList(Engine::Transform* parent, Engine::Vector2 center) {
    Engine::GameObject* holder = Box("Stats", parent, center, {480, 300});
    auto* list = holder->AddComponent<GameplayStatsDisplayScript>();
    Engine::GameObject* container = Box("Rows", holder->transform(), {0, 0}, {480, 300});
    auto* column = container->AddComponent<Engine::VerticalLayoutGroup>();
    // The column only places its children: with size control and forced expansion off, a row keeps
    // the 480 by 44 it was built with instead of being stretched over the 300 of the container.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    // The row hangs from the holder and not from the container, so the column never counts it
    // among its rows.
    Engine::GameObject* row = Box("StatRow", holder->transform(), {0, 0}, {480, 44});
    auto* item = row->AddComponent<GameplayStatsDisplayItemScript>();
    // The three cells fill the 480 of the row without overlap: the name runs from -240 to 60, the
    // amount from 60 to 150 and the delta from 150 to 240. Widening one means moving the others.
    Engine::GameObject* nameGroup = Box("NameGroup", row->transform(), {-90, 0}, {300, 44});
    item->NameGroupObj.Reset(nameGroup);
    item->statNameText.Reset(LabelAt("Name", nameGroup->transform(), {0, 0}, {300, 44}, 28));
    item->statAmtText.Reset(LabelAt("Amount", row->transform(), {105, 0}, {90, 44}, 28));
    item->statDeltaText.Reset(LabelAt("Delta", row->transform(), {195, 0}, {90, 44}, 28));
    // A tap on the row tells what the stat does.
    row->AddComponent<Engine::Button>()->onClick.AddPersistentListener(item, "OnClick");
    item->toolTipRoot.Reset(row);
    row->SetActive(false);
    list->statItem.Reset(item);
    list->containerObject.Reset(container);
    // The parts' lines fill the lower half, under the stat rows.
    Engine::GameObject* partLines = Box("PartLines", holder->transform(), {0, -60}, {480, 132});
    // At 132 high around -60 this box runs from y 6 down to -126, inside the holder's lower edge
    // at -150. It overlaps the lower part of the rows' container, so a long list of stats would
    // reach into the parts' lines.
    auto* partColumn = partLines->AddComponent<Engine::VerticalLayoutGroup>();
    partColumn->SetChildControlWidth(false);
    partColumn->SetChildControlHeight(false);
    partColumn->SetChildForceExpandHeight(false);
    list->partLinesContainer.Reset(partLines);
    return list;
}

// One panel over the lower half of the stand, hidden until its show fade plays, with its close
// button.
template <class Flyout>
Flyout* MakeFlyout(const std::string& name, const std::string& caption, Engine::Transform* parent,
                   RosterSuperstarHubController* hub, const char* closeMethod,
                   Engine::Ref<UITweenController>& show, Engine::Ref<UITweenController>& hide) {
    // Drawn smaller so that the panel ends above the chat strip, under the panel buttons.
    Engine::GameObject* panel = Box(name, parent, {0, -493}, {1000, 360});
    // Scaling about the centre turns 1000 by 360 into 650 by 234, so the panel runs from y -376 to
    // -610. The button row ends at -375, which leaves one unit between them. Positions inside the
    // panel are still given in the unscaled 1000 by 360.
    panel->transform()->SetLocalScale({0.65f, 0.65f, 1.0f});
    Paint(panel, kPanel);
    LabelAt("Caption", panel->transform(), {-200, 130}, {560, 70}, 40)->SetText(caption);
    // The close button ends above the row of tiles the panels hang from their middle (its top at
    // y 100), within the panel's top edge.
    ButtonAt("Close", panel->transform(), {400, 140}, {140, 70}, "X", hub, closeMethod);
    auto* flyout = panel->AddComponent<Flyout>();
    // show and hide are the hub's own fields, passed by reference and filled here. Both fades get
    // the panel's parent as their place in the tree, apart from the panel, which is inactive while
    // closed. The last argument differs: the hide passes true, unlike the level-up fade in
    // BuildHub, after which the panel has to stay on.
    show.Reset(Fade(panel, parent, name + "Show", true, kFlyoutSeconds, false));
    hide.Reset(Fade(panel, parent, name + "Hide", false, kFlyoutSeconds, true));
    // A panel is opened and closed many times with the same two fades, so each play has to start
    // from the beginning and not from where the last one ended.
    show->ResetOnPlay = true;
    hide->ResetOnPlay = true;
    // Comes after the component and the fades are in place. The calls in BuildHub that fill the
    // panels therefore work on a panel that is already inactive.
    panel->SetActive(false);
    return flyout;
}

// Builds the whole tree under one root and fills the hub's template fields on the way. Positions
// are relative to the parent's centre, so boxes under top share one set of coordinates, while
// those under the info panel are offset by its own centre at y 420.
Engine::GameObject* BuildHub() {
    using Hub = RosterSuperstarHubController;
    Engine::GameObject* root = ScreenRoot("RosterSuperstarHub");
    // The hub is added before anything else because the buttons below take it as their listener
    // and the boxes are stored in its fields.
    auto* hub = root->AddComponent<Hub>();
    Engine::Transform* top = root->transform();

    // The stand shows through the middle of the screen; a drag there turns it.
    Engine::GameObject* stand = Box("StandArea", top, {0, 60}, {1080, 900});
    // Fully transparent, so nothing is seen, but the area still needs a graphic for the pointer to
    // hit. The hub on the root is the drag handler that receives the drag.
    Paint(stand, Engine::Color(0, 0, 0, 0));

    // The 2D portrait, for superstars not owned and low-end devices.
    Engine::GameObject* background = Box("Portrait2DBackground", top, {0, 60}, {700, 800});
    hub->Roster_2d_Background_Texture.Reset(Paint(background, Engine::Color(0.2f, 0.2f, 0.3f)));
    // The picture lies over the stand area, so it is taken out of pointer hits, as is the portrait
    // below, and a drag there reaches the area underneath.
    hub->Roster_2d_Background_Texture->raycastTarget = false;
    background->SetActive(false);
    Engine::GameObject* portrait = Box("Portrait2D", top, {0, 60}, {600, 760});
    hub->Roster_2d_Character_Texture.Reset(Paint(portrait, Engine::Color::white()));
    hub->Roster_2d_Character_Texture->raycastTarget = false;
    portrait->SetActive(false);

    // The info panel: name, stars, rarity, level, power, gear tier, class and skill.
    Engine::GameObject* info = Box("Info", top, {0, 420}, {1040, 300});
    Paint(info, kPanel);
    Engine::Transform* panel = info->transform();
    hub->val_CharcaterName.Reset(LabelAt("Name", panel, {-60, 100}, {840, 70}, 46));
    Engine::GameObject* classIcon = Box("ClassIcon", panel, {350, 100}, {80, 80});
    hub->ClassIcon.Reset(Paint(classIcon, Engine::Color::white()));
    // Only the image is disabled. The object stays active, as it also carries the class button and
    // serves as the tool tip's root further down.
    hub->ClassIcon->SetEnabled(false); // until the racer's class gives it its icon
    classIcon->AddComponent<Engine::Button>()->onClick.AddPersistentListener(hub, "OnClickClassInfo");
    // Star i sits at x -330 + 50 * i: the first at -330, the sixth at -80, each 40 wide with a gap
    // of 10. The last ends at -60, clear of the rarity label, which starts at 0. A rarity star and
    // its promote star share the same spot and index, so entry i of both lists stands for star i +
    // 1. All start hidden.
    for (int i = 0; i < kStars; ++i) {
        Engine::GameObject* star =
            Box("Star" + std::to_string(i + 1), panel, {-330.0f + 50.0f * float(i), 30}, {40, 40});
        Paint(star, kStar);
        star->SetActive(false);
        hub->RarityStars.emplace_back(star);
        Engine::GameObject* promote =
            Box("PromoteStar" + std::to_string(i + 1), panel, {-330.0f + 50.0f * float(i), 30}, {40, 40});
        Paint(promote, kPromoteStar);
        promote->SetActive(false);
        hub->PromoteStars.emplace_back(promote);
    }
    hub->Val_Raritylevel.Reset(LabelAt("Rarity", panel, {40, 30}, {80, 50}, 30));
    LabelAt("LevelCaption", panel, {-330, -30}, {120, 50}, 30)->SetText("LVL");
    hub->val_Level.Reset(LabelAt("Level", panel, {-230, -30}, {100, 50}, 34));
    LabelAt("OVRCaption", panel, {-100, -30}, {120, 50}, 30)->SetText("OVR");
    hub->val_OVR.Reset(LabelAt("OVR", panel, {10, -30}, {120, 50}, 34));
    // Takes the same box as the power label, so the two numbers would print over each other if
    // both were visible. This one starts switched off.
    Engine::TextLabel* increased = LabelAt("OVRIncreased", panel, {10, -30}, {120, 50}, 34);
    increased->SetColor(Engine::Color(0.4f, 1.0f, 0.5f));
    increased->gameObject()->SetActive(false);
    hub->val_OVR_LevelUp.Reset(increased);
    LabelAt("GearCaption", panel, {150, -30}, {120, 50}, 30)->SetText("GEAR");
    hub->gearLevelText.Reset(LabelAt("GearLevel", panel, {250, -30}, {80, 50}, 34));
    hub->val_SkillName.Reset(LabelAt("SkillName", panel, {0, -85}, {980, 44}, 30));
    hub->val_SkillDesc.Reset(LabelAt("SkillDesc", panel, {0, -125}, {980, 36}, 24));
    // Both info fades pass false as the last argument, unlike the hide fades of the panels and the
    // arrows.
    hub->ShowInfoTween.Reset(Fade(info, top, "ShowInfo", true, 0.2f, false));
    hub->HideInfoTween.Reset(Fade(info, top, "HideInfo", false, 0.2f, false));
    hub->ShowInfoTween->ResetOnPlay = true;
    hub->HideInfoTween->ResetOnPlay = true;

    // Hangs from the root and not from the info panel, so the info fades leave it alone. It spans
    // y -50 to 250, just under the info panel's lower edge at 270.
    hub->gameplayStats.Reset(StatList(top, {-280, 100}));

    // The arrows page through the list.
    Engine::GameObject* arrows = Box("Arrows", top, {0, -100}, {1080, 140});
    hub->arrowsRoot.Reset(arrows);
    Engine::Button* prev =
        ButtonAt("PrevSS", arrows->transform(), {-470, 0}, {120, 140}, "<", hub, "OnClickPrevSS");
    Engine::Button* next =
        ButtonAt("NextSS", arrows->transform(), {470, 0}, {120, 140}, ">", hub, "OnClickNextSS");
    hub->prevCharButton.Reset(prev->gameObject());
    hub->nextCharButton.Reset(next->gameObject());
    // Holds the same two objects as the fields above, previous first and next second, so it has to
    // be filled after both are set.
    hub->SSSelectArrows = {hub->prevCharButton, hub->nextCharButton};
    hub->ShowArrowsTween.Reset(Fade(arrows, top, "ShowArrows", true, 0.2f, false));
    hub->HideArrowsTween.Reset(Fade(arrows, top, "HideArrows", false, 0.2f, true));

    // The panel buttons: level-up and promote, then the gear and parts tabs with the promote tab
    // (the tab bar holds their badges).
    Engine::GameObject* buttons = Box("FlyoutButtons", top, {0, -320}, {1040, 110});
    ButtonAt("LevelUpButton", buttons->transform(), {-390, 0}, {240, 100}, "Level up", hub,
             "OnClickLevelUpFlyout");
    // The tab buttons open their flyouts through the bar (the hub binds its indexed action).
    Engine::GameObject* tabRow = Box("FlyoutTabs", buttons->transform(), {130, 0}, {760, 100});
    // The tab manager sits on the outer box, while its buttons go into the inner row. That keeps
    // the level-up button, which ends at x -270, out of the tabs, whose row starts at -250.
    auto* tabs = buttons->AddComponent<UITabManager>();
    tabs->tabSwitchingMethod = UITabManager::TabSwitchingMethod::indexedAction;
    // No panel is open when the screen appears, and closing one leaves none open, so the bar has
    // to accept having no tab selected.
    tabs->allowNoTabOn = true;
    const char* captions[] = {"Gear", "Parts", "Promote"};
    const char* names[] = {"GearButton", "PartsButton", "PromoteButton"};
    // The order matters, since tabs are told apart by index: gear 0, parts 1 and promote 2 match
    // the hub's GEAR_TAB_ENTRY, PARTS_TAB_ENTRY and EVO_TAB_ENTRY. A new tab needs an entry in
    // both arrays and a higher loop bound.
    for (int i = 0; i < 3; ++i) {
        auto tab = std::make_shared<UITabManager::TabConfig>();
        tab->tabLocString = captions[i];
        tab->tabInstanceName = names[i];
        tabs->tabs.push_back(tab);
    }
    // Has to follow the loop, as the buttons are generated from the tabs listed there.
    GenericTabButtonLayout::GenerateButtonsInto(tabs, tabRow);
    hub->tabManager.Reset(tabs);

    hub->characterLevelUpFlyout.Reset(
        MakeFlyout<CharacterLevelUpFlyout>("LevelUpFlyout", "Level up", top, hub, "OnCloseLevelUpFlyout",
                                           hub->ShowLevelUpFlyoutTween, hub->HideLevelUpFlyoutTween));
    LevelUpFlyoutLayout::Fill(*hub->characterLevelUpFlyout);
    // A second way to fade out the same panel in the same time, with false as its last argument so
    // that the panel stays active. The ordinary hide would not do here, because the level-up
    // sequence is a routine of the panel itself.
    hub->HideLevelUpFlyoutForLevelUpTween.Reset(Fade(hub->characterLevelUpFlyout->gameObject(), top,
                                                     "LevelUpFlyoutHideForLevelUp", false, kFlyoutSeconds, false));
    hub->HideLevelUpFlyoutForLevelUpTween->ResetOnPlay = true;
    hub->characterPromoteFlyout.Reset(
        MakeFlyout<CharacterPromoteFlyout>("PromoteFlyout", "Promote", top, hub, "OnClosePromoteFlyout",
                                           hub->ShowPromoteFlyoutTween, hub->HidePromoteFlyoutTween));
    CharacterPromoteFlyout::FillTemplate(*hub->characterPromoteFlyout);
    hub->characterGearFlyout.Reset(
        MakeFlyout<RosterSuperstarGearController>("GearFlyout", "Gear", top, hub, "OnCloseGearFlyout",
                                                  hub->ShowGearFlyoutTween, hub->HideGearFlyoutTween));
    GearLayouts::FillPanel(*hub->characterGearFlyout);
    hub->characterPartsFlyout.Reset(
        MakeFlyout<CharacterPartsFlyout>("PartsFlyout", "Parts", top, hub, "OnClosePartsFlyout",
                                         hub->ShowPartsFlyoutTween, hub->HidePartsFlyoutTween));
    CharacterPartsFlyout::FillTemplate(*hub->characterPartsFlyout);

    // The details tab over the stand, opened and closed by its button.
    hub->detailsTab.Reset(RosterSuperstarDetailsLayout::Build(top));
    // Fits between the arrows, which end at y -170, and the panel buttons, which start at -265: at
    // 80 high it takes -178 to -258.
    ButtonAt("DetailsButton", top, {-390, -218}, {240, 80}, "Details", hub, "OnClickDetailsTab");

    // Centred on the same point as the tab row, x 130 and y -320, where the middle of the three
    // tabs, Parts, belongs. It is a button of its own with its own handler, hidden until the
    // tutorial needs it.
    Engine::GameObject* tutorial = Box("PartsTutorialButton", top, {130, -320}, {240, 100});
    Paint(tutorial, Engine::Color(1, 1, 1, 0.2f));
    tutorial->AddComponent<Engine::Button>()->onClick.AddPersistentListener(hub,
                                                                            "OnClickPartsTutorialButton");
    tutorial->SetActive(false);
    hub->partsTutorialButton.Reset(tutorial);

    // Belongs to the info panel and shares the power label's centre, at 160 by 60 slightly larger
    // than the label's 120 by 50. If the label moves, this box and the raised number have to move
    // with it.
    Engine::GameObject* effect = Box("LevelUpPowerEffect", panel, {10, -30}, {160, 60});
    Paint(effect, Engine::Color(1, 1, 0.5f, 0.3f))->raycastTarget = false;
    effect->SetActive(false);
    hub->levelUpPowerEffect.Reset(effect);
    Engine::GameObject* promoteVfx = Box("PromoteVFX", top, {0, 60}, {800, 800});
    // The effect covers 800 by 800 of the screen's middle, so it must not catch the pointer, or it
    // would block the stand and the controls beneath it while it shows.
    Paint(promoteVfx, Engine::Color(0.4f, 1, 0.5f, 0.15f))->raycastTarget = false;
    promoteVfx->SetActive(false);
    hub->PromoteVFX.Reset(promoteVfx);
    // An empty, unpainted box: it only marks where a banner is hung, y 120 to 280.
    hub->BannerAttachPoint.Reset(Box("BannerAttach", top, {0, 200}, {900, 160}));
    // The info button opens the superstar's tool tip over the name.
    ButtonAt("InfoButton", panel, {440, 100}, {80, 80}, "i", hub, "OnClickCharacterInfo");
    ButtonAt("PosterButton", panel, {410, -30}, {140, 50}, "Poster", hub, "OnClickPoster");
    ButtonAt("LooksButton", panel, {410, 30}, {140, 50}, "Looks", hub, "OnClickLooks");
    // The tool tip is anchored to the class icon, although the info button beside it is what opens
    // it.
    hub->infoToolTipRoot.Reset(classIcon);
    hub->infoToolTipConfig = std::make_shared<UIToolTipController::Config>();
    hub->infoToolTipConfig->tailDirection = UIToolTipController::TailDirection::Up;
    // Loaded while the template is being built and not at the first tap.
    hub->infoToolTipPrefab.Reset(Engine::Resources::Load(CharacterDetailsPopup::kInfoTooltipPath));
    // These four fade the same box as ShowInfo and HideInfo, so what one pair hides stays hidden
    // until some show fade plays. The stats, arrows, panel buttons and panels are siblings of that
    // box and are not touched by them.
    hub->QuickHideAllTween.Reset(Fade(info, top, "QuickHideAll", false, 0.2f, false));
    hub->QuickShowAllTween.Reset(Fade(info, top, "QuickShowAll", true, 0.2f, false));
    hub->HideForUpgradeSeq.Reset(Fade(info, top, "HideForUpgradeSeq", false, 0.2f, false));
    hub->ShowFromUpgradeSeq.Reset(Fade(info, top, "ShowFromUpgradeSeq", true, 0.2f, false));
    SuperstarPageTabs::Build(hub, top);
    return root;
}

} // namespace

namespace SuperstarHubLayout {

// Hands BuildHub over as a function and not its result. Unlike the method names at the top, which
// register themselves, the template is only known once this has been called.
void RegisterTemplate() {
    // The title strip looks its title up by the short name.
    ScreenRegistration::Register(RosterSuperstarHubController::kShortName,
                                 RosterSuperstarHubController::kTemplatePath, "!!SUPERSTARS", BuildHub);
}

} // namespace SuperstarHubLayout
