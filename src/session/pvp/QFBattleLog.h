// The player's PVP battle log: one row per race the player attacked or defended, as the server
// sent them.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/DateTime.h"
#include "characters/model/QFOpponentData.h"

class QFBattleLogEntry {
public:
    bool win = false;
    Engine::DateTime battleTime;
    // Not empty when a revenge may be asked for.
    std::string revengeId;
    int rankpointdelta = 0;
    int opponentrankpoint = 0;
    bool defender = false;
    int elosnapshot = 0;
    bool read = true;
    std::string currentLeagueName;
    int totalplayertalent = 0;
    std::optional<std::vector<std::string>> wrestlers;
    std::shared_ptr<QFOpponentData> opponent;
};

class QFBattleLog {
public:
    // None until a row is added: an empty reply leaves no row list.
    std::optional<std::vector<std::shared_ptr<QFBattleLogEntry>>> Entries;
    void AddEntry(std::shared_ptr<QFBattleLogEntry> entry) {
        if (!Entries) {
            Entries.emplace();
        }
        Entries->push_back(std::move(entry));
    }
};
