// The full-screen narrative screen ("all_narrative_fullScreen", pushed with "narrative_id"): one
// line of the story at a time over a background picture, the speaker's portrait and name coming
// in from the left or the right, and the continue button or up to three answer buttons. Each step
// and the end are reported to analytics; once the story is over the screen says so
// (HasNarrativeFinished) and closes itself. A story that cannot be played (no script row, a text
// that is no compiled story, a fault while it runs) is logged as a data error and ends the same
// way, so that whoever waits on the screen goes on.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "tutorial/narrative/NarrativeEngine.h"
#include "tutorial/narrative/NarrativeTypes.h"
#include "ui/screens/UIScreen.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace Engine {
class GameObject;
class Image;
class Sprite;
class TextLabel;
} // namespace Engine

class NarrativeFullScreenController : public UIScreen, public InkOverridable {
public:
    static constexpr const char* PREFAB_NAME = "all_narrative_fullScreen";
    static constexpr const char* NARRATIVE_ID = "narrative_id";

    enum class ShowingNarrative { none = 0, backgroundWithText = 1, backgroundNoText = 2 };

    // ---- template parts ----
    Engine::Ref<Engine::Image> Background_ODL;
    Engine::Ref<Engine::GameObject> BackgroundFade;
    Engine::Ref<Engine::TextLabel> val_SpeakerName;
    Engine::Ref<Engine::TextLabel> val_Dialog;
    Engine::Ref<Engine::GameObject> Button_TapToContinue;
    std::vector<Engine::Ref<Engine::GameObject>> ButtonArts; // options A, B, C
    std::vector<Engine::Ref<UIButtonArtSpawner>> ButtonArtSpawners;
    std::vector<Engine::Ref<Engine::TextLabel>> ButtonLabels; // the names the spawners set
    Engine::Ref<Engine::Image> SpeakerPortrait;
    Engine::Ref<Engine::GameObject> EndOfFTUEBlock;
    Engine::Ref<Engine::Image> img_WinBattles;
    Engine::Ref<Engine::Image> img_UpgradeBase;
    Engine::Ref<Engine::Image> img_UpgradeTanks;
    Engine::Ref<UITweenController> ShowSpeaker_Left_Tween;
    Engine::Ref<UITweenController> ShowSpeaker_Right_Tween;
    Engine::Ref<UITweenController> HideSpeaker_Tween;
    Engine::Ref<UITweenController> SwapDialog_Hide_Tween;
    Engine::Ref<UITweenController> SwapDialog_Show_Tween;
    Engine::Ref<UITweenController> Show_Buttons_Tween;
    Engine::Ref<UITweenController> Button_Feedback_Tween;

    void Awake() override;
    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;

    void StartNarrative(const std::string& id);
    bool HasNarrativeFinished() const { return hasFinishedDisplaying; }
    void PopulateBackground(bool show, const std::optional<std::string>& path);

    void OnClick_Continue();
    void OnClick_OptionA() { OnClickOption(0); }
    void OnClick_OptionB() { OnClickOption(1); }
    void OnClick_OptionC() { OnClickOption(2); }

    // No tween of the screen is running: what it shows has settled.
    bool Settled() const;

    // ---- read by tests ----
    NarrativeEngine* GetEngine() const { return narrativeEngine.Get(); }
    int NarrativeStep() const { return narrativeStep; }
    ShowingNarrative Showing() const { return showingNarrative; }
    const std::optional<NarrativeSpeakerData>& SpeakerShowing() const { return speakerShowing; }
    const std::string& BackgroundShown() const { return backgroundShown; }
    int ShouldLoadCount() const { return shouldLoadCount; }
    int DoneLoadingCount() const { return doneLoadingCount; }

    static void RegisterTemplate();

private:
    void AdvanceNarrative();
    void PopulateNarrative();
    void FinishNarrative();
    // A story that cannot go on: logged as a data error, and the narrative ends.
    void EndWithError(const std::string& what);
    void OnClickOption(int index);
    void TrackStep(bool final);
    void IncrementDoneLoading();
    // Whether a load of the speaker's portrait was asked for (none without a resource manager).
    bool LoadPortrait(const NarrativeSpeakerData& speaker);
    void CountLoad(int loadId);
    // Pictures appear at once under a loading screen.
    static float FadeInTime();

    Engine::Ref<NarrativeEngine> narrativeEngine;
    std::map<std::string, std::shared_ptr<Engine::Sprite>> portraitSprites; // by lower-case speaker id
    int narrativeStep = -1;
    std::string narrativeID;
    long long narrativeTime = 0;
    ShowingNarrative showingNarrative = ShowingNarrative::none;
    std::optional<NarrativeSpeakerData> speakerShowing;
    std::string backgroundShown;
    bool hasFinishedDisplaying = false;
    bool playing = false; // the story was loaded and is shown
    int shouldLoadCount = 0;
    int doneLoadingCount = 0;
};
