/*
 * Holds the player's formation teams: their saved form, validity, zone efficiency, the buffs two
 * teams give each other, and the team made up when none can be loaded. Loading a set validates
 * each saved team and drops the failing ones, and an empty result is replaced by a generated
 * default. Ownership is read from the list handed to the set or item, or else from the running
 * formations feature. Default characters are found by matching them to slots, with the same
 * validity checks that saved teams go through.
 */
#include "fightcard/formations/FormationLoadoutItem.h"

#include <boost/json.hpp>
#include <cmath>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationBoostDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"

using Status = LoadoutValidationResult::Status;

namespace {

std::string ReadText(const Engine::Json::Object& data, std::string_view key) {
    // A null or a value that is not a string reads as empty, which fits SaveToDict writing null
    // for no costume.
    const auto* value = data.if_contains(key);
    return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

bool Blank(const std::string& text) { return Engine::Trim(text).empty(); }

} // namespace

// ---- FormationLoadoutItem ----------------------------------------------------------------------

FormationLoadoutItem::FormationLoadoutItem(const FormationLoadoutItem& that)
    : CharacterLoadoutItem(), FormationID(that.FormationID), CostumeID(that.CostumeID), owned_(that.owned_) {
    // The base part is default-constructed and not copied, so resources and item IDs are carried
    // over by hand here.
    SetResources(that.GivenResources());
    if (that.ItemIDs()) {
        SetItemIDs(*that.ItemIDs()); // fresh set times
    }
}

bool FormationLoadoutItem::Equals(const LoadoutItem& other) const {
    const auto* that = dynamic_cast<const FormationLoadoutItem*>(&other);
    // The owned list is left out: two teams with the same content are equal even if they look up
    // ownership in different places.
    return that && LoadoutItem::Equals(other) && FormationID == that->FormationID && CostumeID == that->CostumeID;
}

std::size_t FormationLoadoutItem::GetHashCode() const {
    // Built from the same parts as Equals, so equal teams get equal hashes. A new field in one
    // must go into the other.
    return LoadoutItem::GetHashCode() ^ std::hash<std::string>()(FormationID) ^ std::hash<std::string>()(CostumeID);
}

const FormationData* FormationLoadoutItem::GetFormationData() const {
    // An empty ID means no formation was chosen and is not logged, unlike an ID the table lacks.
    if (FormationID.empty()) {
        return nullptr;
    }
    const FormationData* row =
        FormationDataManager::HasInstance() ? FormationDataManager::Instance().GetData(FormationID, true) : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: loadout formation does not exist: " + FormationID);
    }
    return row;
}

const CostumeData* FormationLoadoutItem::GetCostumeData() const {
    if (CostumeID.empty()) {
        return nullptr;
    }
    const CostumeData* row =
        CostumeDataManager::HasInstance() ? CostumeDataManager::Instance().GetData(CostumeID, true) : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: loadout costume does not exist: " + CostumeID);
    }
    return row;
}

void FormationLoadoutItem::Populate(const std::vector<std::string>& characterIDs, std::string formationID,
                                    std::string costumeID) {
    SetCharacterGroupIDs(characterIDs);
    FormationID = std::move(formationID);
    CostumeID = std::move(costumeID);
}

void FormationLoadoutItem::Populate(const Engine::Json::Object& data) {
    // The base reads its own part of the same object first, then the two IDs are added. A missing
    // key leaves the ID empty and does not keep the old one.
    CharacterLoadoutItem::Populate(data);
    FormationID = ReadText(data, "formation_id");
    CostumeID = ReadText(data, "costume_id");
}

void FormationLoadoutItem::SaveToDict(Engine::Json::Object& data) const {
    CharacterLoadoutItem::SaveToDict(data);
    data["formation_id"] = FormationID;
    // No costume is saved as an explicit null, while an empty formation ID is saved as an empty
    // string.
    if (CostumeID.empty()) {
        data["costume_id"] = nullptr;
    } else {
        data["costume_id"] = CostumeID;
    }
}

const FormationItemSet* FormationLoadoutItem::OwnedFormations() const {
    // A list set on the team goes first. Without it the feature is asked at each call, so a team
    // can be built before the feature exists.
    if (owned_) {
        return owned_;
    }
    auto* feature = Orv::GameFeatures::FormationsFeature::Instance();
    return feature ? &feature->FormationsOwned : nullptr;
}

