// What the content downloader asks of the game above it: the character bundles to preload and
// where a loaded one is kept, whether the first-run tutorial is done, the loading tips, and how
// far the session has come. content/ cannot name those subsystems; the composition root
// (src/game/) implements this once.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/TipsType.h"
#include "content/bundles/BundleTypes.h"

namespace Engine {
class AssetBundle;
} // namespace Engine

namespace OrvCore {

class ContentHost {
public:
    virtual ~ContentHost() = default;

    // ---- character bundles ----------------------------------------------------------------------
    struct CharacterBundle {
        std::string name;
        std::string groupID;
        AssetBundleAssetType assetType = AssetBundleAssetType::None;
    };
    // The character bundles of the required characters, in table order, each name once; empty
    // while the character tables are missing.
    virtual std::vector<CharacterBundle> CharacterBundlesToPreload() = 0;
    // Keeps a loaded character bundle with its group's default look.
    virtual void CacheCharacterBundle(const std::string& groupID, ODBPackageType odbType,
                                      const std::shared_ptr<Engine::AssetBundle>& bundle) = 0;
    // Lets go of every character bundle the groups keep; nothing without the group table.
    virtual void UnloadAllCharacterBundles() = 0;
    // The character group and raw model name of a character's table row; none when the character
    // table is missing or lacks the id.
    struct CharacterModel {
        std::string group;
        std::string rawPrefab;
    };
    virtual std::optional<CharacterModel> CharacterModelOf(const std::string& characterId) = 0;

    // ---- the tutorial and the tips --------------------------------------------------------------
    virtual bool IsFirstRunTutorialComplete() = 0;
    virtual bool HasSlideShow() = 0;
    virtual void TriggerSlideShow(TipsType type) = 0;
    // Nothing without a slide show.
    virtual void StopSlideShow() = 0;

    // ---- the session ----------------------------------------------------------------------------
    struct SessionProgress {
        bool exists = false;
        bool ready = false;
        bool loadingDataFinished = false;
        bool dataLoadingStarted = false;
        bool versionCheckStarted = false;
        int initProgress = 0;
        int totalInitProgress = 0;
        int userLoadProgress = 0;
        int totalUserLoadProgress = 0;
    };
    virtual SessionProgress CurrentSessionProgress() = 0;
    // Whether the home has finished its first notice pass (stays so for the rest of the run).
    virtual bool IsMainInitDone() = 0;
};

// The game's content host, defined by the composition root.
ContentHost& GetContentHost();

} // namespace OrvCore
