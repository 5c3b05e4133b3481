/*
 * Turns each row of the currency table into a CurrencyData and lets the price widgets read those
 * rows without depending on the table class. A static initialiser installs the widgets' view,
 * which asks the table for rows and GearPlayerHooks for balances. Populate copies the row's cells
 * into fields, falling back to defaults for absent ones. The name stays as its localization key
 * and the regeneration maximum stays unscaled; CurrencyName and RegenerationMax work out the final
 * values when they are called.
 */
#include "gear/economy/CurrencyDataManager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "content/OrvResourceManager.h"
#include "core/ColumnSet.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/data/ScaleCurvesDataManager.h"
#include "core/data/TableInstance.h"
#include "gear/GearPlayerHooks.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/CurrencyView.h"

template class OrvCore::DataManagerCore<CurrencyDataManager, CurrencyData>;
template class OrvCore::DataManager<CurrencyDataManager, CurrencyData>;

namespace {

// What the price widgets read of the currencies: this table's rows and the player's balances.
class TableCurrencyView final : public CurrencyView {
public:
    // The balance comes from the player hooks and not from the table, so it does not depend on the
    // table having been created.
    int Amount(const std::string& currencyId) override { return GearPlayerHooks::CurrencyAmount(currencyId); }
    // Gives null while the table has no instance, so a widget that asks early gets no row instead
    // of reaching for a table that is not there.
    CurrencyData* Row(const std::string& currencyId) override {
        return CurrencyDataManager::HasInstance() ? CurrencyDataManager::Instance().GetData(currencyId, true)
                                                  : nullptr;
    }
    std::string Id(const CurrencyData& row) override { return row.ID(); }
    std::string IconTexture(const CurrencyData& row) override { return row.IconTexture(); }
    void LoadIcon(CurrencyData& row, Engine::Image* image, float fadeInTime) override {
        row.LoadTextureToImage(image, fadeInTime, nullptr);
    }
};

// The view is a function-local static because the widgets keep a pointer to it after this returns.
// The bool result exists only so that a namespace-scope constant can run the call during static
// initialisation.
bool InstallCurrencyView() {
    static TableCurrencyView view;
    CurrencyView::Install(&view);
    return true;
}

// The price widgets read the currencies through their view.
[[maybe_unused]] const bool viewInstalled = InstallCurrencyView();

using OrvCore::RJUtils;

// The text of any value: a string as it stands, anything else in its JSON form.
std::string ValueText(const Engine::Json::Value* v) {
    // A missing cell and a JSON null both give empty text, so callers need only one check. Other
    // non-string values keep their JSON spelling: the number 1 becomes "1" and the boolean true
    // becomes "true", which the Hidden test relies on.
    if (!v || v->is_null()) {
        return {};
    }
    return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
}

// The columns of a currency row but for its numbered scale values.
#define CURRENCY_COLUMNS(X)                                                                                  \
    X(CurrencyID)                                                                                            \
    X(CurrencyName)                                                                                          \
    X(CurrencyCategory)                                                                                      \
    X(SkillName)                                                                                             \
    X(SkillDescription)                                                                                      \
    X(IconTexture)                                                                                           \
    X(IconOverlayTexture)                                                                                    \
    X(AlternateCurrency)                                                                                     \
    X(AlternateCurrencyCost)                                                                                 \
    X(Hidden)                                                                                                \
    X(MaxScaleType)                                                                                          \
    X(RegenValue)                                                                                            \
    X(Max)                                                                                                   \
    X(HCValue)                                                                                               \
    X(Description)                                                                                           \
    X(RegenType)

// The list above is expanded here into the column enum, the count and the column set. A new column
// is added to the list once, and Populate can then index its cells by the matching k-name.
ORV_DECLARE_COLUMNS(CURRENCY_COLUMNS, CurrencyColumn, kCurrencyColumnCount, CurrencyColumns)

} // namespace

