/*
 * Builds the object trees of two tabbed hubs and of their three tab pages in code, and registers
 * each builder as a screen template. The builders store the objects they create in the public
 * references of the screen's component, which is how the screen code later reaches its labels,
 * tiles and tweens. Both hubs come out of one function template and share the events page; they
 * differ in the component and in the first tab. Taps are bound by method name, so the handler
 * names registered at start-up must match the strings the tiles pass.
 */
#include "events/playhub/PlayHubLayout.h"

#include <memory>

#include "campaign/screens/ModeSelectPVELayout.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/EventsHubController.h"
#include "events/playhub/PlayEventsTabScreen.h"
#include "events/playhub/PlayHubController.h"
#include "events/playhub/PlayWorldTabScreen.h"
#include "events/rbe/RBEEventListController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonLayout.h"
#include "ui/widgets/StackBubbleSpawner.h"

using namespace ScreenLayout;

namespace {

// These paths are the second half of each registration in RegisterTemplates: a screen is known by
// its short name and by one of these paths, so the two must stay paired there.
constexpr const char* kHubPath = "UI/FrontEnd/PlayHub";
constexpr const char* kWorldPath = "UI/FrontEnd/PlayWorldTab";
constexpr const char* kEventsPath = "UI/FrontEnd/PlayEventsTab";
constexpr const char* kEventsHubPath = "UI/FrontEnd/EventsHub";
constexpr const char* kRBETabPath = "UI/FrontEnd/EventsRBETab";

// The lambda runs during static initialisation, so the handler names are known before main starts
// and no call from elsewhere is needed. The bool exists to give that initialiser something to
// fill; nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<PlayHubController>("OnClickWorldTab", &PlayHubController::OnClickWorldTab);
    Register<PlayHubController>("OnClickEventsTab", &PlayHubController::OnClickEventsTab);
    // The string is the link between a tile and its handler: BuildWorldTab passes "OnClickPVP" as
    // text, so renaming one side compiles cleanly and still breaks the tap.
    Register<PlayWorldTabScreen>("OnClickPVP", &PlayWorldTabScreen::OnClickPVP);
    Register<PlayWorldTabScreen>("OnClickPVE", &PlayWorldTabScreen::OnClickPVE);
    Register<PlayWorldTabScreen>("OnClickSurvivorStories", &PlayWorldTabScreen::OnClickSurvivorStories);
    Register<PlayWorldTabScreen>("OnClickQuickNav", &PlayWorldTabScreen::OnClickQuickNav);
    return true;
}();

const Engine::Color kPanel(0.08f, 0.1f, 0.16f);
const Engine::Color kTile(0.18f, 0.22f, 0.34f);

// One tab of a hub. The page is the short name of a registered template, so it has to match a name
// given in RegisterTemplates; the caption is a text key, not a finished text.
struct HubTab {
    const char* page;
    const char* caption;
    const char* button;
    const char* method;
};

// The hub's frame: a tab bar of two tabs over the page the open tab fills, the first tab opening.
template <class Hub> Engine::GameObject* BuildTabbedHub(const char* name, const HubTab (&pages)[2]) {
    Engine::GameObject* root = ScreenRoot(name);
    Paint(Fill("Background", root->transform()), kPanel);
    // Hub can be any component with tabManager, IntroTween and LostFocusTween references, since
    // those are filled in below; a type without them fails to compile.
    auto* hub = root->AddComponent<Hub>();
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {1080, 1600});
    Engine::GameObject* bar = Box("TabBar", content->transform(), {0, 590}, {1040, 90});
    auto* tabs = bar->AddComponent<UITabManager>();
    Engine::GameObject* pageRoot = Box("Pages", content->transform(), {0, -140}, {1040, 1400});
    // The manager is told where the open tab's page belongs. The holder is a sibling of the tab
    // bar under the content, so the fades made below, which take the content, cover the bar and
    // the page together.
    tabs->tabScreenParent.Reset(pageRoot->transform());
    pageRoot->SetActive(false);
    for (const HubTab& page : pages) {
        auto tab = std::make_shared<UITabManager::TabConfig>();
        tab->tabScreenPrefabName = page.page;
        tab->tabLocString = page.caption;
        tab->tabInstanceName = page.button;
        // Read before the push on the next line, so the list is empty for the first page alone:
        // with two pages isOn comes out true, then false. Pushing first would leave no tab
        // switched on.
        tab->isOn = tabs->tabs.empty();
        tabs->tabs.push_back(tab);
    }
    // Has to follow the loop, because the buttons are generated from the manager that now holds
    // both tab configurations.
    GenericTabButtonLayout::GenerateButtonsInto(tabs, bar, 40);
    hub->tabManager.Reset(tabs);
    hub->IntroTween.Reset(Fade(content, root->transform(), "Intro", true, 0.2f, false));
    hub->LostFocusTween.Reset(Fade(content, root->transform(), "LostFocus", false, 0.3f, false));
    // Both fades work on the same content in opposite directions and are played again and again as
    // the hub gains and loses focus, so each is set to reset when it plays instead of carrying on
    // from what the other left.
    hub->IntroTween->ResetOnPlay = true;
    hub->LostFocusTween->ResetOnPlay = true;
    return root;
}

