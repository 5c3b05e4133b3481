// Small helpers the pre-match screen's sources share.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"
#include "session/PlayerInfoScript.h"
#include "teams/TeamsFeatureHooks.h"
#include "ui/popups/SimplePopupController.h"

namespace PreMatchShared {

// A PVP opponent's character as a racer of the opponent's; none without the race mode or a row.
// The match's characters play at "PVPAILevel"; the ones the screen only shows are built at 0.
inline std::shared_ptr<CharacterItem> OpponentRacer(const QFOpponentCharacterData& character,
                                                    int aiLevel = MiscParams::PVPAILevel()) {
    TeamsFeatureHooks::EnsureInstalled();
    return TeamsFeatureHooks::opponentRacer ? TeamsFeatureHooks::opponentRacer(character, aiLevel) : nullptr;
}

inline PlayerInfoScript* Holder() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

inline std::string Loc(const char* key, const char* fallback) {
    return OrvCore::OrvLocalization::Get(key, fallback);
}

inline void ShowMessage(const std::string& title, const std::string& body) {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(title, body);
    }
}

// HP counts only with the health gate on.
inline bool HealthOn() {
    return FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive(FeatureGate::gate_health_on);
}

// The ids joined by commas, as the journey lines name characters.
inline std::string JoinIds(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) {
        out += (out.empty() ? "" : ",") + id;
    }
    return out;
}

// Removes the children at once, so the tile made next is the only one.
inline void ClearChildren(Engine::Transform* parent) {
    if (!parent) {
        return;
    }
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        Engine::Object::DestroyImmediate(parent->GetChild(i)->gameObject());
    }
}

} // namespace PreMatchShared
