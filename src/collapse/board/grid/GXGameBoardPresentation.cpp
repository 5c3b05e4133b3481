// The level board's presentation: the click catcher behind the board, the one-time pre-render of
// its background into a texture, and the delayed destroy of effect copies.
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/OrvUtils.h"
#include "engine/components/Camera.h"
#include "engine/components/CameraDrawSettings.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace GXProto {

// The shared goals are set before the base Awake runs, so anything it does already finds them.
// Without a holder, goals keeps what it had. The click catcher starts hidden with an empty
// callback.
void GXGameBoard::Awake() {
    if (SharedSpritesHolderGX::HasInstance()) {
        goals.Share(SharedSpritesHolderGX::Instance()->defaultGoals);
    }
    PZGameBoard::Awake();
    EnableBackgroundClickDetector(false, nullptr, 0.75f);
}

// Each call replaces the callback, so passing nullptr clears it. With no detector the call returns
// early and the callback is not stored. The alpha is applied when hiding too.
void GXGameBoard::EnableBackgroundClickDetector(bool enable, std::function<void()> clickedCallback, float alpha) {
    if (!backgroundClickDetector) {
        return;
    }
    backgroundClickDetector->gameObject()->SetActive(enable);
    Engine::Color c = backgroundClickDetector->color();
    c.a = alpha;
    backgroundClickDetector->SetColor(c);
    backgroundClickedCallback = std::move(clickedCallback);
}

// The test is needed because calling an empty std::function throws, and Awake leaves an empty one
// here.
void GXGameBoard::OnBackgroundClick() {
    if (backgroundClickedCallback) {
        backgroundClickedCallback();
    }
}

// Swaps the live background for the pre-rendered one or back. Each side is tested alone, since
// CreateShadowTexture may already have destroyed the live one.
void GXGameBoard::EnablePrerenderedBG(bool enable) {
    if (backgroundParent) {
        backgroundParent->SetActive(!enable);
    }
    if (preRenderedBackground) {
        preRenderedBackground->gameObject()->SetActive(enable);
    }
}

void GXGameBoard::EnableBoardMask(bool enable) {
    if (boardMask) {
        boardMask->SetEnabled(enable);
    }
    if (boardMaskImage) {
        boardMaskImage->SetEnabled(enable);
    }
}

// CreateShadowTexture calls this with true before its draw and with false after it; the two calls
// must stay paired.
void GXGameBoard::HideGridCellsForShadowPrerender(bool hide) {
    for (const auto& cell : gridCells) {
        if (cell) {
            cell->HideGridCellsForShadowPrerender(hide);
        }
    }
}

// Sizes the texture to the object's rect, rounded up so that no edge is cut: 100.2 by 50 gives 101
// by 50. Null when the object is missing or has no RectTransform.
std::shared_ptr<Engine::RenderTexture> GXGameBoard::CreateRenderTexture(Engine::GameObject* obj) {
    auto* rect = obj ? dynamic_cast<Engine::RectTransform*>(obj->transform()) : nullptr;
    if (!rect) {
        return nullptr;
    }
    const Engine::Rect r = rect->rect();
    auto texture = std::make_shared<Engine::RenderTexture>(int(std::ceil(r.width)), int(std::ceil(r.height)));
    texture->depthBits = 32;
    using Layout = Engine::RenderTexture::PixelLayout;
    texture->layout = Engine::RenderTexture::DeviceDraws(Layout::ARGB32) ? Layout::ARGB32 : Layout::Default;
    texture->neverSaved = true;
    return texture;
}

// Finds its holder by name, so a second call for the same object reuses the holder, its camera and
// its settings instead of adding more. An object named Board gets BoardGUIPrerenderCamera.
Engine::Camera* GXGameBoard::CreateGUIPrerenderCamera(Engine::GameObject* obj, int prerenderLayer,
                                                      std::shared_ptr<Engine::RenderTexture> targetTexture) {
    if (!obj) {
        return nullptr;
    }
    const std::string name = obj->name + "GUIPrerenderCamera";
    Engine::GameObject* holder = Engine::GameObject::Find(name);
    if (!holder) {
        holder = Engine::GameObject::Create(name);
    }
    Engine::Camera* camera = holder->GetComponent<Engine::Camera>();
    if (!camera) {
        camera = holder->AddComponent<Engine::Camera>();
    }
    Engine::CameraDrawSettings* drawing = holder->GetComponent<Engine::CameraDrawSettings>();
    if (!drawing) {
        drawing = holder->AddComponent<Engine::CameraDrawSettings>();
    }
    drawing->clearColor = {0, 0, 0, 0};
    // Stays off until CreateShadowTexture has hidden what must not be drawn.
    camera->SetEnabled(false);
    // A target already on the camera wins, then the texture passed in, then a new one sized to
    // obj.
    if (!camera->targetTexture) {
        camera->targetTexture = targetTexture ? targetTexture : CreateRenderTexture(obj);
    }
    drawing->drawsDepthPicture = false;
    drawing->drawPath = Engine::CameraDrawSettings::DrawPath::Forward;
    // Without the layer (-1) the shift takes its low five bits: the camera sees layer 31.
    camera->cullingMask = int(1u << (unsigned(prerenderLayer) & 31u));
    drawing->clearWith = Engine::CameraDrawSettings::ClearWith::ClearColor;
    camera->orthographic = true;
    camera->orthographicSize = 3;
    return camera;
}

