// The end view's standings step: the conference table as it stood before the game, the game's
// result applied to the player's and the opponent's records, and the player's row moving one place
// at a time to its new rank.
#pragma once
#include "engine/objects/Runtime.h"
#include "engine/objects/Object.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "teams/matchups/QuestTeamMatchupDataManager.h"
#include "ui/tweens/UITweenController.h"
#include <functional>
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
    int currentRankIndex = -1;
    int startingRankIndex = -1;
    int endingRankIndex = -1;
    std::vector<Record> records;

    // Works out the change, logs it and runs the row moves (0.2 s apart) before the callback.
    void ShowChange(bool victory, bool leadingQuest, const std::vector<Record>& seasonRecords,
                    const std::string& playerTeamID, const std::string& opponentTeamID,
                    std::function<void()> callback);
    void Update() override;
    // Every row of the grid takes its position + 1 as its rank.
    void ReRankAllTiles();

private:
    void BuildRows(const Change& change, const std::string& playerTeamID);
    std::function<void()> callback_;
    float stepTimer_ = 0.0f;
    int phase_ = 0;
};
