// The colours of a map art package: its main path and five side paths, each with a path colour
// and two colours of the click effect, as the package's data gives them.
#pragma once
#include <string_view>
#include <vector>

#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class MapPathColorSet {
public:
    static constexpr Engine::Color kDefault{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    Engine::Color PathColor = kDefault;
    Engine::Color ClickVFXColor1 = kDefault;
    Engine::Color ClickVFXColor2 = kDefault;
};

class MapPackage : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> Bld_8x8;
    std::vector<Engine::Ref<Engine::GameObject>> Bld_8x4;
    Engine::Ref<Engine::GameObject> Cylinder;
    Engine::Ref<Engine::GameObject> Sky;
    Engine::Ref<Engine::GameObject> BossNode;
    Engine::Ref<Engine::GameObject> QuestNode;
    MapPathColorSet MainPath;
    MapPathColorSet SubPath1;
    MapPathColorSet SubPath2;
    MapPathColorSet SubPath3;
    MapPathColorSet SubPath4;
    MapPathColorSet SubPath5;
    std::vector<MapPathColorSet*> mSubPathColors;

    // Lists the side paths 1 to 5 in order.
    void Init();
    Engine::Color GetPathColor(MapPathType pathType) const;
    // The path's first click colour for index 0, its second for 1, black for any other.
    Engine::Color GetVFXColor(MapPathType pathType, int index) const;
    // "[r, g, b]" or "[r, g, b, a]" of 0..255 (brackets optional); alpha 1 with three parts.
    static Engine::Color GetColorFromString(std::string_view text);
    void DestroySelf();

private:
    const MapPathColorSet& PathOf(MapPathType pathType) const;
};
