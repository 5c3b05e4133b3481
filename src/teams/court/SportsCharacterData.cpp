/*
 * Reads the basketball columns of a character row and answers questions about them. Populate fills
 * the rating range, the stat ranges of both phases and three optional zone lists, which the zone
 * getters index by the enum's number. Malformed columns do not stop the load: they fall back to
 * defaults, and number lists keep a filler so later entries stay in place. GetStatSet then
 * resolves a phase's ranges to whole numbers for a given growth.
 */
#include "teams/court/SportsCharacterData.h"

#include <string>

#include "core/RJUtils.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"

namespace {

using OrvCore::RJUtils;

// A list element as a number: JSON numbers and numeric text; none for anything else.
std::optional<double> NumberOf(const Engine::Json::Value& v) {
    // JSON integers are held as signed or unsigned, so both kinds are tried before the double. A
    // boolean falls through to none.
    if (v.is_int64()) {
        return double(v.get_int64());
    }
    if (v.is_uint64()) {
        return double(v.get_uint64());
    }
    if (v.is_double()) {
        return v.get_double();
    }
    double parsed = 0;
    if (v.is_string() && Engine::TryParseDouble(std::string_view(v.get_string()), parsed)) {
        return parsed;
    }
    return std::nullopt;
}

void ReportElement(const SportsCharacterData& row, const char* column, std::size_t index) {
    Engine::Debug::LogError("DATA ERROR: db_Character.json row [" + row.ID() + "] column \"" + column +
                            "\" entry " + std::to_string(index) + " is not a number; read as 0");
}

} // namespace

// Each bound has its own default: an object holding only "rt_mx" 8000 gives a rating range of 5000
// to 8000.
void SportStatRangeSet::Read(const Engine::Json::Object* phase) {
    if (!phase) {
        return;
    }
    rating = MinMax(RJUtils::LoadInt(phase, "rt_mn", 5000), RJUtils::LoadInt(phase, "rt_mx", 5000));
    ratingWeight =
        MinMaxFloat(RJUtils::LoadFloat(phase, "rw_mn", 0.005f), RJUtils::LoadFloat(phase, "rw_mx", 0.005f));
    mainGemStrength = MinMax(RJUtils::LoadInt(phase, "mg_mn", 2), RJUtils::LoadInt(phase, "mg_mx", 2));
    nonMainGemStrength = MinMax(RJUtils::LoadInt(phase, "ng_mn", 1), RJUtils::LoadInt(phase, "ng_mx", 1));
    healthPoints = MinMax(RJUtils::LoadInt(phase, "hp_mn", 100), RJUtils::LoadInt(phase, "hp_mx", 100));
}

