// A list tile showing one link (its name, description and icon), and the list record it is made
// from.
#pragma once
#include <optional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/lists/ScrollerController.h"

class CharacterCategoryData;

class LinkInfoTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> LinkName;
    Engine::Ref<Engine::Text> LinkDesc;
    Engine::Ref<Engine::Image> LinkIcon;

    // Each part is set only when its argument is given: the name and description through the
    // localisation, the icon from the picture at that resource path.
    void Populate(const std::optional<std::string>& linkName, const std::optional<std::string>& linkDesc,
                  const std::optional<std::string>& linkIcon);
};

class LinksCell : public MultiViewScrollerData {
public:
    static constexpr const char* TileTemplateName = "frontEnd_tile_link";

    const CharacterCategoryData* link = nullptr;
    std::string linkName;
    std::string linkDesc;
    std::string linkIconPath;

    std::string GetPrefabName() const override { return TileTemplateName; }
};
