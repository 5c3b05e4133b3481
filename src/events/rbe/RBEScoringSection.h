// The scoring section of an event's details: one tile per point method with what it pays, built
// from the progress the player saw last, and the presentation that brings the screen to the
// server's progress. Each method that paid more since then flies its points to the header score;
// completed bonus methods then give their tiles to the newly given ones, and the server's progress
// is stored as the one seen. The details screen builds the section into its layout, fills it when
// pushed and starts the presentation after its push tween.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/components/Tween.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "events/rbe/RBEUser.h"

namespace Engine {
class Image;
class Transform;
} // namespace Engine
namespace RGlyph {
class OrvRichGlyphLabel;
}
class RBEPointMethodData;
class UITweenController;

class RBEScoringTileScript : public Engine::Behaviour {
public:
    Engine::Ref<UITweenController> AddScoreTween, AddProgressionTween, NewBonusTween, ClearBonusTween,
        BonusCompleteTween;
    Engine::Ref<Engine::GameObject> OddRowBG, CompletedOverlay, ProgressObj;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> DescriptionText;
    std::vector<Engine::Ref<RGlyph::OrvRichGlyphLabel>> ScoreTexts;
    Engine::Ref<Engine::GameObject> ScoreSource;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> PointType;
    std::optional<RBEPointMethodEntry> mEntry;

    // The method row of the entry shown; none before Populate or for an id without a row.
    RBEPointMethodData* PointMethod() const;

    void Populate(const RBEUser& user, const RBEPointMethodEntry& entry);
    void RefreshTile(bool playCompTween);
    void AddScorePresentation(int n, std::function<void()> callback = {});
    void AddPointPresentation(int n);
    void NewBonusPresentation();
    // Ends on the first frame in which none of the clear tween's parts plays.
    Engine::Routine ClearBonusPresentation();
};

class RBEScoringSection : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> scoringScrollerContent;
    Engine::Ref<RBEScoringTileScript> scoringTilePrefab;
    Engine::Ref<Engine::Image> eventIcon;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_Description, val_Score;
    Engine::Ref<UITweenController> addScoreTween;
    Engine::Ref<Engine::GameObject> fxLayerParent, flyingScoreFXObj, scoreFlyTarget;
    Engine::EaseType scoreFlyFXEase = Engine::EaseType::easeInOutQuad;
    float flyFXDuration = 0.3f;
    float flyFXScaleMax = 2.0f;
    float flyFXPause = 0.2f;
    float flyFXInterval = 0.1f;

    std::vector<Engine::Ref<RBEScoringTileScript>> ScoringTiles;
    std::vector<RBEPointMethodEntry> mMethodList;
    int mPresentedScore = 0;
    std::string eventID;

    // Builds the section's parts under parent: the tile list, the description and the flying
    // score's layer. The header score (shown and flown to) belongs to the screen.
    static RBEScoringSection* Build(Engine::Transform* parent, Engine::Vector2 center, Engine::Vector2 size,
                                    RGlyph::OrvRichGlyphLabel* headerScore);

    // The tiles of the event's methods as the player saw them last, its icon and description.
    void PopulateScoringDetail(const std::string& eventId);
    // Starts the presentation; finished runs at its end, after the progress is stored as seen (the
    // screen re-draws its header there). A running presentation is replaced.
    void StartPresentation(std::function<void()> finished);
    bool IsPresenting() const { return presentationCo.IsRunning(); }

    Engine::Routine ResolvePresentation();
    Engine::Routine FinishAndReplaceBonus(Engine::Ref<RBEScoringTileScript> tile, RBEPointMethodEntry entry);

private:
    Engine::RoutineHandle presentationCo;
    std::function<void()> onPresented;
};
