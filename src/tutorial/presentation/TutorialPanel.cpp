#include "tutorial/presentation/TutorialPanel.h"

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "city/views/CityCamController.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/OrvUtils.h"
#include "core/SceneFlowManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "navigation/DeepLinkHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPVEProgressionData.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPopupLoader.h"
#include "tutorial/presentation/TutorialPositionUpdater.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/FrontEndCameraController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/tweens/UITweener.h"

namespace {

// Hands on targets low on the screen come from above; with the gate the step's index tells.
std::string HandAnimationFor(Engine::GameObject* target, const TutorialState& state) {
    if (FeatureGateManager::IsFeatureActive(FeatureGate::aspectPointer)) {
        return state.AnimationIndex == 1 ? "TapEnhancedTopToBottom" : "TapEnhancedBottomToTop";
    }
    TutorialPanel* panel = TutorialPanel::Current();
    const Engine::Vector3 at = target->transform()->position();
    float height = at.y;
    const Engine::Camera* cityCamera =
        CityCamController::HasInstance() ? CityCamController::Instance()->CityCamWorld.Get() : nullptr;
    const Engine::Camera* frontEndCamera = FrontEndCameraController::HasInstance()
                                               ? FrontEndCameraController::Instance()->FrontEndUICam.Get()
                                               : nullptr;
    if (state.TargetCamera == "City" && cityCamera && frontEndCamera) {
        // A city target is drawn by the city's world camera; its height is read back through the
        // front end's UI camera, which the city's canvas shares.
        height = frontEndCamera->ScreenToWorldPoint(cityCamera->WorldToScreenPoint(at)).y;
    } else if (Engine::Camera* camera = panel ? panel->mUICam() : nullptr) {
        height = camera->WorldToScreenPoint(at).y;
    }
    const Engine::Canvas* canvas = panel ? panel->TUTORIAL_CANVAS() : nullptr;
    const float canvasHeight = canvas ? canvas->pixelRect().height : 0.0f;
    return height < 0.19f * canvasHeight ? "TapEnhancedTopToBottom" : "TapEnhancedBottomToTop";
}

// The pointer pass puts hand i on the step's mark i, and a target's expanders take places in that
// list too: a target's hand goes by its own mark's place, or by its order while it has none.
int HandIndexFor(const TutorialState& state, const Engine::GameObject* target, std::size_t order) {
    const auto& marks = state.ObjectList;
    const auto at = std::find_if(marks.begin(), marks.end(), [&](const auto& mark) {
        return mark && !mark->isExpander && mark->gameObject() == target;
    });
    return static_cast<int>(at == marks.end() ? order : std::size_t(at - marks.begin()));
}

} // namespace

TutorialState* TutorialPanel::mDisplayedState() {
    return TutorialController::mDisplayedState;
}

TutorialPanel* TutorialPanel::Current() {
    if (!sPanel && TutorialPopupLoader::HasInstance()) {
        return TutorialPopupLoader::Instance()->GetController();
    }
    return sPanel.Get();
}

namespace {

constexpr float kPopupFadeSeconds = 0.15f;
const Engine::Color kPopupColor(0.1f, 0.12f, 0.2f, 0.96f);

// One of the four popup layouts: a panel at the centre (the per-frame position moves it) with the
// header and the body text on it, and the speaker's portrait standing on its upper edge at the
// left or the right. Nothing of it takes taps: the catcher and the step's targets do.
void BuildPopupLayout(TutorialPanel& panel, Engine::Transform* root, TutorialPanel::PopupType type) {
    using namespace ScreenLayout;
    const int i = static_cast<int>(type);
    const bool big =
        type == TutorialPanel::PopupType::Big_Left || type == TutorialPanel::PopupType::Big_Right;
    const bool right =
        type == TutorialPanel::PopupType::Reguler_Right || type == TutorialPanel::PopupType::Big_Right;
    const float height = big ? 480.0f : 300.0f;
    Engine::GameObject* popup = Box("Popup" + std::to_string(i), root, {0, 0}, {1000, height});
    Engine::Image* background = Paint(popup, kPopupColor);
    background->raycastTarget = false;
    Engine::TextLabel* header =
        Label(Box("Header", popup->transform(), {0, height / 2 - 40}, {900, 60}), "", 38);
    Engine::TextLabel* body = Label(Box("Text", popup->transform(), {0, -10}, {940, height - 100}), "", 44);
    body->gameObject()->SetActive(false);
    Engine::GameObject* portrait =
        Box("Portrait", popup->transform(), {right ? 360.0f : -360.0f, height / 2 + 110}, {220, 220});
    Engine::Image* portraitImage = Paint(portrait, Engine::Color::white());
    portraitImage->raycastTarget = false;
    portraitImage->SetEnabled(false);
    Engine::GameObject* picture = Box("CharacterTexture", portrait->transform(), {0, 0}, {220, 220});
    auto* raw = picture->AddComponent<Engine::RawImage>();
    raw->raycastTarget = false;
    picture->SetActive(false);

    panel.PopupObjects[i].Reset(popup->transform());
    panel.PopupBackgrounds[i].Reset(background);
    panel.PopupTextHeaders[i].Reset(header);
    panel.PopupTexts[i].Reset(body);
    panel.CharacterSpritesForLowEnd[i].Reset(portraitImage);
    panel.CharacterTextures[i].Reset(raw);
    panel.ShowPopupTweens[i].Reset(
        Fade(popup, root, "ShowPopup" + std::to_string(i), true, kPopupFadeSeconds, false));
    panel.HidePopupTweens[i].Reset(
        Fade(popup, root, "HidePopup" + std::to_string(i), false, kPopupFadeSeconds, true));
    // A step with text straight after one on the same layout shows while the passed one's fade
    // still runs: that fade ends first, or its end would switch the new step's popup off.
    panel.ShowPopupTweens[i]->TweenToCancel.Reset(panel.HidePopupTweens[i].Get());
    popup->SetActive(false);
}

} // namespace

