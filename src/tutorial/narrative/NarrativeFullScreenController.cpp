/*
 * Shows a narrative over the whole screen and builds the template for it. PushRoutine starts the
 * story; AdvanceNarrative moves it to the next line worth showing, PopulateNarrative puts up that
 * line with its speaker and buttons, and a tap leads back to AdvanceNarrative. When the story runs
 * out or fails, the screen closes through FinishNarrative. showingNarrative and speakerShowing
 * record what is up now and decide whether the next line swaps the text or brings the speaker in
 * anew. Portraits and backgrounds report back through callbacks, which are counted per step.
 */
#include "tutorial/narrative/NarrativeFullScreenController.h"

#include "content/OrvResourceManager.h"
#include "core/RJUtilsClock.h"
#include "core/ScenicUtils.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "navigation/loading/LoadingScreenController.h"
#include "tutorial/narrative/NarrativeController.h"
#include "tutorial/narrative/NarrativeScriptDataManager.h"
#include "tutorial/narrative/NarrativeText.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

// Runs before main for its side effect: it ties the handler names to the methods. BuildFullScreen
// attaches its buttons by these same strings, so a renamed handler has to change in both places.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<NarrativeFullScreenController>("OnClick_Continue",
                                                             &NarrativeFullScreenController::OnClick_Continue);
    Engine::Methods::Register<NarrativeFullScreenController>("OnClick_OptionA",
                                                             &NarrativeFullScreenController::OnClick_OptionA);
    Engine::Methods::Register<NarrativeFullScreenController>("OnClick_OptionB",
                                                             &NarrativeFullScreenController::OnClick_OptionB);
    Engine::Methods::Register<NarrativeFullScreenController>("OnClick_OptionC",
                                                             &NarrativeFullScreenController::OnClick_OptionC);
    return true;
}();

constexpr const char* kTemplatePath = "UI/All/UI_All_Narrative_FullScreen";

long long Now() {
    return OrvCore::ScenicUtils::DateTimeToUnixTimeStamp(OrvCore::RJClockUtils::ServerTimeUtc());
}

// A tween the template leaves unset is passed over. BuildFullScreen sets no IntroTween, for one.
void Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}

bool Playing(const Engine::Ref<UITweenController>& tween) {
    return tween && tween->AnyTweenPlaying();
}

// A label of another kind than Engine::Text keeps the alignment it has.
void Align(Engine::TextLabel* label, Engine::TextAnchor anchor) {
    if (auto* text = dynamic_cast<Engine::Text*>(label)) {
        text->alignment = anchor;
    }
}

NarrativeController* Controller() {
    return NarrativeController::HasInstance() ? NarrativeController::Instance() : nullptr;
}

} // namespace

void NarrativeFullScreenController::Awake() {
    UIScreen::Awake();
    // An engine already on the object is used as it is; a second one beside it would hold a story
    // of its own.
    NarrativeEngine* engine = gameObject()->GetComponent<NarrativeEngine>();
    narrativeEngine.Reset(engine ? engine : gameObject()->AddComponent<NarrativeEngine>());
}

void NarrativeFullScreenController::Setup() {}

Engine::Routine NarrativeFullScreenController::PushRoutine(InfoPtr info) {
    std::string id;
    if (info && info->KeyExists(NARRATIVE_ID)) {
        id = info->TryGet<std::string>(NARRATIVE_ID);
    }
    // The first line is filled in before the base class brings the screen up. The id is read
    // before info is moved away; without one the narrative is looked up under an empty id.
    StartNarrative(id);
    co_await UIScreen::PushRoutine(std::move(info));
}

void NarrativeFullScreenController::StartNarrative(const std::string& id) {
    narrativeID = id;
    // AdvanceNarrative counts up before it shows anything, so the first step is reported as 0.
    narrativeStep = -1;
    narrativeTime = Now();
    if (!narrativeEngine) {
        Engine::Debug::LogError("Narrative Engine not set");
        EndWithError("no narrative engine");
        return;
    }
    if (std::string error; !narrativeEngine->LoadForScreen(id, *this, error)) {
        EndWithError(error);
        return;
    }
    // Set once the story has loaded. A failure above ends with playing still false, and
    // FinishNarrative then reports no step.
    playing = true;
    Engine::Journey::Log("narrative play " + id);
    // No picture yet: only the darkening is shown until a path is given.
    PopulateBackground(true, std::nullopt);
    AdvanceNarrative();
    // A story without a line to show has already finished inside AdvanceNarrative, and then no
    // intro is played. Setting the flag keeps the intro from being played here a second time.
    if (!TweenAutomatically && !hasFinishedDisplaying) {
        Play(IntroTween);
        TweenAutomatically = true;
    }
}

