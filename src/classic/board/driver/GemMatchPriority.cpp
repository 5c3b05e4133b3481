// The computer's priority of a match: what the match would destroy, scored for the evaluating
// side, and the matches that fall into place after it. The board is simulated on its real cells
// and put back afterwards.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "classic/board/GemModifierDataManager.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/grid/PZGameBoard.h"
#include "core/OrvCoroutineManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Random.h"

namespace {
bool Yield(bool sliced) { return sliced && OrvCore::OrvCoroutineManager::Instance()->ShouldYield(); }

bool ColoursMatch(GemType a, GemType b) {
    return PZGameBlock::DoBlockColorsMatch(a, b, PZGameBlock::BlockColorMatchType::MatchAny);
}

const IBattleGame* Battle() {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}

int SideOf(const PlayerState* player) {
    const OrvCore::PlayerType* type = player ? player->Type() : nullptr;
    return type ? type->Index() : 0;
}

bool IsComputer(int side) {
    return PlayerControlTypeManager::HasInstance() && PlayerControlTypeManager::Instance()->IsCPU(side);
}

// Clears the links between a block and its cell.
void Lift(PZGameBlock* block) {
    if (!block) {
        return;
    }
    if (PZGameGridCell* cell = block->gridCell.Get(); cell && cell->block.Get() == block) {
        cell->block = nullptr;
    }
    block->gridCell = nullptr;
}

std::vector<PZGameBlock*> SubmissionGems(const PZGameBoard& board) {
    std::vector<PZGameBlock*> gems;
    for (int row = 0; row < board.gridHeight; ++row) {
        for (int col = 0; col < board.gridWidth; ++col) {
            const PZGameGridCell* cell = board.GetGridCell(col, row);
            PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (block && block->gemModifier() == GemModifier::Submission) {
                gems.push_back(block);
            }
        }
    }
    return gems;
}

// Puts the board and the record's swapped cells back when the computation ends, also when its
// routine is stopped from outside and its frame destroyed. A computation that only swaps (no
// destruction pending, no look-ahead) is undone by swapping back, without a copy of the board:
// that is most of a search's scoring.
class SimulationGuard {
public:
    SimulationGuard(PZGameBoard* board, GemMatch* match, bool swapOnly)
        : board_(board), match_(match), swapOnly_(swapOnly) {
        if (!swapOnly_) {
            saved_ = board->SaveBlocks();
        }
    }
    SimulationGuard(const SimulationGuard&) = delete;
    SimulationGuard& operator=(const SimulationGuard&) = delete;
    ~SimulationGuard() { Undo(); }
    void Swapped(int col1, int row1, int col2, int row2) {
        swapped_ = true;
        at_ = {col1, row1, col2, row2};
    }
    void Undo() {
        if (done_) {
            return;
        }
        done_ = true;
        if (swapped_ && match_) {
            PZGameBoard::SwapGridCells(*match_, at_[0], at_[1], at_[2], at_[3]);
        }
        if (PZGameBoard* board = board_.Get()) {
            if (!swapOnly_) {
                board->RestoreBlocks(saved_);
            } else if (swapped_) {
                board->SwapBlocks(at_[0], at_[1], at_[2], at_[3]);
            }
        }
    }

private:
    Engine::Ref<PZGameBoard> board_;
    PZGameBoard::SavedBlocks saved_;
    GemMatch* match_ = nullptr;
    bool swapOnly_ = false;
    bool swapped_ = false;
    bool done_ = false;
    std::array<int, 4> at_{};
};

// A scoring that only swaps the match's pair and adds up what its cells destroy: nothing pending
// from earlier matches, no look-ahead, not in submission.
bool SwapOnly(const GemMatch::BlockList* destroyed, int lookaheadLevel, bool inSubmission) {
    return (!destroyed || destroyed->empty()) && lookaheadLevel <= 0 && !inSubmission;
}

// The evaluating side: the player given, else the first active player of the side to move.
const PlayerState* ScoringPlayer(const PlayerState* player) {
    if (!player) {
        if (const IBattleGame* game = Battle()) {
            const std::vector<PlayerState*> active = game->GetActivePlayers(game->CurrentTeam().Index());
            player = active.empty() ? nullptr : active.front();
        }
    }
    return player;
}

// Makes the match's swap on the board and in its record, for the guard to undo.
void SwapPair(GemMatch& match, PZGameBoard& board, SimulationGuard& guard) {
    const PZGameGridCell* s0 = match.swappedGridCells[0].Get();
    const PZGameGridCell* s1 = match.swappedGridCells[1].Get();
    if (s0 && s1) {
        const int c0 = s0->gridColumn, r0 = s0->gridRow, c1 = s1->gridColumn, r1 = s1->gridRow;
        board.SwapBlocks(c0, r0, c1, r1);
        PZGameBoard::SwapGridCells(match, c0, r0, c1, r1);
        guard.Swapped(c0, r0, c1, r1);
    }
}

// The match's own cells scored in their order; a four also takes its whole row or column. It
// can stop before any cell (a routine waiting a frame) and go on from there.
struct OwnCellsScore {
    explicit OwnCellsScore(GemMatch::CellList& cells) : processed(cells) {}
    // False when `sliced` asks for a frame before the next cell: call again after it.
    bool Run(GemMatch& match, const std::vector<Engine::Ref<PZGameGridCell>>& cells, const PlayerState* player,
             GemMatch::BlockList* destroyed, bool pinned, bool inSubmission, bool sliced) {
        for (; next < cells.size(); ++next) {
            const PZGameGridCell* cell = cells[next].Get();
            // A cell waited for is scored whatever its gem became meanwhile.
            if (cell && (resumed || cell->block)) {
                if (!resumed && Yield(sliced)) {
                    resumed = true;
                    return false;
                }
                resumed = false;
                sum += match.CalcGemPriority(player, cell->block.Get(), &processed, destroyed, pinned, inSubmission);
                if (match.origMatchCount == 4 && previous && direction == -1) {
                    if (previous->gridRow == cell->gridRow) {
                        direction = 0;
                        first = cell;
                    } else if (previous->gridColumn == cell->gridColumn) {
                        direction = 1;
                        first = cell;
                    }
                }
            }
            previous = cell;
        }
        if (match.origMatchCount == 4 && first && direction == 0) {
            sum += match.CalcRowPriority(player, first->gridRow, &processed, destroyed, pinned, inSubmission);
        } else if (match.origMatchCount == 4 && first && direction == 1) {
            sum += match.CalcColumnPriority(player, first->gridColumn, &processed, destroyed, pinned, inSubmission);
        }
        return true;
    }

