#include "modes/racing/RaceEntry.h"

#include <string>
#include <utility>

#include "characters/CharacterItem.h"
#include "engine/util/Log.h"
#include "modes/racing/BattleGameZU.h"

namespace {
RaceEntry::Entry& Installed() {
    static RaceEntry::Entry entry;
    return entry;
}

void RecordOnly(RaceEntryRequest request, InputLock::Scope lock) {
    std::vector<std::string> ids;
    for (const auto& racer : request.racers) {
        ids.push_back(racer ? racer->UniqueId : std::string());
    }
    Engine::Debug::Log("no race controller takes the race yet; staying on the front end");
    BattleGameZU::GoToBattle(request.matchMode, std::move(ids), request.adPlacement);
    lock.Release();
}
} // namespace

void RaceEntry::Install(Entry entry) {
    Installed() = std::move(entry);
}

void RaceEntry::Enter(RaceEntryRequest request, InputLock::Scope lock) {
    if (Installed()) {
        Installed()(std::move(request), std::move(lock));
    } else {
        RecordOnly(std::move(request), std::move(lock));
    }
}
