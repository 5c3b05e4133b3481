/*
 * Adds the sports values to the battle parameter table by filling plain members once after the
 * load, so later reads need no parameter names. PostLoad builds those names from sub-zone and
 * level names and splits listed values through TextList. The starting percents stay whole numbers
 * in the maps and become fractions when asked for.
 */
#include "modes/basketball/data/SportsBattleParamsDataManager.h"

#include <string_view>

#include "core/data/TableInstance.h"
#include "engine/util/Text.h"
#include "fightcard/formations/BasketballSubZone.h"

BattleParamsDataManager& SportsBattleParamsDataManager::Instance() {
    return InstanceAs<SportsBattleParamsDataManager>();
}

SportsBattleParamsDataManager* SportsBattleParamsDataManager::Sports() {
    return dynamic_cast<SportsBattleParamsDataManager*>(&Instance());
}

namespace {
// The value split at "," with each piece trimmed; none for an absent or empty value.
std::vector<std::string> TextList(const std::string& text) {
    std::vector<std::string> list;
    if (text.empty()) {
        return list;
    }
    std::string_view rest = text;
    while (true) {
        // Empty pieces are kept: "a, b,,c" gives "a", "b", "" and "c". At the last piece find
        // returns npos, so substr takes all that is left and the loop ends.
        const auto at = rest.find(',');
        list.emplace_back(Engine::Trim(rest.substr(0, at)));
        if (at == std::string_view::npos) {
            return list;
        }
        rest = rest.substr(at + 1);
    }
}
} // namespace

float SportsBattleParamsDataManager::GetActionBarStartingPercent(bool isOffense, BasketballSubZoneEnum subZone) const {
    const auto& map = isOffense ? OffenseBarStartingPercent : DefenseBarStartingPercent;
    const auto it = map.find(subZone);
    // A stored 20 comes back as 0.2.
    return it == map.end() ? 0.0f : float(it->second) / 100.0f;
}

void SportsBattleParamsDataManager::PostLoad() {
    OffenseBarStartingPercent.clear();
    DefenseBarStartingPercent.clear();
    for (int zone = int(BasketballSubZoneEnum::LeftPost); zone < int(BasketballSubZoneEnum::Count); ++zone) {
        const auto subZone = BasketballSubZoneEnum(zone);
        // The name table is read one place beyond the enum value, so a zone of value 3 takes entry
        // 4; the two orders must stay in step.
        const std::string name(BasketballSubZoneEnumExtensions::kSubZoneNames[std::size_t(zone + 1)].first);
        OffenseBarStartingPercent[subZone] = LoadInt("OffenseBarStartingPercent" + name, 20);
        DefenseBarStartingPercent[subZone] = LoadInt("DefenseBarStartingPercent" + name, 20);
    }
    // The order must match EOGEnergyLevel, whose values index ODBPackageEOG: Defeat is 2 and fills
    // entry 2.
    const char* const levels[] = {"VictoryNormal", "VictoryHighEnergy", "Defeat"};
    for (std::size_t i = 0; i < 3; ++i) {
        ODBPackageEOG[i] = TextList(LoadString(std::string("ODBPackage_EndOfGame") + levels[i], ""));
    }
    PutbackChance = LoadInt("PutbackChance", 0);
    PutbackAnims = TextList(LoadString("ODBPackage_PutbackAnims", ""));
    // The array has three entries, but just Make (0) and Miss (1) are read below; the reset leaves
    // entry 2 empty.
    ODBShotResolutions = {};
    ODBShotResolutions[0] = TextList(LoadString("ODBPackage_ShotResolutionMake", ""));
    ODBShotResolutions[1] = TextList(LoadString("ODBPackage_ShotResolutionMiss", ""));
    BattleParamsDataManager::PostLoad();
}
