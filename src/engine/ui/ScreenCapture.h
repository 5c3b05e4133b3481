// Pictures of the UI for people to look at: a canvas rendered to a PNG file of the screen's size.
// Images are filled rectangles in their displayed colour times the colour their picture mostly
// shows (the pictures have no pixels here), raw images in their displayed colour, texts are drawn
// in their rectangles (DejaVu Sans); nothing the player would not see is written on them (no
// sprite or texture names). Inactive objects, disabled graphics, hidden mask graphics and
// faded-out groups are left out, and masks clip what they hold.
#pragma once
#include <string>
#include <vector>

namespace Engine {

class Canvas;
class Camera;

namespace ScreenCapture {
// The camera that shows the 3D world in screenshots, or none (the pictures show the UI only).
// Its enabled mesh renderers are drawn under the canvases as flat-shaded triangles, far to
// near, in their vertex colours (else their material's colour).
void SetWorldCamera(const Camera* camera);
// One root canvas (with the canvases nested in it). False, with a logged error, when it cannot
// be written. textsDrawn, when given, receives the text of every label the picture shows, in
// drawing order, as shown (without markup): a label wholly outside the screen or its masks'
// visible area shows nothing and is not listed; one cut by an edge is.
bool CaptureCanvas(const Canvas* canvas, const std::string& path,
                   std::vector<std::string>* textsDrawn = nullptr);
// The world through the world camera when it is set and enabled, then every enabled root
// canvas, back to front: camera and world canvases by camera depth and
// sorting order, then overlay canvases by sorting order.
bool CaptureScreenshot(const std::string& path, std::vector<std::string>* textsDrawn = nullptr);
// The enabled root canvases in the order a screenshot draws them, back to front.
std::vector<const Canvas*> RootCanvasesInDrawingOrder();
} // namespace ScreenCapture

} // namespace Engine