// Ends the narrative rather than leaving the player on a screen that cannot go on.
void NarrativeFullScreenController::EndWithError(const std::string& what) {
    Engine::Debug::LogError("DATA ERROR: " + std::string(NarrativeScriptData::BLUEPRINT_FILENAME) + " [" +
                            narrativeID + "]: " + what);
    FinishNarrative();
}

void NarrativeFullScreenController::AdvanceNarrative() {
    // The buttons go before the story moves, so that a tap while the old line is leaving does not
    // advance it twice. PopulateNarrative brings back the ones that fit the new line.
    UIUtils::SetShown(Button_TapToContinue, false);
    for (const auto& button : ButtonArts) {
        UIUtils::SetShown(button, false);
    }
    // Both counts belong to one step; IncrementDoneLoading compares them.
    shouldLoadCount = 0;
    doneLoadingCount = 0;
    ++narrativeStep;
    try {
        // One call may pass several lines. A line of nothing but white space still has its tags
        // run but is not shown, so a story can make calls between two visible lines. narrativeStep
        // has gone up just once for them all.
        while (narrativeEngine && !narrativeEngine->HasFinished()) {
            // Continue refuses to move a story that is not marked as started.
            narrativeEngine->SetHasStarted(true);
            // Fails for instance when a blank line was passed and the story now stands at choices.
            // Populating is what puts the answers up, and returning keeps the loop from spinning
            // on a story that cannot move.
            if (!narrativeEngine->Continue()) {
                Engine::Debug::Log(
                    std::string("Narrative did not advance. This is unexpected. Populating the narrative anyway. "
                                "WaitingForChoice: ") +
                    (narrativeEngine->WaitingForChoice() ? "True" : "False"));
                narrativeEngine->ExecuteNarrativeTags();
                PopulateNarrative();
                return;
            }
            narrativeEngine->ExecuteNarrativeTags();
            if (!Engine::Trim(narrativeEngine->Text()).empty()) {
                PopulateNarrative();
                return;
            }
        }
    } catch (const NarrativeStory::Error& error) {
        EndWithError(error.what());
        return;
    }
    // The story is over but a line is still up: the speaker leaves first, and the screen closes
    // when that tween has ended. Without the tween it closes at once.
    if (showingNarrative != ShowingNarrative::none) {
        speakerShowing.reset();
        showingNarrative = ShowingNarrative::none;
        if (HideSpeaker_Tween) {
            UITweenController::PlayThen(HideSpeaker_Tween.Get(), this, [this] { FinishNarrative(); });
            return;
        }
    }
    FinishNarrative();
}

void NarrativeFullScreenController::FinishNarrative() {
    // Several paths lead here: the end of the story, an error, and the end of the hide tween. The
    // flag lets the closing happen once and makes the click handlers ignore later taps.
    if (hasFinishedDisplaying) {
        return;
    }
    if (playing) {
        // A story that never played has no step to close.
        TrackStep(true);
    }
    hasFinishedDisplaying = true;
    if (playing) {
        Engine::Journey::Log("narrative end " + narrativeID);
    }
    CloseScreen();
}

void NarrativeFullScreenController::TrackStep(bool final) {
    const long long now = Now();
    // The time since the last report, not since the start. Opened at 100 with the first line up at
    // once, step 0 reports 0 seconds; if the next line appears at 107, step 1 reports 7.
    const int seconds = static_cast<int>(now - narrativeTime);
    // Moved on even when no analytics manager is there to take the report.
    narrativeTime = now;
    if (OrvCore::OrvAnalyticsManager::HasInstance()) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::Instance()) {
            analytics->TrackNarrativeAction(narrativeID, narrativeStep, seconds, final);
        }
    }
}

