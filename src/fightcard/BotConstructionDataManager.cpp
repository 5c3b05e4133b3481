/*
 * Loads the rows that shape fight-card opponents and picks a base character from them. ParseRows
 * stores the rows in the shared database and files pointers to them in sets by ID; FindSet,
 * ChooseRow and BuildBaseSuperStar build on one another to go from a set and a talent score to a
 * row, and from its rarity to a character. The sets do not own their rows, so both must be cleared
 * together.
 */
#include "fightcard/BotConstructionDataManager.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/ReaderErrors.h"
#include "core/data/ParamsDataManager.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"

template class OrvCore::DataManagerCore<BotConstructionDataManager, BotConstructionData>;
template class OrvCore::DataManager<BotConstructionDataManager, BotConstructionData>;

void BotConstructionData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // These four columns are required, and the check runs before the first field is written, so a
    // row without one throws instead of being half filled. The two percent columns may be missing
    // and then count as 0.
    for (const char* key : {"ID", "TalentScoreMin", "TalentScoreMax", "Rarity"}) {
        if (!r.contains(key)) {
            throw OrvCore::KeyNotFoundException(std::string("bot construction: the column '") + key + "' is missing");
        }
    }
    SetID(OrvCore::DataTables::RowText(row, "ID"));
    TalentScoreMin = OrvCore::DataTables::RowInt(row, "TalentScoreMin", 0);
    TalentScoreMax = OrvCore::DataTables::RowInt(row, "TalentScoreMax", 0);
    Rarity = OrvCore::DataTables::RowInt(row, "Rarity", 0);
    // The value may be written as a decimal, a whole number or text: 0.5, 1 and "0.5" are all
    // read. Text that does not parse gives 0.
    auto decimal = [&r](const char* key) {
        const Engine::Json::Value* v = r.if_contains(key);
        if (!v) {
            return 0.0f;
        }
        if (v->is_double()) {
            return static_cast<float>(v->as_double());
        }
        if (v->is_int64()) {
            return static_cast<float>(v->as_int64());
        }
        return v->is_string() ? OrvCore::ParamsText::ParseFloat(v->as_string()).value_or(0.0f) : 0.0f;
    };
    MovePercentMod = decimal("MovePercentMod");
    GearPercentMod = decimal("GearPercentMod");
}

// Many rows share one ID, so every row is kept and filed under its set in file order.
void BotConstructionDataManager::ParseRows(const Engine::Json::Array& list) {
    for (const Engine::Json::Value& element : list) {
        auto row = std::make_unique<BotConstructionData>();
        row->Populate(element.if_object());
        // Ownership moves to the database, and the set keeps the plain pointer that comes back.
        // The row must be populated before this, because its ID names the set.
        BotConstructionData* kept = AddToDatabase(std::move(row), element.if_object());
        botConstructionTables[kept->ID()].push_back(kept);
    }
}

void BotConstructionDataManager::ClearRows() {
    // The sets go first, so that they do not hold pointers to rows the base class has dropped.
    botConstructionTables.clear();
    OrvCore::DataManager<BotConstructionDataManager, BotConstructionData>::ClearRows();
}

const std::vector<BotConstructionData*>* BotConstructionDataManager::FindSet(std::string_view tableID) const {
    // The map's std::less<> comparator allows a lookup by string_view without building a string.
    // An empty set counts as missing, so a set returned from here has at least one row, which
    // ChooseRow relies on when it calls back().
    const auto it = botConstructionTables.find(tableID);
    return it == botConstructionTables.end() || it->second.empty() ? nullptr : &it->second;
}

const BotConstructionData* BotConstructionDataManager::ChooseRow(std::string_view tableID, int expectedTalent) const {
    const auto* set = FindSet(tableID);
    if (!set) {
        return nullptr;
    }
    for (const BotConstructionData* row : *set) {
        // Both ends belong to the range, and where ranges overlap the earlier row wins. With rows
        // 0-100 and 101-200, talent 100 takes the first and 150 the second; 250 matches none and
        // takes the last, as would a talent below all ranges.
        if (row->TalentScoreMin <= expectedTalent && expectedTalent <= row->TalentScoreMax) {
            return row;
        }
    }
    return set->back();
}

std::shared_ptr<CharacterItem>
BotConstructionDataManager::BuildBaseSuperStar(std::string_view tableID, const std::string& superstarGroupID,
                                               int expectedTalent, const BotConstructionData*& bot) const {
    std::shared_ptr<CharacterItem> fallback = CharacterItem::Create();
    fallback->Populate(superstarGroupID, 0);
    // Set before the first return, so the caller does not read a stale row when the set is
    // missing.
    bot = nullptr;
    if (!FindSet(tableID)) {
        return fallback;
    }
    bot = ChooseRow(tableID, expectedTalent);
    // Without a form there is no group to search by, and without the character table nothing to
    // search in. The caller still gets the chosen row in bot along with the fallback.
    if (!bot || !fallback->Form || !CharacterDataManager::HasInstance()) {
        return fallback;
    }
    for (CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
        // The group comes from the fallback's form, not from the id passed in. The first row with
        // that group and the exact rarity is used.
        if (row->GroupID() == fallback->Form->GroupID() && row->Rarity() == bot->Rarity) {
            std::shared_ptr<CharacterItem> base = CharacterItem::Create();
            base->Populate(*row, 0);
            return base;
        }
    }
    // No character of the group has that rarity, so the given one is used; bot stays set, and its
    // percent values remain available to the caller.
    return fallback;
}
