// A formation team: a character loadout whose slots follow a formation's layout, with the formation
// and a costume; the player's owned formations; and the set of formation teams with its defaults.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "crew/boosts/BuffMaps.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/loadouts/LoadoutItemSet.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"

class CostumeData;
class FormationItemSet;

class FormationLoadoutItem : public CharacterLoadoutItem {
public:
    std::string FormationID;
    std::string CostumeID;

    FormationLoadoutItem() = default;
    FormationLoadoutItem(const FormationLoadoutItem& that);
    FormationLoadoutItem& operator=(const FormationLoadoutItem&) = default;

    bool Equals(const LoadoutItem& other) const override;
    std::size_t GetHashCode() const override;

    // Null without a message for no formation; a missing row is logged.
    const FormationData* GetFormationData() const;
    const CostumeData* GetCostumeData() const;

    using CharacterLoadoutItem::Populate;
    void Populate(const std::vector<std::string>& characterIDs, std::string formationID, std::string costumeID);
    void Populate(const Engine::Json::Object& data) override;
    void SaveToDict(Engine::Json::Object& data) const override;

    LoadoutValidationResult IsValid(const ILoadoutParamsDataManager& dataManager,
                                    const LoadoutIgnores& ignores = {}) const override;
    LoadoutValidationResult IsValid(const ILoadoutParamsDataManager& dataManager, int index,
                                    const LoadoutIgnores& ignores = {}) const override;

    // The normalizer times the summed efficiencies of the slots' court characters, rounded half
    // to even; 0 without a formation or layout. charactersOverride replaces the team's characters.
    int CalculateAverageZoneEfficiency(const IFormationParamsDataManager& paramsDM,
                                       const std::vector<const CharacterData*>* charactersOverride = nullptr) const;

    // One buff dictionary per team (the player's first; either may be null): the type advantage
    // and the formation boosts whose conditions the owning team meets.
    static std::vector<CharactersBuffListDict> GetTeamBoosts(const std::vector<const FormationLoadoutItem*>& teamLoadouts,
                                                             const IFormationParamsDataManager& paramDM);

    // The owned formations the ownership check reads; the formations feature's when none is given.
    void SetOwnedFormations(const FormationItemSet* owned) { owned_ = owned; }
    const FormationItemSet* OwnedFormations() const;

private:
    const FormationItemSet* owned_ = nullptr;
};

class FormationItem {
public:
    std::string FormationID;

    const FormationData* GetFormationData() const;
    FormationType GetFormationType() const;
    void Populate(const Engine::Json::Object& data);
};

class FormationItemSet {
public:
    virtual ~FormationItemSet() = default;

    std::vector<FormationItem> Items;

    virtual void Populate(const Engine::Json::Array& dataList);
    virtual FormationItem CreateFormation(const Engine::Json::Object& data) const;
    bool Owns(const std::string& formationId) const;

    // Set while the last fetch of the list failed: nothing is known about ownership then, so the
    // teams are not judged by it.
    bool LoadFailed = false;
};

class FormationLoadoutItemSet : public CharacterLoadoutItemSet<FormationLoadoutItem> {
public:
    explicit FormationLoadoutItemSet(const IFormationParamsDataManager& dataManager);
    FormationLoadoutItemSet(const FormationLoadoutItemSet& that);
    // One team per formation, in that order: a copy of that's first team of the formation, else an
    // empty team of it.
    FormationLoadoutItemSet(const FormationLoadoutItemSet& that, const std::vector<std::string>& formations);

    // Keeps the valid teams (ownership judged only when the table asks for it), then a default team
    // when none is left.
    void Populate(const Engine::Json::Array& dataList) override;

    std::optional<std::string> GenerateDefaultFormationID(bool skipOwnedCheck) const;
    std::optional<std::string> GenerateDefaultCostumeID() const;
    FormationLoadoutItem GenerateEmptyLoadout() const;
    FormationLoadoutItem GenerateEmptyLoadout(int count, bool skipOwnedCheck = false) const;
    // The table's default groups when they make a valid team, else the first valid ordering of the
    // player's characters (found slot by slot, so a large roster stays quick), else none.
    std::vector<std::string> GenerateDefaultLoadoutCharacterGroupIDs() const;
    FormationLoadoutItem GenerateDefaultLoadout() const override;

    // The teams by their overall rating, highest first, ties in set order. The rating is the
    // basketball team's, which the basketball mode registers; without it every team rates 0.
    std::vector<const FormationLoadoutItem*> OrderByDescendingOverallRating() const;
    static void RegisterTeamRating(std::function<int(const FormationLoadoutItem& loadout)> rating);

    // The formation IDs of the last server list, the dropped teams included.
    const std::vector<std::string>& ServerFormationIDs() const { return serverFormations_; }

    void SetOwnedFormations(const FormationItemSet* owned) { owned_ = owned; }
    const FormationItemSet* OwnedFormations() const;
    const IFormationParamsDataManager& FormationParams() const { return *formationParams_; }

protected:
    FormationLoadoutItem MakeLoadout() const override;

private:
    const IFormationParamsDataManager* formationParams_;
    const FormationItemSet* owned_ = nullptr;
    std::vector<std::string> serverFormations_;
};
