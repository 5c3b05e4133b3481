// The driver's destruction of matches with its rules for long matches and special gems, the moves
// and the shuffles.
#include "classic/board/driver/PZGame.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "core/data/AbilityValue.h"
#include "core/data/MiscParams.h"
#include "core/ScenicExtensions.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "engine/components/Render.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Input.h"
#include "ui/input/InputLock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/util/Log.h"
#include "engine/util/Wildcard.h"
#include "session/tutorial/TutorialHooks.h"
#include "classic/board/effects/BattleHudVFXController.h"

// ---- destruction -----------------------------------------------------------------------------------

void PZGame::DestroyExistingMatches(bool silent, bool runAsCoroutine, bool spawnAboveBoard) {
    // Fire and forget: the caller gets control back without learning when the wave has finished.
    StartRoutine(DestroyExistingMatchesCoroutine(silent, runAsCoroutine, spawnAboveBoard));
}

// Runs one wave: finds the matches standing on the board, starts a destruction for their cells and
// hands on to the next stage. With no match, or in a silent wave, it drops the blocks itself;
// otherwise it leaves the puzzle in DestroyBlocks while the destructions it started run on their
// own timers.
Engine::Routine PZGame::DestroyExistingMatchesCoroutine(bool silent, bool runAsCoroutine, bool spawnAboveBoard) {
    destroyingExistingMatches = true;
    // Cleared on every way out, also when the routine is stopped.
    struct Clear {
        // A local struct can reach this flag without an object, so it isn't tied to one PZGame
        // instance.
        ~Clear() { destroyingExistingMatches = false; }
    } clear;
    PZGameBoard* b = Board();
    // The list keeps shared ownership of its records, so the line clears started below can go on
    // adding cells to a match after this routine has ended.
    const std::vector<std::shared_ptr<GemMatch>> matches = b ? b->FindMatches() : std::vector<std::shared_ptr<GemMatch>>{};
    if (matches.empty()) {
        DropBlocks(silent, false, runAsCoroutine, spawnAboveBoard);
        // The board is asked for again on each frame, as it may be gone after a wait. Without
        // runAsCoroutine the routine ends straight after starting the drop.
        while (runAsCoroutine && Board() && !Board()->IsDoneDroppingBlocks()) {
            co_await Engine::NextFrame{};
        }
        co_return;
    }
    if (!silent && (destroyBlockCount != 0 || directionalGemCount != 0)) {
        // Routines of an earlier effect still run: their counts are kept, not reset.
        Engine::Debug::LogWarning("a wave of matches starts while " + std::to_string(destroyBlockCount) +
                                  " destructions are under way");
    }
    // A cell where two matches cross, such as the corner of an L, stands in both lists. It is
    // destroyed for the first match that reaches it and passed over in the second, so an ordinary
    // gem doesn't count twice.
    std::vector<const PZGameGridCell*> processed;
    for (const std::shared_ptr<GemMatch>& match : matches) {
        // Taken before anything else touches the match: line clears and blasts append cells to the
        // same record, so its size later no longer tells how long the match was. The rules for
        // four and for five or more go by this count.
        match->origMatchCount = int(match->matches.size());
        auto group = std::make_shared<CalculatedDamageAndHealingGroups>(
            Engine::EnumToString(CalculatedNumberType::GemMatch));
        if (!silent) {
            OnDestroyMatch(match, matches, group);
        }
        TutorialHooks::CheckTrigger("battle");
        for (std::size_t k = 1; k <= match->matches.size(); ++k) {
            const PZGameGridCell* cell = match->matches[k - 1].Get();
            const GemType type = match->GetGemType(int(k - 1));
            if (!cell) {
                continue;
            }
            const bool seen = std::find(processed.begin(), processed.end(), cell) != processed.end();
            // A Rainbow entry is let through again for each match it belongs to, so that it counts
            // in all of them. From the second time on the block may already be gone, which
            // canMatchMultipleColors allows for.
            if (type != GemType::Rainbow && seen) {
                continue;
            }
            if (!seen) {
                processed.push_back(cell);
            }
            DestroyBlockArgs args;
            args.block = cell->block.Get();
            args.match = match.get();
            args.damageGroup = group;
            args.callback = &PZGame::BlockDestroyedCallback2;
            args.destroyType = PZGameBlock::DestroyType::ColorMatch;
            args.silent = silent;
            args.matchIndex = int(k - 1);
            // k starts at 1, so the gems go one after another: the first after one increment, the
            // third after three. The line clears of a four-match time themselves by the same step.
            args.delay1 = float(k) * DESTROY_BLOCK_DELAY_INCREMENT;
            args.delay2 = DESTROY_BLOCK_DELAY;
            // Lets DestroyBlockCoroutine work out damage and healing for this entry even when its
            // block no longer exists after the wait.
            args.canMatchMultipleColors = type == GemType::Rainbow;
            DestroyBlock(args);
        }
        if (!silent) {
            // The HUD's match effects end by handing the match to the battle game's extra
            // effects; without a HUD the battle game is handed it here.
            if (BattleHudVFXController::HasInstance()) {
                BattleHudVFXController::Instance()->TriggerMatchEffect(
                    match.get(), false,
                    match->origMatchCount >= 5 ? PZGameBlock::DestroyType::Match5 : PZGameBlock::DestroyType::ColorMatch,
                    nullptr, false);
            } else if (IPZGameEventHandler* handler = EventHandler()) {
                handler->ProcessGemBreakExtraEffects(match.get());
            }
        }
    }
    // Silent destructions skip both of their waits, so the drop is started from here and the
    // puzzle state is left alone.
    if (silent) {
        DropBlocks(true, false, runAsCoroutine, spawnAboveBoard);
        while (runAsCoroutine && Board() && !Board()->IsDoneDroppingBlocks()) {
            co_await Engine::NextFrame{};
        }
        co_return;
    }
    if (IPZGameEventHandler* handler = EventHandler()) {
        handler->OnFinishDestroyBlocksEvent();
    }
    // No drop is started on this path, as the destructions are still waiting out their delays;
    // what follows is up to the DestroyBlocks state.
    SetPuzzleState(PuzzleState::DestroyBlocks, false);
}

