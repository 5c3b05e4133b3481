// The board's gem effects as a low-end device shows them: plain copies of the match effect under
// the HUD's effects controller, each placed at the cell it plays on (a cell's point is its column
// and row). The forced low-end setting is put back however the test ends.
#pragma once
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "content/OrvLODManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace ClassicTest {

class GemEffectsSeen {
public:
    GemEffectsSeen() : wasLowEnd(OrvCore::OrvLODManager::forceLowEndDevice) {
        OrvCore::OrvLODManager::forceLowEndDevice = true;
        effects = Engine::GameObject::Create("BattleHudVFXController")->AddComponent<BattleHudVFXController>();
        Engine::GameObject* shown = Engine::GameObject::Create("GemMatchFX");
        shown->SetActive(false);
        effects->GemMatchFXPrefab = shown;
        effects->cellPoint = [](const PZGameGridCell* gc) -> std::optional<Engine::Vector3> {
            return Engine::Vector3(float(gc->gridColumn), float(gc->gridRow), 0);
        };
    }
    ~GemEffectsSeen() { OrvCore::OrvLODManager::forceLowEndDevice = wasLowEnd; }
    GemEffectsSeen(const GemEffectsSeen&) = delete;
    GemEffectsSeen& operator=(const GemEffectsSeen&) = delete;

    // "column,row" of every effect shown so far, sorted (a cell shown twice is listed twice).
    std::vector<std::string> Cells() const {
        std::vector<std::string> cells;
        for (Engine::Transform* child : effects->transform()->children()) {
            if (child->gameObject()->name == "GemMatchFX(Clone)") {
                const Engine::Vector3 at = child->position();
                cells.push_back(std::to_string(std::lround(at.x)) + "," + std::to_string(std::lround(at.y)));
            }
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    BattleHudVFXController* effects = nullptr;

private:
    bool wasLowEnd;
};

} // namespace ClassicTest
