// Small builders for the code-built layouts of screens and popups: rectangles, labels, buttons
// and a screen's own canvas. Templates are made with them inside Resources::RegisterTemplate
// builders; references between parts are plain Ref fields, redirected when a copy is made.
#pragma once
#include <memory>
#include <string>

#include "engine/util/Math.h"

namespace Engine {
class ScrollRect;
class Sprite;
class Button;
class Object;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class UITweenController;
namespace RGlyph {
class OrvRichGlyphLabel;
}

namespace ScreenLayout {

// A rectangle of the given size under parent, placed by its centre relative to the parent's.
Engine::GameObject* Box(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                        Engine::Vector2 size);
// A rectangle that fills its parent.
Engine::GameObject* Fill(const std::string& name, Engine::Transform* parent);
Engine::Image* Paint(Engine::GameObject* go, Engine::Color color, const std::string& spriteName = {});
// A label that fills its object.
Engine::TextLabel* Label(Engine::GameObject* go, const std::string& text, int fontSize = 40);
// An empty label on a box of its own, for text filled in later.
Engine::TextLabel* BlankText(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                             Engine::Vector2 size, int fontSize);
// Lets a label's text shrink down to minSize (from the size it was made with) when it does not
// fit its box at that size, wrapping it over the lines the box has room for.
void ShrinkToFit(Engine::TextLabel* label, int minSize);
// A named stand-in picture of one colour, drawn in that colour.
std::shared_ptr<Engine::Sprite> ColourSprite(const std::string& name, Engine::Color color);
// An image that shows nothing until its art is loaded into it.
Engine::Image* ArtImage(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                        Engine::Vector2 size);
// A painted button with a label over it.
Engine::Button* MakeButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                           Engine::Vector2 size, const std::string& label,
                           Engine::TextLabel** labelOut = nullptr);
// A label localised by its key when it starts, so a reloaded game shows the new language.
RGlyph::OrvRichGlyphLabel* KeyLabel(Engine::GameObject* go, const std::string& key, float fontSize);
// A painted button with a key label whose click calls method on target.
Engine::Button* KeyButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                          Engine::Vector2 size, const std::string& key, Engine::Object* target,
                          const char* method);
// The root of a screen: a full-screen overlay canvas scaled from 1080 x 1920, with hit testing,
// fitted to the device (SetCanvasBounds, its first child "SafeArea" anchored to the safe area).
Engine::GameObject* ScreenRoot(const std::string& name, int sortingOrder = 0);
// A full-screen overlay canvas scaled from 1080 x 1920, without hit testing, under parent. It is
// made inactive, so that its parts are wired before they wake.
Engine::GameObject* OverlayRoot(const std::string& name, Engine::Transform* parent, int sortingOrder);
// A view that clips a grid of cells and scrolls it up and down (clamped): the view takes drags
// on its gaps too, and the grid, width wide, grows downwards from the view's top. Returns the
// scroll view, whose content is the grid.
Engine::ScrollRect* VerticalScrollGrid(Engine::GameObject* view, float width, Engine::Vector2 cellSize,
                                       Engine::Vector2 spacing);
// A short fade of part's alpha, played by the group it returns (which takes no input lock): a
// show fades in from 0, a hide fades out to 0 and, with switchOff, switches the part off at the
// end. The group's object is made under holderParent.
UITweenController* Fade(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name,
                        bool show, float duration, bool switchOff);
// A scale of part from one size to another, played by the group it returns (which takes no
// input lock). The group's object is made under holderParent.
UITweenController* Scale(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name,
                         float from, float to, float duration);

} // namespace ScreenLayout
