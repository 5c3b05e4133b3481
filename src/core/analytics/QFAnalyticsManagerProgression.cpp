// Progression analytics: characters, moves, parts, trainers, the player's level, the tutorial's
// steps, funnel and skips, tip popups, narrative steps and missions.
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/RJUtils.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

using OrvCore::AnalyticsCharacter;
using OrvCore::GetAnalyticsHost;

namespace {

// The funnel timing and the initial load duration both take the time from this clock, in whole
// seconds. Readings can be subtracted from each other only while they share it.
long long NowSeconds() {
    return OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc());
}

// Begins the key set of a character event. The rarity passed here is the one before the change, so
// a caller holding an already promoted character has to adjust it first.
QFAnalyticsManager::KeySet ProgressionStart(const char* type, int baseRarity) {
    return {{"progression_type", type}, {"character_base_rarity", baseRarity}};
}

} // namespace

// ---- characters ----

void QFAnalyticsManager::TrackCharacterLevelup(const AnalyticsCharacter& _w, const std::string& _tid, int previousLevel) {
    // The character arrives with its new level, which the shared sender reports as
    // character_level, so the old level has to come from the caller.
    KeySet keys = ProgressionStart("Level Up Character", _w.rarity);
    keys.Set("character_level_before", previousLevel);
    keys.Set("transaction_id", _tid);
    TrackCharacterProgression(_w, std::move(keys));
}

void QFAnalyticsManager::TrackCharacterGearEquip(const AnalyticsCharacter& _w, const std::string& _tid) {
    KeySet keys = ProgressionStart("Equip Character Gear", _w.rarity);
    keys.Set("transaction_id", _tid);
    TrackCharacterProgression(_w, std::move(keys));
}

void QFAnalyticsManager::TrackCharacterGearLevelUpgrade(const AnalyticsCharacter& _w, const std::string& _tid) {
    KeySet keys = ProgressionStart("Level Up Character Gear", _w.rarity);
    keys.Set("transaction_id", _tid);
    TrackCharacterProgression(_w, std::move(keys));
}

void QFAnalyticsManager::TrackCharacterActivate(const AnalyticsCharacter& _w, const std::string& _tid) {
    KeySet keys = ProgressionStart("Activate Character", _w.rarity);
    // Activation has no separate earlier level: character_level_before and character_level both
    // carry the character's present level.
    keys.Set("character_level_before", _w.level);
    keys.Set("transaction_id", _tid);
    TrackCharacterProgression(_w, std::move(keys));
}

void QFAnalyticsManager::TrackCharacterPromote(const AnalyticsCharacter& _w, const std::string& _tid) {
    // The character passed in already has its new rarity, so one is subtracted to get the base. A
    // promotion to rarity 4 reports character_base_rarity 3 and character_rarity 4.
    KeySet keys = ProgressionStart("Promote Character", _w.rarity - 1);
    keys.Set("character_level_before", _w.level);
    keys.Set("transaction_id", _tid);
    TrackCharacterProgression(_w, std::move(keys));
}

// Finds the owned character that a JSON object names by its "ID". The result is empty when the ID
// is missing, null or an empty text, or when no owned character has it, so callers must test it
// before use.
std::optional<AnalyticsCharacter>
QFAnalyticsManager::GetCharacterDataByDict(const Engine::Json::Object& wrestler_data) const {
    const Engine::Json::Value* raw = wrestler_data.if_contains("ID");
    // An ID that is not a string is compared by its JSON text, so the number 42 matches an owned
    // character whose id is "42".
    const std::string id = !raw || raw->is_null() ? std::string()
                           : raw->is_string()     ? std::string(raw->as_string())
                                                  : Engine::Json::Write(*raw);
    if (id.empty()) {
        return std::nullopt;
    }
    for (AnalyticsCharacter& owned : GetAnalyticsHost().OwnedCharacters()) {
        if (owned.id == id) {
            return std::move(owned);
        }
    }
    return std::nullopt;
}