LoadoutValidationResult FormationLoadoutItem::IsValid(const ILoadoutParamsDataManager& dataManager,
                                                      const LoadoutIgnores& ignores) const {
    if (!Ignored(ignores, Status::FormationNotOwnedByPlayer)) {
        // No list at all fails the team, in contrast to a list that is there but could not be
        // loaded.
        const FormationItemSet* owned = OwnedFormations();
        // While the owned list failed to load, ownership is unknown: it does not fail a team.
        if (!owned || (!owned->LoadFailed && !owned->Owns(FormationID))) {
            return {Status::FormationNotOwnedByPlayer, -1};
        }
    }
    // Formation and layout cannot be ignored by the caller, as the slot checks depend on both. The
    // index -1 marks a fault of the team as a whole.
    const FormationData* formation = GetFormationData();
    if (!formation) {
        return {Status::FormationUndefined, -1};
    }
    if (!formation->GetLayout()) {
        return {Status::LayoutUndefined, -1};
    }
    // Having no costume is valid. GetCostumeData stands last because it logs an unknown ID, which
    // should not happen when the caller ignores that status.
    if (!CostumeID.empty() && !Ignored(ignores, Status::CostumeUndefined) && !GetCostumeData()) {
        return {Status::CostumeUndefined, -1};
    }
    return CharacterLoadoutItem::IsValid(dataManager, ignores);
}

LoadoutValidationResult FormationLoadoutItem::IsValid(const ILoadoutParamsDataManager& dataManager, int index,
                                                      const LoadoutIgnores& ignores) const {
    LoadoutValidationResult common = CharacterLoadoutItem::IsValid(dataManager, index, ignores);
    if (!common.IsOK()) {
        return common;
    }
    const auto groupId = FilledSlot(index);
    if (!groupId) {
        return LoadoutValidationResult::OK; // an empty slot the caller allows
    }
    // Slots store group IDs, so the group is turned into its lowest character ID, and that into
    // the court row whose zones and categories are tested.
    const CharacterData* court = CourtCharacters::FindCourtRow(CharacterItem::GetLowestCharacterIDOnSSGroup(*groupId));
    // The dereferences of court further down rest on this check, so it has to stay ahead of them.
    if (!CourtCharacters::IsCourtRow(court)) {
        return {Status::ItemIsWrongType, index};
    }
    const FormationData* formation = GetFormationData();
    const FormationLayoutData* layout = formation ? formation->GetLayout() : nullptr;
    // Testing the count first avoids the error GetSlot logs for a bad index, so a team with more
    // characters than the layout has slots simply fails.
    const FormationSlotData* slot = layout && index < layout->SlotCount() ? layout->GetSlot(index) : nullptr;
    if (!slot) {
        return {Status::SlotUndefined, -1};
    }
    // Zone and requirement are tested one by one and not through slot->IsValid, so the caller can
    // ignore either and learns which one failed.
    if (!Ignored(ignores, Status::ItemNotAllowedInZone) && !slot->IsAllowedInZone(*court)) {
        return {Status::ItemNotAllowedInZone, index};
    }
    if (!Ignored(ignores, Status::ItemSlotRequirementNotMet) && !slot->MeetsRequirement(*court)) {
        return {Status::ItemSlotRequirementNotMet, index};
    }
    return LoadoutValidationResult::OK;
}

int FormationLoadoutItem::CalculateAverageZoneEfficiency(const IFormationParamsDataManager& paramsDM,
                                                         const std::vector<const CharacterData*>* charactersOverride) const {
    const FormationData* formation = GetFormationData();
    const FormationLayoutData* layout = formation ? formation->GetLayout() : nullptr;
    if (!layout) {
        return 0;
    }
    // With an override the own list stays empty and is not gathered. It needs a name of its own
    // because the reference below may point to it.
    const std::vector<const CharacterData*> own = charactersOverride ? std::vector<const CharacterData*>()
                                                                     : GetCharacterDatas(false);
    const std::vector<const CharacterData*>& characters = charactersOverride ? *charactersOverride : own;
    // Characters and slots are paired by position, and whatever the longer list has left over is
    // not counted.
    const int pairs = std::min(layout->SlotCount(), int(characters.size()));
    int sum = 0;
    for (int i = 0; i < pairs; ++i) {
        const FormationSlotData* slot = layout->GetSlot(i);
        const CharacterData* character = characters[std::size_t(i)];
        // A missing slot or character adds 0 but keeps its position, so the later pairs do not
        // shift.
        if (slot && CourtCharacters::IsCourtRow(character)) {
            sum += CourtCharacters::GetZoneEfficiency(*character, slot->SubZone());
        }
    }
    // The sum is scaled by the normalizer and not divided by the number of characters, so an empty
    // place lowers the result. A sum of 250 with a normalizer of 0.25 is 62.5, which becomes 62
    // because halves go to the even neighbour by default.
    return int(std::nearbyint(double(paramsDM.ZoneEfficiencyNormalizer()) * double(sum)));
}

