// The small parts the reveal scene is built from: the big card that turns into the reward being
// revealed, the containers of the small tray, and the parts of a loot box template (its own open
// effect, its tap handler and the state behaviour that tells the reveal the box is spinning).
// Each shows only what it is given; the order and timing belong to GachaSequenceController.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/components/Animator.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/EventSystem.h"
#include "loot/reveal/PosterTileMode.h"

namespace Engine {
struct AudioClip;
class CanvasGroup;
class GameObject;
class Image;
class Transform;
} // namespace Engine
class PosterTileScript;
class RewardEntry;
class UITweenController;

enum class GachaContainerTileMode { Gacha = 0, PostMatch = 1, NewGachaTray = 2 };

class GachaTrayBigContainerScript : public Engine::Behaviour {
public:
    std::shared_ptr<RewardEntry> Entry;
    Engine::Ref<Engine::GameObject> mTileObj;
    Engine::Ref<Engine::GameObject> ItemAttachPoint, ShardAttachPoint, PosterAttachPoint;
    Engine::Ref<Engine::GameObject> UIContainerObject;
    Engine::Ref<Engine::Image> UIGachaCard;
    Engine::Ref<Engine::GameObject> RarityStarParent;
    std::vector<Engine::Ref<Engine::GameObject>> RarityStars;
    std::vector<Engine::Ref<UITweenController>> RarityTweens;
    int mCurrentRarityIdx = 0;
    float StarStampInterval = 0.1f;
    Engine::Ref<Engine::GameObject> NotNewVFXPrefab;
    std::shared_ptr<Engine::AudioClip> GachaStampSound, GachaNotNewSound, ShowShardSound;
    Engine::Ref<UITweenController> ShowCardFlipTween, ShowCardScanningTween, ShowItemRevealTween, HideItemTween,
        ShowBlueprintTier2RevealTween, HideBlueprintTween, DuplicateBlueprintTextTween, DupeBlueprintToShardTween,
        ShowShardTween, ShowShardFastTween;

    void Populate(std::shared_ptr<RewardEntry> entry, bool populateRevealTile, bool populateStar);
    void ResetContainer();
    void PopulateGachaRevealTile(const std::shared_ptr<RewardEntry>& entry, bool showCurrencyAmount);
    void ShowStars();
    // The stars shown by the last ShowStars.
    int shownStars() const { return shownStars_; }

    Engine::Routine ShowCardFlipSequence();
    Engine::Routine ShowCardToItemSequence();
    Engine::Routine ShowCardToPosterSequence(int tier, bool isDuplicate);
    Engine::Routine ShowCardToShardSequence(bool isFast);
    Engine::Routine ShowStarSequence();

    void PlaySkinDuplicateTween();
    void PlaySkinFlipOverTween();
    void PrepPosterHexShowEffect();
    void PlayPosterRevealEffect();
    void PlayNotNewVFX();

private:
    bool IsPoster() const;
    int shownStars_ = 0;
};

class GachaContainerTileScript : public Engine::Behaviour {
public:
    std::shared_ptr<RewardEntry> Entry;
    Engine::Ref<Engine::Transform> TileSpawnPoint;
    Engine::Ref<Engine::GameObject> IconHolderObject;
    Engine::Ref<Engine::Image> GachaRarityHolder;
    Engine::Ref<UITweenController> ResetTween, HideContentTween, RevealTween;
    GachaContainerTileMode TileMode = GachaContainerTileMode::Gacha;
    std::shared_ptr<Engine::AudioClip> LootRevealSound, LootRevealSoundGacha;
    Engine::Ref<Engine::GameObject> mTileObj;
    int Slot = 0;
    bool IsSold = false;
    bool IsRecruited = false;

    void Populate(std::shared_ptr<RewardEntry> entry, PosterTileMode posterTileMode, bool displayStar);
    void ResetContainer();
    void PopulateGachaRevealTile(const std::shared_ptr<RewardEntry>& entry, bool showCurrencyAmount,
                                 PosterTileMode posterTileMode);
    Engine::Routine RevealContentPrepSequence();
    void PrepareToRevealContent(bool onGrid);
    void SetPosterTileOnClickCallback(std::function<void(PosterTileScript*)> callback);
    void OnClickPoster(PosterTileScript* p);
    Engine::GameObject* GetRevealTileObj() const { return mTileObj.Get(); }
    void ShowSkinConvertedToCurrency();

private:
    void PlayRevealSound() const;
};

// On a box template.
class GachaBoxScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> GachaOpenVFXSpawnPoint;
    Engine::Ref<Engine::GameObject> GachaBoxOpenVFXPrefab;
    Engine::Ref<Engine::GameObject> CardSpawnClampObject;

    void SpawnBoxOpenVFX();
};

// The box's collider handlers: a click opens the box.
class GachaBoxEventTrigger : public Engine::Behaviour,
                             public Engine::IPointerDownHandler,
                             public Engine::IPointerUpHandler,
                             public Engine::IPointerClickHandler {
public:
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
};

// On the box animator's spinning state: the reveal waits while the box spins.
class GachaBoxSmb : public Engine::StateBehaviour<GachaBoxSmb> {
public:
    void OnStateEnter(Engine::Animator& animator, int layerIndex) override;
    void OnStateExit(Engine::Animator& animator, int layerIndex) override;
};