    std::size_t next = 0;
    bool resumed = false;
    const PZGameGridCell* previous = nullptr;
    const PZGameGridCell* first = nullptr;
    int direction = -1;
    int sum = 0;
    GemMatch::CellList& processed;
};

// A five's bonus, unless pinned.
int FiveBonus(const GemMatch& match, const PlayerState* player, bool pinned) {
    if (match.origMatchCount >= 5 && !pinned) {
        return IsComputer(SideOf(player)) ? (player ? player->GetAIFiveMatchPriority() : 0)
                                          : MiscParams::FiveMatchAIPriority();
    }
    return 0;
}

// The start of a scoring at once: the match's destroyed list emptied and sized for it, the player
// that scores; without a board the match scores nothing.
PZGameBoard* StartScoringAtOnce(GemMatch& match, const PlayerState*& player) {
    match.destroyedGems.clear();
    match.destroyedGems.reserve(match.matches.size());
    player = ScoringPlayer(player);
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        match.CachedAIPriority = 0;
    }
    return board;
}

// Whether scoring the match's own cells reads more of the board than the gems in them: a four
// takes its row or column, a gem with a modifier may reach other cells.
bool ReachesPastOwnCells(const GemMatch& match) {
    if (match.origMatchCount == 4) {
        return true;
    }
    for (const Engine::Ref<PZGameGridCell>& ref : match.matches) {
        const PZGameGridCell* cell = ref.Get();
        const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        if (block && block->gemModifier() != GemModifier::None && block->GetGemModifierData()) {
            return true;
        }
    }
    return false;
}