// Runs in one or two passes. While an old line is up, the first pass only starts its leave tween
// and returns; the tween's end calls this again with showingNarrative changed, and the second pass
// fills in the new line.
void NarrativeFullScreenController::PopulateNarrative() {
    if (!narrativeEngine) {
        return;
    }
    NarrativeEngine& engine = *narrativeEngine;
    const bool action = engine.IsActionText();
    std::optional<NarrativeSpeakerData> speaker;
    if (!action) {
        if (NarrativeSpeakerData* found = engine.GetSpeakerInfo(engine.CharacterName(), true)) {
            // A copy, because later tags may move or hide the stored speaker. Compared with the
            // copy in speakerShowing, such a change is noticed and the speaker is brought in anew.
            speaker = found->Clone();
        }
    }
    if (showingNarrative == ShowingNarrative::backgroundWithText) {
        // The same speaker, on the same side and equally visible, stays up and only the text is
        // swapped. Two lines without a speaker, such as two actions, count as the same too.
        const bool same = (!speaker && !speakerShowing) ||
                          (speaker && speakerShowing && NarrativeText::Lower(speaker->id) ==
                                                            NarrativeText::Lower(speakerShowing->id) &&
                           speaker->left == speakerShowing->left && speaker->visible == speakerShowing->visible);
        Engine::Ref<UITweenController> leave;
        if (same) {
            // The state changes before the tween starts, so that the second pass skips this block.
            // Left at backgroundWithText, it would hide the line again and again.
            showingNarrative = ShowingNarrative::backgroundNoText;
            leave = SwapDialog_Hide_Tween;
        } else {
            speakerShowing.reset();
            showingNarrative = ShowingNarrative::none;
            leave = HideSpeaker_Tween;
        }
        // Without a leave tween the new line is filled in straight away, in this same pass.
        if (leave) {
            UITweenController::PlayThen(leave.Get(), this, [this] { PopulateNarrative(); });
            return;
        }
    }
    // Stands below the early return, so a line that needs two passes is reported once.
    TrackStep(false);
    std::string line = engine.LocalizedText();
    if (!line.empty() && action) {
        // Added after LocalizedText, which strips angle brackets and would break the markup.
        line = "<i>" + line + "</i>";
    }
    UIUtils::SetText(val_Dialog, line);
    UIUtils::SetShown(val_SpeakerName, speaker.has_value());
    const std::string name =
        speaker && !engine.LocalizedText().empty() ? OrvCore::OrvLocalization::Get(speaker->name) : std::string();
    UIUtils::SetText(val_SpeakerName, name);
    if (!line.empty() || speaker) {
        Engine::Journey::Log("narrative line " + (name.empty() ? std::string("-") : name) + ": " +
                             engine.LocalizedText());
    }
    // This one narrative also shows its own block of pictures. Their loads have no callback and
    // are not counted for the step.
    if (narrativeID == "PostMission_Congrats") {
        UIUtils::SetShown(EndOfFTUEBlock, true);
        if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
            resources->LoadOnDemandLooseTextureToImage("UI/Misc/FTUE_Win_Battles", img_WinBattles.Get());
            resources->LoadOnDemandLooseTextureToImage("UI/Misc/FTUE_Upgrade_Base", img_UpgradeBase.Get());
            resources->LoadOnDemandLooseTextureToImage("UI/Misc/FTUE_Upgrade_Tank", img_UpgradeTanks.Get());
        }
    }
    Engine::Ref<UITweenController> enter;
    // Same speaker: the portrait, the name's side and speakerShowing are still right, so only the
    // text fades back in.
    if (showingNarrative == ShowingNarrative::backgroundNoText) {
        enter = SwapDialog_Show_Tween;
        showingNarrative = ShowingNarrative::backgroundWithText;
    } else {
        if (speaker && val_SpeakerName) {
            Align(val_SpeakerName.Get(), speaker->left ? Engine::TextAnchor::MiddleLeft : Engine::TextAnchor::MiddleRight);
        }
        bool portraitShown = false;
        bool load = false;
        if (speaker && speaker->visible) {
            auto cached = portraitSprites.find(NarrativeText::Lower(speaker->id));
            // Portraits are kept by lower-case speaker id, so a speaker who comes back is shown
            // without another load.
            if (cached != portraitSprites.end() && SpeakerPortrait) {
                SpeakerPortrait->SetSprite(cached->second);
                // A load that failed or was stopped may have left the image disabled.
                SpeakerPortrait->SetEnabled(true);
                portraitShown = true;
            } else if (speaker->texture.empty()) {
                Engine::Debug::Log("No speaker texture for: " + speaker->id);
            } else {
                load = true;
            }
        }
        UIUtils::SetShown(SpeakerPortrait, portraitShown);
        // Shown only once its load is asked for: otherwise it would show the previous speaker.
        if (load && LoadPortrait(*speaker)) {
            UIUtils::SetShown(SpeakerPortrait, true);
        }
        speakerShowing = speaker;
        // With neither speaker nor text the state stays none and enter stays empty, so no tween
        // brings in an empty box. Choices can still be shown below.
        if (speaker || !line.empty()) {
            showingNarrative = ShowingNarrative::backgroundWithText;
            // A line without a speaker comes in from the left.
            enter = speaker && !speaker->left ? ShowSpeaker_Right_Tween : ShowSpeaker_Left_Tween;
        } else {
            showingNarrative = ShowingNarrative::none;
        }
    }
    Play(enter);
    engine.SetJustMadeChoice(false);
    if (engine.WaitingForChoice()) {
        const std::vector<std::string> choices = engine.LocalizedChoices();
        // The surplus answers are left out and reported, and the story goes on with those that
        // fit. With three buttons and five choices, the last two cannot be picked.
        if (choices.size() > ButtonArts.size()) {
            Engine::Debug::LogError("DATA ERROR: " + std::string(NarrativeScriptData::BLUEPRINT_FILENAME) + " [" +
                                    narrativeID + "]: " + std::to_string(choices.size()) +
                                    " choices offered, only the first " + std::to_string(ButtonArts.size()) +
                                    " can be shown");
        }
        // Button i stands for choice i: its click handler passes the same number to ChooseOption,
        // so the order must not change between here and there.
        for (std::size_t i = 0; i < choices.size() && i < ButtonArts.size(); ++i) {
            UIUtils::SetShown(ButtonArts[i], true);
            if (i < ButtonArtSpawners.size() && ButtonArtSpawners[i]) {
                ButtonArtSpawners[i]->UpdateButtonBackground(UIButtonArt::UIButtonAction::Progress);
                ButtonArtSpawners[i]->UpdateButtonName(choices[i]);
            }
        }
    } else {
        // Offered only when there is nothing to choose, as the story cannot continue past open
        // choices without an answer.
        UIUtils::SetShown(Button_TapToContinue, true);
    }
    Play(Show_Buttons_Tween);
}

