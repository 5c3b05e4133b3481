// The list data of every move list: a header and one cell per move. The moves screen and the
// move list tab list a superstar's equipped moves under one header and every other move it has
// or can unlock under a second; the moves tab keeps one row per move in four groups.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "characters/CharacterItem.h"

class AbilityItem;

struct MoveTileCell {
    static constexpr const char* kCellTemplate = "frontEnd_tile_move";
    std::shared_ptr<CharacterItem> wrestler;
    std::shared_ptr<AbilityItem> ability;
    bool unlocked = true;
    bool showMaxLevel = false;
    std::function<void(MoveTileCell&)> onClick;
    // The rarity that unlocks a locked move.
    int ability_unlock_level = 5;

    MoveTileCell ShallowCopy() const { return *this; }
    void OnClick() {
        if (onClick) {
            onClick(*this);
        }
    }
};

struct MoveTileSection {
    static constexpr const char* kCellTemplate = "frontEnd_tile_move_section";
    std::string sectionName;
};

using MoveListEntry = std::variant<MoveTileSection, MoveTileCell>;

namespace MoveLists {

// "!!MOVES_EQUIPPED" over the equipped moves in slot order (empty slots skipped), then
// "!!MOVES_LIST" over the reveal list up to the rarity, less the unlocked moves equipped.
std::vector<MoveListEntry> Build(const std::shared_ptr<CharacterItem>& character, int rarityToGet,
                                 const std::function<void(MoveTileCell&)>& onClick);
// The same over a reveal list already read.
std::vector<MoveListEntry> Build(const std::shared_ptr<CharacterItem>& character,
                                 const std::vector<CharacterItem::AbilityResult>& reveal,
                                 const std::function<void(MoveTileCell&)>& onClick);

// The rows of the moves tab, each a move and whether it is unlocked (with the rarity that
// unlocks it when not).
struct TabRow {
    std::shared_ptr<AbilityItem> ability;
    bool unlocked = true;
    int unlockRarity = 0;
};
struct TabRows {
    std::vector<TabRow> equipped;   // equipped moves, then passive moves
    std::vector<TabRow> unequipped; // unlocked, neither equipped nor passive
    std::vector<TabRow> locked;
    // Every row in the order the tab shows them.
    std::vector<TabRow> All() const;
};
TabRows BuildTab(const std::shared_ptr<CharacterItem>& character, int rarityToGet);
TabRows BuildTab(const std::shared_ptr<CharacterItem>& character,
                 const std::vector<CharacterItem::AbilityResult>& reveal);

} // namespace MoveLists
