// The level game's top panel and goal panel, in their least form: the board asks the top panel to
// set itself up after reading a level, and the goal panel holds no icons yet.
#pragma once
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"

namespace GXProto {

class BattleTopPanel : public OrvCore::Singleton<BattleTopPanel> {
public:
    void SetupPanel() {}
};

class BattleGoalPanel : public OrvCore::Singleton<BattleGoalPanel> {
public:
    std::vector<Engine::Ref<Engine::Behaviour>> goalIcons;
};

} // namespace GXProto
