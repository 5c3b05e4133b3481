/*
 * Several small screen pieces, each driven by its own engine calls. The puzzle camera is fitted in
 * Start, and again from the header's Update only while its debug flag is set. The highlight frame
 * works in two steps: Awake fills the edge and particle references, then setArea positions and
 * sizes whatever those references hold, passing over empty ones. Both ways of finding an icon
 * picture by path go through LoadSprite, and one check is handed to SharedSpritesHolder during
 * static initialization.
 */
#include "collapse/board/presentation/BoardPresentation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "battle/abilities/AbilityDataManager.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleEffect.h"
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
    // The canvas must be found before the fit below, which measures the rectangle against it.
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
        // The rectangle is measured from the top of the screen and the viewport from the bottom,
        // hence the subtraction: on a screen 2000 high, a yMax of 1980 gives 0.01. Without a
        // rectangle y stays 0.
        y = (height - screen.yMax()) / height;
    }
    const Engine::Rect safe = SetCanvasBounds::GetSafeArea();
    // With an inset, y is used as measured, unclamped at both ends. Without one, a measured 0.05
    // becomes 0.012 at the default MaxCamY.
    if (safe.y <= 0) {
        y = std::clamp(y, 0.0f, MaxCamY);
    }
    const float r = SetCanvasBounds::ScaleRatioFromAspect();
    camera->rect = {0, y, 1, DefaultCameraHeight * r};
    // Viewport height and orthographic size take the same factor, so it cancels out and a cell
    // keeps its size in pixels whatever the aspect; scaling only one of them would resize the
    // gems.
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
    // The variable exists only so that its initializer makes this call; its value is not read.
    SharedSpritesHolder::SetGemModifierIconCheck([](Engine::GameObject* prefab) {
        return prefab && prefab->GetComponent<PZGameGemModifierIcon>() != nullptr;
    });
    return true;
}();
} // namespace

// A null sprite is passed on to the image, unlike in the overload below, which then leaves the old
// picture.
void PZGameGemModifierIcon::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* image = modifierIcon.Get()) {
        image->SetSprite(std::move(sprite));
    }
}

void PZGameGemModifierIcon::SetSprite(const AbilityData* ability) {
    if (!ability || ability->MoveCardIconTexture().empty()) {
        return;
    }
    // Both image and sprite are checked before anything changes, so a failed load neither shows
    // the image nor replaces its picture.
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
    // A source that is set replaces the resources entirely: when it returns null, the resources
    // are not tried.
    return spriteSource ? spriteSource(path) : OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(path);
}

void EditorBoard::SetText(const std::string& str) { Engine::Clipboard::SetText(str); }

std::string EditorBoard::GetText() const { return Engine::Clipboard::GetText(); }

void VFX_GemHighlightArea::Awake() {
    // Pointers to the members, so the loop can fill them in; the names below must keep the same
    // order.
    const std::pair<Engine::Ref<Engine::GameObject>*, Engine::Ref<Engine::ParticleEffect>*> edges[] = {
        {&topEdge, &topParticle}, {&bottomEdge, &bottomParticle}, {&leftEdge, &leftParticle}, {&rightEdge, &rightParticle}};
    const char* names[] = {"TopEdge", "BottomEdge", "LeftEdge", "RightEdge"};
    for (std::size_t i = 0; i < std::size(edges); ++i) {
        auto& [edge, particle] = edges[i];
        if (!edge->Get()) {
            Engine::GameObject* made = Engine::GameObject::Create(names[i], transform());
            // The frame's sides glow along their length: each emits from an edge line.
            made->AddComponent<Engine::ParticleEffect>()->shape.shapeType = Engine::ParticleEffect::ShapeModule::Shape::SingleSidedEdge;
            *edge = made;
        }
        *particle = edge->Get()->GetComponent<Engine::ParticleEffect>();
    }
}

void VFX_GemHighlightArea::setArea(int w, int h) {
    // Half the frame's height, rounded to a whole unit: 3 rows of 40 give 60, so the edges sit at
    // 60 and -60.
    const long a = std::lround(double(h * areaCellDist) * 0.5);
    const long b = std::lround(double(w * areaCellDist) * 0.5);
    const auto place = [](Engine::GameObject* edge, float x, float y, bool horizontal) {
        if (!edge) {
            return;
        }
        if (horizontal) {
            ScenicExtensions::SetLocalPositionY(edge->transform(), y);
        } else {
            ScenicExtensions::SetLocalPositionX(edge->transform(), x);
        }
    };
    place(topEdge.Get(), 0, float(a), true);
    place(bottomEdge.Get(), 0, float(-a), true);
    place(leftEdge.Get(), float(-b), 0, false);
    place(rightEdge.Get(), float(b), 0, false);
    const auto size = [](Engine::ParticleEffect* system, int cells, int radiusPerCell, int budgetPerCell) {
        if (system) {
            system->shape.radius = float(cells * radiusPerCell);
            system->maxParticles = cells * budgetPerCell;
        }
    };
    // Top and bottom run along the columns, left and right along the rows. With the defaults, 3
    // columns give a radius of 75 and a budget of 90 particles.
    size(topParticle.Get(), w, areaCellParticleEdge, maxParticlesPerLength);
    size(bottomParticle.Get(), w, areaCellParticleEdge, maxParticlesPerLength);
    size(leftParticle.Get(), h, areaCellParticleEdge, maxParticlesPerLength);
    size(rightParticle.Get(), h, areaCellParticleEdge, maxParticlesPerLength);
}