TutorialPanel* TutorialPanel::GetController(Engine::Transform* parent) {
    if (TutorialPopupLoader::HasInstance()) {
        return TutorialPopupLoader::Instance()->GetController();
    }
    if (sPanel) {
        return sPanel.Get();
    }
    TutorialPanel* panel = Build(parent);
    panel->Bind();
    return panel;
}

void TutorialPanel::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, [] { return Build(nullptr)->gameObject(); });
    }
}

void TutorialPanel::Bind() {
    IsReady = false; // a copy of a template that has run a frame is new all the same
    if (FullScreenCollider) {
        if (auto* catcher = FullScreenCollider->GetComponent<Engine::Button>()) {
            catcher->onClick.AddListener([self = Engine::Ref<TutorialPanel>(this)] {
                if (self) {
                    self->OnClickFullScreenCollider();
                }
            });
        }
    }
    if (skipButtonRoot) {
        if (auto* skip = skipButtonRoot->GetComponent<Engine::Button>()) {
            skip->onClick.AddListener([self = Engine::Ref<TutorialPanel>(this)] {
                if (self) {
                    self->OnClickSkipTutorial();
                }
            });
        }
    }
    sPanel.Reset(this);
}

void TutorialPanel::Start() {
    restrictedColliderClickDelegate = &TutorialPanel::OnClickAllowedButton;
    mLayerWrestlerInBattle = Engine::LayerMask::NameToLayer("Default");
    mLayerGacha = Engine::LayerMask::NameToLayer("GachaCam");
    mLayerCylinderMap = Engine::LayerMask::NameToLayer("FrontEndCylinderMap");
    mLayerCity = Engine::LayerMask::NameToLayer("City");
    SetChevronVisible(false);
    mPopupType = PopupType::Reguler_Left;
    SetPopupComponents();
    IsReady = true;
}

void TutorialPanel::OnClickAllowedButton() {
    TutorialController::AdvanceTutorialState();
}

void TutorialPanel::LoadResourceCallback(const std::shared_ptr<Engine::Asset>& loaded,
                                         LoadResourceCallbackParam& param) {
    param.loadedResource = loaded;
}

void TutorialPanel::OnDestroy() {
    if (sPanel.Get() == this) {
        sPanel.Reset();
    }
}

