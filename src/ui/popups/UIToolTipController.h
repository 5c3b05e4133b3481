// One speech-bubble tool tip at a time beside a point on screen: a localised text (optionally
// followed by a live countdown), or a small content layout copied from a template. The bubble's
// tail points at the target; its side is the caller's choice or is worked out from where the
// target lies on the screen. A tip closes by a tap on its close area, the back key, a time-out or
// a call from code. A scene-placed singleton; main thread only.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "engine/util/DateTime.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/screens/UIScreen.h"

class UITweenController;

// A content layout shown in a tool tip fills itself from the tip's parameters.
class UIToolTipScreen {
public:
    virtual ~UIToolTipScreen() = default;
    virtual void Populate(UIScreen::InfoPtr info) = 0;
};

class UIToolTipController : public OrvCore::Singleton<UIToolTipController> {
public:
    // The side the tail is on, towards the target.
    enum class TailDirection {
        Left = 0,  // bubble to the right of the target
        Right = 1, // bubble to the left
        Up = 2,    // bubble below
        Down = 3,  // bubble above
        AutoLeftRight = 4,
        AutoUpDown = 5,
        Auto = 6,
        HiddenUp = 7,   // no tail; laid over a content area, growing downwards
        HiddenDown = 8, // no tail; laid over the area, growing upwards
    };

    // Made by callers and shared with the controller, which writes a resolved automatic direction
    // (and, for the hidden kinds, the content's size) back into it.
    struct Config {
        TailDirection tailDirection = TailDirection::Down;
        int fixedWidth = -1;  // below 1: the layout sizes the text
        int fixedHeight = -1; // below 1: the layout sizes the text
        float timeout = 0;    // seconds; 0 = never
        float maxWidth = -1;  // -1: the controller's default
        Engine::Ref<Engine::Image> flickerFrame;
        bool closeCollider = true;
        Engine::Ref<Engine::RectTransform> hiddenContent;
        Engine::Ref<Engine::RectTransform> hiddenMask;
    };
    using ConfigPtr = std::shared_ptr<Config>;

    // Where the bubble sits: its pivot and its anchored position from the tip's root.
    struct Placement {
        Engine::Vector2 pivot;
        Engine::Vector2 anchoredPosition;
    };

    // --- layout references --------------------------------------------------------------------
    Engine::Ref<UITweenController> showTween;
    Engine::Ref<UITweenController> hideTween;
    Engine::Ref<UITweenController> showFadeTween;
    Engine::Ref<UITweenController> hideFadeTween;
    Engine::Ref<Engine::Transform> root;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> text;
    Engine::Ref<Engine::RectTransform> body;
    Engine::Ref<Engine::RectTransform> tailTransform;
    Engine::Ref<Engine::Button> buttonClose;
    Engine::Ref<Engine::CanvasGroup> blockCanvas;

    // --- state --------------------------------------------------------------------------------
    bool playShowTweens = false;
    bool playHideTweens = false;
    std::optional<Engine::DateTime> endTime;
    std::string textOrigin;
    std::function<void()> actionClose;
    float defaultMaxWidth = 250;
    bool isHidden = false;
    ConfigPtr currentConfig;
    TailDirection _TailDirection = TailDirection::Down;
    Engine::Ref<Engine::GameObject> screen;
    float timeoutRemain = 0;

