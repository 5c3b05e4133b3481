/*
 * Records each requested jump as text in jumpLog and holds JumpActive true from StartDeepLinkJump
 * until RunJump resumes on the next frame.
 */
#include "services/DeepLinkManager.h"

void DeepLinkManager::JumpToPvPTournament(const std::optional<std::string>& _tournament_id,
                                          const std::string& _leaderboard_reward, int _fame_reward) {
    // With no id, reward "gold" and fame 5, the entry reads "pvp tournament none gold 5".
    jumpLog.push_back("pvp tournament " + _tournament_id.value_or("none") + " " + _leaderboard_reward + " " +
                      std::to_string(_fame_reward));
}

void DeepLinkManager::SetLeagueToOpen(const std::string& league) {
    jumpLog.push_back("league " + league);
}

void DeepLinkManager::StartDeepLinkJump(bool shade) {
    jumpLog.push_back(shade ? "jump shaded" : "jump");
    // Set before the routine starts, so that clearing it in RunJump comes last.
    JumpActive = true;
    StartRoutine(RunJump(), "RunJump");
}

Engine::Routine DeepLinkManager::RunJump() {
    co_await Engine::NextFrame{};
    JumpActive = false;
}

void DeepLinkManager::HandleOnDeepLinkRequested(const std::string& link, bool shade) {
    if (!HasInstance()) {
        return;
    }
    DeepLinkManager* self = Instance();
    self->jumpLog.push_back("link " + link);
    self->StartDeepLinkJump(shade);
}
