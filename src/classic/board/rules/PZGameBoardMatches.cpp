// The board's match rules, the search for moves with its look-ahead over cascades, the hints and
// the board queries.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/GemMatchRefill.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "core/OrvCoroutineManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/util/Random.h"
#include "session/tutorial/TutorialHooks.h"

namespace {
bool Yield(bool sliced) { return sliced && OrvCore::OrvCoroutineManager::Instance()->ShouldYield(); }

bool Shares(GemType a, GemType b) { return (int(a) & int(b)) != 0; }

void StableSortByPriority(PZGameBoard::MatchList& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return PZGameBoard::CompareMatchWeights(*a, *b) < 0;
    });
}

// The longest run FindRun can give.
constexpr int kLongestRun = std::max(PZGameBoard::MAX_GRID_WIDTH, PZGameBoard::MAX_GRID_HEIGHT);

// GetGridCell without the call: the runs below step through cells one at a time.
inline PZGameGridCell* CellAt(const PZGameBoard& board, int col, int row) {
    const auto& cells = board.GetGridCells();
    const std::size_t index = std::size_t(board.GetGridCellIndex(col, row));
    return index < cells.size() ? cells[index].Get() : nullptr;
}

// The length of the run FindRun gives from the cell in that direction, without building it.
int RunLength(const PZGameBoard& board, const PZGameGridCell* start, PZGameBoard::MatchDirection dir) {
    if (!start || !start->block) {
        return 0;
    }
    GemType t = start->block->gemType;
    const int dc = dir == PZGameBoard::MatchDirection::Horizontal ? 1 : 0;
    const int dr = dir == PZGameBoard::MatchDirection::Vertical ? 1 : 0;
    int length = 1;
    for (int step : {1, -1}) {
        int col = start->gridColumn + dc * step;
        int row = start->gridRow + dr * step;
        while (col >= 0 && col < board.gridWidth && row >= 0 && row < board.gridHeight) {
            const PZGameGridCell* cell = CellAt(board, col, row);
            const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (!block || !Shares(block->gemType, t)) {
                break;
            }
            ++length;
            if (t == GemType::Rainbow) {
                t = block->gemType;
            }
            col += dc * step;
            row += dr * step;
        }
    }
    return length;
}

// After a swap on a board that held no line in the rows searched, when the swapped rows and
// columns hold single colours only (no rainbow, no type of several bits), a cell of them starts a
// run of three or more only inside the stretch of one colour through a swapped cell: a stretch
// that holds no swapped cell was there before the swap (the swap keeps those lines' colours).
// Lists those cells (index col + row * width, in reading order, each once); false when a rainbow
// or a type of several bits lies on those lines, and every cell's runs are measured.
bool MarkStretchesThroughSwap(const PZGameBoard& board, const std::array<int, 4>& swapped, std::vector<int>& marks) {
    const int width = board.gridWidth, height = board.gridHeight;
    const auto type = [&board](int col, int row) {
        const PZGameGridCell* cell = CellAt(board, col, row);
        const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
        return block ? block->gemType : GemType::None;
    };
    const auto single = [](GemType t) { return (int(t) & (int(t) - 1)) == 0; };
    for (int i : {0, 2}) {
        const int col = swapped[std::size_t(i)];
        const int row = swapped[std::size_t(i + 1)];
        for (int c = 0; row >= 0 && row < height && c < width; ++c) {
            if (!single(type(c, row))) {
                return false;
            }
        }
        for (int r = 0; col >= 0 && col < width && r < height; ++r) {
            if (!single(type(col, r))) {
                return false;
            }
        }
    }
    marks.clear();
    for (int i : {0, 2}) {
        const int col = swapped[std::size_t(i)];
        const int row = swapped[std::size_t(i + 1)];
        if (col < 0 || col >= width || row < 0 || row >= height) {
            continue;
        }
        const GemType t = type(col, row);
        if (t == GemType::None) {
            continue;
        }
        int left = col, right = col, top = row, bottom = row;
        while (left > 0 && type(left - 1, row) == t) {
            --left;
        }
        while (right + 1 < width && type(right + 1, row) == t) {
            ++right;
        }
        while (top > 0 && type(col, top - 1) == t) {
            --top;
        }
        while (bottom + 1 < height && type(col, bottom + 1) == t) {
            ++bottom;
        }
        if (right - left + 1 >= 3) {
            for (int c = left; c <= right; ++c) {
                marks.push_back(c + row * width);
            }
        }
        if (bottom - top + 1 >= 3) {
            for (int r = top; r <= bottom; ++r) {
                marks.push_back(col + r * width);
            }
        }
    }
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    return true;
}

// The board's gem types on a plain array (None where a cell or its block is missing), so that a
// trial swap that makes no line is told apart without touching the cells. RunLength's rule, on
// the array: the same answer for every cell.
class PlainTypes {
public:
    void Read(const PZGameBoard& board) {
        width_ = board.gridWidth;
        height_ = board.gridHeight;
        types_.assign(std::size_t(width_ * height_), GemType::None);
        paddedWidth_ = width_ + 2 * kPad;
        padded_.assign(std::size_t(paddedWidth_ * (height_ + 2 * kPad)), GemType::None);
        singleColours_ = true;
        for (int row = 0; row < height_; ++row) {
            for (int col = 0; col < width_; ++col) {
                const PZGameGridCell* cell = CellAt(board, col, row);
                const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
                const GemType type = block ? block->gemType : GemType::None;
                types_[std::size_t(col + row * width_)] = type;
                padded_[std::size_t(col + kPad + (row + kPad) * paddedWidth_)] = type;
                singleColours_ = singleColours_ && (int(type) & (int(type) - 1)) == 0;
            }
        }
    }
    // Whether FillListWithMatches finds a match of three on the board as read: a cell of a searched
    // row in a run of three or more across or down.
    bool AnyLine(const PZGameBoard& board) const {
        const int first = std::max(board.topRow, 0);
        const int last = std::min(height_, board.topRow + board.gridHeight - board.hiddenRowCount);
        if (LineReadsBorderedOnly(board)) {
            // Single colours, every row searched: three of one type in a row across or down.
            const std::size_t w = std::size_t(paddedWidth_);
            for (int row = 0; row < height_; ++row) {
                for (int col = 0; col < width_; ++col) {
                    const std::size_t at = Padded(col, row);
                    const GemType t = padded_[at];
                    if (t != GemType::None && ((padded_[at + 1] == t && padded_[at + 2] == t) ||
                                               (padded_[at + w] == t && padded_[at + 2 * w] == t))) {
                        return true;
                    }
                }
            }
            return false;
        }
        for (int row = first; row < last; ++row) {
            for (int col = 0; col < width_; ++col) {
                if (Run(col, row, 1, 0) >= 3 || Run(col, row, 0, 1) >= 3) {
                    return true;
                }
            }
        }
        return false;
    }
    void Swap(int col1, int row1, int col2, int row2) {
        SwapTypes(col1, row1, col2, row2);
        SwapBordered(col1, row1, col2, row2);
    }
    void SwapTypes(int col1, int row1, int col2, int row2) {
        std::swap(types_[std::size_t(col1 + row1 * width_)], types_[std::size_t(col2 + row2 * width_)]);
    }
    void SwapBordered(int col1, int row1, int col2, int row2) {
        std::swap(padded_[Padded(col1, row1)], padded_[Padded(col2, row2)]);
    }
    // Whether LineAfterSwap reads the bordered copy alone (so a trial swap for it need not touch
    // the plain one).
    bool LineReadsBorderedOnly(const PZGameBoard& board) const {
        const int last = std::min(height_, board.topRow + board.gridHeight - board.hiddenRowCount);
        return singleColours_ && board.topRow == 0 && last == height_;
    }
    // Whether FillListWithMatchesAfterSwap finds a match of three after the swap of those cells:
    // a run of three or more along a swapped row from a cell of it, or down a swapped column, in
    // the rows it searches.
    bool LineAfterSwap(const PZGameBoard& board, const std::array<int, 4>& swapped) const {
        const int first = board.topRow;
        const int last = std::min(height_, board.topRow + board.gridHeight - board.hiddenRowCount);
        if (singleColours_ && first == 0 && last == height_) {
            return LineNearSwapped(swapped);
        }
        if (singleColours_) {
            return LineThroughSwapped(first, last, swapped);
        }
        for (int row : {swapped[1], swapped[3]}) {
            if (row < first || row >= last) {
                continue;
            }
            for (int col = 0; col < width_; ++col) {
                if (Run(col, row, 1, 0) >= 3) {
                    return true;
                }
            }
        }
        for (int col : {swapped[0], swapped[2]}) {
            for (int row = std::max(first, 0); row < last; ++row) {
                if (Run(col, row, 0, 1) >= 3) {
                    return true;
                }
            }
        }
        return false;
    }

