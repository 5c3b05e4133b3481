/*
 * Builds the roster hub, its inventory page, the list cells and the portrait card in code, as
 * trees of boxes whose scripts get their fields filled on the spot. RegisterTemplates ties
 * template paths to builder functions and page names to paths and titles; BuildHub calls it before
 * adding the tabs that use those names. Buttons reach their handlers by method name, through a
 * table filled at program start. Cells, cards and tiles are built inactive and serve as patterns
 * to copy, so a copy has to be switched on. Texts are mostly left empty for the scripts to fill.
 */
#include "roster/RosterLayouts.h"

#include <string>

#include "content/audio/OrvSoundPlayer.h"
#include "core/features/MenuType.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/CharacterSelectController.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryCells.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/inventory/RosterSortBar.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/ScrollerEdgeShadows.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/screens/UITabScreen.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonLayout.h"
#include "ui/widgets/StackBubbleController.h"
#include "ui/widgets/StackBubbleSpawner.h"
#include "ui/widgets/UIButtonFeedback.h"

using namespace ScreenLayout;

namespace {

// Runs during static initialisation, and the bool exists just to make that happen. The listeners
// below name their methods as strings, so a new or renamed handler needs a matching entry here.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<RosterHubController>("OnClickInventoryTab", &RosterHubController::OnClickInventoryTab);
    Register<RosterHubController>("OnClickWeaponTab", &RosterHubController::OnClickWeaponTab);
    Register<WrestlerTileScript>("OnClickPortrait", &WrestlerTileScript::OnClickPortrait);
    Register<RosterInventoryController>("OnClickTeams", &RosterInventoryController::OnClickTeams);
    Register<RosterInventoryController>("OnMoveClicked", &RosterInventoryController::OnMoveClicked);
    Register<RosterInventoryController>("OnClickStats", &RosterInventoryController::OnClickStats);
    Register<RosterInventoryController>("OnClickHealthPack", &RosterInventoryController::OnClickHealthPack);
    Register<RosterInventoryController>("OnClickAvailable", &RosterInventoryController::OnClickAvailable);
    Register<RosterInventoryController>("OnClickBoosted", &RosterInventoryController::OnClickBoosted);
    Register<RosterInventoryController>("OnTapTotalTalent", &RosterInventoryController::OnTapTotalTalent);
    Register<RosterInventoryController>("OnRPSInfoPressed", &RosterInventoryController::OnRPSInfoPressed);
    Register<RosterInventoryController>("OnClickRPS", &RosterInventoryController::OnClickRPS);
    Register<RosterInventoryController>("OnAudioPlay", &RosterInventoryController::OnAudioPlay);
    Register<RosterSortBar>("OnClickSort", &RosterSortBar::OnClickSort);
    Register<RosterFilterButton>("OnClickButton", &RosterFilterButton::OnClickButton);
    Register<RosterInventorySectionScript>("OnTapInfo", &RosterInventorySectionScript::OnTapInfo);
    Register<RosterInventorySectionScript>("OnClickTotalTalent", &RosterInventorySectionScript::OnClickTotalTalent);
    Register<RosterInventoryCategoryTileScript>("OnTap", &RosterInventoryCategoryTileScript::OnTap);
    return true;
}();

const Engine::Color kPanel(0.08f, 0.1f, 0.16f);
const Engine::Color kCard(0.18f, 0.2f, 0.3f);
// A row is 250 high for slots of 240 and cards of 230, which leaves a little air between rows of
// cards.
constexpr float kRowHeight = 250;
constexpr float kSectionHeight = 80;
// Taken from the selector, so that the slots built in a row and the cards it counts per row cannot
// drift apart.
constexpr int kSlots = CharacterSelectController::PORTRAIT_COUNT_IN_ROW;

// A label in a box of its own. The text starts empty because the script that holds the label fills
// it.
Engine::TextLabel* Text(Engine::GameObject* parent, const std::string& name, Engine::Vector2 center,
                        Engine::Vector2 size, int fontSize) {
    return Label(Box(name, parent->transform(), center, size), "", fontSize);
}

Engine::GameObject* Group(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                          Engine::Vector2 size) {
    return Box(name, parent, center, size);
}

// Turns a short name into a full path: "frontEnd_roster_inventory_row" becomes
// "UI/FrontEnd/Roster/frontEnd_roster_inventory_row". The template check and try_emplace make a
// repeated call harmless and keep an entry that is already there. The builder is a plain function
// pointer, so a lambda passed here must capture nothing.
void RegisterCell(const std::string& shortName, Engine::GameObject* (*builder)()) {
    const std::string path = "UI/FrontEnd/Roster/" + shortName;
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, builder);
    }
    UIPrefabs::Paths.try_emplace(shortName, path);
}

