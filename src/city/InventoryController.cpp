/*
 * Runs the inventory screen: it picks the currency rows that belong to the chosen tab, sorts them
 * and shows one tile per entry. Populate rebuilds a tab from its sort options, the entries
 * BuildEntries makes out of a Sources, and SortApply, which ends in ShowList; a change of sort
 * alone starts at SortApply. The loot tab opens through a chain of replies, token bags first and
 * then regeneration timers, before it reaches Populate. The current tab, sort index and direction
 * are shared by these paths, and Populate's argument decides whether the last two are reset. Late
 * replies hold a Ref and test it before touching the screen.
 */
#include "city/InventoryController.h"

#include <algorithm>

#include "city/InventoryModalsScript.h"
#include "city/InventoryTileScript.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "loot/grabbags/GrabBagManager.h"
#include "navigation/dropdown/DropDownControllerScript.h"
#include "session/economy/CurrencyManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "social/SocialFeatureHooks.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleController.h"
#include "ui/widgets/StackBubbleSpawner.h"

using Sort = InventoryController::SortType;

namespace {

constexpr const char* kPath = "UI/FrontEnd/Inventory/Grid";

// Build wires its buttons to methods by name, so the strings it passes must match the ones
// registered here. Registration is a side effect of initializing this constant, whose value is not
// read.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<InventoryController>("Back", &InventoryController::Back);
    Register<InventoryController>("OnClickSortReverse", &InventoryController::OnClickSortReverse);
    Register<InventoryTileScript>("OnClickItem", &InventoryTileScript::OnClickItem);
    Register<InventoryDropDownItem>("OnClickDropDownItem", &InventoryDropDownItem::OnClickDropDownItem);
    return true;
}();

// This table and the next are indexed by the number of an InventoryType, 0 to 5, so both must keep
// the enum's order. A new tab needs a row in each, and the range checks and loops over six tabs
// must grow with them.
const char* const kTypeNames[] = {"Loot", "Firmware", "ResearchTokens", "Shards", "Stratagems", "Materials"};
const char* const kTypeTexts[] = {"!!INVENTORY_FILTER_LOOT",   "!!INVENTORY_FILTER_XP",
                                  "!!INVENTORY_FILTER_MOVETOKENS", "!!INVENTORY_FILTER_SHARDS",
                                  "!!INVENTORY_FILTER_CONSUMABLES", "!!INVENTORY_FILTER_MATERIALS"};
// Indexed by the number of an option's first SortType in GetSortDisplayName, so the order here
// must follow that enum.
const char* const kSortTexts[] = {"!!SORT_ALPHABETICAL", "!!SORT_AMOUNT", "!!SORT_GEM_FOCUS",
                                  "!!SORT_RARITY",       "!!SORT_TALENT", "!!SORT_ITEMID"};

// String comparison promises only the sign of its result, not its size; this reduces it to -1, 0
// or 1.
int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// Maps a tab to the single category it lists. Loot mixes several categories and would land in the
// default, so BuildEntries deals with Loot before it asks here.
CurrencyCategoryEnum TabCategory(InventoryType type) {
    switch (type) {
    case InventoryType::Firmware: return CurrencyCategoryEnum::CharacterXPCurrency;
    case InventoryType::ResearchTokens: return CurrencyCategoryEnum::AbilityToken;
    case InventoryType::Shards: return CurrencyCategoryEnum::CharacterShard;
    case InventoryType::Stratagems: return CurrencyCategoryEnum::Consumable;
    default: return CurrencyCategoryEnum::Materials;
    }
}

// The tab chooser: each row of its drawer carries the inventory's own row component.
class InventoryCategoryDropDown : public DropDownControllerScript {
public:
    // Must be set before the drawer wires its rows, since WireItem copies it into each of them;
    // Build does so right after adding the component.
    Engine::Ref<InventoryController> owner;

protected:
    void WireItem(DropDownItemScript& item) override {
        DropDownControllerScript::WireItem(item);
        // Reuses the component when the row already has one, so wiring the same row twice does not
        // leave two of them on it.
        InventoryDropDownItem* row = item.gameObject()->GetComponent<InventoryDropDownItem>();
        if (!row) {
            row = item.gameObject()->AddComponent<InventoryDropDownItem>();
        }
        // Set before Populate, which would otherwise climb the row's parents in search of a
        // controller.
        row->controller = owner;
        row->mLabel = item.val_TextA;
        row->mStackObj = item.badgeRoot;
        // Guards the cast: only 0 to 5 name a tab, and a row with another index is wired but not
        // given one.
        if (item.index >= 0 && item.index <= 5) {
            row->Populate(InventoryType(item.index));
        }
    }
};

