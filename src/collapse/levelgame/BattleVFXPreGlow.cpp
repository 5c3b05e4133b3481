// The glows over the cells a clear or an ability is about to destroy, the wave they appear in,
// and the laser lines and bursts that go with them. Only what is seen: random picks come from the
// board's presentation stream, never from its rules.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "characters/visuals/components/VFXManagerVRN.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/fx/FXComponents.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/components/Render.h"
#include "engine/components/Tween.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace GXProto {

namespace {

// A board clear aims its lines at this many cells at most.
constexpr int kBoardClearLines = 21;

ParticleCanvasController* Canvas() {
    return ParticleCanvasController::HasInstance() ? ParticleCanvasController::Instance() : nullptr;
}

const VFXManagerVRN* Templates() { return VFXManagerVRN::HasInstance() ? VFXManagerVRN::Instance() : nullptr; }

const SharedSpritesHolderGX* Holder() {
    return SharedSpritesHolderGX::HasInstance() ? SharedSpritesHolderGX::Instance() : nullptr;
}

// Falls back to white for a null cell, an empty one, or a scene without the sprites holder, so
// callers need not check for these first.
Engine::Color GemColorOf(const PZGameGridCell* gc) {
    const PZGameBlock* block = gc ? gc->block.Get() : nullptr;
    const SharedSpritesHolderGX* holder = Holder();
    return block && holder ? holder->GetGemColor(block->gemType) : Engine::Color::white();
}

std::string TextOf(const Engine::GameObject* obj) {
    return obj ? obj->name + " (" + obj->TypeShortName() + ")" : std::string("null");
}

} // namespace

// Marks one cell: spawns a glow over it and records glow and colour under the cell's pointer. The
// record is made even when nothing could be spawned, so PreglowColor still answers in a scene
// without templates.
void BattleVFXController::TargetGemPreglow(const PZGameGridCell* gc, bool useforceColor, Engine::Color forceColor,
                                           bool addAutoDestory) {
    if (!gc) {
        return;
    }
    if (auto found = preGlowVFXs.find(gc); found != preGlowVFXs.end()) {
        Engine::Debug::LogError("pre glow is already here! " + TextOf(found->second.glow.Get()));
        // An entry whose glow never showed (no template) carries only its colour and gives way.
        if (found->second.glow) {
            return;
        }
        preGlowVFXs.erase(found);
    }
    // An empty cell is white even under a forced colour; otherwise the forced colour goes before
    // the gem's own.
    const Engine::Color color = !gc->block ? Engine::Color::white() : useforceColor ? forceColor : GemColorOf(gc);
    Engine::GameObject* glow = nullptr;
    const VFXManagerVRN* templates = Templates();
    ParticleCanvasController* canvas = Canvas();
    if (templates && templates->preGlowVFX && canvas) {
        glow = canvas->SpawnVFX(templates->preGlowVFX.Get());
    } else {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Engine::Debug::LogError("the scene has no pre-glow template or particle canvas; cells are marked unseen");
        }
    }
    if (glow) {
        glow->transform()->SetPosition(
            canvas->GetProjectedGemUIPos(gc->transform()->position(), puzzleCam ? puzzleCam.Get() : nullptr));
        ColorizeVFX(glow, color, false);
        // The timer removes the object only. The map entry stays, with its colour, until the map
        // is cleared or the cell is marked again.
        if (addAutoDestory) {
            glow->AddComponent<FX_Destroy>()->timer = 1.0f;
        }
    }
    preGlowVFXs[gc] = PreGlow{glow, color};
}

