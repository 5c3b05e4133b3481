// The scene loader: the name of the scene most recently requested.
#pragma once
#include <string>

class OrvSceneManager {
public:
    // Until the loader requests scenes itself, the active scene stands in.
    static std::string CurrentLevelName();
    static std::string PrevLevelName() { return prevLevelName; }

private:
    static inline std::string currentLevelName;
    static inline std::string prevLevelName;
};