// Minimum and preferred height are the same, so a layout has no range within which to squeeze the
// cell.
void HeightOf(Engine::GameObject* go, float height) {
    auto* layout = go->AddComponent<Engine::LayoutElement>();
    layout->SetMinHeight(height);
    layout->SetPreferredHeight(height);
}

// One builder serves the plain section header and the three boost headers, which differ here just
// in the root's name. A change to it shows in all four.
Engine::GameObject* BuildSectionCell(const std::string& name) {
    Engine::GameObject* root = Box(name, nullptr, {0, 0}, {1000, kSectionHeight});
    root->AddComponent<ScrollerTileCellView>();
    HeightOf(root, kSectionHeight);
    auto* script = root->AddComponent<RosterInventorySectionScript>();
    // The script gets the same height as the layout element above; change both together.
    script->BasePreferredHeight = kSectionHeight;
    Paint(Fill("Band", root->transform()), Engine::Color(0.12f, 0.14f, 0.24f));
    script->val_SectionTitle.Reset(Text(root, "Title", {-150, 0}, {660, 70}, 34));
    script->val_SectionInfo.Reset(Text(root, "Info", {330, 0}, {300, 70}, 26));
    auto* image = Paint(Box("Portrait", root->transform(), {-460, 0}, {60, 60}), kCard);
    script->WrestlerImage.Reset(image);
    Engine::Button* info = KeyButton("Info", root->transform(), {460, 0}, {60, 60}, "!!INFO_MARK", script, "OnTapInfo");
    script->info_Btn.Reset(info);
    // The script holds the button and its object separately: one to work the button, the other to
    // show or hide it.
    script->infoButtonObj.Reset(info->gameObject());
    auto* press = info->gameObject()->AddComponent<UIButtonScale>();
    press->mButtonRoot.Reset(info);
    script->info_BtnScale.Reset(press);
    // The headers stand at the top of the list's rows: their tips open below the buttons.
    script->toolTipRoot.Reset(Box("ToolTipRoot", info->transform(), {0, -30}, {1, 1}));
    script->toolTipConfig->tailDirection = UIToolTipController::TailDirection::Up;
    // The total-talent button, hidden until a header shows it.
    Engine::Button* power =
        KeyButton("TotalTalent", root->transform(), {390, 0}, {60, 60}, "!!INFO_MARK", script, "OnClickTotalTalent");
    // It is fully wired although hidden, so a header that wants it need only activate the object
    // stored next.
    power->gameObject()->SetActive(false);
    script->powerButton.Reset(power->gameObject());
    // The button is 60 high, so 30 below its centre is its bottom edge. As a child of the button
    // the anchor moves and hides with it.
    script->TotalTalentTipAnchor.Reset(Box("TotalTalentTipAnchor", power->transform(), {0, -30}, {1, 1}));
    script->TotalTalentTipConfig->tailDirection = UIToolTipController::TailDirection::Up;
    root->SetActive(false);
    return root;
}

// The same 170 by 230 as a portrait card, so that it fits a card's slot in a row.
Engine::GameObject* BuildCategoryTile() {
    Engine::GameObject* root = Box("CategoryTile", nullptr, {0, 0}, {170, 230});
    auto* script = root->AddComponent<RosterInventoryCategoryTileScript>();
    // The tail points down, the other way from the headers' tips, so this tip stands above its
    // tile.
    script->statToolTipConfig->tailDirection = UIToolTipController::TailDirection::Down;
    script->icon.Reset(Paint(Box("Icon", root->transform(), {0, 20}, {120, 120}), Engine::Color::white()));
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(script, "OnTap");
    root->SetActive(false);
    return root;
}