// A swap-only scoring at once, without a routine: the search's scoring of most moves.
void ScoreSwapOnly(GemMatch& match, const PlayerState* player, GemMatch::BlockList* destroyed, bool pinned) {
    PZGameBoard* board = StartScoringAtOnce(match, player);
    if (!board) {
        return;
    }
    const bool reaches = ReachesPastOwnCells(match);
    // Outside a battle and without a fighter no gem deals damage or fills a meter, and gems
    // without modifiers score nothing more: each cell only names its gem once.
    if (!reaches && !player && !destroyed && !Battle()) {
        for (const Engine::Ref<PZGameGridCell>& ref : match.matches) {
            const PZGameGridCell* cell = ref.Get();
            PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (block && std::none_of(match.destroyedGems.begin(), match.destroyedGems.end(),
                                      [block](const Engine::Ref<PZGameBlock>& b) { return b.Get() == block; })) {
                match.destroyedGems.emplace_back(block);
            }
        }
        match.CachedAIPriority = FiveBonus(match, player, pinned);
        return;
    }
    // Scratch list kept between scorings (a scoring at once never starts another). Without a
    // list for the blocks it would destroy, the scoring names them nowhere.
    static thread_local GemMatch::CellList processed;
    processed.clear();
    // Each cell of the record holds the gem it scores whether the pair is swapped or not (the
    // swap moves the board and the record alike); only what reaches past the match's own cells
    // (a four's row or column, a modifier's reach) reads the swapped board.
    std::optional<SimulationGuard> guard;
    if (reaches) {
        guard.emplace(board, &match, true);
        SwapPair(match, *board, *guard);
    }
    OwnCellsScore own(processed);
    own.Run(match, match.matches, player, destroyed, pinned, false, false);
    if (guard) {
        guard->Undo();
    }
    match.CachedAIPriority = own.sum + FiveBonus(match, player, pinned);
}

// ---- pending destruction worked out once per arrangement -------------------------------------------
//
// Destruction pending from earlier matches is taken off, the board drops, and every match that
// falls into place is scored in turn; from the second match on, each scoring first works out the
// destruction the match before it left pending, cascade and all. The same arrangement of blocks
// is met again and again on that way (the number of ways grows with every cycle), and what comes
// of it depends on the arrangement alone: where the blocks end and how many rule draws the
// scorings take. Each arrangement is worked out once per computation and then replayed.

// The block in each cell, by cell index.
using Arrangement = std::vector<PZGameBlock*>;

struct ArrangementHash {
    std::size_t operator()(const Arrangement& a) const {
        std::size_t h = 1469598103934665603ull;
        for (const PZGameBlock* b : a) {
            h = (h ^ std::size_t(reinterpret_cast<std::uintptr_t>(b))) * 1099511628211ull;
        }
        return h;
    }
};

struct Settled {
    // Shared by the arrangements of one cascade: they all end alike.
    std::shared_ptr<const Arrangement> after;
    std::uint64_t draws = 0;
};
} // namespace

// The arrangements worked out by one search (at once or over frames) or one scoring; nested
// scorings share it. Past its budget an arrangement not met before is taken as
// settled (nothing more falls into place), so no board can make a search run without end.
struct GemMatch::PendingRecord {
    static constexpr std::size_t kBudget = 16384;
    std::unordered_map<Arrangement, Settled, ArrangementHash> settled;
    std::size_t workedOut = 0;
    // The board's blocks when the record began: should one be gone or another come (a search
    // spread over frames), what it worked out is forgotten.
    std::vector<Engine::Ref<PZGameBlock>> named;
    std::size_t blockCount = 0;

    void CheckBlocks(const PZGameBoard& board) {
        if (board.Blocks().size() != blockCount ||
            std::any_of(named.begin(), named.end(), [](const Engine::Ref<PZGameBlock>& b) { return !b; })) {
            settled.clear();
            named.clear();
            blockCount = board.Blocks().size();
            for (const Engine::Ref<PZGameBlock>& b : board.Blocks()) {
                if (b) {
                    named.push_back(b);
                }
            }
            for (const Engine::Ref<PZGameGridCell>& cell : board.GetGridCells()) {
                if (const PZGameGridCell* c = cell.Get(); c && c->block) {
                    named.emplace_back(c->block.Get());
                }
            }
        }
    }
};

namespace {
using CascadeRecord = GemMatch::PendingRecord;
// The record of the computation running on each board.
thread_local std::unordered_map<const PZGameBoard*, CascadeRecord*> records;
thread_local std::uint64_t statesWorkedOut = 0;

Arrangement ReadArrangement(const PZGameBoard& board) {
    const auto& cells = board.GetGridCells();
    Arrangement out(cells.size(), nullptr);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (const PZGameGridCell* cell = cells[i].Get()) {
            out[i] = cell->block.Get();
        }
    }
    return out;
}

