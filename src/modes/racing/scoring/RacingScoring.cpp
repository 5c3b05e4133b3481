/*
 * Turns the race's scoring moments into points. Init binds every score event to its row of the
 * scoring table, OnScoringEvent picks a handler by the moment's name, and ChangeScore adds the
 * row's points and announces them. Init has to come before the first event, since ChangeScore
 * takes its rows from there.
 */
#include "modes/racing/scoring/RacingScoring.h"

#include <algorithm>
#include <limits>

#include "modes/racing/BattleGameZU.h"
#include "modes/racing/data/RacingScoringDataManager.h"

namespace {
// Indexed by the value of ScoreEvent, so the order must match that enum. The names are also the
// keys looked up in the table.
constexpr const char* kEventNames[RacingScoring::EVENT_COUNT] = {
    "StartQTEGood", "StartQTEPerfect", "CorneringQTEGood", "CorneringQTEPerfect", "CorneringQTEMiss",
    "JumpQTEGood",  "JumpQTEPerfect",  "JumpQTEMiss",      "CoinPickup",          "TurboPad",
    "SlimePuddle",  "OilSlick",        "TurboBoost",
};
} // namespace

const char* RacingScoring::EventName(ScoreEvent scoreEvent) {
    const int i = int(scoreEvent);
    return i >= 0 && i < EVENT_COUNT ? kEventNames[i] : "";
}

void RacingScoring::Init() {
    // Cleared first, so that a repeated Init without a table leaves no old rows behind;
    // ChangeScore then ignores every event.
    mDataRefs.fill(nullptr);
    if (!RacingScoringDataManager::HasInstance()) {
        return;
    }
    RacingScoringDataManager& table = RacingScoringDataManager::Instance();
    table.LocalizeNames();
    for (int i = 0; i < EVENT_COUNT; ++i) {
        mDataRefs[std::size_t(i)] = table.GetData(kEventNames[i], true);
    }
}

// An unknown name is ignored. The result matters to the three QTE moments only.
void RacingScoring::OnScoringEvent(const std::string& event, QTEResult result) {
    if (event == "StartQTEDone") {
        OnStartQTEDone(result);
    } else if (event == "CorneringQTEDone") {
        OnCorneringQTEDone(result);
    } else if (event == "JumpQTEDone") {
        OnJumpQTEDone(result);
    } else if (event == "HitTurboPad") {
        OnHitTurboPad();
    } else if (event == "HitSlimePuddle") {
        OnHitSlimePuddle();
    } else if (event == "HitOilSlick") {
        OnHitOilSlick();
    } else if (event == "UseTurboBoost") {
        OnUseTurboBoost();
    }
}

// A failed start scores nothing, as there is no miss event for it, unlike corners and jumps.
void RacingScoring::OnStartQTEDone(QTEResult result) {
    if (result == QTEResult::Success_Yellow) {
        ChangeScore(ScoreEvent::StartQTEGood);
    } else if (result == QTEResult::Success_Green) {
        ChangeScore(ScoreEvent::StartQTEPerfect);
    }
}

void RacingScoring::OnCorneringQTEDone(QTEResult result) {
    // Whatever is not a success counts as a miss, including None and Fail_Interrupted.
    ChangeScore(result == QTEResult::Success_Yellow  ? ScoreEvent::CorneringQTEGood
                : result == QTEResult::Success_Green ? ScoreEvent::CorneringQTEPerfect
                                                     : ScoreEvent::CorneringQTEMiss);
}

void RacingScoring::OnJumpQTEDone(QTEResult result) {
    ChangeScore(result == QTEResult::Success_Yellow  ? ScoreEvent::JumpQTEGood
                : result == QTEResult::Success_Green ? ScoreEvent::JumpQTEPerfect
                                                     : ScoreEvent::JumpQTEMiss);
}

void RacingScoring::ChangeScore(ScoreEvent scoreEvent) {
    const RacingScoringData* row = mDataRefs[std::size_t(scoreEvent)];
    if (!row || row->Points() == 0) {
        return;
    }
    // Summed in 64 bits so that it cannot overflow before the clamp. A score of 100 with a row of
    // -150 points ends at 0, not -50.
    const long long sum = (long long)CurrentScore + row->Points();
    CurrentScore = int(std::clamp(sum, 0LL, (long long)std::numeric_limits<int>::max()));
    const bool inFrontEnd = BattleGameZU::HasInstance() && BattleGameZU::Instance()->InFrontEnd;
    // The home screen's race still changes the score and only skips the announcement. Listeners
    // get the row itself, so they see its full points even where the clamp cut the change short.
    if (!inFrontEnd && row->LocalizedName) {
        ScoreActionShown.Invoke(*row);
    }
}