// Overwrites the fields from one JSON row. The row must be non-null past the first check, as it is
// dereferenced straight afterwards.
void CurrencyData::Populate(const Engine::Json::Object* row) {
    if (!row) {
        OrvCore::RJDetail::Require(row, "CurrencyID");
    }
    // The columns found in one pass; a present number goes through the table's number readers,
    // for their rules, errors and log.
    const OrvCore::ColumnSet<kCurrencyColumnCount>& columns = CurrencyColumns();
    const auto cells = columns.Find(*row);
    auto text = [&](CurrencyColumn column, std::string_view fallback = {}) {
        return OrvCore::CellTextOr(cells[column], columns.Name(column), fallback);
    };
    // An absent column gives 0 without calling LoadInt, so the reader sees only cells that exist.
    auto integer = [&](CurrencyColumn column) {
        return cells[column] ? RJUtils::LoadInt(row, columns.Name(column), 0) : 0;
    };
    SetID(text(kCurrencyID));
    _CurrencyName = text(kCurrencyName);
    // A name that is no member (the "None" default included) reads as an ordinary currency.
    _CurrencyCategory = Engine::ParseEnum<CurrencyCategoryEnum>(ValueText(cells[kCurrencyCategory]))
                            .value_or(CurrencyCategoryEnum::NormalCurrency);
    _SkillName = text(kSkillName);
    _SkillDesc = text(kSkillDescription);
    _IconTexture = text(kIconTexture);
    _IconOverlayTexture = text(kIconOverlayTexture);
    // Only rows above this one are known while the table loads.
    const std::string alternate = text(kAlternateCurrency);
    // Stays null when no alternate is named, when the table has no instance, or when the named row
    // is not loaded yet, so the order of rows in the table matters. The pointer refers to a row
    // held by the table and is not owned here.
    _AlternateCurrency = alternate.empty() || !CurrencyDataManager::HasInstance()
                             ? nullptr
                             : CurrencyDataManager::Instance().GetData(alternate, true);
    _AlternateCurrencyCost = integer(kAlternateCurrencyCost);
    // Hidden may be written as a boolean, a number or a word. Its text is lowered first, so true,
    // 1, "Yes" and "TRUE" all hide the currency, while any other text, or none, leaves it visible.
    std::string hidden = ValueText(cells[kHidden]);
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which bytes above 127 would be with a signed char.
    std::transform(hidden.begin(), hidden.end(), hidden.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    _IsHidden = hidden == "1" || hidden == "yes" || hidden == "true";
    _MaxScaleType = Engine::ParseEnum<CurrencyScaleType>(ValueText(cells[kMaxScaleType]))
                        .value_or(CurrencyScaleType::None);
    // Emptied first because the loop appends: populating the same object twice would otherwise
    // double the list.
    _MaxScaleValues.clear();
    // The key is spelt with the digit one ("MaxSca1eValue1", "MaxSca1eValue2", ...).
    for (int i = 1;; ++i) {
        const std::string key = "MaxSca1eValue" + std::to_string(i);
        // The numbered keys must run without a gap. With values 1, 2 and 4 present, reading stops
        // at the missing 3 and the fourth is never seen.
        if (!row->contains(key)) {
            break;
        }
        const float value = RJUtils::LoadFloat(row, key, 0.0f);
        // This value ends the list just as a missing key does and is not stored: 10, 20, -9999.9,
        // 40 gives the two values 10 and 20.
        if (value == -9999.9f) {
            break;
        }
        _MaxScaleValues.push_back(value);
    }
    _RegenerationTimeInMin = integer(kRegenValue);
    _RegenerationMax = integer(kMax);
    _HCValue = cells[kHCValue] ? RJUtils::LoadFloat(row, "HCValue", 0.0f) : 0.0f;
    _Desc = ValueText(cells[kDescription]);
    // Only the exact spelling "Delay" selects a delay; an absent column or any other text gives
    // None.
    const std::string regen = text(kRegenType, "None");
    _RegenerationType = regen == "Delay" ? CurrencyRegenType::Delay : CurrencyRegenType::None;
}

int CurrencyData::LoadTextureToImage(Engine::Image* image, float fadeInTime,
                                     LoadTextureCallback loadTextureCallback) {
    // The callback is not called on this path, so a caller that waits for it must check for the
    // -1.
    if (_IconTexture.empty()) {
        // No picture will come: the image is not drawn, as a blank square would stand in its place.
        UIUtils::ShowIcon(image, nullptr);
        return -1;
    }
    return OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
        _IconTexture, image, {}, std::move(loadTextureCallback), false, true, {}, fadeInTime, true);
}

std::string CurrencyData::CurrencyName() const {
    // Looked up on every call instead of once in Populate, so the result follows the localization
    // as it stands at the time of the call.
    return OrvCore::OrvLocalization::Get(_CurrencyName);
}

int CurrencyData::RegenerationMax() const {
    // Only a scaled currency adds to its base. With a base of 10 and a computed growth of 5 the
    // result is 15; with scale type None it stays 10, whatever scale values the row carries.
    if (_MaxScaleType == CurrencyScaleType::Linear || _MaxScaleType == CurrencyScaleType::Geometric) {
        return _RegenerationMax + ScaleCurvesDataManager::ComputeLinearScaling(
                                      ScaleCurvesDataManager::GetPlayerLevel(), _MaxScaleValues);
    }
    return _RegenerationMax;
}
