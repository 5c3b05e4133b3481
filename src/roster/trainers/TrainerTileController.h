// The tile of one trainer candidate in the selection list: the candidate's name, what it is doing
// now and the buffs it gives, tinted by its state, tappable unless it gives nothing; and the
// redirect tile that tells where a trainer can be earned.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Material;
class TextLabel;
class Transform;
} // namespace Engine
class TrainerTileData;
class UIButtonScale;
class WrestlerTileScript;

class TrainerTileController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> tSSName, tSSTitle, tBuff;
    Engine::Ref<Engine::GameObject> AvailableObject, TrainingObject, InactiveOverlayObject, GetInLootOverlayObject,
        NoBuffObject, NoEffectObject;
    Engine::Ref<Engine::Button> btnTile;
    // The tap's scale effect, on while the tile is tappable.
    Engine::Ref<UIButtonScale> uiscaleTile;
    // The candidate's portrait card, made once from the template under its root.
    Engine::Ref<Engine::GameObject> WrestlerTilePrefab;
    Engine::Ref<Engine::Transform> WrestlerTileRoot;
    Engine::Ref<WrestlerTileScript> mTile;
    std::vector<Engine::Ref<Engine::Image>> Images;
    Engine::Color colCurrent{0.2f, 0.45f, 0.3f}, colAvailableMax{0.2f, 0.3f, 0.5f}, colAvailableMin{0.15f, 0.2f, 0.3f},
        colNoBuffEffect{0.3f, 0.25f, 0.15f}, colInTraining{0.3f, 0.2f, 0.4f}, colGrayout{0.25f, 0.25f, 0.25f};

    // Shows the candidate; its portrait takes the material (the screen's grayscale one for a
    // candidate the player does not own).
    void Populate(std::shared_ptr<TrainerTileData> data, const Engine::Material* material);
    void UpdateTileColor();
    void UpdateButton();
    void UpdateButtonInteraction(bool on);
    void OnClickTile();
    const std::shared_ptr<TrainerTileData>& GetTrainerData() const { return TrainerData; }
    Engine::GameObject* GetButtonObject() const;

    // The row of the list: a copy of this tile's object per shown candidate.
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent, Engine::Vector2 size);
    // A portrait card template at the scale, a picture that leaves the taps to its holder.
    static Engine::GameObject* BuildPortraitTemplate(Engine::Transform* parent, float scale);

private:
    std::shared_ptr<TrainerTileData> TrainerData;
};
