// The results of a pull: one tile per superstar (its new poster, its shards of the pull, a bar from
// the shards owned before the pull to those owned now, and the offer to view, activate or promote
// it), then the other rewards five to a tile; the screen's buttons lead to the roster or back to
// the loot screens. The figures come from GachaResultPlan; this fills the templates.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "loot/reveal/GachaResultPlan.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class GameObject;
class RectTransform;
class TextLabel;
} // namespace Engine
class CharacterItem;
class GachaContainerTileScript;
class InventoryItem;
class RewardEntry;

class GachaResultTileScript : public Engine::Behaviour {
public:
    static constexpr int MAX_NONGANTREK_REWARDS = 5;
    static constexpr int MAX_GANTREK_REWARDS_WITHOUT_POSTER = 5;
    static constexpr int MAX_GANTREK_REWARDS_WITH_POSTER = 3;

    Engine::Ref<Engine::GameObject> ItemAttachPoint, PosterAttachPoint, PosterLayoutParent, ShardsGrid,
        ShardAttachPoint, ShardDisplayRoot, ShardAndPosterDisplayGroup;
    Engine::Ref<Engine::TextLabel> ShardChangeVal, ProgbarVal, PullVal;
    Engine::Ref<Engine::RectTransform> progBarTrackRect, progBarFillOldRect, progBarFillNewRect;
    Engine::Ref<Engine::GameObject> completeGlow, ButtonHolder, ButtonPromote, ButtonView, activatePromoteStack,
        newStack;
    GachaReveal::GachaResultTileData data;

    // The tile of data, whose indexes point into the screen's rewards.
    void Populate(const GachaReveal::GachaResultTileData& tileData,
                  std::shared_ptr<const std::vector<std::shared_ptr<RewardEntry>>> entries);
    void Refresh();
    void PopulateShardsGrid();
    void OnClickView();
    void OnClickActivate();
    void OnClickPromote();
    // Whether the shards grid has been filled (it fills a moment after the tile).
    bool shardsGridFilled() const { return shardsGridFilled_; }

private:
    void ShowBarAndButtons();
    const RewardEntry* At(std::size_t i) const;
    std::shared_ptr<const std::vector<std::shared_ptr<RewardEntry>>> entries_;
    std::vector<GachaReveal::RevealReward> rewards_;
    bool shardsGridFilled_ = false;
};

class GachaResultController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_gacha_result";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Gacha/Result";
    using RewardList = std::vector<std::shared_ptr<RewardEntry>>;

    RewardList mRewardEntries;
    Engine::Ref<Engine::GameObject> Container;
    Engine::Ref<Engine::GameObject> GachaResultTilePrefab;
    Engine::Ref<Engine::TextLabel> GachaCount;
    std::vector<Engine::Ref<GachaResultTileScript>> tileScripts;
    bool DataRefreshDone = true;
    std::shared_ptr<CharacterItem> presentationReservedCharacter;
    static inline Engine::Ref<GachaContainerTileScript> SelectedTile;

    static void RegisterTemplate();

    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;

    void Populate(const RewardList& entries);
    void ClearGachaResult();
    // A poster's superstar group or a character shard's; empty for anything else.
    static std::string TryGetGroupId(const InventoryItem* item);
    void ReserveCharacterActivation(std::shared_ptr<CharacterItem> c) { presentationReservedCharacter = std::move(c); }
    void WrestlerUpdated(bool, const void*) { DataRefreshDone = true; }
    void PosterUpdated(bool, const void*) { DataRefreshDone = true; }
    void RefreshOverlayForAll() {}
    void OnSoldOrRecruited(bool isSold, bool isRecruited);
    void MenuHideFunc();
    void OnClickRosterButton();
    void OnClickLootButton();
    void CloseAndView(std::shared_ptr<CharacterItem> characterToView);
    void CloseAndPromote(GachaReveal::TileMode mode, const std::string& wrestlerID);
};
