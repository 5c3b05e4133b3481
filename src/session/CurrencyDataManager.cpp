/*
 * Reads the rows of the currency table into CurrencyData and answers what depends on other
 * systems: the localized name, the icon and the regeneration cap. Populate fills a row once from
 * its JSON object, with a default for a missing value. CurrencyName and RegenerationMax work their
 * result out at each call, so they follow the current language and player level.
 */
#include "session/CurrencyDataManager.h"

#include <algorithm>
#include <cctype>

#include "content/OrvResourceManager.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/data/ScaleCurvesDataManager.h"
#include "core/data/TableInstance.h"

// These match the extern template declarations in the header: the table's template code is built
// here and other source files link to it.
template class OrvCore::DataManagerCore<CurrencyDataManager, CurrencyData>;
template class OrvCore::DataManager<CurrencyDataManager, CurrencyData>;

namespace {

using OrvCore::RJUtils;

// The text of any value: a string as it stands, anything else in its JSON form.
std::string ValueText(const Engine::Json::Object* row, const char* key) {
    const auto* v = row ? row->if_contains(key) : nullptr;
    if (!v || v->is_null()) {
        return {};
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

} // namespace

void CurrencyData::Populate(const Engine::Json::Object* row) {
    SetID(RJUtils::LoadString(row, "CurrencyID", ""));
    _CurrencyName = RJUtils::LoadString(row, "CurrencyName", "");
    // A name that is no member (the "None" default included) reads as an ordinary currency.
    _CurrencyCategory = Engine::ParseEnum<CurrencyCategoryEnum>(ValueText(row, "CurrencyCategory"))
                            .value_or(CurrencyCategoryEnum::NormalCurrency);
    _SkillName = RJUtils::LoadString(row, "SkillName", "");
    _SkillDesc = RJUtils::LoadString(row, "SkillDescription", "");
    _IconTexture = RJUtils::LoadString(row, "IconTexture", "");
    _IconOverlayTexture = RJUtils::LoadString(row, "IconOverlayTexture", "");
    // Only rows above this one are known while the table loads.
    const std::string alternate = RJUtils::LoadString(row, "AlternateCurrency", "");
    _AlternateCurrency = alternate.empty() || !CurrencyDataManager::HasInstance()
                             ? nullptr
                             : CurrencyDataManager::Instance().GetData(alternate, true);
    _AlternateCurrencyCost = RJUtils::LoadInt(row, "AlternateCurrencyCost", 0);
    // Read as text so that a JSON true, the number 1 and strings such as "Yes" or "TRUE" all count
    // as hidden; a missing value gives empty text and stays visible.
    std::string hidden = ValueText(row, "Hidden");
    std::transform(hidden.begin(), hidden.end(), hidden.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    _IsHidden = hidden == "1" || hidden == "yes" || hidden == "true";
    _MaxScaleType = Engine::ParseEnum<CurrencyScaleType>(ValueText(row, "MaxScaleType"))
                        .value_or(CurrencyScaleType::None);
    // Emptied first, since the loop appends and a second Populate would otherwise double the list.
    _MaxScaleValues.clear();
    // The key is spelt with the digit one ("MaxSca1eValue1", "MaxSca1eValue2", ...).
    for (int i = 1;; ++i) {
        const std::string key = "MaxSca1eValue" + std::to_string(i);
        // The numbering must have no gaps: with keys 1, 2 and 4 present, the list gets two values
        // and the fourth is not read.
        if (!row || !row->contains(key)) {
            break;
        }
        const float value = RJUtils::LoadFloat(row, key, 0.0f);
        // This value ends the list as a missing key does and is not stored itself.
        if (value == -9999.9f) {
            break;
        }
        _MaxScaleValues.push_back(value);
    }
    _RegenerationTimeInMin = RJUtils::LoadInt(row, "RegenValue", 0);
    _RegenerationMax = RJUtils::LoadInt(row, "Max", 0);
    _HCValue = RJUtils::LoadFloat(row, "HCValue", 0.0f);
    _Desc = ValueText(row, "Description");
    const std::string regen = RJUtils::LoadString(row, "RegenType", "None");
    // The match is exact and case-sensitive; other text means no regeneration type.
    _RegenerationType = regen == "Delay" ? CurrencyRegenType::Delay : CurrencyRegenType::None;
}

// Without an icon name it returns -1, leaves the image alone and does not call the callback;
// otherwise it returns what the resource manager gives for the load.
int CurrencyData::LoadTextureToImage(Engine::Image* image, float fadeInTime,
                                     LoadTextureCallback loadTextureCallback) {
    if (_IconTexture.empty()) {
        return -1;
    }
    return OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
        _IconTexture, image, {}, std::move(loadTextureCallback), false, true, {}, fadeInTime, true);
}

std::string CurrencyData::CurrencyName() const {
    return OrvCore::OrvLocalization::Get(_CurrencyName);
}

// The row's "Max" is the base, and the scaled part for the current player level is added for the
// Linear and Geometric types alike.
int CurrencyData::RegenerationMax() const {
    if (_MaxScaleType == CurrencyScaleType::Linear || _MaxScaleType == CurrencyScaleType::Geometric) {
        return _RegenerationMax + ScaleCurvesDataManager::ComputeLinearScaling(
                                      ScaleCurvesDataManager::GetPlayerLevel(), _MaxScaleValues);
    }
    return _RegenerationMax;
}
