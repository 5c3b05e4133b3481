#include "modes/racing/RaceEntry.h"

#include <memory>
#include <utility>

#include "characters/CharacterItem.h"
#include "engine/util/Log.h"
#include "modes/racing/BattleGameZU.h"
#include "roster/racers/RacingCharacterItem.h"

namespace {
RaceEntry::Entry& Installed() {
    static RaceEntry::Entry entry;
    return entry;
}

// The race controller's own entry: the racers as racing characters (a racer of another kind
// stays empty, which the controller refuses), then the battle; the lock goes back either way, as
// the battle scene's load replaces the front end.
void StartRace(RaceEntryRequest request, InputLock::Scope lock) {
    BattleGameZU::Racers racers;
    for (const auto& racer : request.racers) {
        racers.push_back(std::dynamic_pointer_cast<RacingCharacterItem>(racer));
    }
    if (request.startSent) {
        if (!BattleGameZU::TakeStartedBattle(request.matchMode, std::move(racers))) {
            Engine::Debug::LogWarning("the race was refused; the started match has no racer");
        }
    } else if (!BattleGameZU::GoToBattle(request.matchMode, std::move(racers), request.adPlacement)) {
        Engine::Debug::LogWarning("the race was refused; staying on the front end");
    }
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
        StartRace(std::move(request), std::move(lock));
    }
}
