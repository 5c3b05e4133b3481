// A board as rows of letters, for the journey and the tests: rows from row 0 to the last joined by
// "/", one letter a cell. A block shows its kind: R B G Y P K W the colours Red, Blue, Green,
// Yellow, Purple, Black, White; L loot; v h a the vertical, horizontal and area pieces; c a colour
// piece; o an obstacle; i an item; t a chest; ? a kind the table does not name. A cell without a
// block shows "." when it can hold one, ":" when blocks fall through it and "#" when it can hold
// none.
// The classic board shows its gems with the same letters for the six colours and loot, W for its
// Rainbow gem (it has no White), ? for a kind the table does not name and "." for an empty cell.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "collapse/board/tables/GemType.h"

namespace GXProto::BoardPicture {

constexpr char kEmpty = '.';
constexpr char kPassThrough = ':';
constexpr char kNoBlock = '#';
constexpr char kUnnamed = '?';

char GemLetter(GemType gemType);
// The gem type a letter names (the colour pieces and unnamed kinds: None).
GemType LetterGem(char letter);

// What one cell shows.
struct Cell {
    bool holdsBlock = false;
    GemType gemType = GemType::None;
    bool canContainBlock = true;
    bool passThrough = false;
    // A classic gem's letter, which stands as it is.
    char classicLetter = '\0';
};
char CellLetter(const Cell& cell);

// The picture of a width × height grid, asking cellAt(column, row) for each cell.
std::string Picture(int width, int height, const std::function<Cell(int column, int row)>& cellAt);

// ---- the classic board (the gem types outside this namespace) -------------------------------------
char ClassicGemLetter(::GemType gemType);
// The classic gem type a letter names; none for "." and for a letter it does not use.
std::optional<::GemType> ClassicLetterGem(char letter);
// The picture of a classic grid, asking cellAt for the gem in each cell (none: empty).
std::string ClassicPicture(int width, int height, const std::function<std::optional<::GemType>(int column, int row)>& cellAt);

} // namespace GXProto::BoardPicture