// Draws the background once through a temporary camera, over two frame waits. Everything hidden or
// rescaled before the first wait must be put back after the second.
Engine::Routine GXGameBoard::CreateShadowTexture() {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!driver) {
        co_return;
    }
    Engine::GameObject* obj = driver->gameObject();
    Engine::CanvasScaler* scaler = obj->GetComponent<Engine::CanvasScaler>();
    ScaleGameBoardForThinScreens* thin = obj->GetComponent<ScaleGameBoardForThinScreens>();
    // The level scene puts the thin-screen scaler on the board's own object, beneath the canvas.
    if (!thin) {
        thin = GetComponent<ScaleGameBoardForThinScreens>();
    }
    // Both scalers are undone for the draw, so the canvas is drawn at its original scale; the end
    // of the routine brings them back.
    if (scaler) {
        scaler->SetEnabled(false);
    }
    if (thin) {
        thin->RestoreOriginalScale();
    }
    Engine::Canvas* canvas = obj->GetComponent<Engine::Canvas>();
    const int layer = Engine::LayerMask::NameToLayer(PRERENDER_LAYER);
    Engine::Camera* camera = nullptr;
    if (canvas) {
        camera = CreateGUIPrerenderCamera(obj, layer, maskRenderTexture);
    }
    if (camera) {
        // The camera can be destroyed during the waits, so after them it is reached only through
        // this reference, tested each time.
        Engine::Ref<Engine::Camera> cameraRef(camera);
        // The camera's mask holds a single layer, so the background has to move there to be drawn.
        // Only Image graphics take the pre-render material; other graphics keep theirs.
        if (backgroundParent) {
            OrvCore::OrvUtils::SetLayerRecursive(backgroundParent.Get(), layer);
            if (!preRenderBGMaterial.empty()) {
                for (Engine::Graphic* g : backgroundParent->GetComponentsInChildren<Engine::Graphic>()) {
                    if (dynamic_cast<Engine::Image*>(g)) {
                        g->material = preRenderBGMaterial;
                    }
                }
            }
        }
        // Skips empty references. A game object is switched directly, a component through the
        // object it sits on.
        const auto show = [](auto& ref, bool on) {
            if (ref) {
                if constexpr (std::is_same_v<std::decay_t<decltype(ref)>, Engine::Ref<Engine::GameObject>>) {
                    ref->SetActive(on);
                } else {
                    ref->gameObject()->SetActive(on);
                }
            }
        };
        show(edgeParent, false);
        show(preRenderedBackground, false);
        show(preRenderedShadow, false);
        show(overlayTileParent, false);
        EnableBoardMask(false);
        HideGridCellsForShadowPrerender(true);
        camera->SetEnabled(true);
        // The canvas's own camera is noted before it is replaced, so that it can be given back
        // after the draw.
        Engine::Ref<Engine::Camera> noted(canvas->worldCamera());
        canvas->SetWorldCamera(camera);
        // Gives the changed canvas and the hidden objects a frame to take effect before the draw.
        co_await Engine::NextFrame{};
        if (cameraRef) {
            Engine::DrawCamera(*cameraRef);
        }
        co_await Engine::NextFrame{};
        canvas->SetWorldCamera(noted.Get());
        if (cameraRef) {
            cameraRef->SetEnabled(false);
        }
        show(edgeParent, true);
        // The live background is given up only when there is a pre-rendered one to show in its
        // place.
        if (preRenderedBackground && backgroundParent) {
            Engine::Object::Destroy(backgroundParent.Get());
            preRenderedBackground->gameObject()->SetActive(true);
        }
        show(preRenderedShadow, true);
        show(overlayTileParent, true);
        EnableBoardMask(true);
        HideGridCellsForShadowPrerender(false);
        // The texture is detached before the holder goes, so the camera no longer refers to it.
        if (cameraRef) {
            cameraRef->targetTexture = nullptr;
            Engine::Object::Destroy(cameraRef->gameObject());
        }
    }
    // Reached with or without a camera, so the scale changes are undone on both paths.
    if (scaler) {
        scaler->SetEnabled(true);
    }
    if (thin) {
        thin->FixScale();
    }
}

// The reference is taken by value, so the routine keeps its own across the wait. The object may be
// destroyed by others meanwhile, hence the test.
Engine::Routine GXGameBoard::DelayedDestroy(Engine::Ref<Engine::GameObject> obj, float timer) {
    co_await Engine::WaitForSeconds{timer};
    if (obj) {
        Engine::Object::Destroy(obj.Get());
    }
}

} // namespace GXProto
