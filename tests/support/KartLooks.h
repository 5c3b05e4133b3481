// Racers dressed for the kart bundles: a skin visual naming a kart and a driver package, and the
// three sample parts (engine, exhaust, wheels). The rows live as long as this object.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "engine/util/Json.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponType.h"
#include "roster/racers/RacingCharacterItem.h"

namespace Testing {

class KartLooks {
public:
    KartLooks() {
        for (auto [family, model] : {std::pair{WeaponType::Engine, "engine_1_model"},
                                     std::pair{WeaponType::Exhaust, "exhaust_1_model"},
                                     std::pair{WeaponType::Wheels, "wheels_1_model"}}) {
            WeaponData& row = parts[family];
            row.WeaponModelPackageName = model;
            row.Family = family;
        }
    }

    // A racer in a skin of those packages (an empty name: the skin names none).
    std::shared_ptr<RacingCharacterItem> Racer(const std::string& kart = "kart_kit",
                                               const std::string& driver = "driver_kit") {
        auto visual = std::make_unique<SkinVisualData>();
        const Engine::Json::Value row =
            Engine::Json::Parse(R"({"a0": "Skin", "a16": ")" + kart + R"(", "a17": ")" + driver + R"("})");
        visual->Populate(&row.as_object());
        auto racer = std::make_shared<RacingCharacterItem>();
        racer->EquipedSkinVisual = visual.get();
        visuals_.push_back(std::move(visual));
        for (auto& [family, part] : parts) {
            auto item = std::make_shared<WeaponItem>();
            item->Weapon = &part;
            racer->UpdateEquippedWeapon(item, int(family));
        }
        return racer;
    }

    std::map<WeaponType, WeaponData> parts;

private:
    std::vector<std::unique_ptr<SkinVisualData>> visuals_;
};

} // namespace Testing
