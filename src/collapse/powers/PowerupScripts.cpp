// The level game's power-ups: four that take a tap on the board and then spend the consumable,
// and the instant ones, which spend first and act once the server has agreed.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/IPZGameEventHandler.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacleLayered.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/GXPowerupScript.h"
#include "collapse/powers/TempAbilityHelp.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvRandom.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"

namespace {

using GXProto::GemType;
using GXProto::PZGame;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;
using DestroyType = PZGameBlock::DestroyType;

PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

const TriggerScriptData* RowOf(const AbilityState* state) {
    const AbilityData* form = state && state->Item ? state->Item->Form() : nullptr;
    return form ? form->GetTriggerScriptData() : nullptr;
}

void UpdateBoosts() {
    if (GXProto::BattleTopPanel::HasInstance()) {
        GXProto::BattleTopPanel::Instance()->UpdateBoosts();
    }
}

void HideBanner() {
    if (GXProto::BattleTopPanel::HasInstance()) {
        GXProto::BattleTopPanel::Instance()->HideAbilityHelp();
    } else if (GXProto::TempAbilityHelp::HasInstance()) {
        GXProto::TempAbilityHelp::Instance()->Hide();
    }
}

// On the battle scene's registry, else on the board's driver; with neither the routine is dropped
// and the use ends at once.
Engine::Behaviour* Runner() {
    Engine::Behaviour* runner = GXPowerupScript::CoroutineRunner();
    return runner ? runner : Driver();
}

void Start(Engine::Routine routine) {
    if (Engine::Behaviour* runner = Runner()) {
        runner->StartRoutine(std::move(routine));
    } else {
        GXPowerupScript::Finish();
    }
}

bool AllowsAbility(const PZGameGridCell* cell) {
    return cell && (cell->AllowDestroyGridCell(DestroyType::Ability) ||
                    (cell->block && cell->AllowDestroyBlock(cell->block.Get(), DestroyType::Ability, GemType::None)));
}

// A row (or column) that an ability may destroy: some cell of it lets the ability through.
bool LineCanBeDestroyed(const PZGameGridCell* cell, bool row) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!cell || !board) {
        return false;
    }
    const int length = row ? board->gridWidth : board->gridHeight;
    for (int i = 0; i < length; ++i) {
        if (AllowsAbility(row ? board->GetGridCell(i, cell->gridRow) : board->GetGridCell(cell->gridColumn, i))) {
            return true;
        }
    }
    return false;
}

// The effect the shared art names for the power-up in use; none without the art or such an effect.
Engine::GameObject* PowerupEffectTemplate() {
    const GXProto::SharedSpritesHolderGX* art =
        GXProto::SharedSpritesHolderGX::HasInstance() ? GXProto::SharedSpritesHolderGX::Instance() : nullptr;
    return art ? art->GetPowerupVfxPrefab(GXPowerupScript::GetCurrentScriptID()) : nullptr;
}

// The power-up's effect made on the particle canvas; none without an effect or the canvas.
Engine::GameObject* SpawnPowerupEffect() {
    const Engine::GameObject* effectTemplate = PowerupEffectTemplate();
    if (!effectTemplate || !ParticleCanvasController::HasInstance()) {
        return nullptr;
    }
    return GXProto::ParticleCanvasControllerExtensions::SpawnVFX(ParticleCanvasController::Instance(), effectTemplate,
                                                                 static_cast<Engine::Transform*>(nullptr));
}

Engine::Routine SettleAndFinish() {
    while (Driver() && !Driver()->IsDoneDestroyingBlocks(0, 0)) {
        co_await Engine::NextFrame{};
    }
    if (PZGame* driver = Driver()) {
        driver->DropBlocks(false, false, false, false, false);
    }
    while (PZGameBoard::Instance() && !PZGameBoard::Instance()->IsDoneDroppingBlocks(true, false)) {
        co_await Engine::NextFrame{};
    }
    GXPowerupScript::Finish();
}

// ---- power-ups that take a tap -------------------------------------------------------------------

