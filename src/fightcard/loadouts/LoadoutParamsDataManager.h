// The loadout parameter tables: rows {id, v} read once into the bounds of a team, its default
// characters and the formation numbers. "db_LoadoutParams.json" is the evergreen table; other modes
// give their own file to the same chain.
#pragma once
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/data/ParamsDataManager.h"
#include "engine/util/Log.h"
#include "gear/parts/BuffData.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "fightcard/loadouts/LoadoutItem.h"

// Inheritance is virtual along the interfaces so that a table has a single
// ILoadoutParamsDataManager base, whose methods LoadoutParamsDataManager implements.
class IFormationParamsDataManager : public virtual ICharacterLoadoutParamsDataManager {
public:
    virtual float ZoneEfficiencyNormalizer() const = 0;
    virtual int ZoneEfficiencyGoodPercent() const = 0;
    virtual std::optional<std::string> DefaultFormationID() const = 0;
    virtual std::optional<std::string> DefaultCostumeID() const = 0;
    virtual bool ValidateFormationOwnership() const = 0;
    virtual int RPSBoostPercent() const = 0;
    // The type-advantage buff of a formation strong against the given one.
    BuffData CreateRPSBuffData(const std::string& strongAgainstFormationID) const {
        BuffData buff;
        buff.BuffID = "FormationRPSAgainst" + strongAgainstFormationID;
        // Turns whole percent into a fraction: 20 becomes 0.2.
        buff.Value = float(RPSBoostPercent()) / 100.0f;
        buff.Effect = BuffData::BuffEffectType::OffenseAndDefense;
        buff.Source = BuffData::BuffSource::Link;
        buff.Type = BuffData::BuffType::Buff;
        buff.ParamType = BuffData::BuffParamType::Percent;
        return buff;
    }
};

// Base level of the chain: slot bounds and the loadout count limit. P is the concrete table class,
// passed on to the core manager.
template <class P>
class LoadoutParamsDataManager : public OrvCore::ParamsDataManager<P>, public virtual ILoadoutParamsDataManager {
public:
    // Validate looks up the limit currency in this table, hence the dependency.
    LoadoutParamsDataManager() { this->AddDependency(CurrencyDataManager::Instance()); }

    // An absent currency is returned as empty text; GetLoadoutCountLimit treats the two alike.
    std::string LoadoutLimitCurrencyID() const override { return limitCurrency_.value_or(""); }
    int LoadoutSlotMin() const override { return slotMin_; }
    int LoadoutSlotMax() const override { return slotMax_; }
    // No limit without a limit currency; with one, the player's amount of it.
    int GetLoadoutCountLimit() const override {
        if (!limitCurrency_ || limitCurrency_->empty()) {
            return INT_MAX;
        }
        const QFResourceData* resources = Economy::Resources();
        // Without player resources the limit is 0, so a set that holds even one loadout fails its
        // count check in IsValid.
        return resources ? resources->GetCurrencyAmount(*limitCurrency_) : 0;
    }

    void Validate() override {
        OrvCore::ParamsDataManager<P>::Validate();
        // HasInstance is tested before Instance() is used. A missing currency is only logged; the
        // loaded values stay as they are.
        if (limitCurrency_ && !limitCurrency_->empty() &&
            (!CurrencyDataManager::HasInstance() || !CurrencyDataManager::Instance().GetData(*limitCurrency_, true))) {
            Engine::Debug::LogError("DATA ERROR: missing loadout limit currency: " + *limitCurrency_);
        }
    }

protected:
    // Gives none both when the row is absent and when its value is null, so callers cannot tell
    // these apart.
    std::optional<std::string> LoadOptionalText(std::string_view name) {
        const OrvCore::ParamsData* row = this->GetData(name, true);
        return row ? row->v : std::nullopt;
    }
    // The loadout level reads last, then the rows are dropped.
    void PostLoad() override {
        limitCurrency_ = LoadOptionalText("LoadoutLimitCurrency");
        // The fallbacks 1 and 5 repeat the field initialisers below; keep the two in step.
        slotMin_ = this->LoadInt("LoadoutSlotMin", 1);
        slotMax_ = this->LoadInt("LoadoutSlotMax", 5);
        OrvCore::ParamsDataManager<P>::PostLoad();
    }

