/*
 * Turns the JSON of a tournament opponent into game objects, keeping no state between calls.
 * ParseOpponentData reads the outer record, then parses its loadout text as a second JSON document
 * and hands the list to ParsePVPLoadout. That builds one character per entry, using the pair-list
 * and flag readers for the nested lists. FixOpponentDataTalent runs last because it adds up the
 * finished characters. The KQMultiplayer functions at the end only forward to these readers.
 */
#include "events/pvp/PVPRecords.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/model/QFOpponentData.h"
#include "characters/model/Trainer.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "core/RJUtilsRecords.h"
#include "core/ReaderErrors.h"
#include "core/data/MiscParams.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "server/bus/KQMultiplayer.h"
#include "ui/screens/UIManager.h"

namespace OrvCore {

namespace {

// Numbers count as true when not zero, so 0.5 is true. Text that ParseBool cannot read falls
// through to the throw, as do null, lists and records.
bool Flag(const Engine::Json::Value& v) {
    if (v.is_bool()) {
        return v.as_bool();
    }
    if (v.is_int64()) {
        return v.as_int64() != 0;
    }
    if (v.is_double()) {
        return v.as_double() != 0.0;
    }
    if (v.is_string()) {
        if (const auto parsed = RJDetail::ParseBool(v.as_string())) {
            return *parsed;
        }
    }
    throw InvalidCastException("not a flag: " + Engine::Json::Write(v));
}

// The result refers into the record, so the record must outlive it. A missing key and a value of
// the wrong type raise different exceptions.
const Engine::Json::Array& ListAt(const Engine::Json::Object& record, const char* key) {
    const Engine::Json::Value* v = record.if_contains(key);
    if (!v) {
        throw KeyNotFoundException(std::string("missing ") + key);
    }
    if (!v->is_array()) {
        throw InvalidCastException(std::string(key) + " is no list");
    }
    return v->as_array();
}

// The formation loadouts' default formation (their parameters table); empty when it names none.
std::string DefaultFormationID() {
    if (!EvergreenLoadoutParamDataManager::HasInstance()) {
        return {};
    }
    return EvergreenLoadoutParamDataManager::Instance().DefaultFormationID().value_or("");
}

// The category of that id; a missing or empty id gives the first category of kind Team.
const CharacterCategoryData* TeamCategory(const std::string& id) {
    if (!CharacterCategoryDataManager::HasInstance()) {
        return nullptr;
    }
    auto& table = CharacterCategoryDataManager::Instance();
    // A given id is looked up as it is; one the table does not know does not fall back to the
    // first Team row.
    if (!id.empty()) {
        return table.GetData(id, true);
    }
    for (CharacterCategoryData* row : table.GetDatabase()) {
        if (row && row->Category() == Link_Category::Team) {
            return row;
        }
    }
    return nullptr;
}

} // namespace

std::vector<QFOpponentItemInfo> PVPRecords::ReadOpponentItemsList(const Engine::Json::Array& itemsData) {
    std::vector<QFOpponentItemInfo> items;
    // Comparing i + 1 keeps an empty list from underflowing the unsigned size and leaves a last id
    // without a level unread: five elements give the pairs at 0 and 2, and element 4 is ignored.
    for (std::size_t i = 0; i + 1 < itemsData.size(); i += 2) {
        const auto id = RJDetail::ElementText(itemsData[i]);
        if (!id) {
            throw InvalidCastException("a pair list id that is no text");
        }
        items.push_back({*id, static_cast<int>(RJDetail::ToInt32(itemsData[i + 1]))});
    }
    return items;
}

bool PVPRecords::ReadFlag(const Engine::Json::Value& v) {
    return Flag(v);
}

std::vector<bool> PVPRecords::DeserializeBoolArray(const Engine::Json::Value* obj) {
    std::vector<bool> flags;
    // A JSON null counts as a missing list, but a null element inside a list raises in Flag.
    if (!obj || obj->is_null()) {
        return flags;
    }
    if (!obj->is_array()) {
        throw InvalidCastException("a flag list that is no list");
    }
    for (const auto& v : obj->as_array()) {
        flags.push_back(Flag(v));
    }
    return flags;
}

std::vector<QFOpponentCharacterData> PVPRecords::ParsePVPLoadout(const Engine::Json::Array& loadout) {
    std::vector<QFOpponentCharacterData> characters;
    for (const auto& element : loadout) {
        if (!element.is_object()) {
            throw InvalidCastException("a loadout entry that is no record");
        }
        const Engine::Json::Object& o = element.as_object();
        QFOpponentCharacterData c;
        // Read before the weapons, because WeaponItem::Read is handed a pointer to this ID.
        c.ID = RJRecordUtils::LoadString(o, "ID").value_or("");
        c.level = RJRecordUtils::LoadInt(o, "level");
        c.cards = ReadOpponentItemsList(ListAt(o, "cards"));
        // Without a UIManager the trainers are skipped altogether, so c.trainers keeps its default
        // and a malformed list goes unnoticed.
        if (o.contains("trainers") && UIManager::HasInstance()) {
            std::vector<std::shared_ptr<Trainer>> trainers;
            for (const auto& pair : ReadOpponentItemsList(ListAt(o, "trainers"))) {
                trainers.push_back(std::make_shared<Trainer>(pair.ID, pair.level, false, true));
            }
            c.trainers = std::move(trainers);
        }
        c.skinVisualID = RJRecordUtils::LoadString(o, "SkinVisualID", "");
        c.skinBoostCount = RJRecordUtils::LoadInt(o, "SkinBoostCount", 0);
        c.gearLevel = RJRecordUtils::LoadInt(o, "GearLvl", 0);
        // Only a missing key gives the default slots; a GearSlots that is present but null gives
        // an empty list.
        if (o.contains("GearSlots")) {
            c.gearSlots = DeserializeBoolArray(o.if_contains("GearSlots"));
        } else {
            // One closed slot per configured gear slot, or none without MiscParams. The clamp to 0
            // matters because a negative count cast to size_t would ask for an enormous list.
            c.gearSlots.assign(
                std::size_t(std::max(0, MiscParams::HasInstance() ? MiscParams::GantrekGearSlotCount() : 0)),
                false);
        }
        if (o.contains("Weapons")) {
            std::vector<std::shared_ptr<WeaponItem>> weapons;
            for (const auto& slot : ListAt(o, "Weapons")) {
                // An entry that is no record becomes a null weapon instead of being dropped, so
                // each weapon keeps its slot index: [null, {...}] gives two entries, the first one
                // null. Users of the list must expect nulls.
                weapons.push_back(slot.is_object() ? WeaponItem::Read(slot.as_object(), &c.ID) : nullptr);
            }
            c.weapons = std::move(weapons);
        }
        characters.push_back(std::move(c));
    }
    return characters;
}

std::shared_ptr<QFOpponentData> PVPRecords::ParseOpponentData(const Engine::Json::Object& raw) {
    if (raw.empty()) {
        return nullptr;
    }
    auto opponent = std::make_shared<QFOpponentData>();
    opponent->ID = RJRecordUtils::LoadString(raw, "user_id").value_or("");
    opponent->playerName = RJRecordUtils::LoadString(raw, "player_name").value_or("");
    opponent->talent = RJRecordUtils::LoadInt(raw, "talent");
    opponent->elo = RJRecordUtils::LoadInt(raw, "elo");
    opponent->currentLeagueName = RJRecordUtils::LoadString(raw, "league_id").value_or("");
    // With formations off, formationID and team keep their defaults and neither key is read.
    if (PVPConfigDataManager::UseFormations) {
        opponent->formationID = RJRecordUtils::LoadString(raw, "formation_id").value_or("");
        if (opponent->formationID.empty()) {
            opponent->formationID = DefaultFormationID();
        }
        opponent->team = TeamCategory(RJRecordUtils::LoadString(raw, "team", ""));
    }
    const auto* expected = raw.if_contains("elos_expected");
    // Checked before the loadout, so a record without elos_expected raises even when its loadout
    // is empty and the result would have been null.
    if (!expected || !expected->is_object()) {
        throw KeyNotFoundException("missing elos_expected");
    }
    opponent->rankpointWinDelta = RJRecordUtils::LoadInt(expected->as_object(), "p1_win_delta");
    opponent->rankpointLoseDelta = RJRecordUtils::LoadInt(expected->as_object(), "p1_lose_delta");
    const std::string loadout = RJRecordUtils::LoadString(raw, "loadout").value_or("");
    Engine::Debug::Log("loadoutString is : " + loadout);
    if (loadout.empty()) {
        return nullptr;
    }
    std::string error;
    const auto parsed = Engine::Json::TryParse(loadout, &error);
    // Text that parses to something other than a list leaves error empty, which is why the log
    // then says "not a list". Only this outer parse is tolerated: a bad entry inside a valid list
    // still raises out of ParsePVPLoadout to the caller.
    if (!parsed || !parsed->is_array()) {
        Engine::Debug::LogError("Exception trying to parse the loadout for user " + opponent->ID + " (" +
                                opponent->playerName + "). Defaulting to empty loadout.\nException: " +
                                (error.empty() ? std::string("not a list") : error));
    } else {
        opponent->characterData = ParsePVPLoadout(parsed->as_array());
    }
    // Both this count and the talent check read characterData, so they must follow the loadout
    // parse. After a failed parse the count is 0, and a talent of 450 is replaced by the empty
    // sum, 0.
    opponent->numCharacters = int(opponent->characterData.size());
    FixOpponentDataTalent(*opponent);
    return opponent;
}

void PVPRecords::FixOpponentDataTalent(QFOpponentData& opponentData) {
    // A talent of 600 or more is kept without building any character. At 599 the sum decides:
    // characters adding up to 640 make the talent 640, with a warning logged.
    if (opponentData.talent > 599) {
        return;
    }
    int sum = 0;
    for (const auto& character : opponentData.characterData) {
        // Built as the race builds the opponent's racer: its talent is the power of its record.
        auto view = CharacterItem::Create();
        view->Populate(character, 0, false, true);
        sum += view->Talent;
    }
    if (sum != opponentData.talent) {
        Engine::Debug::LogWarning("opponent talent " + std::to_string(opponentData.talent) +
                                  " is too low to be valid, recalculated as " + std::to_string(sum));
        opponentData.talent = sum;
    }
}

// ---- the bus's names of the readers -------------------------------------------------------------

std::vector<QFOpponentCharacterData> KQMultiplayer::ParsePVPLoadout(const Engine::Json::Array& loadout) {
    // Forwards unchanged, so either name gives the same result and raises the same exceptions.
    return PVPRecords::ParsePVPLoadout(loadout);
}

std::vector<QFOpponentItemInfo> KQMultiplayer::ReadOpponentItemsList(const Engine::Json::Array& itemsData) {
    return PVPRecords::ReadOpponentItemsList(itemsData);
}

std::shared_ptr<QFOpponentData>
KQMultiplayer::ParseOpponentData(const Engine::Json::Object& opponentDataRaw) {
    return PVPRecords::ParseOpponentData(opponentDataRaw);
}

} // namespace OrvCore
