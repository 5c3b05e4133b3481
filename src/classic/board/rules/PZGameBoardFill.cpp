// The board's spawning, opening fill, drops with refills, move orders and data-only swaps.
#include <algorithm>
#include <utility>
#include <cmath>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "ui/tweens/Tweens.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
// Null outside a battle scene, so callers must test the result before they use it.
const IBattleGame* Game() {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}
// Falls back to side 0 when no battle is running, so a spawned gem still gets an owner index.
int SideToMove() {
    const IBattleGame* game = Game();
    return game ? game->CurrentTeam().Index() : 0;
}
// With sliced false the coroutine manager is not even asked, so the loops below run through
// without a frame break of their own.
bool Yield(bool sliced) { return sliced && OrvCore::OrvCoroutineManager::Instance()->ShouldYield(); }
} // namespace

// ---- the weighted choice ---------------------------------------------------------------------------

GemData* PZGameBoard::ChooseRandomGemData(bool colorOnly, bool easyPin, bool ignoreWeights,
                                          const std::vector<GemType>& gemtypestoexclude) {
    if (!GemDataManager::HasInstance()) {
        return nullptr;
    }
    std::vector<GemType> excluded = gemtypestoexclude;
    // Until the tutorial is complete, Loot is kept out of the weighted choice. A Loot gem that
    // comes from a queue or an override does not pass through here and is not held back.
    if (!TutorialHooks::IsFTUEComplete()) {
        excluded.push_back(GemType::Loot);
    }
    const PZGameBoard* board = Instance();
    struct Kept {
        GemData* row;
        int weight;
    };
    std::vector<Kept> kept;
    int sum = 0;
    for (GemData* row : GemDataManager::Instance().GetDatabase()) {
        if (colorOnly && !GemTypeExtensions::IsColoredGem(row->BlockColor)) {
            continue;
        }
        // An easy pin needs a type with at least 3 gems on the board already. Without a board no
        // row can pass, and the choice ends in null.
        if (easyPin && (!board || board->GetBlockCount(row->BlockColor, PZGameBlock::BlockColorMatchType::MatchAll,
                                                       false, -1) < 3)) {
            continue;
        }
        if (std::find(excluded.begin(), excluded.end(), row->BlockColor) != excluded.end()) {
            continue;
        }
        // Flattening touches positive weights only: 60, 30 and 0 become 1, 1 and 0, so a type that
        // is switched off by its weight stays off when weights are ignored.
        const int normal = row->NormalWeight();
        const int weight = ignoreWeights && normal > 0 ? 1 : normal;
        kept.push_back({row, weight});
        sum += weight;
    }
    // Returning here uses up no draw of the rule stream.
    if (kept.empty()) {
        return nullptr;
    }
    // The draw is compared with a running total: for weights 50, 30 and 20 the totals are 50, 80
    // and 100, so r = 60 picks the second row. The max keeps the range from being empty when the
    // sum is 0; the loop then skips the rows without weight and the result is null.
    const int r = RuleStream().Next(0, std::max(sum, 1));
    int total = 0;
    for (const Kept& k : kept) {
        if (k.row->NormalWeight() <= 0) {
            continue;
        }
        total += k.weight;
        if (r < total) {
            return k.row;
        }
    }
    return nullptr;
}

std::optional<std::string> PZGameBoard::ChooseRandomGemID(bool colorOnly, bool easyPin, bool ignoreWeights,
                                                          const std::vector<GemType>& gemtypestoexclude) {
    const GemData* row = ChooseRandomGemData(colorOnly, easyPin, ignoreWeights, gemtypestoexclude);
    return row ? std::optional<std::string>(row->ID()) : std::nullopt;
}

// ---- one block -------------------------------------------------------------------------------------

