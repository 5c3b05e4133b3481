/*
 * Builds the character select grid as a flat list of records, section headers and rows of cards,
 * for the scroller to draw. Populate settles the team sizes and calls RefreshRoster, which
 * gathers, filters and sorts the candidate lists and appends records to mItemList in display
 * order. Cards are filled later, when row callbacks reach FillTile, which picks look, tap handler
 * and lock by the kind of card. Changes of sort, filter or tab store their setting and run
 * Populate again. Card kinds are told by object identity, so the lists must share the same
 * character objects, not copies.
 */
#include "roster/CharacterSelectController.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "characters/CharacterItem.h"
#include "characters/sorting/WrestlerComparer.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "roster/boosts/BoostsStackCountManager.h"
#include "roster/inventory/RosterSortBar.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/UIAssets.h"
#include "ui/lists/ScrollerController.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Section = RosterInventorySection::sectionType;
using Kind = CharacterSelectController::TileKind;

} // namespace

// --- utilities --------------------------------------------------------------------------------------

namespace CharacterSelectUtils {

// Pairs a character group with the loot event that drops it. A group is entered once, with the
// first event that names it: if events A and B both drop group G, the result holds G with A.
// Without the AvailableLootEvents hook the list is empty, and unowned grey characters then end up
// among those to be found.
std::vector<std::pair<std::string, std::string>> GetAvailableWrestlerListInLoot() {
    std::vector<std::pair<std::string, std::string>> out;
    if (!AvailableLootEvents) {
        return out;
    }
    auto add = [&out](const std::string& group, const std::string& eventId) {
        if (!group.empty() && std::none_of(out.begin(), out.end(), [&](const auto& e) { return e.first == group; })) {
            out.emplace_back(group, eventId);
        }
    };
    for (const auto& [eventId, items] : AvailableLootEvents()) {
        for (const std::string& item : items) {
            const PosterData* poster =
                PosterDataManager::HasInstance() ? PosterDataManager::Instance().GetData(item, true) : nullptr;
            // A poster settles the item: it is entered under the group of the character it
            // recruits, and the currency lookup is skipped.
            if (poster && poster->CharacterToRecruit) {
                add(poster->CharacterToRecruit->GroupID(), eventId);
                continue;
            }
            // A character's shards name its group (the character rows tell their shard currency
            // which group it is for); any other currency drops no character.
            const CurrencyData* currency = CurrencyDataManager::HasInstance()
                                               ? CurrencyDataManager::Instance().GetData(item, true)
                                               : nullptr;
            if (currency && currency->CurrencyCategory() == CurrencyCategoryEnum::CharacterShard &&
                !currency->CharacterShardGroupId().empty()) {
                add(currency->CharacterShardGroupId(), eventId);
            }
        }
    }
    return out;
}

// Orders by three steps, not by exact health: 0 for full, 1 for hurt, 2 for down or null. With a
// stat of 1000, health 1000 gives 0, 400 gives 1 and 0 gives 2, while 400 and 900 compare as
// equal.
int CompareWrestlersByHealthStatus(CharacterItem* a, CharacterItem* b) {
    auto status = [](CharacterItem* c) {
        if (!c) {
            return 2;
        }
        const int hp = c->CalculateCurrentHP();
        return hp < 1 ? 2 : hp < c->GetStat(0) ? 1 : 0;
    };
    const int sa = status(a), sb = status(b);
    return sa < sb ? -1 : sa > sb ? 1 : 0;
}

// A character without a form or group compares as an empty style, so null input is accepted.
int CompareWrestlersBySuperstarStyle(const CharacterItem* a, const CharacterItem* b) {
    auto style = [](const CharacterItem* c) {
        const SSGroupData* g = c && c->Form ? c->Form->SSGroup() : nullptr;
        return g ? g->SuperstarStyle() : std::string();
    };
    return Engine::Unicode::CollationCompare(style(a), style(b));
}

int CompareWrestlersByClass(const CharacterItem* a, const CharacterItem* b) {
    auto id = [](const CharacterItem* c) { return c && c->Form ? c->Form->GetClassID() : std::string(); };
    return Engine::Unicode::CollationCompare(id(a), id(b));
}

} // namespace CharacterSelectUtils

// --- set-up and refresh -----------------------------------------------------------------------------

QFResourceData* CharacterSelectController::Resources() const {
    // The override, when set, replaces the session's resources for the whole controller. The
    // result may be null, which the callers check.
    return resourcesOverride ? resourcesOverride : Economy::Resources();
}

// Ownership goes by group, not by row: a character of another rarity counts as owned as soon as
// the player has one of its group.
bool CharacterSelectController::Owns(const CharacterItem& character) const {
    const QFResourceData* resources = Resources();
    return resources && resources->GetCharacterBySSGroupID(character.SSGroupID) != nullptr;
}