// Replaces any snapshot already held. A null character still leaves a snapshot, one of seven
// zeros, and that is enough to stop TrackCharacterProgression from taking its own.
void QFAnalyticsManager::TakeCharacterStatsSnapshot(const AnalyticsCharacter* _w) {
    // GetPlayerStats: the character's stats 0 to 6, all zeros without a character.
    std::vector<int> stats(7, 0);
    if (_w) {
        stats.assign(std::begin(_w->stats), std::end(_w->stats));
    }
    statsSnapshot_ = std::move(stats);
}

// Takes the snapshot by id from the owned characters. When the id is not among them, the earlier
// snapshot, or the lack of one, stays as it was.
void QFAnalyticsManager::TakeOwnedCharacterStatsSnapshot(const std::string& characterId) {
    for (const AnalyticsCharacter& facts : GetAnalyticsHost().OwnedCharacters()) {
        if (facts.id == characterId) {
            TakeCharacterStatsSnapshot(&facts);
            return;
        }
    }
}

// The common end of the character events: the callers supply the type, the base rarity and the
// transaction, and this adds the character's present state. It takes the key set by value because
// the set is extended and then handed on.
void QFAnalyticsManager::TrackCharacterProgression(const AnalyticsCharacter& _w, KeySet keys) {
    // A snapshot taken before the change takes precedence. Only when there is none are the present
    // stats used, so one is held while the event and the two follow-up calls below run.
    if (!statsSnapshot_) {
        TakeCharacterStatsSnapshot(&_w);
    }
    keys.Set("character_id", _w.id);
    keys.Set("character_name", _w.name);
    keys.Set("character_rarity", _w.rarity);
    keys.Set("character_level", _w.level);
    // The cost is stored as a positive amount and reported as a change in balance, so a cost of
    // 500 goes out as -500. It is read from the manager and has to be set before the call.
    keys.Set("soft_currency", -mCharacterUpgradeCost);
    // The gear level and the driving stats are added for racing characters only; for others these
    // keys are absent rather than zero.
    if (_w.racing) {
        keys.Set("gear_level", _w.gearLevel);
        keys.Set("power", _w.power);
        keys.Set("acceleration", _w.acceleration);
        keys.Set("drift", _w.drift);
        keys.Set("jump", _w.jump);
        keys.Set("control", _w.control);
        keys.Set("ovr", _w.ovr);
    }
    TrackEvent("character_progression", std::move(keys));
    TrackLeanPlumTotalTalent(false);
    TrackLeanPlumCharacterCount(true);
    // The snapshot serves one progression. If it stayed, the next character would be reported
    // against this one's stats, because the check at the top would find it already filled.
    statsSnapshot_.reset();
}

// ---- moves ----

void QFAnalyticsManager::SetParametersForAbilitySkillUpDataTrack(const AnalyticsCharacter& _w,
                                                                 const AnalyticsMove& _ability, bool isEquipped) {
    // First half of a two-step report. It has to run before the move is upgraded, since
    // ability_level_start is copied here and cannot be recovered later. A second call before the
    // event is sent replaces the pending values.
    mAbilityLevelupInfo = KeySet{{"character_id", _w.id},        {"character_name", _w.name},
                                 {"character_base_rarity", _w.rarity}, {"character_level", _w.level},
                                 {"ability_id", _ability.id},    {"ability_level_start", _ability.level},
                                 {"is_equipped", isEquipped}};
}

// Second half of the report: it takes the move after its upgrade and adds the end level to the
// stored keys. A move going from 3 to 4 is sent with ability_level_start 3 and ability_level_end
// 4. Without stored keys nothing is sent.
void QFAnalyticsManager::TrackUpgradeCharacterAbility(const AnalyticsMove& _ability) {
    if (!mAbilityLevelupInfo) {
        return;
    }
    KeySet keys = std::move(*mAbilityLevelupInfo);
    // Moving the contents out leaves the optional engaged, so it has to be reset for the check
    // above to stop a second call from sending an emptied set.
    mAbilityLevelupInfo.reset();
    keys.Set("ability_level_end", _ability.level);
    keys.Set("transaction_id", lastAbilityUpgradeTransaction ? Value(*lastAbilityUpgradeTransaction) : Value());
    // The transaction id belongs to this upgrade alone; clearing it keeps the next one from being
    // reported under the same id.
    lastAbilityUpgradeTransaction.reset();
    TrackEvent("upgrade_character_ability", std::move(keys));
    TrackLeanPlumTotalTalent(true);
}

