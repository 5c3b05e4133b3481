/*
 * Stands in for drawing: a camera's picture is the list of label texts it sees, kept with one
 * colour, and no pixels are rendered. Once WatchRenderTargets has subscribed to the current
 * runtime, its render stage runs DrawCamera for each active and enabled camera, which fills the
 * camera's target and then passes that picture through the object's image steps. Separately, one
 * process-wide active target is what Texture2D copies from. WritePng turns a texture's size and
 * single colour into a real image file.
 */
#include "engine/components/RenderTexture.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/components/Camera.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/util/Log.h"

namespace Engine {

namespace {
// The shared pointer keeps the active target alive until another, or null, is set.
std::shared_ptr<RenderTexture>& Active() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}

struct RenderTargetStage {
    Runtime* runtime = nullptr;
    void Step() {
        for (Camera* camera : Camera::allCameras()) {
            if (camera->isActiveAndEnabled()) {
                DrawCamera(*camera);
            }
        }
    }
};
// Weak, so the stage dies with its runtime's event and lock() then fails. An owning pointer would
// leave a stale runtime address here, and a new runtime at that address would go unsubscribed.
std::weak_ptr<RenderTargetStage> gStage;

// Highest byte first, as PNG requires: 13 becomes 00 00 00 0D.
void PutU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(char((v >> shift) & 0xFF));
    }
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, uint32_t(data.size()));
    // The checksum covers type and data, while the length before them counts the data alone.
    std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t Channel(float v) {
    const float clamped = v < 0 ? 0 : v > 1 ? 1 : v;
    return uint8_t(clamped * 255.0f + 0.5f);
}
} // namespace

std::shared_ptr<RenderTexture> RenderTexture::active() {
    return Active();
}
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
    Active() = std::move(target);
}

int Texture2D::mipLevelCount() const {
    if (!mipmaps) {
        return 1;
    }
    int levels = 1;
    // Halves the longer side down to 1, rounding down: 256 x 64 has 9 levels, and a side of 5 has
    // 3 (5, 2, 1).
    for (int side = std::max(width, height); side > 1; side /= 2) {
        ++levels;
    }
    return levels;
}

void Texture2D::FillLevel(int level, Color fill) {
    if (level < 0 || level >= mipLevelCount()) {
        return;
    }
    // Levels skipped over become white: filling level 2 first adds 0 and 1 as white, yet leaves
    // the texture's own colour alone.
    if (levelColors_.size() <= std::size_t(level)) {
        levelColors_.resize(std::size_t(level) + 1, Color::white());
    }
    levelColors_[std::size_t(level)] = fill;
    if (level == 0) {
        color = fill;
        colorGiven = true;
    }
}

Color Texture2D::levelColor(int level) const {
    return level >= 0 && std::size_t(level) < levelColors_.size() ? levelColors_[std::size_t(level)]
                                                                  : Color::white();
}

// With no active target it returns false and changes nothing; the size is never copied.
bool Texture2D::CopyFromActiveTarget() {
    const std::shared_ptr<RenderTexture> source = RenderTexture::active();
    if (!source) {
        return false;
    }
    content = source->content;
    color = source->color;
    return true;
}

void RenderToTarget(Camera& camera) {
    RenderTexture* target = camera.targetTexture.get();
    if (!target) {
        return;
    }
    target->content.clear();
    for (TextLabel3D* label : FindObjectsOfType<TextLabel3D>(false)) {
        if (!label->enabled() || !camera.SeesLayer(label->gameObject()->layer)) {
            continue;
        }
        const Vector3 view = camera.WorldToViewportPoint(label->transform()->position());
        // Only the label's position is tested, edges included, so text reaching into view from a
        // point outside is not recorded.
        if (view.x < 0 || view.x > 1 || view.y < 0 || view.y > 1 || view.z < camera.nearClipPlane ||
            view.z > camera.farClipPlane) {
            continue;
        }
        target->content.push_back(label->text);
    }
    // Counts passes, even those that saw no label.
    ++target->renderCount;
}

void DrawCamera(Camera& camera) {
    RenderToTarget(camera);
    ++camera.framesDrawn;
    // Taken after the target is filled, so the steps see this frame's texts. Without a target the
    // first step receives null.
    std::shared_ptr<RenderTexture> picture = camera.targetTexture;
    for (CameraImageStep* step : camera.gameObject()->GetComponents<CameraImageStep>()) {
        // A step that is not a Behaviour has no enabled flag and always runs.
        const auto* behaviour = dynamic_cast<const Behaviour*>(step);
        if (behaviour && !behaviour->enabled()) {
            continue;
        }
        picture = step->OnRenderImage(picture);
    }
    camera.shownImage = std::move(picture);
}

void WatchRenderTargets() {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        return;
    }
    // Repeated calls for one runtime must not subscribe twice, or each camera would be drawn twice
    // a frame.
    if (auto stage = gStage.lock(); stage && stage->runtime == rt) {
        return;
    }
    // The runtime's stage event owns it, so it ends with its runtime.
    auto stage = std::make_shared<RenderTargetStage>();
    stage->runtime = rt;
    rt->renderStage().Subscribe([stage] { stage->Step(); });
    gStage = stage;
}

bool WritePng(const Texture& texture, const std::string& path) {
    if (texture.width <= 0 || texture.height <= 0) {
        Debug::LogError("Cannot write " + path + ": texture " + texture.name + " has no size");
        return false;
    }
    const std::size_t w = std::size_t(texture.width), h = std::size_t(texture.height);
    const char pixel[4] = {char(Channel(texture.color.r)), char(Channel(texture.color.g)),
                           char(Channel(texture.color.b)), char(Channel(texture.color.a))};
    std::string raw;
    // Each row is a filter byte plus four bytes per pixel: 2 x 2 takes 18 bytes.
    raw.reserve((w * 4 + 1) * h);
    for (std::size_t y = 0; y < h; ++y) {
        raw.push_back(0); // no filter
        for (std::size_t x = 0; x < w; ++x) {
            raw.append(pixel, 4);
        }
    }
    // The worst-case size; compress2 overwrites it with the real one, to which the buffer is then
    // cut.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), Z_BEST_SPEED) != Z_OK) {
        Debug::LogError("Cannot write " + path + ": compression failed");
        return false;
    }
    packed.resize(packedSize);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32(header, uint32_t(w));
    PutU32(header, uint32_t(h));
    // The explicit length keeps the zero bytes, which would otherwise end the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});

    std::error_code error;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        // A failure here is not checked, since opening the file then fails and is reported below.
        std::filesystem::create_directories(file.parent_path(), error);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), std::streamsize(png.size()));
    // Closing flushes, so the test after it also catches a failed last write.
    out.close();
    if (!out) {
        Debug::LogError("Cannot write " + path);
        return false;
    }
    return true;
}

} // namespace Engine
