/*
 * Reads map templates and manages the asset bundles behind them. Populate turns a row's numbered
 * columns into nodes that know just their quest id, plus icon placements; LoadMapCoordFromDict
 * later gives a node its place, links and quest. Bundles load through routines on the resource
 * manager, the texture variant before the map itself, and the loading flag keeps loads and unloads
 * from overlapping. Callers hear the outcome through a callback, with a null bundle when the load
 * failed.
 */
#include "campaign/progress/MapNodeTemplateDataManager.h"

#include <bitset>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "campaign/progress/MapPackage.h"
#include "campaign/tables/CampaignText.h"
#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/RJUtils.h"
#include "core/data/DataTables.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "session/SessionManager.h"

template class OrvCore::DataManagerCore<MapNodeTemplateDataManager, MapNodeTemplateData>;
template class OrvCore::DataManager<MapNodeTemplateDataManager, MapNodeTemplateData>;

// The node's qid must be set beforehand, as Populate does, because the quest is looked up from it
// and not from the JSON.
void MapNodeClass::LoadMapCoordFromDict(const Engine::Json::Object& node, int difficulty) {
    using OrvCore::RJUtils;
    NodeIndex = RJUtils::LoadString(node, "nid", "");
    const std::string nodeType = RJUtils::LoadString(node, "nt").value_or("");
    const std::string pathType = RJUtils::LoadString(node, "pt").value_or("");
    const auto type = Engine::ParseEnum<CylinderMapNodeType>(nodeType);
    const auto path = Engine::ParseEnum<MapPathType>(pathType);
    // Both enums are checked before either is stored, so a throw leaves the node's types, position
    // and links as they were; NodeIndex alone has changed.
    if (!type || !path) {
        throw OrvCore::ArgumentException("map node '" + NodeIndex + "' has node type '" + nodeType +
                                         "' and path type '" + pathType + "'");
    }
    NodeType = *type;
    PathType = *path;
    Col = RJUtils::LoadInt(node, "c", -1);
    Row = RJUtils::LoadInt(node, "r", -1);
    NextNode1 = RJUtils::LoadString(node, "n1", "");
    NextNode2 = RJUtils::LoadString(node, "n2", "");
    NextQuestNode1 = RJUtils::LoadString(node, "nq1", "");
    NextQuestNode2 = RJUtils::LoadString(node, "nq2", "");
    IsBoss = RJUtils::LoadBool(node, "b", false);
    if (!qid.empty()) {
        Quest = QuestDataManager::GetDataWithDifficulty(qid, difficulty);
    }
    // A quest node without a quest is logged but kept, so readers of Quest must expect null.
    if (NodeType == CylinderMapNodeType::Quest && !Quest) {
        Engine::Debug::LogError("invalid quest id on " + NodeIndex);
    }
}

namespace {

// The n of a key that is exactly the numbered column "<letter><n>" for n below count, or -1.
int ColumnNumberOfKey(std::string_view key, int count) {
    // Stays -1 when the digits overflow an int, since from_chars then leaves its output alone; the
    // n < 0 test catches that case along with negative numbers.
    int n = -1;
    if (key.size() < 2 ||
        std::from_chars(key.data() + 1, key.data() + key.size(), n).ptr != key.data() + key.size() || n < 0 ||
        n >= count) {
        return -1;
    }
    // from_chars also accepts leading zeros, so "Q007" reads as 7. Comparing with the rebuilt name
    // lets a single spelling per number through, the one the column reads below will use.
    return OrvCore::DataTables::NumberedColumn(key.substr(0, 1), n).View() == key ? n : -1;
}

} // namespace

