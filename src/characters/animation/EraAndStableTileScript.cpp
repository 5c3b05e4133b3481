/*
 * Puts a category's logo on the tile, from the resources if possible and otherwise through the
 * category manager's loader.
 */
#include "characters/animation/EraAndStableTileScript.h"

#include "characters/tables/CharacterCategoryDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/platform/Bundle.h"
#include "engine/ui/Graphic.h"

void EraAndStableTileScript::Populate(const CharacterCategoryData* category) {
    Engine::Image* icon = Icon.Get();
    if (!category || !icon) {
        return;
    }
    const auto asset = std::dynamic_pointer_cast<Engine::TextureAsset>(
        OrvCore::OrvResourceManager::LoadResource(category->LogoTexture(), Engine::AssetKind::Texture));
    // A resource of another type leaves asset null after the cast, and falls through to the loader
    // too.
    if (asset && asset->sprite) {
        icon->SetSprite(asset->sprite);
        return;
    }
    CharacterCategoryDataManager::LoadEraIconFromODL(category, icon);
}