// Compares addresses. A second object made from the same row is not found, which is why the lists
// pass shared pointers around; GroupInList is the looser test by group.
bool CharacterSelectController::InList(const Characters& list, const CharacterItem& character) const {
    return std::any_of(list.begin(), list.end(), [&](const auto& c) { return c.get() == &character; });
}

bool CharacterSelectController::GroupInList(const Characters& list, const std::string& group) const {
    return std::any_of(list.begin(), list.end(), [&](const auto& c) { return c && c->SSGroupID == group; });
}

// Stores the settings and hooks up the sort bar without building the list; that takes a call to
// Populate.
void CharacterSelectController::Initialize(MenuMode mode, SortTypeEnum sortType, bool reverseSort,
                                           bool rosterPrefSave) {
    mMode = mode;
    currentSort = sortType;
    mReverseSort = reverseSort;
    mRosterPrefSave = rosterPrefSave;
    if (rosterSortBar) {
        Engine::Ref<CharacterSelectController> self(this);
        // The bar may outlive this controller, so the handler checks its reference before it uses
        // it.
        rosterSortBar->OnActionSortFilterChanged = [self](SortTypeEnum sort, const std::vector<std::string>& filters) {
            if (self) {
                self->UpdateSorting(sort, filters);
            }
        };
        rosterSortBar->PopulateFilterBar();
        rosterSortBar->UpdateSortButton();
    }
}

void CharacterSelectController::Populate() {
    // The selection modes pick for a match: its team sizes come from the pre-match rules.
    const bool selecting = mMode == MenuMode::WrestlerSelect || mMode == MenuMode::PVP_DefenseSelect ||
                           mMode == MenuMode::PVP_OffenseSelect || mMode == MenuMode::FightCard ||
                           mMode == MenuMode::FactionFeud;
    if (selecting && WrestlerCount) {
        // In the other modes, or without the hook, the team sizes keep their earlier values, and
        // with them the tag-match flag below.
        std::tie(mPlayerSSCount, mOpponentSSCount) = WrestlerCount();
    }
    bTagTeamMatch = mPlayerSSCount > 1;
    // The arguments are the very members RefreshRoster stores them into, so this repeats the last
    // roster with the current sort, filters and tab.
    RefreshRoster(mWrestlerExclusiveList, mAssignedSS, mRequiredSSGroupIDs);
    if (rosterSortBar) {
        rosterSortBar->UpdateFilterButtons();
        rosterSortBar->UpdateSortButton();
    }
}

// Returns null, after logging, when the row doesn't exist. Callers must test the result, because
// the code further on reads the characters' fields unchecked.
std::shared_ptr<CharacterItem> CharacterSelectController::MakeCharacter(const std::string& id) const {
    auto character = CharacterItem::Create();
    character->Populate(id, 0);
    if (!character->Form) {
        Engine::Debug::LogError("DATA ERROR: db_Character has no row " + id + " for the roster");
        return nullptr;
    }
    return character;
}

// Picks the row that stands for a group the player doesn't own: the one at the group's base
// rarity, or else its lowest. The result is empty if the group has no row at all.
std::string CharacterSelectController::GroupRowId(const std::string& groupId) const {
    const SSGroupData* group =
        SSGroupDataManager::HasInstance() ? SSGroupDataManager::Instance().GetData(groupId, true) : nullptr;
    std::string id = group ? CharacterItem::GetCharacterIDWithSSGroupRarity(groupId, group->BaseRarity) : std::string();
    if (id.empty()) {
        id = CharacterItem::GetLowestCharacterIDOnSSGroup(groupId);
    }
    return id;
}

// Collects characters the player could activate now, first through posters, then through shards.
// Groups already in mWrestlerList are skipped, so that list must be filled before this runs; a
// group found both ways is entered once, by its poster.
CharacterSelectController::Characters CharacterSelectController::GetReadyToActivateCharacterList() const {
    Characters result;
    const QFResourceData* resources = Resources();
    if (!resources) {
        return result;
    }
    for (const auto& [poster, count] : resources->Posters) {
        if (!poster || !poster->CharacterToRecruit) {
            continue;
        }
        const std::string& group = poster->CharacterToRecruit->GroupID();
        if (GroupInList(mWrestlerList, group) || GroupInList(result, group)) {
            continue;
        }
        if (auto c = MakeCharacter(poster->CharacterToRecruit->ID())) {
            result.push_back(std::move(c));
        }
    }
    if (!SSGroupDataManager::HasInstance()) {
        return result;
    }
    for (const SSGroupData* group : SSGroupDataManager::Instance().GetDatabase()) {
        if (!group || group->CharacterType == CharacterType::Zombie ||
            group->InventoryPortraitState() == SSGroupData::PortraitState::Excluded ||
            GroupInList(mWrestlerList, group->ID()) || GroupInList(result, group->ID())) {
            continue;
        }
        const std::string id = GroupRowId(group->ID());
        const CharacterData* row =
            id.empty() || !CharacterDataManager::HasInstance() ? nullptr : CharacterDataManager::Instance().GetData(id, true);
        if (!row || !row->ShardType) {
            continue;
        }
        // Reaching the exact cost is enough: at a cost of 30, an amount of 30 makes the character
        // ready and 29 does not.
        if (resources->GetCurrencyAmount(row->ShardType->ID()) >= row->UnlockShardCost) {
            if (auto c = MakeCharacter(id)) {
                result.push_back(std::move(c));
            }
        }
    }
    return result;
}