// Moves the board from one arrangement to another of the same blocks (some of them taken off).
void ApplyArrangement(PZGameBoard& board, const Arrangement& from, const Arrangement& to) {
    const auto& cells = board.GetGridCells();
    for (PZGameBlock* block : from) {
        if (block) {
            block->gridCell = nullptr;
        }
    }
    for (std::size_t i = 0; i < cells.size() && i < to.size(); ++i) {
        if (PZGameGridCell* cell = cells[i].Get()) {
            cell->block = to[i];
            if (to[i]) {
                to[i]->gridCell = cell;
            }
        }
    }
}

void SettlePending(PZGameBoard& board, GemMatch::BlockList& destroyed, GemMatch::BlockList& ignored,
                   const PlayerState* player, bool pinned);

// A match scored at once after the destruction pending before it (not in submission, no
// look-ahead of its own): as its routine would score it with look-ahead 0.
void ScoreAfterPending(GemMatch& match, const PlayerState* player, GemMatch::BlockList& destroyed,
                       GemMatch::BlockList& ignored, bool pinned) {
    PZGameBoard* board = StartScoringAtOnce(match, player);
    if (!board) {
        return;
    }
    SimulationGuard guard(board, &match, false);
    SettlePending(*board, destroyed, ignored, player, pinned);
    SwapPair(match, *board, guard);
    const std::vector<Engine::Ref<PZGameGridCell>> cells = match.matches;
    GemMatch::CellList processed;
    OwnCellsScore own(processed);
    own.Run(match, cells, player, &destroyed, pinned, false, false);
    guard.Undo();
    match.CachedAIPriority = own.sum + FiveBonus(match, player, pinned);
}

// Takes off what is pending, drops, and scores the matches that fall into place, cycle after
// cycle until nothing is pending or nothing falls into place; `destroyed` ends empty.
void SettlePending(PZGameBoard& board, GemMatch::BlockList& destroyed, GemMatch::BlockList& ignored,
                   const PlayerState* player, bool pinned) {
    const GemMatch::PendingWorkScope scope(&board);
    CascadeRecord* record = records[&board];
    record->CheckBlocks(board);
    Engine::RandomStream& rules = PZGameBoard::RuleStream();
    // The arrangements this call works out, each with the draws taken when it was met.
    std::vector<std::pair<Arrangement, std::uint64_t>> open;
    while (!destroyed.empty()) {
        for (const Engine::Ref<PZGameBlock>& b : ignored) {
            Lift(b.Get());
        }
        ignored.clear();
        int lifted = 0;
        for (const Engine::Ref<PZGameBlock>& b : destroyed) {
            if (PZGameBlock* block = b.Get()) {
                Lift(block);
                ++lifted;
            }
        }
        destroyed.clear();
        if (lifted == 0) {
            break;
        }
        GemMatch::DropBlocksNow();
        Arrangement at = ReadArrangement(board);
        if (const auto it = record->settled.find(at); it != record->settled.end()) {
            ApplyArrangement(board, at, *it->second.after);
            rules.Skip(it->second.draws);
            break;
        }
        if (record->workedOut >= CascadeRecord::kBudget) {
            break;
        }
        ++record->workedOut;
        ++statesWorkedOut;
        open.emplace_back(std::move(at), rules.Steps());
        PZGameBoard::MatchList found;
        if (!board.FillListWithMatches(&found, 3, false, 0) || found.empty()) {
            break;
        }
        for (const std::shared_ptr<GemMatch>& match : found) {
            if (match && destroyed.empty()) {
                ScoreSwapOnly(*match, player, &destroyed, pinned);
            } else if (match) {
                ScoreAfterPending(*match, player, destroyed, ignored, pinned);
            }
        }
    }
    if (!open.empty()) {
        const auto after = std::make_shared<const Arrangement>(ReadArrangement(board));
        const std::uint64_t now = rules.Steps();
        for (auto& [at, start] : open) {
            record->settled.emplace(std::move(at), Settled{after, now - start});
        }
    }
}
} // namespace

std::uint64_t GemMatch::PendingArrangementsWorkedOut() { return statesWorkedOut; }

GemMatch::PendingWorkScope::PendingWorkScope(const PZGameBoard* board) : board_(board) {
    if (board && !records[board]) {
        own_ = std::make_unique<PendingRecord>();
        records[board] = own_.get();
    }
}