// ---- parts ----

void QFAnalyticsManager::PresetUpgradableEntityPrams(const AnalyticsPart& _weapon) {
    // Remembers the part for the next upgrade event. The id and rarity go into ready keys, while
    // the copy supplies level and family, so later changes to the caller's part do not reach the
    // event.
    mEntityUpgrade = KeySet{{"item_id", _weapon.id}, {"item_rarity", _weapon.rarity}};
    mEntityUpgradeWeapon = _weapon;
}

// Withdraws a remembered part: with no part held, TrackUpgradeUpgradableEntity returns without
// sending.
void QFAnalyticsManager::PresetUpgradableEntityPrams(std::nullptr_t) {
    mEntityUpgrade = KeySet{};
    mEntityUpgradeWeapon.reset();
}

// Sends one event for the remembered part and uses the part up, so each event needs a preset of
// its own. A call without one sends nothing and leaves the stored transaction id in place.
void QFAnalyticsManager::TrackUpgradeUpgradableEntity(const std::string& _action) {
    if (!mEntityUpgradeWeapon) {
        return;
    }
    const AnalyticsPart weapon = std::move(*mEntityUpgradeWeapon);
    mEntityUpgradeWeapon.reset();
    KeySet keys = mEntityUpgrade;
    keys.Set("transaction_id",
             lastUpgradableEntityUpgradeTransaction ? Value(*lastUpgradableEntityUpgradeTransaction) : Value());
    keys.Set("action", _action);
    keys.Set("item_level", weapon.level);
    keys.Set("item_type", weapon.family.empty() ? std::string("None") : weapon.family);
    TrackEvent("eupi", std::move(keys));
    lastUpgradableEntityUpgradeTransaction.reset();
    TrackLeanPlumTotalTalent(true);
}

// Presets and sends in one go, as do the upgrade and promote variants below. Whatever part was
// waiting for an equip or drop event is replaced and used up.
void QFAnalyticsManager::TrackUpgradeUpgradableEntity_Activate(const AnalyticsPart& _weapon) {
    PresetUpgradableEntityPrams(_weapon);
    TrackUpgradeUpgradableEntity("activate");
}

void QFAnalyticsManager::TrackUpgradeUpgradableEntity_Upgrade(const AnalyticsPart& _weapon) {
    PresetUpgradableEntityPrams(_weapon);
    TrackUpgradeUpgradableEntity("level up");
}

void QFAnalyticsManager::TrackUpgradeUpgradableEntity_Promote(const AnalyticsPart& _weapon) {
    PresetUpgradableEntityPrams(_weapon);
    TrackUpgradeUpgradableEntity("promote");
}

// Takes no part, so PresetUpgradableEntityPrams has to be called beforehand. The drop variant
// depends on the same preset, and one preset covers only one of the two.
void QFAnalyticsManager::TrackUpgradeUpgradableEntity_Equip() {
    TrackUpgradeUpgradableEntity("equip");
}

void QFAnalyticsManager::TrackUpgradeUpgradableEntity_Drop() {
    TrackUpgradeUpgradableEntity("drop");
}

// ---- trainers ----