    bool SingleColours() const { return singleColours_; }

    // Which trials make a line (LineAfterSwap) where the line test reads the bordered copy
    // alone, for a search at once on this board: bit n of a cell's mask for the swap with its
    // neighbour n (across onwards, across back, down, up), set only between two cells whose gems
    // may move. Each pair is tested once.
    void LinesOfTrials(const char* movable, unsigned char* masks) {
        std::fill(masks, masks + width_ * height_, 0);
        for (int row = 0; row < height_; ++row) {
            for (int col = 0; col < width_; ++col) {
                const int from = col + row * width_;
                if (!movable[from]) {
                    continue;
                }
                const std::size_t at = Padded(col, row);
                if (col + 1 < width_ && movable[from + 1] && LineAfterPairSwap(at, 1)) {
                    masks[from] |= 1;
                    masks[from + 1] |= 2;
                }
                if (row + 1 < height_ && movable[from + width_] && LineAfterPairSwap(at, std::size_t(paddedWidth_))) {
                    masks[from] |= 4;
                    masks[from + width_] |= 8;
                }
            }
        }
    }


    // FillListWithMatchesAfterSwap's matches on the array as swapped (single colours only, every
    // row read when the board was), found from the same cells in the same order and each cell
    // joined in the order FindMatch joins them: their cells appended to `cells`, each match's
    // cell count to `counts`. The number of matches is returned.
    int MatchesAfterSwap(const PZGameBoard& board, const std::array<int, 4>& swapped, std::vector<int>& cells,
                         std::vector<int>& counts) {
        // MarkStretchesThroughSwap on the array.
        marks_.clear();
        for (int i : {0, 2}) {
            const int col = swapped[std::size_t(i)];
            const int row = swapped[std::size_t(i + 1)];
            if (col < 0 || col >= width_ || row < 0 || row >= height_) {
                continue;
            }
            const GemType t = At(col, row);
            if (t == GemType::None) {
                continue;
            }
            int left = col, right = col, top = row, bottom = row;
            while (left > 0 && At(left - 1, row) == t) {
                --left;
            }
            while (right + 1 < width_ && At(right + 1, row) == t) {
                ++right;
            }
            while (top > 0 && At(col, top - 1) == t) {
                --top;
            }
            while (bottom + 1 < height_ && At(col, bottom + 1) == t) {
                ++bottom;
            }
            if (right - left + 1 >= 3) {
                for (int c = left; c <= right; ++c) {
                    marks_.push_back(c + row * width_);
                }
            }
            if (bottom - top + 1 >= 3) {
                for (int r = top; r <= bottom; ++r) {
                    marks_.push_back(col + r * width_);
                }
            }
        }
        std::sort(marks_.begin(), marks_.end());
        marks_.erase(std::unique(marks_.begin(), marks_.end()), marks_.end());
        const int first = board.topRow, last = board.topRow + board.gridHeight - board.hiddenRowCount;
        const std::size_t start = cells.size();
        int found = 0;
        for (int index : marks_) {
            const int row = index / width_;
            if (row < first || row >= last ||
                std::find(cells.begin() + std::ptrdiff_t(start), cells.end(), index) != cells.end()) {
                continue;
            }
            // FindMatch: the runs across and down from the cell, and from every cell they join.
            connecting_.clear();
            if (!StraightRun(index)) {
                NextStamp();
                processed_[std::size_t(index)] = stamp_;
                Connect(index, 1, 0);
                Connect(index, 0, 1);
            }
            if (connecting_.empty()) {
                continue;
            }
            cells.insert(cells.end(), connecting_.begin(), connecting_.end());
            counts.push_back(int(connecting_.size()));
            ++found;
        }
        return found;
    }

private:
    // FindMatch's answer when the cell starts a run of three or more in one direction only and
    // no cell of that run lies in a run of three or more across it: the run as RunAt gives it
    // (every cell it joins from there gives the same run again, shorter than the longest).
    // False when the cells join otherwise.
    bool StraightRun(int index) {
        std::array<int, kLongestRun> across, down;
        const int acrossLength = RunAt(index, 1, 0, across.data());
        const int downLength = RunAt(index, 0, 1, down.data());
        if ((acrossLength >= 3) == (downLength >= 3)) {
            return false;
        }
        const bool isAcross = acrossLength >= 3;
        const int* run = isAcross ? across.data() : down.data();
        const int length = isAcross ? acrossLength : downLength;
        if (length >= kLongestRun) {
            return false;
        }
        // Across the run: two of the four cells beside a cell, on the line through it.
        const std::size_t step = isAcross ? std::size_t(paddedWidth_) : 1;
        for (int i = 0; i < length; ++i) {
            const int cell = run[i];
            const std::size_t at = Padded(cell % width_, cell / width_);
            const GemType t = padded_[at];
            const int before1 = int(padded_[at - step] == t), before2 = before1 & int(padded_[at - 2 * step] == t);
            const int after1 = int(padded_[at + step] == t), after2 = after1 & int(padded_[at + 2 * step] == t);
            if (before1 + before2 + after1 + after2 >= 2) {
                return false;
            }
        }
        connecting_.assign(run, run + length);
        return true;
    }

