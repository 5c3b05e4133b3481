/*
 * Dresses a campaign background in the colours and art of a fight card or of the current feud.
 * Both entry points move the top section, ask a feature hook for the theme, recolour the parts and
 * then start loading the art. They differ in how they treat images: the fight card path hides an
 * image that has no art, while the feud path leaves it alone and skips art that is already shown.
 */
#include "campaign/tiles/PVEBackgroundScript.h"

#include <algorithm>
#include <optional>

#include "campaign/CampaignFeatureHooks.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/HSVColorUtility.h"

namespace {

// A part that carries both a label and an image has both coloured; empty entries in the list are
// passed over.
void Paint(const std::vector<Engine::Ref<Engine::GameObject>>& parts, Engine::Color color) {
    for (const auto& part : parts) {
        if (!part) {
            continue;
        }
        if (auto* label = part->GetComponent<Engine::TextLabel>()) {
            label->SetColor(color);
        }
        if (auto* image = part->GetComponent<Engine::Image>()) {
            image->SetColor(color);
        }
    }
}

// The art into the image, shown once loaded; without art the image hides.
void ShowArt(const Engine::Ref<Engine::Image>& image, const std::optional<std::string>& path) {
    if (!image) {
        return;
    }
    if (!path || path->empty() || !OrvCore::OrvResourceManager::HasInstance()) {
        image->gameObject()->SetActive(false);
        return;
    }
    image->gameObject()->SetActive(true);
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(*path, image.Get(), {}, {}, false, true,
                                                                             {}, 0.25f);
}

} // namespace

// For "ui/logo_a" and "logo_a" k is 6 and the endings match, so a full path and a bare name count
// as the same texture. An empty name makes k 0 and therefore matches everything.
bool PVEBackgroundScript::TextureNamesDiffer(const std::string& a, const std::string& b) {
    const std::size_t k = std::min(a.size(), b.size());
    return a.compare(a.size() - k, k, b, b.size() - k, k) != 0;
}

void PVEBackgroundScript::MoveTopSection(Engine::Transform* topRoot) {
    if (topSectionRoot && topRoot) {
        topSectionRoot->transform()->SetParent(topRoot, false);
        topSectionRoot->transform()->SetLocalPosition({0, 0, 0});
    }
}

void PVEBackgroundScript::Recolour(Engine::Color primary1, Engine::Color primary2, Engine::Color secondary1,
                                   Engine::Color secondary2) {
    Paint(BGColor1, primary1);
    Paint(BGColor2, primary2);
    Paint(AccentColor1, secondary1);
    Paint(AccentColor2, secondary2);
    // The gradients come after the painting, so a gradient image that is also in one of the colour
    // lists is shifted from its new theme colour. Both constants are positive amounts; the dark
    // one is negated at the call.
    for (const auto& image : LightGradients) {
        if (image) {
            image->SetColor(HSVColorUtility::ModulateLuminanceByPercent(image->color(), kLightGradientPop, true));
        }
    }
    for (const auto& image : DarkGradients) {
        if (image) {
            image->SetColor(HSVColorUtility::ModulateLuminanceByPercent(image->color(), -kDarkGradientDrop, false));
        }
    }
}

void PVEBackgroundScript::PopulateBitzBackground(Engine::Transform* topRoot, Engine::Transform*,
                                                 const FightCard* fightCard, const MapNodeTemplateData*) {
    // Done before the theme is looked up, so the section moves even when there is no theme and the
    // colours stay as they are.
    MoveTopSection(topRoot);
    // The hooks must be installed before they are tested, or an unset hook would read as no theme.
    CampaignFeatureHooks::EnsureInstalled();
    const auto art = fightCard && CampaignFeatureHooks::fightCardArt ? CampaignFeatureHooks::fightCardArt(*fightCard)
                                                                     : std::nullopt;
    if (!art) {
        return;
    }
    Recolour(art->primary1, art->primary2, art->secondary1, art->secondary2);
    ShowArt(OTALogoImage, art->logo);
    ShowArt(OTAEdge1, art->edge);
    ShowArt(OTAEdge2, art->edge);
}

void PVEBackgroundScript::PopulateFeudBackground(Engine::Transform* topRoot, Engine::Transform*) {
    MoveTopSection(topRoot);
    CampaignFeatureHooks::EnsureInstalled();
    const auto feud = CampaignFeatureHooks::feudArt ? CampaignFeatureHooks::feudArt() : std::nullopt;
    if (!feud) {
        return;
    }
    Recolour(feud->primary1, feud->primary2, feud->secondary1, feud->secondary2);
    // Each image loads its art only when it differs from what it shows already.
    const auto load = [](const Engine::Ref<Engine::Image>& image, const std::string& path) {
        if (!image || path.empty() || !OrvCore::OrvResourceManager::HasInstance()) {
            return;
        }
        // The sprite's texture is compared by the end of its name, which lets a repeated call skip
        // a needless reload.
        const auto shown = image->sprite();
        if (shown && !TextureNamesDiffer(shown->texture, path)) {
            return;
        }
        // The callback needs its own copy of the Ref, because the image parameter is a reference
        // that ends with this call. The image is switched on only once a texture has arrived.
        Engine::Ref<Engine::Image> target = image;
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            path, image.Get(), {},
            [target](const std::string&, const std::shared_ptr<Engine::Texture>& texture, const std::any&) {
                if (target && texture) {
                    target->gameObject()->SetActive(true);
                }
            });
    };
    // Missing art becomes an empty path, which load ignores, so the image keeps its present look.
    load(OTALogoImage, feud->logo.value_or(std::string()));
    load(OTAEdge1, feud->edge.value_or(std::string()));
    load(OTAEdge2, feud->edge.value_or(std::string()));
}