TutorialPanel* TutorialPanel::Build(Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("TutorialPanel", 201);
    if (parent) {
        root->transform()->SetParent(parent, false);
    }
    auto* panel = root->AddComponent<TutorialPanel>();
    panel->mCanvas.Reset(root->GetComponent<Engine::Canvas>());
    // The full-screen tap catcher: see-through itself, it holds the darkening behind a dialog and
    // the dialog's continue area, whose label a script taps.
    Engine::GameObject* catcherObject = Fill("FullScreenCollider", root->transform());
    Paint(catcherObject, Engine::Color(0, 0, 0, 0));
    catcherObject->AddComponent<Engine::Button>();
    Engine::GameObject* fader = Fill("FullScreenFader", catcherObject->transform());
    Paint(fader, Engine::Color(0, 0, 0, 0.4f))->raycastTarget = false;
    panel->fullScreenFader.Reset(fader);
    Engine::GameObject* continueRoot =
        Box("DialogContinueButtonRoot", catcherObject->transform(), {0, 0}, {600, 70});
    Label(continueRoot, kTapCatcherLabel, 36);
    // The hint under the continue area's label, faded in once the step has waited long enough.
    Engine::GameObject* hint = Box("TapToContinueHint", continueRoot->transform(), {0, -70}, {90, 90});
    Paint(hint, Engine::Color(1.0f, 0.85f, 0.4f), "UI_TutorialHand")->raycastTarget = false;
    hint->SetActive(false);
    panel->ShowTapToContinueTween.Reset(
        Fade(hint, root->transform(), "ShowTapToContinue", true, kPopupFadeSeconds, false));
    continueRoot->SetActive(false);
    panel->DialogContinueButtonRoot.Reset(continueRoot);
    panel->FullScreenCollider.Reset(catcherObject);
    catcherObject->SetActive(false);
    for (PopupType type :
         {PopupType::Reguler_Left, PopupType::Reguler_Right, PopupType::Big_Left, PopupType::Big_Right}) {
        BuildPopupLayout(*panel, root->transform(), type);
    }
    panel->SetPopupComponents();
    Engine::Button* skip = MakeButton("SkipButton", root->transform(), {400, 860}, {240, 120}, kSkipLabel);
    panel->ShowSkipTweens.Reset(Fade(skip->gameObject(), root->transform(), "ShowSkip", true, kPopupFadeSeconds, false));
    panel->HideSkipTweens.Reset(Fade(skip->gameObject(), root->transform(), "HideSkip", false, kPopupFadeSeconds, true));
    skip->gameObject()->SetActive(false);
    panel->skipButtonRoot.Reset(skip->gameObject());
    // The end of the first-run tutorial: a picture shown with the congratulation step.
    Engine::GameObject* endBlock = Box("EndOfFTUEBlock", root->transform(), {0, 200}, {900, 600});
    auto* endPicture = Paint(Box("img_EndFTUE", endBlock->transform(), {0, 0}, {860, 560}), Engine::Color(1, 1, 1));
    endPicture->raycastTarget = false;
    panel->img_EndFTUE.Reset(endPicture);
    endBlock->SetActive(false);
    panel->EndOfFTUEBlock.Reset(endBlock);
    // The darkening behind highlighted targets, under the copies the highlights put above it.
    Engine::GameObject* highlightFader = Fill("HighlightFader", root->transform());
    Paint(highlightFader, Engine::Color(0, 0, 0, 0.55f))->raycastTarget = false;
    highlightFader->transform()->SetSiblingIndex(1);
    panel->ShowFadeForHiglightTween.Reset(
        Fade(highlightFader, root->transform(), "ShowFadeForHighlight", true, kPopupFadeSeconds, false));
    panel->HideFadeForHiglightTween.Reset(
        Fade(highlightFader, root->transform(), "HideFadeForHighlight", false, kPopupFadeSeconds, true));
    highlightFader->SetActive(false);
    panel->highlightFader.Reset(highlightFader);
    // Highlight copies are drawn just above the darkening, each over its lit background.
    Engine::GameObject* highlightParent = Fill("HighlightParent", root->transform());
    highlightParent->transform()->SetSiblingIndex(highlightFader->transform()->GetSiblingIndex() + 1);
    panel->HighlightParent.Reset(highlightParent->transform());
    Engine::GameObject* lit = Box("HighlightBackground", root->transform(), {0, 0}, {10, 10});
    Paint(lit, Engine::Color(1.0f, 0.95f, 0.75f, 0.6f), "UI_TutorialHighlightGlow")->raycastTarget = false;
    lit->SetActive(false);
    panel->HighlightBackground.Reset(lit);
    // The arrow that points at a dialog step's targets and at simple indicators' targets.
    // Its picture sits on a child, which the arrow turns over when it is low on the screen.
    Engine::GameObject* arrow = Box("TutorialArrow", root->transform(), {0, 0}, {120, 120});
    Engine::GameObject* arrowArt = Box("RotationOffset", arrow->transform(), {0, 0}, {120, 120});
    Paint(arrowArt, Engine::Color(1.0f, 0.85f, 0.4f), "UI_TutorialArrow")->raycastTarget = false;
    arrow->AddComponent<TutorialArrow>()->rotationOffsetRoot.Reset(arrowArt);
    arrow->SetActive(false);
    panel->arrowPrefab.Reset(arrow);
    // The swipe hint: a hand that glides between two targets, leaving fainter echoes of itself;
    // its stand-in art is a plate in the finger glow's warm yellow.
    const Engine::Color handColour(1.0f, 0.85f, 0.4f);
    Engine::GameObject* chevronObject = Engine::GameObject::Create("TutorialChevron", root->transform());
    auto* chevron = chevronObject->AddComponent<TutorialChevron>();
    Engine::GameObject* chevronRoot = Box("Visibility", chevronObject->transform(), {0, 0}, {10, 10});
    Engine::GameObject* chevronHand = Box("Chevron", chevronRoot->transform(), {0, 0}, {110, 110});
    Paint(chevronHand, handColour, "UI_TutorialHand")->raycastTarget = false;
    chevron->mainChevron.Reset(chevronHand->AddComponent<Engine::CanvasGroup>());
    chevron->actualHandRoot.Reset(chevronHand);
    Engine::GameObject* echoes = Box("Echoes", chevronRoot->transform(), {0, 0}, {10, 10});
    chevron->echoRoot.Reset(echoes);
    Engine::GameObject* echo = Box("Echo", chevronObject->transform(), {0, 0}, {10, 10});
    Paint(Box("Art", echo->transform(), {0, 0}, {60, 60}),
          Engine::Color(handColour.r, handColour.g, handColour.b, 0.3f), "UI_TutorialHand")
        ->raycastTarget = false;
    echo->SetActive(false);
    chevron->echoTemplate.Reset(echo);
    chevron->visiblilityRoot.Reset(chevronRoot);
    // The swipe's streak beside the hand, slid by the pass's direction.
    Engine::GameObject* streak = Box("SwipeStreak", chevronRoot->transform(), {0, 0}, {60, 12});
    Paint(streak, Engine::Color(1, 1, 1, 0.5f))->raycastTarget = false;
    chevron->BuildSwipeTweens(streak, 60.0f);
    chevronRoot->SetActive(false);
    panel->chev.Reset(chevron);
    // The template hand; more are copied from it when a step has several targets.
    Engine::GameObject* hand = Box("PointerObject", root->transform(), {0, 0}, {120, 120});
    // The hand's picture is its first child: the view shows it when an animation starts.
    Engine::GameObject* handArt = Box("HandImage", hand->transform(), {0, 0}, {120, 120});
    Paint(handArt, handColour, "UI_TutorialHand")->raycastTarget = false;
    handArt->SetActive(false);
    // The finger's glow, a child of the hand so that every copied hand has its own.
    Engine::GameObject* glow = Box("FXIconFingerGlow", hand->transform(), {0, 0}, {150, 150});
    Paint(glow, Engine::Color(1, 1, 0.6f, 0.5f))->raycastTarget = false;
    panel->FXIconFingerGlow.Reset(glow->AddComponent<Engine::Animator>());
    glow->SetActive(false);
    panel->FXIconFingerGlowObject.Reset(glow);
    // One tween group per hand animation, in the order of the animation types: a tapping pulse,
    // and a press that comes up from below or down from above.
    auto* view = hand->AddComponent<TutorialHandPointerView>();
    view->mHandPointerTweens.emplace_back(
        Scale(handArt, hand->transform(), "HandClassic", 1.0f, 0.85f, 0.5f));
    for (const auto& [name, from] :
         {std::pair{"HandTapBottomToTop", -60.0f}, std::pair{"HandTapTopToBottom", 60.0f}}) {
        Engine::GameObject* holder = Engine::GameObject::Create(name, hand->transform());
        holder->SetActive(false); // the group collects its tween when it wakes
        auto* group = holder->AddComponent<UITweenController>();
        group->DisableInput = false;
        auto* press = holder->AddComponent<TweenPosition>();
        press->target.Reset(dynamic_cast<Engine::RectTransform*>(handArt->transform()));
        press->duration = 0.6f;
        press->from = Engine::Vector3(0, from, 0);
        press->to = Engine::Vector3(0, 0, 0);
        press->style = UITweener::Style::Loop;
        holder->SetActive(true);
        view->mHandPointerTweens.emplace_back(group);
    }
    if (auto* pulse = view->mHandPointerTweens.front()->GetComponent<TweenScale>()) {
        pulse->style = UITweener::Style::PingPong;
    }
    hand->SetActive(false);
    panel->PointerObject.Reset(hand->transform());
    panel->popUpSound = Engine::AudioClip::Named(kPopUpSound);
    return panel;
}