    // FindConnectingBlocks on the array (a match of three or more).
    // On single colours every cell it reaches has the starting cell's type, so the type test
    // always passes; which cells are joined and processed is kept by stamps.
    void Connect(int index, int dc, int dr) {
        std::array<int, kLongestRun> run;
        const int length = RunAt(index, dc, dr, run.data());
        if (length < 3) {
            return;
        }
        for (int i = 0; i < length; ++i) {
            const std::size_t cell = std::size_t(run[std::size_t(i)]);
            if (joined_[cell] != stamp_) {
                joined_[cell] = stamp_;
                connecting_.push_back(int(cell));
            }
        }
        for (int i = 0; i < length; ++i) {
            const std::size_t cell = std::size_t(run[std::size_t(i)]);
            if (processed_[cell] == stamp_) {
                continue;
            }
            processed_[cell] = stamp_;
            Connect(int(cell), 1, 0);
            Connect(int(cell), 0, 1);
        }
    }
    void NextStamp() {
        if (joined_.size() != types_.size()) {
            joined_.assign(types_.size(), 0);
            processed_.assign(types_.size(), 0);
            stamp_ = 0;
        }
        if (++stamp_ == 0) {
            // Round the counter: no mark may equal a stamp to come.
            std::fill(joined_.begin(), joined_.end(), 0u);
            std::fill(processed_.begin(), processed_.end(), 0u);
            stamp_ = 1;
        }
    }
    // RunCells on the array (single colours, so a run is the cells of the starting cell's type):
    // the cell, then the cells onwards, then backwards; the border stops it at the board's edge.
    int RunAt(int index, int dc, int dr, int* out) const {
        const GemType t = types_[std::size_t(index)];
        if (t == GemType::None) {
            return 0;
        }
        int length = 0;
        out[length++] = index;
        const std::ptrdiff_t bordered = std::ptrdiff_t(Padded(index % width_, index / width_));
        const std::ptrdiff_t borderedStep = dc + dr * paddedWidth_;
        const int step = dc + dr * width_;
        for (int sign : {1, -1}) {
            std::ptrdiff_t at = bordered + sign * borderedStep;
            int cell = index + sign * step;
            while (length < kLongestRun && padded_[std::size_t(at)] == t) {
                out[length++] = cell;
                at += sign * borderedStep;
                cell += sign * step;
            }
        }
        return length;
    }

    // LineThroughSwapped when every row is searched: a stretch of three or more holds a swapped
    // cell and at least two of the four cells on each side of it along one line, read on the
    // array with a border of two empty cells.
    bool LineNearSwapped(const std::array<int, 4>& swapped) const {
        for (int i : {0, 2}) {
            const std::size_t at = Padded(swapped[std::size_t(i)], swapped[std::size_t(i + 1)]);
            const GemType t = padded_[at];
            if (t == GemType::None) {
                continue;
            }
            const std::size_t w = std::size_t(paddedWidth_);
            const auto same = [&](std::size_t cell) { return int(padded_[cell] == t); };
            const int left1 = same(at - 1), left2 = left1 & same(at - 2);
            const int right1 = same(at + 1), right2 = right1 & same(at + 2);
            const int up1 = same(at - w), up2 = up1 & same(at - 2 * w);
            const int down1 = same(at + w), down2 = down1 & same(at + 2 * w);
            if ((left1 + left2 + right1 + right2 >= 2) | (up1 + up2 + down1 + down2 >= 2)) {
                return true;
            }
        }
        return false;
    }
    std::size_t Padded(int col, int row) const { return std::size_t(col + kPad + (row + kPad) * paddedWidth_); }

    // LineNearSwapped after the swap of the bordered cell `a` with the one `step` onwards (across
    // or down) on a calm board, read without making the swap. Two gems of one type swap into the
    // same board, which holds no line. Otherwise along the pair's line each gem can only join the
    // cells beyond its new place (the other's gem differs from it); across it, both ways.
    bool LineAfterPairSwap(std::size_t a, std::size_t step) const {
        const std::size_t b = a + step;
        const GemType ta = padded_[a], tb = padded_[b];
        if (ta == tb) {
            return false;
        }
        const std::size_t across = step == 1 ? std::size_t(paddedWidth_) : 1;
        const auto crossing = [this, across](std::size_t at, GemType t) {
            const int before1 = int(padded_[at - across] == t), before2 = before1 & int(padded_[at - 2 * across] == t);
            const int after1 = int(padded_[at + across] == t), after2 = after1 & int(padded_[at + 2 * across] == t);
            return before1 + before2 + after1 + after2 >= 2;
        };
        const bool lineA = tb != GemType::None &&
                           ((padded_[a - step] == tb && padded_[a - 2 * step] == tb) || crossing(a, tb));
        const bool lineB = ta != GemType::None &&
                           ((padded_[b + step] == ta && padded_[b + 2 * step] == ta) || crossing(b, ta));
        return lineA || lineB;
    }

    // LineAfterSwap on a board of single colours (no rainbow, no type of several bits), where a
    // run is the stretch of one type and every cell of it gives the same length. The board had
    // no line in the rows searched before the swap, so a line after it holds a swapped cell:
    // across, in a searched row; down, reaching a searched row.
    bool LineThroughSwapped(int first, int last, const std::array<int, 4>& swapped) const {
        for (int i : {0, 2}) {
            const int col = swapped[std::size_t(i)];
            const int row = swapped[std::size_t(i + 1)];
            const GemType t = At(col, row);
            if (t == GemType::None) {
                continue;
            }
            if (row >= first && row < last) {
                int left = col, right = col;
                while (left > 0 && At(left - 1, row) == t) {
                    --left;
                }
                while (right + 1 < width_ && At(right + 1, row) == t) {
                    ++right;
                }
                if (right - left + 1 >= 3) {
                    return true;
                }
            }
            int top = row, bottom = row;
            while (top > 0 && At(col, top - 1) == t) {
                --top;
            }
            while (bottom + 1 < height_ && At(col, bottom + 1) == t) {
                ++bottom;
            }
            if (bottom - top + 1 >= 3 && bottom >= std::max(first, 0) && top < last) {
                return true;
            }
        }
        return false;
    }
    GemType At(int col, int row) const { return types_[std::size_t(col + row * width_)]; }

    int Run(int col0, int row0, int dc, int dr) const {
        GemType t = types_[std::size_t(col0 + row0 * width_)];
        if (t == GemType::None) {
            return 0;
        }
        int length = 1;
        for (int step : {1, -1}) {
            int col = col0 + dc * step;
            int row = row0 + dr * step;
            while (col >= 0 && col < width_ && row >= 0 && row < height_) {
                const GemType g = types_[std::size_t(col + row * width_)];
                if (!Shares(g, t)) {
                    break;
                }
                ++length;
                if (t == GemType::Rainbow) {
                    t = g;
                }
                col += dc * step;
                row += dr * step;
            }
        }
        return length;
    }

    int width_ = 0, height_ = 0;
    std::vector<GemType> types_;
    bool singleColours_ = true;
    // The types again with a border of kPad empty cells on every side.
    static constexpr int kPad = 2;
    int paddedWidth_ = 0;
    std::vector<GemType> padded_;
    std::vector<int> marks_, connecting_;
    // FindMatch's lists as marks: a cell is in one while its mark is the current stamp.
    std::vector<unsigned> joined_, processed_;
    unsigned stamp_ = 0;
};

// What a search's trials keep and read as it goes.
namespace SearchTrial {
struct KeptMatch {
    int from = 0, to = 0;
    std::shared_ptr<GemMatch> match;
    // Found on the plain array: its cells in `keptCells` (-1: none kept), and its record;
    // several matches: their sizes in `keptCounts`.
    int firstCell = -1, cellCount = 0;
    const GemMatch* record = nullptr;
    int firstCount = -1, matchCount = 0;
};
// A pair's second record made from the first's cells, and the first, in the order listed.
struct Twin {
    const GemMatch* second = nullptr;
    const GemMatch* first = nullptr;
};
struct Lists {
    // Empties every list, keeping its room.
    void Clear() {
        twins.clear();
        kept.clear();
        keptAt.clear();
        keptCells.clear();
        keptCounts.clear();
        plainCells.clear();
        plainCounts.clear();
        movable.clear();
    }
    PlainTypes plain;
    std::vector<Twin> twins;
    std::vector<KeptMatch> kept;
    std::vector<int> keptAt, keptCells, keptCounts, plainCells, plainCounts;
    std::vector<char> movable;
};
// This thread's lists lent to one search at a time, emptied when it gives them back (so no kept
// match outlives it).
class Loan {
public:
    explicit Loan(bool wanted) : borrowed_(wanted && !Held()) {
        if (borrowed_) {
            Held() = true;
            Shared().Clear();
        }
    }
    Loan(const Loan&) = delete;
    Loan& operator=(const Loan&) = delete;
    ~Loan() {
        if (borrowed_) {
            Shared().Clear();
            Held() = false;
        }
    }
    bool Borrowed() const { return borrowed_; }
    static Lists& Shared() {
        thread_local Lists lists;
        return lists;
    }

private:
    static bool& Held() {
        thread_local bool held = false;
        return held;
    }
    bool borrowed_ = false;
};
} // namespace SearchTrial

