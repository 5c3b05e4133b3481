/*
 * Builds the scoring panel of an event, a column of tiles that show what each scoring method pays,
 * and animates the points gained since the player last looked. Build lays out the panel with
 * inactive templates for the tile and the flying score; PopulateScoringDetail then clones a tile
 * per method of the presented user and must run before StartPresentation, which relies on the
 * event id, method list and tiles it leaves behind. ResolvePresentation compares the presented
 * user with the current one, flies each gain to the header total, turns completed bonus tiles into
 * the new bonuses, then saves the progression and calls the caller back.
 */
#include "events/rbe/RBEScoringSection.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/objects/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "events/missions/MissionTypeLabels.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;
using OrvCore::OrvLocalization;

namespace {

constexpr float kTileHeight = 100;
constexpr float kDescriptionHeight = 56;

// A short pulse of the part's scale, played by a group that takes no input lock.
UITweenController* Pulse(Engine::GameObject* part, Engine::Transform* holderParent, const std::string& name,
                         float scale, float duration) {
    return ScreenLayout::Scale(part, holderParent, name, scale, 1.0f, duration);
}

// Hands back the controller it was given, so that it can wrap a Fade call in place.
UITweenController* Quiet(UITweenController* controller) {
    controller->DisableInput = false;
    return controller;
}

// One row: what the method asks for above its label on the left, what it pays on the right.
RBEScoringTileScript* BuildTile(Engine::Transform* parent, float width) {
    const float h = kTileHeight;
    Engine::GameObject* tile = Box("ScoringTile", parent, {0, 0}, {width, h});
    // The template stays inactive; PopulateScoringDetail activates each clone.
    tile->SetActive(false);
    auto* script = tile->AddComponent<RBEScoringTileScript>();
    Engine::GameObject* odd = Fill("OddRowBG", tile->transform());
    // Every other row is tinted as the event's other lists tint theirs.
    Paint(odd, Engine::Color(0.2f, 0.22f, 0.3f));
    script->OddRowBG.Reset(odd);
    // Labels and score share this body so that the bonus tweens fade them together, while the row
    // tint and the completed overlay stay outside the fade.
    Engine::GameObject* body = Fill("Body", tile->transform());
    // The label column ends 240 short of the right edge to leave room for the score. At a width of
    // 600 it is 340 wide and runs from -280 to 60, while the score box runs from 135 to 285.
    script->DescriptionText.Reset(
        KeyLabel(Box("Description", body->transform(), {-110, 14}, {width - 260, 50}), "", 32));
    script->PointType.Reset(
        KeyLabel(Box("PointType", body->transform(), {-110, -28}, {width - 260, 34}), "", 24));
    Engine::GameObject* score = Box("Score", body->transform(), {width / 2 - 90, 0}, {150, h - 10});
    script->ScoreTexts.emplace_back(KeyLabel(score, "", 42));
    script->ScoreSource.Reset(score);
    Engine::GameObject* progress = Box("Progress", body->transform(), {width / 2 - 220, 0}, {100, 40});
    KeyLabel(progress, "", 24);
    progress->SetActive(false);
    script->ProgressObj.Reset(progress);
    Engine::GameObject* done = Fill("CompletedOverlay", tile->transform());
    Paint(done, Engine::Color(0.1f, 0.5f, 0.2f, 0.45f));
    done->SetActive(false);
    script->CompletedOverlay.Reset(done);
    // The tweens hang under the tile itself, so they belong to the hierarchy that is cloned with
    // the template.
    Engine::Transform* tweens = Engine::GameObject::Create("Tweens", tile->transform())->transform();
    script->AddScoreTween.Reset(Pulse(score, tweens, "AddScore", 1.3f, 0.2f));
    script->AddProgressionTween.Reset(Pulse(body, tweens, "AddProgression", 1.05f, 0.2f));
    script->NewBonusTween.Reset(Quiet(Fade(body, tweens, "NewBonus", true, 0.2f, false)));
    script->ClearBonusTween.Reset(Quiet(Fade(body, tweens, "ClearBonus", false, 0.2f, false)));
    script->BonusCompleteTween.Reset(Quiet(Fade(done, tweens, "BonusComplete", true, 0.2f, false)));
    return script;
}

// The manager's listed event wins; the data manager is asked only when the event is not listed.
// The caller still checks the result for null.
RBEEventData* EventOf(const std::string& eventId) {
    if (RBEEventData* listed = RBEManager::Instance().GetRBEEvent(eventId)) {
        return listed;
    }
    return RBEEventDataManager::Instance().GetData(eventId, true);
}

// The flying score leaves with its flight, also when the presentation is stopped midway.
struct FlyingScore {
    Engine::Ref<Engine::GameObject> object;
    FlyingScore() = default;
    // Copying is barred because two holders would both destroy the same object.
    FlyingScore(const FlyingScore&) = delete;
    FlyingScore& operator=(const FlyingScore&) = delete;
    ~FlyingScore() { Remove(); }
    void Remove() {
        // Without a current runtime the object is not destroyed, only let go. The check on the
        // reference makes a second call harmless: the flight removes its score explicitly, and the
        // destructor then finds nothing left.
        if (object && Engine::Runtime::Current()) {
            Engine::Object::Destroy(object.Get());
        }
        object.Reset();
    }
};

bool InBonusProgression(const RBEUser& user, const RBEPointMethodEntry& entry) {
    return user.BonusProgression.Contains(entry.PointMethodID);
}

} // namespace

