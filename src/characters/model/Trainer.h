// A trainer in one of a character's trainer slots: one of the player's superstars, another
// player's, or a scripted one, with the power it trains at.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CharacterItem;

class Trainer {
public:
    // A PVP opponent's trainer is never the player's own.
    Trainer(std::string wrestlerID, int talent, bool isPlayerOwned, bool isPvPOpponent)
        : isPlayerOwned(isPlayerOwned && !isPvPOpponent), isPVPOpponent(isPvPOpponent),
          _CharacterID(std::move(wrestlerID)), _Talent(talent) {}

    bool isPlayerOwned;
    bool isPVPOpponent;

    // The superstar group of the character row of the ID, else of the lowest-rarity row of the
    // group the ID names; cached once found.
    const std::string& groupID() const;
    // The player's first character of the group for a player-owned trainer (null when the player
    // has none); otherwise a new character made from the ID (or the group's lowest-rarity row),
    // built on every read.
    std::shared_ptr<CharacterItem> character() const;
    // The ID given at creation, or for a player-owned trainer the row ID of its character.
    std::optional<std::string> CharacterID() const;
    // The power given at creation, or the live power of a player-owned trainer's character.
    int talent() const;

    // n for a requirement "Trainer:<n>" (a whole number), else -1.
    static int GetRequiredTrainerCountForMatch(std::string_view req);

    bool Equals(const Trainer& other) const;
    std::size_t GetHashCode() const;

private:
    std::string _CharacterID;
    int _Talent;
    mutable std::optional<std::string> m_GroupID;
};

// The same object, or two equal trainers (neither null).
inline bool SameTrainer(const Trainer* a, const Trainer* b) {
    return a == b || (a && b && a->Equals(*b));
}
