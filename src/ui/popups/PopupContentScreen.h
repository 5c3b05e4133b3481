// The screen base of framed popups: the frame chosen by the theme is attached when the screen is
// pushed, its content moved in, the title set, and the frame's tweens become the screen's intro
// and outro. BaseUIScreen is a plain screen with no behaviour of its own.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/popups/PopupFrameController.h"
#include "ui/screens/UIScreen.h"

class PopupContentScreen : public UIScreen {
public:
    Engine::Ref<Engine::GameObject> frameRoot;
    Engine::Ref<Engine::GameObject> contentRoot;
    bool showCloseButton = false;
    bool useTopTitle = false;
    bool showMissionsButton = false;
    PopupFrameController::Theme theme = PopupFrameController::Theme::Gantrek;
    bool isWarning = false;
    bool isFeud = false;
    bool useFrameTweens = true;
    float bottomSpace = 0;
    std::string titleString;
    float titleWidth = 290;
    bool allowLowerCasing = false;
    Engine::Ref<PopupFrameController> popupFrame;
    bool isFocused = false;
    // Which of the top bar's main currency counters ShowMainCurrencyCounters last asked for.
    bool isShowingCurrencyCounterSC = false;
    bool isShowingCurrencyCounterHC = false;
    // Currencies whose counter bars wait for the frame; made when it is attached.
    std::optional<std::vector<std::string>> createResourceBarsOnPush;

    // Makes one counter bar of the currency under the grid (the counter bars belong to the front
    // end's menus, which fill this in); unset, no bar is made.
    static inline std::function<Engine::GameObject*(Engine::Transform* grid, const std::string& currencyID)>
        MakeResourceBar;
    // The object holding the top bar's soft (false) or hard (true) currency counter, or nullptr
    // when there is no top bar or no such counter (the top bar belongs to the front end's menus,
    // which fill this in).
    static inline std::function<Engine::GameObject*(bool hardCurrency)> TopBarCurrencyCounter;

    void Setup() override {}
    void PostPush() override;
    void OnFocus() override;
    void OnLosingFocus(Callback callback) override;

    void PlayFocusLostTween();
    void PlayOnFocusTween();
    void SetTitle(const std::string& newTitle, bool asWarning, float newWidth, bool forceUpperCasing);
    void UpdateWarning(bool asWarning);
    void SetContentOff();
    // Flexible content: the frame takes the content's height (applied when the frame is attached,
    // when it is not yet).
    void SetFlexContent(bool isFlex);
    void SetFlexContentOn() { SetFlexContent(true); }
    // Shows the currency's counter bar in the frame, once.
    void CreateResourceBar(const std::string& currencyID);
    bool HasResourceBar(const std::string& currencyID) const;
    // Copies of the top bar's soft and/or hard currency counters over the darkened background,
    // each following the counter it copies; earlier copies go.
    void ShowMainCurrencyCounters(bool showSC, bool showHC);
    void RefreshMainCurrencyCounters() {}

private:
    // The frame's layout is settled once the frame has everything of its first frame.
    Engine::Routine RebuildFrameLayoutAtEndOfFrame();
    std::optional<bool> flexContent_;
    std::vector<std::pair<std::string, Engine::Ref<Engine::GameObject>>> resourceBars_;
};

class BaseUIScreen : public UIScreen {
public:
    void Setup() override {}
};
