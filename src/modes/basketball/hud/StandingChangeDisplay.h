// The end view's standings step: the conference table as it stood before the game, the game's
// result applied to the player's and the opponent's records, and the player's row moving one place
// at a time to its new rank.
#pragma once
#include "engine/objects/Runtime.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "teams/matchups/QuestTeamMatchupDataManager.h"
#include "ui/tweens/UITweenController.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

class StandingChangeDisplay : public Engine::Behaviour {
public:
    using Record = QuestTeamMatchupDataManager::TeamWinLossRecord;

    // The table of one season game's result, worked out without any display.
    struct Change {
        std::vector<Record> before; // the conference rows as shown first (opponent already adjusted)
        std::vector<Record> after;  // the same rows once the player's record is adjusted, sorted
        int startingRankIndex = -1; // the player's 0-based row before the game; -1 when absent
        int endingRankIndex = -1;
    };

    // Applies the result: a first play adds the game to both records; a won replay turns one of
    // the player's losses into a win and one of the opponent's wins into a loss; a lost replay
    // changes nothing. Only rows of the conference are kept (all rows when conferenceID is empty).
    static Change Compute(const std::vector<Record>& records, const std::string& playerTeamID,
                          const std::string& opponentTeamID, const std::string& conferenceID, bool isVictory,
                          bool isLeadingQuest);
    // The player's favourite team's conference id, or empty.
    static std::string PlayerConferenceID(const std::vector<Record>& records, const std::string& playerTeamID);

    // The table's rows: a row template (a standings row), their parent (kept centred on the
    // player's row while the sequence plays) and the player's row.
    Engine::Ref<Engine::GameObject> standingsPrefab;
    Engine::Ref<Engine::Transform> standingsGrid;
    Engine::Ref<StandingsRankTeamTile> playerTile;
    Engine::Ref<UITweenController> showStandingsTween, hideStandingsTween;

    bool isVictory = false;
    bool isLeadingQuest = true;
    bool isSequencePlaying = false;
    // A show or hide tween of the table is playing.
    bool isAnimating = false;
    // A developer's switch: set, the next frame replays the change with the stored values.
    bool TEST = false;
    int currentRankIndex = -1;
    int startingRankIndex = -1;
    int endingRankIndex = -1;
    std::vector<Record> records;
    // The running change sequence.
    Engine::RoutineHandle changeCo;

    // Works out the change, builds the table as it stood before and starts the sequence: the
    // table shows, the player's row moves one place at a time, the table hides, the callback runs.
    void ShowChange(bool victory, bool leadingQuest, const std::vector<Record>& seasonRecords,
                    const std::string& playerTeamID, const std::string& opponentTeamID,
                    std::function<void()> callback);
    // Stops a running sequence and starts it again from the table's show.
    void StartChange();
    void Update() override;
    // Every row of the grid takes its position + 1 as its rank.
    void ReRankAllTiles();

private:
    void BuildRows(const Change& change, const std::string& playerTeamID);
    Engine::Routine ChangeSequence();
    // Plays the tween and waits until it is done (no tween: no wait).
    Engine::Routine PlayAndWait(UITweenController* tween);
    std::function<void()> callback_;
    std::string playerTeamID_, opponentTeamID_;
    std::shared_ptr<bool> currentPlay_;
};
