// The player's score in the race being run: each scoring event adds its row's points, and the
// score never goes below 0. Only the player's kart reports events. A restarted race keeps its
// score (nothing resets it but the component's creation).
#pragma once
#include <array>
#include <string>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "modes/racing/race/RacingGame.h"

class RacingScoringData;

class RacingScoring : public OrvCore::Singleton<RacingScoring> {
public:
    enum class ScoreEvent {
        StartQTEGood = 0,
        StartQTEPerfect = 1,
        CorneringQTEGood = 2,
        CorneringQTEPerfect = 3,
        CorneringQTEMiss = 4,
        JumpQTEGood = 5,
        JumpQTEPerfect = 6,
        JumpQTEMiss = 7,
        CoinPickup = 8,
        TurboPad = 9,
        SlimePuddle = 10,
        OilSlick = 11,
        TurboBoost = 12,
        Count = 13
    };
    using QTEResult = ZUProto::RacingGame::QTEResult;
    static constexpr int EVENT_COUNT = int(ScoreEvent::Count);

    int CurrentScore = 0;
    // The row of each event by index; null where the table has none.
    std::array<RacingScoringData*, EVENT_COUNT> mDataRefs{};
    // An event to pop up on the race HUD: its row (the row's points, not the change applied).
    Engine::Event<const RacingScoringData&> ScoreActionShown;

    // Localises the rows' names and takes each event's row; the score stays as it is.
    void Init();

    void OnStartQTEDone(QTEResult result);
    void OnCorneringQTEDone(QTEResult result);
    void OnJumpQTEDone(QTEResult result);
    void OnCoinPickedUp() { ChangeScore(ScoreEvent::CoinPickup); }
    void OnHitTurboPad() { ChangeScore(ScoreEvent::TurboPad); }
    void OnHitSlimePuddle() { ChangeScore(ScoreEvent::SlimePuddle); }
    void OnHitOilSlick() { ChangeScore(ScoreEvent::OilSlick); }
    void OnUseTurboBoost() { ChangeScore(ScoreEvent::TurboBoost); }
    void OnRaceFinished(int finalScore) { CurrentScore = finalScore; }
    // A scoring moment of the player's kart by the race's name for it ("StartQTEDone", ...);
    // other names score nothing.
    void OnScoringEvent(const std::string& event, QTEResult result);

    // The event's name as the table's rows name it.
    static const char* EventName(ScoreEvent scoreEvent);

private:
    void ChangeScore(ScoreEvent scoreEvent);
};
