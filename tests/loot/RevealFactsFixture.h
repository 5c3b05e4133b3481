// Superstar groups, the player's characters, posters and balances as plain maps, for the reveal
// plan and the results, and rewards made in one line.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "loot/reveal/GachaResultPlan.h"

namespace RevealFixture {

using namespace GachaReveal;

// Answers the ResultFacts questions from public maps and sets that a test fills by hand. Each
// query is a plain lookup, and a missing key gives a default, not a failure: rarity 1 for the
// base, 0 for the other numbers, null for rows and false for the yes-or-no questions. Rows are
// filed by group and rarity, so the other maps need store only a rarity to point at a form. The
// functions after the class make matching rewards, all through Reward.
class Facts : public ResultFacts {
public:
    int BaseRarity(const std::string& groupId) const override {
        auto it = base.find(groupId);
        return it == base.end() ? 1 : it->second;
    }
    // The pointer leads into the map itself. Adding other rows does not move it, but adding a row
    // with the same group and rarity overwrites what it points at.
    const SuperstarRow* RowAt(const std::string& groupId, int rarity) const override {
        auto it = rows.find({groupId, rarity});
        return it == rows.end() ? nullptr : &it->second;
    }
    bool IsCharacterNew(const std::string& groupId) const override { return newGroups.count(groupId) > 0; }
    // Null has two causes: the group is not in owned, or its rarity there has no row. Setting
    // owned["G1"] to 3 therefore also needs a G1 row of rarity 3.
    const SuperstarRow* OwnedForm(const std::string& groupId) const override {
        auto it = owned.find(groupId);
        return it == owned.end() ? nullptr : RowAt(groupId, it->second);
    }
    int Balance(const std::string& currencyId) const override {
        auto it = balances.find(currencyId);
        return it == balances.end() ? 0 : it->second;
    }

    int StartedRarity(const std::string& groupId) const override {
        auto it = started.find(groupId);
        return it == started.end() ? 0 : it->second;
    }
    int EvoMaxRarity(const std::string& groupId, int rarity) const override {
        auto it = evoMax.find({groupId, rarity});
        return it == evoMax.end() ? 0 : it->second;
    }
    bool OwnsPosterOf(const std::string& characterId) const override { return postersOf.count(characterId) > 0; }
    bool IsPromotable(const std::string& characterId) const override { return promotable.count(characterId) > 0; }

    // Rows are filed under their own Rarity, not their place in the list, so of two with the same
    // rarity the later one stays. A second call for a group replaces its base rarity but keeps
    // earlier rows of other rarities.
    void AddGroup(const std::string& group, int baseRarity, std::vector<SuperstarRow> groupRows) {
        base[group] = baseRarity;
        for (auto& row : groupRows) {
            rows[{group, row.Rarity}] = row;
        }
    }

    std::map<std::string, int> base;
    std::map<std::pair<std::string, int>, SuperstarRow> rows;
    std::set<std::string> newGroups;
    std::map<std::string, int> owned; // group -> rarity of the current form
    std::map<std::string, int> balances;
    std::map<std::string, int> started;
    std::map<std::pair<std::string, int>, int> evoMax;
    std::set<std::string> postersOf;
    std::set<std::string> promotable;
};

inline RevealReward Reward(const std::string& id, RewardKind kind, int amount, const std::string& group,
                    const std::string& currency) {
    RevealReward r;
    r.ItemId = id;
    r.Kind = kind;
    r.Amount = amount;
    r.GroupId = group;
    r.CurrencyId = currency;
    return r;
}
inline RevealReward Shard(const std::string& group, int amount) {
    return Reward("Shard_" + group, RewardKind::Shard, amount, group, "Shard_" + group);
}
// NewPoster("G1") gives item Poster_G1, currency Shard_G1 and character G1_2. The poster and
// promotion sets are looked up by character id, so they need G1_2 and not G1.
inline RevealReward NewPoster(const std::string& group, int rarity = 2) {
    RevealReward r = Reward("Poster_" + group, RewardKind::Poster, 1, group, "Shard_" + group);
    r.PosterRarity = rarity;
    r.CharacterId = group + "_" + std::to_string(rarity);
    return r;
}
// The amount stays 1 and the worth goes into DupeValue. PosterRarity and CharacterId keep their
// defaults, unlike in NewPoster.
inline RevealReward DupePoster(const std::string& group, int dupeValue) {
    RevealReward r = Reward("Poster_" + group, RewardKind::DuplicatePoster, 1, group, "Shard_" + group);
    r.DupeValue = dupeValue;
    return r;
}
// An item belongs to no group and serves as its own currency.
inline RevealReward Item(const std::string& id, int amount = 1) { return Reward(id, RewardKind::Item, amount, "", id); }

} // namespace RevealFixture
