// What the feature gates read of the player's segmentation (the gates the server turned on or,
// with a "!" prefix, off for this player). The segmentation lives above core/; the game's
// composition root (src/game/) implements this.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace OrvCore {

class FeatureGateSegmentation {
public:
    virtual ~FeatureGateSegmentation() = default;
    // Whether the segmentation has arrived.
    virtual bool IsReady() = 0;
    // Whether its list holds exactly this text.
    virtual bool IsFeatureActive(std::string_view name) = 0;
    // Its list of gate names, in order.
    virtual const std::vector<std::string>& FeatureGates() = 0;
};

// The game's segmentation, defined by the composition root.
FeatureGateSegmentation& GetFeatureGateSegmentation();

} // namespace OrvCore
