/*
 * Loads racing skill rows from JSON, turns their localised texts into display strings and gives
 * each row its script object. Once the table is read, its PostLoad runs the base step and then
 * each row's own, which asks the factory in RosterFeatureHooks for a script by name. The
 * formatting methods read the row's values on every call and keep nothing.
 */
#include "roster/racers/RacingSkillsDataManager.h"

#include <string>

#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "roster/RosterFeatureHooks.h"

template class OrvCore::DataManagerCore<RacingSkillsDataManager, RacingSkillsData>;
template class OrvCore::DataManagerV2<RacingSkillsDataManager, RacingSkillsData>;

void FromJson(const Engine::Json::Object& in, RacingSkillsData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "g", row.g);
    OrvCore::JsonFields::Read(in, "r", row.r);
    OrvCore::JsonFields::Read(in, "n", row.n);
    OrvCore::JsonFields::Read(in, "d", row.d);
    OrvCore::JsonFields::Read(in, "s", row.s);
    OrvCore::JsonFields::Read(in, "v", row.v);
}

void ToJson(Engine::Json::Object& out, const RacingSkillsData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "g", row.g);
    OrvCore::JsonFields::Write(out, "r", row.r);
    OrvCore::JsonFields::Write(out, "n", row.n);
    OrvCore::JsonFields::Write(out, "d", row.d);
    OrvCore::JsonFields::Write(out, "s", row.s);
    OrvCore::JsonFields::Write(out, "v", row.v);
}

float RacingSkillsData::GetScriptValue(int index) const {
    // A negative index gives 0 as well: with two values, index 1 reads the second, while -1 and 2
    // both give 0.
    return index >= 0 && std::size_t(index) < v.size() ? v[std::size_t(index)] : 0.0f;
}

std::string RacingSkillsData::FormatFullName() const {
    return OrvCore::OrvLocalization::Get(n) + " " + std::to_string(r);
}

namespace {
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // placeholder is not expanded again. The searched text must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}
} // namespace

std::string RacingSkillsData::FormatDescription() const {
    std::string text = OrvCore::OrvLocalization::Get(d);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string index = std::to_string(i);
        // With 0.25 as the first value, {0} becomes 0.25 and {0p} becomes 25%. The closing brace
        // is part of the pattern, so {1} never matches inside {10}. A placeholder without a value
        // stays in the text.
        ReplaceAll(text, "{" + index + "}", Engine::ToString(v[i], "G7"));
        ReplaceAll(text, "{" + index + "p}", Engine::ToString(v[i] * 100.0f, "G7") + "%");
    }
    return text;
}

void RacingSkillsData::PostLoad() {
    // Dropped first, so a row loaded again with an empty s does not keep its former script.
    script_.reset();
    if (s.empty()) {
        return;
    }
    RosterFeatureHooks::EnsureInstalled();
    // An unset factory ends the same way as an unknown name: no script, and the error below.
    script_ = RosterFeatureHooks::makeSkillScript ? RosterFeatureHooks::makeSkillScript("RacingSkillsScripts." + s, *this)
                                                  : nullptr;
    if (!script_) {
        Engine::Debug::LogError("ZU: Racing skill script not found: " + s);
    }
}

void RacingSkillsDataManager::PostLoad() {
    OrvCore::DataManagerV2<RacingSkillsDataManager, RacingSkillsData>::PostLoad();
    for (RacingSkillsData* row : DatabaseArray) {
        row->PostLoad();
    }
}
