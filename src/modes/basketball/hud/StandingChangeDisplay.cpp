/*
 * Plays the change in the standings after a game. Compute works on copies of the records and
 * returns two sorted tables plus the player's row in both; ShowChange stores the input, builds the
 * rows from the first table and starts a routine. That routine shows the table, walks
 * currentRankIndex one row at a time to endingRankIndex, hides the table and runs the callback,
 * while Update keeps the grid centred on the player's row. The child order of the grid has to
 * match the table, since ranks and neighbours are found by child index.
 */
#include "modes/basketball/hud/StandingChangeDisplay.h"

#include "engine/objects/Resources.h"

#include "characters/tables/CharacterCategoryDataManager.h"
#include "engine/objects/Time.h"
#include "engine/util/Journey.h"
#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr const char* kConferenceType = "Conference";
// In seconds: the look at the old table before the first move, the slide of one step, and the look
// at the result before the table hides.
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
    // Stable, so rows that compare equal keep their order and do not shuffle between the two
    // sorts.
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

// An empty result covers both a team that is not in the list and one without a conference; Compute
// then keeps the rows of all conferences.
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
        // With equal ids the player's own record would be changed here and once more below.
        if (TeamID(r) != opponentTeamID || opponentTeamID == playerTeamID) {
            continue;
        }
        if (isLeadingQuest) {
            (isVictory ? r.losses : r.wins) += 1;
        } else if (isVictory) {
            // A won replay turns one result round: an opponent at 5-3 becomes 4-4. At 0 wins the
            // count stays at 0, while the loss is still added.
            r.wins = std::max(0, r.wins - 1);
            r.losses += 1;
        }
    }
    Sort(rows);
    // Filtering after the sort keeps the order, so an index in before is a rank within the
    // conference.
    for (const Record& r : rows) {
        if (conferenceID.empty() || ConferenceOf(r) == conferenceID) {
            change.before.push_back(r);
        }
    }
    change.startingRankIndex = IndexOf(change.before, playerTeamID);
    change.after = change.before;
    // If the player's team is not among the rows, after stays equal to before and both indices
    // stay -1, which later means no moves.
    if (change.startingRankIndex >= 0) {
        Record& mine = change.after[std::size_t(change.startingRankIndex)];
        if (isLeadingQuest) {
            (isVictory ? mine.wins : mine.losses) += 1;
        } else if (isVictory) {
            mine.wins += 1;
            mine.losses = std::max(0, mine.losses - 1);
        }
        // The row enters this sort at its old place, so on a tie with the row above it stays below
        // that row.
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
    // Update passes the stored records back in, so both sides may be the same vector; the copy
    // then changes nothing.
    records = seasonRecords;
    playerTeamID_ = playerTeamID;
    opponentTeamID_ = opponentTeamID;
    callback_ = std::move(callback);
    const Change change = Compute(records, playerTeamID, opponentTeamID, PlayerConferenceID(records, playerTeamID),
                                  isVictory, isLeadingQuest);
    startingRankIndex = change.startingRankIndex;
    endingRankIndex = change.endingRankIndex;
    currentRankIndex = startingRankIndex;
    BuildRows(change, playerTeamID);
    if (startingRankIndex >= 0) {
        Engine::Journey::Log("basketball standing " + playerTeamID + " " + std::to_string(startingRankIndex + 1) +
                             "->" + std::to_string(endingRankIndex + 1));
    }
    StartChange();
}

void StandingChangeDisplay::StartChange() {
    // Two sequences running at once would both move the player's row.
    StopRoutine(changeCo);
    changeCo = StartRoutine(ChangeSequence(), "ChangeSequence");
}

Engine::Routine StandingChangeDisplay::PlayAndWait(UITweenController* tween) {
    if (!tween) {
        co_return;
    }
    // Each play has its own flag: a restart plays the tween again, which ends the earlier play
    // and runs its callback, and that must not clear the new play's wait.
    auto finished = std::make_shared<bool>(false);
    currentPlay_ = finished;
    isAnimating = true;
    // The callback can outlive the display, so it holds a checked reference instead of a bare
    // this; the shared pointer keeps the flag alive for both sides.
    Engine::Ref<StandingChangeDisplay> self(this);
    tween->PlayWithCallback(
        [self, finished] {
            *finished = true;
            if (self && self->currentPlay_ == finished) {
                self->isAnimating = false;
            }
        },
        true);
    while (!*finished) {
        co_await Engine::NextFrame{};
    }
}

