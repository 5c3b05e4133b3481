// The roster stand as the roster screens see it: its camera, switched off while another full
// screen covers the superstar hub and on again when the hub is back on top, and the tear-down
// when the roster screens close. The stand's turntable and kart belong to the kart stand; this
// manager only holds the shown model and the camera it was given.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/CharacterModelScript.h"
#include "content/bundles/BundleTypes.h"
#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/components/Render.h"
#include "engine/objects/Transform.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class SkinnedMesh;
} // namespace Engine
class CharacterItem;
class CostumeData;

class RosterWorldController : public OrvCore::Singleton<RosterWorldController> {
public:
    // The layer the stand's camera draws: the backgrounds' and, once dressed, the model's.
    static constexpr int kStandLayer = 20;

    // The stand as the front end places it: backgrounds' and model's spawn points, its own camera
    // (off until a superstar is shown), the class-colour sprites and the ball.
    static RosterWorldController* Build();

    // Set on the placed object: the backgrounds' parent (its layer is the stand's visible one), the
    // model's parent, the stand's camera and the sprites tinted in the class colour.
    Engine::Ref<Engine::Transform> EnvironmentSpawnPoint;
    Engine::Ref<Engine::Transform> CharacterSpawnPoint;
    Engine::Ref<Engine::Camera> RosterCamera;
    std::vector<Engine::Ref<Engine::SpriteQuad>> ClassColorSprites;
    std::vector<Engine::Ref<Engine::SpriteQuad>> ClassColorDarkSprites;
    // The animator whose fidget clips the shown superstar's fidget package overrides.
    Engine::Ref<Engine::Animator> StyleOverrideController;
    // The ball, held in the shown model's right prop bone after each frame's animation.
    Engine::Ref<Engine::Rigidbody> ballRb;
    // The rig whose face bones every character model's face offsets are measured against.
    Engine::Ref<Engine::GameObject> AnimOffsetBaseRig;

    // Backgrounds made so far, by package name; they stay and are switched on and off.
    std::map<std::string, Engine::Ref<Engine::GameObject>> rosterBGDict;
    std::shared_ptr<CharacterItem> loadedCharacter;
    Engine::Ref<Engine::GameObject> loadedCharacterModel;
    Engine::Ref<CharacterModelScript> loadedCharacterModelScript;
    // Seconds between fidgets, and how far either way one may stray.
    float fidgetInterval = 10;
    float fidgetRandomFactor = 5;

    // Shows the superstar (none: the one shown, set up again): its model, then its fidgets, then
    // its costume; the callback runs once the costume set-up has ended. Without an override
    // costume the model is loaded anew, the one shown before removed first, and the costume's
    // completion handlers wait for the new model. The superstar already shown: only the camera.
    void LoadRosterAssets(std::shared_ptr<CharacterItem> character, const CostumeData* overrideCostume,
                          BodyThicknessType overrideBodyType, std::vector<std::string> overrideAccList,
                          std::function<void()> callback);
    // Loads and shows the superstar's model alone; the callback runs when the routine ends. A load
    // still under way is overtaken: it makes no model and runs no callback.
    Engine::RoutineHandle LoadPlayerModel(std::shared_ptr<CharacterItem> character, std::function<void()> callback);

    // Shows the named background ("gameplay_stand" for none), making it on first use; the others
    // are switched off.
    void LoadRosterBG(const std::string& bgName);
    // Sprites take the colour at half alpha; dark sprites halfway between that and opaque black.
    void SetClassColor(Engine::Color classColor);
    // The model's spawn point and all below it on the environment's layer, or on layer 0.
    void HideCharacterByLayer(bool enable);
    void EnableCamera(bool enable);
    bool IsRosterCamEnabled() const;
    // Destroys the shown model, if any, drops a model load under way, and forgets the superstar.
    void UnloadRosterModel();
    // The model goes and the camera is switched off.
    void UnloadRosterAssets();
    // The shown model's bare body pieces (inactive ones too) whose names contain accName.
    std::vector<Engine::SkinnedMesh*> FindCorrespondingBodyPiece(const std::string& accName) const;

    void LateUpdate() override;

private:
    void ShowBG(const std::string& name);
    Engine::Routine LoadPlayerModelCo(std::shared_ptr<CharacterItem> character, std::function<void()> callback);
    Engine::GameObject* LoadPrefab(const CharacterItem& character, OrvCore::ODBPackageType type,
                                   const std::string& name);
    void StartCostumeSetup(std::shared_ptr<CharacterItem> character, const CostumeData* overrideCostume,
                           BodyThicknessType overrideBodyType, std::vector<std::string> overrideAccList,
                           std::function<void()> callback);
    Engine::RoutineHandle costumeSetup_;
    // Model loads started so far (a load whose number is no longer the last is dropped when its
    // bundle comes in), and the superstar of the one under way.
    int modelLoads_ = 0;
    std::shared_ptr<CharacterItem> pendingCharacter_;
};
