// Pictures of the UI for people to look at: a canvas rendered to a PNG file of the screen's size.
// Images are filled rectangles in their displayed colour with their sprite's name, raw images the
// same with their texture's name, texts are drawn in their rectangles (DejaVu Sans); inactive
// objects, disabled graphics, hidden mask graphics and faded-out groups are left out, and masks
// clip what they hold.
#pragma once
#include <string>

namespace Engine {

class Canvas;

namespace ScreenCapture {
// One root canvas (with the canvases nested in it). False, with a logged error, when it cannot
// be written.
bool CaptureCanvas(const Canvas* canvas, const std::string& path);
// Every enabled root canvas, back to front: camera and world canvases by camera depth and
// sorting order, then overlay canvases by sorting order.
bool CaptureScreenshot(const std::string& path);
} // namespace ScreenCapture

} // namespace Engine
