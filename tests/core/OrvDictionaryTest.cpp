/*
 * Pins down a string dictionary that keeps an ordered entry list beside a keyed lookup, and the
 * helpers that merge maps and amount lists. Tests either write through SetValue, which serves
 * later reads at once, or fill the entry list directly and then call CreateDictionary to build the
 * lookup. Duplicate keys, absent values and text that does not parse are the main edge cases.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

#include "core/OrvDictionary.h"

using OrvCore::OrvDictionary;

TEST(OrvDictionary, SetValueUpdatesTheFirstEntryWithTheKey) {
    OrvDictionary d;
    d.SetValue("a", 1);
    d.SetValue("a", 2);
    ASSERT_EQ(d.entries.size(), 1u);
    EXPECT_EQ(d.entries[0].value, "2");
    EXPECT_EQ(d.GetValueAsInt("a"), 2);
}

TEST(OrvDictionary, CreateDictionaryTakesTheLastEntrySetValueTheFirst) {
    OrvDictionary d;
    // Filling the list directly can leave two entries with one key, which SetValue would have
    // merged.
    d.entries = {{"a", "1"}, {"a", "2"}};
    d.CreateDictionary();
    EXPECT_EQ(d.GetValue("a"), "2");
    // The write changes the first entry and the lookup, so the second entry still holds "2" while
    // reads already answer "3".
    d.SetValue("a", 3);
    EXPECT_EQ(d.entries[0].value, "3");
    EXPECT_EQ(d.entries[1].value, "2");
    EXPECT_EQ(d.GetValue("a"), "3");
    EXPECT_EQ(d.entries.size(), 2u);
}

TEST(OrvDictionary, TypedReadersAnswerZeroForWhatDoesNotParse) {
    OrvDictionary d;
    d.SetValue("bad", "12x");
    d.SetValue("empty", "");
    d.SetValue("none", OrvDictionary::Value());
    // Surrounding blanks are accepted by the number reader, whereas the trailing letter in "12x"
    // makes the whole text fail.
    d.SetValue("num", " -42 ");
    d.SetValue("dec", "1.5");
    EXPECT_EQ(d.GetValueAsInt("bad"), 0);
    EXPECT_EQ(d.GetValueAsInt("absent"), 0);
    EXPECT_EQ(d.GetValueAsFloat("empty"), 0.0f);
    EXPECT_EQ(d.GetValueAsInt("none"), 0);
    EXPECT_EQ(d.GetValueAsInt("num"), -42);
    EXPECT_EQ(d.GetValueAsFloat("dec"), 1.5f); // "." whatever the machine's locale
    // A key stored without a value and an absent key both read as no value; ContainsKey tells them
    // apart.
    EXPECT_FALSE(d.GetValue("none").has_value());
    EXPECT_TRUE(d.ContainsKey("none"));
    EXPECT_EQ(d.GetValueAsString("none"), "");
    EXPECT_FALSE(d.GetValue("absent").has_value());
}

TEST(OrvDictionary, WritersUseTheirTextForms) {
    OrvDictionary d;
    d.SetValue("f", 0.5f);
    // Floats are written with sixteen decimals, also when they arrive inside a std::any.
    EXPECT_EQ(d.GetValue("f"), "0.5000000000000000");
    d.SetValue("o", std::any(7));
    d.SetValue("of", std::any(0.25f));
    d.SetValue("os", std::any(std::string("txt")));
    d.SetValue("on", std::any());
    EXPECT_EQ(d.GetValue("o"), "7");
    EXPECT_EQ(d.GetValue("of"), "0.2500000000000000");
    EXPECT_EQ(d.GetValue("os"), "txt");
    EXPECT_FALSE(d.GetValue("on").has_value());
}

TEST(OrvDictionary, IsValidChecksTheStatusEntries) {
    // The status counts as valid only with ERROR_ID "0" in first place and ERROR_MSG after it; the
    // same two entries in reverse order are rejected.
    struct Case {
        std::vector<OrvCore::OrvDictionaryEntry> entries;
        bool valid;
    };
    const Case cases[] = {
        {{{"ERROR_ID", "0"}, {"ERROR_MSG", ""}}, true},
        {{{"ERROR_ID", "3"}, {"ERROR_MSG", ""}}, false},
        {{{"ERROR_ID", "0"}}, false},
        {{{"ERROR_MSG", ""}, {"ERROR_ID", "0"}}, false},
        // A malformed status is reported as invalid instead of throwing.
        {{{"ERROR_ID", "zero"}, {"ERROR_MSG", ""}}, false},
        {{{"ERROR_ID", std::nullopt}, {"ERROR_MSG", ""}}, false},
    };
    for (const auto& c : cases) {
        OrvDictionary d;
        d.entries = c.entries;
        d.CreateDictionary();
        // The value is optional, so the failure message must test it before reading it.
        EXPECT_EQ(d.isValid(), c.valid) << (c.entries[0].value ? *c.entries[0].value : "null");
    }
}

TEST(DictionaryUtils, AddValueSumsOrInserts) {
    std::map<std::string, int> m{{"k", 2}};
    DictionaryUtils::AddValue(m, "k", 3);
    DictionaryUtils::AddValue(m, "j", 4);
    EXPECT_EQ(m, (std::map<std::string, int>{{"k", 5}, {"j", 4}}));

    std::unordered_map<int, float> f{{1, 0.5f}};
    // AddValues sums shared keys, 0.5 + 0.25 = 0.75, while UpdateAll further down overwrites them,
    // so "k" becomes 9 and not 14.
    DictionaryUtils::AddValues(f, std::unordered_map<int, float>{{1, 0.25f}, {2, 1.0f}});
    EXPECT_FLOAT_EQ(f[1], 0.75f);
    EXPECT_FLOAT_EQ(f[2], 1.0f);

    auto copy = DictionaryUtils::Clone(m);
    DictionaryUtils::UpdateAll(copy, std::map<std::string, int>{{"k", 9}, {"n", 1}});
    EXPECT_EQ(copy, (std::map<std::string, int>{{"k", 9}, {"j", 4}, {"n", 1}}));
    // The clone was changed above, and the source map must not have followed it.
    EXPECT_EQ(m.at("k"), 5);
}

// Amount lists keep their first order: a key met again is summed in place, a new one goes last.
TEST(DictionaryUtils, OrderedAmountListsSumInPlaceAndAppendNewKeys) {
    using Amounts = std::vector<std::pair<std::string, int>>;
    Amounts costs{{"gold", 10}, {"wood", 3}};
    const Amounts copy = DictionaryUtils::Clone(costs);
    DictionaryUtils::AddValue(costs, std::string_view("wood"), 2);
    DictionaryUtils::AddValue(costs, "stone", 4);
    EXPECT_EQ(costs, (Amounts{{"gold", 10}, {"wood", 5}, {"stone", 4}}));
    EXPECT_EQ(copy, (Amounts{{"gold", 10}, {"wood", 3}}));

    // Gold sums to 10 - 10 = 0 and keeps its place: an amount of zero does not remove the entry.
    DictionaryUtils::AddValues(costs, Amounts{{"iron", 1}, {"gold", -10}});
    EXPECT_EQ(costs, (Amounts{{"gold", 0}, {"wood", 5}, {"stone", 4}, {"iron", 1}}));
    DictionaryUtils::UpdateAll(costs, Amounts{{"wood", 9}, {"clay", 2}});
    EXPECT_EQ(costs, (Amounts{{"gold", 0}, {"wood", 9}, {"stone", 4}, {"iron", 1}, {"clay", 2}}));
}