Engine::Routine StandingChangeDisplay::ChangeSequence() {
    isSequencePlaying = true;
    co_await PlayAndWait(showStandingsTween.Get());
    co_await Engine::WaitForSeconds{kShowPause};
    // Index 0 is the top row. From 4 to 2 this is true and the loop visits 3 and then 2; with
    // equal indices the loop does not run.
    const bool up = endingRankIndex < startingRankIndex;
    while (currentRankIndex >= 0 && currentRankIndex != endingRankIndex) {
        // The row next to the player's in the direction of travel trades places with it: both rows
        // slide, and only then does the player's row take its new place and both snap back.
        const int swapping = currentRankIndex + (up ? -1 : 1);
        StandingsRankTeamTile* other =
            standingsGrid && swapping >= 0 && swapping < standingsGrid->childCount()
                ? standingsGrid->GetChild(swapping)->gameObject()->GetComponent<StandingsRankTeamTile>()
                : nullptr;
        // The row can be destroyed during the pause below, so a checked reference is kept across
        // it.
        Engine::Ref<StandingsRankTeamTile> passed(other);
        currentRankIndex = swapping;
        if (playerTile) {
            playerTile->SwapPos(false, up);
        }
        if (passed) {
            passed->SwapPos(false, !up);
        }
        co_await Engine::WaitForSeconds{kStepPause};
        if (playerTile) {
            // Reordering and snapping back belong together: the new sibling index puts the row
            // where the slide had taken it, and a leftover slide offset would show it one place
            // too far.
            playerTile->transform()->SetSiblingIndex(currentRankIndex);
            playerTile->SwapPos(true, up);
        }
        if (passed) {
            passed->SwapPos(true, !up);
        }
        ReRankAllTiles();
    }
    co_await Engine::WaitForSeconds{kHidePause};
    co_await PlayAndWait(hideStandingsTween.Get());
    isSequencePlaying = false;
    // The callback is taken out before it runs, so a new one stored through ShowChange during the
    // call is not cleared afterwards.
    if (auto done = std::move(callback_)) {
        callback_ = nullptr;
        done();
    }
}

void StandingChangeDisplay::ReRankAllTiles() {
    if (!standingsGrid) {
        return;
    }
    for (int i = 0; i < standingsGrid->childCount(); ++i) {
        if (auto* row = standingsGrid->GetChild(i)->gameObject()->GetComponent<StandingsRankTeamTile>()) {
            // Here -1 marks the wins and losses as values to leave alone.
            row->UpdateRecord(i + 1, -1, -1);
        }
    }
}

void StandingChangeDisplay::BuildRows(const Change& change, const std::string& playerTeamID) {
    // Cleared first, since it points to a row about to be destroyed and the new table may have no
    // row for the player.
    playerTile.Reset();
    if (!standingsGrid || !standingsPrefab) {
        return;
    }
    while (standingsGrid->childCount() > 0) {
        // Immediate, because the loop waits for childCount to fall; a deferred destroy would keep
        // it going forever.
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
    if (TEST) {
        // Cleared before the call so that the replay runs once; the null callback keeps the owner
        // from being told again.
        TEST = false;
        ShowChange(isVictory, isLeadingQuest, records, playerTeamID_, opponentTeamID_, nullptr);
    }
    if (!isSequencePlaying) {
        return;
    }
    // The player's row stays in the middle of the view.
    if (playerTile && standingsGrid) {
        // With the row at -300 and its slide offset at 100 the grid goes to y 200, which brings
        // the row to 0. Counting the offset lets the view follow the slide instead of jumping at
        // the swap.
        const float rowY = playerTile->transform()->localPosition().y;
        const float animY = playerTile->animRoot ? playerTile->animRoot->transform()->localPosition().y : 0.0f;
        standingsGrid->SetLocalPosition({0, -(rowY + animY), 0});
    }
}
