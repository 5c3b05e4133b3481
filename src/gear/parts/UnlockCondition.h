// A condition a character must meet: ","-separated terms, each a key and a minimum joined by ":"
// (level, gear, rarity, plevel for the player's level, wlevel for the part's level) or a bare
// superstar group id the character must belong to. An empty condition holds.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class CharacterItem;
class WeaponItem;

class UnlockCondition {
public:
    UnlockCondition() = default;
    explicit UnlockCondition(std::string_view text);

    // Every term holds for the character (and the part, for a part-level term).
    bool IsUnlocked(const CharacterItem* character, const WeaponItem* part) const;
    bool Empty() const { return terms_.empty(); }
    // Terms that are neither a known key with a number nor a bare id; the caller reports them.
    const std::vector<std::string>& Malformed() const { return malformed_; }

private:
    struct Term {
        std::string key;
        int minimum = 0;
    };
    std::vector<Term> terms_;
    std::vector<std::string> malformed_;
};
