/*
 * Runs the timed presentations that follow a race: a score meter, a level-up count, an unlock
 * notice and a tile in flight. Each panel's entry method resets its fields, switches its object on
 * and starts a routine, which reads those fields across later frames. The tile mover works in
 * Update instead and needs InitializeLerp before StartItemMove. Steps are chained through tween
 * callbacks, which hold an engine reference and test it, because the component may be gone when
 * the tween ends. A layout may leave out tweens or particles; the local helpers skip them and
 * still run the next step.
 */
#include "modes/racing/screens/FinishScreenWidgets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "modes/racing/screens/ScreenParts.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "ui/popups/BannerController.h"

namespace {
using ScreenParts::SetLabel;
using ScreenParts::SetShown;
void Play(const Engine::Ref<Engine::ParticleEffect>& particles) {
    if (particles) {
        particles->Play();
    }
}

// A banner over the panel that hides itself (nothing without the banner layout).
void Banner(const Engine::Ref<Engine::GameObject>& at, Engine::GameObject* fallback, const char* key,
            float seconds) {
    BannerController::CreateAndShowBanner(at ? at.Get() : fallback, key, seconds);
}

// Without a tween the callback runs at once, so a layout that lacks one still reaches its next
// step, such as RevealRating or EndAnimation.
void Play(const Engine::Ref<UITweenController>& tween, std::function<void()> then = nullptr) {
    if (tween) {
        if (then) {
            tween->PlayWithCallback(std::move(then), true);
        } else {
            tween->Play();
        }
    } else if (then) {
        then();
    }
}
// Cuts towards zero: 12.9 becomes 12 and -0.5 becomes 0.
int Whole(float value) {
    return static_cast<int>(std::trunc(value));
}
} // namespace

// ---- star meter -----------------------------------------------------------------------------------

void ZUUIStarRating::Populate(int stars, int score_, std::vector<int> thresholds,
                              std::function<void()> callback) {
    // Flags go down first because RaiseFlag acts only on an inactive star; one left up from an
    // earlier run would be neither recorded nor heard.
    for (const auto& star : Stars) {
        if (star) {
            star->SetActive(false);
        }
    }
    raisedFlags.clear();
    SetLabel(ScoreLabel, " ");
    OnRatingCompleted = std::move(callback);
    starThresholds = std::move(thresholds);
    currentStars = stars;
    score = score_;
    SetFill(0);
    gameObject()->SetActive(true);
    Engine::Ref<ZUUIStarRating> self(this);
    Play(comboPopUpTween, [self] {
        if (self) {
            self->RevealRating();
        }
    });
}

void ZUUIStarRating::RevealRating() {
    StartRoutine(RevealRatingCo());
}

// Each tick's x as a share of its parent's width: x 150 in a parent 600 wide gives 0.25. A missing
// tick or a width of 0 gives 0 but still takes an entry, so index i keeps matching threshold i.
std::vector<float> ZUUIStarRating::TickFractions() const {
    std::vector<float> out;
    for (const auto& tick : ScoreMeterTicks) {
        const auto* parent =
            tick ? dynamic_cast<const Engine::RectTransform*>(tick->transform()->parent()) : nullptr;
        const float width = parent ? parent->rect().width : 0.0f;
        out.push_back(tick && width > 0 ? tick->anchoredPosition().x / width : 0.0f);
    }
    return out;
}

// Interpolates inside the segment that holds the score. With thresholds 100, 200, 400 and ticks at
// 0.2, 0.5, 0.9, a score of 300 gives 0.5 + 100/200 * 0.4 = 0.7, and a score of 50 reaches back
// from the first tick to 0.05.
float ZUUIStarRating::EndFill(int score, const std::vector<int>& thresholds,
                              const std::vector<float>& fractions) {
    float end = 1.0f;
    const std::size_t count = std::min(thresholds.size(), fractions.size());
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const int lo = thresholds[i];
        const int hi = thresholds[i + 1];
        // The last segment also takes any higher score: with the same numbers 500 gives 0.5 + 1.5
        // * 0.4 = 1.1, which SetFill cuts to 1.
        if (score <= hi || i + 2 == count) {
            // Two equal thresholds make the span 0; the result is then the lower tick instead of a
            // division by zero.
            const float span = float(hi - lo);
            end = fractions[i] +
                  (span != 0 ? float(score - lo) / span : 0.0f) * (fractions[i + 1] - fractions[i]);
            break;
        }
    }
    return end;
}

