// What the layout system keeps on each rectangle between passes (engine-internal): what it found
// among the object's components, and when the rectangle's subtree last changed compared with when
// each step of a pass last ran on it, so that a frame's pass only visits what changed.
#pragma once
#include <cstdint>
#include <vector>

namespace Engine {
class Behaviour;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class RectTransform;
} // namespace Engine

namespace Engine::detail {

// A new stamp, later than every earlier one.
std::uint64_t NextLayoutStamp();

// A rectangle took a new position, pivot or scale. The group that places it puts it back (or
// places it by its new pivot and scale) at the next pass, as a full pass would; nothing is marked
// when no group places it, or when the running pass is the one placing it.
void MarkPlacementChanged(RectTransform* rect);

struct LayoutNode {
    // A new rectangle counts as changed: every pass visits it once.
    LayoutNode() {
        std::uint64_t now = NextLayoutStamp();
        for (auto& c : changedAt) {
            c = now;
        }
    }

    // One component that takes part in layout, with its liveness when it was looked at.
    struct Part {
        const Behaviour* behaviour = nullptr; // nullptr: a plain component, live with its object
        bool live = false;
    };
    bool inspected = false;
    std::uint64_t checkedInPass = 0;         // the pass that last confirmed the record
    std::vector<int> componentIds;           // every component of the object, in order
    std::vector<Part> parts;                 // the layout components among them
    std::vector<ILayoutElement*> elements;   // live
    // How each live element reports its sizes, in the order of elements: the common kinds are
    // read without a virtual call each.
    enum class Kind : unsigned char { Other, Element, Text };
    std::vector<Kind> kinds;
    std::vector<ILayoutElement*> calculators; // live elements whose calculation steps do work
    std::vector<ILayoutController*> controllers; // live, self controllers first
    std::vector<const ILayoutIgnorer*> ignorers; // live
    bool anyGroup = false;                   // a group, live or not
    bool liveGroup = false;

    // Change stamps, per step of a pass: the latest change in this rectangle's subtree that the step
    // has to see, and when the step last ran here.
    std::uint64_t changedAt[4];
    std::uint64_t ranAt[4] = {0, 0, 0, 0};
};

} // namespace Engine::detail