GemMatch::PendingWorkScope::~PendingWorkScope() {
    if (own_) {
        records.erase(board_);
    }
}

int GemMatch::CacheAIPriority(bool runAsCoroutine, int lookaheadLevel, bool pinned, bool inSubmission, BlockList* ignored,
                              BlockList* destroyed, const PlayerState* player) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        CachedAIPriority = 0;
        return CachedAIPriority;
    }
    if (!runAsCoroutine && SwapOnly(destroyed, lookaheadLevel, inSubmission)) {
        ScoreSwapOnly(*this, player, destroyed, pinned);
        return CachedAIPriority;
    }
    // Run at once, the pending destruction and the look-ahead's matches share what they work out.
    std::optional<PendingWorkScope> shared;
    if (!runAsCoroutine) {
        shared.emplace(board);
    }
    // On the board, not on GemMatch::CoroutineRunner(): the scoring lifts and drops the board's
    // blocks between its frames, so it must end with the board; the registry can outlive it.
    board->StartRoutine(CacheAIPriorityCoroutine(runAsCoroutine, lookaheadLevel, player, ignored, destroyed, pinned,
                                                 inSubmission));
    return CachedAIPriority;
}

Engine::Routine GemMatch::CacheAIPriorityCoroutine(bool runAsCoroutine, int lookaheadLevel, const PlayerState* player,
                                                   BlockList* ignored, BlockList* destroyed, bool pinned,
                                                   bool inSubmission) {
    destroyedGems.clear();
    // At least the match's own gems: grown once, not a gem at a time.
    destroyedGems.reserve(matches.size());
    int p = 0;
    player = ScoringPlayer(player);
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board) {
        CachedAIPriority = 0;
        co_return;
    }
    SimulationGuard guard(board, this, SwapOnly(destroyed, lookaheadLevel, inSubmission));
    // Its pending destruction and its look-ahead's matches share what they work out, also across
    // frames.
    const PendingWorkScope shared(board);
    BlockList ownDestroyed;
    BlockList ownIgnored;
    if (!destroyed) {
        destroyed = &ownDestroyed;
    }
    if (!ignored) {
        ignored = &ownIgnored;
    }
    // Destruction still pending from earlier matches: take those blocks off, drop, and let the
    // matches that fall into place name the blocks they would take in turn. Worked out at once;
    // a routine waits a frame first. (Its nested scorings are never in submission.) A routine
    // does not wait a frame per cycle nor run each nested scoring as a routine of its own: each
    // nested scoring would wait its own frames, so a deep cascade would take the look-ahead a
    // number of frames that grows with every cycle, while the blocks it lifted stay off the
    // board for other code to trip over; settled at once it gives the same score and leaves
    // the board whole before anything else runs.
    if (!destroyed->empty() && (runAsCoroutine || !inSubmission)) {
        if (Yield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
        }
        SettlePending(*board, *destroyed, *ignored, player, pinned);
    }
    // Destruction still pending from earlier matches: take those blocks off, drop, and let the
    // matches that fall into place name the blocks they would take in turn.
    while (!destroyed->empty() && !runAsCoroutine && inSubmission) {
        if (Yield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
        }
        for (const Engine::Ref<PZGameBlock>& b : *ignored) {
            Lift(b.Get());
        }
        ignored->clear();
        int lifted = 0;
        for (const Engine::Ref<PZGameBlock>& b : *destroyed) {
            if (PZGameBlock* block = b.Get()) {
                Lift(block);
                ++lifted;
            }
        }
        destroyed->clear();
        if (lifted == 0) {
            break;
        }
        co_await DropBlocks(runAsCoroutine);
        PZGameBoard::MatchList found;
        if (!board->FillListWithMatches(&found, 3, false, 0) || found.empty()) {
            break;
        }
        for (const std::shared_ptr<GemMatch>& match : found) {
            if (match && !runAsCoroutine && SwapOnly(destroyed, 0, inSubmission)) {
                ScoreSwapOnly(*match, player, destroyed, pinned);
            } else if (match) {
                co_await match->CacheAIPriorityCoroutine(runAsCoroutine, 0, player, ignored, destroyed, pinned,
                                                         runAsCoroutine ? false : inSubmission);
            }
        }
    }
    SwapPair(*this, *board, guard);
    // The match's own cells; a four also takes its whole row or column.
    {
        const std::vector<Engine::Ref<PZGameGridCell>> cells = matches;
        CellList processed;
        OwnCellsScore own(processed);
        while (!own.Run(*this, cells, player, destroyed, pinned, inSubmission, runAsCoroutine)) {
            co_await Engine::NextFrame{};
        }
        p += own.sum;
    }
    if (inSubmission && lookaheadLevel == 0) {
        lookaheadLevel = 1;
    }
    while (lookaheadLevel > 0) {
        for (const Engine::Ref<PZGameBlock>& b : *destroyed) {
            Lift(b.Get());
        }
        destroyed->clear();
        co_await DropBlocks(runAsCoroutine);
        PZGameBoard::MatchList found;
        if (board->FillListWithMatches(&found, 3, false, 0) && !found.empty()) {
            for (const std::shared_ptr<GemMatch>& match : found) {
                if (Yield(runAsCoroutine)) {
                    co_await Engine::NextFrame{};
                }
                if (match && !runAsCoroutine && SwapOnly(destroyed, 0, inSubmission)) {
                    ScoreSwapOnly(*match, player, destroyed, pinned);
                    p += match->CachedAIPriority;
                } else if (match) {
                    co_await match->CacheAIPriorityCoroutine(runAsCoroutine, 0, player, ignored, destroyed, pinned,
                                                             runAsCoroutine ? false : inSubmission);
                    p += match->CachedAIPriority;
                }
            }
            --lookaheadLevel;
        } else {
            lookaheadLevel = 0;
        }
        if (lookaheadLevel == 0 && inSubmission) {
            const std::vector<PZGameBlock*> submission = SubmissionGems(*board);
            const int span = board->gridWidth * board->gridWidth + board->gridHeight * board->gridHeight;
            for (int row = 0; row < board->gridHeight; ++row) {
                for (int col = 0; col < board->gridWidth; ++col) {
                    const PZGameGridCell* cell = board->GetGridCell(col, row);
                    const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
                    if (!block || block->gemModifier() == GemModifier::Submission ||
                        !DoesGemColorMatchSubmissionGems(block->gemType, submission)) {
                        continue;
                    }
                    for (const PZGameBlock* gem : submission) {
                        if (DoesGemColorMatchSubmissionGem(block->gemType, gem)) {
                            p += span - CalcDistSqr(gem, cell);
                        }
                    }
                }
            }
        }
    }
    guard.Undo();
    CachedAIPriority = p + FiveBonus(*this, player, pinned);
}