// Punches the cell's glow up in scale, waits out the delay and destroys it. The cell comes as a
// Ref by value because the routine goes on after the call that made it.
Engine::Routine BattleVFXController::PreGlowGemsDestroy(Engine::Ref<PZGameGridCell> gc, float delay) {
    if (!gc) {
        co_return;
    }
    const auto found = preGlowVFXs.find(gc.Get());
    if (found == preGlowVFXs.end() || !found->second.glow) {
        co_return;
    }
    // Copied out of the map before the wait: another routine may clear preGlowVFXs meanwhile,
    // which would leave the iterator dangling.
    Engine::Ref<Engine::GameObject> glow = found->second.glow;
    Engine::Tween::PunchScale(glow.Get(), Engine::Vector3{2, 2, 2}, 0.2f);
    co_await Engine::WaitForSeconds{delay};
    // The glow's own timer or PreGlowGemsDestroyAll can have removed it during the wait.
    if (glow) {
        Destroy(glow.Get());
    }
}

void BattleVFXController::PreGlowGemsDestroyAll() {
    for (auto& [cell, entry] : preGlowVFXs) {
        if (entry.glow) {
            Destroy(entry.glow.Get());
        }
    }
    preGlowVFXs.clear();
}

Engine::Routine BattleVFXController::TargetGemsPreglowCo(std::vector<Engine::Ref<PZGameGridCell>> list, float duration,
                                                         Engine::Vector3 lineStartPos) {
    // Forgets the previous wave's entries without destroying their glows; PreGlowGemsDestroyAll
    // does both. The entries must go first, or a cell still glowing from before would be refused.
    preGlowVFXs.clear();
    if (list.empty()) {
        co_return;
    }
    const float count = float(list.size());
    const float total = gemGlowTimer * count;
    // Spreads the wave evenly and squeezes it when it would overrun the duration. With a
    // gemGlowTimer of 0.1 and a duration of 2, 10 cells keep the 0.1 step; 40 cells would need 4
    // seconds, so the step becomes 2 / 40 = 0.05.
    const float step = total > duration ? duration / count : gemGlowTimer;
    const bool lines = !(lineStartPos == Engine::Vector3{0, 0, 0});
    for (const Engine::Ref<PZGameGridCell>& cell : list) {
        if (cell) {
            TargetGemPreglow(cell.Get(), false, Engine::Color::black(), true);
            if (lines) {
                LineToTargetGem(lineStartPos, cell.Get());
            }
        }
        // Waited for a missing cell too, which keeps the rest of the wave on its beat.
        co_await Engine::WaitForSeconds{step};
    }
}

Engine::GameObject* BattleVFXController::LineToTargetGem(Engine::Vector3 startPos, const PZGameGridCell* gc) {
    const VFXManagerVRN* templates = Templates();
    ParticleCanvasController* canvas = Canvas();
    if (!gc || !templates || !templates->preGlowLaserLineVFX || !canvas) {
        return nullptr;
    }
    Engine::GameObject* line = canvas->SpawnVFX(templates->preGlowLaserLineVFX.Get());
    if (!line) {
        return nullptr;
    }
    const Engine::Vector3 target =
        canvas->GetProjectedGemUIPos(gc->transform()->position(), puzzleCam ? puzzleCam.Get() : nullptr);
    line->transform()->SetPosition({startPos.x, startPos.y + 20, target.z});
    // The target goes into the canvas's local space to be set against the line's local position,
    // which holds while the line is a direct child of the canvas.
    const Engine::Vector3 local = canvas->transform()->InverseTransformPoint(target);
    const Engine::Vector3 own = line->transform()->localPosition();
    const Engine::Vector3 d{own.x - local.x, own.y - local.y, own.z - local.z};
    if (auto* renderer = line->GetComponentInChildren<Engine::LineRenderer>(true)) {
        const Engine::Color color = GemColorOf(gc);
        renderer->startColor = color;
        renderer->endColor = color;
        std::vector<Engine::Vector3> points = renderer->positions();
        if (points.size() < 2) {
            points.resize(2, Engine::Vector3{0, 0, 0});
        }
        // d points from the target to the line, so its negative leads from the line to the target.
        // A line at (100, 300) and a target at (40, 500) give d = (60, -200) and an end point of
        // (-60, 200). Point 0 keeps the template's value.
        points[1] = {-d.x, -d.y, 0};
        renderer->SetPositions(std::move(points));
    }
    return line;
}

