// Marks the component that draws the tutorial over the screens. A modal popup that switches off
// every other raycaster leaves the raycasters of a marked object on, so the tutorial stays
// touchable over it.
#pragma once

class TutorialOverlayMarker {
public:
    virtual ~TutorialOverlayMarker() = default;
};