// Completes the match record, tells the battle game, and then applies the rule for its length:
// four clears the rest of the line, five or more leaves a Rainbow gem, three gets nothing extra.
// It runs before the wave starts destroying this match's cells, so a respawn marked here is in
// place when those destructions look for it.
void PZGame::OnDestroyMatch(const std::shared_ptr<GemMatch>& info, const std::vector<std::shared_ptr<GemMatch>>& allMatches,
                            const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup) {
    info->cascadeLevel = cascadeCount;
    for (int i = 0; i < 2; ++i) {
        // Just the missing entries are filled from the last swap; a match that came with its own
        // swapped cells keeps them.
        if (!info->swappedGridCells[std::size_t(i)]) {
            info->SetSwappedGridCell(i, swappedGridCells[std::size_t(i)].Get());
        }
    }
    if (IPZGameEventHandler* handler = EventHandler()) {
        handler->OnDestroyMatch(info.get());
    }
    if (info->origMatchCount == 4) {
        OnDestroyMatch_ClearRowOrColumn(info, damageGroup);
    } else if (info->origMatchCount >= 5) {
        OnDestroyMatch_SpawnRainbowGem(info, allMatches);
    }
}

// Works out whether the four cells form one straight line, then sends a clear outwards from each
// end. The matched gems themselves are left to the wave; the clears begin with the neighbours
// beyond both ends.
void PZGame::OnDestroyMatch_ClearRowOrColumn(const std::shared_ptr<GemMatch>& info,
                                             const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup) {
    PZGameGridCell* first = nullptr;
    PZGameGridCell* previous = nullptr;
    PZGameGridCell* last = nullptr;
    GemType colour = GemType::None;
    enum { Open, Vertical, Horizontal } direction = Open;
    for (const Engine::Ref<PZGameGridCell>& ref : info->matches) {
        PZGameGridCell* cell = ref.Get();
        if (!cell) {
            continue;
        }
        if (!first) {
            first = previous = last = cell;
            continue;
        }
        // The same cell twice in a row has equal column and row and would be taken for a vertical
        // line.
        if (cell == previous) {
            continue;
        }
        // Rainbow gems are passed over so that the line effect gets the colour of an ordinary gem.
        if (colour == GemType::None && cell->block && cell->block->gemType != GemType::Rainbow) {
            colour = cell->block->gemType;
        }
        // The first pair that shares a column or row fixes the direction. For (2,3), (3,3), (4,3),
        // (5,3) the columns differ and the row is 3 in both, so it is Horizontal, and each later
        // cell has to stay in row 3.
        if (direction == Open) {
            if (cell->gridColumn == previous->gridColumn) {
                direction = Vertical;
            } else if (cell->gridRow == previous->gridRow) {
                direction = Horizontal;
            }
        } else if ((direction == Vertical && cell->gridColumn != previous->gridColumn) ||
                   (direction == Horizontal && cell->gridRow != previous->gridRow)) {
            // The cells bend, so there is no single line to clear, and neither sound nor effect is
            // given.
            return;
        }
        previous = last = cell;
    }
    if (RowClearSound) {
        OrvCore::OrvSoundPlayer::PlayGUISound(RowClearSound, true, false, 1.0f, 20);
    }
    if (direction == Open || !first || !last || !first->block || !last->block) {
        return;
    }
    const bool horizontal = direction == Horizontal;
    // The match may be listed from either end, so the ends are sorted by column or row. Otherwise
    // the two clears could run inwards across the match instead of away from it.
    const bool firstIsLow = horizontal ? first->gridColumn <= last->gridColumn : first->gridRow <= last->gridRow;
    PZGameGridCell* low = firstIsLow ? first : last;
    PZGameGridCell* high = firstIsLow ? last : first;
    const float d = DESTROY_BLOCK_DELAY_INCREMENT;
    const int n = info->origMatchCount;
    // The low end clears towards smaller indices and the high end towards larger ones, in step
    // with the gems of the match. With n = 4 the matched gems go at d, 2d, 3d and 4d; the low side
    // starts along with the first at d, and the high side follows the last at 5d.
    ClearGems(PZGameBlock::DestroyType::Match4, low->block.Get(), horizontal ? -1 : 0, horizontal ? 0 : -1, false, info, d,
              damageGroup);
    ClearGems(PZGameBlock::DestroyType::Match4, high->block.Get(), horizontal ? 1 : 0, horizontal ? 0 : 1, false, info,
              float(n + 1) * d, damageGroup);
    ShowLineClearEffect(horizontal, colour, *first);
}

// The prefab lists are read by the colour's position among the enum's members, not by its numeric
// value, so they have to be kept in that order. A colour beyond the end of the list, or an empty
// slot, shows no effect.
void PZGame::ShowLineClearEffect(bool horizontal, GemType colour, const PZGameGridCell& first) {
    int index = 0;
    for (const auto& member : Engine::EnumTraits<GemType>::members) {
        if (member.value == colour) {
            break;
        }
        ++index;
    }
    const auto& templates = horizontal ? horizontalLineClearPrefabs : verticalLineClearPrefabs;
    const Engine::GameObject* effectTemplate =
        index < int(templates.size()) ? templates[std::size_t(index)].Get() : nullptr;
    PZGameBoard* b = Board();
    if (!effectTemplate || !b) {
        return;
    }
    Engine::GameObject* effect = nullptr;
    // A vertical effect on another layer than the board's goes to the particle canvas if there is
    // one; all others become children of the board.
    if (horizontal || effectTemplate->layer == b->gameObject()->layer || !ParticleCanvasController::HasInstance()) {
        effect = ScenicExtensions::InstantiateAsChild(b->transform(), effectTemplate);
    } else {
        effect = ParticleCanvasController::Instance()->SpawnVFX(effectTemplate);
    }
    if (!effect) {
        return;
    }
    // It runs along the line: at the first cell, across the whole board's width or height.
    Engine::Vector3 at = first.transform()->position();
    const Engine::Vector3 centre = b->transform()->position();
    (horizontal ? at.x : at.y) = horizontal ? centre.x : centre.y;
    effect->transform()->SetPosition(at);
}

// Starts the clear that walks from the gem in the direction (xdir, ydir), not counting the gem's
// own cell. Without a gem nothing is started.
void PZGame::ClearGems(PZGameBlock::DestroyType destroyType, PZGameBlock* gem, int xdir, int ydir, bool silent,
                       const std::shared_ptr<GemMatch>& match, float delay,
                       const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup) {
    if (gem) {
        StartRoutine(ClearGemsCoroutine(destroyType, gem, xdir, ydir, silent, match, delay, damageGroup));
    }
}

