// The tutorial's on-screen layer: shows the displayed step in one of four popup layouts (a panel
// with the header, the text and the speaker's portrait), and decides which taps advance it: a
// full-screen tap catcher for dialog steps, which darkens what is under the popup and shows the
// continue area, the step's targets otherwise. Made from its template by the scene's
// TutorialPopupLoader (or built in place where there is none) and reached through
// TutorialPanel::Current.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/platform/Bundle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "engine/util/Math.h"
#include "tutorial/presentation/TutorialChevron.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"

class CharacterData;
class PZGameGridCell;
class TutorialState;

class TutorialPanel : public Engine::Behaviour {
public:
    enum class PopupType { Reguler_Left = 0, Reguler_Right = 1, Big_Left = 2, Big_Right = 3 };
    // The catcher's button label, so that a script can tap it.
    static constexpr const char* kTapCatcherLabel = "Tap to continue";
    static constexpr float kTapToContinueSeconds = 10.0f;
    static constexpr const char* kSkipLabel = "Skip";

    static constexpr const char* kTemplatePath = "UI/Tutorial/TutorialPanel";
    static constexpr const char* kPopUpSound = "UI_Tutorial_PopUp";
    // The loader's panel when the scene has a loader; else builds the panel under parent (once;
    // later calls return the same panel).
    static TutorialPanel* GetController(Engine::Transform* parent = nullptr);
    static TutorialPanel* Current();
    // The step on show, read only: the controller keeps it.
    static TutorialState* mDisplayedState();
    // Builds the panel's object tree, the template's too; Bind readies a live one.
    static TutorialPanel* Build(Engine::Transform* parent);
    static void RegisterTemplate();
    // Binds the catcher's and the skip button's clicks to this panel and makes it the current one.
    void Bind();
    void OnDestroy() override;
    // False until the panel's first frame; the controller wakes no step on it before.
    bool IsReady = false;
    // The first frame: the tap delegate, the render layers, the chevron hidden, the first layout.
    void Start() override;
    // Render layers of the targets the hands are put on, looked up once.
    int mLayerWrestlerInBattle = 0, mLayerGacha = -1, mLayerCylinderMap = -1, mLayerCity = -1;
    // The panel's own canvas: its camera and pixel size place and turn the hands.
    Engine::Canvas* TUTORIAL_CANVAS() const { return mCanvas.Get(); }
    Engine::Ref<Engine::Canvas> mCanvas;

    // What a tap on an allowed object does; the panel's first frame sets it to OnClickAllowedButton.
    using RestrictedColliderClickDelegate = std::function<void()>;
    static inline RestrictedColliderClickDelegate restrictedColliderClickDelegate;
    static void OnClickAllowedButton();
    // A load handed to the panel keeps what it loaded in its record.
    struct LoadResourceCallbackParam {
        std::shared_ptr<Engine::Asset> loadedResource;
    };
    static void LoadResourceCallback(const std::shared_ptr<Engine::Asset>& loaded,
                                     LoadResourceCallbackParam& param);

    void DisplayState(TutorialState* state);
    void PassCurrentState(TutorialState* state);
    // A tap on an object: advances the displayed step when the object is allowed.
    void OnEventEntered(Engine::GameObject* object);
    void OnClickFullScreenCollider();
    bool IsFullScreenColliderActive() const;
    // The skip button: a confirmation prompt, drawn above the panel, then SkipTutorial.
    void OnClickSkipTutorial();
    static constexpr int kSkipPromptSortingOrder = 201;
    // The prompt's canvas goes back to the order it had before the skip prompt raised it.
    void RestorePromptCanvas();
    Engine::Ref<Engine::Canvas> promptCanvas;
    int sortingOrderOrg = 0;
    // Tells the server, fetches the progress and the characters again, completes the first-run
    // blocks and goes on to the front end. Input stays locked while the requests are under way
    // and is given back on every way out.
    void SkipTutorial();

    void Update() override;

