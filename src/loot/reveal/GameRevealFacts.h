// The reveal's and the results' facts answered by the game's tables and the player's saved data,
// and a reward as the plan reads it.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "loot/reveal/GachaResultPlan.h"

class CharacterData;
class RewardEntry;

namespace GachaReveal {

// A reward without an item reads as a plain item with its id and amount.
RevealReward ToRevealReward(const RewardEntry& entry);

class GameRevealFacts : public ResultFacts {
public:
    int BaseRarity(const std::string& groupId) const override;
    const SuperstarRow* RowAt(const std::string& groupId, int rarity) const override;
    bool IsCharacterNew(const std::string& groupId) const override;
    const SuperstarRow* OwnedForm(const std::string& groupId) const override;
    int Balance(const std::string& currencyId) const override;
    int StartedRarity(const std::string& groupId) const override;
    int EvoMaxRarity(const std::string& groupId, int rarity) const override;
    bool OwnsPosterOf(const std::string& characterId) const override;
    bool IsPromotable(const std::string& characterId) const override;

private:
    const SuperstarRow* Remember(const CharacterData* row) const;
    // The rows handed out, by character id, so the pointers stay valid for the facts' life.
    mutable std::map<std::string, SuperstarRow> rows_;
};

} // namespace GachaReveal