// The gem reference, match and damage group are taken by value because the routine sleeps between
// cells and outlives the call that started it.
Engine::Routine PZGame::ClearGemsCoroutine(PZGameBlock::DestroyType destroyType, Engine::Ref<PZGameBlock> gem, int xdir,
                                           int ydir, bool silent, std::shared_ptr<GemMatch> match, float delay,
                                           std::shared_ptr<CalculatedDamageAndHealingGroups> damageGroup) {
    PZGameBoard* b = Board();
    if (!gem || !gem->gridCell || !b) {
        co_return;
    }
    ++directionalGemCount;
    // The position is read before the wait, since the starting gem belongs to the match and may be
    // destroyed by the time the delay is over.
    const int c = gem->gridCell->gridColumn;
    const int r = gem->gridCell->gridRow;
    int count = 0;
    // A gem whose cell has no valid position keeps a count of 0 and clears nothing. Going left
    // from column 2 gives 2 steps, columns 1 and 0; upwards the count stops at topRow, so hidden
    // rows above the visible part aren't touched.
    if (c >= 0 && r >= 0) {
        if (xdir > 0) {
            count = b->gridWidth - c;
        } else if (xdir < 0) {
            count = c;
        } else if (ydir > 0) {
            count = b->topRow + b->gridHeight - b->hiddenRowCount - r;
        } else if (ydir < 0) {
            count = r - b->topRow;
        }
    }
    count = std::max(count, 0);
    co_await Engine::WaitForSeconds{delay};
    // The whole line joins the match before the first gem is destroyed. DestroyBlock copies the
    // record when it starts, so adding cells one by one would give the earlier gems a copy that
    // lacks the later ones.
    for (int j = 0; j < count; ++j) {
        AddToGemMatch(c + xdir * (j + 1), r + ydir * (j + 1), match.get());
    }
    for (int i = 0; i < count; ++i) {
        const bool destroyed =
            DestroyBlockDirectional(destroyType, c + xdir * (i + 1), r + ydir * (i + 1), silent, match, damageGroup, 0, 0);
        // The pause sets the pace of the sweep. Cells that had nothing to destroy are passed
        // without delay, and after the last cell there is nothing to wait for.
        if (destroyed && i < count - 1) {
            co_await Engine::WaitForSeconds{0.1f};
        }
    }
    --directionalGemCount;
}

// Plays the match effect for a single cell by wrapping it in a match of its own, while
// overrideMatch names the match it really belongs to. With no HUD the battle game is handed the
// one-cell match instead.
void PZGame::TriggerOneCellMatchEffect(PZGameGridCell* cell, PZGameBlock::DestroyType destroyType,
                                       GemMatch* overrideMatch) {
    if (!cell || !cell->block) {
        return;
    }
    // The record lives on the stack, so the pointer passed below is valid only while the call
    // runs.
    GemMatch alone(false);
    alone.Add(cell);
    if (BattleHudVFXController::HasInstance()) {
        BattleHudVFXController::Instance()->TriggerMatchEffect(&alone, false, destroyType, overrideMatch, false);
    } else if (IPZGameEventHandler* handler = EventHandler()) {
        handler->ProcessGemBreakExtraEffects(&alone);
    }
}

// Adds a cell to the match under the same conditions by which DestroyBlockDirectional accepts a
// gem, so that the record doesn't list gems that are empty, already going or held by the player. A
// cell already listed isn't added twice.
void PZGame::AddToGemMatch(int col, int row, GemMatch* match) {
    PZGameBoard* b = Board();
    PZGameGridCell* cell = b ? b->GetGridCell(col, row) : nullptr;
    if (!cell || !cell->block || cell->block->isBeingDestroyed || IsBlockSelected(cell->block.Get()) || !match ||
        match->Contains(cell)) {
        return;
    }
    match->Add(cell);
}

// Destroys one cell reached by a line clear or a blast. The result tells the caller whether a
// destruction was started, which decides if the sweep pauses before its next step.
bool PZGame::DestroyBlockDirectional(PZGameBlock::DestroyType destroyType, int col, int row, bool silent,
                                     const std::shared_ptr<GemMatch>& match,
                                     const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup, float delay1,
                                     float delay2) {
    PZGameBoard* b = Board();
    PZGameGridCell* cell = b ? b->GetGridCell(col, row) : nullptr;
    PZGameBlock* block = cell ? cell->block.Get() : nullptr;
    // A gem under the player's finger is left for the drag.
    if (!block || block->isBeingDestroyed || IsBlockSelected(block)) {
        return false;
    }
    // The earlier pass may have skipped this cell, for example because its gem was selected then.
    // It has to be in the match before its index is looked up below.
    if (match && !match->Contains(cell)) {
        match->Add(cell);
    }
    if (!silent) {
        TriggerOneCellMatchEffect(cell, destroyType, match.get());
    }
    DestroyBlockArgs args;
    args.block = block;
    args.match = match.get();
    args.damageGroup = damageGroup;
    args.destroyType = destroyType;
    args.silent = silent;
    // Without a match the index stays -1, and DestroyBlockCoroutine then works out no damage or
    // healing for the gem.
    args.matchIndex = match ? match->GetMatchIndex(block) : -1;
    args.delay1 = delay1;
    args.delay2 = delay2;
    DestroyBlock(args);
    return true;
}

// Sets off what the gem carries at the moment it breaks. A trap is handled within this call; line,
// cross, diagonal and blast modifiers start a routine that destroys further gems, whose own
// modifiers go off in turn.
void PZGame::ProcessGemModifierOnDestroyedGem(PZGameBlock* gem, bool silent, const std::shared_ptr<GemMatch>& match,
                                              const std::shared_ptr<CalculatedDamageAndHealingGroups>& damageGroup) {
    if (!gem) {
        return;
    }
    // A trap goes off whichever side breaks it (its owner's turn and the other's name different
    // scripts), so it is read from the gem itself, not as it acts on the side to move.
    if (gem->gemModifier() == GemModifier::Trap) {
        // Read before the trigger runs, so the hook is given the ability the gem carried up to
        // then, even if the trigger changes the gem.
        AbilityState* ability = gem->gemModifierAbilityState;
        gem->ProcessTrapTrigger();
        if (!silent && gem->lastTrapTrigger && onTrap) {
            onTrap(gem, ability, gem->lastTrapTrigger, gem->lastTrapDamage);
        }
        return;
    }
    switch (gem->GetGemModifier()) {
    case GemModifier::Directional_Horizontal:
    case GemModifier::Directional_Vertical:
    case GemModifier::Directional_Cross:
    case GemModifier::Directional_X:
    case GemModifier::Blast:
    case GemModifier::WildBlast:
        // The name is what StopDestroyRoutines uses to end this routine when a shuffle begins.
        StartRoutine(TriggerDirectionalGemCoroutine(gem, silent, match, damageGroup), "TriggerDirectionalGemCoroutine");
        break;
    default: break;
    }
}

