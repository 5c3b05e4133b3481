// The scene flow: which scene is current and which came before, every change of scene routed
// through the loading screen or straight to its target, and two markers for the front end: where
// to resume after a match and which screen a deep-link jump opens.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "engine/util/Enum.h"

namespace Engine {
class AsyncOperation;
}

namespace OrvCore {

class SceneFlowManager : public OrvSingleton<SceneFlowManager> {
public:
    enum class Scene {
        AppReloadScene = 0,
        AssetLoader = 1,
        StartUp = 2,
        Loading = 3,
        Connect = 4,
        FrontEnd = 5,
        Battle = 6,
        SceneCount = 7,
        None = 8,
    };

    // Where the front end resumes after a match; also the screen a deep-link jump opens.
    enum class ReturnLocation {
        NotSet = 0,
        MainMenu = 1,
        Map = 2,
        SpecialQuests = 3,
        Pvp = 4,
        Store = 5,
        GachaMain = 6,
        Inbox = 7,
        PvPGacha = 8,
        PremiumGacha = 9,
        QuestGacha = 10,
        EventGacha = 11,
        AllianceHelp = 12,
        BattleLog = 13,
        StoreProduct = 14,
        Alliance = 15,
        PVPMain = 16,
        PVPTournament = 17,
        PVPMilestoneReward = 18,
        PVPLeaderboardReward = 19,
        PVPLeaderboard = 20,
        PvpPreMatch = 21,
        PVEQuest = 22,
        Connect = 23,
        PVEMap = 24,
        PVELeague = 25,
        Roster = 26,
        AppStore = 27,
        Setting = 28,
        Offer = 29,
        PVEDaily = 30,
        PVEMissions = 31,
        PVEBook = 32,
        Inventory = 33,
        Missions = 34,
        FightMenu = 35,
        BackFromMap = 36,
        FightCard = 37,
        FightCardHub = 38,
        FactionFeud = 39,
        RBE = 40,
        PVEPrep = 41,
        FactionFeudPrep = 42,
        FactionDetails = 43,
        MyFaction = 44,
        RosterWeapons = 45,
    };

    // Scene value to engine scene name.
    std::array<std::string, 7> mSceneMap{"AppReloadScene", "AssetLoaderScene", "StartUpScene",
                                         "LoadingScreen",  "ConnectScene",     "FrontEndScene",
                                         "BattleScene"};
    Scene mCurrentScene = Scene::None;
    Scene mPreviousScene = Scene::None;
    // False from the start of a load until the loader reports it.
    bool mSceneIsLoaded = true;
    ReturnLocation mReturnLocation = ReturnLocation::NotSet;
    ReturnLocation mDeepLinkJumpLocation = ReturnLocation::NotSet;

    // Empties the screen stack and loads the target, or the loading screen that then loads the
    // target added to itself. Answers the load operation when async, else null.
    std::shared_ptr<Engine::AsyncOperation> LoadScene(Scene scene, bool bypass, bool async);
    void LoadFrontEndScene() { LoadScene(Scene::FrontEnd, false, false); }
    std::shared_ptr<Engine::AsyncOperation> LoadBattleScene(bool bypass, bool async) {
        return LoadScene(Scene::Battle, bypass, async);
    }
    void LoadConnectScene() { LoadScene(Scene::Connect, false, false); }
    std::shared_ptr<Engine::AsyncOperation> LoadConnectSceneDirect(bool async) {
        return LoadScene(Scene::Connect, true, async);
    }
    void ReLoadStartupScene();

    // None for SceneCount and None.
    std::optional<std::string> GetNameFromScene(Scene scene) const;
    // The first scene of that exact name; None when no scene has it.
    Scene GetSceneFromName(const std::string& name) const;
    // While the current scene is unknown, the active engine scene's name decides.
    Scene GetCurrentScene();
    Scene GetPreviousScene() const { return mPreviousScene; }
    bool InBattleScene() { return GetCurrentScene() == Scene::Battle; }
    bool InFrontEnd() { return GetCurrentScene() == Scene::FrontEnd; }
    bool IsCurrentSceneLoaded();

    ReturnLocation GetReturnLocation() const { return mReturnLocation; }
    void SetReturnLocation(ReturnLocation location) { mReturnLocation = location; }
    void ClearReturnLocation() { mReturnLocation = ReturnLocation::NotSet; }
    ReturnLocation GetDeepLinkJumpLocation() const { return mDeepLinkJumpLocation; }
    void SetDeepLinkJumpLocation(ReturnLocation location) { mDeepLinkJumpLocation = location; }
    void ClearDeepLinkLocation() { mDeepLinkJumpLocation = ReturnLocation::NotSet; }

    // The handler on the loader's event while a load runs.
    void OnSceneManagerLevelLoaded();
    void OnLoadingScreenLoaded() {}

    void OnDestroy() override;

private:
    Engine::SubscriptionToken levelLoadedToken_ = 0;
};

} // namespace OrvCore

template <> struct Engine::EnumTraits<OrvCore::SceneFlowManager::Scene> {
    using Scene = OrvCore::SceneFlowManager::Scene;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<Scene> members[] = {
        {"AppReloadScene", Scene::AppReloadScene},
        {"AssetLoader", Scene::AssetLoader},
        {"StartUp", Scene::StartUp},
        {"Loading", Scene::Loading},
        {"Connect", Scene::Connect},
        {"FrontEnd", Scene::FrontEnd},
        {"Battle", Scene::Battle},
        {"SceneCount", Scene::SceneCount},
        {"None", Scene::None},
    };
};