// With the default times and a last threshold of 1000, a score of 500 counts for 1 second, and
// 2000 would take 4 but is held to 3. Without a positive last threshold the maximum is used.
float ZUUIStarRating::CountSeconds() const {
    const int last = starThresholds.empty() ? 0 : starThresholds.back();
    const float full = last > 0 ? ScoreFillTime * float(score) / float(last) : MaxScoreFillTime;
    return std::min(full, MaxScoreFillTime);
}

// EndFill can return values outside 0 to 1, so the clamp keeps the bar from growing past its frame
// or flipping over.
void ZUUIStarRating::SetFill(float fill) {
    fillPercent = std::clamp(fill, 0.0f, 1.0f);
    if (ScoreMeter) {
        ScoreMeter->transform()->SetLocalScale(Engine::Vector3(fillPercent, 1, 1));
    }
}

// Safe to call twice for one star: the sweep and the closing pass both ask, and the activeSelf
// test lets it be recorded and sounded once. A negative index turns into a huge unsigned one and
// fails the bounds check.
void ZUUIStarRating::RaiseFlag(int i) {
    if (std::size_t(i) < Stars.size() && Stars[std::size_t(i)] && !Stars[std::size_t(i)]->activeSelf()) {
        Stars[std::size_t(i)]->SetActive(true);
        raisedFlags.push_back(i);
        if (flagSound) {
            OrvCore::OrvSoundPlayer::PlayOneShot(flagSound);
        }
    }
}

Engine::Routine ZUUIStarRating::RevealRatingCo() {
    if (scoreTickSound) {
        OrvCore::OrvSoundPlayer::PlayLoopSound(scoreTickSound);
    }
    const std::vector<float> fractions = TickFractions();
    const float seconds = CountSeconds();
    const float end = EndFill(score, starThresholds, fractions);
    float elapsed = 0;
    // Starts below 0 so that a tick at fraction 0 counts as passed in the first frame.
    float lastFill = -1;
    float p = 0;
    // The body runs before the test, so a score of 0, which gives 0 seconds, still shows its final
    // state in one pass without waiting a frame.
    do {
        elapsed += Engine::Time::deltaTime();
        p = seconds > 0 ? elapsed / seconds : 1.0f;
        // The last frame can carry p past 1; at 1.02 a score of 500 would read 510, so the label
        // is capped at the score.
        SetLabel(ScoreLabel, std::to_string(std::min(int(std::lround(p * float(score))), score)));
        const float fill = p * end;
        SetFill(fill);
        for (std::size_t i = 0; i < Stars.size() && i < fractions.size() && i < starThresholds.size(); ++i) {
            // A star rises in the frame whose fill passes its tick, the window running from just
            // above lastFill up to fill. The score test holds back a star whose tick is only
            // reached through the overshoot of the last frame.
            if (fractions[i] <= fill && fractions[i] > lastFill && score >= starThresholds[i]) {
                RaiseFlag(int(i));
            }
        }
        lastFill = fill;
        if (p < 1) {
            co_await Engine::NextFrame{};
        }
    } while (p < 1);
    // Raises the earned stars the sweep left down, such as one without a tick entry or one whose
    // tick the fill fell just short of.
    for (std::size_t i = 0; i < Stars.size() && i < starThresholds.size(); ++i) {
        if (score >= starThresholds[i]) {
            RaiseFlag(int(i));
        }
    }
    // The tick sound loops until this call, so an exit added earlier in the routine would have to
    // stop it too.
    if (scoreTickSound) {
        OrvCore::OrvSoundPlayer::StopLoopSound(scoreTickSound);
    }
    co_await Engine::WaitForSeconds{0.25f};
    // The idle animations go by the star count given to Populate, while the flags go by score and
    // thresholds; a caller must pass values that agree.
    for (std::size_t i = 0; i < flagIdleTween.size(); ++i) {
        if (int(i) < currentStars && flagIdleTween[i]) {
            flagIdleTween[i]->Play();
        }
    }
    if (OnRatingCompleted) {
        OnRatingCompleted();
    }
}

// ---- level-up panel -------------------------------------------------------------------------------

