// The choose-logo popup "frontEnd_allianceChooseLogo": every logo of the table as a tile in index
// order, the selected one named with its lock or price, and the buy and use buttons. A bought logo
// is the whole faction's; the server sells each once.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class AllianceLogoData;

// A tile's model: its logo and whether it is the selected one.
class FactionLogoTileData {
public:
    FactionLogoTileData(const AllianceLogoData* logo, bool selected)
        : logoData(logo), m_IsSelected(selected) {}

    bool isSelected() const { return m_IsSelected; }
    // Raises onTileSelected every time, also with the same value.
    void SetIsSelected(bool value);

    const AllianceLogoData* logoData = nullptr;
    bool m_IsSelected = false;
    Engine::Event<FactionLogoTileData*> onTileSelected;
};

class FactionLogoTileController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> logoLabel;
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<Engine::GameObject> selectedMarker;

    void Populate(std::shared_ptr<FactionLogoTileData> model);
    void OnClickTile();
    void OnDestroy() override;
    const std::shared_ptr<FactionLogoTileData>& Model() const { return model_; }

private:
    void Unhook();
    std::shared_ptr<FactionLogoTileData> model_;
    Engine::SubscriptionToken token_{};
};

class FactionChooseLogoController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_allianceChooseLogo";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/AllianceChooseLogo";
    // Push keys: the current logo (const AllianceLogoData*) and what to call with the chosen one.
    static constexpr const char* kLogoDataKey = "logoData";
    static constexpr const char* kCallbackKey = "chooseLogoCallback";
    using ChooseCallback = std::function<void(const AllianceLogoData*)>;

    Engine::Ref<Engine::TextLabel> logoNameLabel, lockedLabel, priceLabel, titleLabel;
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<Engine::GameObject> lockIcon, buyButton, useButton, listRoot, tileTemplate;

    std::vector<std::shared_ptr<FactionLogoTileData>> tileDataList;
    std::shared_ptr<FactionLogoTileData> selectedTile;
    ChooseCallback OnSelectLogo;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnDestroy() override;
    void OnClickBuy();
    void OnClickConfirm();

    // Shows the logo's name, lock or price and which of buy and use apply.
    void SetSelectedFactionLogo(const AllianceLogoData* logo);
    const AllianceLogoData* SelectedLogo() const;

private:
    void OnTileSelected(FactionLogoTileData* model);
    void Purchase();
    std::vector<Engine::SubscriptionToken> tokens_;
    bool buying_ = false;
};
