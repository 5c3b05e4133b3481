#include "factions/feud/FactionFeudManager.h"

FactionFeudManager& FactionFeudManager::Instance() {
    static FactionFeudManager instance;
    return instance;
}

void FactionFeudManager::Clear() {
    shownAnimForBrawl.clear();
    shownAnimForBrawlEnd.clear();
    shownAnimForFeudEnd.clear();
    factionFeudStartNotification.clear();
}

void FactionFeudManager::Set(ShownTable& table, std::string_view id, bool value) {
    for (auto& entry : table) {
        if (entry.first == id) {
            entry.second = value;
            return;
        }
    }
    table.emplace_back(std::string(id), value);
}
