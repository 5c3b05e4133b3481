#include <gtest/gtest.h>

#include <cmath>

#include "core/JSONSerializer.h"

using OrvCore::JSONSerializer;
using OrvCore::JSONSerializerError;

namespace {
struct Bundle {
    std::string name;
    std::uint32_t size = 0;
    bool optional = false;
};

struct Manifest {
    int version = 1;
    float scale = 1.0f;
    std::optional<std::string> note;
    std::vector<Bundle> bundles;
    std::map<std::string, std::int64_t> hashes;
};

void ToJson(Engine::Json::Object& out, const Bundle& b) {
    OrvCore::JsonFields::Write(out, "name", b.name);
    OrvCore::JsonFields::Write(out, "size", b.size);
    OrvCore::JsonFields::Write(out, "optional", b.optional);
}
void FromJson(const Engine::Json::Object& in, Bundle& b) {
    OrvCore::JsonFields::Read(in, "name", b.name);
    OrvCore::JsonFields::Read(in, "size", b.size);
    OrvCore::JsonFields::Read(in, "optional", b.optional);
}
void ToJson(Engine::Json::Object& out, const Manifest& m) {
    OrvCore::JsonFields::Write(out, "version", m.version);
    OrvCore::JsonFields::Write(out, "scale", m.scale);
    OrvCore::JsonFields::Write(out, "note", m.note);
    OrvCore::JsonFields::Write(out, "bundles", m.bundles);
    OrvCore::JsonFields::Write(out, "hashes", m.hashes);
}
void FromJson(const Engine::Json::Object& in, Manifest& m) {
    OrvCore::JsonFields::Read(in, "version", m.version);
    OrvCore::JsonFields::Read(in, "scale", m.scale);
    OrvCore::JsonFields::Read(in, "note", m.note);
    OrvCore::JsonFields::Read(in, "bundles", m.bundles);
    OrvCore::JsonFields::Read(in, "hashes", m.hashes);
}

Manifest Sample() {
    Manifest m;
    m.version = 3;
    m.scale = 0.1f;
    m.bundles = {{"ui", 1024, false}, {"music \"hq\"", 4000000000u, true}};
    m.hashes = {{"ui", -5}};
    return m;
}
} // namespace

TEST(JSONSerializerTest, WritesCompactOrIndentedAndReadsBack) {
    EXPECT_EQ(JSONSerializer::Serialize(Sample(), false),
              R"({"version":3,"scale":0.1,"note":null,"bundles":[{"name":"ui","size":1024,"optional":false},)"
              R"({"name":"music \"hq\"","size":4000000000,"optional":true}],"hashes":{"ui":-5}})");
    std::string pretty = JSONSerializer::Serialize(Sample(), true);
    EXPECT_NE(pretty.find("\n    \"bundles\": [\n        {\n            \"name\": \"ui\","),
              std::string::npos)
        << pretty;
    Manifest back = JSONSerializer::Deserialize<Manifest>(pretty);
    EXPECT_EQ(back.version, 3);
    EXPECT_EQ(back.scale, 0.1f);
    EXPECT_EQ(back.note, std::nullopt);
    ASSERT_EQ(back.bundles.size(), 2u);
    EXPECT_EQ(back.bundles[1].name, "music \"hq\"");
    EXPECT_EQ(back.bundles[1].size, 4000000000u);
    EXPECT_TRUE(back.bundles[1].optional);
    EXPECT_EQ(back.hashes.at("ui"), -5);
}

TEST(JSONSerializerTest, AbsentMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    Manifest m = JSONSerializer::Deserialize<Manifest>(R"({"note":"hi","extra":[1,2],"scale":2})");
    EXPECT_EQ(m.version, 1);
    EXPECT_EQ(m.scale, 2.0f) << "an integer reads into a float member";
    EXPECT_EQ(m.note, "hi");
    EXPECT_TRUE(m.bundles.empty());
}

TEST(JSONSerializerTest, RaisesOnAnythingThatDoesNotFit) {
    const char* bad[] = {
        "{\"version\":",                       // not JSON
        "[1,2]",                               // not a record
        R"({"version":"3"})",                  // text for a number
        R"({"version":3.5})",                  // a fraction for an integer
        R"({"version":3000000000})",           // out of range
        R"({"bundles":[{"size":-1}]})",        // negative for unsigned
        R"({"bundles":{}})",                   // record for a list
        R"({"bundles":[{"optional":"yes"}]})", // text for a flag
        R"({"scale":1e39})",                   // beyond the single range
        R"({"scale":-3.5e38})",                // beyond the single range
    };
    for (const char* text : bad) {
        EXPECT_THROW(JSONSerializer::Deserialize<Manifest>(text), JSONSerializerError) << text;
    }
    Manifest m;
    m.scale = std::nanf("");
    EXPECT_THROW(JSONSerializer::Serialize(m, false), JSONSerializerError);
}
