// content/'s host in the game: the required characters' bundles and their groups, the first-run
// tutorial, the loading tips and the session's progress.
#include "content/ContentHost.h"

#include <algorithm>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RequiredWrestlerDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "navigation/HomeHooks.h"
#include "navigation/loading/SlideShowController.h"
#include "session/SessionManager.h"
#include "tutorial/TutorialController.h"

namespace OrvCore {

namespace {

// Holds no state of its own: each override reads the game's managers at the moment of the call.
// Those that need a manager instance test HasInstance first, so a call made before the manager
// exists gets an empty result or does nothing.
class GameContentHost final : public ContentHost {
public:
    std::optional<CharacterModel> CharacterModelOf(const std::string& characterId) override {
        if (!CharacterDataManager::HasInstance()) {
            return std::nullopt;
        }
        const CharacterData* row = CharacterDataManager::Instance().GetData(characterId, true);
        if (!row) {
            return std::nullopt;
        }
        return CharacterModel{row->CharacterGroup(), row->RawPrefab()};
    }

    // Walks the required rows in table order and resolves each to a bundle name through its
    // group's skin. Rows without a group, a skin or a name are skipped, so the list can be shorter
    // than the table.
    std::vector<CharacterBundle> CharacterBundlesToPreload() override {
        std::vector<CharacterBundle> out;
        if (!CharacterDataManager::HasInstance() || !RequiredWrestlerDataManager::HasInstance() ||
            !SSGroupDataManager::HasInstance()) {
            return out;
        }
        SSGroupDataManager& groups = SSGroupDataManager::Instance();
        for (const RequiredWrestlerData* row : RequiredWrestlerDataManager::Instance().GetDatabase()) {
            if (!row) {
                continue;
            }
            SSGroupData* group = groups.GetData(row->ID(), true);
            SkinVisualData* skin = group ? group->GetSkinVisualData("") : nullptr;
            if (!skin) {
                continue;
            }
            const std::string name = skin->GetODBAssetBundleName(row->ODBType);
            // Each bundle name is listed once. If rows A and B both resolve to "x", the result
            // holds one entry for "x" with A's ID and AssetBundleType, and B adds nothing.
            if (name.empty() || std::any_of(out.begin(), out.end(),
                                            [&](const CharacterBundle& b) { return b.name == name; })) {
                continue;
            }
            out.push_back({name, row->ID(), row->AssetBundleType});
        }
        return out;
    }

    // Finds the skin by the same two lookups CharacterBundlesToPreload uses, so passing back an
    // entry's ID as groupID reaches the skin that supplied the bundle name. An unknown group or
    // skin leaves the bundle uncached.
    void CacheCharacterBundle(const std::string& groupID, ODBPackageType odbType,
                              const std::shared_ptr<Engine::AssetBundle>& bundle) override {
        if (!SSGroupDataManager::HasInstance()) {
            return;
        }
        if (SSGroupData* group = SSGroupDataManager::Instance().GetData(groupID, true)) {
            if (SkinVisualData* skin = group->GetSkinVisualData("")) {
                skin->CacheBundleToDict(odbType, bundle);
            }
        }
    }

    void UnloadAllCharacterBundles() override {
        if (SSGroupDataManager::HasInstance()) {
            SSGroupDataManager::Instance().UnloadAllCharacterAssetBundles();
        }
    }

    bool IsFirstRunTutorialComplete() override { return TutorialController::IsFTUEComplete(); }

    bool HasSlideShow() override { return SlideShowController::HasInstance(); }

    // Tests the instance itself, so callers need not ask HasSlideShow first.
    void TriggerSlideShow(TipsType type) override {
        if (SlideShowController::HasInstance()) {
            SlideShowController::Instance()->TriggerSlideShow(type);
        }
    }

    void StopSlideShow() override {
        if (SlideShowController::HasInstance()) {
            SlideShowController::Instance()->StopSlideShow(nullptr);
        }
    }

    SessionProgress CurrentSessionProgress() override {
        SessionProgress p;
        if (!SessionManager::HasInstance()) {
            return p;
        }
        const SessionManager* manager = SessionManager::Instance();
        // Set only past the instance check, so without a session manager the caller receives a
        // default-constructed SessionProgress.
        p.exists = true;
        p.ready = manager->IsReady();
        p.loadingDataFinished = manager->IsLoadingDataFinished();
        // The ordered comparison keeps this true in every state from LOAD_DATA on, not just during
        // it. It relies on States being declared in order of progress, as does the version check
        // below; inserting or moving a state can change both answers.
        p.dataLoadingStarted = manager->state >= SessionManager::States::LOAD_DATA;
        p.versionCheckStarted = manager->state >= SessionManager::States::START_VERSION_CHECK;
        p.initProgress = manager->GetInitProgress();
        p.totalInitProgress = SessionManager::totalInitProgress;
        p.userLoadProgress = manager->GetUserLoadProgress();
        p.totalUserLoadProgress = SessionManager::totalUserLoadProgress;
        return p;
    }

    bool IsMainInitDone() override { return HomeHooks::Home::IsMainInitDone; }
};

} // namespace

// The host is built on the first call and the same object is returned from then on. Its class is
// local to this file, so callers reach it only as a ContentHost.
ContentHost& GetContentHost() {
    static GameContentHost host;
    return host;
}

} // namespace OrvCore
