/*
 * Turns a superstar's moves into list data. Build makes a flat list of headers and cells, each
 * cell carrying the tap handler; BuildTab sorts moves into groups of plain rows. In both, the
 * overload that takes a rarity reads the reveal list from the character and passes it to the other
 * overload, which does the work. The equipped rows come from the character's own sets, while the
 * saved player data decides which unlocked moves are left out of the rest.
 */
#include "roster/moves/MoveList.h"

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"

namespace MoveLists {
namespace {

bool Equipped(const AbilityItem* move, CharacterItem& character) {
    // Without player data nothing counts as equipped, so no unlocked move is dropped for that
    // reason.
    if (!PlayerInfoScript::HasInstance()) {
        return false;
    }
    return PlayerInfoScript::Instance()->SaveData.ResourceData.IsCardEquiped(move, &character);
}

} // namespace

std::vector<MoveListEntry> Build(const std::shared_ptr<CharacterItem>& character, int rarityToGet,
                                 const std::function<void(MoveTileCell&)>& onClick) {
    if (!character) {
        return {};
    }
    return Build(character, character->GetAllAbilities(rarityToGet), onClick);
}

std::vector<MoveListEntry> Build(const std::shared_ptr<CharacterItem>& character,
                                 const std::vector<CharacterItem::AbilityResult>& reveal,
                                 const std::function<void(MoveTileCell&)>& onClick) {
    std::vector<MoveListEntry> list;
    if (!character) {
        return list;
    }
    list.emplace_back(MoveTileSection{OrvCore::OrvLocalization::Get("!!MOVES_EQUIPPED")});
    for (const auto& move : character->AbilitySet) {
        if (!move) {
            continue;
        }
        MoveTileCell cell;
        cell.wrestler = character;
        cell.ability = move;
        cell.unlocked = true;
        cell.onClick = onClick;
        list.emplace_back(std::move(cell));
    }
    list.emplace_back(MoveTileSection{OrvCore::OrvLocalization::Get("!!MOVES_LIST")});
    for (const auto& entry : reveal) {
        // The equipped check applies to unlocked moves; a locked one stays in the list. With A and
        // B in AbilitySet, both equipped in the saved data, and a reveal list of A and C unlocked
        // and D locked, the result is header, A, B, header, C, D.
        if (!entry.ability || (entry.unlocked && Equipped(entry.ability.get(), *character))) {
            continue;
        }
        MoveTileCell cell;
        cell.wrestler = character;
        cell.ability = entry.ability;
        cell.unlocked = entry.unlocked;
        cell.ability_unlock_level = entry.unlock_rarity;
        cell.onClick = onClick;
        list.emplace_back(std::move(cell));
    }
    return list;
}

std::vector<TabRow> TabRows::All() const {
    std::vector<TabRow> all = equipped;
    all.insert(all.end(), unequipped.begin(), unequipped.end());
    all.insert(all.end(), locked.begin(), locked.end());
    return all;
}

TabRows BuildTab(const std::shared_ptr<CharacterItem>& character, int rarityToGet) {
    if (!character) {
        return {};
    }
    return BuildTab(character, character->GetAllAbilities(rarityToGet));
}

TabRows BuildTab(const std::shared_ptr<CharacterItem>& character,
                 const std::vector<CharacterItem::AbilityResult>& reveal) {
    TabRows rows;
    if (!character) {
        return rows;
    }
    for (const auto* set : {&character->AbilitySet, &character->PassiveAbilitySet}) {
        for (const auto& move : *set) {
            if (move) {
                rows.equipped.push_back({move, true, 0});
            }
        }
    }
    for (const auto& entry : reveal) {
        if (!entry.ability) {
            continue;
        }
        if (!entry.unlocked) {
            // An unlocked passive move gets no row here, since passives enter the equipped group
            // through PassiveAbilitySet above. A locked passive still lands in the locked group.
            rows.locked.push_back({entry.ability, false, entry.unlock_rarity});
        } else if (!entry.ability->isPassive && !Equipped(entry.ability.get(), *character)) {
            rows.unequipped.push_back({entry.ability, true, 0});
        }
    }
    return rows;
}

} // namespace MoveLists