// Makes a row of empty slots, with one hidden card and one hidden category tile as patterns. The
// row script gets the slots, the spacers and both patterns, and has what it needs to fill itself
// without looking anything up.
Engine::GameObject* BuildRowCell() {
    Engine::GameObject* root = Box("RosterRow", nullptr, {0, 0}, {1000, kRowHeight});
    root->AddComponent<ScrollerTileCellView>();
    HeightOf(root, kRowHeight);
    auto* script = root->AddComponent<RosterInventoryRowScript>();
    Engine::GameObject* slots = Fill("Slots", root->transform());
    auto* row = slots->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(10);
    // Slots and spacers keep their own widths from the row's left edge: stretched to share the
    // row, the slots were narrower than their cards and the first card stood out of the list.
    row->SetChildControlWidth(false);
    row->SetChildForceExpandWidth(false);
    // With its spacer shown, a slot takes 205 of the row: 175 for itself, 10 for the spacer and
    // two gaps of 10. The last pair has no gap after it, so n slots take 205n - 10. Slot and
    // spacer are added in step, so index i in one list belongs to index i in the other.
    for (int i = 0; i < kSlots; ++i) {
        Engine::GameObject* slot = Box("Slot" + std::to_string(i), slots->transform(), {0, 0}, {175, 240});
        script->tileParents.emplace_back(slot);
        Engine::GameObject* spacer = Box("Spacer" + std::to_string(i), slots->transform(), {0, 0}, {10, 240});
        script->tileSpacers.emplace_back(spacer);
    }
    Engine::GameObject* card = RosterLayouts::BuildCard();
    // Hung on the root and not on "Slots", where the layout group would treat the pattern as one
    // more slot. Passing false keeps the card's local placing instead of its world position.
    card->transform()->SetParent(root->transform(), false);
    script->tileTemplate.Reset(card);
    Engine::GameObject* category = BuildCategoryTile();
    category->transform()->SetParent(root->transform(), false);
    script->categoryTemplate.Reset(category);
    root->SetActive(false);
    return root;
}

// An empty gap of 30 in the list. It carries no row or section script, just the cell view and a
// height.
Engine::GameObject* BuildSpacerCell() {
    Engine::GameObject* root = Box("RosterSpacer", nullptr, {0, 0}, {1000, 30});
    root->AddComponent<ScrollerTileCellView>();
    HeightOf(root, 30);
    root->SetActive(false);
    return root;
}

// The name is left empty and the gold overlay is handed to the script as SelectedRoot, so one
// pattern serves every filter on the bar.
Engine::GameObject* BuildFilterButton() {
    Engine::GameObject* root = Box("FilterButton", nullptr, {0, 0}, {100, 60});
    Paint(root, Engine::Color(0.2f, 0.22f, 0.32f));
    auto* script = root->AddComponent<RosterFilterButton>();
    Engine::GameObject* selected = Fill("Selected", root->transform());
    Paint(selected, Engine::Color(0.85f, 0.65f, 0.1f, 0.6f));
    script->SelectedRoot.Reset(selected);
    // Small enough that a two-word name breaks only at its space in the bar's narrowed buttons.
    script->val_ButtonName.Reset(Label(Fill("Name", root->transform()), "", 16));
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(script, "OnClickButton");
    root->SetActive(false);
    return root;
}