// What the four share: the banner and the tap, the check of the tapped cell, the spend and the
// start of the acting routine with the cell (none when cancelled or refused).
class PickPowerup : public GXPowerupScript {
public:
    void Trigger(ParameterValues& values) override {
        abilityState = values.abilityState;
        doneCallback = values.TakeCallback();
        if (PZGame* driver = Driver()) {
            driver->SetPuzzleState(PZGame::PuzzleState::Play, true);
        }
        Arm(RowOf(abilityState));
    }

protected:
    virtual bool Valid(PZGameGridCell* cell) const = 0;
    virtual bool KeepsCell() const { return true; }
    virtual void Highlight(PZGameGridCell* cell, std::vector<PZGameGridCell*>& cells) const = 0;
    // Acts on the cell; none: nothing is done but the routine still ends the power-up.
    virtual Engine::Routine Act(PZGameGridCell* cell, bool refused) = 0;

private:
    void Arm(const TriggerScriptData* row) {
        SelectGridCell(row, row ? 1 : -1, [this](PZGameGridCell* cell) { Tapped(cell); }, nullptr, nullptr,
                       [this](PZGameGridCell* cell, std::vector<PZGameGridCell*>& cells) { Highlight(cell, cells); },
                       GemType::None);
    }
    void Tapped(PZGameGridCell* cell) {
        if (cell && !Valid(cell)) {
            Arm(nullptr);
            return;
        }
        if (cell) {
            if (KeepsCell()) {
                selectedGC = cell;
            }
            if (UseConsumable([this](int) {
                    const bool refused = ReplyCode() < 0;
                    Start(Act(refused ? nullptr : selectedGC.Get(), refused));
                    UpdateBoosts();
                    return true;
                })) {
                return;
            }
        }
        if (PZGame* driver = Driver()) {
            driver->CancelSelectGridCell(false);
        }
        HideBanner();
        Start(Act(nullptr, true));
    }
};

class DestroyTile : public PickPowerup {
protected:
    bool Valid(PZGameGridCell* cell) const override { return AllowsAbility(cell); }
    void Highlight(PZGameGridCell* cell, std::vector<PZGameGridCell*>& cells) const override {
        if (cell) {
            cells.push_back(cell);
        }
    }
    Engine::Routine Act(PZGameGridCell* cell, bool) override {
        Engine::Ref<PZGameGridCell> target(cell);
        if (target) {
            // The power-up's effect flies from its button to the gem, and the gem goes once the
            // effect has struck; without an effect the strike comes after the default prop time.
            Engine::GameObject* effect = SpawnPowerupEffect();
            GXProto::BattleVFXController* effects =
                GXProto::BattleVFXController::HasInstance() ? GXProto::BattleVFXController::Instance() : nullptr;
            if (effect && effects) {
                effect->transform()->SetPosition(effects->currentPowerUpItemPos);
                if (Engine::Behaviour* runner = Runner(); runner && target->block) {
                    runner->StartRoutine(effects->MovePowerUpItemtoGemPo(target->block->GetBlockFXPosition(),
                                                                         Engine::Ref<Engine::GameObject>(effect), 0.7f));
                }
            }
            const auto match = GXPowerScript::AnnouncedMatch(target.Get());
            co_await Engine::WaitForSeconds{effect ? GXProto::BattleVFXController::GetPropTimer(effect, 1.0f) : 1.0f};
            if (PZGame* driver = Driver(); driver && target) {
                driver->DestroyGridCell(target.Get(), match, nullptr, DestroyType::Ability, 0, 0, false, -1, false);
            }
        }
        co_await SettleAndFinish();
    }
};

class LinePowerup : public PickPowerup {
public:
    explicit LinePowerup(bool row) : row_(row) {}

protected:
    bool Valid(PZGameGridCell* cell) const override { return LineCanBeDestroyed(cell, row_); }
    void Highlight(PZGameGridCell* cell, std::vector<PZGameGridCell*>& cells) const override {
        const PZGameBoard* board = PZGameBoard::Instance();
        if (!cell || !board) {
            return;
        }
        const int length = row_ ? board->gridWidth : board->gridHeight;
        for (int i = 0; i < length; ++i) {
            PZGameGridCell* c = row_ ? board->GetGridCell(i, cell->gridRow) : board->GetGridCell(cell->gridColumn, i);
            if (AllowsAbility(c)) {
                cells.push_back(c);
            }
        }
    }
    Engine::Routine Act(PZGameGridCell* cell, bool) override {
        GXProto::GXGameBoard* board = GXProto::GXGameBoard::Instance();
        if (cell && board) {
            // The clear sweeps one way from the line's first cell, whichever cell was tapped, and
            // shows the power-up's own effect.
            PZGameGridCell* first = row_ ? board->GetGridCell(0, cell->gridRow) : board->GetGridCell(cell->gridColumn, 0);
            if (first) {
                const auto match = GXPowerScript::AnnouncedMatch(first);
                co_await board->TriggerLineClearCoroutine(
                    Engine::Ref<PZGameGridCell>(first), false, match, 0, nullptr, DestroyType::Ability,
                    row_ ? GXProto::GXGameBlock::PowerEffectType::ClearHorizontal
                         : GXProto::GXGameBlock::PowerEffectType::ClearVertical,
                    true, Engine::Ref<Engine::GameObject>(PowerupEffectTemplate()));
            }
        }
        co_await SettleAndFinish();
    }

private:
    bool row_;
};