// Spreads outwards from the gem ring by ring: ring 0 is the gem's own cell, ring i the cells i
// steps away in the directions its modifier allows. First all rings are added to the match, then
// they are destroyed with a short pause between them.
Engine::Routine PZGame::TriggerDirectionalGemCoroutine(Engine::Ref<PZGameBlock> gem, bool silent,
                                                       std::shared_ptr<GemMatch> match,
                                                       std::shared_ptr<CalculatedDamageAndHealingGroups> damageGroup) {
    PZGameBoard* b = Board();
    // A gem goes off once at most, however many matches or blasts reach it, so two such gems in
    // each other's path don't keep setting each other off.
    if (!gem || !gem->gridCell || gem->directionalGemTriggered || !b) {
        co_return;
    }
    gem->directionalGemTriggered = true;
    ++directionalGemCount;
    const int c = gem->gridCell->gridColumn;
    const int r = gem->gridCell->gridRow;
    // The row counted from the top of the visible part; r itself also counts the rows above
    // topRow.
    const int v = r - b->topRow;
    int left = 0, right = 0, above = 0, below = 0, diagonal = 0;
    PZGameBlock::DestroyType type = PZGameBlock::DestroyType::Directional;
    const int visible = b->gridHeight - b->hiddenRowCount;
    switch (gem->GetGemModifier()) {
    // The reaches are exclusive limits, as the rings test i < left. On a board 7 wide with the gem
    // in column 3, left = 4 gives i = 1 to 3, columns 2 to 0, and right = 4 gives columns 4 to 6.
    case GemModifier::Directional_Horizontal: left = c + 1, right = b->gridWidth - c; break;
    case GemModifier::Directional_Vertical: above = v + 1, below = b->gridHeight - v - b->hiddenRowCount; break;
    case GemModifier::Directional_Cross:
        left = c + 1, right = b->gridWidth - c, above = v + 1, below = b->gridHeight - v - b->hiddenRowCount;
        break;
    // One reach serves all four diagonals and is longer than some of them; steps that find no cell
    // are passed over.
    case GemModifier::Directional_X: diagonal = std::max({v + 1, visible + 1, c + 1, b->gridWidth + 1}); break;
    // A reach of 2 admits ring 1 alone, so a blast covers the gem and its 8 neighbours, a 3 by 3
    // square.
    case GemModifier::Blast: left = right = above = below = diagonal = 2, type = PZGameBlock::DestroyType::Blast; break;
    case GemModifier::WildBlast: left = right = above = below = diagonal = 2, type = PZGameBlock::DestroyType::Match5; break;
    default: break;
    }
    // For a gem without a valid position all reaches are 0, so no ring is visited, yet the routine
    // still runs to its end and lowers the counter again.
    if (c < 0 || r < 0) {
        left = right = above = below = diagonal = 0;
    }
    const int steps = std::max({left, right, above, below, diagonal});
    if (BlastSound && (gem->GetGemModifier() == GemModifier::Blast || gem->GetGemModifier() == GemModifier::WildBlast)) {
        OrvCore::OrvSoundPlayer::PlayOneShot(BlastSound, false, 0.0f);
    }
    const auto cellsAt = [&](int i) {
        std::vector<std::pair<int, int>> cells;
        if (i == 0) {
            // When the gem is itself being destroyed, DestroyBlockDirectional turns this cell
            // down, so ring 0 costs no pause.
            cells.emplace_back(c, r);
            return cells;
        }
        if (i < left) cells.emplace_back(c - i, r);
        if (i < right) cells.emplace_back(c + i, r);
        if (i < above) cells.emplace_back(c, r - i);
        if (i < below) cells.emplace_back(c, r + i);
        if (i < diagonal) {
            cells.emplace_back(c - i, r - i);
            cells.emplace_back(c + i, r - i);
            cells.emplace_back(c - i, r + i);
            cells.emplace_back(c + i, r + i);
        }
        return cells;
    };
    // All rings are added up front for the same reason as in ClearGemsCoroutine: each destruction
    // works on a copy of the match made when it starts.
    for (int i = 0; i < steps; ++i) {
        for (const auto& [x, y] : cellsAt(i)) {
            AddToGemMatch(x, y, match.get());
        }
    }
    for (int i = 0; i < steps; ++i) {
        bool any = false;
        for (const auto& [x, y] : cellsAt(i)) {
            // The call stands to the left of ||, so it is made for each cell of the ring. The
            // other way round, the first success would leave the rest of the ring standing.
            any = DestroyBlockDirectional(type, x, y, silent, match, damageGroup, 0, 0) || any;
        }
        if (any) {
            co_await Engine::WaitForSeconds{0.1f};
        }
    }
    --directionalGemCount;
}

// Chooses the cell where a long match leaves its Rainbow gem: for the first one made by the swap
// itself the first swapped cell, otherwise a random cell of the match. The gem then either
// replaces a block at once or is noted on a block that is about to go.
void PZGame::OnDestroyMatch_SpawnRainbowGem(const std::shared_ptr<GemMatch>& info,
                                            const std::vector<std::shared_ptr<GemMatch>>& allMatches) {
    PZGameGridCell* candidate = nullptr;
    // Holds only before any cascade and before a Rainbow gem has been counted, so a second long
    // match in the same wave doesn't claim the same swapped cell.
    if (cascadeCount == 0 && rainbowGemCount == 0) {
        PZGameGridCell* first = swappedGridCells[0].Get();
        const PZGameBlock* block = first ? first->block.Get() : nullptr;
        const bool pending = block && block->respawnGemType != GemType::None;
        // A Rainbow gem that was swapped but is in no match stays on the board, so its cell can't
        // be used for the new one.
        const bool strayRainbow = block && block->gemType == GemType::Rainbow &&
                                  !PZGameBoard::MatchListContainsGridCell(allMatches, first);
        if (first && !pending && !strayRainbow) {
            candidate = first;
        }
    }
    if (!candidate) {
        std::vector<PZGameGridCell*> cells;
        for (const Engine::Ref<PZGameGridCell>& ref : info->matches) {
            cells.push_back(ref.Get());
        }
        candidate = ChooseRandomGridCellForRainbowGem(cells);
    }
    if (!candidate) {
        return;
    }
    PZGameBlock* block = candidate->block.Get();
    // An empty cell, or a block that no match is going to remove, gets the Rainbow gem right away.
    // A block that is going is only marked, as placing a gem now would collide with its pending
    // destruction.
    if (!block || (!block->isBeingDestroyed && !PZGameBoard::MatchListContainsGridCell(allMatches, candidate))) {
        SpawnRainbowGem(candidate->gridColumn, candidate->gridRow);
        return;
    }
    // DestroyBlockCoroutine reads this mark once the gem's delay is over and spawns the new gem
    // when the cell has become empty.
    block->respawnGemType = GemType::Rainbow;
    ++rainbowGemCount;
}

