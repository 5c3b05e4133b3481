// Routine chores: render layers, cameras, scales, and the size of a web file.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace OrvCore {

class OrvUtils {
public:
    // The layer of obj and of every descendant, depth first, children in order.
    static void SetLayerRecursive(Engine::GameObject* obj, int l);
    // The first active camera whose culling mask sees the layer (bit layer mod 32), or nullptr.
    static Engine::Camera* FindCameraForLayer(int layer);
    // The first entry that is a camera seeing the layer; entries that are no cameras are skipped.
    static Engine::Camera* FindCameraForLayer(int layer, const std::vector<Engine::Object*>* cameras);
    // Sends a HEAD request and waits for it: true with size set from a "Content-Length" that reads
    // as a 32-bit integer, else false with size 0.
    static bool GetWebFileSize(const std::string& url, int& size);
    // The product of the local scales of t and all its ancestors.
    static Engine::Vector3 GetScale(const Engine::Transform* t);
    // Sizes the image to show the sprite at its own aspect inside rect, around the image's pivot:
    // fitted to the width when spriteFitToWidth says so, or, without a preference, when the
    // sprite is landscape or square; else fitted to the height.
    static void FixImageAspect(Engine::Image* image, const std::shared_ptr<Engine::Sprite>& sprite,
                               Engine::Rect rect, std::optional<bool> spriteFitToWidth);
    static void FixImageAspect(Engine::Image* image, Engine::Rect rect, std::optional<bool> spriteFitToWidth);
};

} // namespace OrvCore

// A text annotation; nothing reads it.
struct DescriptionAttribute {
    std::string Text;
};
