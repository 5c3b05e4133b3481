// A driver on a board made from a picture, resting in Play, with a host that records what the
// board reports and the journey lines it logs.
#pragma once
#include <string>
#include <vector>

#include "BoardKit.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Journey.h"

namespace CollapseTest {

// Gives the board tests a host that writes down what the board reports, and a driver ready for
// play. The host takes the journey lines from its construction to its destruction and keeps the
// callbacks as counts or lists, so a test can run a board and then ask what happened. The driver
// gets its mode, board and host first and is put into Play last.
struct Recorder : GXProto::IPZGameEventHandler {
    Recorder() {
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
    }
    ~Recorder() override { Engine::Journey::lineLogged().Unsubscribe(token); }
    void OnFinishGemCascade(int n) override { cascades.push_back(n); }
    void OnDestroyBlock(GXProto::PZGameBlock* block, GXProto::GemMatch* match, int matchIndex) override {
        ++destroyedBlocks;
        // Whether the block came with the entry of the match that records it.
        ownEntries.push_back(block && match &&
                             match->GetBlockInstanceID(matchIndex) == block->GetInstanceID());
    }
    void OnDestroyMatch(GXProto::GemMatch*) override { ++destroyedMatches; }
    void OnFinishDestroyBlocksEvent() override { ++finishDestroyEvents; }
    void OnCreateGemMatch(GXProto::GemMatch*, bool clearList) override { createdMatches.push_back(clearList); }
    void OnCreateBlock(GXProto::PZGameBlock* block) override { createdBlocks.push_back(block); }
    // Counts the lines that start with the prefix; text further inside a line does not count,
    // since rfind from position 0 can match only there. A shorter prefix gathers more: "board
    // level fire " counts fires of any kind.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& line : lines) {
            n += line.rfind(prefix, 0) == 0;
        }
        return n;
    }
    std::vector<int> cascades;
    std::vector<bool> ownEntries;
    std::vector<bool> createdMatches;
    std::vector<GXProto::PZGameBlock*> createdBlocks;
    int destroyedBlocks = 0, destroyedMatches = 0, finishDestroyEvents = 0;
    std::vector<std::string> lines;
    Engine::SubscriptionToken token = 0;
};

inline GXProto::PZGame* PlayingDriver(GXProto::PZGame::GameMode mode, GXProto::PZGameBoard* board, Recorder* host) {
    GXProto::PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    driver->gameMode = mode;
    driver->board = board;
    driver->SetHostHandler(host);
    driver->turnCount = 0;
    driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Play, false);
    return driver;
}

} // namespace CollapseTest