// Rebuilds the five candidate lists. An exclusive roster comes from the caller's list; otherwise
// it starts from the owned characters, and the whole group table is sorted into ready, loot, to be
// found and coming soon.
void CharacterSelectController::PopulateWrestlerList(bool exclusive) {
    mWrestlerList.clear();
    mNewWrestlerList.clear();
    mGetInLootWrestlerList.clear();
    mGreyedoutWrestlerList.clear();
    mSecretWrestlerList.clear();
    WrestlerToLootDict = CharacterSelectUtils::GetAvailableWrestlerListInLoot();
    QFResourceData* resources = Resources();
    if (!exclusive) {
        if (resources) {
            // The owned list itself takes the player's saved sort (none saved: kept as it is).
            resources->SortWrestlerInventory();
            // This copies the list but shares the characters in it, so later erasing and sorting
            // leave the player's own list alone, while a change to a character shows in both.
            mWrestlerList = resources->Characters;
        }
    } else if (mMode == MenuMode::FightCard) {
        // On the fight card injured characters go to the greyed list, which RefreshRoster then
        // titles as defeated.
        for (const auto& c : mWrestlerExclusiveList) {
            if (c) {
                (c->CalculateIsInjured() ? mGreyedoutWrestlerList : mWrestlerList).push_back(c);
            }
        }
    } else {
        mWrestlerList = mWrestlerExclusiveList;
    }
    if (!exclusive) {
        // The ready list comes before the walk over the groups, which leaves out what is ready or
        // owned. In the other order a ready character would get a second, grey card.
        mNewWrestlerList = GetReadyToActivateCharacterList();
        if (SSGroupDataManager::HasInstance()) {
            for (const SSGroupData* group : SSGroupDataManager::Instance().GetDatabase()) {
                if (!group || group->CharacterType == CharacterType::Zombie ||
                    group->InventoryPortraitState() == SSGroupData::PortraitState::Excluded ||
                    GroupInList(mNewWrestlerList, group->ID()) ||
                    (resources && resources->GetCharacterBySSGroupID(group->ID()))) {
                    continue;
                }
                const std::string id = GroupRowId(group->ID());
                if (id.empty()) {
                    continue;
                }
                auto character = MakeCharacter(id);
                if (!character) {
                    continue;
                }
                // Grey groups are split by whether a loot event drops them. The other portrait
                // states that get this far count as coming soon.
                if (group->InventoryPortraitState() == SSGroupData::PortraitState::Grey) {
                    const bool inLoot = std::any_of(WrestlerToLootDict.begin(), WrestlerToLootDict.end(),
                                                    [&](const auto& e) { return e.first == group->ID(); });
                    (inLoot ? mGetInLootWrestlerList : mGreyedoutWrestlerList).push_back(std::move(character));
                } else {
                    character->IsComingSoon = true;
                    mSecretWrestlerList.push_back(std::move(character));
                }
            }
        }
    } else if (mMode == MenuMode::WrestlerSelect) {
        // Without the hook the match counts as PVE. In other match modes, and in the other
        // exclusive menus, no ready characters are offered.
        const MatchMode gameMode = GameMode ? GameMode() : MatchMode::PVE;
        if (gameMode == MatchMode::PVE || gameMode == MatchMode::PVP) {
            mNewWrestlerList = GetReadyToActivateCharacterList();
        }
    }
}