// Draws cells at random and strikes out each one that is refused, so the loop ends after as many
// draws as there are entries at the latest. The list is taken by value because it is used up. It
// returns null when no entry qualifies.
PZGameGridCell* PZGame::ChooseRandomGridCellForRainbowGem(std::vector<PZGameGridCell*> matches) {
    while (!matches.empty()) {
        const std::size_t index = std::size_t(PZGameBoard::RuleStream().Next(0, int(matches.size())));
        PZGameGridCell* cell = matches[index];
        const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        // An empty cell qualifies; a Rainbow gem, or a block already marked for a respawn,
        // doesn't. The two swapped cells are refused as well.
        const bool free = !block || (block->gemType != GemType::Rainbow && block->respawnGemType == GemType::None);
        if (cell && free && cell != swappedGridCells[0].Get() && cell != swappedGridCells[1].Get()) {
            return cell;
        }
        matches.erase(matches.begin() + std::ptrdiff_t(index));
    }
    return nullptr;
}

namespace {
std::any ToAny(const AbilityValue& value) {
    // Unpacks the variant, so the std::any holds the value itself. Wrapping the variant whole
    // would make an any_cast to the value's own type fail.
    return std::visit([](const auto& v) { return std::any(v); }, value);
}

// The modifier a new Rainbow gem carries, WildBlast unless the parameter table names another.
void GiveWildModifier(PZGameBlock* block) {
    const GemModifier modifier =
        MiscParams::WildMatchGemModifier() == GemModifier::None ? GemModifier::WildBlast : MiscParams::WildMatchGemModifier();
    block->SetGemModifier(modifier, ToAny(MiscParams::WildMatchGemModifierParam1()),
                          ToAny(MiscParams::WildMatchGemModifierParam2()), nullptr, -1, true, false);
}
} // namespace

// Puts a Rainbow gem in the cell at once, removing the block there silently and without a match,
// so the removed block earns no damage or healing.
void PZGame::SpawnRainbowGem(int col, int row) {
    PZGameBoard* b = Board();
    PZGameGridCell* cell = b ? b->GetGridCell(col, row) : nullptr;
    if (!cell) {
        return;
    }
    if (PZGameBlock* block = cell->block.Get()) {
        block->DestroyBlock(nullptr, -1, nullptr, PZGameBlock::DestroyType::None, true);
    }
    // Checked again because the gem can be placed only if the destruction has really emptied the
    // cell; if not, nothing is spawned or counted.
    if (!cell->block) {
        const Engine::Vector3 origin = b->transform()->position();
        if (PZGameBlock* rainbow = b->SpawnBlock(col, row, origin.x + b->GetBlockX(col), origin.y + b->GetBlockY(row),
                                                 std::nullopt, GemType::Rainbow, false)) {
            GiveWildModifier(rainbow);
            if (BattleHudVFXController::HasInstance()) {
                BattleHudVFXController::Instance()->InstantiateGemMatchFX(cell, PZGameBlock::DestroyType::WildGem);
            }
        }
        SetPuzzleState(PuzzleState::DestroyExistingMatches, false);
        ++rainbowGemCount;
    }
}

// The position x, y matters only if the cell is empty when the queue is served; for an occupied
// cell SpawnQueuedBlocks passes on the column and row alone.
void PZGame::QueueSpawnBlock(int col, int row, float x, float y, std::optional<std::string> gemID,
                             std::optional<GemType> blockColors) {
    spawnBlockQueue.push_back({col, row, x, y, std::move(gemID), blockColors});
}

void PZGame::SpawnQueuedBlocks() {
    PZGameBoard* b = Board();
    // Taken first: a spawn may queue again.
    const std::vector<SpawnBlockQueueItem> queued = std::move(spawnBlockQueue);
    spawnBlockQueue.clear();
    for (const SpawnBlockQueueItem& item : queued) {
        PZGameGridCell* cell = b ? b->GetGridCell(item.col, item.row) : nullptr;
        // An entry with no cell, or with no board at all, is dropped and not queued again.
        if (!cell) {
            continue;
        }
        if (!cell->block) {
            b->SpawnBlock(item.col, item.row, item.x, item.y, item.gemID, item.blockColors, false);
        } else {
            // The cell is still taken, so the board is asked to bring the gem as a respawn instead
            // of placing a second block there.
            b->QueueBlockRespawn(item.gemID.value_or(std::string()), 0, item.blockColors, item.col, item.row);
        }
    }
}

void PZGame::DestroyBlock(const DestroyBlockArgs& args) {
    // The routine keeps its own copy of the record, as the wave that made it may end first.
    std::shared_ptr<GemMatch> kept = args.match ? std::make_shared<GemMatch>(*args.match) : nullptr;
    StartRoutine(DestroyBlockCoroutine(args, args.block, std::move(kept)), "DestroyBlockCoroutine");
}

