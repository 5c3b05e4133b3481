/*
 * Stateless helpers over engine objects. The overloaded pairs each share one implementation: the
 * short form of FindCameraForLayer gathers the engine's cameras, and the short form of
 * FixImageAspect takes the image's current sprite, before handing over to the full form.
 */
#include "core/OrvUtils.h"

#include "core/GameHost.h"
#include "core/ScenicExtensions.h"
#include "engine/util/Format.h"
#include "engine/objects/Transform.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace OrvCore {

void OrvUtils::SetLayerRecursive(Engine::GameObject* obj, int l) {
    if (obj) {
        obj->ForEachInHierarchy([l](Engine::GameObject& go) { go.layer = l; });
    }
}

Engine::Camera* OrvUtils::FindCameraForLayer(int layer) {
    std::vector<Engine::Object*> cameras;
    for (Engine::Camera* c : Engine::Camera::allCameras()) {
        cameras.push_back(c);
    }
    return FindCameraForLayer(layer, &cameras);
}

Engine::Camera* OrvUtils::FindCameraForLayer(int layer, const std::vector<Engine::Object*>* cameras) {
    if (!cameras) {
        return nullptr;
    }
    // The double modulo keeps the bit within 0 to 31 for negative layers too: -1 gives (-1 + 32) %
    // 32 = 31, and 33 gives 1. A shift by a negative count or by 32 would be undefined.
    unsigned bit = unsigned(((layer % 32) + 32) % 32);
    for (Engine::Object* entry : *cameras) {
        auto* camera = dynamic_cast<Engine::Camera*>(entry);
        if (camera && (unsigned(camera->cullingMask) & (1u << bit)) != 0) {
            return camera;
        }
    }
    return nullptr;
}

bool OrvUtils::GetWebFileSize(const std::string& url, int& size) {
    size = 0;
    std::optional<std::string> length = Engine::Http::HeadContentLength(url);
    int parsed = 0;
    if (!length || !Engine::TryParseInt(*length, parsed)) {
        return false;
    }
    size = parsed;
    GetGameHost().ReportStartupTime("GET_WEB_SIZE : " + url, false, LoadTimerReportType::Initial);
    return true;
}

Engine::Vector3 OrvUtils::GetScale(const Engine::Transform* t) {
    Engine::Vector3 scale = Engine::Vector3::one();
    for (; t; t = t->parent()) {
        scale = Engine::Vector3::Scale(scale, t->localScale());
    }
    return scale;
}

void OrvUtils::FixImageAspect(Engine::Image* image, const std::shared_ptr<Engine::Sprite>& sprite,
                              Engine::Rect rect, std::optional<bool> spriteFitToWidth) {
    // The aspect below divides by the sprite's height, so a height of zero or less leaves the
    // image as it is.
    if (!image || !sprite || sprite->rect.height <= 0) {
        return;
    }
    float aspect = sprite->rect.width / sprite->rect.height;
    bool fitToWidth = spriteFitToWidth ? *spriteFitToWidth : aspect >= 1.0f;
    // A 200 by 100 sprite has aspect 2. In a 100 by 100 rect, fitting the width gives 100 by 50,
    // while fitting the height gives 200 by 100, wider than the rect.
    Engine::Vector2 size = fitToWidth ? Engine::Vector2(rect.width, rect.width / aspect)
                                      : Engine::Vector2(aspect * rect.height, rect.height);
    RectTransformExtensions::SetSize(image->rectTransform(), size);
}

void OrvUtils::FixImageAspect(Engine::Image* image, Engine::Rect rect, std::optional<bool> spriteFitToWidth) {
    if (image) {
        FixImageAspect(image, image->sprite(), rect, spriteFitToWidth);
    }
}

} // namespace OrvCore
