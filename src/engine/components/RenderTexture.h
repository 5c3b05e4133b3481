// Pictures a camera draws into, as data. What a camera "sees" is recorded instead of pixels: the
// texts of the 3D text labels in its view, so that a picture of lettering can be checked for its
// words. Copying the active render target into a texture copies that record; a texture can be
// written out as a PNG of its size filled with its colour (a debugging aid).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/components/Render.h"
#include "engine/objects/Component.h"

namespace Engine {

class Camera;

enum class TextureFormat { RGB24 = 3, RGBA32 = 4 };

class RenderTexture : public Texture {
public:
    RenderTexture(int w, int h) {
        width = w;
        height = h;
    }
    // How many frames a camera drew into it.
    int renderCount = 0;
    // Bits of its depth buffer (0: none).
    int depthBits = 0;
    // The pixel layout asked for; Default is whatever the device picks.
    enum class PixelLayout { Default = 0, ARGB32 = 1 };
    PixelLayout layout = PixelLayout::Default;
    // A texture made at run time for one use, never written out with the scene.
    bool neverSaved = false;
    // Whether the device can draw into a texture of that layout; headless, every layout is drawable.
    static bool DeviceDraws(PixelLayout) { return true; }

    // The picture GPU copies read from; none by default.
    static std::shared_ptr<RenderTexture> active();
    static void SetActive(std::shared_ptr<RenderTexture> target);
};

// A texture code fills by copying from the active render target.
class Texture2D : public Texture {
public:
    Texture2D(int w, int h, TextureFormat textureFormat, bool withMipmaps)
        : format(textureFormat), mipmaps(withMipmaps) {
        width = w;
        height = h;
    }
    TextureFormat format;
    bool mipmaps;
    // Takes the active render target's record (and colour); false, unchanged, without one.
    bool CopyFromActiveTarget();

    // The levels of the picture: 1 without mipmaps, else down to 1 x 1, halving the larger side.
    int mipLevelCount() const;
    // Fills a whole level with one colour (each level's pixels are kept as that colour); a level
    // past the chain is ignored. Level 0 is the picture's own colour.
    void FillLevel(int level, Color fill);
    // The colour a level was filled with; white for one never filled or past the chain.
    Color levelColor(int level) const;
    // Hands the filled levels over for drawing; counted, as there is nothing to draw headless.
    void Commit() { ++commits_; }
    int commits() const { return commits_; }

private:
    std::vector<Color> levelColors_;
    int commits_ = 0;
};

// Text drawn in the world at its object's position.
class TextLabel3D : public Behaviour {
public:
    std::string text;
};

// Lays the text of the label on its object along a circular arc of the given angle.
class ArcTextLayout : public Behaviour {
public:
    float arcAngle = 0.0f;
};

// What a camera with a target texture draws each frame (in the render stage, while it is enabled
// on an active object): the texts of the enabled labels on active objects whose layer it sees and
// that lie in its view, in hierarchy order. Called by the frame; tests may call it for one camera.
void RenderToTarget(Camera& camera);
// Draws the camera once: into its target when it has one, then through the enabled image steps
// on its object; the result becomes its shownImage. The render stage calls it for each enabled
// camera; a camera that does not draw by itself is drawn through it on request.
void DrawCamera(Camera& camera);
// Makes the current runtime's render stage draw the cameras into their targets (cameras call it
// when enabled).
void WatchRenderTargets();

// Writes the texture as a PNG of its width and height filled with its colour; false (logged)
// when it has no size or the file cannot be written. Missing folders are made.
bool WritePng(const Texture& texture, const std::string& path);

} // namespace Engine
