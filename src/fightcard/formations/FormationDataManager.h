// The formation table: a formation names its layout of court slots, its team boosts, the formation
// it is strong against and whether the player owns it from the start.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/data/DataManager.h"

class FormationBoostData;
class FormationLayoutData;

enum class FormationType { None = 0, Normal = 1, FC = 2 };

class FormationData : public OrvCore::LoadableData {
public:
    // The localisation key of the name ("nm").
    std::string Name;
    std::optional<std::string> t;
    std::string LayoutID;
    std::optional<std::vector<std::string>> BoostIDs;
    bool InitiallyOwned = false;
    std::string StrongAgainstFormationID;

    void Populate(const Engine::Json::Object* row) override;

    // "t" in any letter case (or its number), read once; None for a text that names no type.
    FormationType GetFormationType() const;
    std::string LocalizedName() const;
    // The row "rps" names; null for a blank one, and with a "DATA ERROR" for a missing one.
    const FormationData* StrongAgainstFormation() const;
    // The layout row; null with a "DATA ERROR" when it is missing.
    const FormationLayoutData* GetLayout() const;
    // The boost rows in "b" order; a missing one is logged and skipped.
    std::vector<const FormationBoostData*> GetBoosts() const;
    // Each boost's text, each followed by a line break.
    std::string GetBoostsToString(float boostPercent) const;

private:
    mutable std::optional<FormationType> type_;
    mutable const FormationData* strongAgainst_ = nullptr;
};

class FormationDataManager : public OrvCore::DataManager<FormationDataManager, FormationData> {
public:
    FormationDataManager();

    // Makes formation ids reward items (the session's reward kinds).
    static void RegisterRewardKind();

    // The rows of the type, in file order.
    std::vector<const FormationData*> GetFormationsByType(FormationType type) const;

    // Where a formation is given: the first player level whose rank rewards hold it (-1 for none),
    // and the first building whose build jobs hold it. The tables that know fill them.
    struct UnlockBuilding {
        std::string nameKey;
        int level = 0;
    };
    struct UnlockSources {
        std::function<int(const std::string& formationId)> levelWithReward;
        std::function<std::optional<UnlockBuilding>(const std::string& formationId)> buildingWithReward;
    };
    static void RegisterUnlockSources(UnlockSources sources);
    // How the player gets the formation; empty when nothing gives it.
    static std::string GetUnlockRequirement(const std::string& formationId);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Formations.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FormationDataManager, FormationData>;
extern template class OrvCore::DataManager<FormationDataManager, FormationData>;