// Puts the list into its final order: owned and usable, ready to activate, owned but locked, then
// the rest, sorted within each part. Null entries are dropped here, which AddRows relies on.
CharacterSelectController::Characters CharacterSelectController::GetFinalList(const Characters& list,
                                                                             const WrestlerComparer& comparer) const {
    Characters unlocked, locked, ready, rest;
    for (const auto& c : list) {
        if (!c) {
            continue;
        }
        if (Owns(*c)) {
            (mMode == MenuMode::Inventory || !GetWrestlerLockState(c.get()) ? unlocked : locked).push_back(c);
        } else if (InList(mNewWrestlerList, *c)) {
            ready.push_back(c);
        } else {
            rest.push_back(c);
        }
    }
    for (Characters* part : {&unlocked, &ready, &locked, &rest}) {
        comparer.Sort(*part);
    }
    Characters result;
    for (Characters* part : {&unlocked, &ready, &locked, &rest}) {
        result.insert(result.end(), part->begin(), part->end());
    }
    // Characters already assigned move to the very end and keep their order. With A and C usable,
    // D ready, B locked and A assigned, the result is C, D, B, A.
    if (!mAssignedSS.empty()) {
        Characters assigned;
        std::erase_if(result, [&](const auto& c) {
            if (InList(mAssignedSS, *c)) {
                assigned.push_back(c);
                return true;
            }
            return false;
        });
        result.insert(result.end(), assigned.begin(), assigned.end());
    }
    return result;
}

bool CharacterSelectController::GetWrestlerLockState(const CharacterItem* character) const {
    return LockStateOf(character, mMode, mSSGroupToBlock, mSSStableRequirements, mSSRequiredTrainerCount);
}

// Static, with its inputs passed in, so the lock rule can be asked without a controller.
// GetWrestlerLockState supplies this controller's own settings.
bool CharacterSelectController::LockStateOf(const CharacterItem* character, MenuMode mode,
                                            const std::vector<std::string>& groupsToBlock,
                                            const std::optional<std::vector<std::string>>& stableRequirements,
                                            int requiredTrainerCount) {
    // A character that is missing or has no form counts as locked, so it can't be picked.
    if (!character || !character->Form) {
        return true;
    }
    bool locked = false;
    // A blocked group is locked at once, and the stable and trainer requirements are not looked
    // at.
    if (std::find(groupsToBlock.begin(), groupsToBlock.end(), character->SSGroupID) != groupsToBlock.end()) {
        locked = true;
    } else {
        if (stableRequirements) {
            locked = !character->CanHeFightThisMatch(*stableRequirements, true);
        }
        if (requiredTrainerCount > 0) {
            locked = character->GetTrainerCount() < requiredTrainerCount;
        }
    }
    // A character placed on a fight card is locked elsewhere, but not on the fight card itself,
    // where it must stay changeable, nor in the defense selection.
    if (character->IsLockedByFightCard() && mode != MenuMode::FightCard &&
        mode != MenuMode::PVP_DefenseSelect) {
        locked = true;
    }
    if (character->InFactionFeud && mode != MenuMode::FactionFeud && mode != MenuMode::PVP_DefenseSelect) {
        locked = !(FactionFeudScreenOpen && FactionFeudScreenOpen());
    }
    return locked;
}

// Rounds down to whole tiles: room for 3.7 tiles gives 3. The lower bound of 1 matters before
// layout, when a width of 0 would give empty rows, and PORTRAIT_COUNT_IN_ROW caps wide screens.
int CharacterSelectController::TilesPerRow(float width) {
    return std::clamp(int(std::floor(width / kTileWidth)), 1, PORTRAIT_COUNT_IN_ROW);
}

int CharacterSelectController::NumPerRow() const {
    const Engine::Transform* t = transform();
    const Engine::Transform* parent = t ? t->parent() : nullptr;
    // Measures the parent, or this object if it has no parent. Without a rectangle the width
    // counts as 0, which gives one tile per row.
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(parent ? parent : t);
    return TilesPerRow(rect ? rect->rect().width : 0.0f);
}

// Appends a header; its rows have to be added right after it, since the scroller shows the records
// in list order.
void CharacterSelectController::AddSection(const std::string& title, int count, Section type) {
    auto section = std::make_shared<RosterInventorySection>();
    section->Title = OrvCore::OrvLocalization::Get(title);
    const QFResourceData* resources = Resources();
    // The power is the total over all of the player's characters, not that of the section.
    section->Power = resources ? resources->GetTotalTalentOfAllWrestlers() : 0;
    section->Count = count;
    section->Section = type;
    section->DataPopulateCallback = [](ScrollerTileCellView* cell, ScrollerDataBase* data, Engine::GameObject*) {
        if (auto* script = cell ? cell->GetComponent<RosterInventorySectionScript>() : nullptr) {
            // The cast is unchecked. It holds because this callback is set only on the
            // RosterInventorySection made here.
            script->Populate(static_cast<RosterInventorySection*>(data));
        }
    };
    mItemList.push_back(std::move(section));
    Engine::Journey::Log(std::string("roster section ") + RosterInventorySection::SectionName(type) +
                         " cards=" + std::to_string(count));
}