    // ---- pointers and arrows ----
    // How the hands move and turn: Classic turns to face the target, the others stay upright.
    enum class HandAnimationType { Classic = 0, TapEnhancedBottomToTop = 1, TapEnhancedTopToBottom = 2 };
    static constexpr const char* kFrontEndUICamera = "FrontEnd UI Tutorial Camera";
    static constexpr const char* kBattleUICamera = "UI TutorialCamera";
    static constexpr const char* kFrontEnd3DCamera = "MapCylinderCamera";
    static constexpr const char* kBattle3DCamera = "Puppet_Cam";
    static constexpr const char* kGachaCamera = "FrontEnd GachaCam";
    // The first active camera of that name for the scene; none outside the front end and battle.
    Engine::Camera* mUICam() const;
    Engine::Camera* m3DCam() const;
    Engine::Camera* mGachaCam() const;
    // False (and no hand) for a name that is no hand animation.
    bool SetHandAnimation(const std::string& name, int index);
    void SetHandPointerVisibility(int index);
    // The template hand hidden, the copies gone.
    void ResetPointers();
    // "x, y, z" (missing ones 0); false, keeping the offset, for a piece that is no number.
    bool SetTapObjectOffset(const std::string& text);
    // The step that ends the first-run tutorial shows the end-of-tutorial block with its picture.
    static constexpr const char* kEndOfTutorialStep = "PostMission_Congrats";
    static constexpr const char* kEndOfTutorialPicture = "UI/Tips/EndFTUE";
    void ShowEndOfTutorial();
    Engine::Ref<Engine::GameObject> EndOfFTUEBlock;
    Engine::Ref<Engine::Image> img_EndFTUE;
    // A step's tip beside the object, the localised text of the key, with the tutorial's look,
    // until it is closed.
    void ShowToolTip(Engine::GameObject* object, const std::string& textKey);
    std::shared_ptr<UIToolTipController::Config> tutorialToolTipConfig =
        std::make_shared<UIToolTipController::Config>();
    void ResetTapObjectOffset() { mTapObjectOffset = Engine::Vector3(); }
    void ResetForceObjects() { mTapForcedObject.Reset(); }
    // Waits for the named target, then lets only it take taps and points a hand at it; "name" or
    // "name, HandAnimation".
    Engine::Routine AttachTutorialObjectToTapTarget(std::string text);
    // Waits, looking every 0.05 s, for the superstar hub's trainer buff tiles, then shows an arrow
    // at each.
    Engine::Routine AttachTutorialObjectToBuffedItem(std::string text);
    // The object takes the step's taps; its button's next click drops that mark again.
    void AttachTutorialObjectForTapForcedObject(Engine::GameObject* object, const std::string& stepId);
    void ShowArrows(Engine::Vector3 position, Engine::GameObject* target, Engine::Vector2 offset);
    void HideArrows();
    // An arrow put on the object every kArrowPlacementSeconds, the first at once, kArrowPlacements
    // times (or until the arrows are hidden), then left where it is.
    Engine::Routine ArrowOnObject(Engine::Ref<Engine::GameObject> object);
    static constexpr int kArrowPlacements = 10;
    static constexpr float kArrowPlacementSeconds = 0.05f;
    // Where a hand in the panel's space points at the object, whatever camera draws it; none
    // while a camera the object's layer needs is missing.
    std::optional<Engine::Vector3> GetObjectPosition(Engine::GameObject* object, Engine::Vector3 offset,
                                                     const std::string& targetCamera) const;
    static Engine::GameObject* GetRootObject(Engine::GameObject* object);
    // The object itself when it has a button, else its nearest ancestor that draws nothing of
    // the UI or has a button.
    static Engine::GameObject* FindNonUIParent(Engine::GameObject* object);
    // Places and turns the hands on the displayed step's targets.
    void UpdatePointers();

