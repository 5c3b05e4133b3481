// The scripts that gather gems of one type into one connected patch of the board.
#pragma once
#include <any>
#include <functional>
#include <utility>
#include <vector>

#include "collapse/board/tables/GemType.h"
#include "collapse/powers/VRNTriggerScript.h"
#include "engine/objects/Routine.h"

namespace GXProto {
class PZGameGridCell;
} // namespace GXProto

namespace GXGather {
// Starting cell and its connected group, in the order the cells were examined.
using Connections = std::vector<std::pair<GXProto::PZGameGridCell*, std::vector<GXProto::PZGameGridCell*>>>;
// The squared distance of the cell from the board's centre.
float DistFromCenter(const GXProto::PZGameGridCell* gc);
// The groups by the weight of their starting cell (squared distance + 10 x group size, written
// into the cell's sortValue), lowest first.
std::vector<std::vector<GXProto::PZGameGridCell*>> SortConnectionsDict(const Connections& connections);
// Gathers toward the gem type of the first target's block; old: overflow cells hold colour gems.
Engine::Routine GatherGemsCoroutine(std::vector<std::any> targets, std::function<void()> doneCallback, bool old);
GXPowerScript::Targets GatherTargets(int count, GXProto::GemType type);
// Every destroyable colour gem of the most common colour (ties: the one that got there first).
GXPowerScript::Targets GatherTargetsOld();
} // namespace GXGather

class GatherGems : public ShuffleGems {
protected:
    Targets _GetTargets(ParameterValues& use) override;
    void TriggerWithTargets(const Targets& targets, ParameterValues& use) override;
};

class GatherGems_OLD : public GXPowerScript {
protected:
    Targets _GetTargets(ParameterValues& use) override;
    void TriggerWithTargets(const Targets& targets, ParameterValues& use) override;
};
