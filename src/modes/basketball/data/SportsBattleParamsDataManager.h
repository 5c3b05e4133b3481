// The table "db_BattleParams.json". A parameter table whose named parameters belong to the basketball match.
// It shares the battle parameter table's one instance and adds the sports parameters, read once
// the table has loaded.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle/model/BattleParamsDataManager.h"
#include "characters/visuals/components/CourtZones.h"

class SportsBattleParamsDataManager : public BattleParamsDataManager {
public:
    enum class EOGEnergyLevel { VictoryNormal = 0, VictoryHighEnergy = 1, Defeat = 2 };
    enum class ShotResolutionType { None = -1, Make = 0, Miss = 1 };

    // The battle parameter table's one instance, built as this class when nothing took the slot
    // first.
    static BattleParamsDataManager& Instance();
    // That instance as this class; null when a plain battle parameter table took the slot first.
    static SportsBattleParamsDataManager* Sports();

    std::map<BasketballSubZoneEnum, int> OffenseBarStartingPercent;
    std::map<BasketballSubZoneEnum, int> DefenseBarStartingPercent;
    std::array<std::vector<std::string>, 3> ODBPackageEOG;
    int PutbackChance = 0;
    std::vector<std::string> PutbackAnims;
    std::array<std::vector<std::string>, 3> ODBShotResolutions;

    // The starting fill of the action bar (0..1) for the side with the ball and the attacker's
    // sub-zone; 0 for a sub-zone without an entry.
    float GetActionBarStartingPercent(bool isOffense, BasketballSubZoneEnum subZone) const;

protected:
    void PostLoad() override;
};
