/*
 * Turns one entry of the enemy summary into what a tile shows. Populate is the entry point and
 * takes each part on its own: portrait, power text, class icon, country flag, class colours and
 * boost mark. A part whose widget, source data or shared manager is absent is left alone or given
 * no picture, and the rest still run. PowerText is static and builds its string from the entry
 * alone, so it can be used without a tile.
 */
#include "teams/prematch/PreMatchOpponentTileScript.h"

#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "teams/prematch/PreMatchShared.h"

std::string PreMatchOpponentTileScript::PowerText(const PreMatchController::EnemyListItem& data) {
    // Equal bounds collapse to one number: two enemies at 900 give 900, while 900 and 1200 give
    // 900-1200.
    if (data.Count > 1 && data.MinPower != data.MaxPower) {
        return "<nobr>" + std::to_string(data.MinPower) + "-" + std::to_string(data.MaxPower) + "</nobr>";
    }
    return "<nobr>" + std::to_string(data.MaxPower) + "</nobr>";
}

void PreMatchOpponentTileScript::Populate(const PreMatchController::EnemyListItem& data) {
    if (portraitImage && !data.iconPath.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(data.iconPath, portraitImage.Get(), {},
                                                                                 {}, false, true, {}, 0.25f, true);
    }
    UIUtils::SetText(opponentPowerLabel, PowerText(data));
    // The tile shows the kind, not its power.
    UIUtils::SetShown(opponentPowerLabel, false);
    const bool sprites = SharedSpritesHolder::HasInstance();
    // With no character or no sprite holder the icon is handed null instead of keeping the class
    // of the entry shown before.
    UIUtils::ShowIcon(classIcon, data.wrestlerItem && sprites ? SharedSpritesHolder::Instance()->GetClassIcon(
                                                                     data.wrestlerItem->GetMainGemType(), false)
                                                               : nullptr);
    if (backgroundImage && !data.Id.empty()) {
        // The flag helper wants a character, so a temporary one is filled from the id alone and
        // dropped at the end of this block.
        auto character = CharacterItem::Create();
        character->Populate(data.Id, 0);
        WrestlerTileScript::PopulateCountryFlagODL(character.get(), backgroundImage.Get());
    }
    if (sprites) {
        WrestlerTileScript::ColorizeVariants(SharedSpritesHolder::Instance()->GetGemColor(data.gemFocus),
                                             classColorImages, brightClassColorImages);
    }
    if (ltBoostMark && data.wrestlerItem) {
        ltBoostMark->SetActive(data.wrestlerItem->IsLTBoosted(RosterInventoryController::GetPreMatchMode()));
    }
}