// The base reads its columns first, also for a null row; a null row then leaves the basketball
// fields as they were.
void SportsCharacterData::Populate(const Engine::Json::Object* row) {
    CharacterData::Populate(row);
    if (!row) {
        return;
    }
    overallRating_ = MinMax(RJUtils::LoadInt(row, "ovr_mn", 50), RJUtils::LoadInt(row, "ovr_mx", 50));
    // Read changes nothing for a null phase, so without this reset a repopulated row would keep
    // the old ranges when "off" or "def" is missing.
    offenseStats_ = {};
    defenseStats_ = {};
    // A column of the wrong kind counts as missing. The pointer leads into the row and is used
    // only while Populate runs.
    const auto nested = [&](const char* key) -> const Engine::Json::Object* {
        const Engine::Json::Value* v = Engine::Json::Member(*row, key);
        return v && v->is_object() ? &v->get_object() : nullptr;
    };
    offenseStats_.Read(nested("off"));
    defenseStats_.Read(nested("def"));

    const auto list = [&](const char* key) -> const Engine::Json::Array* {
        const Engine::Json::Value* v = Engine::Json::Member(*row, key);
        return v && v->is_array() ? &v->get_array() : nullptr;
    };
    zoneExclusions_.reset();
    if (const Engine::Json::Array* zx = list("zx")) {
        std::vector<bool> flags;
        for (const Engine::Json::Value& v : *zx) {
            // Only a JSON true bars a zone; 1 or "true" does not. Every element adds a flag,
            // because its position is the zone number.
            flags.push_back(v.is_bool() && v.get_bool());
        }
        zoneExclusions_ = std::move(flags);
    }
    zoneEfficiency_.reset();
    if (const Engine::Json::Array* ze = list("ze")) {
        std::vector<int> efficiencies;
        for (std::size_t i = 0; i < ze->size(); ++i) {
            const auto number = NumberOf((*ze)[i]);
            if (!number) {
                ReportElement(*this, "ze", i);
            }
            // A bad entry still takes its place as 0; skipping it would shift each later sub-zone
            // by one.
            efficiencies.push_back(number ? Engine::Mathf::RoundToInt(float(*number)) : 0);
        }
        zoneEfficiency_ = std::move(efficiencies);
    }
    zoneEfficiencyMod_.reset();
    if (const Engine::Json::Array* zem = list("zem")) {
        std::vector<float> mods;
        for (std::size_t i = 0; i < zem->size(); ++i) {
            const auto number = NumberOf((*zem)[i]);
            if (!number) {
                ReportElement(*this, "zem", i);
            }
            // An entry that is no number counts as no modifier.
            mods.push_back(number ? float(*number) : -1.0f);
        }
        zoneEfficiencyMod_ = std::move(mods);
    }
}

// The list [false, true] bars zone 1 only. Zones past its end, a negative zone number and a
// missing list all mean allowed.
bool SportsCharacterData::IsAllowedInZone(BasketballZoneEnum zone) const {
    const int index = int(zone);
    return !(zoneExclusions_ && index >= 0 && index < int(zoneExclusions_->size()) &&
             (*zoneExclusions_)[std::size_t(index)]);
}

int SportsCharacterData::GetZoneEfficiency(BasketballSubZoneEnum subZone) const {
    const int index = int(subZone);
    if (!zoneEfficiency_ || index < 0 || index >= int(zoneEfficiency_->size())) {
        return 0;
    }
    return (*zoneEfficiency_)[std::size_t(index)];
}

float SportsCharacterData::GetZoneEfficiencyMod(BasketballSubZoneEnum subZone) const {
    const int index = int(subZone);
    if (!zoneEfficiencyMod_ || index < 0 || index >= int(zoneEfficiencyMod_->size())) {
        return 1.0f;
    }
    const float mod = (*zoneEfficiencyMod_)[std::size_t(index)];
    // Zero is a real multiplier and is kept. A negative, such as the -1 Populate stores for an
    // entry that is no number, means no modifier and gives 1.
    return mod >= 0.0f ? mod : 1.0f;
}

// Boosts are applied to the unrounded interpolated value and the result is rounded once. A health
// of 4.4 at boost 1.5 gives 6.6 and so 7, where SportsCharacterItem::GetHealth rounds to 4 first
// and answers 6.
SportsStatSet SportStatRangeSet::GetStatSet(float growth, float boost, float extraBoost) const {
    const auto at = [growth](const MinMax& range) { return range.GetInterpolatedParamsValue(growth); };
    SportsStatSet set;
    set.rating = Engine::Mathf::RoundToInt(at(rating) * boost);
    set.ratingWeight = Engine::Mathf::RoundToInt(ratingWeight.GetInterpolatedParamsValue(growth));
    set.mainGemStrength = Engine::Mathf::RoundToInt(at(mainGemStrength) * boost * extraBoost);
    set.nonMainGemStrength = Engine::Mathf::RoundToInt(at(nonMainGemStrength) * boost * extraBoost);
    set.healthPoints = Engine::Mathf::RoundToInt(at(healthPoints) * boost * extraBoost);
    return set;
}
