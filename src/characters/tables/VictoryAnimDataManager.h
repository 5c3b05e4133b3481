// The table "db_VictoryAnim.json": the victory animations a match ends with. A row names the
// package to load; an exclusive row belongs to one superstar, a tag row to a pair of them. The
// table keeps two slots of randomly picked common victories for the two sides.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"

class CharacterItem;

namespace OrvCore {
class PackageBundle;
} // namespace OrvCore

class VictoryAnimData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    std::string PrefabFileName;
    bool Exclusive = false;
    bool Tag = false;
    std::string WrestlerA_GroupID;
    std::string WrestlerB_GroupID;
    // The bundle loaded for the row at run time.
    std::shared_ptr<OrvCore::PackageBundle> victoryAssetBundle;

    // False once the table has reported the row: it is never picked.
    bool Usable() const { return usable_; }
    void MarkUnusable() { usable_ = false; }

private:
    bool usable_ = true;
};

class VictoryAnimDataManager : public OrvCore::DataManager<VictoryAnimDataManager, VictoryAnimData> {
public:
    VictoryAnimDataManager();

    // Two slots, one per side; a slot is null until a victory is picked for it.
    std::vector<VictoryAnimData*> SelectedVictories{nullptr, nullptr};

    // The first exclusive row (file order) of the superstar group of player_group[targetIndex];
    // null for an index outside the list or an empty entry. mustMatch changes nothing.
    VictoryAnimData* FindExlusiveVictory(const std::vector<const CharacterItem*>& player_group,
                                         bool mustMatch, int targetIndex);
    // The common victories: rows neither exclusive nor tag.
    std::vector<VictoryAnimData*> GetVictoryLists() const;
    // Both slots empty.
    void ResetRandomVictory();
    // A uniformly random common victory into slot i; nothing without common victories or for a
    // slot that does not exist.
    void SetRandomVictory(int i);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_VictoryAnim.json"); }
    // Reports rows a match could not play: no package, an exclusive row without its superstar,
    // a tag row without both, a superstar group that does not exist.
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<VictoryAnimDataManager, VictoryAnimData>;
extern template class OrvCore::DataManager<VictoryAnimDataManager, VictoryAnimData>;