void QFAnalyticsManager::TrackTrainer(const AnalyticsCharacter* _w_trainee, const AnalyticsCharacter* _w_trainer,
                                      bool _set_trainer, int traineeTrainerCount,
                                      const std::vector<TrainerBuff>& trainerBuffs) {
    // The event goes out even when either character is missing, but then it holds nothing except
    // the type.
    KeySet keys{{"type", _set_trainer ? "assign" : "remove"}};
    if (_w_trainee && _w_trainer) {
        keys.Set("ss_id_assign", _w_trainer->id);
        keys.Set("ss_name_assign", _w_trainer->name);
        keys.Set("ss_level_assign", _w_trainer->level);
        keys.Set("ss_talent_score_assign", _w_trainer->talent);
        keys.Set("ss_id_receive", _w_trainee->id);
        keys.Set("ss_name_receive", _w_trainee->name);
        keys.Set("ss_level_receive", _w_trainee->level);
        keys.Set("ss_talent_score_received", _w_trainee->talent);
        // The count passed in is the one before the change: with 2 trainers, an assignment reports
        // 3 and a removal 1.
        keys.Set("ss_trainers_received", traineeTrainerCount + (_set_trainer ? 1 : -1));
        std::string types;
        std::string modifiers;
        int n = 0;
        for (const TrainerBuff& buff : trainerBuffs) {
            ++n;
            const std::string suffix = "_" + std::to_string(n);
            if (buff.percent) {
                // Percentages are sent as whole numbers rounded down, so 0.125 becomes 12, and a
                // negative -0.125 becomes -13. Absolute values keep their fraction.
                keys.Set("buff_value_percentage" + suffix, static_cast<int>(std::floor(buff.value * 100.0f)));
            } else {
                keys.Set("buff_value_absolute" + suffix, buff.value);
            }
            // The two lists grow from buff to buff. With types A and B, buff_type_1 is "A" and
            // buff_type_2 is "A,B", while buff_id and the value keys describe the single buff of
            // their number.
            types += (n > 1 ? "," : "") + buff.type;
            modifiers += (n > 1 ? "," : "") + buff.modifier;
            keys.Set("buff_id" + suffix, buff.id);
            keys.Set("buff_type" + suffix, types);
            keys.Set("buff_modifier" + suffix, modifiers);
        }
    }
    TrackEvent("trainer", std::move(keys));
}

// ---- the player's level ----

void QFAnalyticsManager::TrackPlayerLevelup(int _level, double _time_since_lastlevelup) {
    // Expects the level just reached and derives the previous one from it, so a gain of several
    // levels in one call would still report a difference of one.
    TrackEvent("level_up_player",
               {{"timebetweenlevelup", _time_since_lastlevelup}, {"previous_level", _level - 1}, {"level", _level}});
}

// ---- the tutorial ----

void QFAnalyticsManager::TrackTutorialStepCompleted(const std::string& tutorialBlockID, const std::string& tutorialStepID,
                                                    int tutorialStepNumber, bool isEndOfATutorial) {
    TrackEvent("tutorial_step_ends", {{"tutorial_type", tutorialBlockID},
                                      {"description", tutorialStepID},
                                      {"step_number", tutorialStepNumber},
                                      {"is_final", isEndOfATutorial}});
}

// Reports one funnel step with the seconds since the step before. The step's index and name are
// part of the event name, so index 3 with the name "intro" gives "funnel.ftue.3.intro".
void QFAnalyticsManager::TrackFteFlow(int _index, const std::string& _name, bool _ftue_complete,
                                      const std::string& _block, int _blockIndex) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    const long long now = NowSeconds();
    // If the last step was stored at 1000 and the clock now reads 1012, the duration is 12, and
    // 1012 becomes the start of the next step.
    const long long since = now - host.LastFunnelTime();
    TrackEvent("funnel.ftue." + std::to_string(_index) + "." + _name,
               {{"duration", static_cast<int>(since)},
                {"tutorial_type", _blockIndex == 0 ? std::string("tutorial") : _block},
                {"description", _name},
                {"step_number", _index},
                {"is_final", _ftue_complete}},
               "funnel.ftue");
    // The first funnel step also marks the end of the initial load, whose duration is measured
    // from InitialLoad_Start and not from the last funnel time.
    if (_index == 0) {
        const std::uint32_t elapsed = static_cast<std::uint32_t>(now) - InitialLoad_Start;
        TrackEvent("initial_load_time", {{"duration", elapsed}});
    }
    // Stored last, because the duration above needs the previous value.
    host.SetLastFunnelTime(now);
}

