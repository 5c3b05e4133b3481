/*
 * Builds the hub's tab bar and turns taps on it into page switches. Build wires each button to a
 * handler by its registered name, the handler passes a fixed index to Open, and Open gives the tab
 * manager the hub as data provider before it clicks the tab. Update watches for the moves page and
 * hooks its upgrade callback, which refreshes the hub and then the open page. The tab constants,
 * the table in Build and the log names in Open share one order and must change together.
 */
#include "roster/superstar/SuperstarPageTabs.h"

#include <iterator>
#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "roster/moves/MoveListScreens.h"
#include "roster/moves/MoveTooltip.h"
#include "roster/moves/RosterSuperstarMovesController.h"
#include "roster/parts/RosterWeaponController.h"
#include "roster/superstar/RosterSuperstarCharacterController_TabSceen.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/trainers/RosterSuperstarTrainersController.h"
#include "roster/trainers/RosterSuperstarTrainersSelectController.h"
#include "roster/trainers/TrainersTabTiles.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UITabManager.h"

namespace {

// The button listeners in Build refer to these handlers by string, so each name here must match
// the method column of Build's table exactly.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<SuperstarPageTabs>("OnClickCharacterTab", &SuperstarPageTabs::OnClickCharacterTab);
    Register<SuperstarPageTabs>("OnClickMovesTab", &SuperstarPageTabs::OnClickMovesTab);
    Register<SuperstarPageTabs>("OnClickMoveListTab", &SuperstarPageTabs::OnClickMoveListTab);
    Register<SuperstarPageTabs>("OnClickTrainersTab", &SuperstarPageTabs::OnClickTrainersTab);
    Register<SuperstarPageTabs>("OnClickPartsTab", &SuperstarPageTabs::OnClickPartsTab);
    return true;
}();

} // namespace

// Gives the pages their data source ahead of the first tap; without either reference this is
// skipped, and Open sets the provider again anyway.
void SuperstarPageTabs::Start() {
    if (pages && hub) {
        pages->SetDataProvider(hub.Get());
    }
}

void SuperstarPageTabs::Update() {
    // The moves tab's host refreshes the hub and the page after an upgrade was shown.
    auto* moves = pages ? dynamic_cast<RosterSuperstarMovesController*>(pages->activeTabScreen()) : nullptr;
    // The cast gives null while another tab or none is active. A callback already in place is
    // kept, so the hook is set once per moves screen and later updates return here.
    if (!moves || moves->onUpgradeShown) {
        return;
    }
    // The callback is stored in the moves screen and may run after this component is gone, so it
    // holds a Ref that it can test instead of a raw this.
    Engine::Ref<SuperstarPageTabs> self(this);
    moves->onUpgradeShown = [self] {
        if (!self) {
            return;
        }
        // The hub comes first, so that the page is refilled after the stats were refreshed.
        if (self->hub) {
            self->hub->RefreshStats();
        }
        if (self->pages) {
            self->pages->RefreshActiveTab();
        }
    };
}

// Does nothing until Build has set the manager. The provider is set before the click, so a page
// opened by it can already read from the hub.
void SuperstarPageTabs::Open(int index) {
    if (pages) {
        if (hub) {
            pages->SetDataProvider(hub.Get());
        }
        pages->ClickTab(index);
        static const char* const names[] = {"character", "moves", "movelist", "trainers", "parts"};
        // The range check guards the lookup in names alone. Index 3, for example, logs "superstar
        // page trainers open".
        if (index >= 0 && index < static_cast<int>(std::size(names))) {
            Engine::Journey::Log(std::string("superstar page ") + names[index] + " open");
        }
    }
}

void SuperstarPageTabs::OnClickCharacterTab() {
    Open(CHARACTER_TAB);
}

void SuperstarPageTabs::OnClickMovesTab() {
    Open(MOVES_TAB);
}

