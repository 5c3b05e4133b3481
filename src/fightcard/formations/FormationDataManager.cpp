/*
 * Reads formation rows from JSON, resolves the IDs they hold into layout, boost and rival
 * formation rows, and words how a formation is unlocked. Populate stores the references as plain
 * IDs and clears the two cached values, the type and the rival row, which are filled again when
 * first asked for. Layouts and boosts are looked up anew at each call. The unlock text draws on
 * functions that other tables hand in through RegisterUnlockSources, and stays empty until that
 * has been called.
 */
#include "fightcard/formations/FormationDataManager.h"

#include <boost/json.hpp>

#include "core/data/OrvLocalization.h"
#include "core/data/ParamsDataManager.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/RewardEntry.h"
#include "fightcard/formations/FormationBoostDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"

template class OrvCore::DataManagerCore<FormationDataManager, FormationData>;
template class OrvCore::DataManager<FormationDataManager, FormationData>;

namespace {

std::optional<std::string> OptionalText(const Engine::Json::Object& row, std::string_view key) {
    // A missing key and an explicit null both count as not given.
    const auto* value = row.if_contains(key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return std::string(OrvCore::DataTables::ValueText(*value, key));
}

FormationDataManager::UnlockSources& Sources() {
    // A static inside the function is built on first use, so registering works whatever the order
    // in which source files set up their globals. Until then both functions are empty, which
    // GetUnlockRequirement checks for.
    static FormationDataManager::UnlockSources sources;
    return sources;
}

bool Blank(std::string_view text) { return Engine::Trim(text).empty(); }

} // namespace

void FormationData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& data = OrvCore::DataTables::RowOrEmpty(row);
    SetID(OrvCore::DataTables::RowText(&data, "id"));
    Name = OrvCore::DataTables::RowText(&data, "nm");
    t = OptionalText(data, "t");
    LayoutID = OrvCore::DataTables::RowText(&data, "l");
    // Without the reset, a row filled a second time from data lacking "b" would keep its old
    // boosts.
    BoostIDs.reset();
    if (const auto* boosts = data.if_contains("b"); boosts && boosts->is_array()) {
        // An array, even an empty one, gives a list. An absent "b" or one of another type leaves
        // the optional empty.
        BoostIDs.emplace();
        for (const auto& id : boosts->as_array()) {
            // Entries that are not strings are dropped without a message.
            if (id.is_string()) {
                BoostIDs->emplace_back(id.as_string());
            }
        }
    }
    const auto* owned = data.if_contains("o");
    // Just a JSON true counts: the number 1 or the text "true" leaves the formation not owned at
    // the start.
    InitiallyOwned = owned && owned->is_bool() && owned->as_bool();
    StrongAgainstFormationID = OrvCore::DataTables::RowText(&data, "rps");
    // Both caches derive from fields that were just replaced, so they must be dropped with them.
    type_.reset();
    strongAgainst_ = nullptr;
}

FormationType FormationData::GetFormationType() const {
    if (!type_) {
        // None is stored before parsing, so a missing or unreadable type is cached too and not
        // parsed again. Unlike in the boost table, it is not logged.
        type_ = FormationType::None;
        if (t) {
            static const std::pair<const char*, FormationType> kNames[] = {
                {"None", FormationType::None}, {"Normal", FormationType::Normal}, {"FC", FormationType::FC}};
            bool found = false;
            for (const auto& [name, value] : kNames) {
                if (Engine::EqualsIgnoreCase(*t, name)) {
                    type_ = value;
                    found = true;
                }
            }
            if (!found) {
                const auto number = OrvCore::ParamsText::ParseInt(*t);
                // The range is checked before the cast so that no undefined enum value arises: "2"
                // gives FC and "3" leaves None.
                if (number && *number >= 0 && *number <= 2) {
                    type_ = FormationType(*number);
                }
            }
        }
    }
    return *type_;
}

std::string FormationData::LocalizedName() const { return OrvCore::OrvLocalization::Get(Name); }

