/*
 * Turns a JSON ability row into the sports fields. Each sports column becomes text first, so 3 and
 * "3" read alike, and is then parsed by the rule for its column; a bad number throws out of the
 * whole row. The base class reads the row last, and the animation triggers of both halves are
 * later yielded as one sequence.
 */
#include "teams/court/SportsAbilityData.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/data/DataTables.h"
#include "engine/util/Json.h"
#include "engine/util/Text.h"

namespace {

// The value as text: null empty, a number in its shortest form, a boolean "True" or "False".
std::string ValueText(const Engine::Json::Value& value) {
    if (value.is_null()) {
        return {};
    }
    if (value.is_string()) {
        return std::string(value.as_string());
    }
    if (value.is_bool()) {
        return value.as_bool() ? "True" : "False";
    }
    return Engine::Json::Write(value);
}

// Empty text 0, else the number rounded half up; text that is no number, or a number past the int
// range ("1e20"), fails the row.
int WholeOf(const std::string& text, std::string_view key) {
    if (text.empty()) {
        return 0;
    }
    std::size_t used = 0;
    double number = 0;
    try {
        number = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The parse must use up the text: "12x" stops after 2 of 3 characters and fails. std::stod
    // also accepts "inf" and "nan", hence the finite test.
    if (used == 0 || used != text.size() || !std::isfinite(number)) {
        throw std::invalid_argument("ability column " + std::string(key) + " is not a number: " + text);
    }
    const double whole = std::floor(number + 0.5);
    // Tested while still a double, because converting a value outside the int range is undefined.
    if (!(whole >= double(std::numeric_limits<int>::min()) && whole <= double(std::numeric_limits<int>::max()))) {
        throw std::out_of_range("ability column " + std::string(key) + " is outside the int range: " + text);
    }
    return int(whole);
}

float FloatOf(const std::string& text, std::string_view key) {
    if (text.empty()) {
        return 0;
    }
    std::size_t used = 0;
    float number = 0;
    try {
        number = std::stof(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw std::invalid_argument("ability column " + std::string(key) + " is not a number: " + text);
    }
    return number;
}

} // namespace

// Populate's last branch takes any key accepted here that it did not match earlier, so a new key
// needs its own branch or it lands in AnimTrigger2.
bool SportsAbilityData::IsOwnField(std::string_view key) const {
    return key == "msr" || key == "pts" || key == "mom" || key == "def" || key == "anim2";
}

void SportsAbilityData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // The loop assigns only columns the row holds; without the reset, a second Populate would keep
    // values of the earlier row.
    MatchSizeReq = 0;
    PointsValue = 0;
    MomentumValue = 0;
    IsDefensive = false;
    AnimTrigger2.clear();
    for (const auto& member : r) {
        const std::string_view key = member.key();
        if (!IsOwnField(key)) {
            continue;
        }
        const std::string text = ValueText(member.value());
        if (key == "msr") {
            MatchSizeReq = WholeOf(text, key);
        } else if (key == "pts") {
            PointsValue = WholeOf(text, key);
        } else if (key == "mom") {
            MomentumValue = FloatOf(text, key);
        } else if (key == "def") {
            IsDefensive = Engine::EqualsIgnoreCase(text, "true");
        } else {
            AnimTrigger2 = text;
        }
    }
    // Waits for the loop to end, since columns come in any order. A "pts" of 0.4 rounds to 0 and
    // forces defense even when "def" is false; 0.5 rounds to 1 and leaves the choice to "def".
    if (PointsValue < 1) {
        IsDefensive = true;
    }
    AbilityData::Populate(row);
}

// The body reads the row's own fields as it is resumed, so the row must outlive the generator.
Engine::Generator<std::string> SportsAbilityData::GetAnimTriggers() const {
    if (!AnimTrigger().empty()) {
        co_yield AnimTrigger();
    }
    if (!AnimTrigger2.empty()) {
        co_yield AnimTrigger2;
    }
}
