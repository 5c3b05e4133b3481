// The shared frame of the modal popups: a darkened background that closes the popup when tapped,
// the visible frame with its title bars, close button and edge, and the show, hide and focus
// animations. It is attached to popup screens when they are pushed and to popups that are not
// screens (the simple popups) through a second creation operation.
#pragma once
#include <functional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class LayoutElement;
class TextLabel;
class Transform;
} // namespace Engine
class MatchRectSize;
class UIScreen;
class UITweenController;

class PopupFrameController : public Engine::Behaviour {
public:
    enum class Theme { Gantrek = 0, Neon = 1, Activate = 2, Feuds = 3 };
    using Action = std::function<void()>;

    Engine::Ref<Engine::GameObject> backgroundPanel;
    // The frame's thin outline and its form open at the top; this class does not switch them
    // (a popup that wants the open top does).
    Engine::Ref<Engine::GameObject> thinFrame;
    Engine::Ref<Engine::GameObject> thinFrame_OpenTop;
    Engine::Ref<Engine::GameObject> framePanel;
    // Holder of the popup's currency counter bars, and the template of one bar (the front end's
    // menus make the bars, see PopupContentScreen::MakeResourceBar).
    Engine::Ref<Engine::Transform> resourceBarGrid;
    Engine::Ref<Engine::GameObject> resourceBarPrefab;
    Engine::Ref<Engine::LayoutElement> bottomSpacer;
    Engine::Ref<Engine::GameObject> contentRoot;
    // The content holder's layout element, and the frame panel's follower of the holder's size
    // (on while the content is flexible).
    Engine::Ref<Engine::LayoutElement> contentLayout;
    Engine::Ref<MatchRectSize> panelSizer;
    Engine::Ref<Engine::GameObject> warningBG;
    Engine::Ref<Engine::GameObject> bottomBar;
    Engine::Ref<Engine::GameObject> topBar;
    Engine::Ref<Engine::GameObject> topBarSpacer;
    Engine::Ref<Engine::Image> edge;
    Engine::Color defaultEdgeColor = Engine::Color::white();
    Engine::Color warningEdgeColor{1.0f, 0.3f, 0.3f, 1.0f};
    Engine::Color feudEdgeColor{0.6f, 0.3f, 1.0f, 1.0f};
    Engine::Ref<Engine::TextLabel> val_Title;
    Engine::Ref<Engine::TextLabel> val_TopTitle;
    Engine::Ref<Engine::Button> buttonCloseAlt;
    Engine::Ref<Engine::Button> buttonYes;
    Engine::Ref<Engine::Button> buttonNo;
    Engine::Ref<Engine::Button> buttonOK;
    Engine::Ref<Engine::Button> buttonPurchase;
    Engine::Ref<Engine::Button> buttonClose;
    Engine::Ref<Engine::Button> buttonMissions;
    // The missions shortcut's badge; not used by this class.
    Engine::Ref<Engine::GameObject> stackSpawnerMissions;
    Engine::Ref<Engine::TextLabel> okText;
    Engine::Ref<Engine::TextLabel> purchaseText;
    Engine::Ref<Engine::TextLabel> val_purchaseCost;
    Engine::Ref<Engine::Image> currencyIcon;
    Engine::Ref<Engine::GameObject> purchaseCostGO; // not used by this class
    bool hideDetailsIfShort = false;                // not used by this class
    Engine::Ref<Engine::GameObject> offsetFrameTarget;
    Engine::Ref<UITweenController> showPopupTween;
    Engine::Ref<UITweenController> hidePopupTween;
    // Other hides, played by some popups of their own.
    Engine::Ref<UITweenController> shrinkHidePopupTween;
    Engine::Ref<UITweenController> popHide;
    Engine::Ref<UITweenController> focusLostTween;
    Engine::Ref<UITweenController> onFocusTween;
    Engine::Ref<UITweenController> hideCloseButtonsTween;
    Engine::Ref<UITweenController> offsetFrameTween;
    Action onClickYes, onClickNo, onClickOK, onClickPurchase, onClickClose;
    Engine::Ref<Engine::Button> backgroundCloseButton;
    bool DisableBackgroundClose = false;
    bool showCloseButton = false;
    bool useTopTitle = false;
    float lastKnownContentHeight = 0;