class DestroyRow : public LinePowerup {
public:
    DestroyRow() : LinePowerup(true) {}
};

class DestroyColumn : public LinePowerup {
public:
    DestroyColumn() : LinePowerup(false) {}
};

class Shuffle : public PickPowerup {
protected:
    bool Valid(PZGameGridCell*) const override { return true; }
    bool KeepsCell() const override { return false; }
    void Highlight(PZGameGridCell*, std::vector<PZGameGridCell*>& cells) const override {
        if (const PZGameBoard* board = PZGameBoard::Instance()) {
            for (const auto& ref : board->gridCells) {
                if (PZGameGridCell* c = ref.Get(); c && c->CanBeShuffled()) {
                    cells.push_back(c);
                }
            }
        }
    }
    Engine::Routine Act(PZGameGridCell*, bool canceled) override {
        if (canceled) {
            Finish();
            co_return;
        }
        // The power-up's effect plays out before the board is shuffled.
        if (Engine::GameObject* effect = SpawnPowerupEffect()) {
            co_await Engine::WaitForSeconds{GXProto::BattleVFXController::GetPropTimer(effect, 1.0f)};
        }
        PZGame* driver = Driver();
        if (!driver) {
            Finish();
            co_return;
        }
        driver->Shuffle(PZGame::PuzzleState::Ready, -1, -1, -1, -1, driver->gameMode == PZGame::GameMode::Swap2ToMatch3,
                        true, false, true, PZGame::ShuffleType::Board, 1);
        while (Driver() && !Driver()->IsReady()) {
            co_await Engine::NextFrame{};
        }
        Finish();
    }
};

// ---- instant power-ups ---------------------------------------------------------------------------

// Spends the consumable, then acts when the server agreed; the level's done callback runs after
// the reply either way. None of these makes a request of its own and nothing else in the level
// spends the item, so without this spend a used power-up would never be paid for. Parameters are
// read before the spend, so data that does not read spends nothing.
class InstantPowerup : public GXPowerupScript {
public:
    void Trigger(ParameterValues& values) override {
        abilityState = values.abilityState;
        std::function<void()> act = Prepare(values);
        doneCallback = values.TakeCallback();
        if (!UseConsumable([act = std::move(act)](int) {
                if (ReplyCode() >= 0 && act) {
                    act();
                }
                UpdateBoosts();
                Finish();
                return true;
            })) {
            Finish();
        }
    }

protected:
    // Reads the parameters and answers the action.
    virtual std::function<void()> Prepare(ParameterValues& values) = 0;
};

// The cells in index order that hold a block or could: empty, or a colour gem.
std::vector<PZGameGridCell*> FreeCells() {
    std::vector<PZGameGridCell*> cells;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        return cells;
    }
    for (int i = 0; i < board->gridWidth * board->gridHeight; ++i) {
        PZGameGridCell* cell = board->GetGridCell(i);
        if (cell && cell->canContainBlock &&
            (!cell->block || GXProto::GemTypeExtension::IsColoredGem(cell->block->gemType))) {
            cells.push_back(cell);
        }
    }
    return cells;
}