PZGameBlock* PZGameBoard::SpawnBlock(int col, int row, float x, float y, const std::optional<std::string>& gemIDOverride,
                                     std::optional<GemType> blockColorOverride, bool ignoreWeights) {
    PZGameGridCell* cell = GetGridCell(col, row);
    if (!cell) {
        return nullptr;
    }
    // The gem's source is settled in a fixed order: the caller's ID, the caller's colour, the
    // forced type, the spawn queue, the respawn queue and last the weighted choice. Each later
    // source is looked at only when the earlier ones gave nothing.
    std::optional<std::string> gemID = gemIDOverride;
    const PZGameBlock* prefab = nullptr;
    // A forced type yields to whatever the caller asked for. A negative forceGemTypePlayerIndex
    // applies it to both sides, any other value only while that side is to move.
    if (!gemID && !blockColorOverride && forceGemType != GemType::None &&
        (forceGemTypePlayerIndex < 0 || forceGemTypePlayerIndex == SideToMove())) {
        // The end test runs before the type is used: once it returns true, forcing stops and this
        // very gem already comes from the queues or the weighted choice.
        if (forceGemTypeDoneFunc && forceGemTypeDoneFunc(forceGemTypeDoneFuncParam)) {
            forceGemType = GemType::None;
        } else {
            blockColorOverride = forceGemType;
        }
    }
    if (!gemID && !blockColorOverride) {
        if (!gemSpawnQueue.empty()) {
            // One entry is used up per gem, from the front, and it stays used up even if the spawn
            // fails further down.
            blockColorOverride = gemSpawnQueue.front();
            gemSpawnQueue.erase(gemSpawnQueue.begin());
        } else {
            // Cleared before logging, so the message appears once per raised flag and not for each
            // random gem. FillBoardCoroutine shares the flag.
            if (tellSpawnQueueEnd) {
                tellSpawnQueueEnd = false;
                Engine::Debug::Log("the queued gems are used up: random gems follow");
            }
            for (auto it = blockRespawnQueue.begin(); it != blockRespawnQueue.end(); ++it) {
                // A negative column or row in an entry fits any column or row. An entry for column
                // 3 and row -1 waits for the next spawn somewhere in column 3.
                if ((it->column >= 0 && it->column != col) || (it->row >= 0 && it->row != row)) {
                    continue;
                }
                const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
                // An entry whose prefab name the driver does not know is passed over and stays
                // queued. The erase makes the iterator invalid, so the loop has to end right after
                // it. gemID stays empty on this path, which makes SetupBlock skip its data row
                // part.
                if (const PZGameBlock* known = driver ? driver->GetBlockPrefab(it->prefabName) : nullptr) {
                    prefab = known;
                    blockColorOverride = it->blockColorOverride;
                    blockRespawnQueue.erase(it);
                    break;
                }
            }
        }
    }
    GemDataManager* gems = &GemDataManager::Instance();
    if (gemID) {
        // An unknown ID gives no block at all; it is not replaced by a random gem.
        if (!gems->GetData(*gemID, true) || !gemPrefab) {
            return nullptr;
        }
        prefab = gemPrefab.Get();
    }
    // Reached when neither an ID nor a respawn entry supplied a prefab. The type is turned into an
    // ID first, and a type without a data row leaves the ID empty, so no block is made.
    if (!prefab) {
        if (blockColorOverride) {
            const GemData* rowData = gems->GetDataByGemType(*blockColorOverride);
            gemID = rowData ? std::optional<std::string>(rowData->ID()) : std::nullopt;
        } else {
            gemID = ChooseRandomGemID(false, false, ignoreWeights, {});
        }
        if (gemID) {
            prefab = gemPrefab.Get();
        }
    }
    if (!prefab) {
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(prefab->gameObject(), cell->transform(), false);
    PZGameBlock* block = copy ? copy->GetComponent<PZGameBlock>() : nullptr;
    if (!block) {
        return nullptr;
    }
    // The copy must carry the prefab's own name: QueueBlockRespawn stores the object's name, and a
    // later spawn looks the prefab up by it.
    copy->name = prefab->gameObject()->name;
    // SetupBlock has to come before AttachTweener, which picks the scale spring by the gem type
    // that is set here.
    SetupBlock(block, cell, gemID, {x, y, BLOCK_Z}, blockColorOverride, SideToMove());
    cell->block = block;
    AttachTweener(block);
    return block;
}

void PZGameBoard::SetupBlock(PZGameBlock* block, PZGameGridCell* gridCell, const std::optional<std::string>& gemID,
                             Engine::Vector3 pos, std::optional<GemType> blockColorOverride, int ownerPlayerIndex) {
    if (!block) {
        return;
    }
    PZGame::SetLayerRecursive(block->gameObject(), gameObject()->layer);
    // Type, counter, owner, sprites and the multiplier roll depend on a data row. A block
    // respawned from a prefab has no ID and keeps what its prefab brought along.
    const GemData* row = gemID ? GemDataManager::Instance().GetData(*gemID, true) : nullptr;
    if (row) {
        block->gemType = row->BlockColor;
        block->SetCounter(1);
        block->SetOwnerPlayerIndex(ownerPlayerIndex);
        block->SetupBlockSprites();
        const IBattleGame* game = Game();
        const std::vector<PlayerState*> active = game ? game->GetActivePlayers(game->CurrentTeam().Index())
                                                      : std::vector<PlayerState*>{};
        if (!active.empty() && active.front()) {
            // Drawn for each gem with a data row while there is an active player, even if its
            // chance is 0. Moving the draw behind the chance test would change how many numbers
            // the rule stream hands out, and with them the later results.
            const float v = RuleStream().Range(0.0f, 100.0f);
            // A chance of 0 or less never gives a multiplier, also on a draw of exactly 0.
            if (row->MultipliedChance > 0 && v <= row->MultipliedChance) {
                // The range of the multiplier widens by one every five turns: a TurnCount of 4
                // asks for Next(0, 1), one of 12 for Next(0, 3). The value itself starts at 2.
                // This second draw happens only after a hit.
                const int extra = RuleStream().Next(0, active.front()->TurnCount / 5 + 1);
                block->SetGemModifier(GemModifier::Multiplier, std::any(2 + extra), {}, nullptr, ownerPlayerIndex,
                                      true, true);
            }
        }
    }
    // Runs with or without a data row; for a respawned prefab it is the only type setting made
    // here.
    if (blockColorOverride) {
        block->SetColorOverride(blockColorOverride);
    }
    Engine::Transform* t = block->transform();
    // The block is first put at the spawn point and then sent to its cell, so the fall starts from
    // pos. The parent's own place does not matter, since the world position is written right
    // after.
    t->SetParent(gridCell->transform(), true);
    t->SetPosition(pos);
    block->MoveToGridCell(gridCell);
    const Engine::Vector3 cellPos = gridCell->transform()->position();
    block->FallTo({cellPos.x, cellPos.y});
    AddBlock(block);
}

void PZGameBoard::AttachTweener(PZGameBlock* block) {
    if (!block) {
        return;
    }
    // A block that is set up again drops its old scale controller first, so that two springs do
    // not pull at the same picture.
    if (UITweenController* old = block->scaleTweenController.Get()) {
        Engine::Object::Destroy(old->gameObject());
        block->scaleTweenController = nullptr;
        block->bounceTweenController = nullptr;
    }
    Engine::Image* image = block->blockImage.Get();
    Engine::RectTransform* picture = image ? image->rectTransform() : nullptr;
    // A copy of the template under the block, every tween of it moving the gem's picture.
    const auto copyOf = [&](const Engine::Ref<Engine::GameObject>& source) -> UITweenController* {
        Engine::GameObject* copy = source ? Engine::Instantiate(source.Get(), block->transform(), false) : nullptr;
        if (!copy) {
            return nullptr;
        }
        for (UITweener* tween : copy->GetComponentsInChildren<UITweener>(true)) {
            // The copied tweens still point at the template's target, so each is redirected to
            // this block's picture, and the cached state of a value tween is dropped along with
            // the old target.
            tween->target.Reset(picture);
            if (auto* values = dynamic_cast<UIValueTween<Engine::Vector3>*>(tween)) {
                values->mCached = false;
            }
        }
        return copy->GetComponentInChildren<UITweenController>(true);
    };
    const int index = SharedSpritesHolder::GetGemTypeIndex(block->gemType);
    // A type without an index, or one beyond the list of springs, gets no scale spring here;
    // bounce and shake are attached all the same.
    if (index >= 0 && std::size_t(index) < GemSprings.size()) {
        block->scaleTweenController = copyOf(GemSprings[std::size_t(index)]);
    }
    block->bounceTweenController = copyOf(BounceTween);
    UITweenController* shake = copyOf(ShakeTween);
    block->shakeTweenController = shake;
    if (!shake) {
        return;
    }
    // Set last, because the shake must be given this block's final scale controller as the one to
    // cancel.
    shake->TweenToCancel = block->scaleTweenController;
}

// ---- the opening fill --------------------------------------------------------------------------------

void PZGameBoard::FillBoard(bool makeSureThereAreNoMatches, bool runAsCoroutine, std::function<void()> doneCallback) {
    // The routine runs on the driver when there is one and on the board otherwise. Even an
    // unsliced fill is started as a routine, so a caller that depends on the finished board should
    // use doneCallback.
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    Behaviour* runner = driver ? static_cast<Behaviour*>(driver) : this;
    runner->StartRoutine(FillBoardCoroutine(makeSureThereAreNoMatches, runAsCoroutine, std::move(doneCallback)));
}

// Fills the empty cells, clears opening matches and looks for a possible move, starting over with
// new gems when there is none. Then it applies a forced potential match and lets the blocks fall.
// Without the match check it goes straight from the fill to the last two steps.
Engine::Routine PZGameBoard::FillBoardCoroutine(bool makeSureThereAreNoMatches, bool runAsCoroutine,
                                                std::function<void()> doneCallback) {
    isFillingBoard = true;
    int refills = 0;
    const Engine::Vector3 origin = transform()->position();
    while (true) {
        if (Yield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
        }
        // Each column counts its own spawn rows upwards from just over its top: with a top row of
        // 0 the first block starts at row -1, the next at -2. Blocks of one column therefore do
        // not start on top of each other.
        std::vector<int> spawnRows(static_cast<std::size_t>(gridWidth));
        for (int col = 0; col < gridWidth; ++col) {
            spawnRows[std::size_t(col)] = (std::size_t(col) < topRows.size() ? topRows[std::size_t(col)] : 0) - 1;
        }
        // The bottom row is filled first, so the lowest cell gets the nearest spawn row and a
        // column keeps its order while falling. It also means that queued gems are laid out from
        // the bottom row up, left to right.
        for (int row = gridHeight - 1; row >= 0; --row) {
            for (int col = 0; col < gridWidth; ++col) {
                if (Yield(runAsCoroutine)) {
                    co_await Engine::NextFrame{};
                }
                // Mind the argument order: GetGridCell takes the column first, IsGridCellEmpty the
                // row.
                if (!GetGridCell(col, row) || !IsGridCellEmpty(row, col)) {
                    continue;
                }
                std::optional<std::string> gemID;
                // The queue is read here and handed on as an ID, which makes SpawnBlock skip its
                // forced type and its own queues. A queued type without a data row is used up and
                // replaced by a random gem.
                if (!gemSpawnQueue.empty()) {
                    const GemType queued = gemSpawnQueue.front();
                    gemSpawnQueue.erase(gemSpawnQueue.begin());
                    if (const GemData* rowData = GemDataManager::Instance().GetDataByGemType(queued)) {
                        gemID = rowData->ID();
                    }
                } else if (tellSpawnQueueEnd) {
                    tellSpawnQueueEnd = false;
                    Engine::Debug::Log("the queued gems are used up: random gems follow");
                }
                if (!gemID) {
                    gemID = ChooseRandomGemID(false, false, false, {});
                }
                int& spawnRow = spawnRows[std::size_t(col)];
                PZGameBlock* block = SpawnBlock(col, row, origin.x + GetBlockX(col), origin.y + GetBlockY(spawnRow),
                                                gemID, std::nullopt, false);
                // A sliced fill may last several frames, so its blocks stay hidden until the board
                // is settled and would otherwise be seen changing.
                if (block && runAsCoroutine) {
                    block->gameObject()->SetActive(false);
                    block->SavePosition();
                }
                // Counts on even when the spawn failed, which merely leaves a gap in the column.
                --spawnRow;
            }
        }
        if (!makeSureThereAreNoMatches) {
            break;
        }
        PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
        // Clearing matches can create new ones, so the test is repeated, but at most 100 times to
        // keep an unlucky board from looping on. Without a driver nothing can clear them and the
        // loop is skipped.
        for (int tries = 0; tries < 100 && driver && AreThereAnyMatches(nullptr, true); ++tries) {
            if (Yield(runAsCoroutine)) {
                co_await Engine::NextFrame{};
            }
            driver->DestroyExistingMatches(true, runAsCoroutine, true);
            // Only a sliced run waits: the clearing then goes on over frames, and testing the
            // board before it ends would see a half cleared grid.
            while (runAsCoroutine && PZGame::destroyingExistingMatches) {
                co_await Engine::NextFrame{};
            }
        }
        // The answer comes back in areThereAnyPotentialMatchesResult and the moves found in
        // possibleMatchList, which the forced match below reads.
        co_await AreThereAnyPotentialMatchesCoroutine(false, forcePotentialMatchGemType != GemType::None,
                                                      runAsCoroutine, nullptr, std::nullopt, false, false, 3, nullptr,
                                                      nullptr);
        // A board without a move is thrown away and filled anew, up to ten times (refills 0 to 9).
        // After that the board is kept even without a move, so the routine is sure to end.
        if (!areThereAnyPotentialMatchesResult && refills <= 9) {
            ++refills;
            DestroyBlocks(true);
            continue;
        }
        for (int row = 0; row < gridHeight; ++row) {
            for (int col = 0; col < gridWidth; ++col) {
                PZGameGridCell* cell = GetGridCell(col, row);
                PZGameBlock* block = cell ? cell->block.Get() : nullptr;
                if (!block) {
                    continue;
                }
                block->gameObject()->SetActive(true);
                const float z = block->transform()->position().z;
                // Each block is lifted exactly gridHeight rows above its own cell, whatever spawn
                // row it had. On a board 8 high, row 7 starts at -1 and row 0 at -8, so the gems
                // come down as one sheet.
                block->transform()->SetPosition({origin.x + GetBlockX(col), origin.y + GetBlockY(row - gridHeight), z});
                // A sliced run only notes the position now; its fall is ordered in the last loop,
                // after the gem types are final.
                if (runAsCoroutine) {
                    block->SavePosition();
                } else {
                    const Engine::Vector3 p = cell->transform()->position();
                    block->FallTo({p.x, p.y});
                }
            }
        }
        break;
    }
    // Makes the first move found one of the forced type by exchanging two types over the whole
    // board. As every gem of one type becomes the other and the reverse, equal gems stay equal,
    // and the exchange neither makes nor breaks plain matches.
    if (forcePotentialMatchGemType != GemType::None && !possibleMatchList.empty() && !possibleMatchList.front().empty()) {
        const std::shared_ptr<GemMatch> m = possibleMatchList.front().front();
        forcedPotentialMatch = m;
        const GemType forced = forcePotentialMatchGemType;
        for (int k = 0; k < int(m->gems.size()); ++k) {
            const GemType t = m->GetGemType(k);
            // A Rainbow says nothing about the colour of the match, so the next gem is asked. The
            // first gem of another type decides, and the loop ends with it.
            if (t == GemType::Rainbow) {
                continue;
            }
            if (t == GemType::None || t == forced) {
                break;
            }
            // Walks a copy of the list, so a change to blocks during ChangeGemType cannot upset
            // the loop.
            for (const Engine::Ref<PZGameBlock>& ref : std::vector<Engine::Ref<PZGameBlock>>(blocks)) {
                if (PZGameBlock* b = ref.Get()) {
                    if (b->gemType == t) {
                        b->ChangeGemType(forced);
                    } else if (b->gemType == forced) {
                        b->ChangeGemType(t);
                    }
                }
            }
            break;
        }
    }
    // The wish holds for one fill only and is dropped even if no move was found to carry it out.
    forcePotentialMatchGemType = GemType::None;
    for (int row = 0; row < gridHeight; ++row) {
        for (int col = 0; col < gridWidth; ++col) {
            PZGameGridCell* cell = GetGridCell(col, row);
            PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (!block) {
                continue;
            }
            // A fill without the match check made its blocks inactive too: they are shown here,
            // or they would stay hidden and be left out of the drop test.
            if (!block->gameObject()->activeSelf()) {
                block->gameObject()->SetActive(true);
            }
            // No frame break lies inside this loop, so all the blocks start falling in the same
            // frame.
            if (runAsCoroutine) {
                const Engine::Vector3 p = cell->transform()->position();
                block->FallTo({p.x, p.y});
            }
        }
    }
    ResetHintDelay();
    // Cleared before the callback, so the callback already sees a board that is no longer filling.
    isFillingBoard = false;
    if (doneCallback) {
        doneCallback();
    }
}

// Counts the cells that exist in the visible window, occupied or not, and notes the columns that
// can be refilled from the top. While the board scrolls, the window takes in one more row on the
// side given by scrollDir. With gridHeight 10, hiddenRowCount 2 and no scrolling, i runs from 0 to
// 7.
void PZGameBoard::CountFillableGridCells() {
    fillableGridCellCount = 0;
    topRows.assign(std::size_t(gridWidth), -1);
    const int first = scrollDir < 0 ? -1 : 0;
    const int last = gridHeight - hiddenRowCount + (scrollDir > 0 ? 1 : 0);
    for (int col = 0; col < gridWidth; ++col) {
        bool seen = false;
        for (int i = first; i < last; ++i) {
            if (!GetGridCell(col, topRow + i)) {
                continue;
            }
            ++fillableGridCellCount;
            if (!seen) {
                seen = true;
                // A column gets its top row only when its first cell lies exactly in the window's
                // top row. Otherwise it keeps -1, and DropBlocksCoroutine spawns nothing into it.
                if (i == 0) {
                    topRows[std::size_t(col)] = topRow;
                }
            }
        }
    }
}

void PZGameBoard::ReplaceAlreadyMatchedGems(const std::vector<PZGameBlock*>* relevantBlocks, bool ignoreWeights) {
    // A null list makes each block relevant. With a list, other gems are neither changed nor
    // counted as neighbours, so a run is broken at the first gem outside it.
    const auto relevant = [relevantBlocks](const PZGameBlock* b) {
        return b && (!relevantBlocks || std::find(relevantBlocks->begin(), relevantBlocks->end(), b) != relevantBlocks->end());
    };
    for (int row = topRow; row < gridHeight; ++row) {
        for (int col = 0; col < gridWidth; ++col) {
            PZGameGridCell* cell = GetGridCell(col, row);
            PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (!relevant(block)) {
                continue;
            }
            GemType t = block->gemType;
            // Looking left and up is enough: the walk goes down row by row and left to right, so
            // gems to the right and below get their own turn later. Two fitting neighbours in one
            // direction plus this gem make three. Types are compared as bit masks, so sharing one
            // bit counts as the same.
            const auto mustChange = [&](GemType type) {
                int left = 0;
                for (int c = col - 1; c >= 0; --c) {
                    const PZGameGridCell* n = GetGridCell(c, row);
                    const PZGameBlock* nb = n ? n->block.Get() : nullptr;
                    if (!relevant(nb) || (int(type) & int(nb->gemType)) == 0) {
                        break;
                    }
                    ++left;
                }
                if (left >= 2) {
                    return true;
                }
                int up = 0;
                for (int r = row - 1; r >= 0; --r) {
                    const PZGameGridCell* n = GetGridCell(col, r);
                    const PZGameBlock* nb = n ? n->block.Get() : nullptr;
                    if (!relevant(nb) || (int(type) & int(nb->gemType)) == 0) {
                        break;
                    }
                    ++up;
                }
                return up >= 2;
            };
            std::vector<GemType> exclusions;
            // A rejected type is excluded from the next choice, so the loop cannot try it twice
            // and ends at the latest when the types run out. Each new try takes another draw from
            // the rule stream.
            while (mustChange(t)) {
                exclusions.push_back(t);
                const GemData* choice = ChooseRandomGemData(false, false, ignoreWeights, exclusions);
                if (!choice) {
                    Engine::Debug::LogError("could not replace already matched gems; ran out of gem types");
                    break;
                }
                t = choice->BlockColor;
            }
            // Written at once, so the gems checked after this one already compare themselves with
            // the new type.
            if (t != block->gemType) {
                block->gemType = t;
                block->SetupBlockSprites();
            }
        }
    }
}

// ---- drops -------------------------------------------------------------------------------------------

void PZGameBoard::DropBlocks(bool silent, bool runAsCoroutine, bool hideBlock, bool ignoreWeights) {
    StartRoutine(DropBlocksCoroutine(silent, runAsCoroutine, hideBlock, ignoreWeights, true));
}

// Refills the top cells, then moves blocks down until a whole cycle changes nothing, and finally
// rerolls new gems that already match. Straight falls go before diagonal ones, so a block slides
// sideways only when no block can fall straight any more.
Engine::Routine PZGameBoard::DropBlocksCoroutine(bool silent, bool runAsCoroutine, bool hideBlock, bool ignoreWeights,
                                                 bool fillEmptyGridCells) {
    isDroppingBlocks = true;
    std::vector<PZGameBlock*> newBlocks;
    std::vector<int> spawnRows(static_cast<std::size_t>(gridWidth));
    for (int col = 0; col < gridWidth; ++col) {
        spawnRows[std::size_t(col)] = (std::size_t(col) < topRows.size() ? topRows[std::size_t(col)] : 0) - 1;
    }
    const Engine::Vector3 origin = transform()->position();
    for (int col = 0; col < gridWidth; ++col) {
        if (Yield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
        }
        // A column marked -1 by CountFillableGridCells has no cell to spawn into and is left out.
        const int top = std::size_t(col) < topRows.size() ? topRows[std::size_t(col)] : -1;
        if (fillEmptyGridCells && top >= 0 && IsGridCellEmpty(top, col)) {
            if (Yield(runAsCoroutine)) {
                co_await Engine::NextFrame{};
            }
            if (PZGameBlock* block = SpawnBlock(col, top, origin.x + GetBlockX(col), origin.y + GetBlockY(top - 1),
                                                std::nullopt, std::nullopt, ignoreWeights)) {
                newBlocks.push_back(block);
                if (hideBlock) {
                    block->gameObject()->SetActive(false);
                }
            }
            // The next refill of this column starts one row higher, since row top - 1 is taken by
            // this one.
            --spawnRows[std::size_t(col)];
        }
    }
    // The walk goes from the lowest row up, so a lower block makes room before the one above it is
    // tried. Scrolling adds the row that is coming into view at the bottom or the top.
    const int from = VisibleGridHeight() - (scrollDir > 0 ? 0 : 1);
    const int to = scrollDir < 0 ? -1 : 0;
    bool moved = true;
    while (moved) {
        moved = false;
        for (int sweep = 0; sweep < 3; ++sweep) {
            bool diagonal = false;
            for (int col = 0; col < gridWidth; ++col) {
                for (int i = from; i >= to; --i) {
                    if (Yield(runAsCoroutine)) {
                        co_await Engine::NextFrame{};
                    }
                    // Sweep 0 moves nothing, though a sliced run may still pause in it. Sweep 1
                    // calls DropBlock with pass 0 for straight falls, sweep 2 with pass 1 for
                    // diagonal ones.
                    if (sweep == 0) {
                        continue;
                    }
                    const int row = topRow + i;
                    PZGameGridCell* cell = GetGridCell(col, row);
                    PZGameBlock* block = cell ? cell->block.Get() : nullptr;
                    if (!block) {
                        continue;
                    }
                    int newCol = col;
                    int newRow = row;
                    if (DropBlock(sweep - 1, block, col, row, newCol, newRow, spawnRows[std::size_t(col)],
                                  fillEmptyGridCells, hideBlock, newBlocks)) {
                        moved = true;
                        // A silent drop shows no fall: the block is put at its end at once.
                        if (silent) {
                            block->FinishFalling();
                        }
                        if (sweep == 2) {
                            diagonal = true;
                        }
                    }
                }
            }
            if (diagonal) {
                // A diagonal move opens new straight drops: the cycle starts again from sweep 1.
                sweep = 0;
            }
        }
    }
    // Old gems are not in the list, so a new gem that matches old ones is kept and can start a
    // cascade; only runs made up wholly of new gems are broken up.
    ReplaceAlreadyMatchedGems(&newBlocks, ignoreWeights);
    // Cleared after the reroll, so IsDoneDroppingBlocks cannot report an end while gem types may
    // still change.
    isDroppingBlocks = false;
    // A forced pin type that is set gets a new random type after each drop; None stays None.
    if (forcePinGemType != GemType::None) {
        forcePinGemType = PZGame::GetRandomGemType({});
    }
    if (forceBreakPinGemType != GemType::None) {
        forceBreakPinGemType = PZGame::GetRandomGemType({});
    }
}

// The pass decides which ways are open: 0 looks straight down only, 1 only diagonally, 2 and above
// straight first and then diagonally. The out parameters are written only when true is returned.
bool PZGameBoard::GetEmptyGridCellBelow(int pass, const PZGameBlock*, int row, int col, int& retRow, int& retCol) const {
    const int below = row + 1;
    // Rows outside the visible window are closed to falling blocks, save one extra row at the
    // bottom while scrollDir is positive. With topRow 0, gridHeight 10 and hiddenRowCount 2, row 7
    // is the last one to land in.
    if (below < topRow || below >= topRow + gridHeight - hiddenRowCount + (scrollDir > 0 ? 1 : 0)) {
        return false;
    }
    if (pass != 1 && IsGridCellEmpty(below, col)) {
        retRow = below;
        retCol = col;
        return true;
    }
    if (pass == 0) {
        return false;
    }
    // Left is tried before right, so a block with both sides free goes left.
    for (int side : {col - 1, col + 1}) {
        if (IsGridCellEmpty(below, side)) {
            retRow = below;
            retCol = side;
            return true;
        }
    }
    return false;
}

// Drops a single block as far as it goes, straight or diagonally, without refilling behind it.
// spawnRows needs an entry for col, though without a refill its value is not changed.
bool PZGameBoard::DropBlock(int col, int row, std::vector<int>& spawnRows, bool hideBlock) {
    PZGameGridCell* cell = GetGridCell(col, row);
    if (!cell) {
        return false;
    }
    std::vector<PZGameBlock*> none;
    int newCol = col;
    int newRow = row;
    return DropBlock(2, cell->block.Get(), col, row, newCol, newRow, spawnRows[std::size_t(col)], false, hideBlock, none);
}

// Moves the block cell by cell until the pass finds no further way, then settles it in the last
// cell reached. newCol and newRow are set only if it moved. spawnRow is the caller's counter for
// the starting column and is counted on by each refill.
bool PZGameBoard::DropBlock(int pass, PZGameBlock* block, int col, int row, int& newCol, int& newRow, int& spawnRow,
                            bool spawnNewBlock, bool hideBlock, std::vector<PZGameBlock*>& newBlocks) {
    if (!block) {
        return false;
    }
    const int top = std::size_t(col) < topRows.size() ? topRows[std::size_t(col)] : -1;
    std::vector<int> leaving;
    int atRow = row;
    int atCol = col;
    PZGameGridCell* reached = nullptr;
    while (true) {
        int nextRow = 0;
        int nextCol = 0;
        if (!GetEmptyGridCellBelow(pass, block, atRow, atCol, nextRow, nextCol)) {
            break;
        }
        PZGameGridCell* next = GetGridCell(nextCol, nextRow);
        const Engine::Vector3 p = next->transform()->position();
        block->FallTo({p.x, p.y});
        // The test uses the starting row, so for a block from the top of its column the whole path
        // is noted, the starting cell included. These are the cells to refill behind it.
        if (row == top) {
            leaving.push_back(GetGridCellIndex(atCol, atRow));
        }
        // The cell is the block's from now on, so the next step looks past it.
        if (PZGameGridCell* from = GetGridCell(atCol, atRow); from && from->block.Get() == block) {
            from->block = nullptr;
        }
        next->block = block;
        reached = next;
        atRow = nextRow;
        atCol = nextCol;
        // A pass above 2 stops after a single step.
        if (pass > 2) {
            break;
        }
    }
    if (!reached) {
        return false;
    }
    // The link was set only to keep the search right; it is taken back so that MoveToGridCell
    // finds the cell empty.
    reached->block = nullptr;
    block->MoveToGridCell(reached);
    newCol = reached->gridColumn;
    newRow = reached->gridRow;
    if (spawnNewBlock) {
        const Engine::Vector3 origin = transform()->position();
        // Refills backwards along the path: a block that fell from row 0 to row 3 left rows 0, 1
        // and 2, and row 2 is filled first with the nearest spawn row. The index is split by the
        // width: with 7 columns, 16 is column 2 in row 2. New gems enter above the starting column
        // even if the path turned aside.
        for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
            if (PZGameBlock* spawned = SpawnBlock(*it % gridWidth, *it / gridWidth, origin.x + GetBlockX(col),
                                                  origin.y + GetBlockY(spawnRow), std::nullopt, std::nullopt, false)) {
                newBlocks.push_back(spawned);
                if (hideBlock) {
                    spawned->gameObject()->SetActive(false);
                }
            }
            --spawnRow;
        }
    }
    return true;
}