// Returns one dictionary per entry of teamLoadouts, in the same order, from a character's group ID
// to the buffs it receives. The first two entries are opponents of each other, and a null team
// gets an empty dictionary.
std::vector<CharactersBuffListDict> FormationLoadoutItem::GetTeamBoosts(
    const std::vector<const FormationLoadoutItem*>& teamLoadouts, const IFormationParamsDataManager& paramDM) {
    const std::size_t teams = teamLoadouts.size();
    // Both character lists are gathered before buffs are handed out, because a boost of the first
    // team may target the second.
    std::vector<std::vector<const CharacterData*>> characters(teams);
    for (std::size_t i = 0; i < teams; ++i) {
        if (teamLoadouts[i]) {
            characters[i] = teamLoadouts[i]->GetCharacterDatas(false);
        }
    }
    std::vector<CharactersBuffListDict> result(teams);
    const auto add = [&](std::size_t team, const CharacterData& character, BuffData buff) {
        // Buffs are appended, so a character can hold one for the formation advantage and more
        // from boosts of both teams.
        result[team].GetOrAdd(character.GroupID()).push_back(std::move(buff));
    };
    // Entries beyond the second take no part and keep empty dictionaries.
    for (std::size_t i = 0; i < teams && i < 2; ++i) {
        const FormationLoadoutItem* loadout = teamLoadouts[i];
        if (!loadout) {
            continue;
        }
        // The other side: 1 for team 0 and 0 for team 1. With a single team this index lies
        // outside the list, hence the test against teams before it is used.
        const std::size_t o = 1 - i;
        const FormationLoadoutItem* opponent = o < teams ? teamLoadouts[o] : nullptr;
        const FormationData* formation = loadout->GetFormationData();
        if (!formation) {
            continue;
        }
        // The test for empty matters: a formation with no rival would otherwise beat an opponent
        // that has no formation, as both IDs are empty.
        if (opponent && !formation->StrongAgainstFormationID.empty() &&
            formation->StrongAgainstFormationID == opponent->FormationID) {
            for (const CharacterData* character : characters[i]) {
                if (character) {
                    add(i, *character, paramDM.CreateRPSBuffData(formation->StrongAgainstFormationID));
                }
            }
        }
        BoostConditionTeam conditionTeam;
        conditionTeam.loadout = loadout;
        conditionTeam.characters = characters[i];
        // The efficiency is worked out when a condition asks for it. The function refers to
        // characters and paramDM of this call, so conditionTeam must not be kept beyond it.
        conditionTeam.averageZoneEfficiency = [&, loadout, i] {
            return loadout->CalculateAverageZoneEfficiency(paramDM, &characters[i]);
        };
        conditionTeam.zoneEfficiency = [loadout](const CharacterData& character, int slotIndex) -> std::optional<int> {
            const FormationData* row = loadout->GetFormationData();
            const FormationLayoutData* layout = row ? row->GetLayout() : nullptr;
            const FormationSlotData* slot = layout ? layout->GetSlot(slotIndex) : nullptr;
            // No value means that nothing can be said about this place, which a condition can tell
            // apart from an efficiency of 0.
            if (!slot || !CourtCharacters::IsCourtRow(&character)) {
                return std::nullopt;
            }
            return CourtCharacters::GetZoneEfficiency(character, slot->SubZone());
        };
        for (const FormationBoostData* boost : formation->GetBoosts()) {
            // Boosts without a role list or a stat are dropped before their condition is
            // evaluated, and boost->r can be dereferenced further down.
            if (!boost->r || boost->TargetStatType() == FormationBoostData::TargetStatTypeEnum::None) {
                continue;
            }
            // The condition is judged on the team that owns the boost, even when the buff goes to
            // the opponent.
            if (!boost->IsConditionMet(conditionTeam)) {
                continue;
            }
            std::size_t target = 0;
            switch (boost->TargetTeam()) {
                case FormationBoostData::TargetTeamEnum::Self: target = i; break;
                case FormationBoostData::TargetTeamEnum::Opp: target = o; break;
                // This continue belongs to the loop over boosts, so a boost with no target team is
                // skipped.
                default: continue;
            }
            // Reached by a boost on the opponent when there is none: it is dropped and not turned
            // on the own team.
            if (target >= teams || !teamLoadouts[target]) {
                continue;
            }
            const bool all = boost->IsTargetingAllRoles();
            for (const CharacterData* character : characters[target]) {
                if (!character) {
                    continue;
                }
                // Starts as true when the boost is for all roles, and then the loop over
                // categories ends at once.
                bool targeted = all;
                for (const CharacterCategoryData* category : character->Categories()) {
                    // Stops at the first match, so a character with two listed categories still
                    // gets the buff once per boost.
                    if (targeted) {
                        break;
                    }
                    targeted = category &&
                               std::find(boost->r->begin(), boost->r->end(), category->ID()) != boost->r->end();
                }
                if (targeted) {
                    // The factor 1 grants the full amount: a boost with e = 10 gives a buff value
                    // of 0.1.
                    add(target, *character, boost->CreateBuffData(1));
                }
            }
        }
    }
    return result;
}

