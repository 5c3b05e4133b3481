/*
 * Resolves a trainer to a superstar group, a character and a power. A player-owned trainer is
 * looked up by group among the player's characters on each read, so its ID and power follow the
 * live character. Other trainers answer with the ID and power they were made with, and build a
 * character only when asked for one. Equality and hash rest on those two answers.
 */
#include "characters/model/Trainer.h"

#include <functional>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "gear/GearPlayerHooks.h"
#include "engine/util/Format.h"

int Trainer::GetRequiredTrainerCountForMatch(std::string_view req) {
    static constexpr std::string_view kPrefix = "Trainer:";
    if (req.substr(0, kPrefix.size()) != kPrefix) {
        return -1;
    }
    const std::string_view number = req.substr(kPrefix.size());
    // A second colon means another form of requirement: "Trainer:3" gives 3, "Trainer:3:1" gives
    // -1.
    if (number.find(':') != std::string_view::npos) {
        return -1;
    }
    int count = 0;
    return Engine::TryParseInt(number, count) ? count : -1;
}

const std::string& Trainer::groupID() const {
    if (!m_GroupID || m_GroupID->empty()) {
        std::string group;
        if (CharacterDataManager::HasInstance()) {
            const CharacterData* row = CharacterDataManager::Instance().GetData(_CharacterID, true);
            if (!row) {
                // The ID may name a group instead of a row, so the group's lowest row stands in
                // for it.
                const std::string lowest = CharacterItem::GetLowestCharacterIDOnSSGroup(_CharacterID);
                row = lowest.empty() ? nullptr : CharacterDataManager::Instance().GetData(lowest, true);
            }
            group = row ? row->GroupID() : std::string();
        }
        // Only a found group is cached. A read made before the tables exist returns the empty text
        // and the next read tries again.
        if (!group.empty()) {
            m_GroupID = group;
        } else {
            static const std::string none;
            return none;
        }
    }
    return *m_GroupID;
}

std::shared_ptr<CharacterItem> Trainer::character() const {
    const std::string& group = groupID();
    if (isPlayerOwned) {
        const GearPlayerHooks::OwnedCharacters* characters = GearPlayerHooks::Characters();
        // An empty group must stop here, or it would match any owned character whose own group is
        // empty.
        if (group.empty() || !characters) {
            return nullptr;
        }
        for (const auto& owned : *characters) {
            if (owned && owned->Form && owned->Form->GroupID() == group) {
                return owned;
            }
        }
        return nullptr;
    }
    std::string id = _CharacterID;
    const bool namesRow =
        CharacterDataManager::HasInstance() && CharacterDataManager::Instance().GetData(id, true);
    // An ID without a row is taken as a group and replaced by its lowest row. An opponent's ID is
    // kept as given, whether or not it names a row.
    if (!isPVPOpponent && !namesRow) {
        id = CharacterItem::GetLowestCharacterIDOnSSGroup(group);
        if (id.empty()) {
            return nullptr;
        }
    }
    // A fresh item of the row at AI level 0: its innate moves, ability set and buffs come with it.
    auto made = CharacterItem::Create();
    made->Populate(id, 0);
    return made;
}

std::optional<std::string> Trainer::CharacterID() const {
    if (!isPlayerOwned) {
        return _CharacterID;
    }
    const std::shared_ptr<CharacterItem> owned = character();
    if (!owned) {
        // No value, rather than the stored ID, when the player has no character of the group.
        return std::nullopt;
    }
    return owned->ID;
}

int Trainer::talent() const {
    if (!isPlayerOwned) {
        return _Talent;
    }
    const std::shared_ptr<CharacterItem> owned = character();
    return owned ? owned->Talent : 0;
}

// The ownership flags are not compared, so an owned and a scripted trainer with the same ID and
// power are equal. Two owned trainers whose characters are missing are equal too.
bool Trainer::Equals(const Trainer& other) const {
    return CharacterID() == other.CharacterID() && talent() == other.talent();
}

// Uses the same two values as Equals, so equal trainers hash alike. For an owned trainer the hash
// changes with the character's ID or power, so it must not stay a key in a hashed container across
// such a change.
std::size_t Trainer::GetHashCode() const {
    const std::optional<std::string> id = CharacterID();
    return (id ? std::hash<std::string>{}(*id) : 0) + static_cast<std::size_t>(talent());
}