// Restores the board saved at a search's start when the search ends, also when it is stopped
// from outside and its frame is destroyed.
class RestoreGuard {
public:
    RestoreGuard(PZGameBoard* board, PZGameBoard::SavedBlocks saved) : board_(board), saved_(std::move(saved)) {}
    // Nothing to restore: the search puts back each change itself.
    RestoreGuard() = default;
    RestoreGuard(const RestoreGuard&) = delete;
    RestoreGuard& operator=(const RestoreGuard&) = delete;
    ~RestoreGuard() { Restore(); }
    void Restore() {
        if (PZGameBoard* board = board_.Get(); board && !done_) {
            done_ = true;
            board->RestoreBlocks(saved_);
        }
    }

private:
    Engine::Ref<PZGameBoard> board_;
    PZGameBoard::SavedBlocks saved_;
    bool done_ = false;
};

// FindRun's cells written to `out` (room for kLongestRun), its length returned: the search's
// match finding steps through runs without a list for each.

int RunCells(const PZGameBoard& board, PZGameGridCell* startingGc, PZGameBoard::MatchDirection dir,
             PZGameGridCell** out) {
    if (!startingGc || !startingGc->block) {
        return 0;
    }
    int length = 0;
    out[length++] = startingGc;
    if (dir == PZGameBoard::MatchDirection::None) {
        return length;
    }
    GemType t = startingGc->block->gemType;
    const int dc = dir == PZGameBoard::MatchDirection::Horizontal ? 1 : 0;
    const int dr = dir == PZGameBoard::MatchDirection::Vertical ? 1 : 0;
    for (int step : {1, -1}) {
        int col = startingGc->gridColumn + dc * step;
        int row = startingGc->gridRow + dr * step;
        while (col >= 0 && col < board.gridWidth && row >= 0 && row < board.gridHeight && length < kLongestRun) {
            PZGameGridCell* cell = CellAt(board, col, row);
            const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (!block || !Shares(block->gemType, t)) {
                break;
            }
            out[length++] = cell;
            if (t == GemType::Rainbow) {
                t = block->gemType;
            }
            col += dc * step;
            row += dr * step;
        }
    }
    return length;
}

// GetGemType over a run's cells.
GemType RunGemType(PZGameGridCell* const* cells, int count) {
    if (count == 0) {
        return GemType::None;
    }
    for (int i = 0; i < count; ++i) {
        const PZGameBlock* block = cells[i] ? cells[i]->block.Get() : nullptr;
        if (block && block->gemType != GemType::None && block->gemType != GemType::Rainbow) {
            return block->gemType;
        }
    }
    return GemType::Rainbow;
}

// A trial swap of two cells' gems, swapped back when the trial ends (also when it throws).
class TrialSwap {
public:
    TrialSwap(PZGameBoard& board, int col1, int row1, int col2, int row2)
        : board_(board), at_{col1, row1, col2, row2} {
        board_.SwapBlocks(col1, row1, col2, row2);
    }
    TrialSwap(const TrialSwap&) = delete;
    TrialSwap& operator=(const TrialSwap&) = delete;
    ~TrialSwap() { Undo(); }
    void Undo() {
        if (!done_) {
            done_ = true;
            board_.SwapBlocks(at_[0], at_[1], at_[2], at_[3]);
        }
    }

private:
    PZGameBoard& board_;
    std::array<int, 4> at_;
    bool done_ = false;
};
// The records and move lists a search's ranked list held when the next search replaced it, kept
// for later searches on this thread to fill again: only records nobody else holds. A record
// taken again is as a new one before it is filled.
class RecordPool {
public:
    void Keep(std::vector<PZGameBoard::MatchList>& old) {
        for (PZGameBoard::MatchList& list : old) {
            for (std::shared_ptr<GemMatch>& match : list) {
                if (match && match.use_count() == 1 && records_.size() < kMost) {
                    records_.push_back(std::move(match));
                }
            }
            list.clear();
            if (list.capacity() > 0 && lists_.size() < kMost) {
                lists_.push_back(std::move(list));
            }
        }
        old.clear();
    }
    // A record as a new one, but for its cells, snapshots and swap, which the caller fills.
    std::shared_ptr<GemMatch> Record() {
        while (!records_.empty()) {
            std::shared_ptr<GemMatch> match = std::move(records_.back());
            records_.pop_back();
            if (match.use_count() != 1) {
                continue;
            }
            // Its cells, their snapshots and its swap are the caller's to fill.
            match->destroyedGems.clear();
            match->cascadeLevel = 0;
            match->origMatchCount = 0;
            match->isCombo = true;
            match->CachedAIPriority = 0;
            match->lookaheadValue = 0;
            return match;
        }
        return std::make_shared<GemMatch>(true);
    }
    PZGameBoard::MatchList List() {
        if (lists_.empty()) {
            return {};
        }
        PZGameBoard::MatchList list = std::move(lists_.back());
        lists_.pop_back();
        return list;
    }

private:
    static constexpr std::size_t kMost = 512;
    std::vector<std::shared_ptr<GemMatch>> records_;
    std::vector<PZGameBoard::MatchList> lists_;
};
thread_local RecordPool recordPool;

// The record of a lone match a swap of those cells makes, from its cells on the swapped board
// (indices, in joining order), as FillListWithMatchesAfterSwap makes it there and SetupGemMatch
// and SwapGridCells then leave it: each cell is where its gem stands before the swap.
std::shared_ptr<GemMatch> PlainMoveMatch(const PZGameBoard& board, const int* cells, int count, int col1, int row1,
                                         int col2, int row2) {
    const int a = board.GetGridCellIndex(col1, row1), b = board.GetGridCellIndex(col2, row2);
    const auto& gridCells = board.GetGridCells();
    std::shared_ptr<GemMatch> match = recordPool.Record();
    std::array<PZGameGridCell*, PZGameBoard::MAX_GRID_WIDTH * PZGameBoard::MAX_GRID_HEIGHT> at;
    for (int i = 0; i < count; ++i) {
        const int index = cells[i] == a ? b : (cells[i] == b ? a : cells[i]);
        at[std::size_t(i)] = gridCells[std::size_t(index)].Get();
    }
    GemMatchRefill::Cells(*match, at.data(), count);
    match->origMatchCount = count;
    match->SetSwappedGridCell(0, board.GetGridCell(col1, row1));
    match->SetSwappedGridCell(1, board.GetGridCell(col2, row2));
    return match;
}

} // namespace

// ---- runs and matches ------------------------------------------------------------------------------

std::vector<PZGameGridCell*> PZGameBoard::FindRun(PZGameGridCell* startingGc, MatchDirection dir) const {
    std::array<PZGameGridCell*, kLongestRun> cells;
    const int length = RunCells(*this, startingGc, dir, cells.data());
    return std::vector<PZGameGridCell*>(cells.begin(), cells.begin() + length);
}

GemType PZGameBoard::GetGemType(const std::vector<PZGameGridCell*>& connectingBlocks) {
    return RunGemType(connectingBlocks.data(), int(connectingBlocks.size()));
}

