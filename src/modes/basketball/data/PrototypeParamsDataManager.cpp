/*
 * Turns the mode's tuning rows into one ParamSet for each type from Collapse to Collapse4.
 * PostLoad drops the old sets and calls ReadSet for each type, whose name becomes the suffix of
 * the row keys. ReadSet loads the plain values with their fallbacks and cuts list values into
 * entries, which the Populate methods parse. Readers then get a set through GetParamSet, and
 * GetRunScore relies on the order in which ReadSet left the scoring runs.
 */
#include "modes/basketball/data/PrototypeParamsDataManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "battle/abilities/AbilityState.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"
#include "engine/util/Text.h"

// Explicit instantiation places the member code of the manager's base templates in this
// translation unit.
template class OrvCore::DataManagerCore<PrototypeParamsDataManager, OrvCore::ParamsData>;
template class OrvCore::DataManagerV2<PrototypeParamsDataManager, OrvCore::ParamsData>;
template class OrvCore::ParamsDataManager<PrototypeParamsDataManager>;

namespace {

// Returns views into the given text, so that text must outlive them. There is at least one part,
// which lets callers read parts[0] unchecked: an empty text gives one empty part, and "a,,b" gives
// three with an empty middle.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text = text.substr(at + 1);
    }
}

// A whole decimal number, blanks around it allowed.
std::optional<int> Whole(std::string_view text) {
    return OrvCore::ParamsText::ParseInt(text);
}

std::vector<std::string> IdList(const std::string& text) {
    std::vector<std::string> ids;
    // Without this return, Split's single empty part would become a list holding one empty id.
    if (text.empty()) {
        return ids;
    }
    for (std::string_view part : Split(text, ',')) {
        ids.emplace_back(Engine::Trim(part));
    }
    return ids;
}

} // namespace

// Reads "percent:score", so "20:-4" gives percent 20 and runScore -4. Both numbers are parsed
// before either field is written, so a failed call leaves the object as it was.
bool ScoringRunData::Populate(const std::string& text) {
    const auto parts = Split(text, ':');
    if (parts.size() != 2) {
        return false;
    }
    const auto p = Whole(parts[0]);
    const auto s = Whole(parts[1]);
    if (!p || !s) {
        return false;
    }
    percent = *p;
    runScore = *s;
    return true;
}

// Reads "start:side:duration", so "300:Offense:24" gives startTime 300, offense and duration 24.
// Nothing is written unless all three parts are valid.
bool KeyMomentGamePlayData::Populate(const std::string& text) {
    const auto parts = Split(text, ':');
    if (parts.size() != 3) {
        return false;
    }
    const auto start = Whole(parts[0]);
    const auto length = Whole(parts[2]);
    const std::string_view side = Engine::Trim(parts[1]);
    if (!start || !length || side.empty()) {
        return false;
    }
    // Setting bit 0x20 lowers an ASCII letter, and only this first letter decides the side:
    // "Offense", "off" and "O" mean the same. The empty check above keeps side[0] valid.
    const char first = char(side[0] | 0x20);
    if (first != 'o' && first != 'd') {
        return false;
    }
    startTime = *start;
    duration = *length;
    offenseOrDefense = first == 'o';
    return true;
}

// Reads "passive id:percent:team", where the last two parts may be absent. Unlike the other two
// Populate methods it reports no result: a percentNeeded of -1 is the sign of a missing or
// unreadable percent, and ReadSet drops such a milestone.
void MomentumMilestoneData::Populate(const std::string& text) {
    const auto parts = Split(text, ':');
    passiveID = std::string(parts[0]);
    percentNeeded = -1;
    if (parts.size() > 1) {
        if (const auto percent = OrvCore::ParamsText::ParseFloat(parts[1])) {
            // Stored as a fraction: 50 becomes 0.5 and 120 becomes 1. A negative number clamps to
            // 0, so it cannot be mistaken for the -1 mark.
            percentNeeded = Engine::Mathf::Clamp01(*percent / 100.0f);
        }
    }
    team = TeamType::Both;
    if (parts.size() > 2) {
        team = Engine::ParseEnum<TeamType>(Engine::Trim(parts[2])).value_or(TeamType::Both);
    }
    if (!passiveID.empty()) {
        passiveData = PassiveAbilityDataManager::Instance().GetData(passiveID, true);
        // An unknown id is logged but does not reject the milestone, so ReadSet may keep one whose
        // passiveData is null.
        if (!passiveData) {
            Engine::Debug::LogError("DATA ERROR: momentum milestone effect is not a passive ability: " + passiveID);
        }
    }
}

