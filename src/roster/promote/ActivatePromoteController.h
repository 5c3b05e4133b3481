// The entry through which the game opens an activation or a promotion of one superstar: Promote
// goes to the promote popup, every other mode to the activate and promote screen
// "frontEnd_activatePromote". The saved notice that reopens one later is ActivatePromoteNoticeNode.
#pragma once
#include <optional>
#include <string>
#include <string_view>

class ActivatePromoteController {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_activatePromote";
    static constexpr const char* WRESTLER_ID = "wrestlerID";
    static constexpr const char* MODE = "mode";

    enum class Mode { Activate = 0, Promote = 1, PosterActivate = 2, View = 3 };

    // Raises the screen for the mode; true when a screen was queued, so whoever waits for it to
    // close knows whether it ever comes.
    static bool Show(Mode mode, const std::string& wrestlerID);

    static const char* ModeName(Mode mode);
    // The mode of a member name, case ignored.
    static std::optional<Mode> ParseMode(std::string_view name);
};
