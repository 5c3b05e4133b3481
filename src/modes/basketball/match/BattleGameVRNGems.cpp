// Character gems: a character's obstacle gems placed on the board when their trigger happens, by
// converting colour gems through the board's "ConvertGemsToObstacles" power script.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/scripts/AbilityTriggerScript.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/objects/Routine.h"
#include "engine/util/Log.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/match/BattleGameVRN.h"

namespace {
// Key handed to the script registry, and repeated in the error logged when the registry has no
// such script.
constexpr const char* kConvertScript = "ConvertGemsToObstacles";
} // namespace

// Returns true when a placement routine was started, in which case done runs later, at the end of
// that routine. Returns false when there is nothing to place, and then done has already run inside
// this call, so a caller must not run its follow-up again on false.
bool BattleGameVRN::SpawnCharacterGem(PlayerState* player, CharacterGemData::PlacementTrigger trigger,
                                      std::function<void()> done) {
    const ParamSet* set = GetParamSet();
    std::vector<const CharacterGemData*> gems;
    // While the opponent plays its own abilities it places no gems.
    if (!(set && set->UseOpponentActiveAbilities) && player && player->Character() && player->Character()->Form) {
        for (const CharacterGemData* gem : player->Character()->Form->CharacterGems) {
            if (gem && gem->trigger == trigger) {
                gems.push_back(gem);
            }
        }
    }
    // A null player, character or form also ends up here, as does a form with no gem for this
    // trigger.
    if (gems.empty()) {
        if (done) {
            done();
        }
        return false;
    }
    // Both arguments are moved into the routine's by-value parameters, so they live in its frame
    // across every wait.
    StartRoutine(SpawnCharacterGemAsync(player, std::move(gems), std::move(done)));
    return true;
}

// Places the gems one after another, then drops the board and calls done. The raw player pointer
// is read only before the first wait; later steps rely on sourceRef and display, which are tested
// or fetched again after waiting.
Engine::Routine BattleGameVRN::SpawnCharacterGemAsync(PlayerState* player, std::vector<const CharacterGemData*> gems,
                                                      std::function<void()> done) {
    // The gems fly from the placer: a user's character tile, or the opponent's ability panel.
    const bool opponent = !(player && player->Type() && player->Type()->Index() == 0);
    Engine::Ref<Engine::GameObject> sourceRef;
    Engine::Ref<OpponentAbilityDisplay> display;
    if (BattleHudControllerVRN* hud = BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr) {
        display = hud->opponentAbilityDisplay;
        if (!opponent) {
            if (BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(player)) {
                sourceRef = Engine::Ref<Engine::GameObject>(tile->gameObject());
            }
        } else if (display) {
            sourceRef = display->FXOriginPoint;
        }
    }
    // The gems already on the board, so that only the new ones are told.
    std::vector<const GXProto::PZGameBlock*> before;
    // These pointers are only compared later, never dereferenced, since a block may be gone by the
    // time the script has finished.
    if (const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance()) {
        for (const auto& block : board->blocks) {
            if (dynamic_cast<const GXProto::PZGameBlockObstacle*>(block.Get())) {
                before.push_back(block.Get());
            }
        }
    }
    // The routine's frame owns the script and lends a raw pointer to each run below, so it must
    // not finish while a run is still going.
    std::unique_ptr<AbilityTriggerScript> script = AbilityTriggerScriptRegistry::Create(kConvertScript);
    co_await Engine::WaitForSeconds{0.2f};
    // A missing script doesn't end the routine: the loop breaks at once, but the drop and done
    // still happen, so whoever waits on done is not left hanging.
    if (!script) {
        Engine::Debug::LogError(std::string("DATA ERROR: AbilityTriggerScript \"") + kConvertScript +
                                "\" not defined in code!");
    }
    for (const CharacterGemData* gem : gems) {
        if (!script) {
            break;
        }
        // Raised before the run starts, so that a callback arriving early can't come ahead of it.
        waitingOnUseAbilityTriggerScript = true;
        AbilityTriggerScript::ParameterValues values;
        // The script reads its parameters by position. A gem with count 3, 5 hit points and decay
        // 2 gives vals[0]=3, vals[2]=5 and vals[3]=2, while slot 1 carries the obstacle type as
        // its minimum and the built string as its maximum.
        values.vals[0] = gem->gemCount;
        values.minVals[1] = gem->ObstacleType;
        values.maxVals[1] = gem->BuildParamString();
        values.vals[2] = gem->startingHP;
        values.vals[3] = gem->decayRate;
        values.callback = [this] { UseAbilityTriggerScriptDone(); };
        // The opponent's panel comes up and lights before its gems fly, and pulses with each.
        if (opponent && display && !display->isShowing) {
            // The flag is shared with the callback rather than captured by reference, so it stays
            // valid whichever side ends first. The loop also stops if the display goes away, and
            // the start tween is then skipped.
            auto shown = std::make_shared<bool>(false);
            display->Show(true, [shown] { *shown = true; });
            while (!*shown && display) {
                co_await Engine::NextFrame{};
            }
            if (display) {
                display->ShowActivationStartTween();
            }
            co_await Engine::WaitForSeconds{0.3f};
        }
        if (display) {
            display->ShowActivationPulseTween();
        }
        // Holding here until the run reports back keeps the runs from overlapping and keeps the
        // script alive for its borrowed pointer.
        auto waiting = std::make_shared<bool>(true);
        StartRoutine(UseAbilityTriggerScriptAsync(script.get(), std::move(values), [waiting] { *waiting = false; },
                                                  sourceRef.Get()));
        while (*waiting) {
            co_await Engine::NextFrame{};
        }
    }
    if (display) {
        display->ShowActivationDoneTween();
    }
    // The driver drops and refills with shuffling on, so that a board left without a move is
    // shuffled before play goes on.
    if (GXProto::PZGame* driver = CollapseGame()) {
        driver->DropBlocks(false, false, false, false, true);
    } else if (GXProto::PZGameBoard* grid = GXProto::PZGameBoard::Instance()) {
        grid->DropBlocks(false);
    }
    if (GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance()) {
        while (!board->IsDoneDroppingBlocks(true, false)) {
            co_await Engine::NextFrame{};
        }
        for (const auto& block : board->blocks) {
            const auto* gem = dynamic_cast<const GXProto::PZGameBlockObstacle*>(block.Get());
            // New gems are the obstacles in play that weren't in the list taken before the script
            // ran.
            if (!gem || !gem->IsInPlay() || std::find(before.begin(), before.end(), block.Get()) != before.end()) {
                continue;
            }
            Engine::Journey::Log("basketball gem placed " + Engine::EnumToString(gem->obstacleType) + " " +
                                 std::to_string(gem->gridCell ? gem->gridCell->gridColumn : -1) + "," +
                                 std::to_string(gem->gridCell ? gem->gridCell->gridRow : -1) +
                                 " hp=" + std::to_string(gem->Counter()));
        }
    }
    // Called last, once the drop has settled, so the follow-up starts on a board at rest.
    if (done) {
        done();
    }
}