// Cuts the list into rows: 10 cards at 4 per row give rows of 4, 4 and 2. Entries must not be
// null. With a kind given the cards all take it; without one the kind is worked out per card and
// the character is also noted in registeredCharacterList. An empty list adds nothing.
void CharacterSelectController::AddRows(const Characters& list, Section type, std::optional<TileKind> kind) {
    const int perRow = knownNumPerRow > 0 ? knownNumPerRow : 1;
    const bool exclusive = !mWrestlerExclusiveList.empty();
    Engine::Ref<CharacterSelectController> self(this);
    for (std::size_t start = 0; start < list.size(); start += std::size_t(perRow)) {
        auto row = std::make_shared<RosterInventoryRow>();
        row->numPerRow = perRow;
        for (std::size_t i = start; i < std::min(list.size(), start + std::size_t(perRow)); ++i) {
            const auto& c = list[i];
            TileKind k = kind.value_or(TileKind::Regular);
            if (!kind) {
                registeredCharacterList.push_back(c);
                // Readiness is tested first, as ready characters are mixed into mWrestlerList. For
                // an exclusive roster the loot and grey lists are not consulted, so those cards
                // stay regular.
                if (InList(mNewWrestlerList, *c)) {
                    k = TileKind::ReadyToActivate;
                } else if (!exclusive && InList(mGetInLootWrestlerList, *c)) {
                    k = TileKind::GetInLoot;
                } else if (!exclusive && InList(mGreyedoutWrestlerList, *c)) {
                    k = TileKind::ToBeFound;
                }
            }
            row->Wrestlers.push_back(c);
            // The kind is fixed now, but the tile is filled when the row is drawn. Lock, selection
            // and tap handler therefore follow the state at that time, not the state when the list
            // was built.
            row->populate.push_back([self, k](WrestlerTileScript* tile, const std::shared_ptr<CharacterItem>& w) {
                if (self) {
                    self->FillTile(tile, w, k);
                }
            });
            Engine::Journey::Log("roster card " + c->ID + " " + RosterInventorySection::SectionName(type));
        }
        row->DataPopulateCallback = [self](ScrollerTileCellView* cell, ScrollerDataBase* data, Engine::GameObject*) {
            auto* record = static_cast<RosterInventoryRow*>(data);
            // The number per row is read again at drawing time, though the characters in the row
            // stay as they were cut.
            if (self && self->knownNumPerRow > 0) {
                record->numPerRow = self->knownNumPerRow;
            }
            if (auto* script = cell ? cell->GetComponent<RosterInventoryRowScript>() : nullptr) {
                if (self && self->portraitTileTemplate) {
                    script->tileTemplate = self->portraitTileTemplate;
                }
                script->Populate(record);
            }
        };
        mItemList.push_back(std::move(row));
    }
}

