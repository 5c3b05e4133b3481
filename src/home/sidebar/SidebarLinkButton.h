// A side-bar button bound to one row of the side-bar links table: its icon, its label or the
// countdown to the end of its window, the advert timer that starts at the first frame the button
// is visible, and the tap, which a plain link hands to the deep-link manager.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/QFAdsPlacementType.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/util/DateTime.h"
#include "home/sidebar/SidebarButton.h"

class SidebarLinkData;
class UITweenController;

class SidebarLinkButton : public SidebarButton {
public:
    // A row whose window ends sooner than this is not bound.
    static constexpr int kBindMarginSeconds = 30;

    Engine::Ref<Engine::Image> offerImage;
    Engine::Ref<Engine::GameObject> basicSparkleFX;
    Engine::Ref<UITweenController> ShowButtonTween;
    Engine::Ref<UITweenController> HideButtonTween;
    // Switched on when the show tween ends (not for a video still cooling down).
    std::vector<Engine::Ref<Engine::GameObject>> cashEffectRoots;

    SidebarLinkData* data = nullptr;
    bool isDataSet = false;
    std::optional<Engine::DateTime> expirationTime;
    bool shouldShowButton = false;
    bool isButtonShown = false;
    bool advertTimerExpired = false;
    int advertTimer = 0;
    int advertTimerDuration = 0;
    std::optional<Engine::DateTime> advertTimerEnd;
    int location = 0;
    bool analytics_sent = false;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    // Binds the row for the location, unless it ends within the margin; null unbinds.
    void Populate(SidebarLinkData* newData, int location);
    // Once per frame, by the owning side bar: visibility, expiry and the countdown, the advert
    // timer. The server clock is read once by the caller.
    void Tick(Engine::DateTime now);
    void ResetAdvertTimer() {
        advertTimerExpired = false;
        advertTimerEnd.reset();
    }
    void PreventButtonShow() { shouldShowButton = false; }
    void ForceDataReset() { isDataSet = false; }

    // Shows the root and slides it in; resets the timer and slides it out, switching it off at the end.
    void DoShowTween();
    void DoCloseTween();
    // Run by the owner: the sparkle after a delay, unless the button is a video cooling down.
    Engine::Routine ActivateSparkleWithDelay(float seconds);
    // The bound row's offer id, or empty.
    std::string GetOfferID() const;
    // Home for the two home columns, Map for the campaign's, else Invalid.
    QFAdsPlacementType GetAdvertPlacementType() const;
    // A video row while the video reward has a cooldown.
    bool IsCooldownVideo() const;
    // The bound row's offer reports its proposal for the button's place.
    void SendOfferTracking(int where, int action, const std::string& context);
    // Interactable as asked; dimmed to half unless fullAlpha.
    void EnableButton(bool enable, bool fullAlpha);

    // Hands the row's link to the deep-link manager.
    void OpenUriLink();
    // The tap: a contract offer opens its buy screen, a video plays, an offer opens the store's
    // offers, any other row follows its link.
    void OnClickBtn();

private:
    void SetLabel(const std::string& text);
    void ShowEffectCash();
    // The video row's states each frame: the cooldown countdown, the ready art, the load.
    void TickVideo();
};