void SuperstarPageTabs::OnClickMoveListTab() {
    Open(MOVE_LIST_TAB);
}

void SuperstarPageTabs::OnClickTrainersTab() {
    Open(TRAINERS_TAB);
}

void SuperstarPageTabs::OnClickPartsTab() {
    Open(PARTS_TAB);
}

// Creates the bar and the page area under the parent and returns the tabs component, which sits on
// the bar's own object beside the manager.
SuperstarPageTabs* SuperstarPageTabs::Build(RosterSuperstarHubController* owner, Engine::Transform* parent) {
    using namespace ScreenLayout;
    // The page area first, so the bar stays tappable over an open page; the bar sits between the
    // racer's arrows and the panel buttons, clear of the title strip.
    Engine::GameObject* area = Box("PageArea", parent, {0, -250}, {1040, 1200});
    Engine::GameObject* bar = Box("PageTabs", parent, {130, -218}, {780, 80});
    auto* tabs = bar->AddComponent<SuperstarPageTabs>();
    tabs->hub.Reset(owner);
    auto* manager = bar->AddComponent<UITabManager>();
    manager->tabSwitchingMethod = UITabManager::TabSwitchingMethod::loadTabScreenPrefab;
    // Lets the hub show with no page open, so the bar can start without a selected tab.
    manager->allowNoTabOn = true;
    manager->tabScreenParent.Reset(area->transform());
    // Row order is tab index: the rows are pushed to the manager in turn, and Open clicks by the
    // constants, so swapping two rows would open the wrong pages. Centres 156 apart with buttons
    // 150 wide leave gaps of 6, and the outer edges at 312 + 75 = 387 stay inside the bar's half
    // width of 390.
    const struct {
        const char* caption;
        const char* page;
        const char* method;
        float x;
    } entries[] = {
        {"Character", RosterSuperstarCharacterController_TabSceen::kShortName, "OnClickCharacterTab", -312},
        {"Moves", RosterSuperstarMovesController::kShortName, "OnClickMovesTab", -156},
        {"Move list", RosterSuperstarMoveController_TabScreen::kShortName, "OnClickMoveListTab", 0},
        {"Trainers", RosterSuperstarTrainersController::kShortName, "OnClickTrainersTab", 156},
        {"Engine", RosterWeaponController::kShortName, "OnClickPartsTab", 312},
    };
    for (const auto& entry : entries) {
        auto tab = std::make_shared<UITabManager::TabConfig>();
        tab->tabLocString = entry.caption;
        tab->tabScreenPrefabName = entry.page;
        manager->tabs.push_back(tab);
        Engine::TextLabel* caption = nullptr;
        Engine::Button* button = MakeButton(std::string(entry.caption) + "Tab", bar->transform(),
                                            {entry.x, 0}, {150, 80}, entry.caption, &caption);
        // Five tabs share the bar: a smaller caption keeps "Character" whole on its button.
        if (auto* text = dynamic_cast<Engine::Text*>(caption)) {
            text->SetFontSize(28);
        }
        button->onClick.AddPersistentListener(tabs, entry.method);
    }
    // Set last: while pages is empty, Start, Update and Open all do nothing, so none of them can
    // meet a half-filled tab list.
    tabs->pages.Reset(manager);
    return tabs;
}

// Covers more than the rows of Build's table: the move tooltip and the trainers' select and info
// controllers have no tab of their own.
void SuperstarPageTabs::RegisterTemplates() {
    MoveTooltip::RegisterTemplate();
    RosterSuperstarCharacterController_TabSceen::RegisterTemplate();
    RosterSuperstarMovesController::RegisterTemplate();
    MoveListScreens::RegisterTemplates();
    RosterSuperstarTrainersController::RegisterTemplate();
    RosterSuperstarTrainersSelectController::RegisterTemplate();
    RosterSuperstarTrainersInfoController::RegisterTemplate();
    RosterWeaponLayout::RegisterTemplates();
}
