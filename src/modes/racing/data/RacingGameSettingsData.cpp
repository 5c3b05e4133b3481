/*
 * Turns the parameter rows into one typed Values struct. ParseRows first gathers the rows into an
 * object keyed by parameter name, then expands the header's setting list into one Read call per
 * field, then checks the limits, and only at the end replaces the values that the static accessors
 * read. Because the fields are filled in a local struct, an exception at any of these stages
 * leaves the earlier values in place.
 */
#include "modes/racing/data/RacingGameSettingsData.h"

#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

// The header declares these two instantiations extern, so their code is generated here for the
// other users of the table; without them the linker can miss those symbols.
template class OrvCore::DataManagerCore<RacingGameSettingsData, OrvCore::DummyData>;
template class OrvCore::DataManager<RacingGameSettingsData, OrvCore::DummyData>;

namespace {

using OrvCore::RJUtils;
using Record = Engine::Json::Object;

// The value's text: a text as it is, a number in its invariant form; none when absent or empty.
std::string ValueText(const Record& r, std::string_view key) {
    const Engine::Json::Value* v = r.if_contains(key);
    return v ? OrvCore::RJDetail::ElementText(*v).value_or(std::string()) : std::string();
}

// Always returns exactly count numbers. With count 3, "1.5, 2" gives 1.5, 2 and 0, because the
// loop stops when no comma is left and the prefilled zero stays. With count 2, "1,2,3" never
// reaches the third piece, so that piece is not checked for being a number either.
std::vector<float> VectorPieces(const Record& r, std::string_view key, std::size_t count) {
    const std::string text = ValueText(r, key);
    if (text.empty()) {
        throw OrvCore::FormatException("db_RacingGameSettings.json: \"" + std::string(key) +
                                       "\" needs a value of numbers separated by \",\"");
    }
    std::vector<float> out(count, 0.0f);
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = text.find(',', start);
        const std::string piece =
            text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        try {
            out[i] = OrvCore::RJDetail::ParseSingle(Engine::Trim(piece));
        } catch (const OrvCore::RJException&) {
            throw OrvCore::FormatException("db_RacingGameSettings.json: \"" + std::string(key) +
                                           "\" piece \"" + piece + "\" is not a number");
        }
        if (at == std::string::npos) {
            break;
        }
        // After a trailing comma start equals the text's length, which substr still accepts: the
        // next piece is then empty, not out of range.
        start = at + 1;
    }
    return out;
}

float ReadFloat(const Record& r, std::string_view key, float fallback) {
    return RJUtils::LoadFloat(r, key, fallback);
}
int ReadInt(const Record& r, std::string_view key, int fallback) {
    return RJUtils::LoadInt(r, key, fallback);
}
bool ReadBool(const Record& r, std::string_view key, bool fallback) {
    return RJUtils::LoadBool(r, key, fallback);
}
std::string ReadString(const Record& r, std::string_view key, std::string_view fallback) {
    return RJUtils::LoadString(r, key, fallback);
}
// The last parameter is unnamed because the setting macro passes a default to every reader; the
// vector readers drop it and throw when the value is absent.
Engine::Vector2 ReadVector2(const Record& r, std::string_view key, Engine::Vector2) {
    return RacingGameSettingsData::LoadVector2(r, key);
}
Engine::Vector3 ReadVector3(const Record& r, std::string_view key, Engine::Vector3) {
    return RacingGameSettingsData::LoadVector3(r, key);
}
// The default is not used for an absent setting: its empty text goes to the Formula constructor
// like any other text.
Formula ReadFormula(const Record& r, std::string_view key, const Formula&) {
    const std::string text = ValueText(r, key);
    try {
        return Formula(text);
    } catch (const OrvCore::RJException& e) {
        throw OrvCore::FormatException("db_RacingGameSettings.json: \"" + std::string(key) + "\" formula \"" +
                                       text + "\" does not read: " + e.what());
    }
}

