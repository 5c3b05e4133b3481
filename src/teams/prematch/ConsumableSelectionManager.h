// The consumables the player takes into a match: the saved selection, one entry per battle slot,
// filled with owned consumables (useful ones first) and cleaned before a start request sends it.
#pragma once
#include <string>

class ConsumableSelectionManager {
public:
    // The number of battle slots a selection fills.
    static constexpr int CONSUMABLE_BATTLE_SLOTS = 3;

    // With the feature locked the selection is emptied; a selection of three or more is left as is.
    static void AutoEquipConsumables();
    // Drops empty and placeholder entries, ids that name no consumable and consumables no longer
    // owned, then keeps at most three.
    static void CleanSelectedConsumables();
    // The entry at index, or "" beyond the list or for a placeholder.
    static std::string GetSelectedId(int index);
    // Pads the selection with "" up to three entries.
    static void FillSelectionsToMax();
    // Whether a filled entry names a consumable that would not help in the coming match.
    static bool HasAnyUselessSelections();
};
