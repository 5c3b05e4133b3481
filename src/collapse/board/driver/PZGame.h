// The collapse board's driver: the puzzle state machine, the game and input modes and the turn
// counters. So far it holds its kinds, constants and the class-wide helpers the level reading and
// the screen scale use; the state machine comes with the board.
#pragma once
#include <string>
#include <string_view>

#include "engine/util/Enum.h"

namespace GXProto {

class PZGame {
public:
    enum class GameMode { Swap2ToMatch3 = 0, Tap1ToMatch2 = 1, Invalid = -1 };
    enum class InputMode { None = 0, SwapBlocks = 1, SelectGridCell = 2 };
    enum class ShuffleType { None = 0, Board = 1, Row = 2, Column = 3, Power = 4, Invalid = -1 };
    enum class PuzzleState {
        None = 0,
        Init = 1,
        SetupBoard = 2,
        FillBoard = 3,
        FillingBoard = 4,
        StartGame = 5,
        Ready = 6,
        Play = 7,
        DestroyMatch = 8,
        SwapBlocks = 9,
        InvalidMove_SwapBlocks = 10,
        InvalidMove_Swapped = 11,
        InvalidMove_UndoSwap = 12,
        DestroyExistingMatches = 13,
        DestroyingExistingMatches = 14,
        DestroyBottomDestroyedBlocks = 15,
        DestroyingBottomDestroyedBlocks = 16,
        DestroyBlocks = 17,
        WaitForBlocksToDrop = 18,
        WaitForBlocksToDrop_Shuffle = 19,
        FindPotentialMatches = 20,
        NextTurn = 21,
        NextTurn_Shuffling = 22,
        RestartLevel = 23,
        EndTurn = 24,
        UsingAbility = 25,
        Reshuffling = 26,
        BottomDestroy = 27,
        Stopped = 28,
        GameOver = 29,
        DropBlocksDone = 30,
    };

    static constexpr float DESTROY_BLOCK_DELAY_INCREMENT = 0.05f;
    static constexpr int MATCH_COUNT_CLEAR_LINE = 5;
    static constexpr int MATCH_COUNT_CLEAR_AREA = 7;
    static constexpr int MATCH_COUNT_CLEAR_COLOR = 10;
    static constexpr int INVALID_TOUCH_ID = -1234;

    // The screen scale factor, computed once from the screen height on first use.
    static float GUIScale();
    // The scale for a screen height: up to 480 h/480 x 0.5, to 1799 h/1024, else h/1920 x 2.
    static float GUIScaleForHeight(int height);
    // The resource name of a level file: everything up to the first "/Resources/" dropped, then
    // the folder, "/" and the file name without its extension.
    static std::string GetResourcePath(std::string_view path);
    // Whole-name glob match ("*" any run, "?" one character).
    static bool WildcardMatch(std::string_view text, std::string_view pattern);

    static inline float guiScale = -1;
};

} // namespace GXProto

template <> struct Engine::EnumTraits<GXProto::PZGame::GameMode> {
    using T = GXProto::PZGame::GameMode;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"Swap2ToMatch3", T::Swap2ToMatch3}, {"Tap1ToMatch2", T::Tap1ToMatch2}, {"Invalid", T::Invalid}};
};
template <> struct Engine::EnumTraits<GXProto::PZGame::PuzzleState> {
    using T = GXProto::PZGame::PuzzleState;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"None", T::None},
        {"Init", T::Init},
        {"SetupBoard", T::SetupBoard},
        {"FillBoard", T::FillBoard},
        {"FillingBoard", T::FillingBoard},
        {"StartGame", T::StartGame},
        {"Ready", T::Ready},
        {"Play", T::Play},
        {"DestroyMatch", T::DestroyMatch},
        {"SwapBlocks", T::SwapBlocks},
        {"InvalidMove_SwapBlocks", T::InvalidMove_SwapBlocks},
        {"InvalidMove_Swapped", T::InvalidMove_Swapped},
        {"InvalidMove_UndoSwap", T::InvalidMove_UndoSwap},
        {"DestroyExistingMatches", T::DestroyExistingMatches},
        {"DestroyingExistingMatches", T::DestroyingExistingMatches},
        {"DestroyBottomDestroyedBlocks", T::DestroyBottomDestroyedBlocks},
        {"DestroyingBottomDestroyedBlocks", T::DestroyingBottomDestroyedBlocks},
        {"DestroyBlocks", T::DestroyBlocks},
        {"WaitForBlocksToDrop", T::WaitForBlocksToDrop},
        {"WaitForBlocksToDrop_Shuffle", T::WaitForBlocksToDrop_Shuffle},
        {"FindPotentialMatches", T::FindPotentialMatches},
        {"NextTurn", T::NextTurn},
        {"NextTurn_Shuffling", T::NextTurn_Shuffling},
        {"RestartLevel", T::RestartLevel},
        {"EndTurn", T::EndTurn},
        {"UsingAbility", T::UsingAbility},
        {"Reshuffling", T::Reshuffling},
        {"BottomDestroy", T::BottomDestroy},
        {"Stopped", T::Stopped},
        {"GameOver", T::GameOver},
        {"DropBlocksDone", T::DropBlocksDone},
    };
};
