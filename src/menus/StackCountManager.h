// The badge counts of the front end, by badge flag. So far it stores and reports the counts the
// player's holdings set; the rest belongs to the menus.
#pragma once
#include <map>

#include "engine/Event.h"

enum class StackCountType : int {
    Stack_Roster = 1,
    Stack_Loot = 2,
    Stack_Inventory = 16,
    Stack_Weapons = 262144,
};

class StackCountManager {
public:
    static StackCountManager& Instance();

    // Stores the count; raises OnStackCountChanged when it changed.
    void Set(StackCountType type, int count);
    int Get(StackCountType type) const;

    Engine::Event<StackCountType, int> OnStackCountChanged;

private:
    std::map<StackCountType, int> counts_;
};
