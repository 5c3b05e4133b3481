// The table "db_PrototypeParams.json". A parameter table whose named parameters belong to the basketball
// match: after the load it builds one parameter set per set name, each parameter stored under its key
// followed by "_" and the set's name.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "core/data/ParamsDataManager.h"
#include "engine/util/Enum.h"

class AbilityState;

// One scoring run of the first form: the run score from a meter fill of percent on.
struct ScoringRunData {
    int percent = 0;
    int runScore = 0;
    // "<percent>:<score>", both whole numbers; false for anything else.
    bool Populate(const std::string& text);
};

struct ScoringRunDataV2 {
    int BasePoints = 0;
    int MaxPoints = 0;
};

// A stretch of the match that is played on the board in single-possession play.
struct KeyMomentGamePlayData {
    int startTime = 0;
    int duration = 0;
    bool offenseOrDefense = true;
    int endTime() const { return startTime + duration; }
    // "<start>:<o…|d…>:<duration>"; false for anything else.
    bool Populate(const std::string& text);
};

struct MomentumMilestoneData {
    enum class TeamType { Both = 0, User = 1, Opponent = 2 };
    std::string passiveID;
    float percentNeeded = -1;
    TeamType team = TeamType::Both;
    const PassiveAbilityData* passiveData = nullptr;
    // "<passive id>:<percent>:<team>"; an unreadable percent leaves -1.
    void Populate(const std::string& text);
};

class PrototypeParamsDataManager : public OrvCore::ParamsDataManager<PrototypeParamsDataManager> {
public:
    // The parameter sets a match may play by.
    enum class ParamSetType { None = 0, Collapse = 1, Collapse2 = 2, Collapse3 = 3, Collapse4 = 4 };

    struct ParamSet {
        bool UseTurnCount = false;
        bool UseTimeLimit = false;
        int TurnCount = 0;
        int DefensiveTurnCount = 0;
        float TimeLimit = 0;
        int WinningScore = 0;
        int PlayerStartingScoreMin = 0;
        int PlayerStartingScoreMax = 0;
        int OpponentStartingScoreMin = 0;
        int OpponentStartingScoreMax = 0;
        int CommonStartingScoreMin = 0;
        int CommonStartingScoreMax = 0;
        int GameClockTotalSeconds = 0;
        int OvertimeClockTotalSeconds = 0;
        bool UseMomentum = true;
        float MomentumLossObjectiveFailure = 0;
        float MomentumLossEveryTurn = 0;
        float MomentumAddedForExtraTurns = 0;
        std::vector<MomentumMilestoneData> MomentumMilestones;
        std::vector<std::string> ConsumableIDs;
        std::string TutorialImagePath;
        float MomentumModifierMin = 0;
        float MomentumModifierMax = 0;
        int OffensiveGemMatchMoveLimitCost = 0;
        int DefensiveGemMatchMoveLimitCost = 0;
        int PassActionMoveLimitCost = 0;
        std::vector<int> GamePeriodsToPlay;
        bool UseShotClock = false;
        bool UseSpecialGemsForAbilityFill = false;
        bool PassingDecrementsCooldowns = false;
        bool ShowActionBarTotal = false;
        bool UseSinglePossessionGamePlay = false;
        std::vector<KeyMomentGamePlayData> KeyMomentsToPlay;
        bool UseScoringRuns = false;
        std::vector<ScoringRunData> ScoringRuns;
        std::array<float, 2> PointsPerSecond{};
        bool UseOpponentActiveAbilities = false;
        bool UseCharacterChargePhaseLimit = false;
        bool UseShortTransitions = false;
        bool UseScoringRunsV2 = false;
        ScoringRunDataV2 ScoringRunTeam;
        ScoringRunDataV2 ScoringRunOtherTeam;
        int ScoringRunSecondsPerPoint = 0;
        std::vector<std::string> BasicAbilityIDs;
        std::vector<std::string> LastPlayBasicAbilityIDs;
        bool UseSimScreen = false;
        bool UseSimScoreFromOVR = false;
        bool UseActionBarStartingPercentFromStats = false;
        float OffenseBarStartingPercent = 0;
        float OffenseBarDeviationPercent = 0;
        float DefenseBarStartingPercent = 0;
        float DefenseBarDeviationPercent = 0;

        // The run score of an ability meter's fill: the last run (in percent order) at or below
        // the fill's percent, else the first run's; 0 without runs.
        int GetRunScore(const AbilityState& ability) const;
    };

    PrototypeParamsDataManager() {
        AddDependency(PassiveAbilityDataManager::Instance());
        AddDependency(ConsumableDataManager::Instance());
        AddDependency(AbilityDataManager::Instance());
    }

    // One set per type, indexed by the type's value; the entry of None stays empty (null).
    std::array<std::unique_ptr<ParamSet>, 5> ParamSets;

    // The set of a type, or null (None, or before the load).
    const ParamSet* GetParamSet(ParamSetType type) const;

    // The readers of one set's parameters, for the set of that suffix ("_Collapse").
    ParamSet ReadSet(const std::string& suffix);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PrototypeParams.json");
    }
    void PostLoad() override;
};

template <> struct Engine::EnumTraits<PrototypeParamsDataManager::ParamSetType> {
    using T = PrototypeParamsDataManager::ParamSetType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {{"None", T::None},
                                                        {"Collapse", T::Collapse},
                                                        {"Collapse2", T::Collapse2},
                                                        {"Collapse3", T::Collapse3},
                                                        {"Collapse4", T::Collapse4}};
};

template <> struct Engine::EnumTraits<MomentumMilestoneData::TeamType> {
    using T = MomentumMilestoneData::TeamType;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {{"Both", T::Both}, {"User", T::User}, {"Opponent", T::Opponent}};
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PrototypeParamsDataManager, OrvCore::ParamsData>;
extern template class OrvCore::DataManagerV2<PrototypeParamsDataManager, OrvCore::ParamsData>;
extern template class OrvCore::ParamsDataManager<PrototypeParamsDataManager>;