// Builds the screen's object tree in code and fills the controller's references as it goes. The
// controller is added early because the buttons, the tab chooser and the tile all need it or its
// click sound.
Engine::GameObject* Build() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot(InventoryController::kShortName, 10);
    Paint(Fill("Background", root->transform()), Engine::Color(0.1f, 0.12f, 0.18f));
    auto* screen = root->AddComponent<InventoryController>();
    Engine::Transform* at = root->transform();
    screen->mTextTitle.Reset(BlankText("Title", at, {0, 860}, {700, 90}, 48));
    KeyButton("BackButton", at, {-420, 860}, {180, 110}, "!!BACK", screen, "Back");
    Engine::GameObject* category = Box("InventoryCategoryDropDown", at, {-230, 500}, {420, 100});
    auto* categories = category->AddComponent<InventoryCategoryDropDown>();
    categories->owner.Reset(screen);
    screen->categoryDropDown.Reset(categories);
    // The sort row keeps within a popup's width, so a popup opened over the inventory (the
    // where-to-get list from a tile) covers it whole and leaves none of it to tap beside its close
    // button.
    Engine::GameObject* sort = Box("InventorySortDropDown", at, {170, 500}, {360, 100});
    screen->sortDropDown.Reset(sort->AddComponent<DropDownControllerScript>());
    Engine::Button* reverse = MakeButton("SortReverse", at, {400, 500}, {100, 100}, "");
    reverse->onClick.AddPersistentListener(screen, "OnClickSortReverse");
    // Both arrows sit at the same place on the button, and UpdateSortDirectionArrow keeps exactly
    // one of them shown.
    Engine::GameObject* asc = Box("Ascending", reverse->transform(), {0, 0}, {60, 60});
    Label(asc, "^", 40);
    Engine::GameObject* desc = Box("Descending", reverse->transform(), {0, 0}, {60, 60});
    Label(desc, "v", 40);
    screen->iconAsc.Reset(asc);
    screen->iconDesc.Reset(desc);
    Engine::GameObject* list = Box("InventoryList", at, {0, -300}, {960, 1100});
    auto* grid = list->AddComponent<Engine::GridLayoutGroup>();
    // The cell size equals the tile template's box below, so change them together. Four tiles fit
    // across the list: 4 * 220 + 3 * 16 = 928 of 960, while five would need 1164.
    grid->SetCellSize({220, 240});
    grid->SetSpacing({16, 16});
    screen->mScrollerSquareRoot.Reset(list);
    screen->mScrollerSquare.Reset(list->transform());
    // A tab with nothing in it says so rather than showing an empty grid.
    Engine::GameObject* empty = Box("EmptyTabText", at, {0, 200}, {900, 80});
    screen->emptyText.Reset(Label(empty, OrvCore::OrvLocalization::Get("!!INVENTORY_EMPTY"), 36));
    empty->SetActive(false);
    screen->SortRefresh_Show.Reset(Fade(list, at, "SortRefresh_Show", true, 0.15f, false));
    screen->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);

    // The pattern for the tiles, which ShowList copies. It hangs from the screen root and not from
    // the list, because ShowList destroys the list's children before each redraw and would take
    // the template with them.
    Engine::GameObject* cell = Box("InventoryTile", at, {0, 0}, {220, 240});
    Paint(cell, Engine::Color(0.18f, 0.2f, 0.3f), "UI_Button");
    auto* tile = cell->AddComponent<InventoryTileScript>();
    Engine::Button* button = cell->AddComponent<Engine::Button>();
    button->onClick.AddPersistentListener(tile, "OnClickItem");
    tile->button.Reset(button);
    tile->clickSound = screen->clickSound;
    tile->ItemImage.Reset(ArtImage("ItemImage", cell->transform(), {0, 30}, {140, 140}));
    // Two lines of a long name fit under the picture.
    tile->ItemName.Reset(BlankText("ItemName", cell->transform(), {0, -62}, {210, 50}, 22));
    Engine::GameObject* stack = Box("StackObjectBlack", cell->transform(), {60, -95}, {100, 44});
    Paint(stack, Engine::Color(0, 0, 0, 0.7f));
    tile->StackObjectBlack.Reset(stack);
    tile->ItemAmount.Reset(BlankText("ItemAmount", stack->transform(), {0, 0}, {100, 44}, 30));
    Engine::GameObject* badge = Box("StackSpawner", cell->transform(), {90, 100}, {25, 25});
    tile->StackSpawner.Reset(badge->AddComponent<StackBubbleSpawner>());
    badge->SetActive(false);
    Engine::GameObject* full = Fill("FullOverlay", cell->transform());
    Paint(full, Engine::Color(0.6f, 0.1f, 0.1f, 0.5f));
    full->SetActive(false);
    tile->FullOverlay.Reset(full);
    Engine::GameObject* highlight = Fill("HighlightRoot", cell->transform());
    highlight->SetActive(false);
    tile->Highlight.Reset(highlight);
    Engine::GameObject* timer = Box("HealthPackTimerObject", cell->transform(), {0, 100}, {210, 36});
    tile->HealthPackTimerObject.Reset(timer);
    tile->HealthPack_Timer.Reset(BlankText("Timer", timer->transform(), {0, 0}, {210, 36}, 22));
    timer->SetActive(false);
    // The template itself stays hidden; ShowList activates each copy it makes.
    cell->SetActive(false);
    screen->tileTemplate.Reset(tile);
    // The open drawers lie over the list.
    category->transform()->SetAsLastSibling();
    sort->transform()->SetAsLastSibling();
    return root;
}

} // namespace

