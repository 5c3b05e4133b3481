// The driver's class-wide helpers: the screen scale by height and the resource name of a level
// file.
#include <gtest/gtest.h>

#include "collapse/board/driver/PZGame.h"

namespace {

using GXProto::PZGame;

TEST(BoardDriverStart, TheScreenScaleFollowsTheHeightBands) {
    EXPECT_FLOAT_EQ(PZGame::GUIScaleForHeight(480), 0.5f);
    EXPECT_NEAR(PZGame::GUIScaleForHeight(481), 0.4697f, 1e-4f);
    EXPECT_NEAR(PZGame::GUIScaleForHeight(1799), 1.7568f, 1e-4f);
    EXPECT_FLOAT_EQ(PZGame::GUIScaleForHeight(1800), 1.875f);
}

TEST(BoardDriverStart, ALevelFilesResourceNameDropsTheResourcesFolderAndTheExtension) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"Assets/Resources/Levels/Level1.json", "Levels/Level1"},
        {"Levels/Level1.json", "Levels/Level1"},
        {"Assets/Resources/A/Resources/Levels/L.txt", "A/Resources/Levels/L"},
        {"Assets/Resources/Levels/Level.v2.json", "Levels/Level.v2"},
        {"Levels/Level1", "Levels/Level1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PZGame::GetResourcePath(c.path), c.name) << c.path;
    }
}

} // namespace