void TutorialPanel::ShowEndOfTutorial() {
    if (!EndOfFTUEBlock) {
        return;
    }
    EndOfFTUEBlock->SetActive(true);
    if (img_EndFTUE) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(kEndOfTutorialPicture,
                                                                                 img_EndFTUE.Get());
    }
}

void TutorialPanel::ShowToolTip(Engine::GameObject* object, const std::string& textKey) {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(object, tutorialToolTipConfig, textKey, -1);
    }
}

void TutorialPanel::SetPopupComponents() {
    const auto i = static_cast<std::size_t>(mPopupType);
    mCurrentPopupObject = PopupObjects[i];
    mCurrentPopupText = PopupTexts[i];
    mCurrentPopupTextHeader = PopupTextHeaders[i];
    mCurrentPopupBackground = PopupBackgrounds[i];
    mCurrentCharacterTexture = CharacterTextures[i];
    popupText = mCurrentPopupText;
}

void TutorialPanel::PlacePopup() {
    if (!mCurrentPopupObject) {
        return;
    }
    auto* rect = dynamic_cast<Engine::RectTransform*>(mCurrentPopupObject.Get());
    if (rect) {
        rect->SetAnchoredPosition(Engine::Vector2(0, popupPosY_));
    }
    // The continue area sits under the popup, wherever the step puts it.
    if (DialogContinueButtonRoot && rect) {
        if (auto* area = dynamic_cast<Engine::RectTransform*>(DialogContinueButtonRoot->transform())) {
            area->SetAnchoredPosition(Engine::Vector2(0, popupPosY_ - rect->sizeDelta().y / 2 - 50));
        }
    }
}

void TutorialPanel::DisplayState(TutorialState* state) {
    if (!state) {
        return;
    }
    auto& allowed = TutorialController::ColliderRestrictionList;
    auto AddAllowed = [&allowed](Engine::GameObject* object) {
        if (object && std::none_of(allowed.begin(), allowed.end(),
                                   [&](const auto& ref) { return ref.Get() == object; })) {
            allowed.emplace_back(object);
        }
    };
    // The step's list was emptied as it was entered: a mark kept from an earlier run of the step,
    // which the attach hands back as it is, is listed with the step again.
    auto MarkForStep = [state](Engine::GameObject* object, bool expander) {
        const TutorialObject* first = object ? object->GetComponent<TutorialObject>() : nullptr;
        const bool kept = first && first->StateId == state->ID();
        TutorialObject* mark = TutorialObject::Attach(object, state->ID(), expander);
        if (kept && mark) {
            TutorialController::AddStateObject(mark);
        }
    };
    if (state->UseFullScreenCollider() && FullScreenCollider) {
        FullScreenCollider->SetActive(true);
        deactivateFullScreenCollider = false;
        AddAllowed(FullScreenCollider.Get());
    } else {
        // Every other step lets its targets take the tap that passes it; a finger step also points a
        // hand at each.
        const bool finger = state->PopupType == TutorialState::PopupTypeEnum::Finger;
        const std::vector<Engine::GameObject*> targets = TutorialController::GetTargetObject(*state, false);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            MarkForStep(targets[i], false);
            AddAllowed(targets[i]);
            if (finger) {
                TutorialController::SetHandAnimation(HandAnimationFor(targets[i], *state),
                                                     HandIndexFor(*state, targets[i], i));
            }
            for (Engine::GameObject* expander : TutorialController::TryGetExpanders(targets[i])) {
                MarkForStep(expander, true);
            }
        }
        // Objects marked for the step before it showed (a forced tap, a board cell) count too.
        for (const auto& mark : state->ObjectList) {
            if (mark) {
                AddAllowed(mark->gameObject());
            }
        }
    }
    if (state->NeedArrow()) {
        AttachArrowObjects(*state);
    }
    TutorialController::LockButtonInputForState(*state);
    const bool skippable =
        FeatureGateManager::IsFeatureActive("tutorial_skip") && !TutorialController::IsFTUEComplete();
    if (skipButtonRoot && skippable && !state->Text.empty()) {
        if (HideSkipTweens && HideSkipTweens->AnyTweenPlaying()) {
            HideSkipTweens->StopAndReset();
        }
        skipButtonRoot->SetActive(true);
        if (ShowSkipTweens) {
            ShowSkipTweens->Play();
        }
        if (Engine::Runtime::Current()) {
            InputLock::UnlockButtonInput({skipButtonRoot.Get()}); // usable under the step's button lock
        }
    }
    mPopupType = state->BigPanel ? (state->PanelReverse ? PopupType::Big_Right : PopupType::Big_Left)
                                 : (state->PanelReverse ? PopupType::Reguler_Right : PopupType::Reguler_Left);
    SetPopupComponents();
    const bool dialog = state->PopupType == TutorialState::PopupTypeEnum::Dialog;
    if (!state->Text.empty()) {
        isTutorialPanelOpen = true;
        shownText = TutorialController::GetOrvLocalizationAndReplaceUserName(state->Text);
        popupPosY_ = state->PopupPosY;
        if (mCurrentPopupObject) {
            mCurrentPopupObject->gameObject()->SetActive(true);
        }
        const auto i = static_cast<std::size_t>(mPopupType);
        if (ShowPopupTweens[i]) {
            ShowPopupTweens[i]->Play();
        }
        if (popupText) {
            popupText->SetText(shownText);
            popupText->gameObject()->SetActive(true);
        }
        if (mCurrentPopupTextHeader) {
            mCurrentPopupTextHeader->SetText(state->TextHeader());
        }
        OrvCore::OrvSoundPlayer::PlaySound(popUpSound, true, false, false, 1.0f, 20, 1.0f);
        PlacePopup();
        if (state->ID() == kEndOfTutorialStep) {
            ShowEndOfTutorial();
        } else if (EndOfFTUEBlock) {
            EndOfFTUEBlock->SetActive(false);
        }
        if (DialogContinueButtonRoot) {
            DialogContinueButtonRoot->SetActive(dialog);
        }
        if (fullScreenFader) {
            fullScreenFader->SetActive(dialog);
        }
        if (dialog) {
            StartTapToContinue();
        }
    }
    // The row's own picture first; a step that names only its speaker shows the speaker's, as the
    // row's speaking group is what ties a row to the panel's portrait.
    if (state->ActorTexture.empty() && !state->ActorGroupID.empty()) {
        ProcessTutorial2dPortrait(*state);
    } else {
        ProcessTutorial2dPortrait(*state, nullptr);
    }
    TutorialController::RunActions(state->DisplayFunctionCalls);
}