// Empties the cell: the old block shows its destroy effect where it stood, leaves the board,
// then its object goes.
void ClearCell(PZGameGridCell* cell) {
    PZGameBoard* board = PZGameBoard::Instance();
    PZGameBlock* block = cell->block.Get();
    if (!block || !board) {
        return;
    }
    if (block->destroyFxPrefab && ParticleCanvasController::HasInstance()) {
        Engine::GameObject* fx = GXProto::ParticleCanvasControllerExtensions::SpawnVFX(
            ParticleCanvasController::Instance(), block->destroyFxPrefab.Get(),
            static_cast<Engine::Transform*>(nullptr));
        if (fx) {
            const Engine::Vector3 at = block->transform()->position();
            fx->transform()->SetPosition(
                GXProto::BattleVFXController::HasInstance()
                    ? GXProto::BattleVFXController::Instance()->GetUIParticleCamPos(at)
                    : at);
        }
    }
    board->RemoveBlock(block);
    Engine::Object::Destroy(block->gameObject());
    cell->SetBlock(nullptr);
}

class PiecePowerup : public InstantPowerup {
protected:
    enum class Kind { Area, Line, Colour };
    explicit PiecePowerup(Kind kind) : kind_(kind) {}
    std::function<void()> Prepare(ParameterValues&) override {
        const Kind kind = kind_;
        return [kind] { Place(kind); };
    }

public:
    // The draw picks the cell before the piece, so a board without colours keeps its block.
    static void Place(Kind kind) {
        PZGameBoard* board = PZGameBoard::Instance();
        const std::vector<PZGameGridCell*> cells = FreeCells();
        if (!board || cells.empty()) {
            return;
        }
        PZGameGridCell* cell = cells[std::size_t(OrvCore::OrvRandom::GetRandomIndex(int(cells.size())))];
        std::vector<GemType> colours;
        if (kind == Kind::Colour) {
            colours = GXProto::UsedColorGemTypes();
            if (colours.empty()) {
                return;
            }
        }
        ClearCell(cell);
        GemType piece = GemType::Power_ClearArea;
        if (kind == Kind::Line) {
            piece = LinePiece(OrvCore::OrvRandom::GetRandomIndex(100));
        } else if (kind == Kind::Colour) {
            piece = GXProto::GemTypeExtension::GetColorClearPowerGemType(
                colours[std::size_t(OrvCore::OrvRandom::GetRandomIndex(int(colours.size())))]);
        }
        board->SpawnBlock(cell->gridColumn, cell->gridRow, board->GetWorldBlockX(cell->gridColumn),
                          board->GetWorldBlockY(cell->gridRow), "", piece, false, nullptr, "", true, false);
        // A developer run sees where the piece landed, so its line shows the power-up acted.
        Engine::Journey::Log("powerup piece " + Engine::EnumToString(piece) + " at " +
                             std::to_string(cell->gridColumn) + " " + std::to_string(cell->gridRow));
    }
    static GemType LinePiece(int draw) { return draw <= 49 ? GemType::Power_ClearHorizontal : GemType::Power_ClearVertical; }

private:
    Kind kind_;
};

class AddAreaClear : public PiecePowerup {
public:
    AddAreaClear() : PiecePowerup(Kind::Area) {}
};
class AddLineClear : public PiecePowerup {
public:
    AddLineClear() : PiecePowerup(Kind::Line) {}
};
class AddColorClear : public PiecePowerup {
public:
    AddColorClear() : PiecePowerup(Kind::Colour) {}
};

class AddMoves2 : public InstantPowerup {
protected:
    std::function<void()> Prepare(ParameterValues& values) override {
        const int moves = GXPowerScript::ParamToInt(values.minVals[0], 0);
        return [moves] {
            if (GXProto::GXGame::HasInstance()) {
                GXProto::GXGame::Instance()->AddExtraMoves(moves);
            }
        };
    }
};

class AddPowerBoost : public InstantPowerup {
protected:
    std::function<void()> Prepare(ParameterValues& values) override {
        const int threshold = GXPowerScript::ParamToInt(values.minVals[0], 0);
        const int below = GXPowerScript::ParamToInt(values.minVals[1], 0);
        const int above = GXPowerScript::ParamToInt(values.minVals[2], 0);
        return [threshold, below, above] {
            GXProto::GXBattleEffectManager::Instance().AddBattleEffect(
                std::make_shared<GXProto::GXBattleEffectPowerBoost>(threshold, below, above), -1);
            Engine::Journey::Log("powerup effect power boost " + std::to_string(threshold) + " " +
                                 std::to_string(below) + " " + std::to_string(above));
        };
    }
};

