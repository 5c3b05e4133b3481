// The board-picture letters every board journey and test uses.
#include <gtest/gtest.h>

#include <string>

#include "collapse/board/grid/BoardPicture.h"

namespace {

using GXProto::GemType;
namespace Picture = GXProto::BoardPicture;

TEST(BoardGrid, EveryKindHasItsLetterAndCellsWithoutBlocksShowWhatTheyAre) {
    const std::string letters = "RBGYPKWLvhaoit";
    for (char letter : letters) {
        const GemType type = Picture::LetterGem(letter);
        EXPECT_NE(type, GemType::None) << letter;
        EXPECT_EQ(Picture::GemLetter(type), letter) << letter;
    }
    EXPECT_EQ(Picture::GemLetter(GemType::Power_ClearRed), 'c');
    EXPECT_EQ(Picture::GemLetter(GemType::Power_ClearWhite), 'c');
    EXPECT_EQ(Picture::GemLetter(GemType::Rainbow), '?');
    EXPECT_EQ(Picture::LetterGem('c'), GemType::None);

    // 3 × 2: a red block, an empty cell, a cell that holds none; a pass-through cell, a blue
    // block, a chest.
    const std::string picture = Picture::Picture(3, 2, [](int column, int row) {
        Picture::Cell cell;
        if (row == 0 && column == 0) cell = {true, GemType::Red};
        if (row == 0 && column == 2) cell.canContainBlock = false;
        if (row == 1 && column == 0) cell = {false, GemType::None, false, true};
        if (row == 1 && column == 1) cell = {true, GemType::Blue};
        if (row == 1 && column == 2) cell = {true, GemType::Chest};
        return cell;
    });
    EXPECT_EQ(picture, "R.#/:Bt");
}

} // namespace
