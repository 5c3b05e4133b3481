// The least the classic computer's search for a move can cost: every swap of two side neighbours
// tried on a plain array of letters, kept when either swapped cell then stands in a line of three
// or more of one letter. Boards are made of the six colours (R B G Y P K) with no line standing,
// as a board at rest is, and written as the board's own picture (rows from the top, "/" between).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ClassicFloor {

constexpr int kSide = 8;

struct Board {
    std::array<char, kSide * kSide> cells{};
    char& At(int c, int r) { return cells[std::size_t(r * kSide + c)]; }
    char At(int c, int r) const { return cells[std::size_t(r * kSide + c)]; }
};

inline std::string ToPicture(const Board& board) {
    std::string text;
    for (int r = 0; r < kSide; ++r) {
        if (r) {
            text += '/';
        }
        for (int c = 0; c < kSide; ++c) {
            text += board.At(c, r);
        }
    }
    return text;
}

// A board at rest drawn from the seed: each cell's colour redrawn while it would close a line of
// three with the two cells before it in its row or its column.
inline Board RestingBoard(std::uint32_t seed) {
    static constexpr char kColours[] = {'R', 'B', 'G', 'Y', 'P', 'K'};
    Board board;
    std::uint32_t state = seed * 2654435761u + 1u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            char letter;
            do {
                letter = kColours[next() % 6];
            } while ((c >= 2 && board.At(c - 1, r) == letter && board.At(c - 2, r) == letter) ||
                     (r >= 2 && board.At(c, r - 1) == letter && board.At(c, r - 2) == letter));
            board.At(c, r) = letter;
        }
    }
    return board;
}

// True when the cell stands in a line of three or more of its letter.
inline bool InLine(const Board& board, int c, int r) {
    const char letter = board.At(c, r);
    int across = 1, down = 1;
    for (int x = c - 1; x >= 0 && board.At(x, r) == letter; --x) {
        ++across;
    }
    for (int x = c + 1; x < kSide && board.At(x, r) == letter; ++x) {
        ++across;
    }
    for (int y = r - 1; y >= 0 && board.At(c, y) == letter; --y) {
        ++down;
    }
    for (int y = r + 1; y < kSide && board.At(c, y) == letter; ++y) {
        ++down;
    }
    return across >= 3 || down >= 3;
}

// A swap: the cells (column, row) of its two gems, the first before the second in reading order.
struct Swap {
    int c1, r1, c2, r2;
    bool operator<(const Swap& o) const {
        return std::array{c1, r1, c2, r2} < std::array{o.c1, o.r1, o.c2, o.r2};
    }
    bool operator==(const Swap& o) const = default;
};

// Every swap that makes a line, each once; the board is left as it was.
inline void Moves(Board& board, std::vector<Swap>& moves) {
    moves.clear();
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const int c2 = c + dc, r2 = r + dr;
                if (c2 >= kSide || r2 >= kSide || board.At(c, r) == board.At(c2, r2)) {
                    continue;
                }
                std::swap(board.At(c, r), board.At(c2, r2));
                if (InLine(board, c, r) || InLine(board, c2, r2)) {
                    moves.push_back({c, r, c2, r2});
                }
                std::swap(board.At(c, r), board.At(c2, r2));
            }
        }
    }
}

} // namespace ClassicFloor