// A setting that sizes a list or a loop: outside [low, high] (NaN included) it stops the load, so
// that a wrong table cannot make the client build pips or karts without end.
template <class T> void CheckBound(std::string_view key, T value, T low, T high) {
    // Each comparison with NaN is false, so the negated test catches it where "value < low ||
    // value > high" would let it through. With bounds 0 and 10, 10 passes and 10.5 throws.
    if (!(value >= low && value <= high)) {
        throw OrvCore::ArgumentException("db_RacingGameSettings.json: \"" + std::string(key) +
                                         "\" must be between " + Engine::ToString(low) + " and " +
                                         Engine::ToString(high) + ", not " + Engine::ToString(value));
    }
}

std::string Shown(float value) {
    return Engine::ToString(value);
}

// A value no race can finish with is refused; a quick-time window out of range is raced at the
// nearest one that can be. (The readers give 0 for text that is no finite number; the tests
// below are written so that one would fail them too.)
void CheckRaceLimits(RacingGameSettingsData::Values& read) {
    const std::string file = "db_RacingGameSettings.json: ";
    constexpr float longest = RacingGameSettingsData::kMaxQteTime;
    if (!(read.QteTime >= 0 && read.QteTime <= longest)) {
        // 7 becomes 5 and -1 becomes 0; NaN also becomes 0, since it does not compare greater than
        // the limit.
        const float raced = read.QteTime > longest ? longest : 0.0f;
        Engine::Debug::LogError("DATA ERROR: " + file + "\"QteTime\" " + Shown(read.QteTime) +
                                " is outside 0 to " + Shown(longest) + " s; races use " + Shown(raced));
        read.QteTime = raced;
    }
    // Exactly -1 throws, while -0.9 passes.
    if (!(read.TutorialSpeedMod > -1)) {
        throw OrvCore::FormatException(file + "\"TutorialSpeedMod\" " + Shown(read.TutorialSpeedMod) +
                                       " must be above -1: the tutorial race's karts would never move");
    }
}

} // namespace

Engine::Vector2 RacingGameSettingsData::LoadVector2(const Engine::Json::Object& parameters,
                                                    std::string_view key) {
    const auto p = VectorPieces(parameters, key, 2);
    return {p[0], p[1]};
}

Engine::Vector3 RacingGameSettingsData::LoadVector3(const Engine::Json::Object& parameters,
                                                    std::string_view key) {
    const auto p = VectorPieces(parameters, key, 3);
    return {p[0], p[1], p[2]};
}

void RacingGameSettingsData::ParseRows(const Engine::Json::Array& list) {
    // An empty file would race every kart at top speed 0: it is refused like a missing setting.
    if (list.empty()) {
        throw OrvCore::ArgumentException("db_RacingGameSettings.json holds no parameters");
    }
    Record parameters;
    for (const Engine::Json::Value& element : list) {
        const Record* row = element.is_object() ? &element.as_object() : nullptr;
        const std::string name = RJUtils::LoadString(row, "Parameter", "");
        const Engine::Json::Value* value = row ? row->if_contains("Value") : nullptr;
        // The test comes before the assignment below, which would otherwise let a later row
        // silently replace an earlier one.
        if (parameters.contains(name)) {
            throw OrvCore::ArgumentException("db_RacingGameSettings.json: the parameter \"" + name +
                                             "\" is given twice");
        }
        // A row without "Value" is kept as an empty text, so its name still counts in the
        // duplicate test, and a vector setting given this way fails in VectorPieces.
        parameters[name] = value ? *value : Engine::Json::Value("");
    }
    Values read;
// For the first setting this expands to read.QteTime = ReadFloat(parameters, "QteTime", 0.0f). The
// field name is also the key looked up, so renaming a setting in the list changes the name the
// table must use. Rows whose name is not in the list are never read.
#define QF_RACING_SETTING_READ(type, name, reader, fallback)                                                 \
    read.name = Read##reader(parameters, #name, fallback);
    QF_RACING_GAME_SETTINGS(QF_RACING_SETTING_READ)
#undef QF_RACING_SETTING_READ
    CheckBound("MaxTurboAmount", read.MaxTurboAmount, 0.0f, kMaxTurboAmountBound);
    CheckBound("NumFrontEndRacers", read.NumFrontEndRacers, kMinFrontEndRacers, kMaxFrontEndRacers);
    CheckRaceLimits(read);
    values = std::move(read);
}

void RacingGameSettingsData::ClearRows() {
    DataManager::ClearRows();
    // The accessors return references into values, so a reference taken earlier reads the reset
    // contents from here on.
    values = Values{};
}