// ---- FormationItem and FormationItemSet --------------------------------------------------------

const FormationData* FormationItem::GetFormationData() const {
    // An ID the table lacks gives null without a log entry here, and GetFormationType then reads
    // it as None.
    if (FormationID.empty() || !FormationDataManager::HasInstance()) {
        return nullptr;
    }
    return FormationDataManager::Instance().GetData(FormationID, true);
}

FormationType FormationItem::GetFormationType() const {
    const FormationData* row = GetFormationData();
    return row ? row->GetFormationType() : FormationType::None;
}

void FormationItem::Populate(const Engine::Json::Object& data) { FormationID = ReadText(data, "formation_id"); }

void FormationItemSet::Populate(const Engine::Json::Array& dataList) {
    Items.clear();
    for (const auto& entry : dataList) {
        // An entry that is not an object becomes an item with an empty ID, so the list keeps the
        // length of the data.
        static const Engine::Json::Object kEmpty;
        Items.push_back(CreateFormation(entry.is_object() ? entry.as_object() : kEmpty));
    }
}

FormationItem FormationItemSet::CreateFormation(const Engine::Json::Object& data) const {
    FormationItem item;
    item.Populate(data);
    return item;
}

bool FormationItemSet::Owns(const std::string& formationId) const {
    return std::any_of(Items.begin(), Items.end(),
                       [&](const FormationItem& item) { return item.FormationID == formationId; });
}

// ---- FormationLoadoutItemSet -------------------------------------------------------------------

FormationLoadoutItemSet::FormationLoadoutItemSet(const IFormationParamsDataManager& dataManager)
    : CharacterLoadoutItemSet<FormationLoadoutItem>(dataManager), formationParams_(&dataManager) {}

FormationLoadoutItemSet::FormationLoadoutItemSet(const FormationLoadoutItemSet& that)
    : FormationLoadoutItemSet(*that.formationParams_) {
    // The lists the items depend on are set before the items are copied. Copying an item gives its
    // characters fresh set times.
    owned_ = that.owned_;
    resources_ = that.resources_;
    for (const FormationLoadoutItem& loadout : that.items_) {
        items_.push_back(FormationLoadoutItem(loadout));
    }
    // The items were copied in order, so the index still points at the same team.
    _SelectedIndex = that._SelectedIndex;
}

FormationLoadoutItemSet::FormationLoadoutItemSet(const FormationLoadoutItemSet& that,
                                                 const std::vector<std::string>& formations)
    : FormationLoadoutItemSet(*that.formationParams_) {
    owned_ = that.owned_;
    resources_ = that.resources_;
    // Makes one team per requested formation, in the order asked. The selected index is not taken
    // over, as positions here have no relation to those of the source set.
    for (const std::string& formationId : formations) {
        const auto found = std::find_if(that.items_.begin(), that.items_.end(),
                                        [&](const FormationLoadoutItem& l) { return l.FormationID == formationId; });
        if (found != that.items_.end()) {
            items_.push_back(FormationLoadoutItem(*found));
        } else {
            // The generated team comes with the default formation, which is then replaced by the
            // requested one. That default is looked up in the owned list, so owned_ must be set by
            // now.
            FormationLoadoutItem empty = GenerateEmptyLoadout();
            empty.FormationID = formationId;
            items_.push_back(std::move(empty));
        }
    }
}