    std::optional<std::string> limitCurrency_;
    int slotMin_ = 1, slotMax_ = 5;
};

// Adds the default team's group IDs to the slot bounds.
template <class P>
class CharacterLoadoutParamsDataManager : public LoadoutParamsDataManager<P>,
                                          public virtual ICharacterLoadoutParamsDataManager {
public:
    std::optional<std::vector<std::string>> DefaultLoadoutGroupIDs() const override { return defaultGroups_; }

protected:
    // Reads its own row before calling the base PostLoad, because the rows are gone once that call
    // returns.
    void PostLoad() override {
        // Cleared first, so a load without the row leaves none instead of the list from an earlier
        // load.
        defaultGroups_.reset();
        if (const auto text = this->LoadOptionalText("DefaultLoadoutGroupIDs")) {
            std::vector<std::string> ids;
            std::string::size_type start = 0;
            // Splits at commas and trims each piece, keeping empty pieces: "a, b,,c" gives "a",
            // "b", "" and "c". Empty text gives a list of one empty ID, not an empty list.
            while (true) {
                const auto end = text->find(',', start);
                std::string piece = text->substr(start, end == std::string::npos ? std::string::npos : end - start);
                const auto first = piece.find_first_not_of(" \t\r\n");
                const auto last = piece.find_last_not_of(" \t\r\n");
                // A piece of white space only has no first character to keep and becomes an empty
                // ID. Otherwise, for "  ab ", first is 2 and last is 3, so 2 characters are kept.
                ids.push_back(first == std::string::npos ? std::string() : piece.substr(first, last - first + 1));
                if (end == std::string::npos) {
                    break;
                }
                start = end + 1;
            }
            defaultGroups_ = std::move(ids);
        }
        LoadoutParamsDataManager<P>::PostLoad();
    }

    std::optional<std::vector<std::string>> defaultGroups_;
};

// Adds the formation numbers. The getters return values cached by PostLoad, so they do not need
// the rows afterwards.
template <class P>
class FormationParamsDataManager : public CharacterLoadoutParamsDataManager<P>, public virtual IFormationParamsDataManager {
public:
    float ZoneEfficiencyNormalizer() const override { return normalizer_; }
    int ZoneEfficiencyGoodPercent() const override { return goodPercent_; }
    std::optional<std::string> DefaultFormationID() const override { return defaultFormation_; }
    std::optional<std::string> DefaultCostumeID() const override { return defaultCostume_; }
    bool ValidateFormationOwnership() const override { return validateOwnership_; }
    int RPSBoostPercent() const override { return rpsPercent_; }

protected:
    // Each level reads its rows and then calls the next one down: formation, character, loadout,
    // core. Moving the base call above these reads would leave them without rows.
    void PostLoad() override {
        normalizer_ = this->LoadFloat("ZoneEfficiencyNormalizer", 0.2f);
        goodPercent_ = this->LoadInt("ZoneEfficiencyGoodPercent", 50);
        defaultFormation_ = this->LoadOptionalText("DefaultFormationID");
        defaultCostume_ = this->LoadOptionalText("DefaultCostumeID");
        validateOwnership_ = this->LoadBool("ValidateFormationOwnership", true);
        rpsPercent_ = this->LoadInt("RPSBoostPercent", 20);
        CharacterLoadoutParamsDataManager<P>::PostLoad();
    }

    float normalizer_ = 0.2f;
    int goodPercent_ = 50;
    std::optional<std::string> defaultFormation_, defaultCostume_;
    bool validateOwnership_ = true;
    int rpsPercent_ = 20;
};

// Names itself as P, so the whole chain is built for this type; all it supplies is the file path.
class EvergreenLoadoutParamDataManager : public FormationParamsDataManager<EvergreenLoadoutParamDataManager> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_LoadoutParams.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<EvergreenLoadoutParamDataManager, OrvCore::ParamsData>;
extern template class OrvCore::DataManagerV2<EvergreenLoadoutParamDataManager, OrvCore::ParamsData>;
extern template class OrvCore::ParamsDataManager<EvergreenLoadoutParamDataManager>;
