// The collapse gem types: their text forms as the tables and template names spell them, the
// classification, and the conversion to and from the classic board's gem type.
#include <gtest/gtest.h>

#include <optional>

#include "collapse/board/tables/GemType.h"
#include "collapse/board/tables/PZGameBlockSpawner.h"
#include "engine/util/Log.h"

namespace {

using GXProto::GemType;
using GXProto::GemTypeExtension;

// Names are joined by commas and their values OR-ed, so "Red, Blue" gives 2 | 4 = 6 in either
// order. A plain decimal is taken too, as long as its bits belong to members. The format checks at
// the end go the other way, from value to text.
TEST(GemTypes, TextFormsParseAndFormatAsTheTablesSpellThem) {
    struct Case {
        const char* text;
        std::optional<int> parsed; // none: the parse fails
    };
    // The failing rows pin the strict side: case matters, a name must match whole, and neither a
    // gap between two commas nor a bar as separator is accepted. Spaces around a name are ignored.
    const Case cases[] = {
        {"Red", 2},
        {"Red, Blue", 6},
        {" Blue ,Red ", 6},
        {"Power_ClearBlue", 4096},
        {"Rainbow", 262271},
        {"384", 384},
        {"Power_ClearVertical, Power_ClearHorizontal", 384},
        {"Obstacle", 131072},
        {"red", std::nullopt},
        {"Reddish", std::nullopt},
        {"", std::nullopt},
        {"Red, , Blue", std::nullopt},
        {"Red|Blue", std::nullopt},
        {"4194304", std::nullopt}, // a bit no member has
        {"-1", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<GemType> type = Engine::ParseEnum<GemType>(c.text);
        // Ends the test at a row where only one side has a value, so c.parsed is dereferenced
        // below only when both hold one.
        ASSERT_EQ(type.has_value(), c.parsed.has_value()) << c.text;
        if (type) {
            EXPECT_EQ(int(*type), *c.parsed) << c.text;
        }
    }
    // A defined value formats as its name, a composite as its own name, any other combination
    // as its names in value order, the largest members taken first.
    EXPECT_EQ(Engine::EnumToString(GemType::Power_ClearLine), "Power_ClearLine");
    EXPECT_EQ(Engine::EnumToString(GemType::Rainbow), "Rainbow");
    EXPECT_EQ(Engine::EnumToString(GemType(6)), "Red, Blue");
    // 384 is 128 | 256, the vertical and the horizontal piece together. It is taken first as one
    // composite name, yet listed after Red because the output runs from the smallest value up.
    EXPECT_EQ(Engine::EnumToString(GemType(2 | 384)), "Red, Power_ClearLine");
    // Rainbow is 262144 | 127, and 128 lies outside it. Taking Rainbow first leaves just the
    // vertical bit, instead of splitting the 127 into single colours.
    EXPECT_EQ(Engine::EnumToString(GemType(262271 | 128)), "Power_ClearVertical, Rainbow");
    EXPECT_EQ(Engine::EnumToString(GemType::None), "None");
}

// The classifiers compare whole values and do not test bits. Rainbow contains Red's bit 2 and is
// still no coloured gem, and Power_ClearLine, the union 128 | 256, is no power gem.
TEST(GemTypes, ClassificationTakesExactValuesOnly) {
    EXPECT_TRUE(GemTypeExtension::IsColoredGem(GemType::White));
    EXPECT_FALSE(GemTypeExtension::IsColoredGem(GemType::Rainbow));
    EXPECT_FALSE(GemTypeExtension::IsColoredGem(GemType::Loot));
    EXPECT_TRUE(GemTypeExtension::IsPowerGem(GemType::Power_ClearArea));
    EXPECT_TRUE(GemTypeExtension::IsPowerGem(GemType::Power_ClearWhite));
    EXPECT_FALSE(GemTypeExtension::IsPowerGem(GemType::Power_ClearLine));
    EXPECT_FALSE(GemTypeExtension::IsPowerGem(GemType::Power_ClearColor));
    EXPECT_FALSE(GemTypeExtension::IsPowerGem(GemType::Obstacle));
    EXPECT_TRUE(GemTypeExtension::IsColorClearGem(GemType::Power_ClearBlack));
    EXPECT_FALSE(GemTypeExtension::IsColorClearGem(GemType::Power_ClearVertical));
    EXPECT_FALSE(GemTypeExtension::IsColorClearGem(GemType(1024 | 2048)));
    EXPECT_TRUE(GemTypeExtension::IsItemGem(GemType::Chest));
    EXPECT_FALSE(GemTypeExtension::IsItemGem(GemType::Loot));
    // The two arrays run in step: the colour at index i must give the piece at index i. A further
    // colour needs an entry in both and a larger loop bound.
    const GemType colours[] = {GemType::Black, GemType::Red,    GemType::Blue, GemType::Green,
                               GemType::Yellow, GemType::Purple, GemType::White};
    const GemType pieces[] = {GemType::Power_ClearBlack,  GemType::Power_ClearRed,    GemType::Power_ClearBlue,
                              GemType::Power_ClearGreen,  GemType::Power_ClearYellow, GemType::Power_ClearPurple,
                              GemType::Power_ClearWhite};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(GemTypeExtension::GetColorClearPowerGemType(colours[i]), pieces[i]) << i;
    }
    EXPECT_EQ(GemTypeExtension::GetColorClearPowerGemType(GemType::Loot), GemType::None);
    EXPECT_EQ(GemTypeExtension::GetColorClearPowerGemType(GemType::Rainbow), GemType::None);
}

TEST(GemTypes, ClassicConversionGoesBothWaysByTheTableAndWarnsForTheRest) {
    // The using-declaration above hides the classic enum inside this namespace, so the classic
    // type has to be written with a leading ::.
    struct Case {
        GemType gx;
        ::GemType classic;
    };
    const Case shared[] = {
        {GemType::Black, ::GemType::Black},   {GemType::Red, ::GemType::Red},
        {GemType::Blue, ::GemType::Blue},     {GemType::Green, ::GemType::Green},
        {GemType::Yellow, ::GemType::Yellow}, {GemType::Purple, ::GemType::Purple},
        {GemType::Loot, ::GemType::Loot},     {GemType::Rainbow, ::GemType::Rainbow},
    };
    {
        // One capture spans the whole loop, since a pair from the table may not log anything in
        // either direction.
        Engine::LogCapture log;
        for (const Case& c : shared) {
            EXPECT_EQ(GemTypeExtension::ToCoreGemType(c.gx), c.classic) << int(c.gx);
            EXPECT_EQ(GemTypeExtension::ToGXGemType(c.classic), c.gx) << int(c.classic);
        }
        EXPECT_TRUE(log.lines.empty());
    }
    // The name stays and the number changes: 262271 becomes the classic 127, so the conversion
    // cannot be a plain cast.
    EXPECT_EQ(int(GemTypeExtension::ToCoreGemType(GemType::Rainbow)), 127);
    EXPECT_EQ(int(GemTypeExtension::ToGXGemType(::GemType::Loot)), 262144);

    // White has no classic partner, and the combination 6 is refused as a whole instead of being
    // reduced to Red or Blue. None gives None but warns like the rest.
    const GemType lost[] = {GemType::None, GemType::White, GemType::Power_ClearRed, GemType::Power_ClearVertical,
                            GemType::Obstacle, GemType::Item, GemType(6)};
    for (GemType gx : lost) {
        // A fresh capture for each value, so a warning logged for an earlier one cannot satisfy
        // the check.
        Engine::LogCapture log;
        EXPECT_EQ(GemTypeExtension::ToCoreGemType(gx), ::GemType::None) << int(gx);
        EXPECT_TRUE(log.Contains("cannot convert from GXProto.GemType '" + Engine::EnumToString(gx) +
                                 "' to global::GemType"));
    }
    Engine::LogCapture log;
    EXPECT_EQ(GemTypeExtension::ToGXGemType(::GemType::None), GemType::None);
    EXPECT_TRUE(log.Contains("cannot convert from global::GemType 'None' to GXProto.GemType"));
}

// StringToGemType answers None for a text it does not take, where ParseEnum returns no value. It
// is just as strict about case, and it refuses Loot although that is a gem type's name.
TEST(GemTypes, SpawnListColourTextsReadWhiteOnlyInItsLongForm) {
    EXPECT_EQ(GXProto::PZGameBlockSpawner::StringToGemType("Red"), GemType::Red);
    EXPECT_EQ(GXProto::PZGameBlockSpawner::StringToGemType("Purple"), GemType::Purple);
    EXPECT_EQ(GXProto::PZGameBlockSpawner::StringToGemType("White"), GemType::None);
    EXPECT_EQ(GXProto::PZGameBlockSpawner::StringToGemType("GemType.White"), GemType::White);
    EXPECT_EQ(GXProto::PZGameBlockSpawner::StringToGemType("Loot"), GemType::None);
    EXPECT_EQ(GXProto::PZGameBlockSpawner::StringToGemType("red"), GemType::None);
}

} // namespace