void PZGameBoard::FindConnectingBlocks(PZGameGridCell* gc, std::vector<PZGameGridCell*>& connectingBlocks,
                                       MatchDirection dir, int matchCount,
                                       std::vector<PZGameGridCell*>& processedGridCells) {
    const GemType g = GetGemType(connectingBlocks);
    std::array<PZGameGridCell*, kLongestRun> cells;
    const int length = RunCells(*this, gc, dir, cells.data());
    if (length < matchCount) {
        return;
    }
    if (g != GemType::None && !Shares(g, RunGemType(cells.data(), length))) {
        return;
    }
    const auto run = std::span(cells.data(), std::size_t(length));
    for (PZGameGridCell* cell : run) {
        if (std::find(connectingBlocks.begin(), connectingBlocks.end(), cell) == connectingBlocks.end()) {
            connectingBlocks.push_back(cell);
        }
    }
    for (PZGameGridCell* cell : run) {
        if (std::find(processedGridCells.begin(), processedGridCells.end(), cell) != processedGridCells.end()) {
            continue;
        }
        processedGridCells.push_back(cell);
        FindConnectingBlocks(cell, connectingBlocks, MatchDirection::Horizontal, matchCount, processedGridCells);
        FindConnectingBlocks(cell, connectingBlocks, MatchDirection::Vertical, matchCount, processedGridCells);
    }
}

std::vector<PZGameGridCell*> PZGameBoard::FindMatch(PZGameGridCell* gc, int matchCount) {
    std::vector<PZGameGridCell*> connecting;
    // Scratch kept between calls: the search nests no other match finding in this one.
    static thread_local std::vector<PZGameGridCell*> processed;
    processed.clear();
    connecting.reserve(16);
    processed.push_back(gc);
    FindConnectingBlocks(gc, connecting, MatchDirection::Horizontal, matchCount, processed);
    FindConnectingBlocks(gc, connecting, MatchDirection::Vertical, matchCount, processed);
    return connecting;
}

bool PZGameBoard::MatchListContainsGridCell(const MatchList& possibleMatches, const PZGameGridCell* gridCell) {
    return std::any_of(possibleMatches.begin(), possibleMatches.end(),
                       [gridCell](const std::shared_ptr<GemMatch>& m) { return m && m->Contains(gridCell); });
}

bool PZGameBoard::FillListWithMatches(MatchList* match_list, int matchCount, bool returnAfterFirstMatch,
                                      int lookaheadlevel) {
    return FillListWithMatchesFrom(match_list, matchCount, returnAfterFirstMatch, lookaheadlevel, nullptr);
}

bool PZGameBoard::FillListWithMatchesAfterSwap(MatchList* match_list, bool returnAfterFirstMatch,
                                               const std::array<int, 4>& swapped) {
    return FillListWithMatchesFrom(match_list, 3, returnAfterFirstMatch, 0, &swapped);
}

bool PZGameBoard::FillListWithMatchesFrom(MatchList* match_list, int matchCount, bool returnAfterFirstMatch,
                                          int lookaheadlevel, const std::array<int, 4>* swapped) {
    MatchList found;
    // Read only by the scan below, before any ranking can search again.
    static thread_local std::vector<int> marks;
    const bool marked = swapped && matchCount == 3 && MarkStretchesThroughSwap(*this, *swapped, marks);
    // A match from the cell, unless it lies in one found already; true when the scan stops.
    const auto from = [&](int col, int row, bool swappedRow, bool swappedColumn) {
        PZGameGridCell* cell = row >= 0 && row < gridHeight ? CellAt(*this, col, row) : nullptr;
        if (!cell || MatchListContainsGridCell(found, cell)) {
            return false;
        }
        // A cell starts a match only from a run of matchCount or more in one direction; after
        // a swap on a board without a match, only a run along a swapped row or column can be.
        if (!marked && (!swappedRow || RunLength(*this, cell, MatchDirection::Horizontal) < matchCount) &&
            (!swappedColumn || RunLength(*this, cell, MatchDirection::Vertical) < matchCount)) {
            return false;
        }
        const std::vector<PZGameGridCell*> cells = FindMatch(cell, matchCount);
        if (cells.empty()) {
            return false;
        }
        auto match = std::make_shared<GemMatch>(true);
        match->matches.reserve(cells.size());
        match->gems.reserve(cells.size());
        for (PZGameGridCell* c : cells) {
            match->Add(c);
        }
        match->origMatchCount = int(cells.size());
        found.push_back(std::move(match));
        return returnAfterFirstMatch;
    };
    if (marked) {
        // Only the listed cells can start a match: the same cells in the same order as the scan.
        const int first = topRow, last = topRow + gridHeight - hiddenRowCount;
        for (int index : marks) {
            const int row = GetGridRow(index), col = GetGridColumn(index);
            if (row >= first && row < last && from(col, row, true, true)) {
                break;
            }
        }
    }
    for (int i = 0; !marked && i < gridHeight - hiddenRowCount && !(returnAfterFirstMatch && !found.empty()); ++i) {
        const int row = topRow + i;
        const bool swappedRow = !swapped || row == (*swapped)[1] || row == (*swapped)[3];
        for (int col = 0; col < gridWidth; ++col) {
            const bool swappedColumn = !swapped || col == (*swapped)[0] || col == (*swapped)[2];
            if ((swappedRow || swappedColumn) && from(col, row, swappedRow, swappedColumn)) {
                break;
            }
        }
    }
    if (found.empty()) {
        return false;
    }
    // A trial swap's matches are ranked again by the search that tried it; a lone one has no
    // order to take from its first ranking.
    if (!returnAfterFirstMatch && !(swapped && found.size() == 1)) {
        for (const std::shared_ptr<GemMatch>& match : found) {
            match->CacheAIPriority(false, lookaheadlevel, false, false, nullptr, nullptr, nullptr);
        }
        StableSortByPriority(found);
    }
    if (match_list) {
        match_list->insert(match_list->end(), found.begin(), found.end());
    }
    return true;
}

PZGameBoard::MatchList PZGameBoard::FindMatches() {
    MatchList list;
    FillListWithMatches(&list, 3, false, 0);
    return list;
}

bool PZGameBoard::AreThereAnyMatches(MatchList* list, bool returnAfterFirstMatch) {
    return FillListWithMatches(list, 3, returnAfterFirstMatch || !list, 0);
}

// No flow of this game asks for the hint at once; kept beside the search for scripts and tests.
bool PZGameBoard::FindMatch() {
    possibleMatchList.clear();
    MatchList list;
    if (!FillListWithMatches(&list, 3, false, 0)) {
        return false;
    }
    possibleMatchList.push_back(std::move(list));
    hintStartTime = Engine::Time::time() - HINT_INTERVAL;
    return true;
}

int PZGameBoard::CompareMatchWeights(const GemMatch& info1, const GemMatch& info2) {
    if (info1.CachedAIPriority > info2.CachedAIPriority) {
        return -1;
    }
    return info1.CachedAIPriority < info2.CachedAIPriority ? 1 : 0;
}

int PZGameBoard::CompareMatchWeights(const MatchList& list1, const MatchList& list2) {
    const int p1 = list1.empty() ? 0 : list1.front()->CachedAIPriority;
    const int p2 = list2.empty() ? 0 : list2.front()->CachedAIPriority;
    return p1 > p2 ? -1 : (p1 < p2 ? 1 : 0);
}

