#include "collapse/board/presentation/BoardPresentation.h"

#include <algorithm>
#include <cmath>

#include "battle/abilities/AbilityDataManager.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/SetCanvasBounds.h"
#include "ui/widgets/SharedSpritesHolder.h"

void PZPuzzleBoardUIReference::Start() {
    if (PZGameCamera* camera = PZGameCamera::Instance()) {
        gameCamera = camera->theCamera();
    }
    myParentCanvas = gameObject()->GetComponentInParent<Engine::Canvas>(true);
    UpdatePuzzlePos();
}

void PZPuzzleBoardUIReference::UpdatePuzzlePos() {
    Engine::Camera* camera = gameCamera.Get();
    if (!camera) {
        return;
    }
    const float height = float(Engine::Screen::height());
    float y = 0;
    if (const Engine::RectTransform* rect = puzzleBoardReferenceRect.Get(); rect && height > 0) {
        const Engine::Rect screen = RectTransformExtensions::GetScreenRect(rect, myParentCanvas.Get());
        y = (height - screen.yMax()) / height;
    }
    const Engine::Rect safe = SetCanvasBounds::GetSafeArea();
    if (safe.y <= 0) {
        y = std::clamp(y, 0.0f, MaxCamY);
    }
    const float r = SetCanvasBounds::ScaleRatioFromAspect();
    camera->rect = {0, y, 1, DefaultCameraHeight * r};
    camera->orthographicSize = DefaultCameraSize * r;
}

void PuzzleBoardBGAutoAdjust::Start() {
    Engine::RectTransform* rect = gameObject()->GetComponent<Engine::RectTransform>();
    if (rect && Engine::Screen::height() > 2435) {
        rect->SetSizeDelta({rect->sizeDelta().x, iphoneXSizeDelta});
    }
}

namespace {
// The shared sprites keep a gem-modifier icon template only when it carries the icon component.
[[maybe_unused]] const bool gemModifierIconCheckInstalled = [] {
    SharedSpritesHolder::SetGemModifierIconCheck([](Engine::GameObject* prefab) {
        return prefab && prefab->GetComponent<PZGameGemModifierIcon>() != nullptr;
    });
    return true;
}();
} // namespace

void PZGameGemModifierIcon::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* image = modifierIcon.Get()) {
        image->SetSprite(std::move(sprite));
    }
}

void PZGameGemModifierIcon::SetSprite(const AbilityData* ability) {
    if (!ability || ability->MoveCardIconTexture().empty()) {
        return;
    }
    Engine::Image* image = modifierIcon.Get();
    std::shared_ptr<Engine::Sprite> sprite = LoadSprite(ability->MoveCardIconTexture());
    if (!image || !sprite) {
        return;
    }
    image->gameObject()->SetActive(true);
    image->SetSprite(std::move(sprite));
}

std::shared_ptr<Engine::Sprite> PZGameGemModifierIcon::LoadSprite(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    return spriteSource ? spriteSource(path) : OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(path);
}

void EditorBoard::SetText(const std::string& str) { Engine::Clipboard::SetText(str); }

std::string EditorBoard::GetText() const { return Engine::Clipboard::GetText(); }

void VFX_GemHighlightArea::setArea(int w, int h) {
    const long a = std::lround(double(h * areaCellDist) * 0.5);
    const long b = std::lround(double(w * areaCellDist) * 0.5);
    const auto place = [](Edge& edge, float x, float y, bool horizontal) {
        if (Engine::GameObject* go = edge.object.Get()) {
            if (horizontal) {
                ScenicExtensions::SetLocalPositionY(go->transform(), y);
            } else {
                ScenicExtensions::SetLocalPositionX(go->transform(), x);
            }
        }
    };
    place(topEdge, 0, float(a), true);
    place(bottomEdge, 0, float(-a), true);
    place(leftEdge, float(-b), 0, false);
    place(rightEdge, float(b), 0, false);
    topEdge.radius = bottomEdge.radius = float(w * areaCellParticleEdge);
    leftEdge.radius = rightEdge.radius = float(h * areaCellParticleEdge);
    topEdge.maxParticles = bottomEdge.maxParticles = w * maxParticlesPerLength;
    leftEdge.maxParticles = rightEdge.maxParticles = h * maxParticlesPerLength;
}
