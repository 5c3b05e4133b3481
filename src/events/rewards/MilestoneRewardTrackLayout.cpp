#include "events/rewards/MilestoneRewardTrackLayout.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;

MilestoneRewardTrackTile* BuildMilestoneRewardTile(Engine::Transform* parent) {
    Engine::GameObject* tile = Box("RewardTile", parent, {0, 0}, {140, 140});
    Paint(tile, Engine::Color(0.2f, 0.22f, 0.3f));
    auto* tileScript = tile->AddComponent<MilestoneRewardTrackTile>();
    Engine::GameObject* claimedFrame = Fill("Claimed", tile->transform());
    Paint(claimedFrame, Engine::Color(0.1f, 0.1f, 0.1f, 0.6f));
    tileScript->claimed_Frame.Reset(claimedFrame);
    Engine::GameObject* claimableFrame = Box("Claimable", tile->transform(), {0, 0}, {150, 150});
    Paint(claimableFrame, Engine::Color(0.9f, 0.8f, 0.2f, 0.4f));
    tileScript->claimbale_Frame.Reset(claimableFrame);
    // The node's marker, in the tile's top corner clear of its item and texts.
    tileScript->img_Triangle.Reset(
        Paint(Box("Marker", tile->transform(), {-60, 58}, {16, 12}), Engine::Color(1, 1, 1)));
    // The reward's item tile, scaled into the space above the point value.
    tileScript->item_AttachPoint.Reset(
        Box("ItemAttach", tile->transform(), {0, 15}, {100, 100})->transform());
    // A claim flashes the node's claimed frame in.
    tileScript->ClaimTween.Reset(Fade(claimedFrame, tile->transform(), "Claim", true, 0.25f, false));
    tileScript->val_PointValue.Reset(KeyLabel(Box("Points", tile->transform(), {0, -50}, {140, 36}), "", 26));
    tileScript->item_name.Reset(KeyLabel(Box("Reward", tile->transform(), {0, 10}, {140, 60}), "", 22));
    tile->SetActive(false);
    return tileScript;
}