// Builds the page from top to bottom: sort bar, group tabs, the buttons below, and last the card
// list. The page script handles most of the buttons, while the sort bar has a script of its own
// that the list is joined to at the end.
Engine::GameObject* BuildInventoryPage() {
    Engine::GameObject* root = Box("RosterInventory", nullptr, {0, 0}, {1040, 1400});
    auto* page = root->AddComponent<RosterInventoryController>();
    // The sort bar and the tab marks.
    Engine::GameObject* bar = Box("SortBar", root->transform(), {0, 600}, {1040, 100});
    auto* sortBar = bar->AddComponent<RosterSortBar>();
    Engine::GameObject* sortBox = Box("SortBox", bar->transform(), {-400, 0}, {220, 80});
    sortBar->sortBox.Reset(sortBox);
    Engine::Button* sortButton = MakeButton("Sort", sortBox->transform(), {0, 0}, {220, 80}, "");
    // One press calls two objects: the bar handles the sort and the page handles the sound.
    sortButton->onClick.AddPersistentListener(sortBar, "OnClickSort");
    sortButton->onClick.AddPersistentListener(page, "OnAudioPlay");
    auto* sortAudio = sortButton->gameObject()->AddComponent<Engine::AudioSource>();
    // Otherwise the click would sound when the page appears, before any press.
    sortAudio->playOnAwake = false;
    sortAudio->clip = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    page->sortButtonAudio.Reset(sortAudio);
    page->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    page->kartSwitchSound = Engine::AudioClip::Named("SFX_Roster_KartSwitch");
    sortBar->val_Sort.Reset(Label(Fill("SortName", sortButton->transform()), "", 30));
    Engine::GameObject* grid = Box("Filters", bar->transform(), {120, 0}, {780, 70});
    auto* filters = grid->AddComponent<Engine::HorizontalLayoutGroup>();
    filters->SetSpacing(4);
    sortBar->filterGrid.Reset(grid);
    // The pattern sits on the bar beside the grid, so that the grid's layout group does not give
    // it a place among the real filters.
    Engine::GameObject* filterTemplate = BuildFilterButton();
    filterTemplate->transform()->SetParent(bar->transform(), false);
    sortBar->filterButtonTemplate.Reset(filterTemplate);

    Engine::GameObject* tabs = Box("GroupTabs", root->transform(), {0, 510}, {1040, 70});
    KeyButton("Available", tabs->transform(), {-380, 0}, {240, 64}, "!!ROSTER_TAB_AVAILABLE", page, "OnClickAvailable");
    KeyButton("Boosted", tabs->transform(), {-130, 0}, {240, 64}, "!!ROSTER_TAB_BOOSTED", page, "OnClickBoosted");
    // The button is 64 high, so its bottom edge is 32 below the centre; a mark 8 high centred at
    // -36 runs from -32 to -40, right under it. This mark starts shown and the Boosted one hidden,
    // which matches a page that opens on the available racers.
    Engine::GameObject* availMark = Box("AvailableMark", tabs->transform(), {-380, -36}, {240, 8});
    Paint(availMark, Engine::Color(0.85f, 0.65f, 0.1f));
    page->availButtonSelected.Reset(availMark);
    Engine::GameObject* boostMark = Box("BoostedMark", tabs->transform(), {-130, -36}, {240, 8});
    Paint(boostMark, Engine::Color(0.85f, 0.65f, 0.1f));
    boostMark->SetActive(false);
    page->boostButtonSelected.Reset(boostMark);
    // Has no caption of its own: the page writes the talent total into the label laid over it.
    Engine::Button* talent = MakeButton("TotalTalent", tabs->transform(), {390, 0}, {300, 64}, "");
    talent->onClick.AddPersistentListener(page, "OnTapTotalTalent");
    page->totalTalentText.Reset(Label(Fill("TotalTalentValue", talent->transform()), "", 28));
    page->totalTalentTipAnchor.Reset(Box("TotalTalentTipAnchor", talent->transform(), {0, -36}, {1, 1}));
    page->totalTalentTipConfig->tailDirection = UIToolTipController::TailDirection::Up;
    Engine::Button* teams =
        KeyButton("Teams", tabs->transform(), {110, 0}, {200, 64}, "!!BUTTON_TEAMS", page, "OnClickTeams");
    page->teamsButton.Reset(teams->gameObject());
    // The button is 200 by 64, so its top right corner is at (100, 32), and a badge centred at
    // (110, 30) hangs over that corner.
    Engine::GameObject* teamBang = Box("TeamsBadge", teams->transform(), {110, 30}, {30, 30});
    Paint(teamBang, Engine::Color(0.8f, 0.1f, 0.1f));
    teamBang->SetActive(false);
    page->teamStack.Reset(teamBang);
    Label(Fill("Bang", teamBang->transform()), "!", 24);
    // The fade hangs on the tab strip and not on the badge it acts on, so it does not go inactive
    // along with the badge.
    page->teamStackHide.Reset(Fade(teamBang, tabs->transform(), "TeamsBadgeHide", false, 0.2f, true));
    KeyButton("Stats", root->transform(), {-380, -540}, {240, 64}, "!!BUTTON_STATS", page, "OnClickStats");
    // The class-advantage chart: the button and its info mark beside it.
    KeyButton("ClassAdvantage", root->transform(), {-110, -540}, {240, 64}, "!!RPS_TITLE", page,
              "OnClickRPS");
    KeyButton("ClassAdvantageInfo", root->transform(), {40, -540}, {44, 44}, "?", page, "OnRPSInfoPressed");
    KeyButton("Moves", root->transform(), {380, -650}, {240, 64}, "!!BUTTON_MOVES", page, "OnMoveClicked");
    KeyButton("HealthPack", root->transform(), {120, -650}, {240, 64}, "CURRENCY_HEALTHPACK", page, "OnClickHealthPack");

    // The list under them, with the selector on it, ending above the chat strip.
    auto* selector = RosterLayouts::BuildCharacterSelectList(root->transform(), {0, 15}, {1000, 850});
    // The list needs the sort bar, which is why it is built last. Centred at 15 and 850 high, it
    // runs from 440 down to -410, between the tab marks, which end at 470, and the row of buttons
    // that begins at -508.
    selector->rosterSortBar.Reset(sortBar);
    page->selector.Reset(selector);
    return root;
}

// A plain function of this shape lets RegisterTemplates treat both pages alike, though the parts
// page is laid out elsewhere.
Engine::GameObject* BuildWeaponPage() {
    return WeaponCacheTabLayout::BuildPage();
}

} // namespace