void MapNodeTemplateData::Populate(const Engine::Json::Object* row) {
    using OrvCore::DataTables::RowText;
    SetID(RowText(row, "MapNodeTemplateID"));
    mapNodeJson_ = RowText(row, "MapNodeJson");
    bgTheme_ = RowText(row, "BGTheme");
    // Cleared so that populating again doesn't pile up nodes. This frees the old ones, and
    // pointers handed out by GetNode or GetBossNode go with them.
    nodes_.clear();
    // Stays without a value unless some icon column has text, so a row with no icons differs from
    // one holding a list.
    icons_.reset();
    // A row names few of its numbered columns: one walk over its members finds those it has,
    // and they are then read in column order, quests before icons in each column.
    std::bitset<kColumnCount> hasQuest;
    std::bitset<kColumnCount> hasIcon;
    if (row) {
        for (const auto& member : *row) {
            const std::string_view key = member.key();
            const int n = ColumnNumberOfKey(key, kColumnCount);
            // Testing n first also guarantees that the key has a first character to look at.
            if (n >= 0 && key[0] == 'Q') {
                hasQuest.set(static_cast<std::size_t>(n));
            } else if (n >= 0 && key[0] == 'C') {
                hasIcon.set(static_cast<std::size_t>(n));
            }
        }
    }
    for (int n = 0; n < kColumnCount; ++n) {
        if (!hasQuest[static_cast<std::size_t>(n)] && !hasIcon[static_cast<std::size_t>(n)]) {
            continue;
        }
        const OrvCore::DataTables::NumberedColumn questColumn("Q", n);
        // A column that is present but empty adds no node, the same as a missing one. The node
        // keeps its column name as key, for GetNode.
        if (std::string quest = hasQuest[static_cast<std::size_t>(n)] ? RowText(row, questColumn.View()) : "";
            !quest.empty()) {
            auto node = std::make_unique<MapNodeClass>();
            node->qid = std::move(quest);
            nodes_.emplace_back(questColumn.Text(), std::move(node));
        }
        const OrvCore::DataTables::NumberedColumn iconColumn("C", n);
        const std::string icon = hasIcon[static_cast<std::size_t>(n)] ? RowText(row, iconColumn.View()) : "";
        if (icon.empty()) {
            continue;
        }
        const std::vector<std::string> parts = CampaignText::SplitTrimmed(icon);
        LocationIconPlacement placement;
        placement.Icon = parts[0];
        // The parts are the icon, its x scale and its y scale. A scale that is missing or doesn't
        // parse becomes 1, so an icon given with an x scale of 1.5 alone is widened and keeps its
        // height.
        placement.Xscale = parts.size() > 1 ? CampaignText::ParseFloat(parts[1]).value_or(1.0f) : 1.0f;
        placement.Yscale = parts.size() > 2 ? CampaignText::ParseFloat(parts[2]).value_or(1.0f) : 1.0f;
        if (!icons_) {
            icons_.emplace();
        }
        icons_->emplace_back(iconColumn.Text(), std::move(placement));
    }
}

// The row keeps ownership of the node. The scan goes through the nodes in column order, and an
// unknown key gives null.
MapNodeClass* MapNodeTemplateData::GetNode(std::string_view key) const {
    for (const auto& [nodeKey, node] : nodes_) {
        if (nodeKey == key) {
            return node.get();
        }
    }
    return nullptr;
}

// IsBoss is read from the layout JSON by LoadMapCoordFromDict, so this is meaningful after that
// has run. With several bosses, the lowest column wins.
MapNodeClass* MapNodeTemplateData::GetBossNode() const {
    for (const auto& entry : nodes_) {
        if (entry.second->IsBoss) {
            return entry.second.get();
        }
    }
    return nullptr;
}

// Judged by the links between quest nodes, which LoadMapCoordFromDict fills: one node with a
// following quest is enough, while coordinates alone don't count.
bool MapNodeTemplateData::HasLayout() const {
    for (const auto& entry : nodes_) {
        if (!entry.second->NextQuestNode1.empty() || !entry.second->NextQuestNode2.empty()) {
            return true;
        }
    }
    return false;
}

// "Q12" gives 12, while "C3" and a bare "Q" give -1. Unlike ColumnNumberOfKey, this doesn't check
// the number against the column count.
int MapNodeTemplateData::NodeNumberOfKey(std::string_view key) {
    if (key.size() < 2 || key[0] != 'Q') {
        return -1;
    }
    return CampaignText::ParseInt(key.substr(1)).value_or(-1);
}

std::optional<Engine::Json::Array>
MapNodeTemplateDataManager::GetMapNodeTemplateFromBlueprintsZip(std::string_view name) {
    if (!SessionManager::HasInstance()) {
        return std::nullopt;
    }
    const auto text = SessionManager::Instance()->GetJsonStringFromZip(
        OrvCore::DataTables::BlueprintPath(std::string(name) + ".json"));
    const auto parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
    // No session, no text, unparsable JSON and a root that isn't an array all end as nullopt; an
    // empty array is still returned as a value.
    if (!parsed || !parsed->is_array()) {
        return std::nullopt;
    }
    return parsed->as_array();
}

// ---- the map's bundles ----------------------------------------------------------------------------

namespace {

OrvCore::OrvResourceManager* Resources() {
    return OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
}

bool MapsFromBundles() {
    OrvCore::OrvResourceManager* resources = Resources();
    return resources && resources->LoadSSFromODB();
}

std::shared_ptr<Engine::AssetBundle> LoadedBundle(const std::string& name) {
    OrvCore::OrvAssetBundleManager* bundles = OrvCore::OrvAssetBundleManager::Instance();
    return bundles ? bundles->GetAssetBundleByName(name) : nullptr;
}

} // namespace

std::string MapNodeTemplateData::GetMapAssetBundleName() const {
    return OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(OrvCore::ODBPackageType::MAP, bgTheme_,
                                                                        OrvCore::OrvLODManager::IsLowEndDevice());
}

void MapNodeTemplateData::LoadAssetBundleCallback(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                                  const std::any& param) {
    // The cast needs exactly the shared holder type that LoadBundleInto passes; with any other
    // type it yields null and the bundle is dropped silently.
    if (const auto* holder = std::any_cast<std::shared_ptr<LoadAssetBundleCallbackParam>>(&param)) {
        (*holder)->assetBundle = bundle;
    }
}

