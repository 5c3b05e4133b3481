// The trigger conditions that read the classic board: the size of the matches on it now, any
// match at all, combos (which nothing counts any more) and the count of wrong-match turns.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/PZGame.h"
#include "core/SceneFlowManager.h"
#include "engine/util/Log.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/modules/TutorialModuleData.h"

namespace {

// The board's matches now, in the battle scene only: outside it nothing is searched.
std::optional<std::vector<std::shared_ptr<GemMatch>>> BoardMatches() {
    if (!OrvCore::SceneFlowManager::Instance()->InBattleScene() || !PZGame::HasInstance()) {
        return std::nullopt;
    }
    return PZGame::Instance()->FindMatches();
}

bool AnyMatchSized(bool (*fits)(std::size_t)) {
    const auto matches = BoardMatches();
    if (!matches) {
        return false;
    }
    for (const std::shared_ptr<GemMatch>& match : *matches) {
        if (match && fits(match->matches.size())) {
            return true;
        }
    }
    return false;
}

} // namespace

bool TutorialModuleController::Check_Match4(const std::string&) {
    return AnyMatchSized([](std::size_t cells) { return cells == 4; });
}

bool TutorialModuleController::Check_Match5(const std::string&) {
    return AnyMatchSized([](std::size_t cells) { return cells >= 5; });
}

bool TutorialModuleController::Check_GemDamage(const std::string&) {
    const auto matches = BoardMatches();
    return matches && !matches->empty();
}

bool TutorialModuleController::Check_Combo(const std::string&) {
    if (BoardMatches()) {
        Engine::Debug::LogError("Need replacement for QFGame.GetComboCount()");
    }
    return false;
}

bool TutorialModuleController::Check_MatchWrong(const std::string& params) {
    if (!OrvCore::SceneFlowManager::Instance()->InBattleScene() || !PZGame::HasInstance()) {
        return false;
    }
    const int count = PZGame::Instance()->WrongMatchTurnCount();
    // Piece 0 is the keyword itself; every later piece is one count.
    const std::size_t pieces = TutorialModuleData::Pieces(params).size();
    for (std::size_t i = 1; i < pieces; ++i) {
        if (TutorialModuleData::GetIntParameter(static_cast<int>(i), params, 0) == count) {
            return true;
        }
    }
    return false;
}