// ---- entries and their order -------------------------------------------------------------------------------

int InventoryController::ScrollerDataLoot::CompareTo(SortType sort, const ScrollerDataLoot& other,
                                                     const Stored& stored) const {
    const CurrencyData* a = inventoryData;
    const CurrencyData* b = other.inventoryData;
    // Two null rows are equal and a null row sorts before a real one, so the cases below can read
    // both rows freely.
    if (!a || !b) {
        return a == b ? 0 : (a ? 1 : -1);
    }
    switch (sort) {
    case Sort::Alphabetical: return Engine::Unicode::CollationCompare(a->CurrencyName(), b->CurrencyName());
    case Sort::Amount: {
        const auto mine = stored.find(a->ID());
        const auto theirs = stored.find(b->ID());
        // With both balances stored the difference decides: 3 against 10 gives -7, so 3 comes
        // first when ascending. If only one side is stored, that side comes first when ascending.
        if (mine != stored.end() && theirs != stored.end()) {
            return mine->second - theirs->second;
        }
        return mine != stored.end() ? -1 : theirs != stored.end() ? 1 : 0;
    }
    case Sort::ID:
    case Sort::ItemID: return Sign(a->ID().compare(b->ID()));
    // The remaining sort types report a tie, which sends Compare on to the option's next key.
    default: return 0;
    }
}

// Orders two entries by an option's keys: the first key decides and follows the chosen direction,
// the later ones only break ties. An empty option makes all entries equal.
int InventoryController::Compare(const SortOption& keys, bool ascending, const ScrollerDataLoot& a,
                                 const ScrollerDataLoot& b, const Stored& stored) {
    if (keys.empty()) {
        return 0;
    }
    int c = a.CompareTo(keys.front(), b, stored);
    if (!ascending) {
        c = -c;
    }
    if (c != 0) {
        return c;
    }
    // Tie-breaks are negated whatever the direction, so reversing the sort does not turn them
    // round. With Amount then Alphabetical, two entries of amount 5 list the later name first in
    // both directions; with ID then Amount, equal IDs put the larger amount first.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (const int tie = a.CompareTo(keys[i], b, stored); tie != 0) {
            return -tie;
        }
    }
    return 0;
}

// The sort is stable, so entries that tie on all keys keep the order BuildEntries gave them, which
// is the currency table's order.
void InventoryController::Sort(std::vector<ScrollerDataLoot>& entries, const SortOption& keys, bool ascending,
                               const Stored& stored) {
    std::stable_sort(entries.begin(), entries.end(), [&](const ScrollerDataLoot& a, const ScrollerDataLoot& b) {
        return Compare(keys, ascending, a, b, stored) < 0;
    });
}