Engine::GameObject* BuildHub() {
    return BuildTabbedHub<PlayHubController>(
        "PlayHub", {{PlayHubController::WORLD_TAB_PREFAB_NAME, "!!PLAYHUB_TAB_WORLD", "WorldTab", "OnClickWorldTab"},
                    {PlayHubController::EVENTS_TAB_PREFAB_NAME, "!!BUTTON_EVENTS", "EventsTab", "OnClickEventsTab"}});
}

// The events hub: the rules-based events in place of the world tab.
Engine::GameObject* BuildEventsHub() {
    return BuildTabbedHub<EventsHubController>(
        "EventsHub",
        {{EventsHubController::RBE_TAB_PREFAB_NAME, "!!RBE_EVENT_PANEL_TITLE", "RBETab", "OnClickWorldTab"},
         {PlayHubController::EVENTS_TAB_PREFAB_NAME, "!!BUTTON_EVENTS", "EventsTab", "OnClickEventsTab"}});
}

// A tab page is built with no parent, unlike the hub, which starts from ScreenRoot.
Engine::GameObject* BuildRBETab() {
    Engine::GameObject* root = Box("EventsRBETab", nullptr, {0, 0}, {1040, 1400});
    auto* tab = root->AddComponent<EventsRBETabScreen>();
    tab->scrollContent.Reset(RBEEventListController::BuildTileColumn(root->transform(), {0, 0}, {860, 1300}));
    Engine::GameObject* tile = RBEEventListController::BuildEventTile(root->transform());
    // This tile is the pattern for the list's entries and not an entry itself, so it stays hidden
    // under the page while the tab refers to it as its prefab.
    tile->SetActive(false);
    tab->scrollListTilePrefab.Reset(tile->GetComponent<RBEEventListTileScript>());
    Engine::GameObject* none = Box("NoEvents", root->transform(), {0, 400}, {900, 60});
    KeyLabel(none, "!!RBE_NO_EVENTS", 30);
    // Hidden from the start, so the message does not show before the tab has looked for events.
    none->SetActive(false);
    tab->lbl_NoRBEMessage.Reset(none);
    return root;
}

// A large tile: a picture, its title and a tap. The three stand above the chat strip.
Engine::Button* Tile(const char* name, Engine::Transform* parent, float y, const char* key, Engine::Object* target,
                     const char* method, Engine::Image** art) {
    // Tiles are 340 high and BuildWorldTab places them at 500, 140 and -220, a step of 360, which
    // leaves a gap of 20 between neighbours. Changing the height means changing those positions
    // too.
    Engine::Button* button = KeyButton(name, parent, {0, y}, {900, 340}, key, target, method);
    Paint(button->gameObject(), kTile);
    *art = ArtImage("Art", button->transform(), {-300, 0}, {260, 260});
    return button;
}