int GemMatch::CalcGemPriority(const PlayerState* player, PZGameBlock* block, CellList* processed, BlockList* destroyed,
                              bool pinned, bool inSubmission) {
    if (!block) {
        return 0;
    }
    const PZGameGridCell* cell = block->gridCell.Get();
    if (processed) {
        if (cell && std::find(processed->begin(), processed->end(), cell) != processed->end()) {
            return 0;
        }
        if (cell) {
            processed->push_back(cell);
        }
    }
    if (std::none_of(destroyedGems.begin(), destroyedGems.end(),
                     [block](const Engine::Ref<PZGameBlock>& b) { return b.Get() == block; })) {
        destroyedGems.emplace_back(block);
    }
    const int side = SideOf(player);
    if (destroyed && block->WillBeDestroyed(side)) {
        destroyed->emplace_back(block);
    }
    std::vector<PlayerState*> attackers;
    if (const IBattleGame* game = Battle()) {
        attackers = IBattleGameExtensions::GetActiveAttackers(*game, side, game->usingAbilityState());
    } else if (player) {
        attackers.push_back(const_cast<PlayerState*>(player));
    }
    int damage = 0;
    if (block->gemType == GemType::Rainbow) {
        float sum = 0;
        for (GemType t : GetUniqueGemTypes()) {
            if (t == GemType::Rainbow) {
                continue;
            }
            for (const PlayerState* attacker : attackers) {
                sum += PZGameBlock::CalculateDamage(attacker, t, block->GetMultiplier(), 0.0f, GemModifier::None, nullptr);
            }
        }
        damage = int(std::trunc(sum));
    } else {
        for (const PlayerState* attacker : attackers) {
            damage += int(std::trunc(block->CalculateDamage(attacker, nullptr)));
        }
    }
    int score = std::max(damage, 0) + CalcAbilityFillPriority(player, block);
    if (block->gemModifier() != GemModifier::None && block->GetGemModifierData()) {
        score += CalcGemModifierPriority(player, block, block->GetGemModifierData(), processed, destroyed, pinned, inSubmission);
    }
    if (inSubmission && cell) {
        if (const PZGameBoard* board = PZGameBoard::Instance()) {
            static constexpr int kDc[] = {0, 0, -1, 1};
            static constexpr int kDr[] = {-1, 1, 0, 0};
            for (int n = 0; n < 4; ++n) {
                const PZGameGridCell* next = board->GetGridCell(cell->gridColumn + kDc[n], cell->gridRow + kDr[n]);
                const PZGameBlock* other = next ? next->block.Get() : nullptr;
                if (other && other->gemModifier() == GemModifier::Submission) {
                    score += ColoursMatch(other->gemType, block->gemType) ? -100 : 100;
                }
            }
            const int span = board->gridWidth * board->gridWidth + board->gridHeight * board->gridHeight;
            for (const PZGameBlock* gem : SubmissionGems(*board)) {
                if (gem == block) {
                    continue;
                }
                const int near = span - CalcDistSqr(gem, cell);
                score += ColoursMatch(block->gemType, gem->gemType) ? -near : near;
            }
        }
    }
    return score;
}