// The choices of a tab's sort drawer, in drawer order. Each option lists its main key first and
// its tie-breaks after it. Index 0 is the one a reset selects, so moving an option to the front
// changes how the tab opens.
std::vector<InventoryController::SortOption> InventoryController::SortOptions(InventoryType type) {
    switch (type) {
    case InventoryType::Loot:
    case InventoryType::Shards:
    case InventoryType::Stratagems: return {{Sort::Amount, Sort::Alphabetical}, {Sort::Alphabetical}};
    case InventoryType::Firmware:
    case InventoryType::ResearchTokens: return {{Sort::ID, Sort::Amount}, {Sort::Amount}};
    case InventoryType::Materials: return {{Sort::ItemID, Sort::Alphabetical}, {Sort::Alphabetical}};
    }
    return {};
}

// The direction a tab starts in after a reset: ascending for the tabs that open sorted by an ID,
// descending for Loot, Shards and Stratagems, whose first option is Amount, so the largest amount
// leads.
bool InventoryController::ResetAscending(InventoryType type) {
    return type == InventoryType::Firmware || type == InventoryType::ResearchTokens || type == InventoryType::Materials;
}

// Gives the untranslated name used in the journey log, and an empty string for a value outside the
// table.
const char* InventoryController::TypeName(InventoryType type) {
    const int i = int(type);
    return i >= 0 && i < 6 ? kTypeNames[i] : "";
}

// Takes a plain int because the drawer counts its rows by index; a number outside 0 to 5 gives an
// empty string rather than reading past the table.
std::string InventoryController::GetInventoryTypeText(int type) {
    return type >= 0 && type < 6 ? OrvCore::OrvLocalization::Get(kTypeTexts[type]) : std::string();
}

// Gathers what the list and the counts need from the running game. BuildEntries and the count
// methods read only this struct, so they can also be run on data made up by the caller. A missing
// manager or resource leaves its part empty instead of failing.
InventoryController::Sources InventoryController::Sources::Live() {
    Sources sources;
    if (CurrencyDataManager::HasInstance()) {
        for (const CurrencyData* row : CurrencyDataManager::Instance().GetDatabase()) {
            sources.table.push_back(row);
        }
    }
    if (const QFResourceData* resources = Economy::Resources()) {
        sources.stored = resources->CurrencyInventory();
    }
    // Looks the resources up anew at each call, so it gives the balance at that moment, whereas
    // the stored map above is filled once. Without resources the balance is 0.
    sources.balance = [](const std::string& id) {
        const QFResourceData* resources = Economy::Resources();
        return resources ? resources->GetCurrencyAmount(id) : 0;
    };
    // The hooks are put in place before one is read. A faction hook that is still empty counts as
    // not being in a faction.
    SocialFeatureHooks::EnsureInstalled();
    sources.inFaction = SocialFeatureHooks::playerFactionId && SocialFeatureHooks::playerFactionId().has_value();
    sources.tokenBag = [](const std::string& id) -> std::shared_ptr<GrabBag> {
        const auto& bags = GrabBagManager::Instance().tokenGrabBags;
        const auto found = bags.find(id);
        // Takes the first bag listed under the token. No entry or an empty list gives null, and
        // BuildEntries then leaves that token out.
        return found != bags.end() && !found->second.empty() ? found->second.front() : nullptr;
    };
    return sources;
}

std::vector<InventoryController::ScrollerDataLoot> InventoryController::BuildEntries(InventoryType type,
                                                                                    const Sources& sources) {
    std::vector<ScrollerDataLoot> entries;
    if (type == InventoryType::Loot) {
        // The stored balances, walked in the table's order so the list is the same on every run.
        for (const CurrencyData* row : sources.table) {
            // A null row is given the end iterator, so the next test skips it before isHidden is
            // called on it.
            const auto stored = row ? sources.stored.find(row->ID()) : sources.stored.end();
            if (stored == sources.stored.end() || row->isHidden()) {
                continue;
            }
            // A currency at zero is dropped unless it regenerates: with 0 stored, one whose type
            // is None disappears, while a regenerating one keeps its tile.
            if (stored->second <= 0 && row->RegenerationType() == CurrencyRegenType::None) {
                continue;
            }
            switch (row->CurrencyCategory()) {
            case CurrencyCategoryEnum::NormalCurrency:
            case CurrencyCategoryEnum::GachaToken:
            case CurrencyCategoryEnum::FightCardToken:
            case CurrencyCategoryEnum::CashContractToken:
                // The faction token is listed only while the player is in a faction; the other
                // currencies of these categories pass.
                if (row->ID() != "FactionToken" || sources.inFaction) {
                    entries.push_back({row, nullptr});
                }
                break;
            case CurrencyCategoryEnum::BagToken:
                // A bag token is worth a tile only with its bag, which travels in the entry so
                // that OnEntryTapped can open it.
                if (auto bag = sources.tokenBag ? sources.tokenBag(row->ID()) : nullptr) {
                    entries.push_back({row, std::move(bag)});
                }
                break;
            default: break;
            }
        }
        return entries;
    }
    const CurrencyCategoryEnum category = TabCategory(type);
    for (const CurrencyData* row : sources.table) {
        // The single-category tabs ask the balance function rather than the stored map and need at
        // least 1, with no exception for regenerating currencies.
        if (row && row->CurrencyCategory() == category && !row->isHidden() && sources.balance &&
            sources.balance(row->ID()) >= 1) {
            entries.push_back({row, nullptr});
        }
    }
    return entries;
}