    // Wires the frame's own buttons to its handlers.
    void Awake() override;

    static std::string GetThemePrefabName(Theme theme);
    // Attaches a frame to a popup screen: the frame already under frameRoot, else one made from
    // the registered template; nullptr when there is none.
    static PopupFrameController* CreatePopupScreenFrame(UIScreen* screen, Engine::GameObject* frameRoot,
                                                        Engine::GameObject* contentRoot,
                                                        const std::string& title, bool showCloseButton,
                                                        bool showMissionsButton, bool useTopTitle,
                                                        const std::string& prefabName, float titleWidth,
                                                        bool forceUpperCasing);
    // Attaches a frame to content that is not a screen; the caller wires its own actions.
    static PopupFrameController* CreatePopupFrame(Engine::GameObject* frameRoot,
                                                  Engine::GameObject* contentRoot, const std::string& title,
                                                  bool showCloseButton, bool showMissionButton,
                                                  bool useTopTitle, const std::string& prefabName,
                                                  Engine::GameObject* prefab, float titleWidth,
                                                  bool forceUpperCasing);

    void ChangeTitleText(const std::string& title, bool forceUpperCasing);
    // Flexible: the holder's minimum height becomes 0, the content is laid out in it and the frame
    // takes its height. Otherwise the minimum is the holder's current height.
    void SetFlexContent(bool isFlex);
    void SetBottomSpacing(float space);
    void UpdateWarning(bool asWarning);
    void PopulateOkButton(const std::string& buttontext);
    // The purchase button's text, cost and currency icon; the button is scaled by
    // overrideScaleFactor on x and y.
    void PopulatePurchaseButton(const std::string& buttonText, const std::string& itemCost,
                                const std::string& currencySpritePath, float overrideScaleFactor);

    void OnClickYes() { Run(onClickYes); }
    void OnClickNo() { Run(onClickNo); }
    void OnClickOK() { Run(onClickOK); }
    void OnClickPurchase() { Run(onClickPurchase); }
    void OnClickClose() { Run(onClickClose); }
    void OnClickBackGround() {
        if (!DisableBackgroundClose) {
            Run(onClickClose);
        }
    }
    // The missions shortcut: the bottom menu's locked-menu notice while the missions are locked,
    // else the home opens them.
    void OnClickMissions();
    void HideCloseButton();
    void OffsetFrame(float offsetY);
    // The badge of the missions shortcut keeps its own count; nothing to follow here.
    void SubscribeMissionStack() {}
    void OnMissionStackCountChanged(int) {}

    // A new frame of another theme for a screen: the content waits under temporaryContentRoot
    // while the old frame goes, then moves into the new frame, which shows. None has a caller yet.
    static PopupFrameController*
    ChangeScreenFrameTheme(Theme newTheme, UIScreen* uiScreen, Engine::GameObject* temporaryContentRoot,
                           Engine::GameObject* curContentRoot, Engine::GameObject* curFrameRoot,
                           const std::string& title, bool showCloseButton, bool showMissionsButton,
                           bool useTopTitle, bool forceUpperCasing);
    // The same for content that is not a screen; the title is upper-cased.
    static PopupFrameController* ChangeFrameTheme(Theme newTheme, Engine::GameObject* temporaryContentRoot,
                                                  Engine::GameObject* curContentRoot,
                                                  Engine::GameObject* curFrameRoot, const std::string& title,
                                                  bool showCloseButton, bool showMissionsButton,
                                                  bool useTopTitle);

    // What the missions shortcut asks of the front end's menus (filled by the game): whether there
    // is a bottom menu, whether its missions menu is locked, the locked-menu notice, and opening the
    // missions from the home.
    struct MissionsShortcut {
        std::function<bool()> hasBottomMenu;
        std::function<bool()> isLocked;
        std::function<void()> showLockedNotice;
        std::function<void()> openMissions;
    };
    static inline MissionsShortcut missionsShortcut;

private:
    static void Run(const Action& action) {
        if (action) {
            Action copy = action; // the action may replace itself
            copy();
        }
    }
};
