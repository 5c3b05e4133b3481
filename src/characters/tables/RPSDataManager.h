// The table "db_CharacterAdvantage.json": the colour classes beating one another. Per attacker
// class and target class, a damage modifier in percent and an optional list of racing boosts.
// Several rows share an attacker ID: each adds one target to that attacker's record.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/DataManager.h"

class BoostData;
class CharacterData;
class CharacterItem;
class QFOpponentCharacterData;
namespace Engine {
class Sprite;
}

class RPSData : public OrvCore::LoadableData {
public:
    // The records are built by their table, several rows to one record.
    void Populate(const Engine::Json::Object*) override {}

    // Target class -> percent, in the order the targets were first listed.
    std::vector<std::pair<std::string, float>> DmgModPcts;
    // Target class -> boosts.
    std::vector<std::pair<std::string, std::vector<BoostData*>>> Boosts;

    // The percent as a fraction; 0 for a target not listed.
    float GetDmgModPct(std::string_view targetClassID) const;
    // The sum of the boosts' net directions against the target; 0 without a list.
    int GetNetBoostOrPenaltyTotal(std::string_view opponent_category_id) const;
    const std::vector<BoostData*>* BoostsAgainst(std::string_view targetClassID) const;
};

class RPSDataManager : public OrvCore::DataManager<RPSDataManager, RPSData> {
public:
    float GetRPSModifier(std::string_view attackerClass, std::string_view targetClass) const;
    float GetRPSModifier(const CharacterData* attacker, const CharacterData* target) const;
    // 1, 0 or -1.
    int GetRPSModifierSign(std::string_view attackerClass, std::string_view targetClass) const;
    int GetRPSModifierSign(const CharacterData* attacker, const CharacterData* target) const;
    bool IsStrongAgainst(std::string_view attackerClass, std::string_view targetClass) const;
    bool IsStrongAgainst(const CharacterData* attacker, const CharacterData* target) const;
    bool IsWeakAgainst(std::string_view attackerClass, std::string_view targetClass) const;
    bool IsWeakAgainst(const CharacterData* attacker, const CharacterData* target) const;
    // A PvP opponent's character answers through its character row (false when either is missing).
    bool IsStrongAgainst(const CharacterData* attacker, const QFOpponentCharacterData* target) const;
    bool IsWeakAgainst(const CharacterData* attacker, const QFOpponentCharacterData* target) const;
    // 1 when class1 has the better of the two signs, -1 when class2 has, else 0.
    int CompareAdvantage(std::string_view class1, std::string_view class2) const;
    int CompareAdvantage(const std::vector<std::string>& classes1,
                         const std::vector<std::string>& classes2) const;
    int CompareAdvantage(const CharacterData* character1, const CharacterData* character2) const;
    int CompareAdvantage(const CharacterData* character1, const QFOpponentCharacterData* character2) const;
    int CompareAdvantage(const CharacterData* character,
                         const std::vector<const CharacterData*>* opponents) const;
    // The target the class deals the most (least) to; empty without a record.
    std::string GetStrongAgainstColor(std::string_view classID) const;
    std::string GetWeakAgainstColor(std::string_view attackerClass) const;
    // The shared class icon of a class; nothing (with a warning) for a class without one.
    std::shared_ptr<Engine::Sprite> GetIconForClass(std::string_view classID) const;
    std::shared_ptr<Engine::Sprite> GetIconForClass(const CharacterData* row) const;
    std::shared_ptr<Engine::Sprite> GetIconForClass(const CharacterItem* character) const;

    // The boosts stored for the pair; an empty list otherwise (also before the table loads).
    static std::vector<BoostData*> GetBoosts(std::string_view category_id,
                                             std::string_view opponent_category_id);
    static int GetNetBoostEffect(std::string_view category_id, std::string_view opponent_category_id);
    // Over every category of the player's row against every category of the opponent's row.
    static int GetNetBoostEffect(const CharacterData* player, const CharacterData* opponent);
    // The racers' forms of IsStrongAgainst(player, opponent) and IsWeakAgainst(player, opponent):
    // named apart and taking the two racers' rows (callers pass racer->Form) because this table
    // cannot name the racing mode's character class. Net effect above 0 / below 0.
    static bool IsStrongAgainstRacer(const CharacterData* player, const CharacterData* opponent) {
        return GetNetBoostEffect(player, opponent) > 0;
    }
    static bool IsWeakAgainstRacer(const CharacterData* player, const CharacterData* opponent) {
        return GetNetBoostEffect(player, opponent) < 0;
    }

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_CharacterAdvantage.json");
    }
    void ParseRow(const Engine::Json::Value& element, std::size_t index) override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RPSDataManager, RPSData>;
extern template class OrvCore::DataManager<RPSDataManager, RPSData>;
