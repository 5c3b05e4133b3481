/*
 * Turns loadout rows read from JSON into the moves, trainer, car parts and stat factors of an
 * opponent, and finds a row by id and difficulty. FromJson fills the plain fields; after a table
 * loads, ValidateRows has every row parse its trainer and look up its moves, and only then does
 * Register add the table to the shared index. Derived values are kept in mutable caches filled on
 * first use, so a field has to be set before its cached view is first read.
 */
#include "campaign/tables/QuestLoadoutDataManager.h"

#include <charconv>
#include <stdexcept>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "core/ColumnSet.h"
#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

template class OrvCore::DataManagerCore<QuestLoadoutDataManager, QuestLoadoutData>;
template class OrvCore::DataManagerV2<QuestLoadoutDataManager, QuestLoadoutData>;

// ---- moves ---------------------------------------------------------------------------------------

QuestLoadoutEntry::QuestLoadoutEntry(AbilityData* ability, int level, int priority) : lv(level), p(priority) {
    // Goes through SetAbility so that id follows the given row and no table look-up happens later.
    SetAbility(ability);
}

// A separate flag marks the look-up as done because null is a valid outcome: after
// SetAbility(nullptr) this returns null without asking the tables again.
AbilityData* QuestLoadoutEntry::Ability() const {
    if (!resolved_) {
        // Null is allowed here so that an id missing from the active table falls through to the
        // passive one.
        AbilityData* active = AbilityDataManager::Instance().GetData(id, true);
        // The passive look-up is the one that refuses an id of neither table.
        ability_ = active ? active : PassiveAbilityDataManager::Instance().GetData(id);
        // Reached only when no look-up threw, so an unknown id throws again on each call until
        // SetAbility settles the entry.
        resolved_ = true;
    }
    return ability_;
}

// Keeps id, row and flag in step. Null also clears id, and an entry with an empty id ends the walk
// in CharacterItem::PopulateOpponentAbilitySet.
void QuestLoadoutEntry::SetAbility(AbilityData* ability) {
    ability_ = ability;
    resolved_ = true;
    id = ability ? ability->ID() : std::string();
}

bool QuestLoadoutEntry::IsPassive() const {
    // The cast of a null ability gives null, so an entry without a move counts as not passive. An
    // unknown id throws from Ability().
    return dynamic_cast<PassiveAbilityData*>(Ability()) != nullptr;
}

std::shared_ptr<AbilityItem> QuestLoadoutEntry::BuildAbilityItem() const {
    AbilityData* ability = Ability();
    if (!ability) {
        return nullptr;
    }
    // Each call makes a separate item, so a change to one opponent's move does not reach another
    // built from the same row.
    auto item = std::make_shared<AbilityItem>(ability->ID(), IsPassive());
    item->SetAbilityLevel(lv);
    item->AbilityPriority = p;
    return item;
}

void FromJson(const Engine::Json::Object& in, QuestLoadoutEntry& value) {
    OrvCore::JsonFields::Read(in, "id", value.id);
    OrvCore::JsonFields::Read(in, "lv", value.lv);
    OrvCore::JsonFields::Read(in, "p", value.p);
}

void ToJson(Engine::Json::Object& out, const QuestLoadoutEntry& value) {
    // A move that ValidateAtLoad rejected is written with an empty id, because SetAbility cleared
    // it.
    OrvCore::JsonFields::Write(out, "id", value.id);
    OrvCore::JsonFields::Write(out, "lv", value.lv);
    OrvCore::JsonFields::Write(out, "p", value.p);
}

// ---- the row -------------------------------------------------------------------------------------

QuestLoadoutData::QuestLoadoutData(std::string loadoutId, std::string characterId, int characterLevel,
                                   std::string skinId, int skinBoostCount, int aiLevel,
                                   std::vector<float> statFactors, std::vector<std::string> partIds,
                                   std::vector<int> partLevels)
    : id(std::move(loadoutId)), c(std::move(characterId)), lv(characterLevel), ai(aiLevel), glv(1),
      sid(std::move(skinId)), nsb(skinBoostCount), f(std::move(statFactors)) {
    // The lists go straight into the caches, so WeaponID() and WeaponLevel() return them at their
    // own length instead of building three items from the wid and wlv fields.
    weaponIds_ = std::move(partIds);
    weaponLevels_ = std::move(partLevels);
}

int QuestLoadoutData::CharacterLevel() const {
    if (lv <= 0) {
        // Writes through const, so a plain read can change the row: with lv at 0 the first call
        // stores 1, and ToJson writes 1 from then on.
        const_cast<QuestLoadoutData*>(this)->lv = 1;
    }
    return lv;
}

std::string QuestLoadoutData::SkinVisualID() const {
    if (sid.empty()) {
        return {};
    }
    // A skin id without a row is tolerated: the empty result makes CharacterItem::Populate skip
    // EquipSkin.
    const SkinData* skin = SkinDataManager::Instance().GetData(sid, true);
    return skin ? skin->SkinVisualID : std::string();
}

float QuestLoadoutData::GetAIStatsFactor(int index) const {
    // The index is checked against kStatCount, not against the list. With three factors, index 2
    // reads f[2], index 5 gives 1.0 and index 7 throws.
    if (index < 0 || index >= kStatCount) {
        throw std::out_of_range(Engine::Format("index {0} not valid for AI stats factors", index));
    }
    return std::size_t(index) < f.size() ? f[std::size_t(index)] : 1.0f;
}