    // --- showing ------------------------------------------------------------------------------
    // A text tip at the target object; end starts a countdown after the text (none clears it).
    void Show(Engine::GameObject* targetObject, const ConfigPtr& config, const std::string& text,
              float maxWidth = -1, std::optional<Engine::DateTime> end = std::nullopt);
    // A text tip at a world position (a countdown already set stays).
    void Show(Engine::Vector3 targetPosition, const ConfigPtr& config, const std::string& text,
              float maxWidth = -1);
    // Content tips, from a registry short name or a template. Their width is the content's: the
    // maxWidth argument has no effect.
    void Show(Engine::GameObject* targetObject, const ConfigPtr& config, const std::string& templateName,
              UIScreen::InfoPtr info, float maxWidth = -1);
    void Show(Engine::Vector3 targetPosition, const ConfigPtr& config, const std::string& templateName,
              UIScreen::InfoPtr info, float maxWidth = -1);
    void Show(Engine::GameObject* targetObject, const ConfigPtr& config,
              const Engine::GameObject* contentTemplate, UIScreen::InfoPtr info, float maxWidth = -1,
              std::function<void()> onActionClose = nullptr);
    void Show(Engine::Vector3 targetPosition, const ConfigPtr& config,
              const Engine::GameObject* contentTemplate, UIScreen::InfoPtr info, float maxWidth = -1,
              bool ignorePadding = false, std::function<void()> onActionClose = nullptr);
    // A copy of the config's hidden content becomes the content, laid over its hidden mask.
    static void ShowHidden(const ConfigPtr& config);

    // --- closing and queries ------------------------------------------------------------------
    void OnClickClose();
    void CloseIfOpen();
    bool IsActive() const;
    bool IsActiveNotClosing() const;
    TailDirection tailDirection() const { return _TailDirection; }
    // Turns the tail towards the side (the automatic and hidden kinds leave it as it is).
    void SetTailDirection(TailDirection direction);
    Engine::GameObject* Screen() const { return screen.Get(); }
    void SetTargetAndConfig(Engine::Vector3 targetPosition, const ConfigPtr& config);
    // Recomputes the bubble's pivot on the next frame, once the layout has run. A tip that follows
    // a moving target starts one every frame; each ends after its frame.
    void StartPivotUpdate();
    // Puts the tip away at once: its scale back, its body destroyed, its close action run.
    void Cleanup() { CleanUp(); }
    // Copies the group's first (colour) and second (alpha) tween onto the target and plays both.
    static void CopyAndPlayTweenController(const UITweenController* source, Engine::GameObject* target);

    // --- the placement rules (pure) -------------------------------------------------------------
    // An automatic direction resolved from the root's screen point (pixels, origin bottom-left),
    // the camera's pixel size and the root's world position; other directions come back as given.
    static TailDirection ResolveDirection(TailDirection direction, Engine::Vector2 screenPoint,
                                          float pixelWidth, float pixelHeight, Engine::Vector3 worldPosition);
    // The tail's turn about the screen axis, in degrees; none for the automatic and hidden kinds.
    static std::optional<float> TailAngle(TailDirection direction);
    // Where a bubble with a tail sits: one tail width off the target on the side away from the
    // tail, slid along with the target's place on the screen, the tail kept inside the margins.
    static Placement PlaceBubble(TailDirection direction, Engine::Rect bodyRect, Engine::RectOffset margins,
                                 Engine::Vector2 currentPivot, Engine::Vector2 currentAnchored,
                                 Engine::Vector2 tailSize, Engine::Vector2 rootScreenPoint, float pixelWidth,
                                 float pixelHeight, Engine::Vector2 rootLocal, float screenWidth,
                                 float screenHeight);

    void Update() override;

private:
    void ShowText(Engine::Vector3 targetPosition, const ConfigPtr& config, const std::string& text,
                  float maxWidth);
    void BeginShow();
    void UpdatePivot();
    Engine::Routine PivotRoutine();
    void CleanUp();
    UITweenController* HideAnimation() const;
    Engine::HorizontalOrVerticalLayoutGroup* BodyLayout() const;
    void SetBodyPadding(int margin);
    void SetWrapWidth(float width);
    void AddBackCall();
    void RemoveBackCall();
    // The root's point on the screen and the size of the screen it is on.
    Engine::Vector2 RootScreenPoint() const;
    Engine::Vector2 PixelSize() const;

    // Counts shows, so that the end of a hide started before the latest show leaves that tip up.
    int shows_ = 0;
    // A content tip's content is filling itself; a close it asks for meanwhile refuses the tip.
    bool populating_ = false;
    bool refused_ = false;
};
