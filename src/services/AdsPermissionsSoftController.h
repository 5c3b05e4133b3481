// The soft ads-permission prompt: the game's own popup, shown before the platform's tracking
// dialog, that explains why the game asks.
#pragma once
#include <functional>

class AdsPermissionsSoftController {
public:
    static constexpr const char* kScreenShortName = "frontEnd_ads_permissions_popup";

    // Queues the popup; upgrade selects the wording for a player who answered an older version.
    // False (nothing queued) when the screen stack or the popup's screen is not there.
    static bool OpenAdsPermissionsSoftPopup(bool upgrade, std::function<void()> callback);
};
