// The object template of one milestone node, shared by the hosts of the milestone track.
#pragma once

namespace Engine {
class Transform;
}
class MilestoneRewardTrackTile;

// A hidden node tile under the parent: its frames, point value and reward name.
MilestoneRewardTrackTile* BuildMilestoneRewardTile(Engine::Transform* parent);