// Carries one gem through its whole destruction: mark it, wait, set off its modifier, count damage
// and healing, remove it, wait again and fill the cell if a respawn was noted. After a wait use
// the parameters block and match, not the raw pointers in args, which may no longer point to
// anything.
Engine::Routine PZGame::DestroyBlockCoroutine(DestroyBlockArgs args, Engine::Ref<PZGameBlock> block,
                                              std::shared_ptr<GemMatch> match) {
    int matchIndex = args.matchIndex;
    if (PZGameBlock* b = block.Get()) {
        // Set before the first wait, so that line clears and blasts reaching this gem in the
        // meantime leave it alone.
        b->isBeingDestroyed = true;
        b->DoUpdateSpriteColor();
        if (PZGameBoard* board = Board()) {
            board->DestroyStampsOnBoard(b);
        }
        // A gem that wasn't given an index is counted as the last entry of its match, index 5 in a
        // match of six cells.
        if (matchIndex < 0 && match) {
            matchIndex = int(match->matches.size()) - 1;
        }
    }
    // Stays raised until the routine's last line; a new wave reads it to notice destructions that
    // are still under way.
    ++destroyBlockCount;
    if (!args.silent) {
        co_await Engine::WaitForSeconds{args.delay1};
    }
    Engine::Ref<PZGameGridCell> cell;
    GemType respawn = GemType::None;
    // The block may have gone during the wait. An ordinary gem then has nothing left to do, but a
    // Rainbow entry still counts for its further match.
    if (PZGameBlock* b = block.Get(); b || args.canMatchMultipleColors) {
        if (b) {
            // Has to come before the block is destroyed, as the modifier's routine reads the gem's
            // cell to know where to start.
            ProcessGemModifierOnDestroyedGem(b, args.silent, match, args.damageGroup);
        }
        const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
        const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
        // The team whose turn it is gets the damage and healing. Without a battle game the team is
        // empty: nothing is counted, but the gem is still destroyed.
        const std::vector<PlayerState*> team = game ? game->GetTeamPlayers(game->CurrentTeam().Index())
                                                    : std::vector<PlayerState*>{};
        const std::string name = Engine::EnumToString(CalculatedNumberType::GemGroup) + "_" +
                                 Engine::EnumToString(args.destroyType);
        int shownDamage = 0;
        int shownHealing = 0;
        for (int i = 0; i < int(team.size()) && i < 5 && match; ++i) {
            PlayerState* fighter = team[std::size_t(i)];
            // Eliminated fighters are skipped but keep their place, so i goes on naming the same
            // fighter in the totals and in the damage group.
            if (!fighter || fighter->Eliminated()) {
                continue;
            }
            auto damage = std::make_shared<CalculatedNumberComposite>(name);
            PZGameBlock::CalculateDamage(fighter, *match, matchIndex, nullptr, damage.get());
            auto healing = std::make_shared<CalculatedNumberComposite>(name);
            PZGameBlock::CalculateHealing(fighter, *match, matchIndex, nullptr, healing.get());
            shownDamage += int(damage->Value());
            shownHealing += int(healing->Value());
            // With a group the gem's number goes into the group of its match first, and what that
            // returns is applied to the fighter's total; without one it goes to the total
            // directly.
            if (args.damageGroup) {
                totalGemDamage[std::size_t(i)]->Apply(args.damageGroup->damage.Apply(i, damage));
                totalGemHealing[std::size_t(i)]->Apply(args.damageGroup->healing.Apply(i, healing));
            } else {
                totalGemDamage[std::size_t(i)]->Apply(damage);
                totalGemHealing[std::size_t(i)]->Apply(healing);
            }
        }
        // What the gem deals and heals for the side to move floats over its cell.
        if (b && b->gridCell && !args.silent && BattleHudVFXController::HasInstance()) {
            BattleHudVFXController* hud = BattleHudVFXController::Instance();
            if (shownDamage >= 1) {
                // The sign tells the two apart: damage is passed as a negative number, healing as
                // a positive one.
                hud->ShowDamageOrHeal(b->gridCell.Get(), -shownDamage);
            }
            if (shownHealing >= 1) {
                hud->ShowDamageOrHeal(b->gridCell.Get(), shownHealing);
            }
        }
        if (b) {
            // The cell and the noted respawn are copied out first, since the block can't be relied
            // on after DestroyBlock. Clearing the mark keeps the respawn from happening twice.
            cell = b->gridCell;
            respawn = b->respawnGemType;
            b->respawnGemType = GemType::None;
            b->DestroyBlock(match.get(), matchIndex, args.callback, args.destroyType, args.silent);
        }
    }
    if (!args.silent) {
        co_await Engine::WaitForSeconds{args.delay2};
    }
    // The cell is checked once more after the wait: if another block has come into it, the respawn
    // is dropped.
    if (PZGameBoard* b = Board(); b && respawn != GemType::None && cell && !cell->block) {
        const Engine::Vector3 origin = b->transform()->position();
        if (PZGameBlock* spawned = b->SpawnBlock(cell->gridColumn, cell->gridRow, origin.x + b->GetBlockX(cell->gridColumn),
                                                 origin.y + b->GetBlockY(cell->gridRow), std::nullopt, respawn, false)) {
            if (respawn == GemType::Rainbow) {
                GiveWildModifier(spawned);
                if (BattleHudVFXController::HasInstance()) {
                    BattleHudVFXController::Instance()->InstantiateGemMatchFX(cell.Get(), PZGameBlock::DestroyType::WildGem);
                }
            }
        }
    }
    // Lowered after the respawn, so the count also covers the time until the replacement gem
    // stands.
    --destroyBlockCount;
}

// ---- moves -----------------------------------------------------------------------------------------

void PZGame::PlaySwapBlocksSound() {
    if (gemSwapSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(gemSwapSound, false, 0.0f);
    }
}

// Exchanges the blocks of two cells and enters nextState, which also tells what kind of swap it
// is: SwapBlocks for one that matches, InvalidMove_UndoSwap for the way back. Unless both cells
// hold a block, nothing happens and the state stays as it was.
void PZGame::SwapBlocks(PZGameGridCell* gc1, PZGameGridCell* gc2, PuzzleState nextState) {
    PZGameBoard* b = Board();
    if (!b || !gc1 || !gc2 || !gc1->block || !gc2->block) {
        return;
    }
    // A move that matches ends the refusal of the swap before it.
    if (nextState == PuzzleState::SwapBlocks) {
        HideNoMatchPopup();
    }
    PlaySwapBlocksSound();
    b->OnSwapBlocks(gc1, gc2);
    // The way back isn't reported as a move. The last argument is true for a matching swap and
    // false for one that will be refused.
    if (nextState != PuzzleState::InvalidMove_UndoSwap && onMoveSwap) {
        onMoveSwap(gc1, gc2, nextState == PuzzleState::SwapBlocks);
    }
    // Cells are remembered, not blocks: UndoSwap swaps the same two cells again, and the rules for
    // Rainbow gems look at them.
    swappedGridCells = {Engine::Ref<PZGameGridCell>(gc1), Engine::Ref<PZGameGridCell>(gc2)};
    // Both blocks are read before either one moves, because the first move may already change
    // which block a cell holds.
    PZGameBlock* first = gc1->block.Get();
    PZGameBlock* second = gc2->block.Get();
    b->MoveBlockTo(first, gc2, SWAP_GEM_SPEED);
    b->MoveBlockTo(second, gc1, SWAP_GEM_SPEED);
    SetPuzzleState(nextState, false);
}

void PZGame::UndoSwap() {
    // Swapping the same pair of cells a second time brings both blocks back to where they started.
    SwapBlocks(swappedGridCells[0].Get(), swappedGridCells[1].Get(), PuzzleState::InvalidMove_UndoSwap);
}

// Plays a move that has already been chosen. A null match means that none was found.
void PZGame::PlayMove(std::shared_ptr<GemMatch> gemMatch) {
    if (gemMatch) {
        StartRoutine(SwapBlocksWithAISelectedTween(std::move(gemMatch)));
        return;
    }
    // No move: the board is shuffled and the turn ends.
    if (!ShufflesExhausted()) {
        ++shufflesWithoutMove;
        Shuffle(PuzzleState::None, -1, -1, -1, -1, true, true);
    }
}

// More than a question: once the limit is reached, each call also reports it, through the hook if
// one is set and otherwise in the log. A caller that gets true must not shuffle again.
bool PZGame::ShufflesExhausted() {
    if (shufflesWithoutMove < MAX_SHUFFLES_WITHOUT_MOVE) {
        return false;
    }
    // Shuffling on would keep the board busy for ever without a turn.
    if (onShufflesExhausted) {
        onShufflesExhausted();
    } else {
        Engine::Debug::LogError("DATA ERROR: the classic board has no possible move after " +
                                std::to_string(shufflesWithoutMove) + " shuffles");
    }
    return true;
}

