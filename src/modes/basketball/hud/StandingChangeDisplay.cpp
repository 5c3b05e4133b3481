#include "modes/basketball/hud/StandingChangeDisplay.h"

#include "engine/objects/Resources.h"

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
constexpr float kHideTweenSeconds = 0.3f;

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
    BuildRows(change, playerTeamID);
    if (showStandingsTween) {
        showStandingsTween->Play(true);
    }
    if (startingRankIndex >= 0) {
        Engine::Journey::Log("basketball standing " + playerTeamID + " " + std::to_string(startingRankIndex + 1) +
                             "->" + std::to_string(endingRankIndex + 1));
    }
    isSequencePlaying = true;
    phase_ = 0;
    stepTimer_ = kShowPause;
}

void StandingChangeDisplay::ReRankAllTiles() {
    if (!standingsGrid) {
        return;
    }
    for (int i = 0; i < standingsGrid->childCount(); ++i) {
        if (auto* row = standingsGrid->GetChild(i)->gameObject()->GetComponent<StandingsRankTeamTile>()) {
            row->UpdateRecord(i + 1, -1, -1);
        }
    }
}

void StandingChangeDisplay::BuildRows(const Change& change, const std::string& playerTeamID) {
    playerTile.Reset();
    if (!standingsGrid || !standingsPrefab) {
        return;
    }
    while (standingsGrid->childCount() > 0) {
        Engine::Object::DestroyImmediate(standingsGrid->GetChild(0)->gameObject());
    }
    for (std::size_t i = 0; i < change.before.size(); ++i) {
        const Record& record = change.before[i];
        Engine::GameObject* copy = Engine::Instantiate(standingsPrefab.Get(), standingsGrid.Get());
        copy->SetActive(true);
        auto* row = copy->GetComponent<StandingsRankTeamTile>();
        if (!row) {
            continue;
        }
        const bool mine = TeamID(record) == playerTeamID;
        row->Populate(int(i) + 1, record.team ? record.team->Name() : std::string(),
                      record.team ? record.team->LogoTexture() : std::string(), record.wins, record.losses, mine);
        if (mine) {
            playerTile.Reset(row);
        }
    }
    ReRankAllTiles();
    // The player's record as the game leaves it; its rank follows the row's moves.
    if (playerTile && change.endingRankIndex >= 0 && change.endingRankIndex < int(change.after.size())) {
        const Record& after = change.after[std::size_t(change.endingRankIndex)];
        playerTile->UpdateRecord(-1, after.wins, after.losses);
    }
}

void StandingChangeDisplay::Update() {
    if (!isSequencePlaying) {
        return;
    }
    // The player's row stays in the middle of the view.
    if (playerTile && standingsGrid) {
        const float rowY = playerTile->transform()->localPosition().y;
        const float animY = playerTile->animRoot ? playerTile->animRoot->transform()->localPosition().y : 0.0f;
        standingsGrid->SetLocalPosition({0, -(rowY + animY), 0});
    }
    stepTimer_ -= Engine::Time::deltaTime();
    if (stepTimer_ > 0.0f) {
        return;
    }
    if (phase_ == 0 && currentRankIndex != endingRankIndex && currentRankIndex >= 0) {
        // One place per step, in the direction of travel: the rows swap, then the ranks follow.
        const bool up = endingRankIndex < currentRankIndex;
        currentRankIndex += up ? -1 : 1;
        if (playerTile && standingsGrid && currentRankIndex < standingsGrid->childCount()) {
            if (auto* other = standingsGrid->GetChild(currentRankIndex)->gameObject()->GetComponent<StandingsRankTeamTile>()) {
                other->SwapPos(false, !up);
                other->SwapPos(true, false);
            }
            playerTile->SwapPos(false, up);
            playerTile->transform()->SetSiblingIndex(currentRankIndex);
            playerTile->SwapPos(true, false);
            ReRankAllTiles();
        }
        stepTimer_ = kStepPause;
        return;
    }
    if (phase_ == 0) {
        phase_ = 1;
        stepTimer_ = kHidePause;
        return;
    }
    if (phase_ == 1 && hideStandingsTween) {
        phase_ = 2;
        hideStandingsTween->Play(true);
        stepTimer_ = kHideTweenSeconds;
        return;
    }
    isSequencePlaying = false;
    if (auto done = std::move(callback_)) {
        callback_ = nullptr;
        done();
    }
}
