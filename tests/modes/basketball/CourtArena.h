// The sample's arena row for court tests: the background "Arena_Quill" of the court's own
// template.
#pragma once
#include "battle/model/BattleBackgroundDataManager.h"

namespace CourtArena {

inline const BattleBackgroundData* QuillRow() {
    static BattleBackgroundData* row = [] {
        auto* made = new BattleBackgroundData();
        made->id = "BattleBackgrounds_Arena_Quill";
        made->bg = "Arena_Quill";
        made->prfbs = {"Arena_Quill"};
        return made;
    }();
    return row;
}

inline const char* kQuillTemplate = "Arenas/Arena_Quill";

} // namespace CourtArena