int InventoryController::GetItemCount(InventoryType type) { return GetItemCount(type, Sources::Live()); }

// Sums amounts, not rows: two consumables holding 3 and 4 give 7. Only ResearchTokens, through the
// balance function, and Stratagems, through the stored map, add anything; the other types give 0.
// Hidden rows are left out.
int InventoryController::GetItemCount(InventoryType type, const Sources& sources) {
    int sum = 0;
    for (const CurrencyData* row : sources.table) {
        if (!row || row->isHidden()) {
            continue;
        }
        if (type == InventoryType::ResearchTokens && row->CurrencyCategory() == CurrencyCategoryEnum::AbilityToken) {
            sum += sources.balance ? sources.balance(row->ID()) : 0;
        } else if (type == InventoryType::Stratagems && row->CurrencyCategory() == CurrencyCategoryEnum::Consumable) {
            const auto stored = sources.stored.find(row->ID());
            sum += stored != sources.stored.end() && stored->second >= 1 ? stored->second : 0;
        }
    }
    return sum;
}

int InventoryController::GetTotalItemCount() { return GetTotalItemCount(Sources::Live()); }

// Adds up the stored amounts of four categories, counting only those of at least 1, so stored
// values of 3, 0 and -2 give 3. Cash contract and fight card tokens appear in the loot tab but are
// not part of this sum.
int InventoryController::GetTotalItemCount(const Sources& sources) {
    int sum = 0;
    for (const CurrencyData* row : sources.table) {
        if (!row || row->isHidden()) {
            continue;
        }
        switch (row->CurrencyCategory()) {
        case CurrencyCategoryEnum::NormalCurrency:
        case CurrencyCategoryEnum::GachaToken:
        case CurrencyCategoryEnum::BagToken:
        case CurrencyCategoryEnum::Consumable: {
            const auto stored = sources.stored.find(row->ID());
            sum += stored != sources.stored.end() && stored->second >= 1 ? stored->second : 0;
            break;
        }
        default: break;
        }
    }
    return sum;
}

// ---- the screen ------------------------------------------------------------------------------------------------

void InventoryController::RegisterTemplate() {
    // Makes repeated calls harmless: the template is registered once, and try_emplace below keeps
    // a path that is already set for this screen.
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, Build);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kPath);
    InventoryModalsScript::RegisterTemplate();
}

// Each push opens on the Loot tab. The stack count subscription, the title and the first data
// request are set up before the base class's push is awaited.
Engine::Routine InventoryController::PushRoutine(InfoPtr info) {
    ClearGlobalBackground();
    currentInventoryType = InventoryType::Loot;
    // Subscribes once per push and keeps the token, which PopRoutine needs to unsubscribe. Without
    // the flag, a push with no pop in between would add a second listener and lose the first
    // token.
    if (!subscribed_) {
        Engine::Ref<InventoryController> self(this);
        subscribed_ = true;
        stackToken_ = StackCountManager::Instance().SubscribeToChanged(StackCountType::Stack_Inventory, [self](int count) {
            if (self) {
                self->OnInventoryStackCountChanged(count);
            }
        });
    }
    if (mTextTitle) {
        InventoryTitle = OrvCore::OrvLocalization::Get("!!NAV_TITLE_INVENTORY");
        UIUtils::SetText(mTextTitle, Engine::Unicode::ToUpper(InventoryTitle));
    }
    if (currentInventoryType == InventoryType::Loot) {
        // The loot list waits for the token bags. It opens in the tab's reset order (largest
        // amount first), as choosing the tab does: keeping the construction's ascending order
        // would show the loot tab smallest first, against its own reset direction.
        mInventorySortFilterInd = 0;
        mInventorySortAscending = ResetAscending(InventoryType::Loot);
        RequestTokenBags();
    } else {
        Populate(true);
    }
    // Wires both choosers now, as the loot list may still be waiting for its replies. Populate
    // calls this again once the tab's sort options are known.
    PopulateDropDown();
    co_await UIScreen::PushRoutine(std::move(info));
}