// A missing or inactive cell counts as not empty, so nothing falls or is spawned into a hole in
// the board. Takes the row first.
bool PZGameBoard::IsGridCellEmpty(int row, int col) const {
    const PZGameGridCell* cell = GetGridCell(col, row);
    return cell && cell->gameObject()->activeInHierarchy() && !cell->block;
}

bool PZGameBoard::IsDoneDroppingBlocks() const {
    if (isDroppingBlocks) {
        return false;
    }
    for (const Engine::Ref<PZGameBlock>& ref : blocks) {
        const PZGameBlock* b = ref.Get();
        // Hidden blocks are not waited for, so a block made inactive by hideBlock cannot hold up
        // the end of a drop.
        if (b && b->gameObject()->activeInHierarchy() && b->IsDropping()) {
            return false;
        }
    }
    return true;
}

// Also tidies the list: blocks that are gone or have arrived are removed during the question. It
// walks backwards so that an erase does not shift the entries still to be looked at.
bool PZGameBoard::IsDoneMovingBlocks() {
    for (std::size_t i = movingBlocks.size(); i-- > 0;) {
        const PZGameBlock* b = movingBlocks[i].Get();
        if (!b || !b->IsMoving()) {
            BeforeBlockListChange(movingBlocks);
            movingBlocks.erase(movingBlocks.begin() + std::ptrdiff_t(i));
        }
    }
    return movingBlocks.empty();
}

