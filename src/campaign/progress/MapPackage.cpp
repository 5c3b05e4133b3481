/*
 * Maps a path type to its colour set, picks a path or click colour from that set, and turns colour
 * text into a colour. Both lookups go through one switch, so they agree on which set a type means.
 */
#include "campaign/progress/MapPackage.h"

#include <string>

#include "campaign/tables/CampaignText.h"
#include "engine/GameObject.h"

void MapPackage::Init() {
    // The pointers go to this object's own members, so they hold only as long as it does.
    mSubPathColors = {&SubPath1, &SubPath2, &SubPath3, &SubPath4, &SubPath5};
}

const MapPathColorSet& MapPackage::PathOf(MapPathType pathType) const {
    switch (pathType) {
    case MapPathType::Sub1:
        return SubPath1;
    case MapPathType::Sub2:
        return SubPath2;
    case MapPathType::Sub3:
        return SubPath3;
    case MapPathType::Sub4:
        return SubPath4;
    case MapPathType::Sub5:
        return SubPath5;
    // Main and a value outside the enum both end here.
    default:
        return MainPath;
    }
}

Engine::Color MapPackage::GetPathColor(MapPathType pathType) const {
    return PathOf(pathType).PathColor;
}

Engine::Color MapPackage::GetVFXColor(MapPathType pathType, int index) const {
    const MapPathColorSet& path = PathOf(pathType);
    return index == 0 ? path.ClickVFXColor1 : index == 1 ? path.ClickVFXColor2 : Engine::Color(0, 0, 0, 1);
}

Engine::Color MapPackage::GetColorFromString(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c != '[' && c != ']') {
            plain += c;
        }
    }
    const std::vector<std::string> parts = CampaignText::SplitTrimmed(plain);
    // Missing or unreadable parts count as 0: "[255, 51]" gives red 1, green 0.2, blue 0 and alpha
    // 1.
    auto part = [&](std::size_t i) {
        return i < parts.size() ? CampaignText::ParseFloat(parts[i]).value_or(0.0f) / 255.0f : 0.0f;
    };
    return Engine::Color(part(0), part(1), part(2), parts.size() >= 4 ? part(3) : 1.0f);
}

void MapPackage::DestroySelf() {
    Engine::Object::Destroy(gameObject());
}