// Opens the builder above to code outside the unnamed namespace, so that a filter button made
// there looks the same.
Engine::GameObject* RosterFilterButton::BuildTemplate() { return BuildFilterButton(); }

namespace RosterLayouts {

// Puts a scrolling card list under any parent and returns its selector, still without a sort bar:
// the caller links one if it has it. The card pattern and the edge shadows become children of the
// parent, not of the list, so removing the list object alone leaves them behind.
CharacterSelectController* BuildCharacterSelectList(Engine::Transform* parent, Engine::Vector2 center,
                                                    Engine::Vector2 size) {
    Engine::GameObject* listObject = Box("RosterList", parent, center, size);
    // The list makes its container when it wakes, around this scroll view.
    listObject->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    // Added after the scroll view, because the list wraps the one it finds on its object. The
    // links then run selector to scroller to list.
    auto* list = listObject->AddComponent<Engine::ListView>();
    auto* scroller = listObject->AddComponent<MultiViewScrollerController>();
    scroller->myScroller.Reset(list);
    auto* selector = listObject->AddComponent<CharacterSelectController>();
    selector->mMultiScroller.Reset(scroller);
    // The card the rows copy, kept hidden beside the list (outside the cards the list searches).
    Engine::GameObject* card = BuildCard();
    card->transform()->SetParent(parent, false);
    selector->portraitTileTemplate.Reset(card);
    // A tab, sort or filter change fades the list out, refills it and fades it back in.
    selector->SortRefresh_Hide_R15.Reset(
        Fade(listObject, listObject->transform(), "SortRefreshHide", false, 0.1f, false));
    selector->SortRefresh_Show_R15.Reset(
        Fade(listObject, listObject->transform(), "SortRefreshShow", true, 0.1f, false));
    // Shadows over the list's top and bottom edges tell the player there are more cards that way.
    auto* shadows = listObject->AddComponent<ScrollerEdgeShadows>();
    // Half the shadow's height of 48 is taken off, so its outer side meets the list's edge. For a
    // list 850 high, edge is 425 - 24 = 401, and the top shadow covers 377 to 425 above the list's
    // centre.
    const float edge = size.y / 2 - 24;
    for (bool top : {true, false}) {
        Engine::GameObject* shadow = Box(top ? "TopShadow" : "BottomShadow", parent,
                                         {center.x, center.y + (top ? edge : -edge)}, {size.x, 48});
        // The shadows lie over the first and last cards on view, so they must not catch the
        // touches meant for those cards.
        Paint(shadow, Engine::Color(0, 0, 0, 0.45f), top ? "UI_Scroll_Shadow_Top" : "UI_Scroll_Shadow_Bottom")
            ->raycastTarget = false;
        (top ? shadows->topShadow : shadows->bottomShadow).Reset(shadow);
    }
    return selector;
}

// Builds the portrait card that both the rows and the list copy. The parts that depend on a
// racer's state each get their own group, stored in the tile, so the script can switch them
// without rebuilding the card. Several start hidden, and a new mark should too, or it would show
// on cards it does not apply to.
Engine::GameObject* BuildCard() {
    Engine::GameObject* root = Box("WrestlerTile", nullptr, {0, 0}, {170, 230});
    Paint(root, kCard);
    auto* tile = root->AddComponent<WrestlerTileScript>();
    auto* button = root->AddComponent<Engine::Button>();
    button->onClick.AddPersistentListener(tile, "OnClickPortrait");
    tile->button.Reset(button);
    // ClassColorize is a list, so another part that should take the class colour can be added to
    // it. The band starts white and leaves the colour to the tile.
    Engine::Image* classBand = Paint(Box("ClassBand", root->transform(), {0, 108}, {170, 14}), Engine::Color::white());
    tile->ClassColorize.emplace_back(classBand);
    tile->WrestlerPortrait.Reset(Paint(Box("Portrait", root->transform(), {0, 30}, {150, 130}), Engine::Color::white()));
    tile->classIcon.Reset(Paint(Box("ClassIcon", root->transform(), {-65, 85}, {30, 30}), Engine::Color::white()));
    // The tier a little left of the corner, where the badge stands.
    Engine::GameObject* tier = Box("Tier", root->transform(), {55, 85}, {40, 30});
    tile->img_TierIcon.Reset(Paint(tier, Engine::Color::white()));
    // The icons and the portrait wait for the card's racer to give them their pictures.
    tile->WrestlerPortrait->SetEnabled(false);
    tile->classIcon->SetEnabled(false);
    tile->img_TierIcon->SetEnabled(false);
    // This label sits on the tier icon and is named "Rarity", although the field is val_Level; the
    // level text in the stats strip is mTextLevel. Take care not to mix them up.
    tile->val_Level.Reset(Label(Fill("Rarity", tier->transform()), "", 20));
    tile->val_Name.Reset(Text(root, "Name", {0, -52}, {166, 36}, 22));
    // Level and talent each have a group inside the shared one, so the tile can hide either alone
    // or the whole strip.
    Engine::GameObject* stats = Group("Stats", root->transform(), {0, -82}, {170, 28});
    tile->StatsGroup.Reset(stats);
    Engine::GameObject* level = Group("LevelGroup", stats->transform(), {-50, 0}, {70, 28});
    tile->LevelGroup.Reset(level);
    tile->mTextLevel.Reset(Label(level, "", 20));
    Engine::GameObject* talent = Group("TalentGroup", stats->transform(), {45, 0}, {80, 28});
    tile->TalentGroup.Reset(talent);
    tile->mTextTalent.Reset(Label(talent, "", 20));
    Engine::GameObject* rarity = Group("RarityGroup", root->transform(), {0, -32}, {150, 16});
    tile->RarityGroup.Reset(rarity);
    // Both fields point at one object, so switching either one switches the stars for both.
    tile->RarityRoot.Reset(rarity);
    // The star centres run from -60 to 60 in steps of 24. At 18 wide that leaves gaps of 6 and
    // takes 138 of the group's 150. They are stored from left to right, so the first n entries are
    // the n leftmost stars.
    for (int i = 0; i < 6; ++i) {
        Engine::GameObject* star = Box("Star" + std::to_string(i), rarity->transform(), {-60.0f + 24.0f * i, 0}, {18, 16});
        Paint(star, Engine::Color(1, 0.85f, 0.2f));
        tile->RarityStars.emplace_back(star);
    }
    // A bar 18 high centred at -106 ends at -115, the bottom edge of a card 230 high.
    Engine::GameObject* shards = Group("ShardGroup", root->transform(), {0, -106}, {160, 18});
    tile->ShardGroup.Reset(shards);
    Paint(shards, Engine::Color(0.1f, 0.1f, 0.1f));
    Engine::Image* fill = Paint(Box("ShardFill", shards->transform(), {0, 0}, {160, 18}), Engine::Color(0.3f, 0.7f, 1.0f));
    // A filled image is cut off at its fill amount and not squeezed, so progress can be shown
    // without resizing the bar.
    fill->type = Engine::Image::Type::Filled;
    tile->img_ShardBarFill.Reset(fill);
    tile->ShardText.Reset(Label(Fill("ShardText", shards->transform()), "", 16));
    Engine::GameObject* locked = Fill("Locked", root->transform());
    Paint(locked, Engine::Color(0, 0, 0, 0.55f));
    locked->SetActive(false);
    tile->LockedGroup.Reset(locked);
    // This mark and the unlock mark below share one place and size, so just one of them can be
    // read at a time.
    Engine::GameObject* promote = Box("PromoteReady", root->transform(), {62, 50}, {36, 36});
    Paint(promote, Engine::Color(0.2f, 0.8f, 0.3f));
    promote->SetActive(false);
    tile->PromoteReadyGroup.Reset(promote);
    Engine::GameObject* unlock = Box("UnlockReady", root->transform(), {62, 50}, {36, 36});
    Paint(unlock, Engine::Color(0.2f, 0.6f, 0.9f));
    unlock->SetActive(false);
    tile->UnlockReadyGroup.Reset(unlock);
    // The limited-time boost's flame, small at the portrait's left edge.
    Engine::GameObject* ltBoost = Box("LTBoost", root->transform(), {-64, 26}, {22, 22});
    Paint(ltBoost, Engine::Color(1.0f, 0.55f, 0.1f), "UI_Icon_LTBoost")->raycastTarget = false;
    ltBoost->SetActive(false);
    tile->LTBoostGroupObj.Reset(ltBoost);
    // It is 3 larger than the card on each side, so a rim shows around the edge as well as the
    // tint over the card.
    Engine::GameObject* selected = Box("Selected", root->transform(), {0, 0}, {176, 236});
    Paint(selected, Engine::Color(0.85f, 0.65f, 0.1f, 0.35f));
    selected->SetActive(false);
    tile->mSelectedGroup.Reset(selected);
    Engine::GameObject* check = Box("Check", root->transform(), {-62, 50}, {30, 30});
    Paint(check, Engine::Color(0.2f, 0.9f, 0.2f));
    check->SetActive(false);
    tile->mCheckedGroup.Reset(check);
    Engine::GameObject* newMark = Box("New", root->transform(), {-55, 100}, {60, 26});
    Paint(newMark, Engine::Color(0.9f, 0.2f, 0.5f));
    KeyLabel(Fill("NewLabel", newMark->transform()), "!!NEW", 18);
    newMark->SetActive(false);
    tile->newStack.Reset(newMark);
    // The badge object stays put and holds the spawner, while the bubble under it carries the
    // count and does the popping.
    Engine::GameObject* badge = Box("Badge", root->transform(), {75, 108}, {26, 26});
    auto* spawner = badge->AddComponent<StackBubbleSpawner>();
    spawner->autoSize = false;
    Engine::GameObject* bubble = Box("Bubble", badge->transform(), {0, 0}, {26, 26});
    Paint(bubble, Engine::Color(0.8f, 0.1f, 0.1f));
    auto* controller = bubble->AddComponent<StackBubbleController>();
    controller->stackCounter.Reset(KeyLabel(bubble, "", 18));
    controller->canvasGroup.Reset(bubble->AddComponent<Engine::CanvasGroup>());
    // The bubble starts unseen through its alpha while its object stays active.
    controller->canvasGroup->SetAlpha(0);
    // Called once the counter and canvas group are set, since it works on the controller that
    // holds them.
    StackBubbleController::BuildPopTweens(*controller);
    spawner->stackBubble.Reset(controller);
    tile->stackCount.Reset(spawner);
    // The engine part the racer drives, small in the portrait's corner; shown by the cards that
    // list parts' racers.
    Engine::GameObject* weapon = Box("WeaponGroup", root->transform(), {55, 5}, {50, 50});
    Engine::GameObject* weaponAttach = Box("WeaponAttachPoint", weapon->transform(), {0, 0}, {150, 150});
    // Whatever is attached is laid out at 150 and shown at a third: 150 x 0.33 = 49.5, which fits
    // the 50 box around it.
    weaponAttach->transform()->SetLocalScale({0.33f, 0.33f, 1.0f});
    tile->WeaponAttachPoint.Reset(weaponAttach->transform());
    weapon->SetActive(false);
    tile->WeaponGroup.Reset(weapon);
    // Just an empty, hidden holder of the right size; no bar is drawn here.
    Engine::GameObject* health = Box("Health", root->transform(), {0, 0}, {150, 24});
    health->SetActive(false);
    tile->healthBarRoot.Reset(health);
    // The selection's flash: a pale gold glow over the card.
    Engine::GameObject* vfx = Fill("SelectVFX", root->transform());
    Paint(vfx, Engine::Color(1.0f, 0.85f, 0.3f, 0.25f));
    vfx->SetActive(false);
    tile->SelectVFX.Reset(vfx);
    // Fills the list with nine empty references, so that indexes 0 to 8 exist although this card
    // has no object for them. Code that reads an entry has to expect an empty one.
    for (int i = 0; i < 9; ++i) {
        tile->mWrestlerStatusGroup.emplace_back();
    }
    root->SetActive(false);
    return root;
}

// Assembles the screen and fills the hub's fields: the tab bar, the scrim and the four tweens. The
// background and the scrim are siblings of "Content", and the fades act on "Content" alone, so the
// panel colour stays behind while the tabs and pages fade.
Engine::GameObject* BuildHub() {
    // Done first, so that the page names given to the tabs below already have templates and
    // titles.
    RegisterTemplates();
    Engine::GameObject* root = ScreenRoot("RosterHub");
    Paint(Fill("Background", root->transform()), kPanel);
    auto* hub = root->AddComponent<RosterHubController>();
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {1080, 1600});
    Engine::GameObject* bar = Box("TabBar", content->transform(), {0, 590}, {1040, 90});
    auto* tabs = bar->AddComponent<UITabManager>();
    Engine::GameObject* pages = Box("Pages", content->transform(), {0, -140}, {1040, 1400});
    tabs->tabScreenParent.Reset(pages->transform());
    // Kept off while the hub is being pushed; RosterHubController::PostPush turns it on.
    pages->SetActive(false);
    // The order of the calls gives the tabs their indexes, and the hub counts on inventory being 0
    // and parts being 1. The lock names the same menu that the hub tests before it opens the parts
    // page.
    auto addTab = [&](const char* page, const char* caption, const char* button, bool on, MenuType lock) {
        auto tab = std::make_shared<UITabManager::TabConfig>();
        tab->tabScreenPrefabName = page;
        tab->tabLocString = caption;
        tab->tabInstanceName = button;
        tab->isOn = on;
        tab->lockedFeatureByMenu = lock;
        tabs->tabs.push_back(tab);
    };
    addTab(RosterHubController::kInventoryTab, "!!ROSTER_TAB_RACERS", "RacersTab", true, MenuType::None);
    addTab(RosterHubController::kWeaponTab, "!!ROSTER_TAB_PARTS", "PartsTab", false,
           MenuType::Roster_Weapons);
    // Makes its buttons from the tab list, so it has to come after the last addTab.
    GenericTabButtonLayout::GenerateButtonsInto(tabs, bar, 40);
    // On these wide tabs the badge sits a little in from the corner.
    tabs->StackPositionOffset = {-12, -6};
    hub->tabManager.Reset(tabs);
    // Opaque black over the whole screen and hidden until the hub is told to show it.
    Engine::GameObject* scrim = Fill("BlackOutScrim", root->transform());
    Paint(scrim, Engine::Color(0, 0, 0, 1));
    scrim->SetActive(false);
    hub->BlackOutScrim.Reset(scrim);
    auto* normalIn = Fade(content, root->transform(), "Intro", true, 0.2f, false);
    auto* normalOut = Fade(content, root->transform(), "LostFocus", false, 0.3f, false);
    auto* fromBlack = Fade(content, root->transform(), "IntroFromBlack", true, 0.35f, false);
    auto* toBlack = Fade(content, root->transform(), "OutroToBlack", false, 0.35f, false);
    for (UITweenController* fade : {normalIn, normalOut, fromBlack, toBlack}) {
        // The four fades share one target, so each has to begin from its own start and not from
        // where the last one left the content.
        fade->ResetOnPlay = true;
    }
    hub->normalIntroTween.Reset(normalIn);
    hub->normalOutroTween.Reset(normalOut);
    hub->introFromBlackTween.Reset(fromBlack);
    hub->outroToBlackTween.Reset(toBlack);
    // These are the tweens for the first showing. The hub later points the same fields at the
    // black versions and back, so the four named fields must keep the originals.
    hub->IntroTween.Reset(normalIn);
    hub->LostFocusTween.Reset(normalOut);
    return root;
}

