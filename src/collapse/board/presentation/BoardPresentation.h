// The pieces that place and dress the classic board on screen: the puzzle camera's viewport fitted
// to a rectangle of the battle UI, the background that grows on tall screens, the icon of a gem
// modifier or an ability's stamp, the frame drawn around an area of cells, and the editor's
// clipboard.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/components/ParticleEffect.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
class Sprite;
} // namespace Engine

class AbilityData;

class PZPuzzleBoardUIReference : public Engine::Behaviour {
public:
    static inline float DefaultCameraHeight = 0.45f;
    static inline float DefaultCameraSize = 114.0f;
    static inline float MaxCamY = 0.012f;

    void Start() override;
    void Update() override {
        if (DebugUpdatePanelPos) {
            UpdatePuzzlePos();
        }
    }
    // The viewport's bottom is where the reference rectangle's bottom is (at most MaxCamY of the
    // screen without a safe-area inset); height and size follow the screen's aspect.
    void UpdatePuzzlePos();

    Engine::Ref<Engine::RectTransform> puzzleBoardReferenceRect;
    Engine::Ref<Engine::Camera> gameCamera;
    Engine::Ref<Engine::Canvas> myParentCanvas;
    bool DebugUpdatePanelPos = false;
};

class PuzzleBoardBGAutoAdjust : public Engine::Behaviour {
public:
    // Screens more than 2435 pixels high take iphoneXSizeDelta as the background's height.
    void Start() override;
    float iphoneXSizeDelta = 0;
};

class PZGameGemModifierIcon : public Engine::Behaviour {
public:
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite);
    // The ability's icon, its image shown: nothing without an ability, an icon texture or a
    // picture that loads.
    void SetSprite(const AbilityData* ability);
    Engine::Ref<Engine::Image> modifierIcon;

    // A picture by its resource path, or none: from the scene's source when it gives one, else
    // from the resources.
    static std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path);
    static inline std::function<std::shared_ptr<Engine::Sprite>(const std::string& path)> spriteSource;
};

// Text to and from the system clipboard, for the board editor.
class EditorBoard {
public:
    void SetText(const std::string& str);
    std::string GetText() const;
};

class VFX_GemHighlightArea : public Engine::Behaviour {
public:
    // Each side of the frame that has no object yet gets one, with its particle system; then the
    // four systems are found on the edge objects.
    void Awake() override;
    // Places the four edges around w x h cells and sizes their emitters and particle budgets.
    void setArea(int w, int h);

    Engine::Ref<Engine::GameObject> topEdge, bottomEdge, leftEdge, rightEdge;
    Engine::Ref<Engine::ParticleEffect> topParticle, bottomParticle, leftParticle, rightParticle;
    int areaCellDist = 40;
    int areaCellParticleEdge = 25;
    int maxParticlesPerLength = 30;
};
