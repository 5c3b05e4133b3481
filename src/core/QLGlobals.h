// Global faction flags set while a create or join request is on its way.
#pragma once

class QLGlobals {
public:
    // The faction name that stands for no faction.
    static constexpr const char* NO_ALLIANCE_NAME = "No-Alliance";
    static inline bool CREATING_ALLIANCE = false;
    static inline bool JOINING_ALLIANCE = false;
    static void ResetData() {}
};