class AddStarBoost : public InstantPowerup {
protected:
    std::function<void()> Prepare(ParameterValues& values) override {
        const float multiplier = GXPowerScript::ParamToFloat(values.minVals[0], 1.0f);
        return [multiplier] {
            GXProto::GXBattleEffectManager::Instance().AddBattleEffect(
                std::make_shared<GXProto::GXBattleEffectStarBoost>(multiplier), -1);
            Engine::Journey::Log("powerup effect star boost percent=" +
                                 std::to_string(std::lround(multiplier * 100)));
        };
    }
};

// A shard already on the board holds the drop back.
int ShardsStanding() {
    const GXProto::GXGameBoard* board = GXProto::GXGameBoard::Instance();
    return board ? board->GetCharacterShardBlockCount() : 0;
}

// Drops character-shard items on random free cells while the level may still drop items. It
// takes one turn back before its drop, so the drop's turn costs the player none.
class AddShard : public GXPowerupScript {
public:
    void Trigger(ParameterValues& values) override {
        abilityState = values.abilityState;
        const int shards = GXPowerScript::ParamToInt(values.minVals[0], 0);
        doneCallback = values.TakeCallback();
        // With a shard standing the use does nothing, so it is not paid for either.
        if (ShardsStanding() > 0) {
            Finish();
            return;
        }
        if (!UseConsumable([shards](int) {
                UpdateBoosts();
                if (ReplyCode() < 0) {
                    Finish();
                } else {
                    Start(ShardRoutine(shards));
                }
                return true;
            })) {
            Finish();
        }
    }

    static Engine::Routine ShardRoutine(int shards) {
        GXProto::GXBattleEffectManager::Instance().AddBattleEffect(std::make_shared<GXProto::GXBattleEffectShardCapture>(), -1);
        std::vector<PZGameGridCell*> cells = FreeCells();
        GXProto::GXGame* game = GXProto::GXGame::HasInstance() ? GXProto::GXGame::Instance() : nullptr;
        PZGameBoard* board = PZGameBoard::Instance();
        int placed = 0;
        while (game && board && game->GetRemainingItemDropCount() >= 1 && placed < shards && !cells.empty()) {
            const std::size_t at = std::size_t(OrvCore::OrvRandom::GetRandomIndex(int(cells.size())));
            PZGameGridCell* cell = cells[at];
            cells.erase(cells.begin() + long(at));
            GXProto::SpawnItemsData* item = nullptr;
            PZGameBlock* prefab = nullptr;
            const int drop = game->CheckForItemDrop(item, prefab, true, false, false, true);
            if (drop < 0) {
                break;
            }
            ClearCell(cell);
            board->SpawnBlock(cell->gridColumn, cell->gridRow, board->GetWorldBlockX(cell->gridColumn),
                              board->GetWorldBlockY(cell->gridRow), "", std::nullopt, false, prefab,
                              std::to_string(drop), true, false);
            ++placed;
        }
        if (PZGame* driver = Driver()) {
            driver->AddTurnCount(-1);
            driver->DropBlocks(false, false, false, false, false);
        }
        while (PZGameBoard::Instance() && !PZGameBoard::Instance()->IsDoneDroppingBlocks(true, false)) {
            co_await Engine::NextFrame{};
        }
        Finish();
    }
};

} // namespace

namespace GXPowerupScripts {
void RegisterAll(std::vector<std::string>* names) {
    auto add = [names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        if (names) {
            names->emplace_back(name);
        }
    };
    add.template operator()<DestroyTile>("DestroyTile");
    add.template operator()<DestroyRow>("DestroyRow");
    add.template operator()<DestroyColumn>("DestroyColumn");
    add.template operator()<Shuffle>("Shuffle");
    add.template operator()<AddAreaClear>("AddAreaClear");
    add.template operator()<AddLineClear>("AddLineClear");
    add.template operator()<AddColorClear>("AddColorClear");
    add.template operator()<AddMoves2>("AddMoves2");
    add.template operator()<AddPowerBoost>("AddPowerBoost");
    add.template operator()<AddStarBoost>("AddStarBoost");
    add.template operator()<AddShard>("AddShard");
}
} // namespace GXPowerupScripts
