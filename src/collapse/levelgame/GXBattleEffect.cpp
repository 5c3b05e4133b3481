#include "collapse/levelgame/GXBattleEffect.h"

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>

#include "collapse/board/driver/PZGame.h"
#include "engine/util/Journey.h"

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

bool GXBattleEffect::IsExpired() const { return turnCount >= 0 && CurrentTurn() - startTurn >= turnCount; }

namespace BattleEffects {

void RemoveExpired(BattleEffectList& list) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] && list[i]->IsExpired()) {
            Engine::Journey::Log("level effect expire " + list[i]->Kind());
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
    }
}

bool Contains(const BattleEffectList& list, const std::type_info& type) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& e) { return e && std::type_index(typeid(*e)) == std::type_index(type); });
}

void Remove(BattleEffectList& list, const GXBattleEffect* effect) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == effect; });
    if (it != list.end()) {
        list.erase(it);
    }
}

void Add(BattleEffectList& list, const std::shared_ptr<GXBattleEffect>& effect, int turnCount) {
    effect->Init(turnCount);
    list.push_back(effect);
    Engine::Journey::Log("level effect add " + effect->Kind() + " turns=" + std::to_string(turnCount) +
                         " at=" + std::to_string(effect->startTurn));
}

} // namespace BattleEffects

GXBattleEffectManager& GXBattleEffectManager::Instance() {
    if (!Stored()) {
        Stored() = std::make_unique<GXBattleEffectManager>();
    }
    return *Stored();
}

bool GXBattleEffectManager::HasInstance() { return bool(Stored()); }

void GXBattleEffectManager::AddBattleEffect(const std::shared_ptr<GXBattleEffect>& effect, int turnCount) {
    if (!effect || std::any_of(battleEffects.begin(), battleEffects.end(), [&](const auto& e) { return e == effect; })) {
        return;
    }
    BattleEffects::Add(battleEffects, effect, turnCount);
}

} // namespace GXProto