// ---- shuffles and feedback -------------------------------------------------------------------------

bool PZGame::CheckForShuffle() {
    PZGameBoard* b = Board();
    if (!b) {
        return false;
    }
    const bool tutorial = TutorialRuns();
    if (b->AreThereAnyPotentialMatches(tutorial, true, 0, false, false, 3)) {
        // A possible move ends the run of fruitless shuffles, so the limit counts shuffles in a
        // row and not over the whole match.
        shufflesWithoutMove = 0;
        return false;
    }
    if (ShufflesExhausted()) {
        return false;
    }
    ++shufflesWithoutMove;
    // The present state is passed by value as the one to return to, before Shuffle overwrites it
    // with Reshuffling.
    Shuffle(puzzleState, -1, -1, -1, -1, true, true);
    return true;
}

// Routines that are stopped don't reach their own decrements, so the counters are set to zero
// here; otherwise they would go on reporting destructions that no longer run.
void PZGame::StopDestroyRoutines() {
    StopRoutine("DestroyBlockCoroutine");
    StopRoutine("TriggerDirectionalGemCoroutine");
    destroyBlockCount = 0;
    directionalGemCount = 0;
}

// Stops the destructions, enters Reshuffling and has the board shuffle; ShuffleDoneCallback picks
// up from there. Destructions must not run on, as they would hit gems that the shuffle has moved.
void PZGame::Shuffle(PuzzleState nextState, int areaStartColumn, int areaStartRow, int areaWidth, int areaHeight,
                     bool dontCreateMatches, bool ensurePotentialMatch, AbilityState* showStampAbility) {
    StopDestroyRoutines();
    // Set before the board is asked to shuffle, because the callback clears it. Set afterwards, it
    // would stay on if the board finished within the call.
    reshuffling = true;
    SetPuzzleState(PuzzleState::Reshuffling, false);
    nextStateAfterShuffle = nextState;
    if (onShuffle) {
        // The argument tells listeners which kind it is: false here, true from Reshuffle.
        onShuffle(false);
    }
    if (PZGameBoard* b = Board()) {
        b->Shuffle([this] { ShuffleDoneCallback(); }, areaStartColumn, areaStartRow, areaWidth, areaHeight,
                   dontCreateMatches, ensurePotentialMatch, showStampAbility);
    }
}

void PZGame::Reshuffle() {
    StopDestroyRoutines();
    reshuffling = true;
    SetPuzzleState(PuzzleState::Reshuffling, false);
    if (onShuffle) {
        onShuffle(true);
    }
    if (PZGameBoard* b = Board()) {
        b->Reshuffle(true, [this] { ReshuffleDoneCallback(); });
    }
}

void PZGame::ReshuffleDoneCallback() {
    ShuffleDoneCallback();
}

// Both kinds of shuffle end here. Play goes on through WaitForBlocksToDrop, not straight to the
// state noted in nextStateAfterShuffle.
void PZGame::ShuffleDoneCallback() {
    reshuffling = false;
    SetPuzzleState(PuzzleState::WaitForBlocksToDrop, false);
}

namespace {
// A swap at the board's edge would put part of the popup off the screen: it moves in along x.
void KeepNoMatchPopupOnScreen(Engine::GameObject* popup) {
    auto* rect = popup->GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = popup->GetComponentInParent<Engine::Canvas>(true);
    // Measured against the outermost canvas, as a nested one may cover just part of the screen.
    canvas = canvas ? canvas->rootCanvas() : nullptr;
    const Engine::RectTransform* screen = canvas ? canvas->rectTransform() : nullptr;
    if (!rect || !screen) {
        return;
    }
    const auto bounds = screen->GetWorldCorners();
    const auto shown = rect->GetWorldCorners();
    float shift = 0;
    // Corner 0 gives the left edge and corner 2 the right. With the screen's left edge at 0 and
    // the popup's at -30 the shift is +30. One side is corrected at most, so a popup wider than
    // the screen lines up with the left edge.
    if (shown[0].x < bounds[0].x) {
        shift = bounds[0].x - shown[0].x;
    } else if (shown[2].x > bounds[2].x) {
        shift = bounds[2].x - shown[2].x;
    }
    Engine::Vector3 at = popup->transform()->position();
    at.x += shift;
    popup->transform()->SetPosition(at);
}
} // namespace

void PZGame::HideNoMatchPopup() {
    if (Engine::GameObject* popup = noMatchPopup.Get()) {
        Engine::Object::Destroy(popup);
    }
    noMatchPopup = nullptr;
    // The tween belongs to the popup just destroyed, so it is forgotten too and looked up again in
    // the next one.
    noMatchTween = nullptr;
}

// Shows the refusal of a swap between the two swapped cells and shakes the second one. The popup
// is created on first use and reused until HideNoMatchPopup removes it.
void PZGame::ShowNoMatchPopup() {
    PZGameBoard* b = Board();
    PZGameGridCell* first = swappedGridCells[0].Get();
    PZGameGridCell* second = swappedGridCells[1].Get();
    Engine::Transform* parent = noMatchPopupParent ? noMatchPopupParent.Get() : (b ? b->transform() : nullptr);
    if (!noMatchPopup && noMatchPopupPrefab && parent) {
        noMatchPopup = Engine::Instantiate(noMatchPopupPrefab.Get(), parent, false);
    }
    if (Engine::GameObject* popup = noMatchPopup.Get(); popup && first && second) {
        const Engine::Vector3 a = first->transform()->position();
        const Engine::Vector3 c = second->transform()->position();
        Engine::Vector3 at = a + (c - a) * 0.5f;
        // The middle between the cells is limited in board space before it is converted: cells at
        // x = 100 and x = 140 give 120, which becomes 110.
        at.x = std::clamp(at.x, -110.0f, 110.0f);
        // The hook turns the board point into the place where it appears. If there is no hook, or
        // it has no answer, the board point is used as it is.
        const std::optional<Engine::Vector3> shown = boardPointShown ? boardPointShown(at) : std::nullopt;
        popup->transform()->SetPosition(shown ? *shown : at);
        // Must follow SetPosition, as the corners it measures depend on where the popup stands.
        KeepNoMatchPopupOnScreen(popup);
        if (!noMatchTween) {
            noMatchTween = popup->GetComponentInChildren<UITweenController>(true);
        }
        if (UITweenController* tween = noMatchTween.Get()) {
            OrvCore::OrvSoundPlayer::PlayGUISound(noMatchSound, true, false, 1.0f, 20);
            tween->Play(true);
        }
    }
    // The shake doesn't depend on the popup and comes even when no prefab or parent is set.
    if (second) {
        second->Shake();
    }
}

