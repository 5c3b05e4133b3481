// The scrolling feed of brawl results, one entry at a time in the order added, round and round;
// and the record of a past feud between two factions.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/DateTime.h"

class AllianceData;
class FactionFeudFactionTileScript;
class UITweenController;
namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

struct LiveFeedData {
    std::string allyName, oppName, allyPortraitPath, oppPortraitPath;
    bool isAllyWinner = false;
    int warScorePlus = 0;
};

class FactionFeudLiveFeedTileScript : public Engine::Behaviour {
public:
    std::vector<LiveFeedData> LiveFeedDataList;
    int curLiveFeedIndex = -1;
    Engine::Ref<Engine::Image> AllyPortraitImg, OppPortraitImg;
    Engine::Ref<Engine::TextLabel> val_AllyName, val_OppName, val_WarScorePlus;
    Engine::Ref<Engine::GameObject> TickerVictoryRoot, TickerDefeatRoot, TickerScoreRoot;
    Engine::Ref<UITweenController> ResetTween, ShowTween, HideTween, AllyDefeatedTween, OppDefeatedTween,
        TickerShowTween, TickerHideTween;

    void Start() override;

    void AddToLiveFeed(const std::string& allyName, const std::string& oppName, const std::string& allyPortraitPath,
                       const std::string& oppPortraitPath, bool isAllyWinner, int warScorePlus);

private:
    Engine::RoutineHandle liveFeedCo_;
    Engine::Routine LiveFeedCo();
};

class FactionFeudHistory {
public:
    struct Member {
        std::string playerName;
        int teamTalent = 0, wrestlerCount = 0, wrestlerInjuredCount = 0, scoreWon = 0;
    };
    struct Side {
        std::shared_ptr<AllianceData> allianceData;
        int winCount = 0, injureCount = 0, teamsCleared = 0, scoreWon = 0;
        std::vector<Member> members;
    };
    std::unique_ptr<Side> AllianceSide, OpponentSide;
    Engine::DateTime endTime;

    void PopulateSide(std::shared_ptr<AllianceData> aData, int wCount, int iCount, int tCleared, bool isOpponent);
    // Stand-in values for showing a record without a server: both sides are the player's faction
    // with counts from 5 to 19, then the members of each side.
    void PopulateTest();
    // One stand-in member per member of the player's faction, in its order ("Evil " before the
    // names on the rival side), given to that side when it exists.
    void PopulateMembersTest(bool isOpponent);
};

// A past or running feud between two factions as a tile: the two faction cards and the roots of
// its running, past, won and lost looks.
class FactionFeudHistoryTileScript : public Engine::Behaviour {
public:
    bool mIsMyself = false;
    Engine::Ref<Engine::GameObject> CurrentRoot, PastRoot, VictoryRoot, DefeatRoot;
    Engine::Ref<Engine::TextLabel> val_CurrentFeudTimeRemaining;
    Engine::Ref<FactionFeudFactionTileScript> playerFactionTile, opponentFactionTile;
};
