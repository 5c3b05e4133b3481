#include "modes/basketball/hud/StandingChangeDisplay.h"

#include "characters/tables/CharacterCategoryDataManager.h"
#include "engine/objects/Time.h"
#include "engine/util/Journey.h"
#include <algorithm>
#include <utility>

namespace {

constexpr const char* kConferenceType = "Conference";
constexpr float kShowPause = 1.0f;
constexpr float kStepPause = 0.2f;
constexpr float kHidePause = 2.0f;

std::string TeamID(const StandingChangeDisplay::Record& r) {
    return r.team ? r.team->ID() : std::string();
}

std::string ConferenceOf(const StandingChangeDisplay::Record& r) {
    const CharacterCategoryData* conference = r.GetTeamCategory(kConferenceType);
    return conference ? conference->ID() : std::string();
}

void Sort(std::vector<StandingChangeDisplay::Record>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
}

int IndexOf(const std::vector<StandingChangeDisplay::Record>& rows, const std::string& teamID) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (TeamID(rows[i]) == teamID) {
            return int(i);
        }
    }
    return -1;
}

} // namespace

std::string StandingChangeDisplay::PlayerConferenceID(const std::vector<Record>& records,
                                                      const std::string& playerTeamID) {
    for (const Record& r : records) {
        if (TeamID(r) == playerTeamID) {
            return ConferenceOf(r);
        }
    }
    return {};
}

StandingChangeDisplay::Change StandingChangeDisplay::Compute(const std::vector<Record>& records,
                                                             const std::string& playerTeamID,
                                                             const std::string& opponentTeamID,
                                                             const std::string& conferenceID, bool isVictory,
                                                             bool isLeadingQuest) {
    Change change;
    std::vector<Record> rows = records;
    // The opponent's record is shown already changed; only the player's row moves.
    for (Record& r : rows) {
        if (TeamID(r) != opponentTeamID || opponentTeamID == playerTeamID) {
            continue;
        }
        if (isLeadingQuest) {
            (isVictory ? r.losses : r.wins) += 1;
        } else if (isVictory) {
            r.wins = std::max(0, r.wins - 1);
            r.losses += 1;
        }
    }
    Sort(rows);
    for (const Record& r : rows) {
        if (conferenceID.empty() || ConferenceOf(r) == conferenceID) {
            change.before.push_back(r);
        }
    }
    change.startingRankIndex = IndexOf(change.before, playerTeamID);
    change.after = change.before;
    if (change.startingRankIndex >= 0) {
        Record& mine = change.after[std::size_t(change.startingRankIndex)];
        if (isLeadingQuest) {
            (isVictory ? mine.wins : mine.losses) += 1;
        } else if (isVictory) {
            mine.wins += 1;
            mine.losses = std::max(0, mine.losses - 1);
        }
        Sort(change.after);
        change.endingRankIndex = IndexOf(change.after, playerTeamID);
    }
    return change;
}

void StandingChangeDisplay::ShowChange(bool victory, bool leadingQuest, const std::vector<Record>& seasonRecords,
                                       const std::string& playerTeamID, const std::string& opponentTeamID,
                                       std::function<void()> callback) {
    isVictory = victory;
    isLeadingQuest = leadingQuest;
    records = seasonRecords;
    callback_ = std::move(callback);
    const Change change = Compute(records, playerTeamID, opponentTeamID, PlayerConferenceID(records, playerTeamID),
                                  isVictory, isLeadingQuest);
    startingRankIndex = change.startingRankIndex;
    endingRankIndex = change.endingRankIndex;
    currentRankIndex = startingRankIndex;
    if (startingRankIndex >= 0) {
        Engine::Journey::Log("basketball standing " + playerTeamID + " " + std::to_string(startingRankIndex + 1) +
                             "->" + std::to_string(endingRankIndex + 1));
    }
    isSequencePlaying = true;
    phase_ = 0;
    stepTimer_ = kShowPause;
}

void StandingChangeDisplay::Update() {
    if (!isSequencePlaying) {
        return;
    }
    stepTimer_ -= Engine::Time::deltaTime();
    if (stepTimer_ > 0.0f) {
        return;
    }
    if (phase_ == 0 && currentRankIndex != endingRankIndex && currentRankIndex >= 0) {
        // One place per step, in the direction of travel.
        currentRankIndex += endingRankIndex < currentRankIndex ? -1 : 1;
        stepTimer_ = kStepPause;
        return;
    }
    if (phase_ == 0) {
        phase_ = 1;
        stepTimer_ = kHidePause;
        return;
    }
    isSequencePlaying = false;
    if (auto done = std::move(callback_)) {
        callback_ = nullptr;
        done();
    }
}