int GemMatch::CalcGemModifierPriority(const PlayerState* player, PZGameBlock* block, CellList* processed,
                                      BlockList* destroyed, bool pinned, bool inSubmission) {
    return block ? CalcGemModifierPriority(player, block, block->GetGemModifierData(), processed, destroyed, pinned,
                                           inSubmission)
                 : 0;
}

int GemMatch::CalcGemModifierPriority(const PlayerState* player, PZGameBlock* block, const GemModifierData* g,
                                      CellList* processed, BlockList* destroyed, bool pinned, bool inSubmission) {
    if (!g || !block) {
        return 0;
    }
    CellList own;
    if (!processed) {
        processed = &own;
    }
    const int side = SideOf(player);
    const int other = side == 0 ? 1 : 0;
    const bool computer = IsComputer(side);
    int weight = 0;
    if (!pinned) {
        if (g->AffectsPlayer(side, block->ownerPlayerIndex())) {
            weight = computer ? (player ? player->GetAIGemModifierPriority_AffectsSelf(g->gemModifier) : 0)
                              : g->AIPriority_AffectsSelf;
        } else if (g->AffectsPlayer(other, block->ownerPlayerIndex())) {
            weight = computer ? (player ? player->GetAIGemModifierPriority_AffectsOpponent(g->gemModifier) : 0)
                              : g->AIPriority_AffectsOpponent;
        }
    }
    const PZGameGridCell* cell = block->gridCell.Get();
    if (!cell) {
        return weight;
    }
    const int col = cell->gridColumn;
    const int row = cell->gridRow;
    int reach = 0;
    switch (g->gemModifier) {
        case GemModifier::Directional_Horizontal:
            reach = CalcRowPriority(player, row, processed, destroyed, pinned, inSubmission);
            break;
        case GemModifier::Directional_Vertical:
            reach = CalcColumnPriority(player, col, processed, destroyed, pinned, inSubmission);
            break;
        case GemModifier::Directional_Cross:
            reach = CalcColumnPriority(player, col, processed, destroyed, pinned, inSubmission);
            reach += CalcRowPriority(player, row, processed, destroyed, pinned, inSubmission);
            break;
        case GemModifier::Directional_X:
            reach = CalcDiagonalPriority(player, col, row, 1, 1, processed, destroyed, pinned, inSubmission);
            reach += CalcDiagonalPriority(player, col, row, 1, -1, processed, destroyed, pinned, inSubmission);
            reach += CalcDiagonalPriority(player, col, row, -1, 1, processed, destroyed, pinned, inSubmission);
            reach += CalcDiagonalPriority(player, col, row, -1, -1, processed, destroyed, pinned, inSubmission);
            break;
        case GemModifier::Blast:
        case GemModifier::WildBlast:
            if (const PZGameBoard* board = PZGameBoard::Instance()) {
                for (int r = row - 1; r <= row + 1; ++r) {
                    for (int c = col - 1; c <= col + 1; ++c) {
                        if (c < 0 || r < 0 || c >= board->gridWidth || r >= board->gridHeight) {
                            continue;
                        }
                        const PZGameGridCell* at = board->GetGridCell(c, r);
                        if (at && at->block) {
                            reach += CalcGemPriority(player, at->block.Get(), processed, destroyed, pinned, inSubmission);
                        }
                    }
                }
            }
            break;
        default:
            break;
    }
    return weight + reach;
}