void InventoryController::ClearGlobalBackground() {
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
}

// First step of the loot tab's loading. The reply's success flag is ignored, so the list is still
// drawn from what is at hand when the request fails.
void InventoryController::RequestTokenBags() {
    Engine::Ref<InventoryController> self(this);
    GrabBagManager::Instance().RequestPurchasableBags(
        GrabBagManager::Token,
        [self](bool) {
            if (self) {
                self->GrabBagCheckCallback(false);
            }
        },
        false);
}

// Unsubscribes before the base class's pop is awaited, so no count change reaches the screen while
// it closes. Clearing the flag lets a later push subscribe again.
Engine::Routine InventoryController::PopRoutine() {
    if (subscribed_) {
        StackCountManager::Instance().UnsubscribeFromChanged(StackCountType::Stack_Inventory, stackToken_);
        subscribed_ = false;
    }
    co_await UIScreen::PopRoutine();
}

void InventoryController::GrabBagCheckCallback(bool) {
    // The list is drawn now and again once the refill timers are known.
    if (CurrencyManager* currencies = CurrencyManager::HasInstance() ? CurrencyManager::Instance() : nullptr) {
        Engine::Ref<InventoryController> self(this);
        currencies->RefreshAllCurrencyRegenerationTimer([self](bool success, const Engine::Json::Object*) {
            if (self) {
                self->CurrencyRegenerationTimerCallback(success);
            }
        });
    }
    // Draws at once without waiting for the timers; the reply above goes through the same method
    // and draws a second time.
    CurrencyRegenerationTimerCallback(false);
}

// A reply can arrive when the inventory is no longer among the manager's screens, and then nothing
// is drawn. The redraw passes false so that a sort picked meanwhile survives.
void InventoryController::CurrencyRegenerationTimerCallback(bool) {
    if (UIManager::HasInstance() && UIManager::Instance()->TryGetScreen<InventoryController>()) {
        Populate(false);
    }
}

// Keeps the count as well as showing it, because PopulateDropDown rebuilds the chooser and has to
// put the badge back.
void InventoryController::OnInventoryStackCountChanged(int count) {
    stackCount_ = count;
    ShowStackCount();
}

void InventoryController::ShowStackCount() {
    DropDownDisplayScript* display = categoryDropDown ? categoryDropDown->dropDownDisplay.Get() : nullptr;
    if (!display) {
        return;
    }
    UIUtils::SetShown(display->badgeRoot, stackCount_ != 0);
    UIUtils::SetText(display->val_Badge, StackBubbleController::CountText(stackCount_));
}

// Runs when the screen regains focus, for example after a popup opened from a tile. It releases
// the tap latch of OnEntryTapped, and asks for the bags again on Loot since one may have been
// opened.
void InventoryController::OnFocus() {
    hasClickedTile = false;
    ClearGlobalBackground();
    if (currentInventoryType == InventoryType::Loot) {
        RequestTokenBags();
    }
    // Set when a bag was tapped. Passing false keeps the player's sort, and Populate clears the
    // flag.
    if (refreshOnFocus) {
        Populate(false);
    }
    UIScreen::OnFocus();
}

// Rebuilds the current tab. The caller sets currentInventoryType first and passes true for a
// change of tab, which returns to the first sort option and the tab's own direction, or false for
// a refresh that keeps both.
void InventoryController::Populate(bool resetFilter) {
    if (resetFilter) {
        mInventorySortFilterInd = 0;
    }
    refreshOnFocus = false;
    // The options must be loaded before SortApply and PopulateDropDown, which both index into
    // them.
    mInventorySortFilter = SortOptions(currentInventoryType);
    if (resetFilter) {
        mInventorySortAscending = ResetAscending(currentInventoryType);
    }
    SetCurrentScroller(ScrollerType::Square);
    mData = BuildEntries(currentInventoryType, Sources::Live());
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::Instance()) {
        switch (currentInventoryType) {
        case InventoryType::Firmware:
            analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_inventory_xp_tokens", "", "");
            break;
        case InventoryType::ResearchTokens:
            analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_inventory_ability_tokens", "", "");
            break;
        case InventoryType::Stratagems:
            analytics->TriggerInterstitialForLeanPlum("trigger.interstitial_inventory_consumables", "", "");
            break;
        default: break;
        }
    }
    Engine::Journey::Log(std::string("inventory tab ") + TypeName(currentInventoryType) + " " +
                         std::to_string(mData.size()));
    if (emptyText) {
        emptyText->gameObject()->SetActive(mData.empty());
    }
    SortApply();
    PopulateDropDown();
}

