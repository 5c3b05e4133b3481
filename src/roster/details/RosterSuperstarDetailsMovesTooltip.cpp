/*
 * Fills a tool tip with one tile per move of a character and opens it through the shared tool tip
 * controller. CreateMovesTooltip packs the character into a screen info, and Populate reads it
 * back under the same key and rebuilds the tiles. Template registers the builder on first use, and
 * the object it builds serves as both the tip and the grid its tiles go into.
 */
#include "roster/details/RosterSuperstarDetailsMovesTooltip.h"

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "core/ScenicExtensions.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "roster/moves/MoveTooltip.h"
#include "ui/screens/ScreenLayout.h"

void RosterSuperstarDetailsMovesTooltip::Populate(UIScreen::InfoPtr info) {
    Engine::Transform* grid = moveTileGrid.Get();
    // The old tiles go before the checks below, so a tip filled without a character ends up empty
    // instead of showing the previous one's moves.
    if (grid) {
        ScenicExtensions::DestroyAllChildren(grid);
    }
    auto character = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoCharacterItem) : nullptr;
    if (!character || !grid || !moveTilePrefab) {
        return;
    }
    // An empty entry in either set is skipped and leaves no gap in the column.
    auto add = [&](const std::shared_ptr<AbilityItem>& move) {
        if (!move) {
            return;
        }
        Engine::GameObject* tile = Engine::Instantiate(moveTilePrefab.Get(), grid);
        tile->SetActive(true);
        auto tileInfo = std::make_shared<UIScreen::ScreenInfo>();
        tileInfo->Add(MoveTooltip::infoCharacterItem, character);
        tileInfo->Add(MoveTooltip::infoAbilityItem, move);
        if (auto* content = tile->GetComponent<MoveTooltip>()) {
            content->Populate(std::move(tileInfo));
        }
    };
    for (const auto& move : character->AbilitySet) {
        add(move);
    }
    for (const auto& move : character->PassiveAbilitySet) {
        add(move);
    }
}

void RosterSuperstarDetailsMovesTooltip::CreateMovesTooltip(const UIToolTipController::ConfigPtr& toolTipConfig,
                                                            const Engine::GameObject* toolTipPrefab,
                                                            Engine::GameObject* toolTipRoot,
                                                            const std::shared_ptr<CharacterItem>& characterItem) {
    if (!UIToolTipController::HasInstance()) {
        return;
    }
    // Showing content drops the open tip's content at once.
    UIToolTipController* tips = UIToolTipController::Instance();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoCharacterItem, characterItem);
    // A caller may pass no config; a default one then stands in.
    tips->Show(toolTipRoot, toolTipConfig ? toolTipConfig : std::make_shared<UIToolTipController::Config>(),
               toolTipPrefab, std::move(info), -1);
}

namespace {

Engine::GameObject* BuildTooltip() {
    using namespace ScreenLayout;
    // The move tile's template has to be registered before the Load below asks for its path.
    MoveTooltip::RegisterTemplate();
    Engine::GameObject* root = Box("MovesTooltip", nullptr, {0, 0}, {620, 860});
    auto* tip = root->AddComponent<RosterSuperstarDetailsMovesTooltip>();
    auto* column = root->AddComponent<Engine::VerticalLayoutGroup>();
    // With size control off, the column places the tiles but leaves them their own width and
    // height.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    // The root is its own grid, so Populate's clearing removes everything placed under it.
    tip->moveTileGrid.Reset(root->transform());
    tip->moveTilePrefab.Reset(Engine::Resources::Load(MoveTooltip::kTemplatePath));
    return root;
}

} // namespace

Engine::GameObject* RosterSuperstarDetailsMovesTooltip::Template() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildTooltip);
    }
    return Engine::Resources::Load(kTemplatePath);
}
