/*
 * Checks that configured AI matches can be fielded: a match needs at least as many wrestlers as
 * its player team and opponent waves add up to, and the settings need at least one match and no
 * invalid one.
 */
#include "teams/AIvsAISettings.h"

#include <algorithm>
#include <string>

#include "engine/util/Log.h"

bool AIvsAISettings::MatchSetting::IsValid() const {
    if (wrestlers.empty()) {
        return false;
    }
    // Negative sizes count as zero. A team of 3 against waves of 2 and 2 needs 7 wrestlers; more
    // are allowed.
    std::size_t needed = std::size_t(std::max(0, matchType.playerTeamSize));
    for (int wave : matchType.opponentWaveSizes) {
        needed += std::size_t(std::max(0, wave));
    }
    if (wrestlers.size() >= needed) {
        return true;
    }
    Engine::Debug::LogError("AIvsAI - not enough wrestlers (" + std::to_string(wrestlers.size()) + ") for match type '" +
                            matchType.ToString() + "'");
    return false;
}

const AIvsAISettings::MatchSetting* AIvsAISettings::GetMatchSetting(int matchIndex) const {
    return matchIndex >= 0 && matchIndex < int(matches.size()) ? &matches[std::size_t(matchIndex)] : nullptr;
}

bool AIvsAISettings::IsValid() const {
    if (matches.empty()) {
        return false;
    }
    for (const MatchSetting& match : matches) {
        if (!match.IsValid()) {
            return false;
        }
    }
    return true;
}