// May be called more than once: the template check and try_emplace leave existing entries as they
// are, so a path or title set earlier wins over the one given here.
void RegisterTemplates() {
    auto page = [](const char* shortName, const char* path, const char* title, Engine::GameObject* (*builder)()) {
        if (!Engine::Resources::HasTemplate(path)) {
            Engine::Resources::RegisterTemplate(path, builder);
        }
        UIPrefabs::Paths.try_emplace(shortName, path);
        // RosterHubController::GetScreenTitle reads this table by page name, so a page left out of
        // it would have an empty title.
        UIPrefabs::Titles.try_emplace(shortName, title);
    };
    page(RosterHubController::kInventoryTab, kInventoryPath, "NAV_TITLE_ROSTER", &BuildInventoryPage);
    page(RosterHubController::kWeaponTab, kWeaponPath, "NAV_TITLE_ROSTER", &BuildWeaponPage);
    // The builder type takes no arguments, so each small lambda supplies the name for the shared
    // header builder. All four capture nothing and so convert to a function pointer.
    RegisterCell("frontEnd_roster_inventory_section", [] { return BuildSectionCell("RosterSection"); });
    RegisterCell("frontEnd_roster_inventory_boost_title", [] { return BuildSectionCell("RosterBoostTitle"); });
    RegisterCell("frontEnd_roster_inventory_boost_id", [] { return BuildSectionCell("RosterBoostID"); });
    RegisterCell("frontEnd_roster_inventory_boost_all", [] { return BuildSectionCell("RosterBoostAll"); });
    RegisterCell("frontEnd_roster_inventory_row", &BuildRowCell);
    RegisterCell("frontEnd_roster_inventory_spacer", &BuildSpacerCell);
    // The category tile as a cell of its own: the tile the rows copy into their first slot.
    RegisterCell("frontEnd_roster_inventory_category_tile", [] {
        Engine::GameObject* cell = BuildCategoryTile();
        // The cell view and the height are added here and not in BuildCategoryTile, because inside
        // a row the tile is a slot's content and not a cell of the list. The 230 matches the
        // tile's own height.
        cell->AddComponent<ScrollerTileCellView>();
        HeightOf(cell, 230);
        return cell;
    });
}

} // namespace RosterLayouts