// Only the Square scroller is handled; any other type leaves the screen as it is.
void InventoryController::SetCurrentScroller(ScrollerType type) {
    if (type != ScrollerType::Square) {
        return;
    }
    // The list view starts empty; SortApply hands it the entries.
    UIUtils::DestroyChildren(mScrollerSquare);
    UIUtils::SetShown(mScrollerSquareRoot, true);
}

void InventoryController::SortApply() {
    if (!mScrollerSquare) {
        return;
    }
    // An index outside the options skips sorting and the entries are shown in table order. The
    // amounts are read again here, so a change of sort uses current balances even though the
    // entries were built earlier.
    if (mInventorySortFilterInd >= 0 && mInventorySortFilterInd < int(mInventorySortFilter.size())) {
        const QFResourceData* resources = Economy::Resources();
        Sort(mData, mInventorySortFilter[std::size_t(mInventorySortFilterInd)], mInventorySortAscending,
             resources ? resources->CurrencyInventory() : Stored{});
    }
    ShowList();
}

// Rebuilds the tiles from mData in its present order. The old ones are destroyed first, otherwise
// every sort would append a second set. Entries from BuildEntries have a non-null row, which the
// loop relies on.
void InventoryController::ShowList() {
    UIUtils::DestroyChildren(mScrollerSquare);
    if (!mScrollerSquare || !tileTemplate) {
        return;
    }
    const QFResourceData* resources = Economy::Resources();
    for (const ScrollerDataLoot& entry : mData) {
        auto* tile = Engine::Instantiate(tileTemplate.Get(), mScrollerSquare.Get());
        tile->gameObject()->name = "InventoryTile_" + entry.inventoryData->ID();
        tile->gameObject()->SetActive(true);
        const auto stored = resources ? resources->CurrencyInventory().find(entry.inventoryData->ID())
                                      : Stored::const_iterator();
        const int amount = resources && stored != resources->CurrencyInventory().end() ? stored->second : 0;
        Engine::Ref<InventoryController> self(this);
        // The tap handler keeps its own copy of the entry, since mData is reordered by a sort and
        // replaced by Populate while a reference would still point into it.
        ScrollerDataLoot copy = entry;
        tile->Populate(entry.inventoryData, amount, [self, copy](InventoryTileScript*) {
            if (self) {
                self->OnEntryTapped(copy);
            }
        });
    }
}

// Opens what a tile stands for: the bag of a bag token, the item's modal for anything else. The
// latch drops further taps until OnFocus, so a quick double tap does not open two.
void InventoryController::OnEntryTapped(const ScrollerDataLoot& entry) {
    if (hasClickedTile) {
        return;
    }
    hasClickedTile = true;
    if (entry.mGrabBag) {
        // Opening the bag can change what the player holds, so the list is rebuilt when focus
        // returns.
        refreshOnFocus = true;
        InventoryOpenController::Instance().GrabBag(entry.mGrabBag);
        return;
    }
    const QFResourceData* resources = Economy::Resources();
    InventoryModalsScript::ShowLoot(entry.inventoryData,
                                    resources ? resources->GetCurrencyAmount(entry.inventoryData->ID()) : 0, false,
                                    false, "");
}

// An option is named after its first key alone, so Amount with an Alphabetical tie-break reads as
// Amount. A bad index or an empty option gives an empty name.
std::string InventoryController::GetSortDisplayName(int index) const {
    if (index < 0 || index >= int(mInventorySortFilter.size()) || mInventorySortFilter[std::size_t(index)].empty()) {
        return {};
    }
    return OrvCore::OrvLocalization::Get(kSortTexts[int(mInventorySortFilter[std::size_t(index)].front())]);
}