// ---- move orders and data-only swaps ---------------------------------------------------------------

void PZGameBoard::MoveBlockTo(PZGameBlock* block, PZGameGridCell* gc, float speed) {
    if (!block || !gc) {
        return;
    }
    // Cell and block are linked at once, long before the picture arrives, so the rules already see
    // the new place. The cell the block came from is not touched here.
    gc->block = block;
    block->gridCell = gc;
    block->transform()->SetParent(gc->transform(), true);
    const Engine::Vector3 p = gc->transform()->position();
    block->MoveTo({p.x, p.y}, speed);
    // BeforeBlockListChange has to come before a change to movingBlocks, as it does at each place
    // here that adds or erases.
    BeforeBlockListChange(movingBlocks);
    movingBlocks.emplace_back(block);
}

// Exchanges two cells' blocks together with their pictures. One of the cells may be empty; then a
// single block changes place.
void PZGameBoard::SwapBlocks(PZGameGridCell* gridCell1, PZGameGridCell* gridCell2, bool instant) {
    if (!gridCell1 || !gridCell2 || gridCell1 == gridCell2) {
        return;
    }
    PZGameBlock* b1 = gridCell1->block.Get();
    PZGameBlock* b2 = gridCell2->block.Get();
    gridCell1->block = b2;
    gridCell2->block = b1;
    const auto send = [&](PZGameBlock* b, PZGameGridCell* to) {
        if (!b) {
            return;
        }
        b->gridCell = to;
        b->transform()->SetParent(to->transform(), true);
        const Engine::Vector3 p = to->transform()->position();
        // An instant swap passes -1 and stays out of movingBlocks, so IsDoneMovingBlocks does not
        // wait for it. An animated one passes 0.16 and is tracked until it has arrived.
        b->MoveTo({p.x, p.y}, instant ? -1.0f : 0.16f);
        if (!instant) {
            BeforeBlockListChange(movingBlocks);
            movingBlocks.emplace_back(b);
        }
    };
    send(b1, gridCell2);
    send(b2, gridCell1);
}

