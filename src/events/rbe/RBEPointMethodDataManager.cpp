/*
 * Turns rows of the point method table into records, and their condition cells into text for the
 * player. Populate copies the raw cells and derives a MissionType from the condition; the display
 * methods run later and branch on the raw condition text instead, which tells apart conditions
 * that share the fallback type. The description is localised at load, the other texts at each
 * call. The cell readers here serve the other grouped tables too, and the colour helpers work on
 * plain values without any record.
 */
#include "events/rbe/RBEPointMethodDataManager.h"

#include <cstdio>
#include <utility>

#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestDataManager_1.h"
#include "campaign/tables/QuestDataManager_2.h"
#include "city/jobs/LatentJobData.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/util/Format.h"
#include "events/rbe/RBEGroupedRows.h"
#include "gear/economy/CurrencyDataManager.h"

template class OrvCore::DataManagerCore<RBEPointMethodDataManager, RBEPointMethodData>;
template class OrvCore::DataManager<RBEPointMethodDataManager, RBEPointMethodData>;

using OrvCore::OrvLocalization;

namespace RBEGroupedRows {

std::string CellText(const Engine::Json::Object& row, std::string_view key) {
    const Engine::Json::Value* value = row.if_contains(key);
    return value ? Engine::Json::ToText(*value) : std::string();
}

// Goes by way of the cell's text, so the number 5 and the text "5" read alike. A missing cell and
// one that is no whole number both give the fallback.
int CellInt(const Engine::Json::Object& row, std::string_view key, int fallback) {
    int value = 0;
    return Engine::TryParseInt(CellText(row, key), value) ? value : fallback;
}

} // namespace RBEGroupedRows

namespace {

// The match is exact and case-sensitive: "win" is listed in lower case, "Talent" with a capital. A
// condition outside the list, such as "expendItem" or "craftItem", also gives Victory, so the type
// alone does not prove a win condition.
MissionType ConditionTypeOf(std::string_view condition) {
    static constexpr std::pair<std::string_view, MissionType> kinds[] = {
        {"win", MissionType::Victory},
        {"levelSS", MissionType::SS_Levelup},
        {"gacha", MissionType::Loot},
        {"item", MissionType::UseItem},
        {"evo", MissionType::Enhance},
        {"levelAbility", MissionType::Moves},
        {"ability", MissionType::Moves_Levelup},
        {"poster", MissionType::Posters},
        {"factionJoin", MissionType::FactionJoin},
        {"factionBeg", MissionType::FactionBeg},
        {"factionHelp", MissionType::FactionHelp},
        {"Talent", MissionType::Talent},
        {"Rarity", MissionType::Rarity},
    };
    for (const auto& [name, type] : kinds) {
        if (name == condition) {
            return type;
        }
    }
    return MissionType::Victory;
}

// The league name of the quest in the first of the three quest tables that has one.
std::string QuestText(std::string_view questId) {
    // The number is read from the same table that gave the league name, so the two halves of the
    // text cannot come from different tables. The order of the tables decides when more than one
    // knows the quest.
    std::string name = QuestDataManager::Instance().GetLeagueNameByQuestID(questId);
    std::string number;
    if (!name.empty()) {
        number = QuestDataManager::Instance().GetQuestNumberByQuestID(questId);
    } else if (name = QuestDataManager_1::Instance().GetLeagueNameByQuestID(questId); !name.empty()) {
        number = QuestDataManager_1::Instance().GetQuestNumberByQuestID(questId);
    } else if (name = QuestDataManager_2::Instance().GetLeagueNameByQuestID(questId); !name.empty()) {
        number = QuestDataManager_2::Instance().GetQuestNumberByQuestID(questId);
    } else {
        return OrvLocalization::Get(std::string_view()) + " #";
    }
    return name + " #" + number;
}

} // namespace

void RBEPointMethodData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    using RBEGroupedRows::CellInt;
    using RBEGroupedRows::CellText;
    PointType = CellText(cells, "PointType");
    SetID(PointType);
    // Localised once, so the text keeps the language in force when the row was read.
    PointTypeDescription = OrvLocalization::Get(CellText(cells, "PointTypeDescription"));
    CompletionCondition = CellText(cells, "CompletionCondition");
    ConditionType = ConditionTypeOf(CompletionCondition);
    // A count of 0 or -3 is raised to 1; larger counts stay as they are.
    CompletionCount = std::max(1, CellInt(cells, "CompletionCount", 1));
    CompletionType1 = CellText(cells, "CompletionType1");
    CompletionType2 = CellText(cells, "CompletionType2");
    // "Score" wins over "BonusPoint" unless it is zero or missing: a bonus of 50 with a score of
    // 20 gives 20, with a score of 0 it gives 50.
    Score = CellInt(cells, "BonusPoint", 0);
    if (const int score = CellInt(cells, "Score", 0); score != 0) {
        Score = score;
    }
}