// Gives the score of the highest run whose percent the ability's fill has reached. With runs
// 20:-4, 40:-2 and 50:2, a fill of 9 out of 20 is 45 percent and scores -2. Without runs the score
// is 0.
int PrototypeParamsDataManager::ParamSet::GetRunScore(const AbilityState& ability) const {
    if (ScoringRuns.empty()) {
        return 0;
    }
    const float size = float(ability.GetMaxFillAmount());
    const float progress = (ability.CostFilled / size + std::numeric_limits<float>::denorm_min()) * 100.0f;
    // A fill below the first run's percent still gets the first run's score.
    int score = ScoringRuns.front().runScore;
    // The last match wins, so the runs must be in ascending percent order, as ReadSet sorts them.
    for (const ScoringRunData& run : ScoringRuns) {
        if (float(run.percent) <= progress) {
            score = run.runScore;
        }
    }
    return score;
}

// Gives null for a type out of range or one whose set has not been built. The manager owns the set
// and PostLoad destroys it, so the pointer must not be kept across a reload.
const PrototypeParamsDataManager::ParamSet* PrototypeParamsDataManager::GetParamSet(ParamSetType type) const {
    const int index = int(type);
    if (index < 0 || index >= int(ParamSets.size())) {
        return nullptr;
    }
    return ParamSets[std::size_t(index)].get();
}

