// A loaded victory package: its clips go into a fighter's animation controller in place of the
// controller's victory placeholders.
#pragma once
#include <map>
#include <string>

#include "engine/objects/Component.h"

namespace Engine {
class Animator;
} // namespace Engine

class VictoryAnimationPackage : public Engine::Behaviour {
public:
    // Clip names set on the package; empty when unset.
    std::string Victory;
    std::string Camera_Normal;
    // Placeholder clip name -> the package's clip.
    std::map<std::string, std::string> VictoryDict;
    bool initDone = false;

    // Enters each clip field under its placeholder name, once.
    void Init();
    // The placeholder a clip field stands in for; empty for a field the package does not have.
    static std::string GetMappedClipName(const std::string& fieldName);
    // Overrides the controller's placeholders of the package's clips and drops the rope
    // placeholder's override. A base clip is matched by its name with every occurrence of the
    // decimal text of index removed. With exclude_a, a tag-A placeholder among the controller's
    // clips stops the load before anything is applied.
    void LoadAnimationPackage(Engine::Animator& animator, int index, bool exclude_a);
};