const FormationData* FormationData::StrongAgainstFormation() const {
    // Only a row that was found is remembered. A missing one is searched for and logged again at
    // each call, while a blank ID returns null without a message.
    if (strongAgainst_ || Blank(StrongAgainstFormationID)) {
        return strongAgainst_;
    }
    strongAgainst_ = FormationDataManager::HasInstance()
                         ? FormationDataManager::Instance().GetData(StrongAgainstFormationID, true)
                         : nullptr;
    if (!strongAgainst_) {
        Engine::Debug::LogError("DATA ERROR: invalid formation id for RPS: " + StrongAgainstFormationID +
                                " (db_Formations.json row " + ID() + ")");
    }
    return strongAgainst_;
}

const FormationLayoutData* FormationData::GetLayout() const {
    const FormationLayoutData* layout = FormationLayoutDataManager::HasInstance()
                                            ? FormationLayoutDataManager::Instance().GetData(LayoutID, true)
                                            : nullptr;
    if (!layout) {
        Engine::Debug::LogError("DATA ERROR: formation layout does not exist: " + LayoutID +
                                " (db_Formations.json row " + ID() + ")");
    }
    return layout;
}

std::vector<const FormationBoostData*> FormationData::GetBoosts() const {
    std::vector<const FormationBoostData*> out;
    if (!BoostIDs) {
        return out;
    }
    // An ID listed twice gives its boost twice, so its buff would be granted twice as well.
    for (const std::string& id : *BoostIDs) {
        const FormationBoostData* boost =
            FormationBoostDataManager::HasInstance() ? FormationBoostDataManager::Instance().GetData(id, true) : nullptr;
        if (!boost) {
            Engine::Debug::LogError("DATA ERROR: formation boost does not exist: " + id);
            continue;
        }
        out.push_back(boost);
    }
    return out;
}

std::string FormationData::GetBoostsToString(float boostPercent) const {
    std::string text;
    for (const FormationBoostData* boost : GetBoosts()) {
        text += boost->ToString(boostPercent) + "\n";
    }
    return text;
}

FormationDataManager::FormationDataManager() {
    // GetLayout and GetBoosts look rows up in these two tables.
    AddDependency(FormationLayoutDataManager::Instance());
    AddDependency(FormationBoostDataManager::Instance());
}

void FormationDataManager::RegisterRewardKind() {
    // The lookup tests for the table when it is called and not here, so the kind can be registered
    // before the table exists.
    RewardKinds::RegisterFormations({
        .find = [](std::string_view id) -> FormationData* {
            return HasInstance() ? Instance().GetData(id, true) : nullptr;
        },
        .id = [](const FormationData& row) { return row.ID(); },
        .name = [](const FormationData& row) { return OrvCore::OrvLocalization::Get(row.Name); },
    });
}

std::vector<const FormationData*> FormationDataManager::GetFormationsByType(FormationType type) const {
    std::vector<const FormationData*> out;
    for (const FormationData* row : GetDatabase()) {
        // Rows whose type is missing or unreadable count as None, so a request for None returns
        // them too.
        if (row && row->GetFormationType() == type) {
            out.push_back(row);
        }
    }
    return out;
}

// The pair is replaced as a whole: a later call that fills in one function drops the other one set
// earlier.
void FormationDataManager::RegisterUnlockSources(UnlockSources sources) { Sources() = std::move(sources); }

std::string FormationDataManager::GetUnlockRequirement(const std::string& formationId) {
    const UnlockSources& sources = Sources();
    // The player level wins when both sources know the formation. A level of 0 or below, or no
    // registered function, leads on to the buildings.
    const int level = sources.levelWithReward ? sources.levelWithReward(formationId) : -1;
    if (level > 0) {
        std::string text = OrvCore::OrvLocalization::Get("!!FORMATION_REQUIREMENT_PLAYER_LEVEL");
        Engine::ReplaceAll(text, "<level>", std::to_string(level));
        return text;
    }
    const auto building = sources.buildingWithReward ? sources.buildingWithReward(formationId) : std::nullopt;
    if (!building) {
        return {};
    }
    std::string text = OrvCore::OrvLocalization::Get("!!FORMATION_REQUIREMENT_BUILDING_LEVEL");
    // The building comes with a localisation key, which must be turned into a name before it goes
    // into the text. For level 3, "<building>" becomes that name and "<level>" becomes "3".
    Engine::ReplaceAll(text, "<building>", OrvCore::OrvLocalization::Get(building->nameKey));
    Engine::ReplaceAll(text, "<level>", std::to_string(building->level));
    return text;
}
