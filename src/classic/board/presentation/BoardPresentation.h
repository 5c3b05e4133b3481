// The pieces that place and dress the classic board on screen: the puzzle camera's viewport fitted
// to a rectangle of the battle UI, the background that grows on tall screens, the icon of a gem
// modifier, and the frame drawn around an area of cells.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
class Sprite;
} // namespace Engine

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
    Engine::Ref<Engine::Image> modifierIcon;
};

class VFX_GemHighlightArea : public Engine::Behaviour {
public:
    // The emitter of one edge, as data: its shape radius and particle budget.
    struct Edge {
        Engine::Ref<Engine::GameObject> object;
        float radius = 0;
        int maxParticles = 0;
    };
    void setArea(int w, int h);

    Edge topEdge, bottomEdge, leftEdge, rightEdge;
    int areaCellDist = 40;
    int areaCellParticleEdge = 25;
    int maxParticlesPerLength = 30;
};
