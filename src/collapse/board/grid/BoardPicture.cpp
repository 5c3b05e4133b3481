/*
 * Turns a board into text, one letter a cell, and turns letters back into gem types. Drawing and
 * reading search the same table, so a letter changed there changes for both. Picture asks a
 * callback for each cell and CellLetter picks the character; the classic board takes the same path
 * with its letter worked out beforehand. No state is kept between calls.
 */
#include "collapse/board/grid/BoardPicture.h"

namespace GXProto::BoardPicture {

namespace {
struct Named {
    GemType type;
    char letter;
};
// Searched from the top both ways, so a type or letter entered twice would only ever give its
// first entry.
constexpr Named kLetters[] = {
    {GemType::Red, 'R'},    {GemType::Blue, 'B'},     {GemType::Green, 'G'},
    {GemType::Yellow, 'Y'}, {GemType::Purple, 'P'},   {GemType::Black, 'K'},
    {GemType::White, 'W'},  {GemType::Loot, 'L'},     {GemType::Power_ClearVertical, 'v'},
    {GemType::Power_ClearHorizontal, 'h'},            {GemType::Power_ClearArea, 'a'},
    {GemType::Obstacle, 'o'}, {GemType::Item, 'i'},   {GemType::Chest, 't'},
};
} // namespace

char GemLetter(GemType gemType) {
    for (const Named& n : kLetters) {
        if (n.type == gemType) {
            return n.letter;
        }
    }
    return GemTypeExtension::IsColorClearGem(gemType) ? 'c' : kUnnamed;
}

GemType LetterGem(char letter) {
    for (const Named& n : kLetters) {
        if (n.letter == letter) {
            return n.type;
        }
    }
    return GemType::None;
}

// The order decides: a classic letter wins over everything, then a block, and passThrough counts
// only for a cell that cannot hold a block.
char CellLetter(const Cell& cell) {
    if (cell.classicLetter != '\0') {
        return cell.classicLetter;
    }
    if (cell.holdsBlock) {
        return GemLetter(cell.gemType);
    }
    if (cell.canContainBlock) {
        return kEmpty;
    }
    return cell.passThrough ? kPassThrough : kNoBlock;
}

std::string Picture(int width, int height, const std::function<Cell(int column, int row)>& cellAt) {
    std::string out;
    for (int row = 0; row < height; ++row) {
        // The separator goes between rows only: 3 × 2 cells give 7 characters, and height 0 gives
        // an empty string.
        if (row > 0) {
            out += '/';
        }
        for (int column = 0; column < width; ++column) {
            out += CellLetter(cellAt(column, row));
        }
    }
    return out;
}

char ClassicGemLetter(::GemType gemType) {
    switch (gemType) {
    case ::GemType::Rainbow: return GemLetter(GemType::White);
    case ::GemType::Loot: return GemLetter(GemType::Loot);
    default:
        // The six colours have the same bits on both boards.
        return ::GemTypeExtensions::IsColoredGem(gemType) ? GemLetter(GemType(int(gemType))) : kUnnamed;
    }
}

std::optional<::GemType> ClassicLetterGem(char letter) {
    // Asks ClassicGemLetter about each candidate, so the two directions cannot drift apart; 'W'
    // comes back as Rainbow.
    for (::GemType type : {::GemType::Black, ::GemType::Red, ::GemType::Blue, ::GemType::Green, ::GemType::Yellow,
                           ::GemType::Purple, ::GemType::Loot, ::GemType::Rainbow}) {
        if (ClassicGemLetter(type) == letter) {
            return type;
        }
    }
    return std::nullopt;
}

std::string ClassicPicture(int width, int height,
                           const std::function<std::optional<::GemType>(int column, int row)>& cellAt) {
    return Picture(width, height, [&](int column, int row) {
        // Left at its defaults, the cell can hold a block and has none, which draws as kEmpty.
        Cell cell;
        if (const std::optional<::GemType> gem = cellAt(column, row)) {
            cell.holdsBlock = true;
            cell.gemType = GemType::None;
            cell.classicLetter = ClassicGemLetter(*gem);
        }
        return cell;
    });
}

} // namespace GXProto::BoardPicture
