// A skin in reward lists and loot reveals: its look's icon and, for a duplicate the server turned
// into currency, the converted amount on a banner and its flip-over to the currency. SkinsCell is
// the list cell of one look, drawn by the "all_skin_tile" template.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "gear/economy/RewardEntry.h"
#include "ui/lists/ScrollerController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class SkinData;
class SkinVisualData;
class UITweenController;

class SkinTileScript : public Engine::Behaviour {
public:
    static constexpr const char* kTemplatePath = "UI/FrontEnd/SkinRewardTile";
    static constexpr float kFireworkDelay = 0.35f;
    using CallbackDelegate = std::function<void(SkinTileScript*)>;
    // Opens the item detail modal for a reward; the inventory modals fill it.
    static inline std::function<void(const RewardEntry&)> showRewardModal;

    Engine::Ref<Engine::Image> skinImage;
    Engine::Ref<Engine::TextLabel> skinCurrencyAmount;
    Engine::Ref<Engine::GameObject> CurrencyBanner;
    Engine::Ref<Engine::TextLabel> CurrencyBannerLabel;
    Engine::Ref<Engine::GameObject> FireworkBurst;
    Engine::Ref<UITweenController> currencyConversionTween, flashUpTween, flashDownTween, showDupTween, hideDupTween;
    const SkinData* skin = nullptr;
    int skinImageLoadId = 0;
    CallbackDelegate OnClickCallback;
    std::optional<RewardEntry> rewardEntry;

    // None leaves the tile empty, with a warning.
    void Populate(const RewardEntry* entry);
    void ShowCurrencyBanner();
    void ShowConvertedToCurrency();
    void PlayDuplicateTweens();
    void PlayDuplicateFlipOverTweens();
    void PlayDuplicateHideTweens();
    void OnClickTile();
    static void ShowItemPopup(SkinTileScript* tile);
    void CancelSkinImageLoad();

    void OnDestroy() override;

private:
    Engine::Routine FireworkAfterDelay(float delay);
};

class SkinsCell : public MultiViewScrollerData {
public:
    static constexpr const char* kPrefabName = "all_skin_tile";
    explicit SkinsCell(SkinVisualData* look) : visualData(look) {}
    SkinVisualData* visualData = nullptr;
    std::string GetPrefabName() const override { return kPrefabName; }
};
