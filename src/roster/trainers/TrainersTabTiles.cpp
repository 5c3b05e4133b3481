/*
 * Plays stat and move changes on the trainer tab after the selection screen has closed, and
 * provides the trainer info popup. The stat mark and the move tile each start a routine, and both
 * routines go through the same wait. Populate of a move tile writes the text at once but just
 * notes the direction, which the routine later turns into arrows and a tween. UpdateDescription
 * skips the routine and sets the arrows directly.
 */
#include "roster/trainers/TrainersTabTiles.h"

#include "battle/abilities/AbilityDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Random.h"
#include "roster/trainers/RosterSuperstarTrainersSelectController.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

// The instance check comes first, so the question can also be asked while no UI manager exists;
// the answer is then no.
bool IsTrainerSelectionOpen() {
    return UIManager::HasInstance() && UIManager::Instance()->TryGetScreen<RosterSuperstarTrainersSelectController>();
}

namespace {

// The wait before a change plays: a moment after the selection has gone, a little apart per mark.
Engine::Routine WaitForTheSelectionToClose() {
    while (IsTrainerSelectionOpen()) {
        co_await Engine::WaitForSeconds{0.05f};
    }
    co_await Engine::WaitForSeconds{0.25f};
    // Added to the fixed wait, this starts a mark 0.28 to 0.55 seconds after the close is noticed,
    // so several marks do not all play in the same instant.
    co_await Engine::WaitForSeconds{Engine::Random::Range(0.03f, 0.3f)};
}

void Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}

} // namespace

// ---- stat change ------------------------------------------------------------------------------

void RosterSuperstarTrainersGemStatAnim::Populate(int gemIndex, const std::string& NewValueString, bool isIncreased) {
    // Kept in a member because the routine chooses its tween after the wait, when the parameter is
    // gone.
    IsIncreased = isIncreased;
    // The gem shows only with its picture (the stat's text beside it names the stat anyway).
    if (GemImage) {
        const bool known = gemIndex >= 0 && gemIndex < int(GemSprites.size());
        UIUtils::ShowIcon(GemImage, known ? GemSprites[std::size_t(gemIndex)] : nullptr);
    }
    if (GlowImage && gemIndex >= 0 && gemIndex < int(GemColors.size())) {
        GlowImage->SetColor(GemColors[std::size_t(gemIndex)]);
    }
    // The glow belongs to an increase; a decrease hides it even when a colour was set above.
    UIUtils::SetShown(GlowImage ? GlowImage->gameObject() : nullptr, isIncreased);
    if (val_NewValue) {
        val_NewValue->SetText(NewValueString);
    }
    StartRoutine(PlayWhenShown(), "PlayWhenShown");
}

Engine::Routine RosterSuperstarTrainersGemStatAnim::PlayWhenShown() {
    co_await WaitForTheSelectionToClose();
    Play(IsIncreased ? IncreaseStatTween : DecreaseStatTween);
    played_ = true;
    Engine::Journey::Log(std::string("trainer stat anim ") + (IsIncreased ? "up " : "down ") + statName + " " +
                         plainValue);
}

// ---- move tile --------------------------------------------------------------------------------

std::string TrainerMoveTileController::Describe(const std::vector<BuffData>* buffsNow,
                                                const std::vector<BuffData>* buffsNew, State& state) {
    // Reset first, so a tile without an ability reports no change along with its empty text.
    state = State::NO_CHANGE;
    if (!ability_) {
        return {};
    }
    const std::string name =
        ability_->Form() ? OrvCore::OrvLocalization::Get(ability_->Form()->Name()) : std::string();
    std::optional<std::string> text;
    if (buffsNow || buffsNew) {
        State ignored = State::NO_CHANGE;
        // Two passes over the same ability: this one supplies the text from the new buffs alone
        // and its state is dropped. The next compares the buffs now with the new ones for the
        // state, and its text is dropped.
        text = ability_->GetParsedPreviewDescription(nullptr, buffsNew, "#00FF00FF", "#FF0000FF", ignored);
        ability_->GetParsedPreviewDescription(buffsNow, buffsNew, "#00FF00FF", "#FF0000FF", state);
    } else {
        text = ability_->GetParsedPreviewDescription();
    }
    return "<color=#" + ScenicExtensions::ToHexString(mAbilityColor) + ">" + name + "</color> " + text.value_or("");
}

