// The popups a failed server request leads to: the server-error message whose retry executes the
// identical request again, and the unauthorized prompt (also in its multiple-devices form) that
// leaves the player to reload the game or quit. One shows at a time; both go through the simple
// popups at their own priorities.
//
// A scene-placed singleton under the persistent root; main thread only.
#pragma once
#include <memory>
#include <string>

#include "core/Singleton.h"
#include "server/bus/DisconnectPrompt.h"
#include "ui/popups/SimplePopupController.h"

namespace OrvCore {
class RJServerOp;
}

// The message bus reaches the indicator in use as its disconnect prompt.
class KQDisconnectIndicator : public OrvCore::Singleton<KQDisconnectIndicator>, public OrvCore::DisconnectPrompt {
public:
    // Shows the server-error message for a failed request; a 401 shows the unauthorized prompt
    // instead. retryCallBack runs when the player presses retry.
    void Show(const std::shared_ptr<OrvCore::RJServerOp>& inRetryServerOp,
              OrvCore::PopupButtonCallback retryCallBack) override;
    void ShowUnauthorized(bool multipleDevices);
    // A popup that vanished without a button press no longer counts as showing.
    bool IsShowing() override;
    // Both this indicator and the popup controller exist.
    bool CanBeShown() override { return CanBeShownNow(); }
    static bool CanBeShownNow();
    // Closes the popup on screen while one of this indicator's shows.
    void Hide() override;
    void OnPressReload();
    void OnPressQuit();

    // The status's standard name without blanks ("InternalServerError"), or its digits.
    static std::string StatusName(int status);

    void Awake() override;
    void OnDestroy() override;
    // Keeps tutorial blockers off the popup's buttons while one shows.
    void Update() override;

private:
    bool isShowing = false;
};