// One-shot: the flag is cleared before anything else, so another call does nothing until it is
// raised again. The state is set before the spawn because, with no gems to place, the done handler
// runs inside that call and a later assignment would overwrite whatever it set.
bool BattleGameVRN::TryUseOpponentPassiveAbility() {
    if (!shouldProcessOpponentPassives) {
        return false;
    }
    shouldProcessOpponentPassives = false;
    gameState = GameState::ProcessingAbility;
    // The opponent's active player: its shooter on its possession, else the defender facing the
    // user's shooter.
    const bool userBall = currentTeam->Index() == 0;
    return SpawnCharacterGem(GetActivePlayer(1),
                             userBall ? CharacterGemData::PlacementTrigger::Start_Defense
                                      : CharacterGemData::PlacementTrigger::Start_Offense,
                             [game = Engine::Ref<BattleGameVRN>(this)] {
                                 if (game) {
                                     game->OnOpponentPassiveAbilityDone();
                                 }
                             });
}

// ---- decay and the colour-lock tint --------------------------------------------------------------

bool BattleGameVRN::HasDecayingGems() {
    const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
    if (!board) {
        return false;
    }
    return std::any_of(board->blocks.begin(), board->blocks.end(), [](const auto& block) {
        const auto* obstacle = dynamic_cast<const GXProto::PZGameBlockObstacle*>(block.Get());
        return obstacle && obstacle->decayRate > 0 && obstacle->IsInPlay();
    });
}

