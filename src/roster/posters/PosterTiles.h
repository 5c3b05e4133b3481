// The poster tile (one poster in a reward list, a loot reveal or a collection), the poster
// screen's skin tile and skin-boost tile, and the list cell of a poster.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "gear/economy/RewardEntry.h"
#include "loot/reveal/PosterTileMode.h"
#include "ui/lists/ScrollerController.h"

namespace Engine {
struct AudioClip;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;
class PosterData;
class SkinBoostsData;
class SkinVisualData;
class UITweenController;
enum class SkinStackType;

// What a tap does in a mode: run the click callback, then refresh the overlays.
struct PosterTapRule {
    bool callback = false;
    bool refresh = false;
};
PosterTapRule PosterTapRuleFor(PosterTileMode mode);

// The list cell of a poster.
class PosterTileCell : public ScrollerDataBase {
public:
    PosterData* poster = nullptr;
    bool Selected = false;
};

class PosterTileScript : public Engine::Behaviour {
public:
    using CallbackDelegate = std::function<void(PosterTileScript*)>;

    Engine::Ref<UITweenController> PrepRevealTween, RevealTween;
    PosterData* Poster = nullptr;
    PosterTileMode TileMode = PosterTileMode::Recruit;
    Engine::Ref<Engine::Image> PosterIcon;
    std::vector<Engine::Ref<Engine::GameObject>> RarityStars;
    Engine::Ref<Engine::GameObject> RarityParent;
    float ScaleInGrid = 0.2f;
    float ScaleWhenZoomed = 1.0f;
    std::optional<RewardEntry> mReward;
    CallbackDelegate OnClickCallback;
    PosterTileCell PosterTileCellData;
    std::shared_ptr<Engine::AudioClip> PosterSelectSound, PosterUnselectSound;
    // The texture the icon was given (the loader may not run where no content is installed).
    std::string posterTexture;

    void Populate(const RewardEntry& reward);
    void Populate(PosterData* poster, int amount);
    void UpdatePosterBanner(PosterUsageType usage) { (void)usage; }
    // Keeps the glimmer of the first random effect below the tile off, unless the tile sits on a
    // gacha result screen (which keeps its own shine).
    void RefreshOverlay();
    void RefreshOverlayAll();
    PosterData* GetPosterData() const { return Poster; }
    // In a gacha list the tile answers for the gacha container above it: a sold or recruited
    // container only refreshes the overlays, an open one becomes the result screen's selection.
    void OnClickPoster();
    void OnClickPosterDefault(PosterTileScript* p);
    void PrepNewReveal();
    void ShowNewReveal();

    int overlayRefreshes = 0;
};

// One look of a superstar on the poster screen's skin tab, with its lock and new-skin badges.
class PosterSkinTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> skinImage;
    Engine::Ref<Engine::GameObject> lockIcon, stackIcon, stackLabel;
    const SkinVisualData* skinVisual = nullptr;
    // The running icon load's id (0 or below: none running).
    int skinImageLoadId = 0;
    std::string skinIcon;

    void Populate(const std::shared_ptr<CharacterItem>& wrestler, const SkinVisualData* look);
    void UpdateSkinStack(SkinStackType state);
    void OnDestroy() override;

private:
    void Unsubscribe();
    // Stops the running icon load and takes its loading icon away.
    void CancelSkinImageLoad();
    // The image the running load fills, as the loader keys it (the image may go first).
    const Engine::Image* loadingImage_ = nullptr;
    std::string subscribedSkin;
    Engine::SubscriptionToken subscription{};
    bool subscribed = false;
};

// One skin-boost row with the superstar's owned skin count against the group's.
class PosterSkinBoostTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> BoostLabel;
    Engine::Color IncompleteColor = Engine::Color(0.6f, 0.6f, 0.6f);
    Engine::Color CompleteColor = Engine::Color(0.3f, 0.9f, 0.3f);
    std::shared_ptr<CharacterItem> wrestler;
    const SkinBoostsData* skinBoostData = nullptr;

    // The label text, "<owned>/<total>: <description>", and whether the row's count is reached.
    struct Text {
        std::string label;
        bool complete = false;
    };
    static Text Compose(const CharacterItem& character, const SkinBoostsData& row);
    void Populate(const std::shared_ptr<CharacterItem>& currWrestler, const SkinBoostsData* row);
};