void ZUUILevelUpDisplay::SetInitialValues(std::shared_ptr<CharacterItem> character_, int oldLevel_,
                                          int oldOvr_, const std::vector<CharacterStatsData>& oldStats) {
    character = std::move(character_);
    oldLevel = oldLevel_;
    oldOvr = oldOvr_;
    // The pointers follow the order of the stat rows, and a row that is absent leaves 0 as the
    // starting value.
    int* olds[] = {&oldPower, &oldAccel, &oldDrift, &oldJump, &oldControl};
    for (std::size_t i = 0; i < 5; ++i) {
        *olds[i] = i < oldStats.size() ? Whole(oldStats[i].CurrentValue) : 0;
    }
    SetLabel(charName, character ? OrvCore::OrvLocalization::Get(character->Name()) : std::string());
    const CharacterData* row = character ? character->Form : nullptr;
    if (Engine::Image* icon = classIcon.Get()) {
        std::shared_ptr<Engine::Sprite> sprite =
            row && RPSDataManager::HasInstance() ? RPSDataManager::Instance().GetIconForClass(row) : nullptr;
        icon->SetSprite(sprite);
        icon->gameObject()->SetActive(sprite != nullptr);
    }
    for (std::size_t i = 0; i < RarityStars.size(); ++i) {
        SetShown(RarityStars[i], row && int(i) < row->Rarity());
    }
    SetLabel(gearLevelVal, character ? std::to_string(character->GearLevel) : std::string());
    SetLabel(ovrVal, std::to_string(oldOvr));
    SetLabel(levelVal, std::to_string(oldLevel));
    SetLabel(powerVal, std::to_string(oldPower));
    SetLabel(accelVal, std::to_string(oldAccel));
    SetLabel(driftVal, std::to_string(oldDrift));
    SetLabel(jumpVal, std::to_string(oldJump));
    SetLabel(controlVal, std::to_string(oldControl));
}

// Rounds up, so a rising count moves at once: from 10 to 14 at r 0.1 gives 10.4 and shows 11. A
// falling count lingers: from 14 to 10 at 0.1 gives 13.6 and still shows 14.
int ZUUILevelUpDisplay::CountValue(int from, int to, float r) {
    r = std::clamp(r, 0.0f, 1.0f);
    return int(std::ceil(float(from) + (float(to) - float(from)) * r));
}

void ZUUILevelUpDisplay::PlayLevelUp(int newLevel) {
    gameObject()->SetActive(true);
    isAnimating = true;
    Play(introTween);
    StartRoutine(LevelUpRoutine(newLevel));
}