void TrainerMoveTileController::Populate(std::shared_ptr<AbilityItem> ability, const std::vector<BuffData>* buffsNow,
                                         const std::vector<BuffData>* buffsNew, State& state) {
    isPreviewUp = false;
    isPreviewDown = false;
    Play(ResetTween);
    ability_ = std::move(ability);
    // Must be set before Describe, which writes this colour into the tag around the ability's
    // name. Without an ability or its row the colour is white.
    mAbilityColor = ability_ && ability_->Form() ? ability_->Form()->GetGemColorForText() : Engine::Color::white();
    const std::string text = Describe(buffsNow, buffsNew, state);
    if (description) {
        description->SetText(text);
    }
    for (const auto& image : colorBGSprites) {
        if (image) {
            image->SetColor(mAbilityColor);
        }
    }
    // This sets the two flags and moves nothing on screen; ArrowAnimation reads them once the wait
    // is over.
    UpdateArrowAnimation(state);
}

void TrainerMoveTileController::UpdateDescription(const std::vector<BuffData>* buffsNow,
                                                  const std::vector<BuffData>* buffsNew) {
    // With no ability the arrows are cleared and the description keeps its text.
    if (!ability_) {
        UpdateArrows(State::NO_CHANGE);
        return;
    }
    State state = State::NO_CHANGE;
    const std::string text = Describe(buffsNow, buffsNew, state);
    if (description) {
        description->SetText(text);
    }
    // Shown at once and without a tween; the preview flags used by the routine are not touched.
    UpdateArrows(state);
}

void TrainerMoveTileController::UpdateArrows(State state) {
    UIUtils::SetShown(goUp.Get(), state == State::UP || state == State::BOTH);
    UIUtils::SetShown(goDown.Get(), state == State::DOWN || state == State::BOTH);
}

void TrainerMoveTileController::UpdateArrowAnimation(State state) {
    isPreviewUp = state == State::UP || state == State::BOTH;
    isPreviewDown = state == State::DOWN || state == State::BOTH;
}

void TrainerMoveTileController::Update() {
    // The routine starts on the first Update and not in Populate, so it runs once however often
    // the tile is filled.
    if (!animationStarted_) {
        animationStarted_ = true;
        StartRoutine(ArrowAnimation(), "ArrowAnimation");
    }
}

Engine::Routine TrainerMoveTileController::ArrowAnimation() {
    co_await WaitForTheSelectionToClose();
    const char* word = "none";
    // Without its tween a mark falls back to the reset and writes no sign; the arrows are still
    // set further down. The sign is written before the tween starts, so it does not play over an
    // old text.
    auto mark = [&](Engine::Color colour, const char* sign, const Engine::Ref<UITweenController>& tween) {
        if (!tween) {
            Play(ResetTween);
            return;
        }
        if (ChangeText) {
            ChangeText->SetColor(colour);
            ChangeText->SetText(sign);
        }
        tween->Play();
    };
    // The flags are read after the wait, so a Populate made in the meantime still decides what
    // plays. Both directions must be tested first, or the plain increase branch would take that
    // case.
    if (isPreviewUp && isPreviewDown) {
        mark(BothColor, "+/-", BothTween);
        word = "both";
    } else if (isPreviewUp) {
        mark(IncreaseColor, "+", IncreaseTween);
        word = "up";
    } else if (isPreviewDown) {
        mark(DecreaseColor, "-", DecreaseTween);
        word = "down";
    } else {
        Play(ResetTween);
    }
    UpdateArrows(isPreviewUp && isPreviewDown ? State::BOTH
                 : isPreviewUp                ? State::UP
                 : isPreviewDown              ? State::DOWN
                                              : State::NO_CHANGE);
    animationPlayed_ = true;
    if (ability_) {
        Engine::Journey::Log("trainer move arrow " + ability_->AbilityID + " " + word);
    }
}

// ---- info popup -------------------------------------------------------------------------------

void RosterSuperstarTrainersInfoController::Setup() {
    const SSGroupData* group =
        SSGroupDataManager::Instance().GetData(FeaturedGroup, true);
    // When the group, the image or the texture name is missing, nothing is loaded and the image
    // stays as the template built it.
    if (group && portrait && !group->PortraitTextureBig().empty()) {
        UIAssets::Current().LoadLooseTextureToImage(group->PortraitTextureBig(), portrait.Get(), {}, {});
    }
    PopupContentScreen::Setup();
    titleString = OrvCore::OrvLocalization::Get("!!TRAINER_INFO_SCREEN_TITLE");
}

namespace {

// Builds the popup's object tree and hands the frame and content roots to the screen component.
// The portrait is 860 by 1060 in a box of 900 by 1100, which leaves 20 units on each side.
Engine::GameObject* BuildInfoPopup() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("TrainersInfo", 12);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 1100});
    auto* screen = root->AddComponent<RosterSuperstarTrainersInfoController>();
    screen->portrait.Reset(ArtImage("Portrait", content->transform(), {0, 0}, {860, 1060}));
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    screen->showCloseButton = true;
    return root;
}

} // namespace

void RosterSuperstarTrainersInfoController::RegisterTemplate() {
    // Calling this again changes nothing: a template already registered is kept, and try_emplace
    // leaves an existing path for the short name alone.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildInfoPopup);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
