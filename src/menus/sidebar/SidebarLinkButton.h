// A side-bar button bound to one row of the side-bar links table: its icon, its label or the
// countdown to the end of its window, the advert timer that starts at the first frame the button
// is visible, and the tap, which a plain link hands to the deep-link manager.
#pragma once
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"

class SidebarLinkData;

class SidebarLinkButton : public Engine::Behaviour {
public:
    // A row whose window ends sooner than this is not bound.
    static constexpr int kBindMarginSeconds = 30;

    Engine::Ref<Engine::GameObject> ButtonParent;
    Engine::Ref<Engine::TextLabel> label;
    Engine::Ref<Engine::Image> offerImage;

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

    // Hands the row's link to the deep-link manager.
    void OpenUriLink();
    // The tap: a contract offer opens its buy screen, a video plays, an offer opens the store's
    // offers, any other row follows its link.
    void OnClickBtn();

private:
    void SetLabel(const std::string& text);
};