const FormationItemSet* FormationLoadoutItemSet::OwnedFormations() const {
    if (owned_) {
        return owned_;
    }
    auto* feature = Orv::GameFeatures::FormationsFeature::Instance();
    return feature ? &feature->FormationsOwned : nullptr;
}

FormationLoadoutItem FormationLoadoutItemSet::MakeLoadout() const {
    FormationLoadoutItem loadout = CharacterLoadoutItemSet<FormationLoadoutItem>::MakeLoadout();
    // Passes the pointer as it is, even if null, so the team does its own fallback to the feature
    // when it is asked.
    loadout.SetOwnedFormations(owned_);
    return loadout;
}

void FormationLoadoutItemSet::Populate(const Engine::Json::Array& dataList) {
    items_.clear();
    serverFormations_.clear();
    LoadoutIgnores ignores;
    // Ownership is checked on loading only if the parameters say so. The default team made below
    // is checked without this exemption.
    if (!formationParams_->ValidateFormationOwnership()) {
        ignores.push_back(Status::FormationNotOwnedByPlayer);
    }
    for (const auto& entry : dataList) {
        FormationLoadoutItem loadout = MakeLoadout();
        if (entry.is_object()) {
            loadout.Populate(entry.as_object());
        }
        // Recorded before validation, so this list also names the formations of teams that are
        // then dropped.
        serverFormations_.push_back(loadout.FormationID);
        if (loadout.IsValid(*formationParams_, ignores).IsOK()) {
            items_.push_back(std::move(loadout));
        }
    }
    // The set ends up with at least one team, even if the data was empty or no entry passed.
    if (items_.empty()) {
        items_.push_back(GenerateDefaultLoadout());
    }
    // Comes last because an index has meaning only once the list is final.
    ApplyRestoredIndex();
}

namespace {

std::function<int(const FormationLoadoutItem&)>& TeamRating() {
    static std::function<int(const FormationLoadoutItem&)> rating;
    return rating;
}

} // namespace

void FormationLoadoutItemSet::RegisterTeamRating(std::function<int(const FormationLoadoutItem&)> rating) {
    TeamRating() = std::move(rating);
}

std::vector<const FormationLoadoutItem*> FormationLoadoutItemSet::OrderByDescendingOverallRating() const {
    std::vector<std::pair<int, const FormationLoadoutItem*>> rated;
    for (const FormationLoadoutItem& loadout : items_) {
        // Ratings are taken once per team and not inside the comparison. Without a registered
        // function they are all 0 and the stable sort keeps the list order. The pointers refer
        // into items_, so the result is good until that list changes.
        rated.emplace_back(TeamRating() ? TeamRating()(loadout) : 0, &loadout);
    }
    std::stable_sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const FormationLoadoutItem*> out;
    for (const auto& entry : rated) {
        out.push_back(entry.second);
    }
    return out;
}

std::optional<std::string> FormationLoadoutItemSet::GenerateDefaultFormationID(bool skipOwnedCheck) const {
    const FormationItemSet* owned = OwnedFormations();
    // First choice is the configured default, if it is owned or ownership does not matter. Next
    // comes the first owned formation of type Normal, then the first Normal row of the table
    // flagged as initially owned.
    if (const auto id = formationParams_->DefaultFormationID(); id && !Blank(*id)) {
        if (skipOwnedCheck || (owned && owned->Owns(*id))) {
            return id;
        }
    }
    // This step also runs when the ownership check is skipped, for instance because the configured
    // default is blank.
    if (owned) {
        for (const FormationItem& item : owned->Items) {
            if (item.GetFormationType() == FormationType::Normal) {
                return item.FormationID;
            }
        }
    }
    std::optional<std::string> fallback;
    if (FormationDataManager::HasInstance()) {
        for (const FormationData* row : FormationDataManager::Instance().GetDatabase()) {
            if (row && row->InitiallyOwned && row->GetFormationType() == FormationType::Normal) {
                fallback = row->ID();
                break;
            }
        }
    }
    if (!skipOwnedCheck) {
        Engine::Debug::Log("player doesn't own any formations. default loadout will use a formation in data flagged "
                           "initially owned: " +
                           fallback.value_or(""));
    }
    // May be empty, which the callers turn into an empty formation ID.
    return fallback;
}

