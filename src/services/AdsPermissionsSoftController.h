// The soft ads-permission prompt: the game's own popup, shown before the platform's tracking
// dialog, that explains why the game asks. Accepting asks the platform (through the attribution
// manager) and closes once it has answered; declining closes at once. Each step is reported.
#pragma once
#include <functional>

#include "ui/screens/UIScreen.h"

class AdsPermissionsSoftController : public UIScreen {
public:
    static constexpr const char* kScreenShortName = "frontEnd_ads_permissions_popup";
    static constexpr const char* infoUpgrade = "upgrade";
    static constexpr const char* infoCallback = "callback";

    // Queues the popup; upgrade selects the wording for a player who answered an older version.
    // False (nothing queued) when the screen stack or the popup's screen is not there.
    static bool OpenAdsPermissionsSoftPopup(bool upgrade, std::function<void()> callback);
    static void RegisterTemplate();

    // The "upgrade" value: kept, not used by the prompt.
    bool updata = false;
    std::function<void()> callback;
    // From the accept tap until the platform has answered.
    bool waitingOnAdust = false;

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Update() override;
    void OnTapAccept();
    void OnTapReject();

private:
    // Runs the callback once, then closes.
    void Finish();
};
