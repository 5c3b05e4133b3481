// A currency row: the same currency whatever the row's order or its other keys, a key written
// twice read at its last value, and the first bad cell in the reader's own order named.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/util/Json.h"
#include "gear/economy/CurrencyDataManager.h"

namespace {

// The parsed row is gone when this returns, so the tests see what Populate has put into the
// currency. Nothing is caught here: an exception from a bad cell goes on to the caller.
std::unique_ptr<CurrencyData> Read(const char* text) {
    const Engine::Json::Value row = Engine::Json::Parse(text);
    auto currency = std::make_unique<CurrencyData>();
    currency->Populate(&row.get_object());
    return currency;
}

// Joins the fields into one text so that two currencies can be compared at once. Enums are written
// as their numbers. A field that is left out here is not compared between the rows.
std::string Summary(const CurrencyData& c) {
    std::string out = c.ID() + " " + c.CurrencyNameUnlocalized() + " " + c.SkillName() + " " + c.SkillDesc() +
                      " " + c.IconTexture() + " " + c.IconOverlayTexture() + " " +
                      std::to_string(c.AlternateCurrencyCost()) + " " + c.Description() + " " +
                      (c.isHidden() ? "hidden" : "shown") + " " + std::to_string(c.RegenerationTimeInMin()) +
                      " " + std::to_string(c.HCValue()) + " " +
                      std::to_string(static_cast<int>(c.CurrencyCategory())) + " " +
                      std::to_string(static_cast<int>(c.MaxScaleType())) + " " +
                      std::to_string(static_cast<int>(c.RegenerationType()));
    // The scale values come last because their number varies; std::to_string writes 2.5 as
    // "2.500000".
    for (const float value : c.MaxScaleValues()) {
        out += " " + std::to_string(value);
    }
    return out;
}

} // namespace

TEST(CurrencyRow, TheCurrencyIsTheSameInAnyOrderAndNearMissesAreIgnored) {
    // The scale columns are spelled with the digit 1 in "Sca1e". The second row also holds
    // "MaxScaleValue1" with a letter l, and its 9 must not show up. The third row writes four keys
    // twice, with the values that count at the end.
    const char* rows[] = {
        R"({"CurrencyID": "Gold", "CurrencyName": "!!GOLD", "CurrencyCategory": "CharacterShard",
            "SkillName": "S", "SkillDescription": "SD", "IconTexture": "icon", "IconOverlayTexture": "over",
            "AlternateCurrencyCost": "4", "Hidden": "Yes", "MaxSca1eValue1": 2.5, "MaxSca1eValue2": "3",
            "RegenValue": 15, "HCValue": "0.5", "Description": 12, "RegenType": "Delay"})",
        R"({"RegenType": "Delay", "Description": 12, "HCValue": "0.5", "RegenValue": 15, "MaxSca1eValue2": "3",
            "MaxSca1eValue1": 2.5, "Hidden": "Yes", "AlternateCurrencyCost": "4", "IconOverlayTexture": "over",
            "IconTexture": "icon", "SkillDescription": "SD", "SkillName": "S", "CurrencyCategory": "CharacterShard",
            "CurrencyName": "!!GOLD", "CurrencyID": "Gold", "currencyID": "no", "Hidden ": "no",
            "RegenValues": 1, "MaxScaleValue1": 9, "Desc": "no"})",
        R"({"CurrencyID": "Gold", "CurrencyName": "old", "CurrencyCategory": "CharacterShard",
            "SkillName": "S", "SkillDescription": "SD", "IconTexture": "icon", "IconOverlayTexture": "over",
            "AlternateCurrencyCost": "1", "Hidden": "no", "MaxSca1eValue1": 2.5, "MaxSca1eValue2": "3",
            "RegenValue": 15, "HCValue": "0.5", "Description": 12, "RegenType": "None",
            "CurrencyName": "!!GOLD", "AlternateCurrencyCost": 4, "Hidden": "Yes", "RegenType": "Delay"})",
    };
    std::vector<std::string> summaries;
    for (const char* text : rows) {
        summaries.push_back(Summary(*Read(text)));
    }
    // The first 45 characters end within the last number, as 0.5 is written "0.500000". They also
    // show the conversions: the text "4" becomes a cost, the number 12 a description, and "Yes"
    // means hidden.
    EXPECT_EQ(summaries[0].substr(0, 45), "Gold !!GOLD S SD icon over 4 12 hidden 15 0.5");
    // The near misses differ by a capital, a trailing space, a plural or a shortened name, so keys
    // must match exactly.
    EXPECT_EQ(summaries[1], summaries[0]) << "another order, and keys that miss a column by a little";
    // For example the cost is "1" first and 4 later, and the summary has to show 4.
    EXPECT_EQ(summaries[2], summaries[0]) << "keys written twice hold their last values";
    // A number and a text of digits both become floats, in the order of the columns.
    EXPECT_EQ(Read(rows[0])->MaxScaleValues(), (std::vector<float>{2.5f, 3.0f}));
    // The summary holds just a number for the enum; this pins which value it is.
    EXPECT_EQ(Read(rows[0])->RegenerationType(), CurrencyRegenType::Delay);

    // A row with nothing but its id is accepted, and the checks below fix the defaults of the
    // absent columns.
    const std::unique_ptr<CurrencyData> plain = Read(R"({"CurrencyID": "Plain"})");
    EXPECT_EQ(plain->CurrencyCategory(), CurrencyCategoryEnum::NormalCurrency);
    EXPECT_EQ(plain->RegenerationType(), CurrencyRegenType::None);
    EXPECT_FALSE(plain->isHidden());
    EXPECT_EQ(plain->AlternateCurrencyCost(), 0);
    EXPECT_TRUE(plain->MaxScaleValues().empty());
}

// Both rows have the same two bad cells in opposite order, so an error that followed the row's
// order would name a different key in one of them.
TEST(CurrencyRow, TheFirstBadCellInTheReadersOrderIsNamed) {
    // "SkillName" is read before "IconTexture", wherever the row puts them.
    for (const char* text : {R"({"CurrencyID": "G", "IconTexture": 1, "SkillName": 2})",
                             R"({"SkillName": 2, "IconTexture": 1, "CurrencyID": "G"})"}) {
        // The failure line is reached only if Read returns; the expected way out is the exception,
        // whose message must name the key.
        try {
            Read(text);
            ADD_FAILURE() << text << " is read";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("the value at key 'SkillName'"), std::string::npos)
                << error.what();
        }
    }
    // A missing row is an error too, not a currency of defaults.
    CurrencyData currency;
    EXPECT_THROW(currency.Populate(nullptr), std::exception);
}