// Works on copies, so the shared source material keeps its values for its other users. Regular
// cards get full saturation; the grey ones get 0.3 and a half-dark tint.
void CharacterSelectController::CreatePortraitMaterials() {
    const std::shared_ptr<Engine::Material> source =
        mMatSource ? mMatSource : Engine::Material::Shared(kPortraitMaterial);
    mMatRegular = std::make_shared<Engine::Material>(*source);
    mMatRegular->name = source->name + " Regular";
    mMatRegular->SetFloat("_Saturation", 1.0f);
    mMatGrayscale = std::make_shared<Engine::Material>(*source);
    mMatGrayscale->name = source->name + " Grayscale";
    mMatGrayscale->SetFloat("_Saturation", 0.3f);
    mMatGrayscale->SetColor("_Color", Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
}

void CharacterSelectController::RefreshRoster(const Characters& listExclusive, const Characters& listAssigned,
                                              const std::optional<std::vector<std::string>>& listRequirement) {
    // 1. Keep the inputs.
    mWrestlerExclusiveList = listExclusive;
    mAssignedSS = listAssigned;
    mRequiredSSGroupIDs = listRequirement;
    mSSStableRequirements = listRequirement;
    const bool exclusive = !mWrestlerExclusiveList.empty();
    // The records and the registered characters are emptied before anything is added; otherwise a
    // refresh would append a second roster to the first.
    registeredCharacterList.clear();
    mCheckRequirement = (listRequirement && !listRequirement->empty()) || mSSRequiredTrainerCount > 0;
    mItemList.clear();
    // The materials and the row width must be ready before the sections are built: AddRows cuts
    // its rows by knownNumPerRow.
    CreatePortraitMaterials();
    knownNumPerRow = NumPerRow();

    // 2. Candidates.
    PopulateWrestlerList(exclusive);

    // 3. Sorting.
    mSorts.clear();
    // The chosen sort has to be the first entry, because GetPrimarySort reports the first one that
    // isn't Count. Talent follows with the player's reverse setting.
    mSorts.emplace_back(currentSort, SortEntry::GetDirection(currentSort, true));
    mSorts.emplace_back(SortTypeEnum::Talent, mReverseSort);
    const WrestlerComparer comparer(mSorts);

    // 4-6. Exclusions, the ready list, the show filters.
    for (const auto& excluded : mExcludeSS) {
        if (!excluded) {
            continue;
        }
        // Matches by group, so the excluded character need not be the same object as the one in
        // the list. One entry is removed per exclusion.
        auto it = std::find_if(mWrestlerList.begin(), mWrestlerList.end(),
                               [&](const auto& c) { return c && c->SSGroupID == excluded->SSGroupID; });
        if (it != mWrestlerList.end()) {
            mWrestlerList.erase(it);
        }
    }
    // The ready characters join the main list here, so they are filtered, sorted and shown with
    // the owned ones. They were gathered before the exclusions and skip groups that were listed
    // then, so a character excluded above doesn't come back.
    mWrestlerList.insert(mWrestlerList.end(), mNewWrestlerList.begin(), mNewWrestlerList.end());
    if (useFilteringSystem && currentFilters) {
        std::erase_if(mWrestlerList, [&](const auto& c) {
            if (!c || !c->Form) {
                return true;
            }
            // One matching show is enough to stay. A character with no show among its categories
            // is dropped, as is one without a form. Only the main list is filtered, not the loot,
            // grey and coming-soon ones.
            for (const CharacterCategoryData* show : c->Form->GetCategories(Link_Category::Show)) {
                if (show && std::find(currentFilters->begin(), currentFilters->end(), show->ID()) != currentFilters->end()) {
                    return false;
                }
            }
            return true;
        });
    }

    // 7. Sort every list.
    for (Characters* list : {&mWrestlerList, &mGetInLootWrestlerList, &mGreyedoutWrestlerList, &mSecretWrestlerList}) {
        comparer.Sort(*list);
    }

    // 8. The tab's sections.
    const TabMode tab = bTagTeamMatch ? mTabModeInTagMatch : mTabMode;
    // An empty main list gets no header of its own on either tab; the trailing sections below
    // still follow.
    if (!mWrestlerList.empty() && tab == TabMode::Regular) {
        if (mCheckRequirement) {
            const std::vector<std::string> ids = mSSStableRequirements.value_or(std::vector<std::string>{});
            Characters met;
            // Only the characters that pass are shown; the others are left out altogether, not
            // shown as locked.
            for (const auto& c : mWrestlerList) {
                if (c && c->CanHeFightThisMatch(ids, false)) {
                    met.push_back(c);
                }
            }
            std::string title = OrvCore::OrvLocalization::Get("!!ROSTER_SEC_REQUIREMENT_MET") + " ";
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (ids[i].empty()) {
                    continue;
                }
                if (i >= 1) {
                    title += " & ";
                }
                // The names are joined into the header: ids A and B read "A & B" after the text.
                // The hook's wording is used if it is set, otherwise the id is looked up as a text
                // key.
                title += RequirementText ? RequirementText(ids[i]) : OrvCore::OrvLocalization::Get(ids[i]);
            }
            if (!met.empty()) {
                met = GetFinalList(met, comparer);
                AddSection(title, int(met.size()), Section::RequirementMet);
                AddRows(met, Section::RequirementMet, std::nullopt);
            }
            // Emptying the loot list also suppresses its trailing section, so with a requirement
            // no loot cards appear. The greyed and coming-soon lists are kept.
            mWrestlerList.clear();
            mGetInLootWrestlerList.clear();
        } else {
            mWrestlerList = GetFinalList(mWrestlerList, comparer);
            // The count includes the ready characters merged in above: 12 owned and 2 ready show
            // 14.
            AddSection("!!ROSTER_SEC_OWNED", int(mWrestlerList.size()), Section::Owned);
            AddRows(mWrestlerList, Section::Owned, std::nullopt);
        }
    } else if (!mWrestlerList.empty() && tab == TabMode::LT_Boost) {
        // The boost tab also takes the characters it shows out of the loot list, so the loot
        // section below holds only what no boost reached.
        AddLTBoostSections(comparer);
    }

    // 9. Trailing sections.
    if (!mGetInLootWrestlerList.empty()) {
        AddSection("!!ROSTER_SEC_GET_IN_LOOT", int(mGetInLootWrestlerList.size()), Section::Loot);
        // The kind is given here and in the two sections below, so these cards are not registered
        // in registeredCharacterList.
        AddRows(mGetInLootWrestlerList, Section::Loot, TileKind::GetInLoot);
    }
    if (!mGreyedoutWrestlerList.empty()) {
        AddSection(mMode == MenuMode::FightCard ? "!!ROSTER_SEC_DEFEATED" : "!!ROSTER_SEC_TO_BE_FOUND",
                   int(mGreyedoutWrestlerList.size()), Section::Find);
        AddRows(mGreyedoutWrestlerList, Section::Find, TileKind::ToBeFound);
    }
    if (!mSecretWrestlerList.empty()) {
        AddSection("!!ROSTER_SEC_COMING_SOON", int(mSecretWrestlerList.size()), Section::Coming);
        AddRows(mSecretWrestlerList, Section::Coming, TileKind::ComingSoon);
    }

    // 10. Hand the records over.
    ++refreshCount_;
    // The records are complete at this point and stay in mItemList even without a scroller. The
    // reset follows SetData so that it works on the new records.
    if (mMultiScroller) {
        mMultiScroller->SetData(mItemList);
        mMultiScroller->Reset();
    }
}