// Shows the chosen move before making it: the gems light up one by one, stay lit for a moment, go
// dark and are swapped. Three gems take 3 x 0.2 + 0.3 = 0.9 seconds. The match must not be null,
// which PlayMove makes sure of.
Engine::Routine PZGame::SwapBlocksWithAISelectedTween(std::shared_ptr<GemMatch> gemMatch) {
    for (const Engine::Ref<PZGameGridCell>& cell : gemMatch->matches) {
        if (PZGameBlock* block = cell ? cell->block.Get() : nullptr) {
            block->PlayAISelectedTween(true);
            co_await Engine::WaitForSeconds{0.2f};
        }
    }
    co_await Engine::WaitForSeconds{0.3f};
    for (const Engine::Ref<PZGameGridCell>& cell : gemMatch->matches) {
        if (PZGameBlock* block = cell ? cell->block.Get() : nullptr) {
            block->PlayAISelectedTween(false);
        }
    }
    // Uses the cells stored in the match, not those of the last swap; if either is missing,
    // SwapBlocks does nothing.
    SwapBlocks(gemMatch->swappedGridCells[0].Get(), gemMatch->swappedGridCells[1].Get(), PuzzleState::SwapBlocks);
}

// Lets the board drop its blocks and, unless silent, has the puzzle wait for them. A silent drop
// leaves the state alone, so its caller has to do any waiting itself.
void PZGame::DropBlocks(bool silent, bool dontSwitchTurns, bool runAsCoroutine, bool spawnAboveBoard) {
    if (PZGameBoard* b = Board()) {
        b->DropBlocks(silent, runAsCoroutine, spawnAboveBoard, spawnAboveBoard);
    }
    if (!silent) {
        if (dontSwitchTurns) {
            // Keeping the turn borrows the flag of the shuffles, so reshuffling can be true
            // without a shuffle under way.
            reshuffling = true;
        }
        SetPuzzleState(PuzzleState::WaitForBlocksToDrop, false);
    }
}

void PZGame::OnBlockDestroyed(PZGameBlock* block, PZGameBlock::DestroyType destroyType, bool silent) {
    if (PZGameBoard* b = Board()) {
        b->OnBlockDestroyed(block, destroyType, silent);
    }
}

GemType PZGame::GetRandomGemType(const std::vector<GemType>& gemTypesToExclude) {
    std::vector<GemType> exclusions;
    for (GemType t : gemTypesToExclude) {
        // None is no colour to be kept out, so callers may pass it for a neighbour without a gem.
        if (t != GemType::None) {
            exclusions.push_back(t);
        }
    }
    const GemData* row = PZGameBoard::ChooseRandomGemData(false, false, false, exclusions);
    // None is returned when the exclusions leave no gem to choose.
    return row ? row->BlockColor : GemType::None;
}

// ---- ability-charge hints ---------------------------------------------------------------------------

bool PZGame::TutorialRuns() const {
    // A value set for tests wins over the tutorial's real state.
    if (tutorialRunsForTests) {
        return *tutorialRunsForTests;
    }
    // "All tutorials complete" is answered by the first-run tutorial's end.
    return TutorialHooks::ControllerPlaced() && !TutorialHooks::IsFTUEComplete();
}

// Collects the colours that the abilities of the team's active players cost, each colour once and
// in the order first met. Abilities without an item or form add nothing.
std::vector<GemType> PZGame::GetAllColorsForAbilityCharge(int teamIndex) const {
    std::vector<GemType> colours;
    const IBattleGame* game = Game();
    for (const PlayerState* player : game ? game->GetActivePlayers(teamIndex) : std::vector<PlayerState*>{}) {
        if (!player) {
            continue;
        }
        for (const std::unique_ptr<AbilityState>& ability : player->AbilitySet) {
            if (ability && ability->Item && ability->Item->Form()) {
                const GemType colour = ability->Item->Form()->CostType();
                if (std::find(colours.begin(), colours.end(), colour) == colours.end()) {
                    colours.push_back(colour);
                }
            }
        }
    }
    return colours;
}

// Notes whether the player's team could make a move that charges one of its abilities; a single
// fitting match among the possible moves is enough. It only ever raises the flag, which
// ProcessTurnCountPotentialMatchForUserTeamAbilityChargeIgnored lowers again.
void PZGame::CheckForPotentialMatchForUserTeamAbilityCharge() {
    const IBattleGame* game = Game();
    const PZGameBoard* b = board.Get();
    if (!game || game->CurrentTeam().Index() != 0 || !b) {
        return;
    }
    const std::vector<GemType> colours = GetAllColorsForAbilityCharge(0);
    for (const PZGameBoard::MatchList& move : b->GetPossibleMatchList()) {
        for (const std::shared_ptr<GemMatch>& match : move) {
            for (GemType colour : colours) {
                if (match->ContainsGemType(colour)) {
                    PotentialMatchForAbility = true;
                    return;
                }
            }
        }
    }
}

// The counterpart for the move really made: if a match now on the board has a needed colour, the
// chance wasn't ignored. It reads the matches where they stand, so it has to run before they are
// destroyed.
void PZGame::CheckPotentialMatchForUserTeamAbilityChargeIgnored() {
    const IBattleGame* game = Game();
    PZGameBoard* b = Board();
    if (!game || game->CurrentTeam().Index() != 0 || !b) {
        return;
    }
    const std::vector<GemType> colours = GetAllColorsForAbilityCharge(0);
    for (const std::shared_ptr<GemMatch>& match : b->FindMatches()) {
        for (GemType colour : colours) {
            if (match->ContainsGemType(colour)) {
                PotentialMatchIgnored = false;
                return;
            }
        }
    }
}

// Closes the turn of team 0. Two turns with a chance left unused bring the count to 2, a fitting
// match sets it back to 0, and a turn that offered no chance leaves it as it is.
void PZGame::ProcessTurnCountPotentialMatchForUserTeamAbilityChargeIgnored() {
    const IBattleGame* game = Game();
    if (!game || game->CurrentTeam().Index() != 0) {
        return;
    }
    if (!PotentialMatchIgnored) {
        wrongMatchTurnCount = 0;
    } else if (PotentialMatchForAbility) {
        ++wrongMatchTurnCount;
    }
    // Both flags go back to their starting values, no chance seen and none taken, so that the next
    // turn's checks begin afresh.
    PotentialMatchForAbility = false;
    PotentialMatchIgnored = true;
}