bool NarrativeFullScreenController::LoadPortrait(const NarrativeSpeakerData& speaker) {
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (!resources || !SpeakerPortrait) {
        return false;
    }
    const std::string key = NarrativeText::Lower(speaker.id);
    // The callback may come after the screen has gone, so it holds a Ref and checks it instead of
    // keeping a bare pointer.
    Engine::Ref<NarrativeFullScreenController> self(this);
    const int id = resources->LoadOnDemandLooseTextureToImage(
        speaker.texture, SpeakerPortrait.Get(), {},
        [self, key](const std::string&, const std::shared_ptr<Engine::Texture>& texture, const std::any&) {
            NarrativeFullScreenController* screen = self.Get();
            if (!screen) {
                return;
            }
            // Without a texture the image still holds the previous speaker's sprite.
            if (texture && screen->SpeakerPortrait && screen->SpeakerPortrait->sprite()) {
                // Renamed so that a later load into the same image keeps the cached picture.
                screen->SpeakerPortrait->sprite()->name = "DONTDESTROY_" + screen->SpeakerPortrait->sprite()->name;
                screen->portraitSprites[key] = screen->SpeakerPortrait->sprite();
            }
            // Counted even without a texture; otherwise one failed picture would keep the step
            // from ever counting as loaded.
            screen->IncrementDoneLoading();
        },
        false, true, {}, FadeInTime());
    CountLoad(id);
    // Zero and above count as asked for, so the image is shown; CountLoad takes only ids above
    // zero. A negative id leaves the portrait hidden.
    return id >= 0;
}

void NarrativeFullScreenController::CountLoad(int loadId) {
    // Only a load that started calls back; a skipped one would leave the count unreached.
    if (loadId > 0) {
        ++shouldLoadCount;
    }
}

float NarrativeFullScreenController::FadeInTime() {
    // Pictures appear at once while a loading screen exists, and otherwise fade in over a quarter
    // of a second.
    return LoadingScreenController::HasInstance() ? 0.0f : 0.25f;
}

