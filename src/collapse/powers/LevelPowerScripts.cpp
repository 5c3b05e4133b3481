#include "collapse/powers/LevelPowerScripts.h"

#include <memory>
#include <optional>
#include <string>

#include "battle/abilities/AbilityState.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/GXPowerScript.h"
#include "core/OrvRandom.h"
#include "core/data/GemType.h"
#include "engine/objects/Component.h"

namespace {

using GXProto::GemType;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;
using Cells = std::vector<PZGameGridCell*>;

bool Qualifies(const PZGameGridCell* cell) {
    const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    return block && cell->AllowDestroyBlock(block, PZGameBlock::DestroyType::Ability, block->gemType);
}

template <class Test> Cells BoardCells(Test&& test) {
    Cells cells;
    if (const PZGameBoard* board = PZGameBoard::Instance()) {
        for (const auto& ref : board->gridCells) {
            PZGameGridCell* cell = ref.Get();
            if (cell && test(cell)) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

GXPowerScript::Targets AsTargets(const Cells& cells) {
    GXPowerScript::Targets targets;
    for (PZGameGridCell* cell : cells) {
        targets.emplace_back(cell);
    }
    return targets;
}

// Draws cells from candidates until result holds count or none is left.
void DrawInto(Cells& result, Cells& candidates, int count) {
    while (int(result.size()) < count && !candidates.empty()) {
        const int idx = OrvCore::OrvRandom::GetRandomIndex(int(candidates.size()));
        result.push_back(candidates[std::size_t(idx)]);
        candidates.erase(candidates.begin() + idx);
    }
}

// A script that hits its targets with the shared damage sequence and is done when it ends.
class DamageScript : public GXPowerScript {
protected:
    virtual std::optional<std::string> AdditionalDamage(const ParameterValues&) const { return std::nullopt; }
    virtual bool LineClear() const { return false; }
    virtual bool ForColumn() const { return false; }
    void TriggerWithTargets(const Targets& targets, ParameterValues& values) override {
        std::function<void()> done = values.TakeCallback();
        Engine::Behaviour* runner = CoroutineRunner();
        if (!runner) {
            if (done) {
                done();
            }
            return;
        }
        runner->StartRoutine(DamageTargetsCoroutine(targets, std::move(done), AdditionalDamage(values), LineClear(),
                                                    ForColumn(), false, 1));
    }
};

class DamageColorGems : public DamageScript {
protected:
    Targets _GetTargets(ParameterValues& values) override {
        const ::GemType classic = ParamObjectToEnum<::GemType>(values.minVals[1]);
        const GemType target = GXProto::GemTypeExtension::ToGXGemType(classic);
        Cells candidates = BoardCells([&](const PZGameGridCell* cell) {
            return cell->block && cell->block->gemType == target && Qualifies(cell);
        });
        return AsTargets(GetTargetFromCandidates(values.vals[0], candidates));
    }
};

class DamageObjectives : public DamageScript {
protected:
    std::optional<std::string> AdditionalDamage(const ParameterValues& values) const override {
        if (const auto* text = std::any_cast<std::string>(&values.minVals[1])) {
            return *text;
        }
        return std::nullopt;
    }
    Targets _GetTargets(ParameterValues& values) override {
        const int count = values.vals[0];
        std::vector<const PZGameBlock*> chosen;
        Cells candidates;
        Cells extra;
        Cells result;
        const auto take = [&](PZGameGridCell* cell) {
            const PZGameBlock* block = cell->block.Get();
            if (std::find(chosen.begin(), chosen.end(), block) != chosen.end()) {
                extra.push_back(cell);
            } else {
                chosen.push_back(block);
                candidates.push_back(cell);
            }
        };
        const auto inResult = [&](const PZGameGridCell* cell) {
            return std::find(result.begin(), result.end(), cell) != result.end();
        };
        for (PZGameGridCell* cell : BoardCells([](const PZGameGridCell* c) {
                 return c->block && c->block->IsAnObjective(true) && Qualifies(c);
             })) {
            take(cell);
        }
        if (int(candidates.size()) >= count) {
            Cells drawn;
            DrawInto(drawn, candidates, count);
            return AsTargets(drawn);
        }
        result = candidates;
        candidates.clear();
        for (PZGameGridCell* cell : BoardCells([&](const PZGameGridCell* c) {
                 return !inResult(c) && dynamic_cast<const GXProto::PZGameBlockObstacle*>(c->block.Get()) && Qualifies(c);
             })) {
            take(cell);
        }
        if (int(candidates.size() + result.size()) >= count) {
            DrawInto(result, candidates, count);
            return AsTargets(result);
        }
        result.insert(result.end(), candidates.begin(), candidates.end());
        candidates.clear();
        for (PZGameGridCell* cell : BoardCells([&](const PZGameGridCell* c) {
                 return !inResult(c) && c->block && GXProto::GemTypeExtension::IsColoredGem(c->block->gemType) &&
                        Qualifies(c);
             })) {
            take(cell);
        }
        DrawInto(result, candidates, count);
        DrawInto(result, extra, count);
        return AsTargets(result);
    }
};

// Scripts that act at once and leave the board as it is.
class MultiplyScore : public GXPowerScript {
protected:
    Targets _GetTargets(ParameterValues&) override { return {}; }
    void TriggerWithTargets(const Targets&, ParameterValues& values) override {
        const float multiplier = ParamToFloat(values.minVals[0], 1.0f);
        const int turns = ParamToInt(values.minVals[1], 0);
        GXProto::GXBattleEffectManager::Instance().AddBattleEffect(
            std::make_shared<GXProto::GXBattleEffectMultiplyScore>(multiplier), turns);
    }
};

class AddMoves : public GXPowerScript {
protected:
    // The top panel's moves-left label is the one target; the level has no such label yet, so
    // the list holds the level game.
    Targets _GetTargets(ParameterValues&) override {
        Targets targets;
        if (GXProto::GXGame::HasInstance()) {
            targets.emplace_back(GXProto::GXGame::Instance());
        }
        return targets;
    }
    void TriggerWithTargets(const Targets&, ParameterValues& values) override {
        if (GXProto::GXGame::HasInstance()) {
            GXProto::GXGame::Instance()->AddExtraMoves(values.vals[0]);
        }
    }
};

} // namespace

namespace GXPowerScripts {
void RegisterAll(std::vector<std::string>* names) {
    auto add = [names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        if (names) {
            names->emplace_back(name);
        }
    };
    add.template operator()<DamageColorGems>("DamageColorGems");
    add.template operator()<DamageObjectives>("DamageObjectives");
    add.template operator()<MultiplyScore>("MultiplyScore");
    add.template operator()<AddMoves>("AddMoves");
}
} // namespace GXPowerScripts
