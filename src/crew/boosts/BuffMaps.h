// The buff maps of the boost controller. A superstar's buff map holds its buffs by key (a boost
// ID, "Gear" + a boost ID, a part effect's source + ID, a trainer row ID, a link ID, "RPS"); a
// side's map holds one buff map per superstar group. Both keep insertion order, which decides the
// order of merges and of listed buffs. Buff records are held by shared pointer: sharing a team
// buff puts the giver's own record into a teammate's map, so later merges raise both.
//
// How to use them (match code, racers, screens):
//   BoostController& bc = BoostController::Instance();
//   bc.UpdatePreviewBoosts(myTeam, theirTeam, mode);            // or UpdateFightBoosts(...)
//   auto buffs = bc.GetPreviewBuffs(0, character.SSGroupID);    // std::optional<vector<BuffData>>
//   float v = BoostController::GetBoostEffectR15(Effect::Acceleration, buffs ? &*buffs : nullptr, base);
// or ask the per-side formula, which adds the opponent's debuffs and the class advantage:
//   bc.GetWrestlerDamageBoostFloat(side, Effect::GemDamage, ownRow, opponentRow, value);
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gear/parts/BuffData.h"

using BuffDataPtr = std::shared_ptr<BuffData>;

// A small map that keeps its keys in insertion order; maps here hold a handful of entries, so a
// linear search is the cheapest lookup.
template <class V> class InsertionOrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    V* Find(std::string_view key) {
        for (Entry& entry : entries_) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    const V* Find(std::string_view key) const { return const_cast<InsertionOrderedMap*>(this)->Find(key); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // Replaces the value under the key, or appends the key at the end.
    V& Set(std::string_view key, V value) {
        if (V* found = Find(key)) {
            *found = std::move(value);
            return *found;
        }
        entries_.emplace_back(std::string(key), std::move(value));
        return entries_.back().second;
    }
    // The value under the key, appended empty when missing.
    V& GetOrAdd(std::string_view key) {
        if (V* found = Find(key)) {
            return *found;
        }
        entries_.emplace_back(std::string(key), V{});
        return entries_.back().second;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// One superstar's buffs by key.
using BuffMap = InsertionOrderedMap<BuffDataPtr>;
// Superstar group ID -> that superstar's buff map.
using CharactersBuffsDict = InsertionOrderedMap<BuffMap>;
// Superstar group ID -> buffs, the form in which buffs from outside (formation boosts) arrive.
using CharactersBuffListDict = InsertionOrderedMap<std::vector<BuffData>>;