// Takes one round of decay off each decaying gem, in the order shuffle, decay, drop. With 5 hit
// points and a rate of 2, a gem goes to 3, then 1, and is destroyed in the third round.
Engine::Routine BattleGameVRN::ProcessCharacterGemDecay() {
    Engine::Ref<GXProto::PZGame> game(CollapseGame());
    // The shuffle has to finish first, so that gems and their cells are read from a board that has
    // stopped moving.
    if (game && game->CheckForShuffle()) {
        while (game && (game->GetPuzzleState() == GXProto::PZGame::PuzzleState::Reshuffling ||
                        game->GetPuzzleState() == GXProto::PZGame::PuzzleState::WaitForBlocksToDrop_Shuffle)) {
            co_await Engine::NextFrame{};
        }
    }
    GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
    if (!board) {
        co_return;
    }
    // Gathered into a list of its own because destroying a gem may alter the board's blocks during
    // the loop.
    std::vector<Engine::Ref<GXProto::PZGameBlockObstacle>> decaying;
    for (const auto& block : board->blocks) {
        auto* obstacle = dynamic_cast<GXProto::PZGameBlockObstacle*>(block.Get());
        if (obstacle && obstacle->decayRate > 0 && obstacle->IsInPlay()) {
            decaying.emplace_back(obstacle);
        }
    }
    bool destroyed = false;
    for (const auto& gem : decaying) {
        // Checked again, since destroying an earlier gem may have taken this one with it.
        if (!gem || !gem->IsInPlay()) {
            continue;
        }
        // Read before the destroy, as the log lines after it can't count on the gem or its cell
        // still being there.
        const int col = gem->gridCell ? gem->gridCell->gridColumn : -1;
        const int row = gem->gridCell ? gem->gridCell->gridRow : -1;
        const std::string kind = Engine::EnumToString(gem->obstacleType);
        // Strictly less, so a gem whose rate equals its remaining hit points is destroyed instead
        // of being left at 0.
        if (gem->decayRate < gem->Counter()) {
            gem->SetCounter(gem->Counter() - gem->decayRate);
            gem->Bounce();
            Engine::Journey::Log("basketball gem decayed " + kind + " " + std::to_string(col) + "," +
                                 std::to_string(row) + " hp=" + std::to_string(gem->Counter()));
            continue;
        }
        // Its last layers decay away at once: a one-cell match of its own cell, destroyed as decay
        // (its last hit point taken by the destroy itself).
        auto match = std::make_shared<GXProto::GemMatch>(true);
        if (gem->gridCell) {
            match->Add(gem->gridCell.Get());
        }
        // Kept for a refused destroy: a gem with 2 hit points and a rate of 3 is lowered to 1,
        // then put back to 2.
        const int hitPoints = gem->Counter();
        gem->_SetCounter(1, false);
        if (game) {
            game->DestroyBlock(gem.Get(), match, {}, GXProto::PZGameBlock::DestroyType::Decay, 0, 0, false, 0, false);
        } else {
            gem->DestroyBlock(match.get(), 0, {}, GXProto::PZGameBlock::DestroyType::Decay, false);
        }
        // A gem that has become null counts as destroyed, just like one flagged so.
        if (gem && !gem->isDestroyed) {
            // The board refused the destroy (a cover on its cell, say): decay takes hit points only
            // on the way to destroying the gem, so it keeps the ones it had rather than the one
            // left for the destroy.
            gem->SetCounter(hitPoints);
            gem->SetupSprite();
            Engine::Journey::Log("basketball gem decay refused " + kind + " " + std::to_string(col) + "," +
                                 std::to_string(row) + " hp=" + std::to_string(gem->Counter()));
            continue;
        }
        destroyed = true;
        Engine::Journey::Log("basketball gem destroyed " + kind + " " + std::to_string(col) + "," + std::to_string(row) +
                             " hp=0");
    }
    // Gems that merely lost hit points leave no gap, so the board drops only after a destroy.
    if (destroyed) {
        if (GXProto::PZGameBoard* grid = GXProto::PZGameBoard::Instance()) {
            grid->DropBlocks(false);
            while (!grid->IsDoneDroppingBlocks(true, false)) {
                co_await Engine::NextFrame{};
            }
        }
    }
}

// The lock array is fetched once and shared by every cell of the pass. Walking cells rather than
// the block list limits the tint to blocks that sit in a cell.
void BattleGameVRN::UpdateLockedGems() {
    const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
    if (!board) {
        return;
    }
    const GXProto::PZGameBoard::ColorLocks locks = board->GetColorLockedArray();
    for (const auto& cell : board->gridCells) {
        if (cell && cell->block) {
            UpdateLockedGem(cell->block.Get(), locks);
        }
    }
}

void BattleGameVRN::UpdateLockedGem(GXProto::PZGameBlock* block, const GXProto::PZGameBoard::ColorLocks& locks) {
    const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
    if (!board || !block) {
        return;
    }
    const bool locked = board->IsColorLocked(block->gemType, &locks);
    // White stands for no tint in the comparison, though an unlocked block has its override
    // cleared rather than set to white.
    const Engine::Color tint = locked ? kLockedTint : Engine::Color::white();
    const Engine::Color was = block->spriteColorOverride;
    // The setter runs only when a channel differs, so repeated passes leave blocks that are
    // already right untouched.
    if (tint.r != was.r || tint.g != was.g || tint.b != was.b || tint.a != was.a) {
        block->SetSpriteColorOverride(locked ? std::optional<Engine::Color>(kLockedTint) : std::nullopt);
    }
}