// ---- the tile -----------------------------------------------------------------------------------

RBEPointMethodData* RBEScoringTileScript::PointMethod() const {
    // Null until the tile has been populated, and also when the entry has no data row, so callers
    // test the result. ResolvePresentation uses the row's ID to find the tile of a method.
    return mEntry ? mEntry->Data() : nullptr;
}

// Serves both fresh clones and tiles that FinishAndReplaceBonus turns over to another bonus. The
// entry's index must be set beforehand, because the row tint is worked out from it here.
void RBEScoringTileScript::Populate(const RBEUser& user, const RBEPointMethodEntry& entry) {
    (void)user; // the tile shows what a method pays, not how far the player is in it
    mEntry = entry;
    UIUtils::SetShown(ProgressObj, false);
    // Without a data row the texts are left as they were, and only the overlay and the tint are
    // refreshed.
    if (const RBEPointMethodData* row = PointMethod()) {
        if (const char* label = MissionTypeLabelKey(row->ConditionType)) {
            UIUtils::SetText(PointType, OrvLocalization::Get(label));
        }
        // The row's description is the pattern, and the four values are passed in a fixed order:
        // condition, count, first completion type, second completion type. Changing the order
        // changes which value lands where in the text.
        UIUtils::SetText(DescriptionText,
                         Engine::Format(row->PointTypeDescription, row->CompletionConditionDisplay(),
                                        std::to_string(row->CompletionCount), row->CompletionTypeDisplay1(),
                                        RBEPointMethodData::ParseCompletionType(row->CompletionType2)));
        for (const auto& text : ScoreTexts) {
            UIUtils::SetText(text, std::to_string(row->Score));
        }
    }
    // Sets the overlay directly from the new entry, so a tile reused for another bonus does not
    // keep the overlay of the former one.
    RefreshTile(false);
}

// A request for the animation falls back to setting the overlay from the entry's flag when the
// tile has no tween for it.
void RBEScoringTileScript::RefreshTile(bool playCompTween) {
    const bool completed = mEntry && mEntry->Completed;
    if (playCompTween && BonusCompleteTween) {
        BonusCompleteTween->Play();
    } else {
        UIUtils::SetShown(CompletedOverlay, completed);
    }
    // Indexes count from 0, so the first, third and fifth rows are tinted. A tile without an entry
    // shows no tint.
    UIUtils::SetShown(OddRowBG, mEntry && mEntry->index % 2 == 0);
}

void RBEScoringTileScript::AddScorePresentation(int n, std::function<void()> callback) {
    (void)n;
    // With nothing to play the callback runs at once, so a caller waiting for it is not left
    // hanging.
    if (!AddScoreTween) {
        if (callback) {
            callback();
        }
        return;
    }
    // A pulse still running is reset first, so that the new one starts from the resting scale.
    if (AddScoreTween->AnyTweenPlaying()) {
        AddScoreTween->StopAndReset();
    }
    if (callback) {
        AddScoreTween->PlayWithCallback(std::move(callback), true);
    } else {
        AddScoreTween->Play();
    }
}

void RBEScoringTileScript::AddPointPresentation(int n) {
    (void)n;
    if (AddProgressionTween) {
        AddProgressionTween->Play();
    }
}

void RBEScoringTileScript::NewBonusPresentation() {
    if (NewBonusTween) {
        NewBonusTween->Play();
    }
}