void PZGameBoard::SwapBlocks(int col1, int row1, int col2, int row2) {
    PZGameGridCell* a = GetGridCell(col1, row1);
    PZGameGridCell* b = GetGridCell(col2, row2);
    if (!a || !b) {
        return;
    }
    // Only the links change and no picture moves, so a move can be tried out on the grid. Calling
    // it again with the same cells puts the links back.
    std::swap(a->block, b->block);
    PZGameBlock* inA = a->block.Get();
    PZGameBlock* inB = b->block.Get();
    // Two gems that pointed back to their cells trade their links (the search swaps and swaps
    // back many times; no new handles).
    if (inA && inB && inA != inB && inA->gridCell.Get() == b && inB->gridCell.Get() == a) {
        std::swap(inA->gridCell, inB->gridCell);
        return;
    }
    // Covers the remaining cases, such as one empty cell: the gem that is there gets its link set
    // directly.
    if (inA) {
        inA->gridCell = a;
    }
    if (inB) {
        inB->gridCell = b;
    }
}

void PZGameBoard::SwapGridCells(GemMatch& info, int col1, int row1, int col2, int row2) {
    const PZGameBoard* board = Instance();
    if (!board) {
        return;
    }
    PZGameGridCell* first = board->GetGridCell(col1, row1);
    PZGameGridCell* second = board->GetGridCell(col2, row2);
    // Exchanges the two cells inside the match, so that it names the places its gems have after
    // the swap. The cells are told apart by column and row, and the else keeps an entry just
    // replaced from being turned back.
    for (Engine::Ref<PZGameGridCell>& cell : info.matches) {
        const PZGameGridCell* c = cell.Get();
        if (c && c->gridColumn == col1 && c->gridRow == row1) {
            cell = second;
        } else if (c && c->gridColumn == col2 && c->gridRow == row2) {
            cell = first;
        }
    }
}