    Engine::Ref<Engine::Transform> PointerObject;
    std::vector<Engine::Ref<Engine::Transform>> PointerObjects;
    HandAnimationType mHandAnimationType = HandAnimationType::Classic;
    Engine::Vector3 mTapObjectOffset{};
    Engine::Ref<Engine::GameObject> mTapForcedObject;
    std::vector<Engine::Ref<Engine::GameObject>> arrows;
    // The arrow's template, also hung on targets by simple indicators.
    Engine::Ref<Engine::GameObject> arrowPrefab;
    // The glow around the finger: shown after its first wait, once a hand is up.
    Engine::Ref<Engine::GameObject> FXIconFingerGlowObject;
    Engine::Ref<Engine::Animator> FXIconFingerGlow;
    float FXIconFingerGlowInitialWait = 0.5f;
    static constexpr const char* kFingerGlowState = "FX_TutorialPointerGlow";

    // ---- highlights ----
    // A live copy of the target over a lit background, above the darkening.
    void ShowHighlight(Engine::GameObject* target, TutorialState* state);
    // Every highlight entry lit: its own lookup, else the step's highlight targets; an entry whose
    // objects go away is looked up once a frame from then on and lit again when found.
    void AttachHighlightObjects(TutorialState* state);
    // A dialog step's arrows, one per object of each target entry (the highlight targets when the
    // entry finds none), with the step's offset.
    void AttachArrowObjects(const TutorialState& state);
    void HideHighlight();
    // At once without a delay, else after the step's delay of real time.
    void DarkenBackground(TutorialState* state);
    bool IsBackgroundDark() const { return backgroundDark; }
    std::vector<Engine::Ref<Engine::GameObject>> highlights;
    // The copies and their lit backgrounds go under HighlightParent, above the darkening.
    Engine::Ref<Engine::Transform> HighlightParent;
    Engine::Ref<Engine::GameObject> HighlightBackground;
    std::vector<Engine::Ref<Engine::GameObject>> highlightBackgrounds;
    // The darkening behind highlights fades in and out.
    Engine::Ref<Engine::GameObject> highlightFader;
    Engine::Ref<UITweenController> ShowFadeForHiglightTween, HideFadeForHiglightTween;

    // ---- the swipe hint ----
    Engine::Ref<TutorialChevron> chev;
    void SetChevronVisible(bool visible);
    bool IsChevronVisible() const;
    // Shown over the objects (nothing to show hides it).
    void ShowChevron(const std::vector<Engine::GameObject*>& objects, bool move1Way);
    void ShowChevronOnGridCells(const std::vector<PZGameGridCell*>& gridCells, bool onlyAllowTappingOnFirstGridCell);

    // ---- the popup layouts, one per PopupType (indexed by its value) ----
    std::array<Engine::Ref<Engine::Transform>, 4> PopupObjects;
    std::array<Engine::Ref<Engine::TextLabel>, 4> PopupTexts, PopupTextHeaders;
    std::array<Engine::Ref<Engine::Image>, 4> PopupBackgrounds;
    std::array<Engine::Ref<Engine::RawImage>, 4> CharacterTextures;
    std::array<Engine::Ref<Engine::Image>, 4> CharacterSpritesForLowEnd;
    std::array<Engine::Ref<UITweenController>, 4> ShowPopupTweens, HidePopupTweens;
    // The layout of mPopupType.
    Engine::Ref<Engine::Transform> mCurrentPopupObject;
    Engine::Ref<Engine::TextLabel> mCurrentPopupText, mCurrentPopupTextHeader;
    Engine::Ref<Engine::Image> mCurrentPopupBackground;
    Engine::Ref<Engine::RawImage> mCurrentCharacterTexture;
    // The continue area and the darkening, shown with a dialog step.
    Engine::Ref<Engine::GameObject> DialogContinueButtonRoot, fullScreenFader;
    // The hint that shows once a dialog step has waited kTapToContinueSeconds for its tap.
    Engine::Ref<UITweenController> ShowTapToContinueTween;
    Engine::RoutineHandle tapToContinueCo;
    // Sounds when a step with text opens its popup.
    std::shared_ptr<Engine::AudioClip> popUpSound;
    // The portrait last loaded and its path.
    std::shared_ptr<Engine::Sprite> loadedPortraitSprite;
    std::string loadedPortraitFilename;
    void SetPopupComponents();
    // The portrait into the layout's portrait image: the character row's big portrait when one is
    // given, else the step's ActorTexture.
    void ProcessTutorial2dPortrait(const TutorialState& state, const CharacterData* character);
    // The same with the first character row of the step's speaking group; nothing without one.
    void ProcessTutorial2dPortrait(const TutorialState& state);

