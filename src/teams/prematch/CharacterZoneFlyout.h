// The court-zone efficiencies of a basketball character: ten fills in court order (two rows of
// the court show their centre sub-zone twice) coloured by how well the character plays there, and
// eight percentage labels. The colouring is shared with the teams screen's character tiles.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "fightcard/formations/BasketballSubZone.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;

class CharacterZoneFlyout : public Engine::Behaviour {
public:
    static constexpr int kFills = 10;
    static constexpr int kLabels = 8;
    static constexpr Engine::Color excludedColor{5 / 255.0f, 48 / 255.0f, 99 / 255.0f};
    static constexpr Engine::Color inefficientColor{89 / 255.0f, 17 / 255.0f, 24 / 255.0f};
    static constexpr Engine::Color efficientColor{164 / 255.0f, 16 / 255.0f, 30 / 255.0f};
    static constexpr Engine::Color excellentColor{1.0f, 18 / 255.0f, 40 / 255.0f};
    // The sub-zone each fill shows, in fill order.
    static constexpr std::array<BasketballSubZoneEnum, kFills> kFillZones = {
        BasketballSubZoneEnum::LeftPost,  BasketballSubZoneEnum::RightPost,   BasketballSubZoneEnum::LeftMid,
        BasketballSubZoneEnum::CenterMid, BasketballSubZoneEnum::CenterMid,   BasketballSubZoneEnum::RightMid,
        BasketballSubZoneEnum::LeftPerim, BasketballSubZoneEnum::CenterPerim, BasketballSubZoneEnum::CenterPerim,
        BasketballSubZoneEnum::RightPerim};
    // The label each fill writes: PostLeft, PostRight, MidLeft, MidCenter (twice), MidRight,
    // PerLeft, PerCenter (twice), PerRight.
    static constexpr std::array<int, kFills> kFillLabels = {0, 1, 2, 3, 3, 4, 5, 6, 6, 7};

    // img_ZoneFill_PostLeft .. img_ZoneFill_PerRight in fill order.
    std::array<Engine::Ref<Engine::Image>, kFills> zoneFills;
    // val_ZoneFill_PostLeft .. val_ZoneFill_PerRight in label order.
    std::array<Engine::Ref<Engine::TextLabel>, kLabels> zoneLabels;

    void Populate(const std::shared_ptr<CharacterItem>& character);
    // Nothing for a character whose row has no basketball form; labels may be empty.
    static void PopulateZoneEfficiencies(const CharacterItem* character,
                                         const std::vector<Engine::Image*>& images,
                                         const std::vector<Engine::TextLabel*>& labels);
    static Engine::Color GetZoneEfficiencyColor(int efficiency);
};