void TutorialPanel::StartTapToContinue() {
    if (tapToContinueCo) {
        StopRoutine(tapToContinueCo);
        tapToContinueCo = {};
    }
    if (ShowTapToContinueTween) {
        ShowTapToContinueTween->StopAndReset();
    }
    tapToContinueShown = false;
    if (Engine::Runtime::Current()) {
        tapToContinueCo = StartRoutine(TapToContinue(), "TapToContinue");
    }
}

Engine::Routine TutorialPanel::TapToContinue() {
    co_await Engine::WaitForSeconds{kTapToContinueSeconds};
    tapToContinueShown = true;
    if (ShowTapToContinueTween) {
        ShowTapToContinueTween->Play();
    }
    tapToContinueCo = {};
}

void TutorialPanel::ProcessTutorial2dPortrait(const TutorialState& state) {
    if (state.ActorGroupID.empty() || !CharacterDataManager::HasInstance()) {
        return;
    }
    for (CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
        if (row && row->GroupID() == state.ActorGroupID) {
            ProcessTutorial2dPortrait(state, row);
            return;
        }
    }
}

void TutorialPanel::ProcessTutorial2dPortrait(const TutorialState& state, const CharacterData* character) {
    for (const auto& image : CharacterSpritesForLowEnd) {
        if (image) {
            image->gameObject()->SetActive(true);
        }
    }
    Engine::Image* image = CharacterSpritesForLowEnd[static_cast<std::size_t>(mPopupType)].Get();
    if (!image) {
        return;
    }
    const std::string path = character ? character->PortraitTextureBig() : state.ActorTexture;
    if (path == loadedPortraitFilename) {
        return; // that portrait is shown already
    }
    loadedPortraitSprite.reset();
    loadedPortraitFilename.clear();
    image->SetSprite(nullptr);
    if (path.empty()) {
        image->SetEnabled(false);
        return;
    }
    Engine::Ref<TutorialPanel> self(this);
    Engine::Ref<Engine::Image> target(image);
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
        path, image, {},
        [self, target, path](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
            if (self) {
                self->loadedPortraitFilename = path;
                self->loadedPortraitSprite = target ? target->sprite() : nullptr;
            }
        });
}

void TutorialPanel::PassCurrentState(TutorialState* state) {
    deactivateFullScreenCollider = true;
    ResetPointers();
    mTapForcedObject.Reset();
    TutorialController::ColliderRestrictionList.clear();
    if (Engine::Runtime::Current()) {
        InputLock::StopButtonLock();
    }
    if (state && !state->Text.empty()) {
        const auto i = static_cast<std::size_t>(mPopupType);
        if (CharacterTextures[i]) {
            CharacterTextures[i]->gameObject()->SetActive(false);
        }
        // The fade's end switches the popup off, and the step's text with it.
        if (HidePopupTweens[i] && mCurrentPopupObject && mCurrentPopupObject->gameObject()->activeSelf()) {
            HidePopupTweens[i]->Play();
        }
        isTutorialPanelOpen = false;
        if (skipButtonRoot && skipButtonRoot->activeSelf()) {
            if (HideSkipTweens) {
                HideSkipTweens->Play(); // switches the button off at its end
            } else {
                skipButtonRoot->SetActive(false);
            }
        }
    }
}

