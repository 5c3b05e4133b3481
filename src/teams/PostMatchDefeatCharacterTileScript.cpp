/*
 * Shows one character's level and XP bar after a match and counts the bar up over time. Populate
 * stores the character and its starting XP; from there AnimateExpBar counts to the stored newXP,
 * StartPresentation counts to a total it is given, and UpdateXPProgress sets the bar for a gain
 * chosen by the caller. LevelAt and FillAt turn a total XP into a level and a fill, which SetBar
 * writes. Populate has to come first, because the counts start from oldXP. isAnimating_ goes up
 * when a count starts and down when its routine ends.
 */
#include "teams/PostMatchDefeatCharacterTileScript.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PostMatchDefeatCharacterTileScript>("OnClick", &PostMatchDefeatCharacterTileScript::OnClick);
    return true;
}();

std::string CurveOf(const CharacterItem& character) {
    return character.Form ? character.Form->CostCurve : std::string();
}
std::string Header(int level) {
    return OrvCore::OrvLocalization::Get("!!LV") + " " + std::to_string(level);
}
} // namespace

int PostMatchDefeatCharacterTileScript::LevelAt(const CharacterItem& character, int xp) {
    if (!CharacterLevelDataManager::HasInstance()) {
        return 1;
    }
    const auto& levels = CharacterLevelDataManager::Instance();
    const std::string curve = CurveOf(character);
    // Taking the smaller value holds XP beyond the curve's top at the last level, which FillAt
    // then recognises as full.
    return std::min(levels.GetLevelAtXp(xp, curve, INT_MAX), levels.GetMaxLevel(curve));
}

float PostMatchDefeatCharacterTileScript::FillAt(const CharacterItem& character, int xp, int level) {
    if (!CharacterLevelDataManager::HasInstance()) {
        return 0;
    }
    const auto& levels = CharacterLevelDataManager::Instance();
    const std::string curve = CurveOf(character);
    // The last level has no next threshold: reading one would run past the curve's end.
    if (level >= levels.GetMaxLevel(curve)) {
        return 1;
    }
    // Both thresholds are total XP. If this level starts at 300 and the next at 500, an XP of 350
    // fills (350 - 300) / 200 = 0.25 of the bar.
    const int from = levels.GetXPToReachLevel(level, curve);
    const int span = levels.GetXPToReachLevel(level + 1, curve) - from;
    // Equal thresholds leave no width to divide by, so the bar is shown full; the clamp holds XP
    // outside the level to the bar's ends.
    return span > 0 ? std::clamp(float(xp - from) / float(span), 0.0f, 1.0f) : 1.0f;
}

void PostMatchDefeatCharacterTileScript::SetBar(float value) {
    sliderValue = value;
    if (val_Slider) {
        val_Slider->transform()->SetLocalScale(Engine::Vector3(value, 1, 1));
    }
}

void PostMatchDefeatCharacterTileScript::Populate(std::shared_ptr<CharacterItem> character, int oldLevel_,
                                                  int newLevel_, int oldXp, int newXp) {
    gameObject()->SetActive(true);
    characterItem = std::move(character);
    oldLevel = oldLevel_;
    newLevel = newLevel_;
    oldXP = oldXp;
    newXP = newXp;
    PopulateLooks();
    if (val_ProgressHeader) {
        val_ProgressHeader->SetText(Header(oldLevel));
    }
    isAnimating_ = false;
}

void PostMatchDefeatCharacterTileScript::PopulateLooks() {
    if (!characterItem) {
        return;
    }
    // The worn look's big portrait, else the group's.
    const std::string portrait = characterItem->PortraitTextureBig();
    if (val_CharacterPortrait && !portrait.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            portrait, val_CharacterPortrait.Get(), {}, {}, false, true, {}, 0.25f);
    }
    // A class without an icon shows none rather than a blank square.
    UIUtils::ShowIcon(classIcon, RPSDataManager::HasInstance()
                                     ? RPSDataManager::Instance().GetIconForClass(characterItem.get())
                                     : nullptr);
}

void PostMatchDefeatCharacterTileScript::Populate(std::shared_ptr<CharacterItem> character, int, int) {
    if (!character) {
        return;
    }
    gameObject()->SetActive(true);
    characterItem = std::move(character);
    // Read through characterItem, because the move above has emptied character.
    oldLevel = characterItem->Level;
    oldXP = characterItem->Xp;
    PopulateLooks();
    if (val_ProgressHeader) {
        val_ProgressHeader->SetText(OrvCore::OrvLocalization::Get("!!LV") + ". " + std::to_string(oldLevel));
    }
    isAnimating_ = false;
}

void PostMatchDefeatCharacterTileScript::PopulateEmpty() {
    gameObject()->SetActive(false);
}

void PostMatchDefeatCharacterTileScript::UpdateXPProgress(const std::shared_ptr<CharacterItem>& character, int xp) {
    if (character) {
        // xp is a gain, not a total: with oldXP at 100, a call with 30 shows 130 and a later call
        // with 50 shows 150, since oldXP does not move.
        SetProgresses(*character, xp + oldXP);
    }
}

void PostMatchDefeatCharacterTileScript::StartPresentation(std::shared_ptr<CharacterItem> character, int end) {
    // An earlier presentation is stopped first, or two routines would write the same bar. The flag
    // goes up before the routine's opening pause, so that wait counts as animating too.
    StopRoutine(presentation_);
    isAnimating_ = true;
    presentation_ = StartRoutine(PresentationRoutine(std::move(character), end));
}