bool QuestLoadoutData::ParseTrainers() const {
    // Comes before any return, so the cache is engaged even when parsing fails; Trainers() can
    // then dereference it and does not parse again.
    trainers_.emplace();
    const std::string_view text = tid;
    const std::size_t colon = text.find(':');
    // Text without exactly one colon, such as an empty tid or "a:b:3", means no trainer and is not
    // reported as an error.
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
        return true;
    }
    const std::string_view talentText = text.substr(colon + 1);
    int talent = 0;
    const auto read = std::from_chars(talentText.data(), talentText.data() + talentText.size(), talent);
    // The whole talent text must be consumed: "x:5" gives 5, while "x:5a" stops before the "a" and
    // fails. "x:" and a number too large for int fail too.
    if (talentText.empty() || read.ec != std::errc() || read.ptr != talentText.data() + talentText.size()) {
        return false;
    }
    trainers_->emplace_back(std::string(text.substr(0, colon)), talent, false, false);
    return true;
}

const std::vector<Trainer>& QuestLoadoutData::Trainers() const {
    if (!trainers_) {
        ParseTrainers();
    }
    return *trainers_;
}

void QuestLoadoutData::AddEntries(const std::vector<QuestLoadoutEntry>& entries) {
    // Appends after the moves already present. The argument must not be this row's own list, since
    // vector::insert does not accept a range from the vector it grows.
    ab.insert(ab.end(), entries.begin(), entries.end());
}

const std::vector<std::string>& QuestLoadoutData::WeaponID() const {
    if (!weaponIds_) {
        // Empty ids keep their place so that index i here matches index i of WeaponLevel(): with
        // only wid and wid3 set, the second part is still at index 2, beside wlv3.
        weaponIds_ = std::vector<std::string>{wid, wid2, wid3};
    }
    return *weaponIds_;
}

const std::vector<int>& QuestLoadoutData::WeaponLevel() const {
    if (!weaponLevels_) {
        weaponLevels_ = std::vector<int>{wlv, wlv2, wlv3};
    }
    return *weaponLevels_;
}

void QuestLoadoutData::ValidateAtLoad() {
    const std::string file = GetParentFilePath().value_or("");
    // Called for its cache as well as its result: Trainers() later returns what is parsed here.
    if (!ParseTrainers()) {
        Engine::Debug::LogError("DATA ERROR: loadout '" + id + "' in '" + file + "' has trainer '" + tid +
                                "', whose talent is not a number; it has no trainer");
    }
    // The ability tables load before the loadouts; a run that reads a loadout table alone (a tool)
    // leaves the moves to be resolved when they are used.
    if (!AbilityDataManager::HasInstance() || !AbilityDataManager::Instance().IsLoaded()) {
        return;
    }
    for (QuestLoadoutEntry& entry : ab) {
        if (entry.id.empty()) {
            continue;
        }
        try {
            // The returned row is not needed; the call fills the entry's cache, and an id of
            // neither table shows up as the exception.
            entry.Ability();
        } catch (const OrvCore::ArgumentException&) {
            Engine::Debug::LogError(
                "DATA ERROR: loadout '" + id + "' in '" + file + "' names ability '" + entry.id +
                "', which is neither an active nor a passive ability; the move is left out");
            // Has to follow the message, which still needs the id that this clears. The entry then
            // counts as resolved, so later calls return null instead of throwing.
            entry.SetAbility(nullptr);
        }
    }
}

// Every column with its key, in file order.
#define LOADOUT_COLUMNS(X)                                                                                   \
    X("id", id)                                                                                              \
    X("c", c)                                                                                                \
    X("lv", lv)                                                                                              \
    X("ai", ai)                                                                                              \
    X("glv", glv)                                                                                            \
    X("sid", sid)                                                                                            \
    X("nsb", nsb)                                                                                            \
    X("f", f)                                                                                                \
    X("tid", tid)                                                                                            \
    X("ab", ab)                                                                                              \
    X("wid", wid)                                                                                            \
    X("wlv", wlv)                                                                                            \
    X("wid2", wid2)                                                                                          \
    X("wlv2", wlv2)                                                                                          \
    X("wid3", wid3)                                                                                          \
    X("wlv3", wlv3)

void FromJson(const Engine::Json::Object& in, QuestLoadoutData& row) {
    ORV_READ_COLUMNS(LOADOUT_COLUMNS, in, row);
}

void ToJson(Engine::Json::Object& out, const QuestLoadoutData& row) {
#define X(key, field) OrvCore::JsonFields::Write(out, key, row.field);
    // Expands to one Write per column. Reading uses the same list, so a column added there is both
    // loaded and saved.
    LOADOUT_COLUMNS(X)
#undef X
}

// ---- the shared index ----------------------------------------------------------------------------

QuestLoadoutData* QuestLoadoutDataManagerShared::GetDataWithDifficulty(std::string_view id, int difficulty,
                                                                       bool allowNull) {
    // The number becomes the text key, so difficulty 1 looks for "1". An unregistered difficulty
    // and an unknown id both end as a null row.
    const auto table = dataDict_.find(std::to_string(difficulty));
    QuestLoadoutData* row = table == dataDict_.end() ? nullptr : table->second->GetData(id, true);
    if (!row && !allowNull) {
        throw OrvCore::ArgumentException("GetData(" + std::string(id) + ") Invalid Id");
    }
    return row;
}

void QuestLoadoutDataManagerShared::Register(Table* table) {
    // The size is taken before the new key is inserted: the first table gets "0", the next "1".
    // After ClearIndex the count starts again at "0".
    dataDict_[std::to_string(dataDict_.size())] = table;
}

// PostLoad calls this before Register, so rows found through the index have already been through
// validation.
void QuestLoadoutDataManagerShared::ValidateRows(const std::vector<QuestLoadoutData*>& rows) {
    for (QuestLoadoutData* row : rows) {
        row->ValidateAtLoad();
    }
}
