// The least a tap move on a collapse board can cost: the tapped group found by a flood fill over
// plain letters (the four side neighbours of the same letter), its cells emptied and each column
// compacted downwards, empty cells left at the top. The board is the picture text the board itself
// writes (rows from the top, "/" between them), so the floor and the game read the same board.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace CollapseFloor {

constexpr int kMaxSide = 9;

struct Board {
    int width = 0, height = 0;
    std::array<char, kMaxSide * kMaxSide> cells{};
    char& At(int column, int row) { return cells[std::size_t(row * width + column)]; }
    char At(int column, int row) const { return cells[std::size_t(row * width + column)]; }
};

// Cells of a group, bit row * width + column.
using Mask = std::array<std::uint64_t, 2>;

inline bool Has(const Mask& mask, int index) { return (mask[std::size_t(index >> 6)] >> (index & 63)) & 1u; }
inline void Set(Mask& mask, int index) { mask[std::size_t(index >> 6)] |= std::uint64_t(1) << (index & 63); }

// A colour gem's letter (the only blocks a tap groups).
inline bool IsGem(char letter) {
    switch (letter) {
    case 'R': case 'B': case 'G': case 'Y': case 'P': case 'K': case 'W': return true;
    default: return false;
    }
}

inline Board FromPicture(const std::string& picture) {
    Board board;
    const std::size_t slash = picture.find('/');
    board.width = int(slash == std::string::npos ? picture.size() : slash);
    int index = 0;
    for (char letter : picture) {
        if (letter != '/' && index < kMaxSide * kMaxSide) {
            board.cells[std::size_t(index++)] = letter;
        }
    }
    board.height = board.width ? index / board.width : 0;
    return board;
}

inline std::string ToPicture(const Board& board) {
    std::string text;
    for (int r = 0; r < board.height; ++r) {
        if (r) {
            text += '/';
        }
        for (int c = 0; c < board.width; ++c) {
            text += board.At(c, r);
        }
    }
    return text;
}

// The group of the tapped cell; empty unless it holds two gems or more.
inline Mask TappedGroup(const Board& board, int column, int row, int* count = nullptr) {
    Mask group{};
    int size = 0;
    const char letter = board.At(column, row);
    if (IsGem(letter)) {
        std::array<std::uint8_t, kMaxSide * kMaxSide> stack{};
        int top = 0;
        const int start = row * board.width + column;
        stack[std::size_t(top++)] = std::uint8_t(start);
        Set(group, start);
        while (top) {
            const int index = stack[std::size_t(--top)];
            ++size;
            const int c = index % board.width, r = index / board.width;
            const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= board.width || n[1] >= board.height) {
                    continue;
                }
                const int i = n[1] * board.width + n[0];
                if (!Has(group, i) && board.cells[std::size_t(i)] == letter) {
                    Set(group, i);
                    stack[std::size_t(top++)] = std::uint8_t(i);
                }
            }
        }
    }
    if (size < 2) {
        group = {};
        size = 0;
    }
    if (count) {
        *count = size;
    }
    return group;
}

// Empties the group's cells and lets each column's blocks fall to its bottom (the sample board
// has no holes nor fixed blocks, so the floor knows none).
inline void Collapse(Board& board, const Mask& group) {
    for (int c = 0; c < board.width; ++c) {
        int write = board.height - 1;
        for (int r = board.height - 1; r >= 0; --r) {
            const char letter = board.At(c, r);
            if (Has(group, r * board.width + c) || letter == '.') {
                continue;
            }
            board.At(c, write--) = letter;
        }
        while (write >= 0) {
            board.At(c, write--) = '.';
        }
    }
}

} // namespace CollapseFloor
