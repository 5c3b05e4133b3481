/*
 * Reads the gem rows on top of the obstacle columns and turns them into display text and obstacle
 * parameters. Lookups go through the instance shared with the obstacle table, so a found row still
 * has to prove that it is a gem row. Descriptions are localised first and have their tokens filled
 * in afterwards, which lets translators place the tokens freely.
 */
#include "characters/tables/CharacterGemDataManager.h"

#include "core/data/TableInstance.h"

#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"

ObstacleDataManager& CharacterGemDataManager::Instance() {
    return InstanceAs<CharacterGemDataManager>();
}

CharacterGemData* CharacterGemDataManager::GetCharacterGemData(std::string_view key) {
    return dynamic_cast<CharacterGemData*>(Instance().GetData(key, true));
}

namespace {
void ReplaceAll(std::string& text, std::string_view token, std::string_view value) {
    // The search resumes behind the inserted value, so a value that contains its own token is not
    // expanded again and the loop ends.
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
}
} // namespace

void CharacterGemData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    ObstacleData::Populate(row);
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    rosterDescription = RJUtils::LoadString(r, "dscRoster", "");
    trigger = OrvCore::DataTables::EnumByName<PlacementTrigger>(RJUtils::LoadString(r, "pt", "None"), "pt");
    gemCount = RJUtils::LoadInt(r, "gc", 1);
    startingHP = RJUtils::LoadInt(r, "hp", 1);
    param1 = RJUtils::LoadString(r, "p1", "");
    param2 = RJUtils::LoadString(r, "p2", "");
    param3 = RJUtils::LoadString(r, "p3", "");
    decayRate = RJUtils::LoadInt(r, "dr", 0);
    iconPath = RJUtils::LoadString(r, "ip", "");
}

std::string CharacterGemData::GetParsedDescription(bool isForRoster) const {
    return ReplaceDescriptionTokens(
        OrvCore::OrvLocalization::Get(isForRoster ? rosterDescription : Description));
}

std::string CharacterGemData::ReplaceDescriptionTokens(std::string input) const {
    // An empty parameter leaves its token standing in the text. The passes run in order, so a
    // first parameter containing "<Param2>" has that part replaced by the next pass.
    if (!param1.empty()) {
        ReplaceAll(input, "<Param1>", param1);
    }
    if (!param2.empty()) {
        ReplaceAll(input, "<Param2>", param2);
    }
    if (!param3.empty()) {
        ReplaceAll(input, "<Param3>", param3);
    }
    ReplaceAll(input, "<GemCount>", std::to_string(gemCount));
    return input;
}

std::string CharacterGemData::BuildParamString() const {
    // Each present parameter after the first is led by a comma; an empty one leaves no mark, so an
    // obstacle reading its values by position sees the present ones close up behind the first.
    std::string out = param1;
    if (!param2.empty()) {
        out += "," + param2;
    }
    if (!param3.empty()) {
        out += "," + param3;
    }
    return out;
}