void PZGameBoard::SetupGemMatch(MatchList& list, int col1, int row1, int col2, int row2) {
    for (const std::shared_ptr<GemMatch>& match : list) {
        match->SetSwappedGridCell(0, GetGridCell(col1, row1));
        match->SetSwappedGridCell(1, GetGridCell(col2, row2));
    }
}

// ---- the search for moves --------------------------------------------------------------------------

Engine::Routine PZGameBoard::AreThereAnyPotentialMatchesCoroutine(bool findAllMatches, bool findPossibleMatches,
                                                                  bool runAsCoroutine, std::function<void()> callback,
                                                                  std::optional<int> lookaheadlevel, bool pinned,
                                                                  bool inSubmission, int, PlayerState* player,
                                                                  std::vector<Engine::Ref<PZGameBlock>>* destroyed) {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    if (!player && game) {
        const std::vector<PlayerState*> active = game->GetActivePlayers(game->CurrentTeam().Index());
        player = active.empty() ? nullptr : active.front();
    }
    const int side = player ? player->GetPlayerIndex() : 0;
    const int level = lookaheadlevel ? *lookaheadlevel : (player ? player->GetAILevel() : 0);
    areThereAnyPotentialMatchesResult = false;
    bool found = false;
    // Run at once without pending destruction, the search changes the board only by trial swaps,
    // each swapped back, and by scorings that put back what they change: nothing to save.
    const bool atOnce = !runAsCoroutine && (!destroyed || destroyed->empty());
    RestoreGuard guard = atOnce ? RestoreGuard() : RestoreGuard(this, SaveBlocks());
    // All the search's scorings share what they work out of pending destruction, and one budget
    // for it: at once or spread over frames, the search ranks alike. Run at once with nothing
    // pending, no look-ahead and not in submission, every scoring only swaps: none works any out.
    std::optional<GemMatch::PendingWorkScope> shared;
    if (!(atOnce && level <= 0 && !inSubmission)) {
        shared.emplace(this);
    }
    if (Yield(runAsCoroutine)) {
        co_await Engine::NextFrame{};
    }
    while (destroyed && !destroyed->empty()) {
        if (Yield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
        }
        int taken = 0;
        for (const Engine::Ref<PZGameBlock>& ref : *destroyed) {
            if (PZGameBlock* block = ref.Get()) {
                if (PZGameGridCell* cell = block->gridCell.Get(); cell && cell->block.Get() == block) {
                    cell->block = nullptr;
                }
                block->gridCell = nullptr;
                ++taken;
            }
            if (Yield(runAsCoroutine)) {
                co_await Engine::NextFrame{};
            }
        }
        destroyed->clear();
        if (taken == 0) {
            break;
        }
        co_await GemMatch::DropBlocks(runAsCoroutine);
        if (Yield(runAsCoroutine)) {
            co_await Engine::NextFrame{};
        }
        MatchList cascade;
        if (!FillListWithMatches(&cascade, 3, false, 0)) {
            break;
        }
        // Each match's scoring names the blocks it would destroy: the next cycle takes them off.
        for (const std::shared_ptr<GemMatch>& match : cascade) {
            co_await match->CacheAIPriorityCoroutine(runAsCoroutine, 0, player, nullptr, destroyed, pinned, false);
        }
    }
    std::optional<std::vector<MatchList>> possibleMatches;
    if (findPossibleMatches) {
        possibleMatches.emplace();
        // Room for the moves of most boards at once.
        possibleMatches->reserve(std::size_t(2 * gridWidth + 2 * gridHeight));
    }
    // A search at once borrows this thread's lists, kept from the search before so that they are
    // not made again; one spread over frames (or started while another holds them) has its own.
    SearchTrial::Lists ownLists;
    const SearchTrial::Loan loan(atOnce);
    SearchTrial::Lists& lists = loan.Borrowed() ? loan.Shared() : ownLists;
    // Read again after every frame the search waits: the board may have changed meanwhile.
    PlainTypes& plain = lists.plain;
    plain.Read(*this);
    bool plainRead = true;
    // On a board without a match, only a line through a swapped cell can come of a swap.
    const bool calm = !plain.AnyLine(*this);
    bool stop = false;
    // A search run at once on a calm board tries each pair from both its cells, on the same board
    // after the swap: the first trial's lone match (not ranked, so no draw) is kept as it was
    // found for the second, which then needs neither the swap nor the scan; a pair whose first
    // trial found nothing is not tried again. Matches that were ranked (which draws) are found
    // and ranked again (an entry without a match).
    std::vector<SearchTrial::Twin>& twins = lists.twins;
    std::vector<SearchTrial::KeptMatch>& kept = lists.kept;
    // Where a pair's first trial left its entry: by the second trial's cell and direction.
    std::vector<int>& keptAt = lists.keptAt;
    const bool keep = atOnce && calm && findAllMatches;
    if (keep) {
        keptAt.assign(std::size_t(gridWidth * gridHeight * 4), -1);
    }
    // On a board of single colours the matches a trial swap makes are found on the plain array;
    // a lone match's record is made straight from its cells, without swapping the board. Several
    // matches are found and ranked on the board (ranking draws).
    const bool onPlain = keep && plain.SingleColours();
    std::vector<int>& keptCells = lists.keptCells;
    std::vector<int>& keptCounts = lists.keptCounts;
    std::vector<int>& plainCells = lists.plainCells;
    std::vector<int>& plainCounts = lists.plainCounts;
    if (keep) {
        // Room for a calm board's trials at once, so that the lists are not regrown swap by swap.
        const std::size_t cells = std::size_t(gridWidth * gridHeight);
        kept.reserve(2 * cells);
        twins.reserve(2 * cells);
        keptCells.reserve(8 * cells);
        keptCounts.reserve(cells);
        plainCells.reserve(cells);
        plainCounts.reserve(cells);
    }
    // A trial's several matches found on the plain array: their records made on the board as
    // swapped and ranked there (ranking draws), as FillListWithMatchesAfterSwap makes and ranks
    // them, then set up as every move is.
    const auto rankedOnBoard = [this](const int* cells, const int* counts, int matchCount, int col, int row, int nc,
                                      int nr) {
        MatchList list = recordPool.List();
        TrialSwap trial(*this, col, row, nc, nr);
        const auto& cellRefs = GetGridCells();
        for (int m = 0, offset = 0; m < matchCount; offset += counts[m++]) {
            std::shared_ptr<GemMatch> match = recordPool.Record();
            match->matches.clear();
            match->gems.clear();
            match->matches.reserve(std::size_t(counts[m]));
            match->gems.reserve(std::size_t(counts[m]));
            for (int i = 0; i < counts[m]; ++i) {
                match->Add(cellRefs[std::size_t(cells[offset + i])].Get());
            }
            match->origMatchCount = counts[m];
            list.push_back(std::move(match));
        }
        for (const std::shared_ptr<GemMatch>& match : list) {
            match->CacheAIPriority(false, 0, false, false, nullptr, nullptr, nullptr);
        }
        StableSortByPriority(list);
        trial.Undo();
        SetupGemMatch(list, col, row, nc, nr);
        SwapGridCells(&list, col, row, nc, nr);
        return list;
    };
    // Which cells' gems may move, asked once per cell when nothing can change between the asks.
    std::vector<char>& movable = lists.movable;
    if (atOnce) {
        movable.resize(std::size_t(gridWidth * gridHeight));
        for (int index = 0; index < gridWidth * gridHeight; ++index) {
            const PZGameGridCell* cell = CellAt(*this, GetGridColumn(index), GetGridRow(index));
            movable[std::size_t(index)] = cell && cell->CanBeSwapped(side);
        }
    }
    // On a calm board of single colours every row of which is searched, which trials make a line
    // is known before the scan; only those are made.
    std::array<unsigned char, MAX_GRID_WIDTH * MAX_GRID_HEIGHT> lines;
    const bool linesKnown = keep && calm && plain.LineReadsBorderedOnly(*this) && movable.size() <= lines.size();
    if (linesKnown) {
        plain.LinesOfTrials(movable.data(), lines.data());
    }
    const auto canMove = [&](int col, int row) {
        if (atOnce) {
            return movable[std::size_t(GetGridCellIndex(col, row))] != 0;
        }
        const PZGameGridCell* cell = GetGridCell(col, row);
        return cell && cell->CanBeSwapped(side);
    };
    for (int row = 0; row < gridHeight && !stop; ++row) {
        for (int col = 0; col < gridWidth && !stop; ++col) {
            const std::size_t lineMask = linesKnown ? lines[std::size_t(GetGridCellIndex(col, row))] : 0xFu;
            if (lineMask == 0) {
                continue;
            }
            if (Yield(runAsCoroutine)) {
                co_await Engine::NextFrame{};
                plainRead = false;
            }
            if (!canMove(col, row)) {
                continue;
            }
            static constexpr int kDc[] = {1, -1, 0, 0};
            static constexpr int kDr[] = {0, 0, 1, -1};
            for (int n = 0; n < 4 && !stop; ++n) {
                const int nc = col + kDc[n];
                const int nr = row + kDr[n];
                if (!((lineMask >> n) & 1u) || nc < 0 || nc >= gridWidth || nr < 0 || nr >= gridHeight) {
                    continue;
                }
                // A pair's second trial (towards a cell scanned before) comes of its first, made
                // with the same two cells allowed to move.
                const int from = GetGridCellIndex(col, row), to = GetGridCellIndex(nc, nr);
                if (keep && to < from) {
                    const int entry = keptAt[std::size_t(from * 4 + n)];
                    if (entry < 0) {
                        continue;
                    }
                    const auto it = kept.begin() + entry;
                    MatchList list;
                    if (it->firstCount >= 0) {
                        list = rankedOnBoard(keptCells.data() + it->firstCell, keptCounts.data() + it->firstCount,
                                             it->matchCount, col, row, nc, nr);
                        if (possibleMatches) {
                            possibleMatches->push_back(std::move(list));
                        }
                        found = true;
                        continue;
                    }
                    if (it->firstCell >= 0) {
                        if (possibleMatches) {
                            list = recordPool.List();
                            list.push_back(PlainMoveMatch(*this, keptCells.data() + it->firstCell, it->cellCount, col, row,
                                                          nc, nr));
                            if (it->record) {
                                twins.push_back({list.front().get(), it->record});
                            }
                            possibleMatches->push_back(std::move(list));
                        }
                        found = true;
                        continue;
                    }
                    if (it->match) {
                        list.push_back(std::move(it->match));
                    } else {
                        TrialSwap trial(*this, col, row, nc, nr);
                        if (!FillListWithMatchesAfterSwap(&list, false, {col, row, nc, nr})) {
                            continue;
                        }
                    }
                    SetupGemMatch(list, col, row, nc, nr);
                    SwapGridCells(&list, col, row, nc, nr);
                    if (possibleMatches) {
                        possibleMatches->push_back(std::move(list));
                    }
                    found = true;
                    continue;
                }
                if (!canMove(nc, nr)) {
                    continue;
                }
                if (calm) {
                    if (!plainRead) {
                        plain.Read(*this);
                        plainRead = true;
                    }
                    // Where the line test reads only the bordered copy, the plain one is swapped
                    // only for the matches of a line.
                    const bool borderedOnly = plain.LineReadsBorderedOnly(*this);
                    if (borderedOnly) {
                        plain.SwapBordered(col, row, nc, nr);
                    } else {
                        plain.Swap(col, row, nc, nr);
                    }
                    const bool line = plain.LineAfterSwap(*this, {col, row, nc, nr});
                    int matchCount = -1;
                    if (line && onPlain) {
                        plainCells.clear();
                        plainCounts.clear();
                        if (borderedOnly) {
                            plain.SwapTypes(col, row, nc, nr);
                        }
                        matchCount = plain.MatchesAfterSwap(*this, {col, row, nc, nr}, plainCells, plainCounts);
                        if (borderedOnly) {
                            plain.SwapTypes(col, row, nc, nr);
                        }
                    }
                    if (borderedOnly) {
                        plain.SwapBordered(col, row, nc, nr);
                    } else {
                        plain.Swap(col, row, nc, nr);
                    }
                    if (!line || matchCount == 0) {
                        continue;
                    }
                    if (matchCount > 1) {
                        if (to > from) {
                            keptAt[std::size_t(to * 4 + (n ^ 1))] = int(kept.size());
                            kept.push_back({to, from, nullptr, int(keptCells.size()), int(plainCells.size()), nullptr,
                                            int(keptCounts.size()), matchCount});
                            keptCells.insert(keptCells.end(), plainCells.begin(), plainCells.end());
                            keptCounts.insert(keptCounts.end(), plainCounts.begin(), plainCounts.end());
                        }
                        MatchList list = rankedOnBoard(plainCells.data(), plainCounts.data(), matchCount, col, row, nc, nr);
                        if (possibleMatches) {
                            possibleMatches->push_back(std::move(list));
                        }
                        found = true;
                        continue;
                    }
                    if (matchCount == 1) {
                        const GemMatch* record = nullptr;
                        if (possibleMatches) {
                            MatchList list = recordPool.List();
                            list.push_back(PlainMoveMatch(*this, plainCells.data(), plainCounts.front(), col, row, nc, nr));
                            record = list.front().get();
                            possibleMatches->push_back(std::move(list));
                        }
                        if (to > from) {
                            keptAt[std::size_t(to * 4 + (n ^ 1))] = int(kept.size());
                            kept.push_back({to, from, nullptr, int(keptCells.size()), plainCounts.front(), record});
                            keptCells.insert(keptCells.end(), plainCells.begin(), plainCells.end());
                        }
                        found = true;
                        continue;
                    }
                }
                MatchList list;
                TrialSwap trial(*this, col, row, nc, nr);
                const bool hit = calm ? FillListWithMatchesAfterSwap(&list, !findAllMatches, {col, row, nc, nr})
                                      : AreThereAnyMatches(&list, !findAllMatches);
                trial.Undo();
                if (!hit) {
                    continue;
                }
                if (keep && to > from) {
                    keptAt[std::size_t(to * 4 + (n ^ 1))] = int(kept.size());
                    kept.push_back({to, from, list.size() == 1 ? std::make_shared<GemMatch>(*list.front()) : nullptr});
                }
                SetupGemMatch(list, col, row, nc, nr);
                SwapGridCells(&list, col, row, nc, nr);
                if (possibleMatches) {
                    possibleMatches->push_back(std::move(list));
                }
                found = true;
                stop = !findAllMatches;
            }
        }
    }
    if (possibleMatches) {
        // A pair's second record holds the same cells and gems as its first, and its swap leaves
        // the same board: scored at once while no scoring has drawn from the rule stream (so none
        // can have seen a different stream), it scores as the first did.
        const Engine::RandomStream& rules = RuleStream();
        const std::uint64_t drawsBefore = rules.Steps();
        std::size_t nextTwin = 0;
        for (MatchList& entry : *possibleMatches) {
            for (const std::shared_ptr<GemMatch>& match : entry) {
                const GemMatch* first = nullptr;
                if (nextTwin < twins.size() && twins[nextTwin].second == match.get()) {
                    first = twins[nextTwin++].first;
                }
                // A scoring that cannot wait a frame is made at once, without a routine.
                if (!runAsCoroutine && level <= 0 && !inSubmission && first && rules.Steps() == drawsBefore) {
                    match->CachedAIPriority = first->CachedAIPriority;
                    match->destroyedGems = first->destroyedGems;
                } else if (!runAsCoroutine && level <= 0 && !inSubmission) {
                    match->CacheAIPriority(false, level, pinned, inSubmission, nullptr, nullptr, player);
                } else {
                    co_await match->CacheAIPriorityCoroutine(runAsCoroutine, level, player, nullptr, nullptr, pinned,
                                                             inSubmission);
                }
            }
        }
        const auto ranked = [](const MatchList& a, const MatchList& b) { return CompareMatchWeights(a, b) < 0; };
        // Moves already in order (all alike, say) stay as they are, as a stable sort leaves them.
        if (!std::is_sorted(possibleMatches->begin(), possibleMatches->end(), ranked)) {
            std::stable_sort(possibleMatches->begin(), possibleMatches->end(), ranked);
        }
        recordPool.Keep(possibleMatchList);
        possibleMatchList = std::move(*possibleMatches);
    }
    guard.Restore();
    areThereAnyPotentialMatchesResult = found;
    if (callback) {
        callback();
    }
}