std::string RBEPointMethodData::CompletionConditionDisplay() const {
    if (CompletionCondition == "levelSS" || CompletionCondition == "levelAbility") {
        return OrvLocalization::Get("!!LEVEL");
    }
    if (CompletionCondition == "Talent") {
        return OrvLocalization::Get("!!TALENT");
    }
    if (CompletionCondition == "Rarity") {
        return OrvLocalization::Get("!!RARITY");
    }
    if (CompletionCondition == "win") {
        return OrvLocalization::Get("!!WIN");
    }
    return {};
}

std::string RBEPointMethodData::CompletionTypeDisplay1() const {
    if (CompletionCondition == "expendItem") {
        const CurrencyData* currency = CurrencyDataManager::Instance().GetData(CompletionType1, true);
        return currency ? currency->CurrencyName() : std::string();
    }
    // A job the table does not know falls through to the general parser, so an id without ":" is
    // shown as it stands. An unknown currency above gives an empty text instead.
    if (CompletionCondition == "craftItem") {
        if (const BuildingJobData* job = BuildingJobDataManager::Instance().GetData(CompletionType1, true)) {
            return OrvLocalization::Get(job->dn);
        }
    }
    return ParseCompletionType(CompletionType1);
}

std::string RBEPointMethodData::CompletionTypeDisplay2() const {
    return ParseCompletionType(CompletionType2);
}

std::string RBEPointMethodData::ParseCompletionType(std::string_view text) {
    // Splits at the first colon, so "quest:a:b" has the kind "quest" and the value "a:b". Unknown
    // kinds, and unknown values of "difficulty" and "group", give an empty text and not the raw
    // one.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::string(text);
    }
    const std::string_view kind = text.substr(0, colon);
    const std::string_view value = text.substr(colon + 1);
    if (kind == "difficulty") {
        if (value == "normal") {
            return OrvLocalization::Get("!!MODE_NORMAL");
        }
        if (value == "hard") {
            return OrvLocalization::Get("!!MODE_HARD");
        }
        if (value == "hell") {
            return OrvLocalization::Get("!!MODE_HELL");
        }
        return {};
    }
    if (kind == "group") {
        for (std::string_view colour : {"Black", "Red", "Yellow", "Purple", "Green", "Blue"}) {
            // "Color_" has six characters, so "Color_Red" matches at 3 + 6 = 9. The length test
            // must come first: substr(6) would throw on a value shorter than six.
            if (value.size() == colour.size() + 6 && value.substr(0, 6) == "Color_" && value.substr(6) == colour) {
                return GetSSClassName(colour);
            }
        }
        if (value == "Rarity_1") {
            return "1";
        }
        if (value == "Rarity_2") {
            return "2";
        }
        return {};
    }
    if (kind == "league") {
        return LeagueDataManager::Instance().GetLeagueNameByID(value);
    }
    if (kind == "quest") {
        return QuestText(value);
    }
    return {};
}

std::string RBEPointMethodData::GetSSClassName(std::string_view colour) {
    static constexpr std::pair<std::string_view, const char*> names[] = {
        {"Black", "!!CLASS_BLACK"}, {"Red", "!!CLASS_RED"},       {"Blue", "!!CLASS_BLUE"},
        {"Green", "!!CLASS_GREEN"}, {"Yellow", "!!CLASS_YELLOW"}, {"Purple", "!!CLASS_PURPLE"},
    };
    for (const auto& [name, key] : names) {
        if (name == colour) {
            return OrvLocalization::Get(key);
        }
    }
    return {};
}

std::string RBEPointMethodData::ColorToHex(Colour colour) {
    // Six digits and the closing zero. A channel of 8 bits fits two digits: {255, 235, 4} gives
    // "FFEB04".
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour.r, colour.g, colour.b);
    return text;
}

RBEPointMethodData::Colour RBEPointMethodData::HexToColor(std::string_view hex) {
    // Ensures that the three two-character slices below exist. The caller cannot tell a malformed
    // text from a valid "000000", as both give black.
    if (hex.size() != 6) {
        return {};
    }
    std::uint8_t channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        for (char c : hex.substr(static_cast<std::size_t>(i) * 2, 2)) {
            int digit = c >= '0' && c <= '9' ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) {
                return {};
            }
            // The high digit comes first: "EB" gives 14, then 14 * 16 + 11 = 235.
            value = value * 16 + digit;
        }
        channels[i] = static_cast<std::uint8_t>(value);
    }
    return {channels[0], channels[1], channels[2]};
}

// Names match exactly. "Black" has no branch of its own and reaches the same fallback as an
// unknown name.
RBEPointMethodData::Colour RBEPointMethodData::GetRGB(std::string_view colourName) {
    if (colourName == "Red") {
        return {255, 0, 0};
    }
    if (colourName == "Blue") {
        return {0, 0, 255};
    }
    if (colourName == "Green") {
        return {0, 255, 0};
    }
    if (colourName == "Yellow") {
        return {255, 235, 4};
    }
    if (colourName == "Purple") {
        return {255, 0, 255};
    }
    return {0, 0, 0};
}