void InventoryController::OnClickSortType(int index) {
    if (mInventorySortFilter.empty() || index < 0 || index >= int(mInventorySortFilter.size())) {
        return;
    }
    mInventorySortFilterInd = index;
    const SortOption& option = mInventorySortFilter[std::size_t(index)];
    // In Loot, choosing Amount puts the largest first even if the player had reversed the list. In
    // other cases the current direction carries over to the new option.
    if (!option.empty() && option.front() == Sort::Amount && currentInventoryType == InventoryType::Loot) {
        mInventorySortAscending = false;
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    SortApply();
    UpdateSortDirectionArrow();
}

// Turns only the direction of the main key, and sorts the entries already in mData without
// building them again.
void InventoryController::OnClickSortReverse() {
    mInventorySortAscending = !mInventorySortAscending;
    UpdateSortDirectionArrow();
    SortApply();
}

void InventoryController::UpdateSortDirectionArrow() {
    UIUtils::SetShown(iconAsc, mInventorySortAscending);
    UIUtils::SetShown(iconDesc, !mInventorySortAscending);
}

// The tab chooser's reply. The range is checked before the cast, so an index that is no tab
// changes nothing.
void InventoryController::OnSetCategory(int index) {
    if (index < 0 || index > 5) {
        return;
    }
    currentInventoryType = InventoryType(index);
    PanelHideTweenCallback();
}

// Fills the list before the fade starts, so the new tab's tiles are what fades in.
void InventoryController::PanelHideTweenCallback() {
    Populate(true);
    if (SortRefresh_Show) {
        SortRefresh_Show->Play();
    }
}

void InventoryController::PopulateDropDown() {
    Engine::Ref<InventoryController> self(this);
    // The callbacks are attached once for the life of the screen, while the rows below are rebuilt
    // on each call because the tab, the sort options and the selection change.
    if (!dropDownsReady_) {
        dropDownsReady_ = true;
        if (categoryDropDown) {
            categoryDropDown->InitDropDown();
            categoryDropDown->onClickReturnsIndex = true;
            categoryDropDown->onSelectIndex = [self](int index) {
                if (self) {
                    self->OnSetCategory(index);
                }
            };
        }
        if (sortDropDown) {
            sortDropDown->InitDropDown();
            sortDropDown->onClickReturnsIndex = true;
            sortDropDown->onSelectIndex = [self](int index) {
                if (self) {
                    self->OnClickSortType(index);
                }
            };
        }
    }
    if (categoryDropDown) {
        categoryDropDown->ResetDropDownData();
        for (int i = 0; i < 6; ++i) {
            categoryDropDown->DefineDropDownDataItem(i, kTypeNames[i], GetInventoryTypeText(i), "",
                                                     i == int(currentInventoryType), 0, false, false);
        }
        categoryDropDown->UpdateButtonDisplay(false);
        // Comes after the chooser has been rebuilt, so the badge shows the last count received.
        ShowStackCount();
    }
    if (sortDropDown) {
        sortDropDown->ResetDropDownData();
        // One row per option of the current tab. Before the first Populate there are no options,
        // so the drawer has no rows yet. The row's index is what comes back to OnClickSortType.
        for (int i = 0; i < int(mInventorySortFilter.size()); ++i) {
            sortDropDown->DefineDropDownDataItem(i, GetSortDisplayName(i), GetSortDisplayName(i), "",
                                                 i == mInventorySortFilterInd, 0, false, false);
        }
        sortDropDown->UpdateButtonDisplay(false);
    }
    UpdateSortDirectionArrow();
}

// ---- the tab chooser's row ---------------------------------------------------------------------------------

void InventoryDropDownItem::Populate(InventoryType type) {
    // A row that was not given its controller looks for it up the parents and stops at the first
    // one found. If there is none it stays null, and a click on the row does nothing.
    if (!controller) {
        for (Engine::Transform* t = transform()->parent(); t && !controller; t = t->parent()) {
            controller.Reset(t->gameObject()->GetComponent<InventoryController>());
        }
    }
    Type = type;
    UIUtils::SetText(mLabel, InventoryController::GetInventoryTypeText(int(type)));
    UIUtils::SetShown(mStackObj, false);
}

// Switches the tab directly, without the fade that OnSetCategory adds. The type has to be set
// before Populate, which reads it to choose options and entries.
void InventoryDropDownItem::OnClickDropDownItem() {
    if (controller) {
        controller->currentInventoryType = Type;
        controller->Populate(true);
        OrvCore::OrvSoundPlayer::PlayOneShot(controller->clickSound);
    }
}
