// What the front end's build places besides its menus: the full-screen blocker the gacha reveal
// covers the screens with, and the templates it preloads, which a match lets go.
#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "core/GameHost.h"
#include "core/SceneFlowManager.h"
#include "engine/objects/Find.h"
#include "events/pvp/PVPMilestoneRewardsPanelLoader.h"
#include "events/pvp/PVPScreens.h"
#include "game/FrontEndLayouts.h"
#include "teams/ResurrectionPopup.h"
#include "ui/input/FullscreenBlocker.h"
#include "ui/screens/UIPrefabs.h"

namespace {

class FrontEndBuild : public MenusTest::MenusFixture {};

TEST_F(FrontEndBuild, TheFrontEndPlacesItsBlockerAndPreloadsItsTemplatesUntilAMatch) {
    FrontEndLayouts::BuildFrontEnd();
    Frames(5);
    FullscreenBlocker* blocker = Engine::FindObjectOfType<FullscreenBlocker>(true);
    ASSERT_NE(blocker, nullptr);
    ASSERT_EQ(blocker->mRoots.size(), 1u);
    EXPECT_FALSE(blocker->mRoots[0]->activeSelf()) << "the cover waits for a reveal";
    EXPECT_FALSE(blocker->FirstPlayableRoots[0]->activeSelf())
        << "no first-playable front end without its gate";
    for (const char* name : {"frontEnd_generic_tab_button", "frontEnd_popupFrame"}) {
        EXPECT_TRUE(UIPrefabs::IsPreloaded(name)) << name;
    }
    OrvCore::GetGameHost().ClearScreenStack(OrvCore::SceneFlowManager::Scene::Battle);
    for (const char* name : {"frontEnd_generic_tab_button", "frontEnd_popupFrame"}) {
        EXPECT_FALSE(UIPrefabs::Prefabs.contains(name)) << name;
    }
    // Templates placed in the registry by code, with no path to load them again, stay.
    EXPECT_TRUE(UIPrefabs::IsPreloaded("frontEnd_stackBubble"));
    EXPECT_FALSE(UIPrefabs::Paths.empty()) << "the names stay, loaded on demand";
    EXPECT_TRUE(UIPrefabs::Paths.contains(RPSPopupController::prefabName))
        << "the class wheel opens from more than the fight card";
}

// The milestone rewards panel is there to be asked for on the front end: its loader is placed in
// the scene and makes the milestone screen under itself.
TEST_F(FrontEndBuild, TheFrontEndHoldsTheMilestoneRewardsPanelLoader) {
    FrontEndLayouts::BuildFrontEnd();
    Frames(2);
    PVPMilestoneRewardsPanelLoader* loader = PVPMilestoneRewardsPanelLoader::Instance();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->HasController()) << "made on demand only";
    PVPMilestoneRewardController* panel = loader->GetController();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform()->parent(), loader->transform());
    loader->DestroyController();
    EXPECT_FALSE(loader->HasController());
}

} // namespace