// Time is added after the wait, so the first frame shows the old value; the closing label call
// sets the exact target whatever the frame lengths were.
Engine::Routine ZUUILevelUpDisplay::CountUp(Engine::Ref<Engine::TextLabel> label, int from, int to) {
    float elapsed = 0;
    while (elapsed / kCountSeconds < 1) {
        SetLabel(label, std::to_string(CountValue(from, to, elapsed / kCountSeconds)));
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    SetLabel(label, std::to_string(to));
}

Engine::Routine ZUUILevelUpDisplay::LevelUpRoutine(int newLevel) {
    co_await Engine::WaitForSeconds{0.2f};
    Play(levelUpParticles);
    Banner(bannerAttachPoint, gameObject(), "!!BANNER_LEVEL_UP", kBannerSeconds);
    // The rating and stats after the race, read the way the stat lists read them.
    const auto* racer = dynamic_cast<const RacingCharacterItem*>(character.get());
    // A character that is not a racing one keeps its old rating, so the last count stands still.
    const int newOvr = racer ? racer->GetOverallRating() : oldOvr;
    std::vector<int> news(5, 0);
    if (character) {
        const auto rows = GameplayStatsDisplayScript::PullStatsList(*character);
        for (std::size_t i = 0; i < 5 && i < rows.size(); ++i) {
            news[i] = Whole(rows[i].CurrentValue);
        }
    }
    const Engine::Ref<Engine::TextLabel> labels[] = {powerVal, accelVal,   driftVal,
                                                     jumpVal,  controlVal, levelVal};
    // Labels, old values and targets share one index: 0 to 4 are the stats in row order and 5 is
    // the level.
    const int olds[] = {oldPower, oldAccel, oldDrift, oldJump, oldControl, oldLevel};
    const int targets[] = {news[0], news[1], news[2], news[3], news[4], newLevel};
    for (std::size_t i = 0; i < 6; ++i) {
        // Each stat's sheen plays as its count starts; the level's number has its own burst.
        if (i < 5 && i < statSheenParticles.size()) {
            Play(statSheenParticles[i]);
        } else if (i == 5) {
            Play(levelNumberParticles);
        }
        co_await CountUp(labels[i], olds[i], targets[i]);
        co_await Engine::WaitForSeconds{kBetweenSeconds};
    }
    co_await CountUp(ovrVal, oldOvr, newOvr);
    Play(ovrNumberParticles);
    Play(punchOVRTween);
    co_await Engine::WaitForSeconds{kHoldSeconds};
    // Cleared before the outro plays, so the flag covers the counts and the hold but not the
    // closing tween.
    isAnimating = false;
    Engine::Ref<ZUUILevelUpDisplay> self(this);
    Play(outroTween, [self] {
        if (self) {
            self->EndAnimation();
        }
    });
}

void ZUUILevelUpDisplay::EndAnimation() {
    gameObject()->SetActive(false);
}

// ---- unlock panel ---------------------------------------------------------------------------------

void ZUUIUnlockDIsplay::ShowUnlock(const CharacterItem& character) {
    gameObject()->SetActive(true);
    // Stays true through the outro and falls in EndShowingUnlock, so a caller polling
    // IsShowingUnlock waits until the panel is gone.
    isShowingUnlock = true;
    Play(introTween);
    SetLabel(charName, OrvCore::OrvLocalization::Get(character.Name()));
    StartRoutine(UnlockRoutine());
}

Engine::Routine ZUUIUnlockDIsplay::UnlockRoutine() {
    Play(unlockParticles);
    Banner(bannerAttachPoint, gameObject(), "!!UNLOCKED", kBannerSeconds);
    // The 5.1 seconds outlast the banner's 5.0, so the outro starts after the banner's time is up.
    co_await Engine::WaitForSeconds{kShowSeconds};
    Engine::Ref<ZUUIUnlockDIsplay> self(this);
    Play(outroTween, [self] {
        if (self) {
            self->EndShowingUnlock();
        }
    });
}

void ZUUIUnlockDIsplay::EndShowingUnlock() {
    isShowingUnlock = false;
    gameObject()->SetActive(false);
}

// ---- tile mover -----------------------------------------------------------------------------------

void ZUUIItemTileLerp::InitializeLerp(Engine::Vector2 start, Engine::Vector2 end, Engine::Vector3 fromScale,
                                      Engine::Vector3 toScale, float midPointOffsetRange, float seconds,
                                      std::function<void()> callback) {
    // Only the path is stored here; the tile stays put until StartItemMove sets canMove.
    startPoint = start;
    endPoint = end;
    startScale = fromScale;
    endScale = toScale;
    duration = seconds;
    MoveCompleteCallback = std::move(callback);
    // A control point, which the curve bends towards without touching: a sideways offset of 40
    // moves the halfway position by 20. Only x is drawn at random; y is the plain average.
    midPoint = Engine::Vector2((start.x + end.x) * 0.5f +
                                   Engine::Random::Range(-midPointOffsetRange, midPointOffsetRange),
                               (start.y + end.y) * 0.5f);
}

void ZUUIItemTileLerp::MoveCompleted() {
    if (MoveCompleteCallback) {
        MoveCompleteCallback();
    }
}

void ZUUIItemTileLerp::Update() {
    if (!canMove) {
        return;
    }
    auto lerp2 = [](Engine::Vector2 a, Engine::Vector2 b, float k) {
        return Engine::Vector2(a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k);
    };
    if (t < 1) {
        // Nested interpolation gives a quadratic Bezier curve from startPoint to endPoint, steered
        // by midPoint.
        const Engine::Vector2 at = lerp2(lerp2(startPoint, midPoint, t), lerp2(midPoint, endPoint, t), t);
        transform()->SetLocalPosition(Engine::Vector3(at.x, at.y, 0));
        transform()->SetLocalScale(Engine::Vector3(startScale.x + (endScale.x - startScale.x) * t,
                                                   startScale.y + (endScale.y - startScale.y) * t,
                                                   startScale.z + (endScale.z - startScale.z) * t));
        // Advanced after the position is set, so the first frame draws the start. A duration of 0
        // or less finishes in that same frame.
        t += duration > 0 ? Engine::Time::deltaTime() / duration : 1.0f;
    }
    // Tested apart from the step above, so the frame that carries t to 1 or beyond also snaps to
    // the exact end point.
    if (t >= 1) {
        transform()->SetLocalPosition(Engine::Vector3(endPoint.x, endPoint.y, 0));
        transform()->SetLocalScale(Engine::Vector3(endScale.x, endScale.y, 0));
        // Cleared before the callback, so it runs once per move and may itself set canMove again.
        canMove = false;
        MoveCompleted();
    }
}