PrototypeParamsDataManager::ParamSet PrototypeParamsDataManager::ReadSet(const std::string& suffix) {
    ParamSet set;
    // Joins name and suffix: "TurnCount" with "_Collapse" reads the row "TurnCount_Collapse".
    const auto key = [&suffix](const char* name) { return std::string(name) + suffix; };
    // Percent rows become fractions held to 0 to 1: 10 gives 0.1 and 250 gives 1.
    const auto percent = [](float v) { return Engine::Mathf::Clamp01(v / 100.0f); };
    set.UseTurnCount = LoadBool(key("UseTurnCount"), false);
    set.UseTimeLimit = LoadBool(key("UseTimeLimit"), true);
    // Turn counts and the time limit are raised to at least 1, so a zero or negative row cannot
    // produce an empty match.
    set.TurnCount = std::max(1, LoadInt(key("TurnCount"), 5));
    set.DefensiveTurnCount = std::max(1, LoadInt(key("DefensiveTurnCount"), 5));
    set.TimeLimit = std::max(1.0f, LoadFloat(key("TimeLimit"), 5));
    set.WinningScore = LoadInt(key("WinningScore"), 0);
    set.PlayerStartingScoreMin = LoadInt(key("PlayerStartingScoreMin"), 0);
    set.PlayerStartingScoreMax = LoadInt(key("PlayerStartingScoreMax"), 0);
    set.OpponentStartingScoreMin = LoadInt(key("OpponentStartingScoreMin"), 0);
    set.OpponentStartingScoreMax = LoadInt(key("OpponentStartingScoreMax"), 0);
    set.CommonStartingScoreMin = LoadInt(key("CommonStartingScoreMin"), 70);
    set.CommonStartingScoreMax = LoadInt(key("CommonStartingScoreMax"), 90);
    set.GameClockTotalSeconds = LoadInt(key("GameClockTotalSeconds"), 120);
    set.OvertimeClockTotalSeconds = LoadInt(key("OvertimeClockTotalSeconds"), 90);
    set.UseMomentum = LoadBool(key("UseMomentum"), true);
    set.MomentumLossObjectiveFailure = percent(LoadFloat(key("MomentumLossObjectiveFailure"), 10));
    set.MomentumLossEveryTurn = percent(LoadFloat(key("MomentumLossEveryTurn"), 10));
    set.MomentumAddedForExtraTurns = percent(LoadFloat(key("MomentumAddedForExtraTurns"), 2));
    // Milestone rows are numbered from 1 without gaps: the first absent or empty row ends the
    // search, so number 4 is not read when 3 is absent.
    for (int n = 1;; ++n) {
        const OrvCore::ParamsData* row = GetData("MomentumMilestone" + std::to_string(n) + suffix, true);
        if (!row || !row->v || row->v->empty()) {
            break;
        }
        MomentumMilestoneData milestone;
        milestone.Populate(*row->v);
        // A milestone without a readable percent is left out with no log, and the search goes on
        // to the next number.
        if (milestone.percentNeeded >= 0) {
            set.MomentumMilestones.push_back(milestone);
        }
    }
    set.ConsumableIDs = IdList(LoadString(key("ConsumableIDs"), ""));
    set.TutorialImagePath = LoadString(key("TutorialImagePath"), "");
    set.MomentumModifierMin = LoadFloat(key("MomentumModifierMin"), 0);
    set.MomentumModifierMax = LoadFloat(key("MomentumModifierMax"), 0);
    set.OffensiveGemMatchMoveLimitCost = LoadInt(key("OffensiveGemMatchMoveLimitCost"), 1);
    set.DefensiveGemMatchMoveLimitCost = LoadInt(key("DefensiveGemMatchMoveLimitCost"), 1);
    set.PassActionMoveLimitCost = LoadInt(key("PassActionMoveLimitCost"), 1);
    // Kept in a local because the parts from Split point into it during the loop.
    const std::string periodsText = LoadString(key("GamePeriodsToPlay"), "");
    for (std::string_view entry : Split(periodsText, ',')) {
        // Blank entries are passed over silently. The empty fallback itself splits into one blank
        // entry, which would otherwise be logged as an error.
        if (Engine::Trim(entry).empty()) {
            continue;
        }
        const auto period = Whole(entry);
        if (period && *period > 0) {
            set.GamePeriodsToPlay.push_back(*period);
        } else {
            Engine::Debug::LogError("DATA ERROR: game period is not a positive integer: " + std::string(entry));
        }
    }
    set.UseShotClock = LoadBool(key("UseShotClock"), true);
    set.UseSpecialGemsForAbilityFill = LoadBool(key("UseSpecialGemsForAbilityFill"), false);
    set.PassingDecrementsCooldowns = LoadBool(key("PassingDecrementsCooldowns"), false);
    set.ShowActionBarTotal = LoadBool(key("ShowActionBarTotal"), false);
    set.UseSinglePossessionGamePlay = LoadBool(key("UseSinglePossessionGamePlay"), true);
    // The two literals join into one text. Blanks after the commas do no harm, since the number
    // parsing allows them.
    const std::string momentsText = LoadString(key("KeyMomentsToPlay"), "300:Offense:24, 1200:Defense:12, "
                                                                         "2100:Offense:24, 2520:Defense:12, 2870:Offense:10");
    for (std::string_view entry : Split(momentsText, ',')) {
        KeyMomentGamePlayData moment;
        if (moment.Populate(std::string(entry))) {
            set.KeyMomentsToPlay.push_back(moment);
        } else {
            Engine::Debug::LogError("DATA ERROR: key moment data is invalid: " + std::string(entry));
        }
    }
    // Moments end up in order of start time however the row lists them, and equal times keep the
    // row's order.
    std::stable_sort(set.KeyMomentsToPlay.begin(), set.KeyMomentsToPlay.end(),
                     [](const auto& a, const auto& b) { return a.startTime < b.startTime; });
    set.UseScoringRuns = LoadBool(key("UseScoringRuns"), false);
    const std::string runsText = LoadString(key("ScoringRuns"), "0:-6, 20:-4,40:-2,50:2,70:4,100:10");
    for (std::string_view entry : Split(runsText, ',')) {
        ScoringRunData run;
        if (run.Populate(std::string(entry))) {
            set.ScoringRuns.push_back(run);
        } else {
            Engine::Debug::LogError("DATA ERROR: scoring run data is invalid: " + std::string(entry));
        }
    }
    // GetRunScore depends on this ascending order. The sort is stable, so of two runs with the
    // same percent the one written later decides the score.
    std::stable_sort(set.ScoringRuns.begin(), set.ScoringRuns.end(),
                     [](const auto& a, const auto& b) { return a.percent < b.percent; });
    const std::string ratesText = LoadString(key("PointsPerSecond"), ".035, .035");
    const auto rates = Split(ratesText, ',');
    // Exactly two rates are used and further ones are ignored. The first bad or missing rate is
    // logged and ends the loop: a bad second rate keeps the first one read, and the rest stay at
    // their initial values.
    for (std::size_t i = 0; i < 2; ++i) {
        const auto rate = i < rates.size() ? OrvCore::ParamsText::ParseFloat(rates[i]) : std::nullopt;
        if (!rate) {
            Engine::Debug::LogError("DATA ERROR: points per second isn't valid:" + suffix);
            break;
        }
        set.PointsPerSecond[i] = *rate;
    }
    set.UseOpponentActiveAbilities = LoadBool(key("UseOpponentActiveAbilities"), true);
    set.UseCharacterChargePhaseLimit = LoadBool(key("UseCharacterChargePhaseLimit"), true);
    set.UseShortTransitions = LoadBool(key("UseShortTransitions"), true);
    set.UseScoringRunsV2 = LoadBool(key("UseScoringRunsV2"), true);
    set.ScoringRunTeam = {LoadInt(key("BasePointsForTeamRun"), 5), LoadInt(key("MaxPointsForTeamRun"), 30)};
    set.ScoringRunOtherTeam = {LoadInt(key("BasePointsForTeamNoRun"), 0), LoadInt(key("MaxPointsForTeamNoRun"), 8)};
    set.ScoringRunSecondsPerPoint = LoadInt(key("SecondsPerPointInRun"), 25);
    set.BasicAbilityIDs = IdList(LoadString(key("BasicAbilityIDs"), ""));
    set.LastPlayBasicAbilityIDs = IdList(LoadString(key("LastPlayBasicAbilityIDs"), ""));
    set.UseSimScreen = LoadBool(key("UseSimScreen"), false);
    set.UseSimScoreFromOVR = LoadBool(key("UseSimScoreFromOVR"), true);
    set.UseActionBarStartingPercentFromStats = LoadBool(key("UseActionBarStartingPercentFromStats"), false);
    // The bar values are whole percents scaled to fractions, 20 to 0.2, but are not clamped as
    // percent() would do: 150 gives 1.5.
    set.OffenseBarStartingPercent = float(LoadInt(key("OffenseBarStartingPercent"), 20)) * 0.01f;
    set.OffenseBarDeviationPercent = float(LoadInt(key("OffenseBarDeviationPercent"), 40)) * 0.01f;
    set.DefenseBarStartingPercent = float(LoadInt(key("DefenseBarStartingPercent"), 20)) * 0.01f;
    set.DefenseBarDeviationPercent = float(LoadInt(key("DefenseBarDeviationPercent"), 40)) * 0.01f;
    return set;
}

void PrototypeParamsDataManager::PostLoad() {
    for (auto& set : ParamSets) {
        set.reset();
    }
    // The types' values serve as indexes into ParamSets, so Collapse to Collapse4 must stay
    // consecutive and within the array. Their names are part of the row keys, so renaming a type
    // changes which rows are read.
    for (int type = int(ParamSetType::Collapse); type <= int(ParamSetType::Collapse4); ++type) {
        ParamSets[std::size_t(type)] =
            std::make_unique<ParamSet>(ReadSet("_" + Engine::EnumToString(ParamSetType(type))));
    }
    // Called last, so the sets are already built when the base class does its own step.
    OrvCore::ParamsDataManager<PrototypeParamsDataManager>::PostLoad();
}