Engine::RoutineHandle MapNodeTemplateData::LoadMapAssetBundleAsync(BundleCallback callback, std::any param) {
    OrvCore::OrvResourceManager* resources = Resources();
    if (!resources) {
        // No loader in this run: the caller still hears, with no bundle.
        if (callback) {
            callback(mapAssetBundle, param);
        }
        return {};
    }
    // The routine runs on the resource manager but works on this row's members, so the row has to
    // outlive it.
    return resources->StartRoutine(LoadMapAssetBundleRoutine(std::move(callback), std::move(param)),
                                   "LoadMapAssetBundle");
}

// Fills one slot, chosen by member pointer, so the texture and map bundles share the same steps.
// The name is taken by value because the routine still needs it after suspending.
Engine::Routine MapNodeTemplateData::LoadBundleInto(std::string name,
                                                    std::shared_ptr<Engine::AssetBundle> MapNodeTemplateData::*slot) {
    if (this->*slot) {
        co_return;
    }
    if (auto loaded = LoadedBundle(name)) {
        this->*slot = std::move(loaded);
        co_return;
    }
    // One load at a time: a second caller waits here rather than requesting a bundle that may
    // already be on its way.
    while (loading) {
        co_await Engine::NextFrame{};
    }
    OrvCore::OrvResourceManager* resources = Resources();
    // Checked again because the load just waited for may have filled this very slot.
    if (this->*slot || !resources) {
        co_return;
    }
    // Nothing suspends between the end of the wait and this line, so two waiting routines resumed
    // in turn on the same thread can't both pass.
    loading = true;
    auto holder = std::make_shared<LoadAssetBundleCallbackParam>();
    co_await resources->LoadAssetBundleCoroutine(
        false, name, &MapNodeTemplateData::LoadAssetBundleCallback, holder, true, false,
        MapsFromBundles() ? OrvCore::AssetBundleType::OnDemandBundle : OrvCore::AssetBundleType::None, false);
    // The callback has put the bundle into the holder by now; if it delivered none, the slot stays
    // null and a later call tries again.
    this->*slot = holder->assetBundle;
    loading = false;
}

Engine::Routine MapNodeTemplateData::LoadMapAssetBundleRoutine(BundleCallback callback, std::any param) {
    const std::string name = GetMapAssetBundleName();
    co_await LoadBundleInto(OrvCore::QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(name),
                            &MapNodeTemplateData::mapTexAssetBundle);
    co_await LoadBundleInto(name, &MapNodeTemplateData::mapAssetBundle);
    // Reported only when bundles come on demand and no load is under way, since another running
    // load could still fill the slot. The callback below runs either way.
    if (!loading && MapsFromBundles() && !mapAssetBundle) {
        OrvCore::OrvAssetBundleManager::ODBLoadFailedCallback(OrvCore::ODBPackageType::MAP, ID(), name);
    }
    if (callback) {
        callback(mapAssetBundle, param);
    }
}

// The immediate counterpart of the routine: it asks the bundle manager by name and neither starts
// a load through the resource manager nor waits for one. A null result therefore can also mean
// that a load is still running.
std::shared_ptr<Engine::AssetBundle> MapNodeTemplateData::LoadMapAssetBundle() {
    if (!mapAssetBundle) {
        const std::string name = GetMapAssetBundleName();
        if (!mapTexAssetBundle) {
            mapTexAssetBundle = LoadedBundle(OrvCore::QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(name));
        }
        mapAssetBundle = LoadedBundle(name);
        if (!mapAssetBundle && MapsFromBundles()) {
            OrvCore::OrvAssetBundleManager::ODBLoadFailedCallback(OrvCore::ODBPackageType::MAP, ID(), name);
        }
    }
    return mapAssetBundle;
}

void MapNodeTemplateData::UnloadMapAssetBundle() {
    if (OrvCore::OrvResourceManager* resources = Resources()) {
        resources->StartRoutine(UnloadMapAssetBundleRoutine(), "UnloadMapAssetBundle");
    }
}

Engine::Routine MapNodeTemplateData::UnloadMapAssetBundleRoutine() {
    // Unloading during a load would let that load fill the slot again after it was cleared here.
    while (loading) {
        co_await Engine::NextFrame{};
    }
    if (mapAssetBundle) {
        if (OrvCore::OrvAssetBundleManager* bundles = OrvCore::OrvAssetBundleManager::Instance()) {
            bundles->UnloadAssetBundle(mapAssetBundle, false, false);
        }
        // The reference is dropped even when there is no bundle manager to unload it.
        mapAssetBundle.reset();
    }
    // The handle's type is more general than MapPackage, hence the cast; an empty handle or
    // another type skips the destruction, and the handle is cleared regardless.
    if (auto* package = dynamic_cast<MapPackage*>(mapPackage.Get())) {
        package->DestroySelf();
    }
    mapPackage.Reset(nullptr);
}

void MapNodeTemplateDataManager::UnloadAllMapAssetBundles() {
    if (!MapsFromBundles()) {
        return;
    }
    for (MapNodeTemplateData* row : GetDatabase()) {
        // Each row starts its own routine, which may wait for a load, so bundles can still be in
        // memory when this returns.
        row->UnloadMapAssetBundle();
    }
}