void PZGameBoard::SwapGridCells(MatchList* matchList, int col1, int row1, int col2, int row2) {
    if (!matchList) {
        return;
    }
    // The list may be null, but its entries may not, since each is dereferenced.
    for (const std::shared_ptr<GemMatch>& match : *matchList) {
        SwapGridCells(*match, col1, row1, col2, row2);
    }
}

void PZGameBoard::BlockReachedDestination(PZGameBlock* block) {
    if (!block) {
        return;
    }
    // Taken off the board's books before the object is destroyed, so the board does not keep a
    // block that is going away.
    RemoveBlock(block);
    Engine::Object::Destroy(block->gameObject());
}

void PZGameBoard::QueueBlockRespawn(PZGameBlock* block, int respawnInTurns, std::optional<GemType> blockColorOverride,
                                    int col, int row) {
    // A negative respawnInTurns queues nothing. The entry holds the object's name, by which
    // SpawnBlock finds the prefab again, and a negative col or row leaves that coordinate open.
    if (block && respawnInTurns >= 0) {
        blockRespawnQueue.push_back({block->gameObject()->name, blockColorOverride, col, row});
    }
}

void PZGameBoard::QueueBlockRespawn(const std::string&, int respawnInTurns, std::optional<GemType> blockColorOverride,
                                    int col, int row) {
    // The gem prefab stands in as the block, so the entry carries its name; without a prefab
    // nothing is queued.
    if (gemPrefab) {
        QueueBlockRespawn(gemPrefab.Get(), respawnInTurns, blockColorOverride, col, row);
    }
}
