/*
 * Writes characters as compact JSON text for PVP and builds random characters from the data
 * tables. SerializeBots drives the writing: it opens an object per character and fills it from the
 * card, trainer, weapon and gear helpers, which return fragments rather than whole documents. The
 * separators are placed by hand, so member order and trailing commas depend on one another. The
 * random side picks a row, populates a character from it and, for GetRandomWrestler, replaces its
 * card slots with a random loadout.
 */
#include "session/pvp/MPDebug.h"

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "characters/model/Trainer.h"
#include "engine/util/Json.h"
#include "engine/util/Random.h"
#include "gear/parts/WeaponItem.h"
#include "ui/screens/UIManager.h"

namespace {

// Texts go through the JSON writer so that a quote or backslash in an id keeps the text readable
// by the server.
std::string Quoted(const std::string& text) {
    return Engine::Json::Write(Engine::Json::Value(text));
}

// The caller owns the first flag, so several lists can be appended one after another into a single
// array with correct commas. It is cleared only after a card is written, which keeps leading empty
// entries from producing a comma.
void AppendCards(std::string& out, const std::vector<std::shared_ptr<AbilityItem>>& cards, bool& first) {
    for (const auto& card : cards) {
        if (!card) {
            continue;
        }
        out += first ? "" : ",";
        out += MPDebug::SerializeACardForPVP(card.get());
        first = false;
    }
}

} // namespace

// The pair has no brackets of its own, so lists built from it are flat: cards "a" at level 1 and
// "b" at level 2 become ["a",1,"b",2].
std::string MPDebug::SerializeACardForPVP(const AbilityItem* card) {
    if (!card) {
        return "null,0";
    }
    return Quoted(card->Form() ? card->Form()->ID() : card->AbilityID) + "," +
           std::to_string(card->StoredAbilityLevel());
}

std::string MPDebug::SerializeCardItemListForPVP(const std::vector<std::shared_ptr<AbilityItem>>& cards) {
    std::string out = "[";
    bool first = true;
    AppendCards(out, cards, first);
    return out + "]";
}

std::string MPDebug::SerializeATrainerForPVP(const Trainer* trainer) {
    if (!trainer) {
        return "null,0";
    }
    return Quoted(trainer->CharacterID().value_or("")) + "," + std::to_string(trainer->talent());
}

std::string MPDebug::SerializeTrainerListForPVP(const std::vector<std::shared_ptr<Trainer>>& trainers) {
    std::string out = "[";
    bool first = true;
    for (const auto& trainer : trainers) {
        if (!trainer) {
            continue;
        }
        out += first ? "" : ",";
        out += SerializeATrainerForPVP(trainer.get());
        first = false;
    }
    return out + "]";
}

std::string MPDebug::SerializeWeaponSetForPvP(const std::vector<std::shared_ptr<WeaponItem>>& parts) {
    std::string out = "[";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += i == 0 ? "" : ",";
        // Empty slots are written as null instead of being dropped, so the array index stays the
        // slot index. That is why the comma can follow the index here, unlike in the card and
        // trainer lists.
        out += parts[i] ? Engine::Json::Write(parts[i]->ToDict(false)) : "null";
    }
    return out + "]";
}

// Slot states become 1 or 0 in order, so filled, empty, filled gives [1,0,1]. The ID comes from
// the form when there is one, otherwise from the character itself.
std::string MPDebug::SerializeGearInfo(const CharacterItem& character) {
    std::string slots = "[";
    for (std::size_t i = 0; i < character.GearSlotState.size(); ++i) {
        slots += i == 0 ? "" : ",";
        slots += character.GearSlotState[i] ? "1" : "0";
    }
    slots += "]";
    const std::string id = character.Form ? character.Form->ID() : character.ID;
    return "\"StartStar\":" + std::to_string(character.StartedRarity) + ",\"ID\":" + Quoted(id) +
           ",\"GearLvl\":" + std::to_string(character.GearLevel) + ",\"GearSlots\":" + slots +
           ",\"level\":" + std::to_string(character.Level);
}

