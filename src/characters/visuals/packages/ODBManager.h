// Puts a character's model and its animation packages together from on-demand bundles: the model
// from the character bundle of its equipped skin, and a package (the skin's kart animations, an
// all-in-one package) applied to one or more animators.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/model/PlayerType.h"
#include "content/bundles/BundleTypes.h"
#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Animator;
class GameObject;
class Transform;
} // namespace Engine
class CharacterItem;
class PlayerState;
class SkinVisualData;
class WrestlerModel;
enum class CharacterType;

// One package request.
struct ODBPackageInfo {
    Engine::Ref<Engine::Animator> ctlr;
    OrvCore::ODBPackageType pkgType = OrvCore::ODBPackageType::NONE;
    // The side in a match; the opponent's unless the request comes from a side's state.
    const OrvCore::PlayerType* playerType = &OrvCore::PlayerType::FromIndex(-1);
    std::shared_ptr<CharacterItem> wrestler;
    // The skin, when no character is given.
    const SkinVisualData* visualData = nullptr;
    Engine::Ref<Engine::GameObject> wrestlerObj;
    Engine::Ref<Engine::Animator> animator;
    // The side's state in a match, when the request comes from one.
    const PlayerState* player = nullptr;
    // A package already made: applied as it is, no bundle touched.
    Engine::Ref<Engine::GameObject> packageObject;
    bool IsCameraOnly = false;

    ODBPackageInfo(OrvCore::ODBPackageType type, std::shared_ptr<CharacterItem> character, Engine::GameObject* model,
                   Engine::Animator* modelAnimator);
    // The side and the character are the state's.
    ODBPackageInfo(OrvCore::ODBPackageType type, const PlayerState& state, Engine::GameObject* model,
                   Engine::Animator* modelAnimator);
    ODBPackageInfo(OrvCore::ODBPackageType type, const SkinVisualData* visual, Engine::GameObject* model,
                   Engine::Animator* modelAnimator);
    ODBPackageInfo(OrvCore::ODBPackageType type, Engine::Animator* modelAnimator, Engine::GameObject* package,
                   bool cameraOnly);

    // The character's equipped skin, else the given one.
    const SkinVisualData* Skin() const;
};

class ODBManager : public OrvCore::OrvSingleton<ODBManager> {
public:
    struct LoadCharacterResult {
        Engine::Ref<WrestlerModel> model;
    };
    struct LoadResult {
        Engine::Ref<Engine::GameObject> model;
    };
    using Callback = std::function<void(const std::any& param)>;

    // The manager is made from its packed template, which places the roster's controllers.
    static constexpr const char* kTemplatePath = "OrvSingletons/ODBManager";
    static constexpr const char* kTemplateFile = "Prefabs/OrvSingletons/ODBManager.prefab";
    static void RegisterTemplate();

    // The controller each previewed character starts from (copied per character), and the
    // camera's counterpart, which nothing reads yet.
    Engine::Ref<Engine::Animator> RosterOverrideController, RosterCamOverrideController;

    // Loads the skin's character bundle when it is not held, places the model under spawnPoint
    // (the root without one) and gives it its kart animations; the callback runs however it ends.
    Engine::Routine LoadCharacterModel(std::shared_ptr<CharacterItem> character,
                                       std::shared_ptr<LoadCharacterResult> result, Engine::Transform* spawnPoint,
                                       Callback callback, std::any param);
    // One package onto the info's own animator (none when it drives only a camera).
    Engine::Routine LoadRuntimeODBAnimSingleCo(ODBPackageInfo info);
    // Loads the package and applies it to every animator of the list; a missing package is
    // logged and the animators keep what they play.
    Engine::Routine LoadODBPackageCo(std::vector<Engine::Ref<Engine::Animator>> controllers, ODBPackageInfo info);
    // Applies a made package; the second animator of a list is the camera's.
    static void LoadODBPackageToController(const std::vector<Engine::Ref<Engine::Animator>>& controllers,
                                           Engine::GameObject* package, const ODBPackageInfo& info);
    static std::string GetODBResourcePath(const ODBPackageInfo& info);
    static std::string GetODBAssetBundleName(const ODBPackageInfo& info);
    static std::string GetStrikePackageSuffix(CharacterType type);
};