bool PZGameBoard::AreThereAnyPotentialMatches(bool findAllMatches, bool findPossibleMatches, int lookaheadLevel,
                                              bool pinned, bool inSubmission, int matchCount) {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    Behaviour* runner = driver ? static_cast<Behaviour*>(driver) : this;
    runner->StartRoutine(AreThereAnyPotentialMatchesCoroutine(findAllMatches, findPossibleMatches, false, nullptr,
                                                              lookaheadLevel, pinned, inSubmission, matchCount, nullptr,
                                                              nullptr));
    return areThereAnyPotentialMatchesResult;
}

// ---- hints -----------------------------------------------------------------------------------------

void PZGameBoard::ResetHintDelay() {
    // A first-run tutorial hurries the hint only where a tutorial is running the scene.
    const bool early = showLongestChain || (TutorialHooks::ControllerPlaced() && !TutorialHooks::IsFTUEComplete());
    hintStartTime = Engine::Time::time() - (early ? HINT_INTERVAL - 0.2f : 0.0f);
}

// Like FindMatch(), not called by any flow of this game.
void PZGameBoard::ShowHintNow() { hintStartTime = Engine::Time::time() - HINT_INTERVAL; }

// ---- board queries ---------------------------------------------------------------------------------

namespace {
bool OwnerFits(int wanted, int owner) { return wanted < 0 || owner < 0 || wanted == owner; }
bool NameFits(const std::string& name, const std::string& pattern) {
    if (pattern.find_first_of("*?") != std::string::npos) {
        return PZGame::WildcardMatch(name, pattern);
    }
    return name == pattern;
}
} // namespace

