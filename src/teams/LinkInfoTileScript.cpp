/*
 * Fills in the parts of a link tile; a part whose argument is absent keeps what it showed before.
 */
#include "teams/LinkInfoTileScript.h"

#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "ui/lists/UIUtils.h"

void LinkInfoTileScript::Populate(const std::optional<std::string>& linkName,
                                  const std::optional<std::string>& linkDesc,
                                  const std::optional<std::string>& linkIcon) {
    if (linkName) {
        UIUtils::SetText(LinkName, OrvCore::OrvLocalization::Get(*linkName));
    }
    if (linkDesc) {
        UIUtils::SetText(LinkDesc, OrvCore::OrvLocalization::Get(*linkDesc));
    }
    // The image is tested too, because SetSprite is called on it directly.
    if (linkIcon && LinkIcon) {
        LinkIcon->SetSprite(OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(*linkIcon));
    }
}
