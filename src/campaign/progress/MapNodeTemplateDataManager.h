// Map node templates: which quest sits on which numbered node of a league's map ("Q<n>"), which
// icon decorates a node ("C<n>"), and which node layout and art theme the map uses. One row of
// "db_MapNodeTemplates.json" per template; a league names one per difficulty.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <any>
#include <functional>

#include "core/data/DataManager.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Enum.h"

namespace Engine {
class AssetBundle;
}
class QuestData;

enum class CylinderMapNodeType { Quest = 0, Corner = 1, Building8x8 = 2, Building8x4 = 3 };
enum class MapPathType { Main = 0, Sub1 = 1, Sub2 = 2, Sub3 = 3, Sub4 = 4, Sub5 = 5 };
enum class MapProgression { Locked = 0, Unlocked = 1, UnlockedCantPlay = 2, Completed = 3 };

template <> struct Engine::EnumTraits<CylinderMapNodeType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<CylinderMapNodeType> members[] = {
        {"Quest", CylinderMapNodeType::Quest},
        {"Corner", CylinderMapNodeType::Corner},
        {"Building8x8", CylinderMapNodeType::Building8x8},
        {"Building8x4", CylinderMapNodeType::Building8x4},
    };
};
template <> struct Engine::EnumTraits<MapPathType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<MapPathType> members[] = {
        {"Main", MapPathType::Main}, {"Sub1", MapPathType::Sub1}, {"Sub2", MapPathType::Sub2},
        {"Sub3", MapPathType::Sub3}, {"Sub4", MapPathType::Sub4}, {"Sub5", MapPathType::Sub5},
    };
};

// An icon placed on a map node or a quest.
class LocationIconPlacement {
public:
    std::string Behavior;
    std::string Icon;
    std::string LocationName;
    float Xoffset = 0;
    float Yoffset = 0;
    float Xscale = 1;
    float Yscale = 1;

    // "UI/MapProp/" + the icon; empty without an icon.
    std::string Path() const { return Icon.empty() ? std::string() : "UI/MapProp/" + Icon; }
};

// A league's star progress at one difficulty.
class StarProgress {
public:
    bool NeverPlayed = false;
    bool BossDefeated = false;
    int TotalStars = 0;
    int CurrentStars = 0;
};

// One node of a map.
class MapNodeClass {
public:
    CylinderMapNodeType NodeType = CylinderMapNodeType::Quest;
    std::string NodeIndex;
    int Col = -1;
    int Row = -1;
    std::string NextNode1;
    std::string NextNode2;
    // The following quest nodes ("Q<n>" keys), along which the quests are numbered.
    std::string NextQuestNode1;
    std::string NextQuestNode2;
    MapPathType PathType = MapPathType::Main;
    bool IsBoss = false;
    // The quest id of the template's "Q<n>" column.
    std::string qid;
    QuestData* Quest = nullptr;
    MapProgression ProgressionStatus = MapProgression::Locked;

    // Reads a node object of a layout file ("nt" and "pt" required), then finds its quest at
    // that difficulty. A quest node without a quest is reported.
    void LoadMapCoordFromDict(const Engine::Json::Object& node, int difficulty);
};

class MapNodeTemplateData : public OrvCore::LoadableData {
public:
    static constexpr int kColumnCount = 30;
    using BundleCallback = std::function<void(const std::shared_ptr<Engine::AssetBundle>&, const std::any&)>;
    // Where a bundle load hands its bundle back.
    struct LoadAssetBundleCallbackParam {
        std::shared_ptr<Engine::AssetBundle> assetBundle;
    };

    // The map art of the template: its bundle, the bundle of its textures at the device's level of
    // detail, and the package made from it; a load of this row runs at a time.
    std::shared_ptr<Engine::AssetBundle> mapAssetBundle;
    std::shared_ptr<Engine::AssetBundle> mapTexAssetBundle;
    // A map package (the art's colours), once something builds one from the bundle.
    Engine::Ref<Engine::Behaviour> mapPackage;
    bool loading = false;

    void Populate(const Engine::Json::Object* row) override;

    const std::string& MapNodeJson() const { return mapNodeJson_; }
    const std::string& BGTheme() const { return bgTheme_; }
    // "Map/<theme>/<theme>".
    std::string PackagePath() const { return "Map/" + bgTheme_ + "/" + bgTheme_; }

    // Nodes by "Q<n>" key, in column order.
    const std::vector<std::pair<std::string, std::unique_ptr<MapNodeClass>>>& MapNodesAssignDict() const {
        return nodes_;
    }
    MapNodeClass* GetNode(std::string_view key) const;
    // Icons by "C<n>" key, in column order; none until a row sets a "C<n>" column.
    const std::optional<std::vector<std::pair<std::string, LocationIconPlacement>>>&
    MapNodeIconAssignDict() const {
        return icons_;
    }
    // The first node marked as the boss; null when none is.
    MapNodeClass* GetBossNode() const;
    // Whether a layout gave the nodes their links; without one the quests are numbered by their
    // "Q<n>" keys.
    bool HasLayout() const;
    // The n of a node key "Q<n>", or -1.
    static int NodeNumberOfKey(std::string_view key);

    // The on-demand map bundle of the theme, low-resolution on a low-end device.
    std::string GetMapAssetBundleName() const;
    // Loads the texture bundle, then the map bundle (each unless it is loaded already), on the
    // resource manager; the callback (may be empty) gets the map bundle, none when it is missing.
    Engine::RoutineHandle LoadMapAssetBundleAsync(BundleCallback callback, std::any param);
    // The same at once, finding only bundles loaded already; for a row no load of which runs.
    std::shared_ptr<Engine::AssetBundle> LoadMapAssetBundle();
    static void LoadAssetBundleCallback(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param);
    // Once no load runs: the map bundle goes (the objects made from it stay) with the package.
    void UnloadMapAssetBundle();

private:
    Engine::Routine LoadMapAssetBundleRoutine(BundleCallback callback, std::any param);
    Engine::Routine LoadBundleInto(std::string name, std::shared_ptr<Engine::AssetBundle> MapNodeTemplateData::*slot);
    Engine::Routine UnloadMapAssetBundleRoutine();
    std::string mapNodeJson_;
    std::string bgTheme_;
    std::vector<std::pair<std::string, std::unique_ptr<MapNodeClass>>> nodes_;
    std::optional<std::vector<std::pair<std::string, LocationIconPlacement>>> icons_;
};

class MapNodeTemplateDataManager
    : public OrvCore::DataManager<MapNodeTemplateDataManager, MapNodeTemplateData> {
public:
    // With characters from on-demand bundles, every row's map bundle goes; otherwise none was loaded.
    void UnloadAllMapAssetBundles();
    // The list of the blueprint zip's entry "Blueprints/<name>.json"; none when it is missing or
    // is no list.
    static std::optional<Engine::Json::Array> GetMapNodeTemplateFromBlueprintsZip(std::string_view name);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_MapNodeTemplates.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<MapNodeTemplateDataManager, MapNodeTemplateData>;
extern template class OrvCore::DataManager<MapNodeTemplateDataManager, MapNodeTemplateData>;
