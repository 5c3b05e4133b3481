// Which scene of the build the client is in. The least of the scene flow the UI needs: the
// scene enumeration and the current scene, read from the active scene's name.
#pragma once

namespace OrvCore {

class SceneFlowManager {
public:
    enum class Scene {
        AppReloadScene = 0,
        AssetLoader = 1,
        StartUp = 2,
        Loading = 3,
        Connect = 4,
        FrontEnd = 5,
        Battle = 6,
        None = 8
    };

    static Scene GetCurrentScene();
    static bool InFrontEnd() { return GetCurrentScene() == Scene::FrontEnd; }
    static bool InBattleScene() { return GetCurrentScene() == Scene::Battle; }
    static void LoadFrontEndScene();
};

} // namespace OrvCore