// Sets up one card when its row is drawn. Each kind sets its own tap handler and lock state, so a
// tile that held another card before doesn't keep the old ones. The character may be null.
void CharacterSelectController::FillTile(WrestlerTileScript* tile, const std::shared_ptr<CharacterItem>& character,
                                         TileKind kind) {
    if (!tile) {
        return;
    }
    const bool assigned = character && InList(mAssignedSS, *character);
    // The mode is set before Populate, here and for coming-soon cards below; keep that order, as
    // the tile is filled under the mode it has.
    auto fill = [&](WrestlerTileMode mode, const std::shared_ptr<Engine::Material>& material, int power) {
        tile->TileMode = mode;
        tile->Populate(character, assigned);
        tile->SetWrestlerPortraitSaturation(material.get());
        tile->UpdatePowerDelta(power);
    };
    switch (kind) {
    case TileKind::Regular: {
        fill(WrestlerTileMode::RosterInventory, mMatRegular, comparePower);
        switch (mMode) {
        case MenuMode::Inventory:
        case MenuMode::Boosted: tile->OnClickCallback = onPortraitTapped; break;
        case MenuMode::PVP_DefenseSelect: tile->OnClickCallback = onDefenseSelected; break;
        case MenuMode::PVP_OffenseSelect: tile->OnClickCallback = onOffenseSelected; break;
        default: tile->OnClickCallback = onSelected; break;
        }
        // The inventory only shows characters, so nothing is locked there, in line with
        // GetFinalList, which skips the lock test in that mode.
        if (mMode != MenuMode::Inventory) {
            tile->SetLockStatus(GetWrestlerLockState(character.get()));
            tile->SetSelected(mCurrentID);
            tile->SetSelected(mWrestlersSelected);
        } else {
            tile->SetLockStatus(false);
        }
        break;
    }
    case TileKind::ReadyToActivate:
        // A ready character can belong to a group the player owns: for an exclusive roster the
        // ready list is checked against that roster only. Such a card gets the normal look instead
        // of the one for a new character.
        fill(character && Owns(*character) ? WrestlerTileMode::RosterInventory : WrestlerTileMode::RosterInventoryNewSS,
             mMatRegular, comparePower);
        tile->OnClickCallback = onActivateTapped;
        // Only the selection for a match can lock a ready card; elsewhere it stays open so that it
        // can be activated.
        tile->SetLockStatus(mMode == MenuMode::WrestlerSelect ? GetWrestlerLockState(character.get()) : false);
        break;
    case TileKind::GetInLoot: {
        fill(WrestlerTileMode::GetInLoot, mMatGrayscale, -1);
        tile->OnClickCallback = onLootJumpTapped;
        if (character) {
            // A group occurs once in the dictionary, so at most one event is set. If none matches,
            // the tile's jump target is left as it is.
            for (const auto& [group, eventId] : WrestlerToLootDict) {
                if (group == character->SSGroupID) {
                    tile->GachaIDToJump = eventId;
                }
            }
        }
        tile->SetLockStatus(false);
        break;
    }
    case TileKind::ToBeFound:
        fill(WrestlerTileMode::RosterInventoryGreyedout, mMatGrayscale, -1);
        tile->OnClickCallback = onGrayPortraitTapped;
        tile->SetLockStatus(true);
        break;
    case TileKind::ComingSoon:
        // Filled without the shared helper: these cards get no portrait material and no power
        // comparison, and they never show as assigned.
        tile->TileMode = WrestlerTileMode::RosterInventorySecret;
        tile->Populate(character, false);
        tile->OnClickCallback = onSecretPortraitTapped;
        tile->SetLockStatus(false);
        break;
    }
}

// --- sort and tabs ----------------------------------------------------------------------------------

// Without the hide animation the refresh happens at once.
void CharacterSelectController::RefreshThroughTweens() {
    // The rebuild waits for the end of the hide animation, so the cards don't change in view. By
    // then the controller may be gone, hence the check in the callback.
    if (UITweenController* hide = SortRefresh_Hide_R15.Get()) {
        Engine::Ref<CharacterSelectController> self(this);
        hide->PlayWithCallback(
            [self] {
                if (self) {
                    self->PanelHideTweenCallback();
                }
            },
            true);
        return;
    }
    PanelHideTweenCallback();
}