void TutorialPanel::OnEventEntered(Engine::GameObject* object) {
    const auto& allowed = TutorialController::ColliderRestrictionList;
    if (object &&
        std::any_of(allowed.begin(), allowed.end(), [&](const auto& ref) { return ref.Get() == object; }) &&
        restrictedColliderClickDelegate) {
        restrictedColliderClickDelegate();
    }
}

void TutorialPanel::OnClickFullScreenCollider() {
    OnEventEntered(FullScreenCollider.Get());
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

bool TutorialPanel::IsFullScreenColliderActive() const {
    return FullScreenCollider && FullScreenCollider->activeInHierarchy();
}

void TutorialPanel::Update() {
    // A forced tap's mark goes with each click; while the object is still the forced one it
    // takes the next click too.
    if (mTapForcedObject && !mTapForcedObject->GetComponent<TutorialObject>()) {
        const TutorialState* active = TutorialController::GetActiveState();
        AttachTutorialObjectForTapForcedObject(mTapForcedObject.Get(), active ? active->ID() : std::string());
    }
    if (mDisplayedState() && isTutorialPanelOpen) {
        PlacePopup();
    }
    UpdatePointers();
    // After the hands, not first: nothing above reads the catcher, and it is gone in this same frame.
    if (deactivateFullScreenCollider) {
        deactivateFullScreenCollider = false;
        if (FullScreenCollider) {
            FullScreenCollider->SetActive(false);
        }
    }
    if (darkenTimer >= 0) {
        darkenTimer += Engine::Time::unscaledDeltaTime();
        if (darkenTimer >= darkenDelay) {
            darkenTimer = -1;
            PlayDarken(true);
        }
    }
}

void TutorialPanel::AttachArrowObjects(const TutorialState& state) {
    const Engine::Vector2 offset(state.TargetOffset[0], state.TargetOffset[1]);
    for (int i = 0; i < state.TargetCount(); ++i) {
        std::optional<std::string> keyword;
        std::string text;
        if (!state.GetTargetStrings(i, keyword, text) || text.empty()) {
            continue;
        }
        std::vector<Engine::GameObject*> objects = TutorialController::FindTargetObj(text);
        if (objects.empty()) {
            objects = TutorialController::GetTargetObject(state, true);
        }
        for (Engine::GameObject* object : objects) {
            ShowArrows(object->transform()->position(), object, offset);
        }
    }
}

void TutorialPanel::AttachHighlightObjects(TutorialState* state) {
    if (!state) {
        return;
    }
    for (int i = 0; i < state->HighlightCount(); ++i) {
        std::optional<std::string> keyword;
        std::string text;
        if (!state->GetHighlightStrings(i, keyword, text) || text.empty()) {
            continue;
        }
        std::vector<Engine::GameObject*> objects = TutorialController::FindTargetObj(text);
        if (objects.empty()) {
            objects = TutorialController::GetTargetObject(*state, true);
        }
        std::vector<Engine::Ref<Engine::GameObject>> shown;
        for (Engine::GameObject* object : objects) {
            ShowHighlight(object, state);
            shown.emplace_back(object);
        }
        if (!shown.empty()) {
            StartRoutine(RelightHighlights(std::move(shown), text, state), "RelightHighlights");
        }
    }
}

Engine::Routine TutorialPanel::RelightHighlights(std::vector<Engine::Ref<Engine::GameObject>> shown,
                                                 std::string text, TutorialState* state) {
    co_await Engine::NextFrame{};
    if (std::all_of(shown.begin(), shown.end(), [](const auto& object) { return bool(object); })) {
        co_return;
    }
    // A target gone since it was lit (its screen rebuilt, say) is lit again once it is back, as
    // long as its step is still the one shown.
    while (true) {
        // The row belongs to the table, which a reload frees: it is read only while still the active one.
        if (TutorialController::GetActiveState() != state || state->Passed) {
            co_return;
        }
        const std::vector<Engine::GameObject*> found = TutorialController::FindTargetObj(text);
        if (!found.empty()) {
            for (Engine::GameObject* object : found) {
                ShowHighlight(object, state);
            }
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

void TutorialPanel::ShowHighlight(Engine::GameObject* target, TutorialState* state) {
    if (!target || !state) {
        return;
    }
    Engine::Transform* parent = HighlightParent ? HighlightParent.Get() : transform();
    Engine::GameObject* lit = HighlightBackground
                                  ? Engine::Instantiate(HighlightBackground.Get(), parent, false)
                                  : ScreenLayout::Box("HighlightBackground", parent, {0, 0}, {10, 10});
    lit->SetActive(true);
    highlightBackgrounds.emplace_back(lit);
    Engine::GameObject* copy = TutorialPositionUpdater::MakeHighlight(target, parent, lit);
    if (!copy) {
        return;
    }
    // The copy is drawn by the panel's camera, whatever layer its target lives on.
    OrvCore::OrvUtils::SetLayerRecursive(copy, gameObject()->layer);
    OrvCore::OrvUtils::SetLayerRecursive(lit, gameObject()->layer);
    highlights.emplace_back(copy);
    const auto from = target->GetComponentsInChildren<Engine::Image>(true);
    const auto to = copy->GetComponentsInChildren<Engine::Image>(true);
    if (!from.empty() && from.size() == to.size()) {
        if (imageCopy_) {
            StopRoutine(imageCopy_);
        }
        imageCopy_ = StartRoutine(CopyImages({from.begin(), from.end()}, {to.begin(), to.end()}, state));
    }
}

Engine::Routine TutorialPanel::CopyImages(std::vector<Engine::Ref<Engine::Image>> from,
                                          std::vector<Engine::Ref<Engine::Image>> to, TutorialState* state) {
    // The row belongs to the table, which a reload frees: it is read only while still the active one.
    while (!state || (TutorialController::GetActiveState() == state && !state->Passed)) {
        bool complete = true;
        for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
            Engine::Image* source = from[i].Get();
            Engine::Image* image = to[i].Get();
            if (!source || !image || !source->gameObject()->activeInHierarchy()) {
                continue;
            }
            if (!source->sprite()) {
                complete = false;
            } else if (!image->sprite()) {
                image->SetSprite(source->sprite());
            }
            image->SetColor(source->color());
        }
        if (complete) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    imageCopy_ = {};
}

void TutorialPanel::HideHighlight() {
    for (auto& list : {&highlights, &highlightBackgrounds}) {
        for (auto& object : *list) {
            if (object) {
                Engine::Object::Destroy(object.Get());
            }
        }
        list->clear();
    }
    darkenTimer = -1;
    backgroundDark = false;
    if (HideFadeForHiglightTween && highlightFader && highlightFader->activeSelf()) {
        if (ShowFadeForHiglightTween && ShowFadeForHiglightTween->AnyTweenPlaying()) {
            ShowFadeForHiglightTween->StopAndReset();
        }
        HideFadeForHiglightTween->Play();
    }
}

void TutorialPanel::PlayDarken(bool withSounds) {
    backgroundDark = true;
    if (HideFadeForHiglightTween && HideFadeForHiglightTween->AnyTweenPlaying()) {
        HideFadeForHiglightTween->StopAndReset();
    }
    if (highlightFader) {
        highlightFader->SetActive(true);
    }
    if (ShowFadeForHiglightTween) {
        ShowFadeForHiglightTween->Play(withSounds);
    }
}

void TutorialPanel::SetChevronVisible(bool visible) {
    if (chev) {
        chev->SetVisible(visible);
    }
}

bool TutorialPanel::IsChevronVisible() const {
    return chev && chev->visiblilityRoot && chev->visiblilityRoot->activeInHierarchy();
}

void TutorialPanel::ShowChevron(const std::vector<Engine::GameObject*>& objects, bool move1Way) {
    if (!chev) {
        return;
    }
    if (objects.empty()) {
        chev->SetVisible(false);
        return;
    }
    chev->SetVisible(true);
    chev->Setup(objects, move1Way);
}

void TutorialPanel::ShowChevronOnGridCells(const std::vector<PZGameGridCell*>& gridCells, bool onlyAllowTappingOnFirstGridCell) {
    if (!chev) {
        return;
    }
    if (gridCells.empty()) {
        chev->SetVisible(false);
        return;
    }
    chev->SetVisible(true);
    chev->SetupGridCells(gridCells, onlyAllowTappingOnFirstGridCell);
}

void TutorialPanel::DarkenBackground(TutorialState* state) {
    if (!state) {
        return;
    }
    if (state->HighlightDelay <= 0) {
        PlayDarken(false);
    } else if (darkenTimer < 0) {
        darkenDelay = state->HighlightDelay;
        darkenTimer = 0;
    }
}

TutorialObject* TutorialObject::Attach(Engine::GameObject* target, const std::string& stateId, bool expander) {
    if (!target) {
        return nullptr;
    }
    TutorialObject* first = target->GetComponent<TutorialObject>();
    if (first && first->StateId == stateId) {
        return first;
    }
    auto* marker = target->AddComponent<TutorialObject>();
    marker->Init(stateId, expander);
    if (auto* button = target->GetComponent<Engine::Button>()) {
        marker->Listen(button);
    }
    marker->CheckInit();
    return marker;
}

TutorialDragObject* TutorialDragObject::Attach(Engine::GameObject* target, const std::string& stateId,
                                               bool expander) {
    if (!target) {
        return nullptr;
    }
    TutorialDragObject* first = target->GetComponent<TutorialDragObject>();
    if (first && first->StateId == stateId) {
        return first;
    }
    auto* marker = target->AddComponent<TutorialDragObject>();
    marker->Init(stateId, expander);
    marker->CheckInit();
    return marker;
}

void TutorialObject::Init(const std::string& stateId, bool expander) {
    StateId = stateId;
    isExpander = expander;
}

void TutorialObject::Listen(Engine::Button* button) {
    // The listener goes with the mark (OnDestroy), so a button marked again and again keeps one.
    listenedButton.Reset(button);
    clickToken = button->onClick.AddListener([marker = Engine::Ref<TutorialObject>(this)] {
        if (marker) {
            marker->Hear(false);
        }
    });
    listening = true;
}

void TutorialObject::OnDestroy() {
    if (Engine::Button* button = listenedButton.Get(); button && listening) {
        button->onClick.RemoveListener(clickToken);
    }
    listening = false;
    listenedButton.Reset();
}

void TutorialObject::Hear(bool dragging) {
    if (dragging) {
        return;
    }
    // Several marks, or a board cell's hook and the UI's click, carry the same tap. A step entered
    // as the first hearing passes it may allow the object again at once (a forced tap on it), so
    // the object is heard once a frame: one tap passes one step.
    static Engine::Ref<Engine::GameObject> heardObject;
    static long long heardFrame = -1;
    const long long frame = Engine::Time::frameCount();
    if (heardObject.Get() == gameObject() && heardFrame == frame) {
        return;
    }
    heardObject.Reset(gameObject());
    heardFrame = frame;
    if (TutorialPanel* panel = TutorialPanel::Current()) {
        panel->OnEventEntered(gameObject());
    }
}

void TutorialObject::OnPointerClick(Engine::PointerEventData& eventData) {
    // A marked button hears the tap through its own click.
    if (!listening) {
        Hear(eventData.dragging);
    }
}

void TutorialObject::OnTapped(bool dragging) {
    Hear(dragging);
}

void TutorialObject::OnObjectTapped(Engine::GameObject* object, bool dragging) {
    if (!object) {
        return;
    }
    for (TutorialObject* mark : object->GetComponents<TutorialObject>()) {
        if (mark && !mark->listening) {
            mark->OnTapped(dragging);
        }
    }
}

void TutorialObject::CheckInit() {
    if (mInitialized) {
        return;
    }
    const SessionManager* session = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    const PlayerInfoScript* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!session || !session->IsLoadingDataFinished() || !player || !player->IsInitialized) {
        return;
    }
    if (!StateId.empty()) {
        TutorialController::AddStateObject(this);
    }
    mInitialized = true;
}

// ---- skip ----

void TutorialPanel::OnClickSkipTutorial() {
    if (!FeatureGateManager::IsFeatureActive("tutorial_skip")) {
        return;
    }
    auto* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    if (!popups) {
        return;
    }
    Engine::Ref<TutorialPanel> self(this);
    popups->ShowPrompt(
        OrvCore::OrvLocalization::Get("!!TUT_SKIP_CONFIRM_TITLE"),
        OrvCore::OrvLocalization::Get("!!TUT_SKIP_CONFIRM_BODY"),
        [self] {
            if (self) {
                self->RestorePromptCanvas();
                self->SkipTutorial();
            }
        },
        [self] {
            if (self) {
                self->RestorePromptCanvas();
            }
        },
        OrvCore::OrvLocalization::Get("!!BUTTON_CONFIRM"), OrvCore::OrvLocalization::Get("!!BUTTON_CANCEL"));
    // The prompt draws above the panel while it asks; a canvas already above it stays where it is.
    Engine::Canvas* canvas = popups->GetComponent<Engine::Canvas>();
    if (canvas && canvas->sortingOrder < kSkipPromptSortingOrder) {
        sortingOrderOrg = canvas->sortingOrder;
        canvas->sortingOrder = kSkipPromptSortingOrder;
        promptCanvas.Reset(canvas);
    }
}

void TutorialPanel::RestorePromptCanvas() {
    if (promptCanvas) {
        promptCanvas->sortingOrder = sortingOrderOrg;
    }
    promptCanvas.Reset();
}

namespace {

// The input count the skip holds while its requests are under way. Shared by the callbacks, so it
// is given back when the chain ends, fails, or its requests are dropped with their callbacks.
using SkipHold = std::shared_ptr<std::optional<InputLock::Scope>>;

void FinishSkip(const SkipHold& hold) {
    hold->reset();
    TutorialController::TriggerTutorialSkipEvent();
    TutorialController::DebugCompleteAllTutorials(true);
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript* player = PlayerInfoScript::Instance();
        if (player->SaveData.PlayerData) {
            player->SaveData.PlayerData->SetExperience("TutorialEndMessage");
        }
        TutorialDataManager::Instance().SaveToDict(player->SaveData.PVEProgressionData.OtherKeys());
        player->SaveQF();
    }
    // The player goes on to the campaign's furthest league. From a match the walk waits for the
    // front end, which the match leaves for with the after-tutorial download and slide show due.
    QFPVEProgressionData* progress = PlayerInfoScript::HasInstance()
                                         ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData
                                         : nullptr;
    const QuestData* quest = progress ? progress->FindFurthestQuest() : nullptr;
    DeepLinkHooks::Links* links = DeepLinkHooks::Current();
    if (links && quest) {
        links->JumpToPvELeague(quest->LeagueID(), quest->ID(), -1, false, quest);
    }
    OrvCore::SceneFlowManager* flow =
        Engine::Runtime::Current() ? OrvCore::SceneFlowManager::Instance() : nullptr;
    if (!flow || !flow->InBattleScene()) {
        if (links && quest) {
            links->StartDeepLinkJump(true);
        }
        return;
    }
    flow->SetReturnLocation(OrvCore::SceneFlowManager::ReturnLocation::MainMenu);
    if (auto* downloader = OrvCore::QFAssetBundleDownloader::GetInstance(false, false)) {
        downloader->RequestAfterFTUEDownload();
    }
    flow->LoadScene(OrvCore::SceneFlowManager::Scene::FrontEnd, true, false);
}

void FetchCharacters(const SkipHold& hold) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        hold->reset();
        return;
    }
    auto op = Multiplayer::Multiplayer::GetWrestlers(*manager->session,
                                                     [hold](bool success, const Engine::Json::Object*) {
                                                         if (!success) {
                                                             hold->reset();
                                                             return;
                                                         }
                                                         FinishSkip(hold);
                                                     });
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_ALL_WRESTLERS, nullptr, op);
    }
    op->Execute();
}

} // namespace

void TutorialPanel::SkipTutorial() {
    TutorialController::EndTutorial();
    auto hold = std::make_shared<std::optional<InputLock::Scope>>();
    hold->emplace();
    const bool done =
        TutorialController::ResetUserFromTutorial(true, [hold](bool success, const Engine::Json::Object*) {
            if (!success) {
                hold->reset();
                return;
            }
            QFPVEProgressionData::RefreshPVEProgress([hold](bool fetched, const Engine::Json::Object*) {
                if (!fetched) {
                    hold->reset();
                    return;
                }
                FetchCharacters(hold);
            });
        });
    if (done) {
        // No request could be sent: the tutorial is skipped here without the server's reset.
        FinishSkip(hold);
    }
}
