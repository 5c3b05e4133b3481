/*
 * Ages timed board effects by the driver's turn counter rather than by a clock. Init stores the
 * current turn, IsExpired compares it with the turn now, and the lazily made manager sweeps out
 * what has run out. Without a driver the current turn counts as 0.
 */
#include "collapse/levelgame/GXBattleEffect.h"

#include <cstddef>
#include <memory>

#include "collapse/board/driver/PZGame.h"

namespace GXProto {

namespace {
int CurrentTurn() { return PZGame::HasInstance() ? PZGame::Instance()->GetTurnCount() : 0; }

std::unique_ptr<GXBattleEffectManager>& Stored() {
    static std::unique_ptr<GXBattleEffectManager> manager;
    return manager;
}
} // namespace

void GXBattleEffect::Init(int turncount) {
    turnCount = turncount;
    startTurn = CurrentTurn();
}

// An effect begun on turn 5 with a count of 2 lasts through turn 6 and has expired on turn 7; a
// count of 0 has expired at once.
bool GXBattleEffect::IsExpired() const { return turnCount >= 0 && CurrentTurn() - startTurn >= turnCount; }

GXBattleEffectManager& GXBattleEffectManager::Instance() {
    if (!Stored()) {
        Stored() = std::make_unique<GXBattleEffectManager>();
    }
    return *Stored();
}

bool GXBattleEffectManager::HasInstance() { return bool(Stored()); }

void GXBattleEffectManager::RemoveExpiredBattleEffects() {
    // Last to first, so that an index stays valid while the list shrinks.
    for (std::size_t i = battleEffects.size(); i-- > 0;) {
        if (!battleEffects[i] || battleEffects[i]->IsExpired()) {
            battleEffects.erase(battleEffects.begin() + std::ptrdiff_t(i));
        }
    }
}

} // namespace GXProto
