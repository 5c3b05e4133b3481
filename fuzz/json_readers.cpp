// The JSON record parser, the typed readers over whatever it accepts, and the typed-record reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/JSONSerializer.h"
#include "core/RJUtils.h"
#include "engine/util/Json.h"

namespace {
// One field for each shape the typed reader has to fill: a whole number, a fraction, an optional
// text, a list and a map. The numbers start at zero and the rest empty.
struct Probe {
    int version = 0;
    float scale = 0.0f;
    std::optional<std::string> name;
    std::vector<std::uint32_t> ids;
    std::map<std::string, std::int64_t> hashes;
};
// It sits in Probe's own namespace, so an unqualified call that passes a Probe finds it by
// argument-dependent lookup.
void FromJson(const Engine::Json::Object& in, Probe& p) {
    OrvCore::JsonFields::Read(in, "version", p.version);
    OrvCore::JsonFields::Read(in, "scale", p.scale);
    OrvCore::JsonFields::Read(in, "name", p.name);
    OrvCore::JsonFields::Read(in, "ids", p.ids);
    OrvCore::JsonFields::Read(in, "hashes", p.hashes);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::QuietLog quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = Engine::Json::TryParse(text);
    // Read row by row, the text gives the same verdict and, when it is one list, the same elements
    // (an invalid text may have handed some over before its fault).
    std::string rows;
    // Each row is written back to text with a comma after it, the same form the elements get
    // below, so the two readings can be compared as plain strings.
    const Engine::Json::RowsRead read = Engine::Json::ReadRows(text, [&](const Engine::Json::Value& row, std::size_t) {
        rows += Engine::Json::Write(row);
        rows += ',';
    });
    // A text that fails to parse expects Invalid, [1,2] expects List, and a lone object or number
    // expects NotAList.
    const Engine::Json::RowsRead expected = !value ? Engine::Json::RowsRead::Invalid
                                            : value->is_array() ? Engine::Json::RowsRead::List
                                                                : Engine::Json::RowsRead::NotAList;
    std::string elements;
    if (value && value->is_array()) {
        for (const Engine::Json::Value& element : value->get_array()) {
            elements += Engine::Json::Write(element);
            elements += ',';
        }
    }
    // For [1,2] both strings are "1,2,". For a value that is not a list, elements stays empty, so
    // a row handed over there traps too. Only an invalid text is excused from the comparison of
    // rows.
    if (read != expected || (read != Engine::Json::RowsRead::Invalid && rows != elements)) {
        __builtin_trap();
    }
    if (value) {
        (void)Engine::Json::Write(*value);
        (void)Engine::Json::WritePretty(*value);
        if (value->is_object()) {
            const Engine::Json::Object& record = value->get_object();
            // Every reader is tried on every key, whatever type its value has, so mismatched types
            // are covered. Each call has its own guard, as one shared guard would skip the
            // remaining readers after the first exception.
            for (const auto& member : record) {
                std::string_view key = member.key();
                Fuzz::Guard([&] { (void)OrvCore::RJUtils::LoadInt(record, key, 1); });
                Fuzz::Guard([&] { (void)OrvCore::RJUtils::LoadFloat(record, key, 1.0f); });
                Fuzz::Guard([&] { (void)OrvCore::RJUtils::LoadString(record, key); });
                Fuzz::Guard([&] { (void)OrvCore::RJUtils::LoadBool(record, key, false); });
                Fuzz::Guard([&] { (void)OrvCore::RJUtils::LoadDateTime(record, key, true); });
                Fuzz::Guard([&] { (void)OrvCore::RJUtils::LoadList<float>(record, key); });
                Fuzz::Guard([&] { (void)OrvCore::RJUtils::LoadList<std::string>(record, key); });
                if (member.value().is_string()) {
                    std::string_view s = member.value().get_string();
                    Fuzz::Guard([&] { (void)OrvCore::RJUtils::ParseTimeSpan(s, {}); });
                    Fuzz::Guard([&] { (void)OrvCore::RJUtils::GetFloatValue(s, 0.0f); });
                    Fuzz::Guard([&] { (void)OrvCore::RJUtils::GetIntValue(s, 0); });
                }
            }
        }
    }
    // Outside the check on value, so texts that TryParse refused reach the typed reader as well.
    Fuzz::Guard([&] { (void)OrvCore::JSONSerializer::Deserialize<Probe>(text); });
    return 0;
}