int PZGameBoard::GetBlockCount(GemType gemtype, PZGameBlock::BlockColorMatchType matchType, bool useMultipliers,
                               int ownerPlayerIndex) const {
    int count = 0;
    for (const Engine::Ref<PZGameBlock>& ref : blocks) {
        const PZGameBlock* b = ref.Get();
        if (b && PZGameBlock::DoBlockColorsMatch(b->gemType, gemtype, matchType) &&
            OwnerFits(ownerPlayerIndex, b->ownerPlayerIndex())) {
            count += useMultipliers ? b->GetMultiplier() : 1;
        }
    }
    return count;
}

int PZGameBoard::GetBlockCount(const std::string& blockPrefabName) const { return int(FindBlocks(blockPrefabName).size()); }

PZGameBlock* PZGameBoard::FindBlock(const std::string& blockPrefabName) const {
    const std::vector<PZGameBlock*> all = FindBlocks(blockPrefabName);
    return all.empty() ? nullptr : all.front();
}

std::vector<PZGameBlock*> PZGameBoard::FindBlocks(const std::string& blockPrefabName) const {
    std::vector<PZGameBlock*> out;
    for (const Engine::Ref<PZGameBlock>& ref : blocks) {
        if (PZGameBlock* b = ref.Get(); b && NameFits(b->gameObject()->name, blockPrefabName)) {
            out.push_back(b);
        }
    }
    return out;
}

PZGameBlock* PZGameBoard::FindBlock(GemType gemtype) const {
    for (const Engine::Ref<PZGameBlock>& ref : blocks) {
        if (PZGameBlock* b = ref.Get();
            b && PZGameBlock::DoBlockColorsMatch(b->gemType, gemtype, PZGameBlock::BlockColorMatchType::MatchAll)) {
            return b;
        }
    }
    return nullptr;
}

int PZGameBoard::GetModifiedGemCount(GemModifier gemModifier, int ownerPlayerIndex) const {
    return int(GetModifiedGems(gemModifier, ownerPlayerIndex).size());
}

std::vector<PZGameBlock*> PZGameBoard::GetModifiedGems(GemModifier gemModifier, int ownerPlayerIndex) const {
    std::vector<PZGameBlock*> out;
    for (const Engine::Ref<PZGameBlock>& ref : blocks) {
        PZGameBlock* b = ref.Get();
        if (!b || b->isBeingDestroyed) {
            continue;
        }
        const bool kind = gemModifier == GemModifier::None ? b->gemModifier() != GemModifier::None
                                                           : b->gemModifier() == gemModifier;
        if (kind && OwnerFits(ownerPlayerIndex, b->ownerPlayerIndex())) {
            out.push_back(b);
        }
    }
    return out;
}

std::vector<PZGameBlock*> PZGameBoard::FindVisibleBlocks(const std::string& blockPrefabName) const {
    std::vector<PZGameBlock*> out;
    for (const Engine::Ref<PZGameGridCell>& ref : gridCells) {
        const PZGameGridCell* cell = ref.Get();
        PZGameBlock* b = cell ? cell->block.Get() : nullptr;
        if (b && cell->gameObject()->activeInHierarchy() && !b->IsPlayingDestroyAnim() &&
            NameFits(b->gameObject()->name, blockPrefabName)) {
            out.push_back(b);
        }
    }
    return out;
}

bool PZGameBoard::HasGemModifierOnBoard(GemModifier modifier, int playerIndex) const {
    for (int row = 0; row < gridHeight; ++row) {
        for (int col = 0; col < gridWidth; ++col) {
            const PZGameGridCell* cell = GetGridCell(col, row);
            const PZGameBlock* b = cell ? cell->block.Get() : nullptr;
            if (b && b->GetGemModifierForOwner(playerIndex) == modifier) {
                return true;
            }
        }
    }
    return false;
}

std::vector<GemType> PZGameBoard::GetSubmissionGemTypes() const {
    std::vector<GemType> out;
    for (const Engine::Ref<PZGameBlock>& ref : blocks) {
        const PZGameBlock* b = ref.Get();
        if (b && b->gemModifier() == GemModifier::Submission && std::find(out.begin(), out.end(), b->gemType) == out.end()) {
            out.push_back(b->gemType);
        }
    }
    return out;
}

bool PZGameBoard::HasGemColorOnBoard(GemType gemType) const {
    for (const Engine::Ref<PZGameGridCell>& cell : gridCells) {
        const PZGameGridCell* c = cell.Get();
        if (c && c->block && c->block->gemType == gemType) {
            return true;
        }
    }
    return false;
}