int GemMatch::CalcRowPriority(const PlayerState* player, int row, CellList* processed, BlockList* destroyed, bool pinned,
                              bool inSubmission) {
    const PZGameBoard* board = PZGameBoard::Instance();
    int sum = 0;
    for (int col = 0; board && col < board->gridWidth; ++col) {
        const PZGameGridCell* cell = board->GetGridCell(col, row);
        if (cell && cell->block) {
            sum += CalcGemPriority(player, cell->block.Get(), processed, destroyed, pinned, inSubmission);
        }
    }
    return sum;
}

int GemMatch::CalcColumnPriority(const PlayerState* player, int column, CellList* processed, BlockList* destroyed,
                                 bool pinned, bool inSubmission) {
    const PZGameBoard* board = PZGameBoard::Instance();
    int sum = 0;
    for (int row = 0; board && row < board->gridHeight; ++row) {
        const PZGameGridCell* cell = board->GetGridCell(column, row);
        if (cell && cell->block) {
            sum += CalcGemPriority(player, cell->block.Get(), processed, destroyed, pinned, inSubmission);
        }
    }
    return sum;
}

int GemMatch::CalcDiagonalPriority(const PlayerState* player, int col, int row, int col_inc, int row_inc,
                                   CellList* processed, BlockList* destroyed, bool pinned, bool inSubmission) {
    const PZGameBoard* board = PZGameBoard::Instance();
    int sum = 0;
    while (board) {
        col += col_inc;
        row += row_inc;
        if (col < 0 || row < 0 || col >= board->gridWidth || row >= board->gridHeight) {
            break;
        }
        const PZGameGridCell* cell = board->GetGridCell(col, row);
        if (!cell) {
            break;
        }
        if (cell->block) {
            sum += CalcGemPriority(player, cell->block.Get(), processed, destroyed, pinned, inSubmission);
        }
    }
    return sum;
}

// Not CalcTotalAbilityFillAmount: the computer weighs one gem's fill by each ability's ordinal,
// where the total is the whole match's plain fill for one fighter (and draws its own bonuses).
int GemMatch::CalcAbilityFillPriority(const PlayerState* playerState, const PZGameBlock* block) const {
    const IBattleGame* game = Battle();
    if (!block || !game) {
        // Outside a battle nobody's meter is filled.
        return 0;
    }
    const int index = GetMatchIndex(block);
    const std::vector<PlayerState*> team = game->GetActivePlayers(SideOf(playerState));
    float sum = 0;
    for (GemType t : GetUniqueGemTypes()) {
        if (t == GemType::Rainbow) {
            continue;
        }
        const int fill = CalcAbilityFillAmount(index, t);
        if (!ColoursMatch(block->gemType, t)) {
            continue;
        }
        for (const PlayerState* fighter : team) {
            for (const std::unique_ptr<AbilityState>& ability : fighter->AbilitySet) {
                if (ability && ability->IsFilledBy(t)) {
                    sum += std::min(ability->CalcRemainingFillAmount(), float(fill)) * float(ability->AbilityPriorityOrdinal);
                }
            }
        }
    }
    return int(std::trunc(sum));
}

int GemMatch::CalcDistSqr(const PZGameBlock* gem, const PZGameGridCell* gc) {
    const PZGameGridCell* at = gem ? gem->gridCell.Get() : nullptr;
    if (!at || !gc) {
        return 0;
    }
    const int dr = at->gridRow - gc->gridRow;
    const int dc = at->gridColumn - gc->gridColumn;
    return dr * dr + dc * dc;
}

bool GemMatch::DoesGemColorMatchSubmissionGem(GemType gemType, const PZGameBlock* submissionGem) {
    return submissionGem && ColoursMatch(submissionGem->gemType, gemType);
}

bool GemMatch::DoesGemColorMatchSubmissionGems(GemType gemType, const std::vector<PZGameBlock*>& submissionGems) {
    return std::any_of(submissionGems.begin(), submissionGems.end(),
                       [gemType](const PZGameBlock* gem) { return DoesGemColorMatchSubmissionGem(gemType, gem); });
}