void QFAnalyticsManager::TrackFteSkip(int _index, const std::string& _name) {
    TrackEvent("tutorial_skip", {{"tutorial_type", "FTUE"}, {"step_number", _index}, {"description", _name}});
}

// One call serves both ends of a tip: opening sends a step start and ignores the two dismiss
// arguments, closing sends a step end with them. A tip id without a row sends nothing.
void QFAnalyticsManager::TrackTipsPopup(const std::string& popupTipId, int dismissTime, bool dismissButton, bool isOpen) {
    const auto row = GetAnalyticsHost().PopupTip(popupTipId);
    if (!row) {
        return;
    }
    KeySet keys{{"tutorial_type", row->tipCode}, {"description", row->description}};
    if (isOpen) {
        keys.Set("tutorial_context", popupTipId);
        TrackEvent("tutorial_step_starts", std::move(keys));
        return;
    }
    keys.Set("dismiss_timer", dismissTime);
    // Sent as the text "True" or "False", unlike is_final in the step events, which is a boolean.
    keys.Set("dismiss_button", dismissButton ? "True" : "False");
    keys.Set("tutorial_context", popupTipId);
    TrackEvent("tutorial_step_ends", std::move(keys));
}

void QFAnalyticsManager::TrackNarrativeAction(const std::string& _id, int _step, int _sec, bool _end) {
    KeySet keys{{"narrative_id", _id}, {"step_number", _step}, {"duration", _sec}, {"is_final", _end}};
    // The step id ties the narrative to a running tutorial; outside one the key is left out.
    if (auto state = GetAnalyticsHost().ActiveTutorialStateId()) {
        keys.Set("tutorial_step_id", *state);
    }
    TrackEvent("narrative_step_ends", std::move(keys));
}

// ---- missions ----

void QFAnalyticsManager::TrackMissionProgress(const MissionCell* _cell, const std::string&) {
    if (!_cell) {
        Engine::Debug::LogWarning("QFAnalytics: NO Mission Information");
        return;
    }
    static const char* const types[] = {"Individual", "Faction", "FTUE_Achievement", "Achievement", "Mission"};
    KeySet keys;
    // The event type indexes the table above, so this bound has to follow the table's length. Type
    // 4 gives "Mission"; a value outside 0 to 4 leaves the key out.
    if (_cell->eventType >= 0 && _cell->eventType < 5) {
        keys.Set("type", types[_cell->eventType]);
    }
    // The attribution milestone counts "mission" events itself: one owner of the counter.
    keys.Set("mission_id", _cell->eventId);
    keys.Set("condition", _cell->condition);
    keys.Set("transaction_id", lastMissionTransaction ? Value(*lastMissionTransaction) : Value());
    TrackEvent("mission", std::move(keys));
    lastMissionTransaction.reset();
}

// Sends one event per objective, repeating the shared score, segment and times in each: three
// objectives make three events. The result is false when there were no objectives and therefore
// nothing was sent.
bool QFAnalyticsManager::TrackRBEProgress(const RBEProgress& _rbe) {
    const char* type = _rbe.eventType == 0 ? "individual" : _rbe.eventType == 1 ? "faction" : "Unknown";
    for (const RBEProgress::Objective& objective : _rbe.objectives) {
        KeySet keys{{"event_type", type}};
        // The score's key depends on the type. Any type other than 0 and 1 is sent as "Unknown"
        // with no points key.
        if (_rbe.eventType == 0) {
            keys.Set("player_points", _rbe.score);
        } else if (_rbe.eventType == 1) {
            keys.Set("faction_points", _rbe.score);
        }
        keys.Set("segment_id", _rbe.segment);
        keys.Set("start_time", _rbe.startTime);
        keys.Set("end_time", _rbe.endTime);
        keys.Set("objective_type", objective.type);
        keys.Set("objective_quantity", objective.quantity);
        keys.Set("objective_points", objective.points);
        keys.Set("rbe_event_id", _rbe.eventId);
        TrackEvent("rbe", std::move(keys));
    }
    return !_rbe.objectives.empty();
}