// Second half of the refresh: rebuild first, then bring the panel back, so that it appears with
// the new cards.
void CharacterSelectController::PanelHideTweenCallback() {
    Populate();
    if (UITweenController* show = SortRefresh_Show_R15.Get()) {
        show->Play();
    }
}

void CharacterSelectController::OnClickGroupButton(TabMode tab) {
    mTabMode = tab;
    RefreshThroughTweens();
}

// Called by the sort bar. Both values must be stored before the refresh starts, since without an
// animation the list is rebuilt inside that call.
void CharacterSelectController::UpdateSorting(SortTypeEnum sort, const std::vector<std::string>& filters) {
    currentFilters = filters;
    currentSort = sort;
    RefreshThroughTweens();
}

// Changes the sort and leaves the current filters in force.
void CharacterSelectController::OnClickSortType(int sort) {
    currentSort = static_cast<SortTypeEnum>(sort);
    UpdateSortDirectionArrow();
    RefreshThroughTweens();
}

void CharacterSelectController::OnClickSortReverseButton() {
    mReverseSort = !mReverseSort;
    // The choice is saved only for screens opened with mRosterPrefSave; elsewhere it lasts as long
    // as this controller. Saving comes before the refresh, which sorts the owned characters by the
    // player's saved sort.
    if (mRosterPrefSave && PlayerInfoScript::HasInstance()) {
        if (QFPlayerData* player = PlayerInfoScript::Instance()->SaveData.PlayerData.get()) {
            player->rosterReverseSort = mReverseSort;
            PlayerInfoScript::Instance()->SaveQF();
        }
    }
    UpdateSortDirectionArrow();
    RefreshThroughTweens();
}

void CharacterSelectController::UpdateSortDirectionArrow() {
    // Count stands for no sort and gives false, which shows the descending icon. The two icons get
    // opposite states, so one of them is lit at a time.
    const bool direction =
        SortEntryType == SortTypeEnum::Count ? false : SortEntry::GetDirection(SortEntryType, mReverseSort);
    if (iconAsc) {
        iconAsc->SetActive(direction);
    }
    if (iconDesc) {
        iconDesc->SetActive(!direction);
    }
}

// Falls back to Talent when no entry holds a real sort, which includes the time before the first
// refresh, when mSorts is empty.
SortTypeEnum CharacterSelectController::GetPrimarySort() const {
    for (const auto& entry : mSorts) {
        if (entry.SortType != SortTypeEnum::Count) {
            return entry.SortType;
        }
    }
    return SortTypeEnum::Talent;
}

// --- lookups ----------------------------------------------------------------------------------------

Engine::GameObject* CharacterSelectController::GetScrollerRoot() const {
    return mMultiScroller ? mMultiScroller->GetContainerRoot() : nullptr;
}

// Searches the tiles under the scroller, not the records, so a character whose row has no tile yet
// gives null. The first match wins; "Empty" is matched by display status instead of by id.
WrestlerTileScript* CharacterSelectController::GetTutorialTargetObject(const std::string& id) const {
    Engine::GameObject* root = GetScrollerRoot();
    if (!root) {
        return nullptr;
    }
    for (auto* tile : root->GetComponentsInChildren<WrestlerTileScript>(true)) {
        if (id == "Empty" ? tile->WrestlerStatus() == WrestlerDisplayStatus::Empty
                          : (tile->Wrestler && tile->Wrestler->ID == id)) {
            return tile;
        }
    }
    return nullptr;
}

WrestlerTileScript* CharacterSelectController::GetWrestlerCell(const std::string& id) const {
    // The same search as the guided steps': "Empty" finds the coming-soon card by its display
    // status, as no character row is named "Empty".
    return GetTutorialTargetObject(id);
}

void CharacterSelectController::Start() {
    // The card template the rows copy gets the content's fix-up once, before any row is drawn.
    if (portraitTileTemplate && !portraitTemplateFixed_) {
        // The fixed template replaces the field, because the row callbacks hand that field to the
        // row scripts. The flag keeps a second Start from fixing it twice.
        portraitTileTemplate.Reset(UIAssets::Current().FixTemplate(portraitTileTemplate.Get()));
        portraitTemplateFixed_ = true;
    }
}

// While a tutorial runs the list is put back to the top on every update, which undoes any
// scrolling and keeps the cards in place for the guided steps.
void CharacterSelectController::Update() {
    if (TutorialHooks::IsAnyTutorialActive() && mMultiScroller) {
        mMultiScroller->SetScrollerPos(0);
    }
}
