#include "factions/logos/AllianceLogoDataManager.h"

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"

template class OrvCore::DataManagerCore<AllianceLogoDataManager, AllianceLogoData>;
template class OrvCore::DataManager<AllianceLogoDataManager, AllianceLogoData>;

namespace {

// A whole number, or the table's data error.
int WholeNumber(const std::string& text, const std::string& what) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw OrvCore::FormatException("alliance logo " + what + " is not a number: " + text);
    }
    return value;
}

} // namespace

bool LevelRequirement::IsFullfilled() const {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    return mine && AllianceData::isRealAllianceName(mine->Name) && mine->Level >= minimumLevel;
}

std::string LevelRequirement::ToString() const {
    std::string text = OrvCore::OrvLocalization::Get("!!FACTION_LOGO_REQUIREMENT_LEVEL_DESC");
    const auto at = text.find("{0}");
    if (at != std::string::npos) {
        text.replace(at, 3, std::to_string(minimumLevel));
    }
    return text;
}

void AllianceLogoData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "Id", ""));
    Index = RJUtils::LoadInt(r, "Index", 0);
    Name = RJUtils::LoadString(r, "Name", "");
    Filename = RJUtils::LoadString(r, "Filename", "");
    requirements.clear();
    for (const std::string& item : OrvCore::DataTables::SplitList(RJUtils::LoadString(r, "Requirement", ""), ';')) {
        if (item.empty()) {
            continue;
        }
        const auto colon = item.find(':');
        if (colon == std::string::npos || item.substr(0, colon) != "Level") {
            Engine::Debug::LogError("can't parse alliance logo requirement: " + item);
            continue;
        }
        requirements.push_back(std::make_shared<LevelRequirement>(WholeNumber(item.substr(colon + 1), "level")));
    }
    CostCurrency.clear();
    CostAmount = 0;
    const std::string cost = RJUtils::LoadString(r, "Cost", "");
    if (!cost.empty()) {
        const auto colon = cost.find(':');
        CostCurrency = cost.substr(0, colon);
        CostAmount = colon == std::string::npos ? 1 : WholeNumber(cost.substr(colon + 1), "cost");
    }
}

bool AllianceLogoData::IsUnlocked() const {
    for (const auto& requirement : requirements) {
        if (!requirement->IsFullfilled()) {
            return false;
        }
    }
    return true;
}

std::string AllianceLogoData::GetRequirements() const {
    std::string text;
    for (const auto& requirement : requirements) {
        text += requirement->ToString() + "\n";
    }
    return text;
}

AllianceLogoData* AllianceLogoDataManager::GetDataByName(const std::string& name) {
    for (AllianceLogoData* row : DatabaseArray) {
        if (row->Name == name) {
            return row;
        }
    }
    for (AllianceLogoData* row : DatabaseArray) {
        if (OrvCore::OrvLocalization::Get(row->Name) == name) {
            return row;
        }
    }
    return GetDefaultLogoData();
}

AllianceLogoData* AllianceLogoDataManager::GetDefaultLogoData() {
    for (AllianceLogoData* row : DatabaseArray) {
        if (row->Index == 0) {
            return row;
        }
    }
    return nullptr;
}
