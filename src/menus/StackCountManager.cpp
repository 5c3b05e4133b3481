/*
 * Keeps one count per badge type in a process-wide instance and raises an event on a change.
 */
#include "menus/StackCountManager.h"

StackCountManager& StackCountManager::Instance() {
    static StackCountManager instance;
    return instance;
}

void StackCountManager::Set(StackCountType type, int count) {
    // The first Set of a type raises the event even for 0, because inserted is then true.
    auto [it, inserted] = counts_.try_emplace(type, 0);
    if (!inserted && it->second == count) {
        return;
    }
    it->second = count;
    OnStackCountChanged.Invoke(type, count);
}

int StackCountManager::Get(StackCountType type) const {
    auto it = counts_.find(type);
    return it == counts_.end() ? 0 : it->second;
}