void NarrativeFullScreenController::IncrementDoneLoading() {
    ++doneLoadingCount;
    // With a portrait and a background under way the goal is 2, and the second callback tells the
    // controller. The count can pass the goal, because a load from an earlier step may end after
    // AdvanceNarrative has set both to 0.
    if (doneLoadingCount >= shouldLoadCount) {
        if (NarrativeController* controller = Controller()) {
            controller->TriggerOnNarrativeAssetsLoaded();
        }
    }
}

void NarrativeFullScreenController::PopulateBackground(bool show, const std::optional<std::string>& path) {
    if (show && path) {
        // The same path, whatever its case, is not loaded again. It is noted before the load
        // starts, so asking once more for a picture that failed does not retry it.
        if (!Engine::EqualsIgnoreCase(*path, backgroundShown)) {
            backgroundShown = *path;
            if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
                resources && Background_ODL) {
                Engine::Ref<NarrativeFullScreenController> self(this);
                const int id = resources->LoadOnDemandLooseTextureToImage(
                    *path, Background_ODL.Get(), {},
                    [self](const std::string&, const std::shared_ptr<Engine::Texture>& texture,
                           const std::any&) {
                        if (NarrativeFullScreenController* screen = self.Get()) {
                            // The darkening goes only if the picture arrived and is still wanted:
                            // it may have been switched off during the load, and the screen behind
                            // would then show through.
                            if (texture && screen->Background_ODL &&
                                screen->Background_ODL->gameObject()->activeSelf()) {
                                UIUtils::SetShown(screen->BackgroundFade, false);
                            }
                            screen->IncrementDoneLoading();
                        }
                    },
                    false, true, {}, FadeInTime());
                CountLoad(id);
            }
        }
        UIUtils::SetShown(Background_ODL, true);
        // The darkening stays under a picture still on its way (or that never comes), so that
        // what lies behind the screen does not show through.
        const bool pictured = Background_ODL && Background_ODL->enabled() && Background_ODL->sprite();
        UIUtils::SetShown(BackgroundFade, !pictured);
    } else if (show) {
        // backgroundShown is kept, so asking for the same path later just turns the image on again
        // without a load.
        UIUtils::SetShown(Background_ODL, false);
        UIUtils::SetShown(BackgroundFade, true);
    } else {
        UIUtils::SetShown(Background_ODL, false);
        UIUtils::SetShown(BackgroundFade, false);
    }
}

void NarrativeFullScreenController::OnClick_Continue() {
    if (hasFinishedDisplaying) {
        return;
    }
    Play(Button_Feedback_Tween);
    AdvanceNarrative();
}

void NarrativeFullScreenController::OnClickOption(int index) {
    if (hasFinishedDisplaying || !narrativeEngine) {
        return;
    }
    Play(Button_Feedback_Tween);
    Engine::Debug::Log("User clicked choice " + std::to_string(index));
    // Taken before choosing, because the story no longer offers these choices afterwards; the
    // journey log below needs the text.
    const std::vector<std::string> choices = narrativeEngine->LocalizedChoices();
    try {
        // An index that is not on offer raises an error here and ends the narrative, so the cast
        // below never sees a negative index.
        narrativeEngine->ChooseOption(index);
    } catch (const NarrativeStory::Error& error) {
        EndWithError(error.what());
        return;
    }
    if (static_cast<std::size_t>(index) < choices.size()) {
        Engine::Journey::Log("narrative choice " + choices[static_cast<std::size_t>(index)]);
    }
    narrativeEngine->ExecuteLastChoiceTags();
    AdvanceNarrative();
}

// True when no speaker, dialogue or button entry tween is running. IntroTween and
// Button_Feedback_Tween are not looked at.
bool NarrativeFullScreenController::Settled() const {
    for (const auto* tween : {&ShowSpeaker_Left_Tween, &ShowSpeaker_Right_Tween, &HideSpeaker_Tween,
                              &SwapDialog_Hide_Tween, &SwapDialog_Show_Tween, &Show_Buttons_Tween}) {
        if (Playing(*tween)) {
            return false;
        }
    }
    return true;
}

// ---- the template ----