Engine::Routine BattleVFXController::LineVFXToRandomTargetsForBoardClear(std::vector<Engine::Ref<PZGameGridCell>> list,
                                                                         Engine::Vector3 startPos) {
    struct Chosen {
        Engine::Ref<PZGameGridCell> cell;
        float distance;
        int column;
    };
    // A board of fewer cells than lines can give only as many as it has.
    const int wanted = std::min<int>(kBoardClearLines, int(list.size()));
    std::vector<int> chosenIndexes;
    std::vector<Chosen> chosen;
    // Draws one index a frame until enough different ones are held. Capping wanted at the list's
    // size is what lets this loop end. A repeated draw costs a frame and adds nothing.
    while (int(chosenIndexes.size()) < wanted) {
        const int index = linesStream_.Next(0, int(list.size()));
        if (std::find(chosenIndexes.begin(), chosenIndexes.end(), index) == chosenIndexes.end()) {
            chosenIndexes.push_back(index);
            const Engine::Ref<PZGameGridCell>& cell = list[std::size_t(index)];
            // A missing cell still uses up its pick, so fewer lines than wanted may fly.
            if (cell) {
                const Engine::Vector3 at = GetUIParticleCamPos(cell->transform()->position());
                const float dx = at.x - startPos.x, dy = at.y - startPos.y, dz = at.z - startPos.z;
                chosen.push_back({cell, std::sqrt(dx * dx + dy * dy + dz * dz), cell->gridColumn});
            }
        }
        co_await Engine::NextFrame{};
    }
    // Nearest cells first, the lower column on equal distance; the stable sort leaves full ties in
    // draw order.
    std::stable_sort(chosen.begin(), chosen.end(), [](const Chosen& a, const Chosen& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.column < b.column;
    });
    co_await Engine::WaitForSeconds{0.02f};
    for (const Chosen& c : chosen) {
        if (c.cell) {
            LineToTargetGem(startPos, c.cell.Get());
        }
        co_await Engine::WaitForSeconds{0.07f};
    }
}

void BattleVFXController::EndofAbilityVFX(const std::vector<Engine::Ref<Engine::Object>>& targets) {
    const SharedSpritesHolderGX* holder = Holder();
    ParticleCanvasController* canvas = Canvas();
    if (!holder || !holder->AbilityGems.destroyVfx || !canvas) {
        return;
    }
    for (const Engine::Ref<Engine::Object>& target : targets) {
        // The cast gives null for an empty reference as well as for an object that is no
        // component, so one test covers both.
        const auto* component = dynamic_cast<const Engine::Component*>(target.Get());
        if (!component) {
            continue;
        }
        Engine::GameObject* burst = canvas->SpawnVFX(holder->AbilityGems.destroyVfx.Get());
        if (!burst) {
            continue;
        }
        const Engine::Vector3 p =
            canvas->GetProjectedGemUIPos(component->transform()->position(), puzzleCam ? puzzleCam.Get() : nullptr);
        burst->transform()->SetPosition({p.x, p.y, 0});
    }
}

// Null means the cell is not marked, which differs from a mark in white. The pointer leads into
// the map entry, so copy the colour before anything that may erase it.
const Engine::Color* BattleVFXController::PreglowColor(const PZGameGridCell* cell) const {
    const auto found = preGlowVFXs.find(cell);
    return found == preGlowVFXs.end() ? nullptr : &found->second.color;
}

// Null for an unmarked cell and also for a marked one whose glow never appeared or has gone;
// PreglowColor tells the two apart.
Engine::GameObject* BattleVFXController::PreglowObject(const PZGameGridCell* cell) const {
    const auto found = preGlowVFXs.find(cell);
    return found == preGlowVFXs.end() ? nullptr : found->second.glow.Get();
}

} // namespace GXProto