Engine::GameObject* BuildWorldTab() {
    Engine::GameObject* root = Box("PlayWorldTab", nullptr, {0, 0}, {1040, 1400});
    auto* tab = root->AddComponent<PlayWorldTabScreen>();
    // One variable serves all three tiles. Each Tile call overwrites it, so the picture has to be
    // stored in its own reference before the next tile is built, or two references would end up on
    // the same image.
    Engine::Image* art = nullptr;
    Engine::Transform* pvp = Tile("PVPTile", root->transform(), 500, "!!BUTTON_PVP", tab, "OnClickPVP", &art)->transform();
    tab->PvPTournamentArt.Reset(art);
    tab->PvPTournamentName.Reset(BlankText("Name", pvp, {150, 120}, {500, 60}, 34));
    // The timer's label sits inside the blade, so switching the blade off in Update hides the time
    // as well. The rank points are nested in their box in the same way.
    Engine::GameObject* blade = Box("TimerBlade", pvp, {150, -110}, {500, 60});
    tab->TimerBlade.Reset(blade);
    tab->PvPTournamentTimer.Reset(Label(blade, "", 30));
    Engine::GameObject* notoriety = Box("Notoriety", pvp, {350, 120}, {160, 60});
    tab->NotorietyDisplayObject.Reset(notoriety);
    tab->NotorietyAmountText.Reset(Label(notoriety, "", 30));
    Engine::GameObject* locked = Fill("Locked", pvp);
    // The shade takes no raycasts, so a tap on a locked tile still reaches the button under it.
    // That is what lets the click handler answer with the locked notice.
    Paint(locked, Engine::Color(0, 0, 0, 0.6f))->raycastTarget = false;
    locked->SetActive(false);
    tab->LockedOverlayObj.Reset(locked);

    Engine::Button* campaign =
        Tile("CampaignTile", root->transform(), 140, "!!PLAYHUB_CAMPAIGN", tab, "OnClickPVE", &art);
    Engine::Transform* pve = campaign->transform();
    // Kept apart from the tile's picture because PopulatePVE may destroy this button while leaving
    // the rest of the tile in place.
    tab->PVEMainButton.Reset(campaign);
    tab->PVETileImage.Reset(art);
    tab->CompRateRoadStarsText.Reset(BlankText("Progress", pve, {250, -120}, {300, 60}, 30));

    Engine::Transform* stories = Tile("StoriesTile", root->transform(), -220, "!!PLAYHUB_STORIES", tab,
                                      "OnClickSurvivorStories", &art)
                                     ->transform();
    tab->SurvivorTileImage.Reset(art);
    tab->val_SurvivorTitle.Reset(BlankText("Title", stories, {150, 120}, {500, 60}, 30));
    tab->val_SurvivorSubtitle.Reset(BlankText("Subtitle", stories, {150, 60}, {500, 50}, 26));
    tab->val_SurvivorStarCount.Reset(BlankText("Stars", stories, {250, -120}, {300, 60}, 30));
    Engine::GameObject* storiesLocked = Fill("Locked", stories);
    Paint(storiesLocked, Engine::Color(0, 0, 0, 0.6f))->raycastTarget = false;
    // The requirement is a child of the shade and therefore appears and disappears with the lock,
    // with no switch of its own.
    tab->val_SurvivorRequirement.Reset(BlankText("Requirement", storiesLocked->transform(), {0, -120}, {600, 60}, 30));
    storiesLocked->SetActive(false);
    tab->SurvivorLockedGroup.Reset(storiesLocked);

    // Three slots are made although two are filled: the screen addresses the badges by fixed
    // index, 1 for the stories and 2 for PVP. Slot 0 stays an empty reference, which is why
    // readers test the slot as well as the size.
    tab->StackSpawners.resize(3);
    tab->StackSpawners[1].Reset(Box("StoriesBadge", stories, {420, 150}, {40, 40})->AddComponent<StackBubbleSpawner>());
    tab->StackSpawners[2].Reset(Box("PVPBadge", pvp, {420, 150}, {40, 40})->AddComponent<StackBubbleSpawner>());
    return root;
}

Engine::GameObject* BuildEventsTab() {
    Engine::GameObject* root = Box("PlayEventsTab", nullptr, {0, 0}, {1040, 1400});
    auto* tab = root->AddComponent<PlayEventsTabScreen>();
    Engine::GameObject* list = Box("List", root->transform(), {0, 400}, {1000, 600});
    // Must come first, as the code below takes the list's scroll content from the tab, and this
    // call is what fills that reference.
    ModeSelectPVELayout::BuildLeagueList(*tab, list->transform(), root->transform());
    // The tiles stack down from the window's top, the content growing with them; the window
    // scrolls it, never past its ends.
    auto* content = Engine::AsRectTransform(tab->scrollContent.Get());
    content->SetAnchorMin({0.5f, 1.0f});
    content->SetAnchorMax({0.5f, 1.0f});
    // With anchor and pivot both at the top centre, a change of height moves the lower edge only.
    // A centred pivot would push the first tile up out of the window as the list grows.
    content->SetPivot({0.5f, 1.0f});
    content->SetAnchoredPosition({0, 0});
    auto* column = content->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(10);
    // The column positions the tiles but leaves their sizes alone, so each keeps the width and
    // height it was built with.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // The content's height follows its children. Three tiles of 200 with a spacing of 10 give 620,
    // so a window of 600 has 20 to scroll; without the fitter the scroll range would not follow
    // the number of tiles.
    content->gameObject()->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = list->AddComponent<Engine::ScrollRect>();
    // The list box is its own viewport, so its 1000 by 600 rectangle is the window the content is
    // clamped to.
    scroll->SetViewport(list->GetComponent<Engine::RectTransform>());
    scroll->SetContent(content);
    scroll->horizontal = false;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    tab->scrollRect.Reset(scroll);
    return root;
}

} // namespace

namespace PlayHubLayout {

// Builders are handed over as function addresses and are not run here. The events tab is
// registered once and serves both hubs, which name it by the same constant.
void RegisterTemplates() {
    using ScreenRegistration::Register;
    Register(PlayHubController::PREFAB_NAME, kHubPath, "NAV_TITLE_PLAY_HUB", &BuildHub);
    Register(PlayHubController::WORLD_TAB_PREFAB_NAME, kWorldPath, "NAV_TITLE_PLAY_HUB", &BuildWorldTab);
    Register(PlayHubController::EVENTS_TAB_PREFAB_NAME, kEventsPath, "NAV_TITLE_PLAY_HUB", &BuildEventsTab);
    Register(EventsHubController::PREFAB_NAME, kEventsHubPath, EventsHubController::TITLE, &BuildEventsHub);
    Register(EventsHubController::RBE_TAB_PREFAB_NAME, kRBETabPath, EventsHubController::TITLE, &BuildRBETab);
}

} // namespace PlayHubLayout