    PopupType mPopupType = PopupType::Reguler_Left;
    bool isTutorialPanelOpen = false;
    bool deactivateFullScreenCollider = false;
    // Whether the tap-to-continue hint has been played since its routine last started.
    bool tapToContinueShown = false;
    std::string shownText;
    Engine::Ref<Engine::GameObject> FullScreenCollider;
    // The current layout's body text.
    Engine::Ref<Engine::TextLabel> popupText;
    Engine::Ref<Engine::GameObject> skipButtonRoot;
    Engine::Ref<UITweenController> ShowSkipTweens, HideSkipTweens;

private:
    // A copy of arrowPrefab on the panel's layer, listed in arrows; none without the template.
    Engine::GameObject* CreateArrow();
    // The current popup at the displayed step's position, and the continue area under it.
    void PlacePopup();
    float popupPosY_ = 0;
    Engine::Routine RelightHighlights(std::vector<Engine::Ref<Engine::GameObject>> shown, std::string text,
                                      TutorialState* state);
    // Gives the copy's images the sprites and colours of the target's as they arrive.
    Engine::Routine CopyImages(std::vector<Engine::Ref<Engine::Image>> from,
                               std::vector<Engine::Ref<Engine::Image>> to, TutorialState* state);
    Engine::RoutineHandle imageCopy_;
    // Darkens behind the highlights, fading in.
    void PlayDarken(bool withSounds);
    Engine::Routine FingerGlow();
    Engine::RoutineHandle fingerGlow_;
    // Stops the last hint and its wait, then plays the hint after its wait.
    void StartTapToContinue();
    Engine::Routine TapToContinue();
    float darkenTimer = -1;
    float darkenDelay = 0;
    bool backgroundDark = false;
    static inline Engine::Ref<TutorialPanel> sPanel;
};

// Marks an object as a target of a tutorial step: a tap on it reaches the panel.
class TutorialObject : public Engine::Behaviour,
                       public Engine::IPointerClickHandler,
                       public Engine::IDropHandler {
public:
    // Keeps the object's first mark when it is for the same state, else adds one.
    static TutorialObject* Attach(Engine::GameObject* target, const std::string& stateId, bool expander = false);
    std::string StateId;
    // A button that shares the target's click: it counts as the target but gets no hand.
    bool isExpander = false;
    // Registered with its state (or found no state to name).
    bool mInitialized = false;
    // Registers with the controller once the tables are read and the player's state is up.
    void CheckInit();
    // A tap on the marked object that reaches it other than by the UI's click (a board cell, the
    // gem in it): ignored while dragging, else the panel hears it.
    void OnTapped(bool dragging);
    // Every mark on the object that no button's click reaches hears the tap.
    static void OnObjectTapped(Engine::GameObject* object, bool dragging);
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void OnDrop(Engine::PointerEventData&) override {}
    void Start() override { CheckInit(); }
    void Update() override { CheckInit(); }
    void OnDestroy() override;

protected:
    void Init(const std::string& stateId, bool expander);

private:
    // Hears the marked button's click (the button's own click path, so a UI tap is heard once).
    void Listen(Engine::Button* button);
    void Hear(bool dragging);
    bool listening = false;
    Engine::Ref<Engine::Button> listenedButton;
    Engine::SubscriptionToken clickToken = 0;
};

// The same mark for a drop target; its state keeps it among its drop targets.
class TutorialDragObject : public TutorialObject {
public:
    // Keeps the object's first drop mark when it is for the same state, else adds one.
    static TutorialDragObject* Attach(Engine::GameObject* target, const std::string& stateId,
                                      bool expander = false);
};

// Plays one of the hand pointer's animations: one tween group per animation type.
class TutorialHandPointerView : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<UITweenController>> mHandPointerTweens;
    TutorialPanel::HandAnimationType mHandAnimationType = TutorialPanel::HandAnimationType::Classic;
    void StartAnimation(TutorialPanel::HandAnimationType type);
};