// The character is taken by value so that the coroutine keeps it alive across its waits, even if
// Populate replaces characterItem meanwhile.
Engine::Routine PostMatchDefeatCharacterTileScript::PresentationRoutine(std::shared_ptr<CharacterItem> character,
                                                                        int end) {
    co_await Engine::WaitForSeconds{kPresentationDelaySeconds};
    if (!character) {
        isAnimating_ = false;
        co_return;
    }
    const int from = oldXP;
    float elapsed = 0;
    while (elapsed < kBarSeconds) {
        // Linear in time and rounded up to whole XP: from 100 to 201, at 0.25 s of 0.5 s, gives
        // ceil(150.5) = 151. The first pass shows the starting XP, so SetProgresses has a level to
        // compare later ones with.
        SetProgresses(*character, int(std::ceil(float(from) + (float(end) - float(from)) * (elapsed / kBarSeconds))));
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    // The loop usually ends without having drawn the exact end, so it is set here. This call can
    // itself raise isLevelingUp, hence the check after it.
    SetProgresses(*character, end);
    if (isLevelingUp) {
        // The flag is a latch: however many levels the count passed, the highlight plays once and
        // levelUpsShown grows by one.
        isLevelingUp = false;
        if (RevealLevelupReadyTween) {
            RevealLevelupReadyTween->Play();
            while (RevealLevelupReadyTween && RevealLevelupReadyTween->AnyTweenPlaying()) {
                co_await Engine::NextFrame{};
            }
        }
        ++levelUpsShown;
    }
    isAnimating_ = false;
}

void PostMatchDefeatCharacterTileScript::OnClick() {
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig,
                                              OrvCore::OrvLocalization::Get(toolTipString));
    }
}

void PostMatchDefeatCharacterTileScript::AnimateExpBar() {
    if (barRoutine_) {
        StopRoutine(barRoutine_);
    }
    isAnimating_ = true;
    barRoutine_ = StartRoutine(ExpBarRoutine());
}

Engine::Routine PostMatchDefeatCharacterTileScript::ExpBarRoutine() {
    int shownLevel = oldLevel;
    float elapsed = 0;
    while (characterItem) {
        // Capped at 1, so a long frame lands exactly on newXP instead of going past it.
        const float r = std::min(elapsed / kBarSeconds, 1.0f);
        const int xp = int(std::ceil(float(oldXP) + (float(newXP) - float(oldXP)) * r));
        const int level = LevelAt(*characterItem, xp);
        SetBar(FillAt(*characterItem, xp, level));
        if (val_ProgressHeader) {
            val_ProgressHeader->SetText(Header(level));
        }
        // Thresholds crossed within a single frame count as one level-up. The pause is not added
        // to elapsed, so the bar resumes where it stopped: a level passed at 0.2 s still leaves
        // about 0.3 s of filling.
        if (level != shownLevel) {
            ++levelUpsShown;
            if (RevealLevelupReadyTween) {
                RevealLevelupReadyTween->Play();
            }
            co_await Engine::WaitForSeconds{kLevelUpPauseSeconds};
            shownLevel = level;
        }
        // Tested after the level check, so a level reached on the last step still gets its
        // highlight and pause.
        if (r >= 1.0f) {
            break;
        }
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    isAnimating_ = false;
}

void PostMatchDefeatCharacterTileScript::SetProgresses(const CharacterItem& character, int xp) {
    const int level = LevelAt(character, xp);
    // These defaults stand when there is no level table: no text and a full bar.
    std::string text;
    float bar = 1;
    // The character's own snapshot knows its cap, which may sit below the curve's top; the
    // curve's top still ends the bar, as there is no next level to measure against.
    if (CharacterLevelDataManager::HasInstance() &&
        (character.LevelData().mIsAtMaxLevel ||
         level >= CharacterLevelDataManager::Instance().GetMaxLevel(CurveOf(character)))) {
        text = OrvCore::OrvLocalization::Get("!!MAX");
    } else if (CharacterLevelDataManager::HasInstance()) {
        const auto& levels = CharacterLevelDataManager::Instance();
        const int from = levels.GetXPToReachLevel(level, CurveOf(character));
        const int span = levels.GetXPToReachLevel(level + 1, CurveOf(character)) - from;
        bar = FillAt(character, xp, level);
        text = OrvCore::ScenicUtils::FormatTruncateLargeNum(xp - from) + " / " +
               OrvCore::ScenicUtils::FormatTruncateLargeNum(span);
    }
    // 0 marks that nothing has been shown yet. Taking over the level here keeps the first call
    // from looking like a rise.
    if (lastKnownLevel == 0) {
        lastKnownLevel = level;
    }
    // Raised here and lowered by PresentationRoutine, so a rise at any step of the count is still
    // known at its end.
    if (lastKnownLevel < level) {
        isLevelingUp = true;
    }
    lastKnownLevel = level;
    if (val_ProgressHeader) {
        val_ProgressHeader->SetText(Header(level));
    }
    if (val_Progress) {
        val_Progress->SetText(text);
    }
    SetBar(bar);
}

void PostMatchDefeatCharacterTileScript::ShowPortraitHighlight(bool show) {
    if (!portraitHighlight) {
        return;
    }
    // The object is switched on before Play and the effect stopped before it is switched off, so
    // neither call reaches an object this method has made inactive.
    if (show) {
        portraitHighlight->gameObject()->SetActive(true);
        portraitHighlight->Play();
    } else {
        portraitHighlight->Stop();
        portraitHighlight->gameObject()->SetActive(false);
    }
}