// Finishes only when the fade-out has ended, which lets FinishAndReplaceBonus change the texts
// while they are out of sight.
Engine::Routine RBEScoringTileScript::ClearBonusPresentation() {
    if (!ClearBonusTween) {
        co_return;
    }
    ClearBonusTween->Play();
    // The wait holds its own reference to the tween and never reads the tile, which may go away
    // meanwhile. A tween that is gone ends the wait as well.
    Engine::Ref<UITweenController> tween = ClearBonusTween;
    Engine::WaitUntil done{[tween] { return !tween || !tween->AnyTweenPlaying(); }};
    co_await std::move(done);
}

// ---- the section --------------------------------------------------------------------------------

RBEScoringSection* RBEScoringSection::Build(Engine::Transform* parent, Engine::Vector2 center,
                                            Engine::Vector2 size, RGlyph::OrvRichGlyphLabel* headerScore) {
    Engine::GameObject* root = Box("ScoringSection", parent, center, size);
    auto* section = root->AddComponent<RBEScoringSection>();
    const float top = size.y / 2 - kDescriptionHeight / 2;
    Engine::GameObject* icon =
        Box("EventIcon", root->transform(), {-size.x / 2 + 40, top}, {kDescriptionHeight, kDescriptionHeight});
    section->eventIcon.Reset(Paint(icon, Engine::Color(1, 1, 1, 1)));
    icon->SetActive(false);
    section->val_Description.Reset(
        KeyLabel(Box("Description", root->transform(), {30, top}, {size.x - 100, kDescriptionHeight}), "", 30));
    // The list takes what the description strip leaves: it is 56 lower than the section and
    // shifted down by 28, so its top edge meets the strip's bottom edge.
    Engine::GameObject* list =
        Box("Tiles", root->transform(), {0, -kDescriptionHeight / 2}, {size.x, size.y - kDescriptionHeight});
    auto* column = list->AddComponent<Engine::VerticalLayoutGroup>();
    // The group only stacks the tiles; with size control off they keep the width and height given
    // by BuildTile.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(6);
    section->scoringScrollerContent.Reset(list);
    // The template sits beside the list, not in it, because PopulateScoringDetail destroys all
    // children of the list before refilling it.
    section->scoringTilePrefab.Reset(BuildTile(root->transform(), size.x - 40));
    // Above the tiles, so that the flying score passes over them.
    Engine::GameObject* fx = Fill("FxLayer", root->transform());
    section->fxLayerParent.Reset(fx);
    Engine::GameObject* flying = Box("FlyingScore", root->transform(), {0, 0}, {140, 70});
    KeyLabel(flying, "", 40);
    flying->GetOrAddComponent<Engine::CanvasGroup>();
    flying->SetActive(false);
    section->flyingScoreFXObj.Reset(flying);
    // The total belongs to the header, outside this section, and may be missing. The flights then
    // head for the default position, and the pulse at their end is skipped.
    if (headerScore) {
        section->val_Score.Reset(headerScore);
        section->scoreFlyTarget.Reset(headerScore->gameObject());
        section->addScoreTween.Reset(
            Pulse(headerScore->gameObject(), root->transform(), "AddScoreTween", 1.25f, 0.15f));
    }
    return section;
}

void RBEScoringSection::PopulateScoringDetail(const std::string& eventId) {
    eventID = eventId;
    // Old tiles go first, so the method can be called again for the same or another event without
    // doubling rows.
    UIUtils::DestroyChildren(scoringScrollerContent);
    ScoringTiles.clear();
    RBEManager& manager = RBEManager::Instance();
    // Tiles are built from the presented user, not the current one, so the panel opens on the
    // state the player last saw and StartPresentation can play the difference.
    if (const std::shared_ptr<RBEUser> presented = manager.GetPresentedRBEUser(eventId)) {
        mMethodList = presented->GetAllMethodList(false);
        for (std::size_t i = 0; i < mMethodList.size(); ++i) {
            // Taken by reference, so that the index is stored in mMethodList itself and not in a
            // passing copy.
            RBEPointMethodEntry& entry = mMethodList[i];
            entry.index = static_cast<int>(i);
            if (!scoringScrollerContent || !scoringTilePrefab) {
                continue;
            }
            auto* tile = ScenicExtensions::InstantiateAsChild(scoringScrollerContent.Get(), scoringTilePrefab.Get());
            tile->gameObject()->SetActive(true);
            tile->Populate(*presented, entry);
            tile->gameObject()->name += "_" + std::to_string(i);
            ScoringTiles.emplace_back(tile);
        }
    }
    const RBEEventData* event = EventOf(eventId);
    // An event without an icon keeps the image hidden.
    if (eventIcon && event && !event->EventIcon.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            event->EventIcon, eventIcon.Get(), {}, {}, false, true, {}, 0.25f, true);
    }
    UIUtils::SetText(val_Description, event ? OrvLocalization::Get(event->Description) : std::string());
}

