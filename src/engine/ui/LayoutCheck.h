// What a screen's layout shows wrong, measured from the rectangles the canvases lay out: controls
// drawn over one another, texts that do not fit their labels, and images drawn in the white a
// picture without a colour stands in with. Read at the moment a screen picture is taken, so that
// a test can hold every picture of a run to it.
//
// - A shown control is a button, toggle, slider, input field or scroll view that is active, has
//   something drawn under it (group alpha above 0), lies at least partly on the screen inside its
//   masks and the viewports of the scroll views that hold it (it counts by that part), and can be
//   reached by a tap at some point of it (its centre and the centres of its
//   quarters): the first graphic a tap there meets is the control's own or one it lies on, not a
//   blocker or another control drawn over it. A control wholly under another one is not shown.
// - Two shown controls overlap when neither holds the other, neither spans the whole screen (a
//   "tap anywhere" backdrop), and their visible rectangles share more than kOverlapSlack pixels
//   along both axes.
// - A label is cut when its laid-out text is wider or taller than its rectangle, lines were left
//   out or marked "…", a word was broken because it did not fit a line, or the text lies partly
//   outside the screen or its masks, or when a picture or panel (drawn at least kOpaque, not the
//   label's own background nor a part of the label) is drawn over some of its text. A text that
//   a scroll view has scrolled partly out of its viewport is not cut by that: only its part in
//   view must fit (the viewport's edges across the way it scrolls still cut, as a mask's do).
// - A white stand-in is a drawn image whose picture has no colour of its own, shown white. A
//   blank is a drawn image with no picture at all, shown as a white rectangle at least 8 pixels
//   each way.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Math.h"

namespace Engine {

class Canvas;

namespace LayoutCheck {

// Pixels two rectangles may share, or a text may stand out of its box, without counting.
constexpr float kOverlapSlack = 2.0f;
// How opaque a picture or panel drawn over a text must be to hide it.
constexpr float kOpaque = 0.9f;

struct Report {
    int controls = 0;
    // Each overlapping pair by the controls' labels (the first text under each, else its name).
    std::vector<std::pair<std::string, std::string>> overlaps;
    // The text of each cut label, once per label.
    std::vector<std::string> cut;
    int white = 0;
    // The names of the objects drawn as white stand-ins (for people fixing them).
    std::vector<std::string> whiteNames;
    // Images with no picture at all drawn as white rectangles of an art's size (a rule or thin
    // marker does not count), by their objects' paths from the root.
    std::vector<std::string> blank;
};

// The given root canvases, drawn in that order (later ones over earlier ones).
Report Check(const std::vector<const Canvas*>& roots);
// Every enabled root canvas, in the order a screen picture draws them.
Report CheckScreen();

// Whether the two screen rectangles share more than kOverlapSlack pixels along both axes.
bool Overlapping(const Rect& a, const Rect& b);

} // namespace LayoutCheck

} // namespace Engine
