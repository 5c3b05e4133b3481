// A condition a character must meet: ","-separated terms, each a key and a minimum joined by ":"
// (level, gear, rarity, plevel for the player's level, wlevel for the part's level; keys in any
// case) or a bare superstar group id the character must belong to. All terms must hold; an empty
// condition holds. A term whose key is none of these, or whose value is not a number, never holds.
// A key given twice is a data error of the owning row: both terms must hold, and the key's
// listing keeps its first value.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CharacterItem;
class WeaponItem;

class UnlockCondition {
public:
    UnlockCondition() = default;
    // owner names the table and row for the data errors, e.g. "db_X.json row 3_A".
    explicit UnlockCondition(std::string_view text, std::string_view owner = {});

    // Every term holds for the character (and the part, for a part-level term).
    bool IsUnlocked(const CharacterItem* character, const WeaponItem* part) const;
    // Whether the character meets the condition's term of one kind ("level", "gear", "rarity",
    // "plevel"); false when the condition has none. Group terms must hold as well.
    bool IsUnlocked(const CharacterItem* character, std::string_view kind) const;
    bool Empty() const { return terms_.empty(); }
    // Terms that are neither a known key with a number nor a bare id; the caller reports them.
    const std::vector<std::string>& Malformed() const { return malformed_; }

    // Each keyed term's lower-case key and value, in the condition's order; a repeated key once.
    std::vector<std::pair<std::string, int>> GetConditionDict() const;
    // The displayable terms (level, gear, rarity, plevel) as their localized texts followed by
    // their values, joined by " & ".
    std::string GetConditionText() const;
    // The first "level" term's value; -1 without one.
    int GetConditionCharacterLevel() const;
    const std::string& Data() const { return data_; }

private:
    struct Term {
        bool group = false;
        std::string key; // lower case; the id for a group term
        int minimum = 0;
        bool readable = true; // a known key with a number
        bool repeated = false; // an earlier term has the same key
    };
    bool Holds(const Term& term, const CharacterItem* character, const WeaponItem* part) const;
    bool InGroup(const CharacterItem* character) const;

    std::string data_;
    std::vector<Term> terms_;
    std::vector<std::string> malformed_;
    // The id of the last bare term: every group term tests against it. It is looked up when
    // tested, so the group table may load after the row; an id of no group never holds.
    std::string groupId_;
};