void RBEScoringSection::StartPresentation(std::function<void()> finished) {
    // Two runs at once would both add to mPresentedScore. The callback of a run stopped here is
    // replaced without being called.
    if (presentationCo.IsRunning()) {
        StopRoutine(presentationCo);
    }
    // Set before the routine starts, because with a user missing the routine reaches its end
    // without a single wait.
    onPresented = std::move(finished);
    presentationCo = StartRoutine(ResolvePresentation(), "ResolvePresentation");
}

Engine::Routine RBEScoringSection::ResolvePresentation() {
    RBEManager& manager = RBEManager::Instance();
    // The id is copied and both users are held by shared pointers, so they outlast the waits
    // below.
    const std::string id = eventID;
    const std::shared_ptr<RBEUser> current = manager.GetRBEUser(id);
    const std::shared_ptr<RBEUser> presented = manager.GetPresentedRBEUser(id);
    if (current && presented) {
        mPresentedScore = presented->Score;
        std::vector<Engine::Ref<RBEScoringTileScript>> completedBonusTiles;
        // The score grows over the first half, holds for the pause, then shrinks and fades over
        // the second half. The move takes the full duration and ignores the pause: with a duration
        // of 1.0 and a pause of 0.2 it arrives at 1.0, while the fade runs from 0.7 to 1.2.
        const float half = flyFXDuration * 0.5f;
        // Walks a copy: a replaced tile takes a new entry, but the flights follow the rows as built.
        const std::vector<RBEPointMethodEntry> methods = mMethodList;
        for (const RBEPointMethodEntry& m : methods) {
            const int p = presented->GetCompletionsScore(&m);
            // The gain of a row is v - p, where p is its score in the presented user and v its
            // score now. A primary method takes v straight from the current user; a bonus also has
            // to account for completions.
            int v = 0;
            bool newlyCompleted = false;
            if (m.MethodType == RBEPointMethodType::Primary) {
                v = current->GetCompletionsScore(&m);
            } else {
                if (InBonusProgression(*current, m)) {
                    v = current->GetCompletionsScore(&m);
                }
                // A bonus that has left the progression, or was completed before, is judged by how
                // often it was completed. A new completion overrides the v set above: with a row
                // score of 50, one completion presented and three now, v becomes 2 * 50 = 100.
                if (!InBonusProgression(*current, m) || presented->CompletedBonusList.Contains(m.PointMethodID)) {
                    const int h = current->CompletedBonusList.Get(m.PointMethodID);
                    const int l = presented->CompletedBonusList.Get(m.PointMethodID);
                    if (h > l) {
                        newlyCompleted = true;
                        const RBEPointMethodData* row = m.Data();
                        v = (h - l) * (row ? row->Score : 0);
                    }
                }
            }
            Engine::Ref<RBEScoringTileScript> tile;
            for (const auto& candidate : ScoringTiles) {
                const RBEPointMethodData* row = candidate ? candidate->PointMethod() : nullptr;
                // Tiles are matched by method ID, as a tile's place in the list says nothing once
                // its bonus has been replaced.
                if (row && row->ID() == m.PointMethodID) {
                    tile = candidate;
                    break;
                }
            }
            // A row without a tile or without a gain is passed over entirely: no wait, no change
            // to the total and no place among the completed bonuses.
            if (!tile || p >= v) {
                continue;
            }
            tile->AddScorePresentation(v - p);
            // Read anew for each flight, so a header that has moved since the last one is still
            // hit.
            const Engine::Vector3 target =
                scoreFlyTarget ? scoreFlyTarget->transform()->position() : Engine::Vector3();
            // Declared inside the loop, so each flight owns one score object. The reference stays
            // empty when the template or the layer is missing, and the waits below keep the same
            // rhythm.
            FlyingScore flight;
            Engine::Ref<Engine::GameObject>& flying = flight.object;
            if (flyingScoreFXObj && fxLayerParent) {
                flying.Reset(ScenicExtensions::InstantiateAsChild(fxLayerParent.Get(), flyingScoreFXObj.Get()));
                flying->SetActive(true);
                if (tile->ScoreSource) {
                    flying->transform()->SetPosition(tile->ScoreSource->transform()->position());
                }
                Engine::TweenArgs move;
                move.position = target;
                move.time = flyFXDuration;
                move.easeType = scoreFlyFXEase;
                Engine::Tween::MoveTo(flying.Get(), move);
                Engine::Tween::ScaleTo(flying.Get(), Engine::Vector3(flyFXScaleMax, flyFXScaleMax, 1), half);
            }
            co_await Engine::WaitForSeconds{half};
            co_await Engine::WaitForSeconds{flyFXPause};
            // Tested again after the waits, since the object can have been destroyed in the
            // meantime.
            if (flying) {
                Engine::Tween::ScaleTo(flying.Get(), Engine::Vector3::one(), half);
                Engine::Tween::FadeTo(flying.Get(), 0.0f, half);
            }
            co_await Engine::WaitForSeconds{half};
            // Removed before the header pulses and the total changes, so the points seem to land
            // in it.
            flight.Remove();
            if (addScoreTween) {
                addScoreTween->Play();
            }
            if (newlyCompleted) {
                completedBonusTiles.push_back(tile);
            }
            mPresentedScore += v - p;
            UIUtils::SetText(val_Score, std::to_string(mPresentedScore));
            Engine::Journey::Log("rbe score " + id + " +" + std::to_string(v - p));
            co_await Engine::WaitForSeconds{flyFXInterval};
        }
        co_await Engine::NextFrame{};
        if (!completedBonusTiles.empty()) {
            // Bonuses the player saw in progress that have not just been completed; their tiles
            // must stay as they are.
            std::vector<std::string> stillOpen;
            for (const auto& [bonusId, points] : presented->BonusProgression.Entries()) {
                const bool completedTile =
                    std::any_of(completedBonusTiles.begin(), completedBonusTiles.end(), [&](const auto& tile) {
                        const RBEPointMethodData* row = tile ? tile->PointMethod() : nullptr;
                        return row && row->ID() == bonusId;
                    });
                if (!completedTile) {
                    stillOpen.push_back(bonusId);
                }
            }
            // Bonuses in progress now that need a tile. With A and B presented, A completed, and B
            // and C in progress now, stillOpen is {B} and fresh is {C}, so A's tile becomes C. If
            // A itself is in progress again it counts as fresh and returns to a completed tile.
            std::vector<std::string> fresh;
            for (const auto& [bonusId, points] : current->BonusProgression.Entries()) {
                if (std::find(stillOpen.begin(), stillOpen.end(), bonusId) == stillOpen.end()) {
                    fresh.push_back(bonusId);
                }
            }
            // Pairs the lists by position up to the shorter one. With two completed tiles and one
            // fresh bonus, the second tile keeps its content.
            const std::size_t count = std::min(fresh.size(), completedBonusTiles.size());
            for (std::size_t i = 0; i < count; ++i) {
                const Engine::Ref<RBEScoringTileScript>& tile = completedBonusTiles[i];
                // Checked on every pass, because the replacement before it waited on a fade during
                // which the tile or the progression could change.
                if (!tile || !current->BonusProgression.Contains(fresh[i])) {
                    continue;
                }
                RBEPointMethodEntry entry(fresh[i], RBEPointMethodType::Bonus);
                // The new bonus inherits the row's index, which keeps the alternating tint intact.
                entry.index = tile->mEntry ? tile->mEntry->index : 0;
                co_await FinishAndReplaceBonus(tile, std::move(entry));
            }
        }
    }
    // Reached also when either user was missing, but not by a run stopped midway, which therefore
    // neither saves nor calls back.
    manager.SaveRBEProgressionToPlayerPref(id);
    if (auto finished = std::move(onPresented)) {
        // Cleared before the call, so the callback cannot run twice and one that sets a new
        // onPresented does not have it wiped afterwards.
        onPresented = nullptr;
        finished();
    }
}

// Both arguments are taken by value, because a coroutine that suspends must not depend on
// references into its caller's data.
Engine::Routine RBEScoringSection::FinishAndReplaceBonus(Engine::Ref<RBEScoringTileScript> tile,
                                                         RBEPointMethodEntry entry) {
    if (!tile) {
        co_return;
    }
    co_await tile->ClearBonusPresentation();
    // The tile may have been destroyed while its old content was fading out.
    if (!tile) {
        co_return;
    }
    // The user is looked up again after the wait. If there is none, the tile fades back in with
    // its former content.
    if (const std::shared_ptr<RBEUser> current = RBEManager::Instance().GetRBEUser(eventID)) {
        tile->Populate(*current, entry);
    }
    tile->NewBonusPresentation();
}
