// The PVP records the tournament messages carry: loadouts, opponents and their pair lists. A
// malformed record raises ReaderErrors. The bus keeps the readers' names too
// (KQMultiplayer::ParseOpponentData, ::ParsePVPLoadout, ::ReadOpponentItemsList).
#pragma once
#include <memory>
#include <vector>

#include "engine/util/JsonFwd.h"

class QFOpponentData;
class QFOpponentCharacterData;
struct QFOpponentItemInfo;

namespace OrvCore {

class PVPRecords {
public:
    // A loadout list of character records.
    static std::vector<QFOpponentCharacterData> ParsePVPLoadout(const Engine::Json::Array& loadout);
    // [id0, level0, id1, level1, ...] as (id, level) pairs.
    static std::vector<QFOpponentItemInfo> ReadOpponentItemsList(const Engine::Json::Array& itemsData);
    // One flag: true/false, a number (true when not 0) or "True"/"False"; anything else raises.
    static bool ReadFlag(const Engine::Json::Value& v);
    // Null gives none; a list one flag per element (true/false, a number, "True"/"False").
    static std::vector<bool> DeserializeBoolArray(const Engine::Json::Value* obj);
    // An opponent; none for an empty record or an empty loadout text. A loadout text that does not
    // parse is logged and read as no characters.
    static std::shared_ptr<QFOpponentData> ParseOpponentData(const Engine::Json::Object& opponentDataRaw);
    // A talent of 599 or less is checked against the loadout's own and replaced when it differs.
    static void FixOpponentDataTalent(QFOpponentData& opponentData);
};

} // namespace OrvCore