namespace {

using namespace ScreenLayout;

// How far the speaker and the box slide in: from their side, while their texts stay on the screen.
constexpr float kEntrySlide = 80;

// The speaker and the box come in from one side (fromX away) to where they rest, fading in.
UITweenController* Enter(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name,
                         float fromX) {
    constexpr float seconds = 0.2f;
    // The alpha tween works on this group, so the part fades together with its children.
    part->GetOrAddComponent<Engine::CanvasGroup>();
    auto* rect = dynamic_cast<Engine::RectTransform*>(part->transform());
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    auto* fade = holder->AddComponent<TweenAlpha>();
    fade->target.Reset(rect);
    fade->duration = seconds;
    fade->from = 0.0f;
    fade->to = 1.0f;
    auto* move = holder->AddComponent<TweenPosition>();
    move->target.Reset(rect);
    move->duration = seconds;
    // The resting place is read now, so the part must already be laid out when this is called. For
    // a part resting at x = 0 and fromX = -80, the slide runs from -80 to 0.
    move->to = rect->anchoredPosition3D();
    move->from = move->to + Engine::Vector3(fromX, 0, 0);
    holder->SetActive(true);
    return controller;
}

Engine::GameObject* BuildFullScreen() {
    Engine::GameObject* root = ScreenRoot("NarrativeFullScreen", 60); // over the menus
    auto* screen = root->AddComponent<NarrativeFullScreenController>();
    screen->NoTitleBarTrigger = true;
    Engine::GameObject* background = Fill("Background_ODL", root->transform());
    // The picture is dimmed so that the dialogue reads over it.
    screen->Background_ODL.Reset(Paint(background, Engine::Color(0.42f, 0.45f, 0.55f)));
    // Off until PopulateBackground is given a path.
    background->SetActive(false);
    Engine::GameObject* fade = Fill("BackgroundFade", root->transform());
    Paint(fade, Engine::Color(0.03f, 0.04f, 0.08f, 0.85f));
    screen->BackgroundFade.Reset(fade);

    // The speaker and the dialogue box, below the title strip.
    Engine::GameObject* speakerBox = Box("Speaker", root->transform(), {0, -250}, {1000, 760});
    // The portrait spans y from -20 to 380 and the dialogue box from -380 to -20, so they meet at
    // -20 and together fill the 760 of the speaker box.
    Engine::GameObject* portrait = Box("SpeakerPortrait", speakerBox->transform(), {0, 180}, {400, 400});
    screen->SpeakerPortrait.Reset(Paint(portrait, Engine::Color(1, 1, 1)));
    Engine::GameObject* dialogBox = Box("DialogBox", speakerBox->transform(), {0, -200}, {1000, 360});
    Paint(dialogBox, Engine::Color(0.1f, 0.12f, 0.2f, 0.95f));
    Engine::TextLabel* name = Label(Box("val_SpeakerName", dialogBox->transform(), {0, 130}, {920, 70}), "", 44);
    Align(name, Engine::TextAnchor::MiddleLeft);
    screen->val_SpeakerName.Reset(name);
    Engine::GameObject* dialogText = Box("val_Dialog", dialogBox->transform(), {0, -30}, {920, 240});
    Engine::TextLabel* dialog = Label(dialogText, "", 40);
    Align(dialog, Engine::TextAnchor::UpperLeft);
    screen->val_Dialog.Reset(dialog);

    Engine::GameObject* buttons = Box("Buttons", root->transform(), {0, -800}, {1000, 320});
    Engine::Button* next = KeyButton("Button_TapToContinue", buttons->transform(), {0, 0}, {480, 110},
                                     "!!NARRATIVE_NEXT", screen, "OnClick_Continue");
    screen->Button_TapToContinue.Reset(next->gameObject());
    // The place in this list is the index of the answer, so it must keep the order of ButtonArts.
    const char* handlers[] = {"OnClick_OptionA", "OnClick_OptionB", "OnClick_OptionC"};
    // The rows lie at y = 110, 0 and -110; at a height of 90 this leaves gaps of 20.
    for (int i = 0; i < 3; ++i) {
        // A standard button art placed in the answer button: its spawner sets the action and the name.
        Engine::GameObject* optionGo = Box("ButtonArt_" + std::to_string(i), buttons->transform(),
                                           {0, 110.0f - 110.0f * static_cast<float>(i)}, {900, 90});
        Engine::Image* background = Paint(optionGo, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
        auto* option = optionGo->AddComponent<Engine::Button>();
        option->SetTargetGraphic(background);
        option->onClick.AddPersistentListener(screen, handlers[i]);
        RGlyph::OrvRichGlyphLabel* name =
            KeyLabel(Box("Name", optionGo->transform(), {0, 0}, {880, 90}), "", 40);
        Engine::GameObject* holder = Fill("Art", optionGo->transform());
        auto* art = holder->AddComponent<UIButtonArt>();
        art->img_Background.Reset(background);
        // One sprite serves all three looks, so the action set by PopulateNarrative does not
        // change the picture.
        art->DisabledSprite = art->ProgressSprite = art->UtilitySprite = background->sprite();
        art->val_ButtonName.Reset(name);
        auto* spawner = holder->AddComponent<UIButtonArtSpawner>();
        spawner->spawnTarget.Reset(holder);
        spawner->button.Reset(option);
        spawner->forceUpperCase = false; // the answers read as written
        // Hidden until a line offers enough choices to need it.
        optionGo->SetActive(false);
        // These lists run in parallel: PopulateNarrative uses one index for a button and its
        // spawner, so each round adds to all of them.
        screen->ButtonArts.emplace_back(optionGo);
        screen->ButtonArtSpawners.emplace_back(spawner);
        screen->ButtonLabels.emplace_back(name);
    }

    Engine::GameObject* end = Box("EndOfFTUEBlock", root->transform(), {0, 200}, {1000, 400});
    // Three pictures 300 wide at x = -330, 0 and 330 leave gaps of 30 and take up 960 of the
    // block's 1000.
    auto picture = [&](const char* partName, Engine::Vector2 at) {
        return Paint(Box(partName, end->transform(), at, {300, 300}), Engine::Color(1, 1, 1));
    };
    screen->img_WinBattles.Reset(picture("img_WinBattles", {-330, 0}));
    screen->img_UpgradeBase.Reset(picture("img_UpgradeBase", {0, 0}));
    screen->img_UpgradeTanks.Reset(picture("img_UpgradeTanks", {330, 0}));
    // Switched on by PopulateNarrative for the one narrative that uses it.
    end->SetActive(false);
    screen->EndOfFTUEBlock.Reset(end);

    // The speaker comes in and goes; a line under the same speaker is swapped in the box.
    Engine::Transform* tweens = Box("Tweens", root->transform(), {0, 0}, {0, 0})->transform();
    screen->ShowSpeaker_Left_Tween.Reset(Enter(speakerBox, tweens, "ShowSpeaker_Left_Tween", -kEntrySlide));
    screen->ShowSpeaker_Right_Tween.Reset(Enter(speakerBox, tweens, "ShowSpeaker_Right_Tween", kEntrySlide));
    // Hiding the speaker fades the whole box, portrait and name included, while the swap tweens
    // fade the dialogue text alone.
    screen->HideSpeaker_Tween.Reset(Fade(speakerBox, tweens, "HideSpeaker_Tween", false, 0.15f, false));
    screen->SwapDialog_Hide_Tween.Reset(Fade(dialogText, tweens, "SwapDialog_Hide_Tween", false, 0.1f, false));
    screen->SwapDialog_Show_Tween.Reset(Fade(dialogText, tweens, "SwapDialog_Show_Tween", true, 0.1f, false));
    // The buttons grow into place; a tap gives them a short pulse.
    screen->Show_Buttons_Tween.Reset(Scale(buttons, tweens, "Show_Buttons_Tween", 0.8f, 1.0f, 0.15f));
    // Both button tweens scale the common parent, so the continue button and the answers move as
    // one.
    screen->Button_Feedback_Tween.Reset(Scale(buttons, tweens, "Button_Feedback_Tween", 0.92f, 1.0f, 0.1f));
    // Each is played many times: every play starts from its beginning.
    for (Engine::Ref<UITweenController>* tween :
         {&screen->ShowSpeaker_Left_Tween, &screen->ShowSpeaker_Right_Tween, &screen->HideSpeaker_Tween,
          &screen->SwapDialog_Hide_Tween, &screen->SwapDialog_Show_Tween, &screen->Show_Buttons_Tween,
          &screen->Button_Feedback_Tween}) {
        (*tween)->ResetOnPlay = true;
    }
    return root;
}

} // namespace

// May be called repeatedly: a template already registered is kept, and try_emplace leaves an
// existing path under PREFAB_NAME as it is.
void NarrativeFullScreenController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildFullScreen);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}