std::optional<std::string> FormationLoadoutItemSet::GenerateDefaultCostumeID() const {
    const auto id = formationParams_->DefaultCostumeID();
    // A blank setting counts as none, so the team is left without a costume and the costume check
    // does not fail it.
    return id && !Blank(*id) ? id : std::nullopt;
}

FormationLoadoutItem FormationLoadoutItemSet::GenerateEmptyLoadout() const {
    return GenerateEmptyLoadout(formationParams_->LoadoutSlotMax());
}

FormationLoadoutItem FormationLoadoutItemSet::GenerateEmptyLoadout(int count, bool skipOwnedCheck) const {
    FormationLoadoutItem loadout = CharacterLoadoutItemSet<FormationLoadoutItem>::GenerateEmptyLoadout(count);
    // The base fills the slots and knows nothing of formations, so the default is added here. If
    // none is found the ID stays empty.
    loadout.FormationID = GenerateDefaultFormationID(skipOwnedCheck).value_or("");
    loadout.CostumeID.clear();
    return loadout;
}

namespace {

constexpr int kFixed = -2; // a character an earlier slot holds for good

// Kuhn's augmenting path: whether slot can be given a character not yet taken, moving earlier
// choices along (slots below `from` are fixed).
bool Augment(int slot, const std::vector<std::vector<bool>>& fits, std::vector<int>& characterOf,
             std::vector<int>& slotOf, std::vector<bool>& seen, int from) {
    for (std::size_t c = 0; c < fits[std::size_t(slot)].size(); ++c) {
        // Fixed characters must be passed over here: their mark -2 is below 0 and would look like
        // a free character in the holder test.
        if (!fits[std::size_t(slot)][c] || seen[c] || slotOf[c] == kFixed) {
            continue;
        }
        // Marked before the recursion, so one search tries a character at most once and cannot run
        // in circles.
        seen[c] = true;
        const int holder = slotOf[c];
        // A free character is taken at once, a held one if its holder can move. Say slot 0 fits A
        // and B and has A, and slot 1 fits only A: slot 1 asks for A, slot 0 moves to B, and slot
        // 1 gets A.
        if (holder < 0 || (holder >= from && Augment(holder, fits, characterOf, slotOf, seen, from))) {
            // Written on the way back from a success, so a failed search leaves both assignments
            // as they were.
            characterOf[std::size_t(slot)] = int(c);
            slotOf[c] = slot;
            return true;
        }
    }
    return false;
}

// Whether the slots from `from` on can each get a different character no fixed slot holds.
bool CanComplete(const std::vector<std::vector<bool>>& fits, const std::vector<bool>& taken, int from) {
    const int slots = int(fits.size());
    const std::size_t characters = taken.size();
    std::vector<int> characterOf(std::size_t(slots), -1);
    std::vector<int> slotOf(characters, -1);
    for (std::size_t c = 0; c < characters; ++c) {
        // Characters already chosen for earlier slots are locked, so the search cannot move them.
        if (taken[c]) {
            slotOf[c] = kFixed;
        }
    }
    for (int s = from; s < slots; ++s) {
        // Each slot begins a new search, in which characters seen before may be tried again.
        std::vector<bool> seen(characters, false);
        // If no chain of moves serves this slot, no assignment serves all the slots so far, so the
        // answer is final. With from equal to the slot count the loop does not run and the result
        // is true.
        if (!Augment(s, fits, characterOf, slotOf, seen, from)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<std::string> FormationLoadoutItemSet::GenerateDefaultLoadoutCharacterGroupIDs() const {
    std::vector<std::string> owned;
    if (const QFResourceData* resources = Resources()) {
        for (const auto& character : resources->Characters) {
            if (character) {
                owned.push_back(character->SSGroupID);
            }
        }
    }
    // The team is as large as the owned characters allow, up to the slot maximum. With none owned
    // n is 0 and the search below is skipped.
    const int n = std::min(int(owned.size()), formationParams_->LoadoutSlotMax());
    FormationLoadoutItem candidate = GenerateEmptyLoadout(n);
    std::optional<std::vector<std::string>> result;

    if (const auto defaults = formationParams_->DefaultLoadoutGroupIDs(); defaults && !defaults->empty()) {
        std::vector<std::string> list;
        // The configured characters are cut down to owned ones without repeats, in their given
        // order. The shortened list counts only if it is valid as a team.
        for (const std::string& id : *defaults) {
            if (std::find(owned.begin(), owned.end(), id) != owned.end() &&
                std::find(list.begin(), list.end(), id) == list.end()) {
                list.push_back(id);
            }
        }
        candidate.SetCharacterGroupIDs(list);
        if (candidate.IsValid(*formationParams_).IsOK()) {
            result = list;
        }
    }

    if (!result && n > 0) {
        // The first valid ordering of the owned characters, as a walk of every ordering would find
        // it, but chosen slot by slot: a slot takes the earliest character that fits it and still
        // leaves a fitting, different character for every later slot.
        std::vector<std::string> distinct;
        for (const std::string& id : owned) {
            if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) {
                distinct.push_back(id);
            }
        }
        std::vector<std::vector<bool>> fits(std::size_t(n), std::vector<bool>(distinct.size(), false));
        FormationLoadoutItem probe = candidate;
        for (int s = 0; s < n; ++s) {
            for (std::size_t c = 0; c < distinct.size(); ++c) {
                LoadoutItem::Slots slots(static_cast<std::size_t>(n));
                // One slot is filled and the others stay empty, so the test says whether this
                // character fits this slot regardless of the rest of the team.
                slots[std::size_t(s)] = distinct[c];
                probe.SetItemIDs(slots);
                fits[std::size_t(s)][c] = probe.IsValid(*formationParams_, s).IsOK();
            }
        }
        std::vector<bool> taken(distinct.size(), false);
        std::vector<std::string> chosen;
        bool complete = true;
        for (int s = 0; s < n && complete; ++s) {
            // Assumed to have failed until a character is found, and a slot that finds none ends
            // the outer loop.
            complete = false;
            for (std::size_t c = 0; c < distinct.size(); ++c) {
                if (taken[c] || !fits[std::size_t(s)][c]) {
                    continue;
                }
                // The choice is tried out and withdrawn if later slots could not be filled. With A
                // fitting slots 0 and 1 and B fitting only slot 0, A is refused for slot 0 as slot
                // 1 would have nobody, so the result is B, A.
                taken[c] = true;
                if (CanComplete(fits, taken, s + 1)) {
                    chosen.push_back(distinct[c]);
                    complete = true;
                    break;
                }
                taken[c] = false;
            }
        }
        if (complete) {
            candidate.SetCharacterGroupIDs(chosen);
            // The checks of the whole team do not depend on the order: when they fail, no
            // ordering would pass.
            if (candidate.IsValid(*formationParams_).IsOK()) {
                result = chosen;
            }
        }
    }

    std::vector<std::string> ids = result.value_or(std::vector<std::string>());
    // Too few characters are logged but still returned, possibly as an empty list when neither way
    // gave a valid team.
    if (int(ids.size()) < formationParams_->LoadoutSlotMin()) {
        Engine::Debug::Log("default character loadout has less than required minimum " +
                           std::to_string(formationParams_->LoadoutSlotMin()) +
                           " because player doesn't own enough characters " + std::to_string(owned.size()));
    }
    return ids;
}

FormationLoadoutItem FormationLoadoutItemSet::GenerateDefaultLoadout() const {
    FormationLoadoutItem loadout = MakeLoadout();
    const std::vector<std::string> ids = GenerateDefaultLoadoutCharacterGroupIDs();
    // The formation is chosen independently of the characters here, but by the same rule as for
    // the candidate they were tested in, so the two normally fit.
    loadout.Populate(ids, GenerateDefaultFormationID(false).value_or(""), GenerateDefaultCostumeID().value_or(""));
    const LoadoutValidationResult status = loadout.IsValid(*formationParams_);
    // A failing team is logged and returned all the same, so the caller must not take the default
    // as proven valid.
    if (!status.IsOK()) {
        Engine::Debug::Log("default loadout is invalid because the default formation '" + loadout.FormationID +
                           "' is not compatible with the default owned characters (" + std::to_string(ids.size()) +
                           "): " + LoadoutStatusName(status.status));
    }
    return loadout;
}
