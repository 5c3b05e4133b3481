// The deep-link walker. Only the jump preparations and the jump flag the return to the front end
// uses exist yet; with no front-end screens to open, a jump lasts one frame.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Routine.h"

class DeepLinkManager : public OrvCore::Singleton<DeepLinkManager> {
public:
    // True while a jump is in progress.
    bool JumpActive = false;
    // The jumps prepared and started, in order, for the developer tools and tests.
    std::vector<std::string> jumpLog;

    void JumpToPvPTournament(const std::optional<std::string>& _tournament_id,
                             const std::string& _leaderboard_reward, int _fame_reward);
    void SetLeagueToOpen(const std::string& league);
    void StartDeepLinkJump(bool shade);
    // Performs the jump a link names; with no front-end screens to open yet it is recorded and
    // the jump started. Nothing happens without a manager.
    static void HandleOnDeepLinkRequested(const std::string& link, bool shade);

private:
    Engine::Routine RunJump();
};