std::string MPDebug::SerializeBots(const std::vector<std::shared_ptr<CharacterItem>>& characters) {
    // The extras are read only where the screens are up: a bare tool run writes the core members.
    const bool screens = UIManager::HasInstance();
    std::string out = "[";
    bool firstBot = true;
    for (const auto& c : characters) {
        if (!c) {
            continue;
        }
        // The comma depends on whether an object was already written and not on the position,
        // since empty entries are skipped.
        out += firstBot ? "{" : ",{";
        firstBot = false;
        out += "\"cards\":[";
        bool first = true;
        AppendCards(out, c->AbilitySet, first);
        // Passive cards continue the same array, sharing the flag with the line above, so the text
        // does not mark where they begin.
        AppendCards(out, c->PassiveAbilitySet, first);
        out += "],";
        if (screens) {
            bool anyTrainer = false;
            for (const auto& t : c->Trainers) {
                anyTrainer = anyTrainer || t != nullptr;
            }
            // The trainer list drops empty entries, so this test avoids writing a member with an
            // empty array.
            if (anyTrainer) {
                out += "\"trainers\":" + SerializeTrainerListForPVP(c->Trainers) + ",";
            }
            if (c->EquipedSkinVisual) {
                out += "\"SkinVisualID\":" + Quoted(c->EquipedSkinVisual->ID()) + ",";
            }
            if (!c->acquiredSkinIDs.empty()) {
                out += "\"SkinBoostCount\":" + std::to_string(c->acquiredSkinIDs.size()) + ",";
            }
            if (!c->WeaponSet.empty()) {
                out += "\"Weapons\":" + SerializeWeaponSetForPvP(c->WeaponSet) + ",";
            }
        }
        // The optional members above each end in a comma. This stays valid because the gear
        // members always follow, so they must remain last.
        out += SerializeGearInfo(*c) + "}";
    }
    return out + "]";
}

std::vector<std::shared_ptr<AbilityItem>> MPDebug::GetRandomLoadout(const CharacterItem& character) {
    // Points at the entries inside InnateCards, which is safe to read only while that list is
    // unchanged, as it is during this call.
    std::vector<const std::shared_ptr<AbilityItem>*> unlocked;
    for (const auto& card : character.InnateCards) {
        if (card && character.IsInnateCardUnlocked(card->AbilityID)) {
            unlocked.push_back(&card);
        }
    }
    if (unlocked.empty()) {
        return {};
    }
    std::vector<std::shared_ptr<AbilityItem>> loadout;
    for (std::size_t i = 0; i < character.AbilitySet.size(); ++i) {
        // The result is used as an index, so the upper bound of Range has to be exclusive. The
        // shared pointer is copied, so a card drawn twice is the same object in both slots and is
        // also shared with InnateCards.
        loadout.push_back(*unlocked[Engine::Random::Range(0, int(unlocked.size()))]);
    }
    return loadout;
}

namespace {
std::shared_ptr<CharacterItem> MakeBot(const CharacterData& row) {
    auto character = CharacterItem::Create();
    character->Populate(row.ID(), 0);
    character->IsBot = true;
    // An empty loadout is not assigned, which leaves the card slots as Populate set them.
    if (auto loadout = MPDebug::GetRandomLoadout(*character); !loadout.empty()) {
        character->AbilitySet = std::move(loadout);
    }
    return character;
}
} // namespace

std::shared_ptr<CharacterItem> MPDebug::GetRandomWrestler() {
    const auto& rows = CharacterDataManager::Instance().GetDatabase();
    if (rows.empty()) {
        return nullptr;
    }
    return MakeBot(*rows[Engine::Random::Range(0, int(rows.size()))]);
}

// Empty slots are ignored, so a character with no cards at all counts as maxed.
bool MPDebug::AllCardMaxed(const CharacterItem& character) {
    for (const auto& card : character.AbilitySet) {
        if (card && !card->IsAtMaxLevel(&character)) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<CharacterItem> MPDebug::GetRandomWrestlerFromRarity(const std::vector<CharacterData*>& available,
                                                                    int rarity) {
    std::vector<const CharacterData*> ofRarity;
    for (const CharacterData* row : available) {
        if (row && row->Rarity() == rarity) {
            ofRarity.push_back(row);
        }
    }
    if (ofRarity.empty()) {
        return nullptr;
    }
    // Unlike MakeBot, this neither sets IsBot nor draws a loadout; the character stays as Populate
    // made it.
    auto character = CharacterItem::Create();
    character->Populate(ofRarity[Engine::Random::Range(0, int(ofRarity.size()))]->ID(), 0);
    return character;
}

// A group id given twice adds its rows twice, and an id that matches no group adds nothing.
std::vector<CharacterData*> MPDebug::GetForceWrestlers(const std::vector<std::string>& groupIds) {
    std::vector<CharacterData*> rows;
    for (const std::string& group : groupIds) {
        for (CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
            if (row && row->SSGroup() && row->SSGroup()->ID() == group &&
                row->ID().find("Tutorial") == std::string::npos) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

std::string MPDebug::GetRandomName() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name;
    for (int i = 0; i < 11; ++i) {
        // sizeof counts the terminating zero, so 37 - 1 leaves 36 choices and indexes 0 to 35.
        name += kChars[Engine::Random::Range(0, int(sizeof(kChars) - 1))];
    }
    return name;
}

std::vector<std::shared_ptr<CharacterItem>> MPDebug::GetDummyBots(int, std::string& formationID) {
    formationID.clear();
    return {};
}
