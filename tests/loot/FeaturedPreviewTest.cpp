// The loot detail screen's featured racers: the preview placed under the featured area shows the
// featured poster's racer as a model on its stand beside the panel; a model that cannot be had is
// logged and the panel still fills; several featured posters turn one after another, wrapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/ODBManager.h"
#include "characters/visuals/packages/RosterODBManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvMemoryManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/components/Animator.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "home/MenusFixture.h"
#include "loot/LootFeatureHooks.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "loot/gacha/GachaPoolDataManager.h"
#include "loot/gacha/GachaWeightDataManager.h"
#include "loot/gacha/SSPreviewController.h"
#include "loot/gacha/SSPreviewDataManager.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "loot/gacha/screens/GachaLootTables.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "loot/gacha/screens/GachaProbabilityListController.h"
#include "navigation/loading/LoadingScreenController.h"
#include "roster/posters/PosterManagementController.h"
#include "session/tiles/ItemTileScript.h"
#include "session/tiles/RewardTiles.h"
#include "ui/UIAssets.h"
#include "ui/input/InputLock.h"
#include "ui/lists/ScrollerTileAutoHide.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UIScreen.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using MenusTest::MenusFixture;

// Records what the screens ask to load on demand, by image.
class RecordingAssets final : public UIAssets {
public:
    // Only notes the request: nothing is loaded and the callback is not run, so a test sees the
    // screen as it stands while its picture is still on the way.
    void LoadLooseTextureToImage(const std::string& path, Engine::Image* image,
                                 const LoadTextureCallback& callback, const std::any&, bool) override {
        // Requests are kept in the order they were made, which LastInto relies on. The image
        // pointer serves as a key to compare and is not followed here.
        loads.emplace_back(image, path);
        lastCallback = callback;
    }
    // Searches from the newest request back, so when one image was asked for twice the later path
    // is the one given. An image that was never asked for gets the fallback after the loop, which
    // lets a test state that no load was wanted.
    std::string LastInto(const Engine::Image* image) const {
        for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
            if (it->first == image) {
                return it->second;
            }
        }
        return "";
    }
    // Grows for as long as the recorder lives, so a test that wants counts per case makes a new
    // recorder for each case.
    std::vector<std::pair<const Engine::Image*, std::string>> loads;
    // Holds the callback of the latest request alone, whichever image it was for. A test that runs
    // it must be sure its own image was the last one asked for.
    LoadTextureCallback lastCallback;
};

// Two boxes that draw their rewards from the same weight column, T1, and differ in what they
// feature: one poster, or three joined by semicolons. A test that changes the weight rows must
// keep a T1 value on them, or these boxes have nothing to give.
const char* kEvents = R"([
  {"ID": "One", "Name": "One", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1",
   "FeaturedItem_IDs": "Poster_1"},
  {"ID": "Three", "Name": "Three", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1",
   "FeaturedItem_IDs": "Poster_1;Poster_2;Poster_3"}
])";

// The poster screen, recording what it was pushed with.
class PosterProbe : public UIScreen {
public:
    // The probe has no interface of its own to set up, since the tests look only at what it was
    // handed.
    void Setup() override {}
    // Takes its copy before the base routine runs, because the move hands the parameter on and
    // leaves nothing in it to record.
    Engine::Routine PushRoutine(InfoPtr info) override {
        pushed = info;
        co_await UIScreen::PushRoutine(std::move(info));
    }
    // Static because the screen manager makes the probe and the test has no instance to ask. It
    // therefore outlives the screen and the test, and whoever uses it clears it before and after.
    static inline InfoPtr pushed;
};

// Gives each test three racers, each reached by the same chain: Poster_1 unlocks Character_1,
// whose group is SSGroup_1, named Ada. Tests replace single tables on top of this, and the front
// end is already built by then, so a change shows up in the screens opened afterwards.
class FeaturedPreview : public MenusFixture {
protected:
    // Fills the tables from the groups up to the events that draw on them, with the front end last
    // so that whatever it builds finds its rows there.
    void SetUp() override {
        MenusFixture::SetUp();
        // With the first run marked as done the preview works from rows instead of its tutorial
        // mode. The tests about that mode set this to false themselves before they open the
        // screen.
        TutorialController::sFTUEComplete = true;
        // Ada alone has an a1 text. The hub tile test expects it back as her tagline.
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1", "a0": "Ada", "a1": "Quick Ada", "d4": "1"},
            {"ID": "SSGroup_2", "a0": "Bo", "d4": "1"}, {"ID": "SSGroup_3", "a0": "Cy", "d4": "1"}])");
        // The rows differ in a0 and b1 so that a wrong racer shows up in the results: the star
        // tests expect a0 as the number of filled stars, and the panel tests expect b1 as the
        // health text, 400 for Character_1.
        Reload(CharacterDataManager::Instance(), R"([
            {"ID": "Character_1", "a0": "1", "b1": "400", "e8": "SSGroup_1"},
            {"ID": "Character_2", "a0": "2", "b1": "500", "e8": "SSGroup_2"},
            {"ID": "Character_3", "a0": "3", "b1": "600", "e8": "SSGroup_3"}])");
        Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_1", "WrestlerToUnlock": "Character_1"},
            {"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2"},
            {"PosterID": "Poster_3", "WrestlerToUnlock": "Character_3"}])");
        Reload(GachaPoolDataManager::Instance(), "[]");
        // The one reward is a currency, so by default a box holds neither racers nor skins. Tests
        // about ranges, badges or tiles put in their own weights.
        Reload(GachaWeightDataManager::Instance(), R"([{"GachaID": "W", "ItemID": "SoftCurrency", "Amount": 1, "T1": 1}])");
        // Loaded after the weights. The tests that change the weights load the events again after
        // them, and a new test should keep that order.
        Reload(GachaEventDataManager::Instance(), kEvents);
        // The preview starts once its own table has rows.
        Reload(SSPreviewDataManager::Instance(), R"([{"ID": "D1", "WrestlerGroupID": "SSGroup_1"}])");
        BuildFrontEnd();
    }
    // The tables are singletons that outlive the test, so rows left behind would be seen by the
    // next one. The base fixture is torn down last, after everything that was set up on top of it.
    void TearDown() override {
        GachaManager::Reset();
        GachaEventDataManager::Instance().Unload();
        GachaWeightDataManager::Instance().Unload();
        GachaPoolDataManager::Instance().Unload();
        SSPreviewDataManager::Instance().Unload();
        PosterDataManager::Instance().Unload();
        CharacterDataManager::Instance().Unload();
        CharacterCategoryDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        // Goes back to holding no value at all, which is not the same as false: false would tell
        // the next test that the first run is still going on.
        TutorialController::sFTUEComplete.reset();
        // Takes out a recorder that a test left installed, for instance because a failed ASSERT
        // ended the test before its own clean-up.
        UIAssets::Install(nullptr);
        MenusFixture::TearDown();
    }

    // Opens the detail screen for one event in the way the game does, through a pushed info that
    // carries the event's status. The frames that follow are enough for the push to end and for a
    // registered model to stand, so tests can look at the model straight away. Gives null when
    // some other screen is on top, hence the ASSERT after each call.
    GachaDetailController* Open(const std::string& id) {
        GachaEventStatus status;
        status.Event = GachaEventDataManager::Instance().GetData(id, true);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(GachaDetailController::INFO_EVENT_STATUS, status);
        Push(GachaDetailController::PREFAB_NAME, info);
        Frames(30);
        return dynamic_cast<GachaDetailController*>(manager->TopScreen());
    }
    // A model template for each racer, where the preview looks for it.
    static void RegisterModels() {
        // The path comes from the racer's row as it is now, so a test that changes the looks or
        // characters must load them before it calls this. The template check lets the call be
        // repeated and lets racers with the same path share one template.
        for (const char* id : {"Character_1", "Character_2", "Character_3"}) {
            const std::string path = "Characters/" + CharacterDataManager::Instance().GetData(id)->EntrancePrefab();
            if (!Engine::Resources::HasTemplate(path)) {
                Engine::Resources::RegisterTemplate(path, [] {
                    Engine::GameObject* model = Engine::GameObject::Create("Model");
                    // The animator is the one part the tests need on a model: the controller test
                    // looks for it to read its clips.
                    model->AddComponent<Engine::Animator>();
                    return model;
                });
            }
        }
    }
    static std::string Shown(const SSPreviewController& preview) {
        // The index can point at no row, while the list is still empty for example. The text given
        // then matches no racer's ID, so a comparison fails with something readable instead of
        // following a null.
        const SSPreviewData* row = preview.preview_list.Get(preview.current_index);
        return row ? row->ID() : std::string("<none>");
    }
};

// Follows one featured poster all the way through: the list row, the stand, the model on it, the
// panel's texts and stars, and then a reload of the same row.
TEST_F(FeaturedPreview, TheFeaturedPosterStandsAsAModelBesideItsPanel) {
    RegisterModels();
    GachaDetailController* screen = Open("One");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->SSPreviewController);
    SSPreviewController& preview = *screen->SSPreviewController;
    EXPECT_TRUE(screen->SSPreviewRootNode->activeSelf());
    // The fixture's preview table also has one row, D1, so the count alone proves little. The ID
    // checked next shows that the row was made from the box's featured poster and not taken from
    // that table.
    EXPECT_EQ(preview.preview_list.Count(), 1);
    EXPECT_EQ(Shown(preview), "CustomCharacter_1");
    EXPECT_TRUE(preview.mNoTimer) << "a single featured poster does not turn by itself";

    ASSERT_TRUE(preview.actor_group_obj) << "the stand comes from its template";
    EXPECT_EQ(preview.actor_group_obj->transform()->parent(), preview.Group_Spawn_Node->transform());
    ASSERT_TRUE(preview.current_panel.spawn_point);
    ASSERT_TRUE(preview.current_ss_object);
    EXPECT_TRUE(preview.current_ss_object->activeInHierarchy());
    // The model hangs from the panel's own spawn point, not from the stand's root. The later tests
    // count the children of that point to see how many models there are.
    EXPECT_EQ(preview.current_ss_object->transform()->parent(), preview.current_panel.spawn_point->transform());
    EXPECT_EQ(preview.current_ss_object->layer, preview.current_panel.panel_camera->layer);
    // These two flags mark the end of a load: the model is ready and no other one is on its way.
    EXPECT_TRUE(preview.isSSPortraitReady);
    EXPECT_FALSE(preview.mPreviewModelInProcess);

    const CharacterData* row = CharacterDataManager::Instance().GetData("Character_1");
    EXPECT_EQ(preview.current_panel.ss_name->text(), row->Name());
    // Without this the comparison before it would also pass if the row and the label were both
    // blank.
    EXPECT_FALSE(row->Name().empty());
    EXPECT_EQ(preview.val_Health->text(), "400");
    EXPECT_TRUE(preview.current_panel.RarityStarsGrid->activeSelf());
    // A star per rarity up to the highest, from the hidden template; the racer's own filled.
    const auto stars = [&] {
        // Gives one character per visible star in grid order, 1 for a filled one and 0 for an
        // unfilled one. A racer of rarity 1 where the highest is 5 reads as 10000. Hidden children
        // are passed over, so the template cannot be counted as a star.
        std::string shown;
        Engine::Transform* grid = preview.current_panel.RarityStarsGrid->transform();
        for (int i = 0; i < grid->childCount(); ++i) {
            Engine::GameObject* star = grid->GetChild(i)->gameObject();
            if (star->activeSelf()) {
                shown += star->GetComponent<Engine::Image>()->color() == SharedSpritesHolder::kRarityStarFill
                             ? '1'
                             : '0';
            }
        }
        return shown;
    };
    const std::string shownStars = stars();
    // Falls back to a highest rarity of 1 when the game's parameters are not there, and the
    // expected text is then the single filled star.
    const std::size_t most = MiscParams::HasInstance() ? std::size_t(MiscParams::CharacterRarityMax()) : 1u;
    // The lower bound of 1 keeps the unsigned subtraction from wrapping round. A highest rarity of
    // 0 gives 1 - 1 = 0 unfilled stars, not a huge count.
    EXPECT_EQ(shownStars, "1" + std::string(std::max<std::size_t>(most, 1) - 1, '0'));
    EXPECT_FALSE(preview.current_panel.RarityStar->activeSelf());
    // Fills the panel again for the same racer. Stars made anew instead of reused would lengthen
    // the text.
    preview.UpdatePanelInfo(false);
    EXPECT_EQ(stars(), shownStars) << "a second fill adds no stars";
    ASSERT_TRUE(preview.currentPosterWrestler);
    EXPECT_EQ(preview.currentPosterWrestler->ID, "Character_1");
    // Every lock taken while the screen opened and the model loaded has been given back. One left
    // over would keep the screen from taking input.
    EXPECT_EQ(InputLock::lockInputCount(), 0);

    // The next button on the one row loads it again without a swap asked for: the new model
    // takes the old one's place rather than waiting hidden under it.
    const Engine::Ref<Engine::GameObject> before = preview.current_ss_object;
    preview.OnClickNextButton();
    // The model arrives some frames after the click. Asking for an object that is both present and
    // different keeps the wait from ending in a gap between the two.
    ASSERT_TRUE(world.StepUntil([&] { return preview.current_ss_object && preview.current_ss_object != before; }, 120));
    // The model that gave way is removed a frame after the swap, so the checks on what is left
    // must not run at once.
    Frames(2);
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    EXPECT_FALSE(before);
    EXPECT_EQ(preview.current_panel.spawn_point->transform()->childCount(), 1);
    EXPECT_TRUE(preview.current_ss_object->activeSelf());
}

// However models arrive, the stand ends up with the one it shows: a model that comes while an
// exit is still running waits for that exit instead of replaying it (which would end the first
// swap at once and then take the newest model away), and a model that cannot be shown for want
// of the stand's camera is not left hidden on it.
TEST_F(FeaturedPreview, TheStandKeepsOnlyTheModelItShows) {
    // Two parts on one screen: first, models that arrive faster than the exit ends, then a model
    // that arrives after the stand's camera is gone.
    RegisterModels();
    GachaDetailController* screen = Open("One");
    ASSERT_NE(screen, nullptr);
    SSPreviewController& preview = *screen->SSPreviewController;
    ASSERT_TRUE(preview.current_ss_object);
    Engine::Transform* stand = preview.current_panel.spawn_point->transform();
    const auto onStand = [&] { return stand->childCount(); };

    // Gives the stand an exit that takes time, so that the models asked for next can arrive while
    // it is still running.
    preview.exit_controller.Reset(ScreenLayout::Fade(preview.current_panel.ss_name->gameObject(),
                                                     preview.transform(), "Exit", false, 0.3f, false));
    const Engine::Ref<Engine::GameObject> first = preview.current_ss_object;
    // Both clicks fall in the same frame, so the second request is made before the first one's
    // model can have come.
    preview.OnClickNextButton();
    preview.OnClickNextButton();
    ASSERT_TRUE(world.StepUntil(
        [&] {
            // All four conditions are needed to call the stand settled: another model shows, none
            // waits its turn, none is loading and the exit has ended. With any of them left out,
            // the checks could look at the middle of a swap.
            return preview.current_ss_object != first && !preview.next_ss_object &&
                   !preview.mPreviewModelInProcess && !preview.exit_controller->AnyTweenPlaying();
        },
        240));
    // A late end of the exit would take the newest model away within these frames, which is the
    // failure the next check looks for.
    Frames(3);
    ASSERT_TRUE(preview.current_ss_object) << "the newest model stays after its exit ends";
    EXPECT_TRUE(preview.current_ss_object->activeSelf());
    EXPECT_FALSE(first);
    // Counts hidden models too, so one of the two requests left waiting on the stand would be
    // noticed.
    EXPECT_EQ(onStand(), 1);

    Engine::LogCapture log;
    // Destroys the camera at once and not at the end of the frame, so that the refresh that
    // follows already finds the stand without it.
    Engine::Object::DestroyImmediate(preview.current_panel.panel_camera.Get());
    // Asks for the model again. The load itself succeeds, and it is the showing that has to give
    // up for want of the camera.
    preview.RefreshSS(true, true);
    ASSERT_TRUE(world.StepUntil([&] { return !preview.mPreviewModelInProcess; }, 120));
    Frames(2);
    EXPECT_TRUE(log.Contains("PREVIEW ACTOR - camera not set!"));
    EXPECT_EQ(onStand(), 1) << "the model that could not be shown is gone";
    // The one child counted is the model that was already standing: a failed showing removes the
    // newcomer and leaves the earlier one alone.
    EXPECT_TRUE(preview.current_ss_object);
}

// A swap takes the model that gave way off the stand one frame after the new one shows, and
// then frees what nothing uses any more.
TEST_F(FeaturedPreview, TheModelThatGivesWayGoesAFrameLaterAndFreesTheUnusedAssets) {
    RegisterModels();
    GachaDetailController* screen = Open("One");
    ASSERT_NE(screen, nullptr);
    SSPreviewController& preview = *screen->SSPreviewController;
    ASSERT_TRUE(preview.current_ss_object);
    OrvCore::OrvMemoryManager* memory = OrvCore::OrvMemoryManager::Instance();
    // Other work may already have led to unloads, so the test compares with the count before the
    // swap and not with zero.
    const int unloads = memory->completedUnloads();
    const Engine::Ref<Engine::GameObject> before = preview.current_ss_object;
    preview.OnClickNextButton();
    // Stops on the very step in which the new model takes over. No frame may be added between here
    // and the next check, since the old model is gone one frame later.
    ASSERT_TRUE(world.StepUntil([&] { return preview.current_ss_object != before; }, 120));
    EXPECT_TRUE(before) << "still there in the frame of the swap";
    EXPECT_TRUE(preview.current_ss_object->activeSelf());
    Frames(1);
    EXPECT_FALSE(before);
    // The unload is finished at some later step, so it is waited for. More than before is enough,
    // whatever else was unloaded in the same time.
    ASSERT_TRUE(world.StepUntil([&] { return memory->completedUnloads() > unloads; }, 120));
}

// The preview starts once the player is in: the first-run state is read when the session is
// ready, not when the screen is built; and it fills nothing while the loading screen still
// has preloads to do.
TEST_F(FeaturedPreview, ThePreviewWaitsForTheSessionAndTheLoadingScreen) {
    RegisterModels();
    // Set before the screen opens, so the preview is built while there is no session and has to
    // wait for one.
    sessions->state = SessionManager::States::NONE;
    TutorialController::sFTUEComplete = false;
    GachaDetailController* screen = Open("One");
    ASSERT_NE(screen, nullptr);
    SSPreviewController& preview = *screen->SSPreviewController;
    // The value changes after the screen is built and before the session is ready. A preview that
    // had read it too early would still be in tutorial mode at the check further down.
    TutorialController::sFTUEComplete = true;

    Engine::GameObject* loading = Engine::GameObject::Create("LoadingScreen");
    auto* loader = loading->AddComponent<LoadingScreenController>();
    loading->SetActive(false); // its scene loads are not this test's
    // One preload is expected and none is reported done, so the loading screen counts as busy from
    // the moment the session becomes ready.
    loader->shouldLoadCount = 1;
    sessions->state = SessionManager::States::READY;
    // These frames give the preview time to notice the session and read the first-run state, while
    // the open preload must still hold back its data and its model.
    Frames(10);
    EXPECT_FALSE(preview.TutorialMode) << "the tutorial was done by the time the player was in";
    EXPECT_FALSE(preview.mDataLoaded) << "the loading screen's preloads are not done";
    EXPECT_FALSE(preview.current_ss_object);

    // One done of one expected: the loading screen has nothing left to do, and the preview may go
    // on by itself without being asked again.
    loader->doneLoadingCount = 1;
    ASSERT_TRUE(world.StepUntil([&] { return bool(preview.current_ss_object); }, 120));
    EXPECT_TRUE(preview.mDataLoaded);
    // Takes the loading screen away at once, so that it does not stay in the world after the test.
    Engine::Object::DestroyImmediate(loading);
}

// Ending the first-run tutorial switches the preview to its rows on its next enable, on a new
// stand that takes the old one's place.
TEST_F(FeaturedPreview, EndingTheTutorialRebuildsTheStandInPlaceOfTheOld) {
    RegisterModels();
    TutorialController::sFTUEComplete = false;
    GachaDetailController* screen = Open("One");
    ASSERT_NE(screen, nullptr);
    SSPreviewController& preview = *screen->SSPreviewController;
    // Makes sure the preview really began in tutorial mode. Otherwise there would be no switch to
    // test.
    ASSERT_TRUE(preview.TutorialMode);
    ASSERT_TRUE(world.StepUntil([&] { return bool(preview.current_ss_object); }, 120));
    // Held as a Ref so that the end of the old stand can be seen after the rebuild.
    const Engine::Ref<Engine::GameObject> oldStand = preview.actor_group_obj;

    TutorialController::sFTUEComplete = true;
    // Off and on again gives the preview the enable on which it looks at the first-run state once
    // more.
    preview.SetEnabled(false);
    preview.SetEnabled(true);
    EXPECT_FALSE(preview.TutorialMode);
    ASSERT_TRUE(
        world.StepUntil([&] { return preview.current_ss_object && !preview.mPreviewModelInProcess; }, 120));
    // Lets the destruction of the old stand go through before the stands are counted.
    Frames(2);
    EXPECT_FALSE(oldStand);
    int stands = 0;
    Engine::Transform* node = preview.Group_Spawn_Node->transform();
    for (int i = 0; i < node->childCount(); ++i) {
        // Counts by component and not by number of children, since the node may also hold things
        // that are not stands.
        stands += node->GetChild(i)->GetComponent<SSPreviewActorGroupScript>() != nullptr;
    }
    EXPECT_EQ(stands, 1);
    EXPECT_TRUE(preview.current_ss_object->activeInHierarchy());
}

// A racer with an intro controller stands with its own copy of the roster's controller, and the
// racer's animation package goes onto that copy alone.
TEST_F(FeaturedPreview, TheModelRunsItsOwnCopyOfTheRostersControllerWithItsPackage) {
    // TearDown does not unload the two skin tables, so the test does it. A destructor is used
    // because a failed ASSERT returns from the middle of the test and would skip clean-up written
    // at its end.
    struct Unload {
        ~Unload() {
            SkinDataManager::Instance().Unload();
            SkinVisualDataManager::Instance().Unload();
        }
    } unload;
    // One look that names both things the test needs: the package Pack_T and the intro controller
    // Intro_T. The racer gets to it through the d1 entry of her group.
    Reload(SkinVisualDataManager::Instance(),
           R"([{"a0": "Look_T", "a3": "entrance_t", "a13": "Pack_T", "b1": "Intro_T"}])");
    Reload(SkinDataManager::Instance(),
           R"([{"SkinID": "Skin_T", "SSGroupID": "SSGroup_1", "SkinVisualsID": "Look_T"}])");
    // The groups are loaded again to give Ada her look, and the characters and posters after them
    // in the order of SetUp, so that each row follows the rows it refers to.
    Reload(SSGroupDataManager::Instance(),
           R"([{"ID": "SSGroup_1", "a0": "Ada", "a1": "Quick Ada", "d4": "1", "d1": "Look_T"},
        {"ID": "SSGroup_2", "a0": "Bo", "d4": "1"}, {"ID": "SSGroup_3", "a0": "Cy", "d4": "1"}])");
    Reload(CharacterDataManager::Instance(), R"([
        {"ID": "Character_1", "a0": "1", "b1": "400", "e8": "SSGroup_1"},
        {"ID": "Character_2", "a0": "2", "b1": "500", "e8": "SSGroup_2"},
        {"ID": "Character_3", "a0": "3", "b1": "600", "e8": "SSGroup_3"}])");
    Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_1", "WrestlerToUnlock": "Character_1"},
        {"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2"},
        {"PosterID": "Poster_3", "WrestlerToUnlock": "Character_3"}])");
    // Checks the chain from the character by way of her group to the look. If it were broken, the
    // racer would have no intro controller and the rest would not test what it is meant to.
    ASSERT_EQ(CharacterDataManager::Instance().GetData("Character_1")->IntroCharacterAnimator(), "Intro_T");
    // The path repeats the package's name as folder and as file, and must agree with the a13 entry
    // of the look above.
    const char* kPackage = "AnimPackages/Pack_T/Pack_T";
    if (!Engine::Resources::HasTemplate(kPackage)) {
        // The package sets a single clip, so one override on the model is enough to show that the
        // package was applied.
        Engine::Resources::RegisterTemplate(kPackage, [] {
            Engine::GameObject* package = Engine::GameObject::Create("Pack_T");
            package->AddComponent<RosterAnimationPackage>()->Roster_Fidget_02 = "Ada_Wave";
            return package;
        });
    }
    OrvCore::OrvAssetBundleManager::Instance(); // registers the content's templates, as at start
    RegisterModels();
    GachaDetailController* screen = Open("One");
    ASSERT_NE(screen, nullptr);
    SSPreviewController& preview = *screen->SSPreviewController;
    ASSERT_TRUE(preview.current_ss_object);
    // The animator is looked for from the model's root down, so it may sit on a child as well.
    const Engine::Animator* model = preview.current_ss_object->GetComponentInChildren<Engine::Animator>(true);
    ASSERT_NE(model, nullptr);
    const Engine::Animator* roster = ODBManager::Instance()->RosterOverrideController.Get();
    ASSERT_NE(roster, nullptr);
    // Equal base clips show that the model's controller comes from the roster's and not from
    // somewhere else.
    EXPECT_EQ(model->baseClips, roster->baseClips);
    // The count comes first because at() throws when the key is not there. A package that was
    // never applied then fails as a plain comparison.
    EXPECT_EQ(model->clipOverrides().count("Roster_Fidget_02") ? model->clipOverrides().at("Roster_Fidget_02")
                                                               : "",
              "Ada_Wave");
    // The roster's controller is the source for other racers' copies as well, so an override
    // written to it would give them all Ada's clip.
    EXPECT_EQ(roster->clipOverrides().count("Roster_Fidget_02"), 0u)
        << "the roster's own controller is left as it was";
}

// Does not call RegisterModels: the test relies on there being no template at the racer's path.
TEST_F(FeaturedPreview, AModelThatCannotBeHadIsLoggedAndThePanelStillFills) {
    // Must exist before the screen opens, as the message is logged during the frames that Open
    // runs.
    Engine::LogCapture log;
    GachaDetailController* screen = Open("One");
    ASSERT_NE(screen, nullptr);
    SSPreviewController& preview = *screen->SSPreviewController;
    EXPECT_TRUE(log.Contains("PREVIEW ACTOR - prefab not found"));
    EXPECT_FALSE(preview.current_ss_object);
    EXPECT_FALSE(preview.isSSPortraitReady);
    // The failed load must also end the load. A flag left set would look like a model that is
    // still on its way.
    EXPECT_FALSE(preview.mPreviewModelInProcess);
    EXPECT_EQ(preview.val_Health->text(), "400") << "the panel shows without the model";
    // The way out through the failure gives back its input lock as well.
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

TEST_F(FeaturedPreview, SeveralFeaturedPostersTurnInOrderAndWrap) {
    RegisterModels();
    GachaDetailController* screen = Open("Three");
    ASSERT_NE(screen, nullptr);
    SSPreviewController& preview = *screen->SSPreviewController;
    EXPECT_TRUE(screen->multipleCharacters);
    EXPECT_EQ(Shown(preview), "CustomCharacter_1");
    // Cleared after the screen is open, so that the tweens counted at the end belong to the turns.
    UITweenController::PlayHistory().clear();
    ASSERT_TRUE(world.StepUntil([&] { return preview.preview_script && preview.preview_script->canvas &&
                                              preview.preview_script->canvas->ignoreParentGroups(); }, 60))
        << "the stand's canvas stands apart from the screen's fades";
    // The first racer already shows, so three turns lead through the second and the third and then
    // back to the first, which proves the wrap.
    for (const char* next : {"CustomCharacter_2", "CustomCharacter_3", "CustomCharacter_1"}) {
        SCOPED_TRACE(next);
        // The turn comes by itself after the screen's waiting time, and the limit leaves room for
        // that wait as well as the fade.
        ASSERT_TRUE(world.StepUntil([&] { return Shown(preview) == next; }, 60 * 6));
        // The row can change before its model has come, so the model needs a wait of its own: one
        // stands, none is waiting and the preview calls itself ready.
        ASSERT_TRUE(world.StepUntil([&] { return preview.current_ss_object && !preview.next_ss_object &&
                                                  preview.isSSPortraitReady; }, 120));
        Frames(2);
        // Counts the visible models only. Two would mean that the racers overlap, and none that
        // the old one went without a successor.
        int models = 0;
        for (int i = 0; i < preview.current_panel.spawn_point->transform()->childCount(); ++i) {
            models += preview.current_panel.spawn_point->transform()->GetChild(i)->gameObject()->activeSelf();
        }
        EXPECT_EQ(models, 1) << "the model before goes as the next comes";
    }
    // Each turn fades the card out, and back in once the next racer stands.
    const auto& played = UITweenController::PlayHistory();
    // Three turns need at least three fades out. Only two fades in are asked for, because the loop
    // can end before the last one has begun. Both are lower bounds, since another turn may start
    // in the meantime.
    EXPECT_GE(std::count(played.begin(), played.end(), "SSHide"), 3);
    EXPECT_GE(std::count(played.begin(), played.end(), "SSShow"), 2);
    auto* card = screen->SSPreviewRootNode->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(card, nullptr);
    // Waits for full alpha, so a card that stays faded after its turns fails here.
    ASSERT_TRUE(world.StepUntil([&] { return card->alpha() == 1.0f; }, 60 * 6));
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// A tap on the featured card opens the poster now shown, with its details.
TEST_F(FeaturedPreview, ATapOnTheFeaturedCardOpensThePosterNowShown) {
    // Puts the probe in the place of the poster screen, under the same prefab name, so the push
    // goes its normal way and ends in the recorder.
    MenusTest::RegisterScreen<PosterProbe>(PosterManagementController::PREFAB_NAME);
    PosterProbe::pushed.reset();
    RegisterModels();
    GachaDetailController* screen = Open("Three");
    ASSERT_NE(screen, nullptr);
    // The index counts from 0, so 1 stands for Poster_2. Tapping after a turn is the point of the
    // test: a tap that kept to the first poster would pass unnoticed at index 0.
    ASSERT_TRUE(world.StepUntil([&] { return screen->mCurrentFeaturedSSIndex == 1; }, 60 * 8)) << "one turn";
    screen->OnTapFeaturedSS();
    Settle();
    ASSERT_TRUE(manager->TopScreen());
    EXPECT_EQ(manager->TopScreen()->m_PrefabShortName, PosterManagementController::PREFAB_NAME);
    ASSERT_TRUE(PosterProbe::pushed);
    const auto* poster = PosterProbe::pushed->TryGet<PosterData*>("poster");
    ASSERT_NE(poster, nullptr);
    // The poster that shows now, not the first one in the event's list.
    EXPECT_EQ(poster->ID(), "Poster_2");
    EXPECT_TRUE(PosterProbe::pushed->TryGet<bool>("showDetails"));
    EXPECT_EQ(screen->mCurrentFeaturedSSIndex, 1) << "the tap moves the card on to no other poster";
    // Lets go of the pushed info, which the static would otherwise keep alive after the test.
    PosterProbe::pushed.reset();
}

// The card never turns with a single featured poster, nor when one featured item is no poster.
TEST_F(FeaturedPreview, TheCardStaysOnItsPosterWithOneFeaturedOrAFeaturedNonPoster) {
    // Mixed holds two posters with a currency between them. Two posters alone would turn, so it is
    // the currency that has to stop it.
    Reload(GachaEventDataManager::Instance(), R"([
        {"ID": "One", "Name": "One", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1",
         "FeaturedItem_IDs": "Poster_1"},
        {"ID": "Mixed", "Name": "Mixed", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1",
         "FeaturedItem_IDs": "Poster_1;SoftCurrency;Poster_2"}])");
    RegisterModels();
    for (const char* id : {"One", "Mixed"}) {
        SCOPED_TRACE(id);
        // The history is shared by all screens, so it is emptied before each case to keep out the
        // tweens of the one before.
        UITweenController::PlayHistory().clear();
        GachaDetailController* screen = Open(id);
        ASSERT_NE(screen, nullptr);
        if (std::string(id) == "Mixed") {
            EXPECT_FALSE(screen->multipleCharacters) << "a featured item that is no poster";
        }
        EXPECT_EQ(screen->mCurrentFeaturedSSIndex, 0);
        // Runs for three full waiting times and 30 frames more, long enough for several turns if
        // there were any. With a wait of 2 s and frames of 1/60 s that is about 390 frames. The
        // wait is read from the screen, so the test follows when it is changed.
        Frames(int(3 * screen->SSPreviewWaitTime / Engine::Testing::World::kFrame) + 30);
        const auto& played = UITweenController::PlayHistory();
        // No fade out was played, which also rules out a turn that went all the way round and
        // ended on the first poster again.
        EXPECT_EQ(std::count(played.begin(), played.end(), "SSHide"), 0);
        EXPECT_EQ(screen->mCurrentFeaturedSSIndex, 0);
        EXPECT_EQ(Shown(*screen->SSPreviewController), "CustomCharacter_1");
        // The next case opens its own screen, so this one must be off the stack first.
        Close();
    }
}

// A skin of the featured racer among the box's rewards shows as a badge with its icon and stands on
// the model; a skin of another racer does not.
TEST_F(FeaturedPreview, TheFeaturedRacersSkinAmongTheRewardsShowsItsBadge) {
    // The skin tables are filled by this test alone and not by SetUp, and the guard empties them
    // on every way out, a failed ASSERT included.
    struct Unload {
        ~Unload() {
            SkinDataManager::Instance().Unload();
            SkinVisualDataManager::Instance().Unload();
        }
    } unload;
    // Each racer's look has an icon of its own, so a badge taken from the wrong skin would show in
    // the path that is asked for.
    Reload(SkinVisualDataManager::Instance(),
           R"([{"a0": "Look_A", "a10": "SkinIcon_Ada"}, {"a0": "Look_B", "a10": "SkinIcon_Bo"}])");
    Reload(SkinDataManager::Instance(), R"([{"SkinID": "Skin_A", "SSGroupID": "SSGroup_1", "SkinVisualsID": "Look_A"},
        {"SkinID": "Skin_B", "SSGroupID": "SSGroup_2", "SkinVisualsID": "Look_B"}])");
    // The weight rows of one box, and whether its featured racer should have a badge.
    struct Case {
        const char* weights;
        bool badge;
    };
    // The second box keeps Bo's skin ahead of Ada's. A search that stopped at the first skin it
    // met, whoever it belongs to, would fail there.
    const Case cases[] = {
        {R"([{"GachaID": "W", "ItemID": "SoftCurrency", "Amount": 1, "T1": 1},
             {"GachaID": "WB", "ItemID": "Skin_B", "Amount": 1, "T1": 1}])",
         false},
        {R"([{"GachaID": "W", "ItemID": "SoftCurrency", "Amount": 1, "T1": 1},
             {"GachaID": "WB", "ItemID": "Skin_B", "Amount": 1, "T1": 1},
             {"GachaID": "WA", "ItemID": "Skin_A", "Amount": 1, "T1": 1}])",
         true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badge ? "with the racer's skin" : "with another racer's skin");
        Reload(GachaWeightDataManager::Instance(), c.weights);
        Reload(GachaEventDataManager::Instance(), kEvents);
        // Made anew for each case, so the first case's requests cannot answer for the second. It
        // is installed before the screen opens because the icon is asked for during the opening.
        RecordingAssets assets;
        UIAssets::Install(&assets);
        UITweenController::PlayHistory().clear();
        GachaDetailController* screen = Open("One");
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->SkinIcon && screen->SSPreviewController);
        // The path is the look's a10 entry behind a fixed folder. Without a badge no request may
        // have been made for this image at all.
        EXPECT_EQ(assets.LastInto(screen->SkinIcon.Get()), c.badge ? "UI/SkinIcons/SkinIcon_Ada" : "");
        EXPECT_EQ(screen->SkinIcon->gameObject()->activeSelf(), c.badge);
        const auto& played = UITweenController::PlayHistory();
        EXPECT_EQ(std::count(played.begin(), played.end(), "ShowSkinIncluded"), c.badge ? 1 : 0);
        const SSPreviewController& preview = *screen->SSPreviewController;
        // The list row carries the skin for the model to wear, and null when the box has none for
        // this racer. It is the same skin the badge stands for.
        EXPECT_EQ(preview.preview_list.GetSkin(preview.current_index),
                  c.badge ? SkinDataManager::Instance().GetData("Skin_A") : nullptr);
        Close();
        // Must come before the recorder goes out of scope at the end of the loop body, or the
        // installed pointer would lead to a dead object.
        UIAssets::Install(nullptr);
    }
}

// The pop stops every routine the screen runs before the screen goes, and a featured card's fade
// that ends while the pop runs starts no new turn.
TEST_F(FeaturedPreview, APopStopsEveryRoutineTheScreenStartedAndAFadeEndingInItStartsNone) {
    RegisterModels();
    GachaDetailController* opened = Open("Three");
    ASSERT_NE(opened, nullptr);
    // The pop destroys the screen, so it is held as a Ref that can be asked whether the screen is
    // still there.
    Engine::Ref<GachaDetailController> screen(opened);
    UITweenController* hide = screen->SSHideTween.Get();
    ASSERT_NE(hide, nullptr);
    // Closing while the fade out is playing is the hard moment: its end is what would normally go
    // on to the next racer.
    ASSERT_TRUE(world.StepUntil([&] { return hide->AnyTweenPlaying(); }, 60 * 6)) << "a turn begins";
    screen->CloseScreen();
    // Ends on the first step on which the pop is under way. The test for a vanished screen ends
    // the wait early too, so that the next line reports the cause.
    ASSERT_TRUE(world.StepUntil([&] { return !screen || manager->isScreenBusy(); }, 30));
    ASSERT_TRUE(screen && screen->gameObject()->activeInHierarchy()) << "caught while the pop runs";
    EXPECT_EQ(screen->RunningRoutineCount(), 0);
    // Brings the fade to its end now, with whatever follows from it, while the screen is already
    // being popped.
    hide->End();
    EXPECT_EQ(screen->RunningRoutineCount(), 0) << "the fade's end waits for no model";
    // Lets the pop run to its end, so anything the ended fade had left behind would come up before
    // the test is over.
    Settle();
    Frames(10);
}

// A hub tile names its event's featured racer with its tagline and the power it reaches at its
// top level, and draws its stars; a featured item that recruits no racer hides the group.
TEST_F(FeaturedPreview, AHubTileShowsTheFeaturedRacersTaglinePowerAndStars) {
    // Here the hub is opened and not the detail screen, because the tile takes its racer from the
    // event by itself.
    Push(GachaMainController::kShortName);
    Frames(30);
    auto* hub = dynamic_cast<GachaMainController*>(manager->TopScreen());
    ASSERT_NE(hub, nullptr);
    GachaTileScript* tile = hub->GetGachaTileScript("One", false);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->superstarGroup);
    EXPECT_TRUE(tile->superstarGroup->activeSelf());
    ASSERT_TRUE(tile->val_superstarTagline);
    EXPECT_EQ(tile->val_superstarTagline->text(), "Quick Ada");
    // The expected power is worked out by the game's own item, filled with the same racer and
    // raised to the top, so a change of the tables or the formula does not break the test.
    auto maxed = CharacterItem::Create();
    maxed->Populate("Character_1", 0);
    const int power = maxed->MaxOutWrestler();
    // A power of 0 on both sides would make the comparison below pass without saying anything.
    EXPECT_GT(power, 0);
    ASSERT_TRUE(tile->val_superstarPower);
    EXPECT_EQ(tile->val_superstarPower->text(), std::to_string(power));

    // The grid holds the game's highest rarity of stars, made from the template that sits inside
    // it, the first as many as the racer's rarity filled; a later fill of another racer reuses them.
    ASSERT_TRUE(tile->RarityStarsGrid);
    ASSERT_TRUE(tile->RarityStar);
    // The template is a child of the grid it fills, so clearing the grid carelessly would destroy
    // it, and any count over the grid has to leave it out.
    ASSERT_EQ(tile->RarityStar->transform()->parent(), tile->RarityStarsGrid->transform());
    const auto stars = [&] {
        // The first number counts the visible stars and the second the filled ones among them.
        // Rarity 2 with a highest of 3 gives 3 and 2.
        std::pair<int, int> shownAndFilled{0, 0};
        Engine::Transform* grid = tile->RarityStarsGrid->transform();
        for (int i = 0; i < grid->childCount(); ++i) {
            Engine::GameObject* star = grid->GetChild(i)->gameObject();
            if (star == tile->RarityStar.Get() || !star->activeSelf()) {
                continue;
            }
            ++shownAndFilled.first;
            const Engine::Image* image = star->GetComponent<Engine::Image>();
            shownAndFilled.second += image && image->color() == SharedSpritesHolder::kRarityStarFill;
        }
        return shownAndFilled;
    };
    // Without the game's parameters the grid grows to the highest rarity it has shown.
    const int most = MiscParams::HasInstance() ? MiscParams::CharacterRarityMax() : 3;
    // The highest rarity comes first on purpose. It brings the grid to its full size even without
    // the parameters, and the two after it must then keep all the stars but fill fewer: 3, then 1,
    // then 2.
    for (const auto& [poster, rarity] :
         {std::pair{"Poster_3", 3}, std::pair{"Poster_1", 1}, std::pair{"Poster_2", 2}}) {
        SCOPED_TRACE(poster);
        tile->PopulateSuperstar(poster);
        // Leaves a frame for anything the fill destroyed to disappear, so that a destroyed
        // template would be noticed.
        Frames(1);
        EXPECT_TRUE(tile->RarityStar) << "the template outlives the fill";
        EXPECT_EQ(stars(), (std::pair{most, rarity}));
    }

    // Reuses a tile that has just shown a racer, so the group has to be hidden actively.
    tile->PopulateSuperstar("SoftCurrency");
    EXPECT_FALSE(tile->superstarGroup->activeSelf());
}

TEST_F(FeaturedPreview, AHubTileTurnsItsEventsPossibleRewardsThroughItsLootSlots) {
    // Four rewards for three slots, so one is always waiting outside and each turn brings in
    // something that is not on show.
    Reload(GachaWeightDataManager::Instance(), R"([
        {"GachaID": "W1", "ItemID": "SoftCurrency", "Amount": 5, "T1": 1},
        {"GachaID": "W2", "ItemID": "HardCurrency", "Amount": 2, "T1": 1},
        {"GachaID": "W3", "ItemID": "Gems", "Amount": 3, "T1": 1},
        {"GachaID": "W4", "ItemID": "SimTicket", "Amount": 4, "T1": 1}])");
    Reload(GachaEventDataManager::Instance(), kEvents);
    Push(GachaMainController::kShortName);
    // Far fewer frames than in the other tests, because the slots must be seen with their first
    // rewards, before the first one turns.
    Frames(2);
    auto* hub = dynamic_cast<GachaMainController*>(manager->TopScreen());
    ASSERT_NE(hub, nullptr);
    GachaTileScript* tile = hub->GetGachaTileScript("One", false);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->lootDisplayCycler);
    ASSERT_EQ(tile->lootDisplayRoots.size(), 3u);

    // What a slot shows: the item of the one item tile under it.
    const auto shown = [&](std::size_t slot) -> std::string {
        // A slot must hold exactly one tile. Any other number is given as text, so a turn that
        // left the old tile behind shows itself in the failure message.
        Engine::Transform* root = tile->lootDisplayRoots[slot]->transform();
        if (root->childCount() != 1) {
            return "<" + std::to_string(root->childCount()) + " tiles>";
        }
        auto* item = root->GetChild(0)->GetComponent<ItemTileScript>();
        return item && item->rewardEntry && item->rewardEntry->ItemRewarded
                   ? item->rewardEntry->ItemRewarded->GetItemID()
                   : "<empty>";
    };
    // The value for a slot without a canvas group lies outside the range of an alpha, so it can
    // never pass for the fully shown 1.
    const auto alpha = [&](std::size_t slot) {
        auto* group = tile->lootDisplayRoots[slot]->GetComponent<Engine::CanvasGroup>();
        return group ? group->alpha() : -1.0f;
    };
    EXPECT_EQ(shown(0), "SoftCurrency");
    EXPECT_EQ(shown(1), "HardCurrency");
    EXPECT_EQ(shown(2), "Gems");

    // The first slot fades out, takes the fourth reward, and fades back in; the others hold.
    ASSERT_TRUE(world.StepUntil([&] { return alpha(0) < 1.0f; }, 120));
    // The fade has begun and the old reward is still there: the change must not come before the
    // fade.
    EXPECT_EQ(shown(0), "SoftCurrency");
    ASSERT_TRUE(world.StepUntil([&] { return shown(0) == "SimTicket"; }, 60));
    // At the moment of the change the slot is more than half faded, so the switch from one reward
    // to the other is hardly seen.
    EXPECT_LT(alpha(0), 0.5f);
    ASSERT_TRUE(world.StepUntil([&] { return alpha(0) == 1.0f; }, 60));
    EXPECT_EQ(shown(1), "HardCurrency");
    EXPECT_EQ(shown(2), "Gems");
    // Then the second slot wraps round to the first reward.
    ASSERT_TRUE(world.StepUntil([&] { return shown(1) == "SoftCurrency"; }, 150));
    // The slots start with rewards 0, 1 and 2. Slot 0 then takes reward 3, and slot 1 takes the
    // one after it, 4 modulo 4 = 0, which is the first again. Slot 0 keeps its new reward through
    // this.
    EXPECT_EQ(shown(0), "SimTicket");
}

// The detail screen's star and tier ranges span the racers the box can give: their stars, and the
// tier icons of their tiers; one star count and one tier hide the dash and the top end, and a box
// without racers hides both ranges, its tier image still on the first tier's icon.
TEST_F(FeaturedPreview, TheRangesSpanTheBoxsRacersStarsAndTierIcons) {
    // The categories must be there before the characters that name them in their cat lists.
    Reload(CharacterCategoryDataManager::Instance(), R"([{"ID": "Tier_2", "LinkCategory": "Tier"},
        {"ID": "Tier_3", "LinkCategory": "Tier"}, {"ID": "Tier_4", "LinkCategory": "Tier"}])");
    Reload(CharacterDataManager::Instance(), R"([
        {"ID": "Character_1", "a0": "1", "b1": "400", "e8": "SSGroup_1", "cat": ["Tier_2"]},
        {"ID": "Character_2", "a0": "2", "b1": "500", "e8": "SSGroup_2", "cat": ["Tier_3"]},
        {"ID": "Character_3", "a0": "3", "b1": "600", "e8": "SSGroup_3", "cat": ["Tier_4"]}])");
    Reload(PosterDataManager::Instance(), R"([{"PosterID": "Poster_1", "WrestlerToUnlock": "Character_1"},
        {"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2"},
        {"PosterID": "Poster_3", "WrestlerToUnlock": "Character_3"}])");
    // Uses the holder that is already there, if there is one, since the screen asks for the shared
    // instance. The icons are put on that same object.
    SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance()
            ? SharedSpritesHolder::Instance()
            : Engine::GameObject::Create("Sprites")->AddComponent<SharedSpritesHolder>();
    // Emptied first so that the positions in the list are known, whatever the holder had before.
    sprites->TierIcons.clear();
    for (int i = 0; i < 5; ++i) {
        // Names count from 1 and positions from 0: Icon_Tier_1 sits at position 0, so Tier_2 is
        // expected at position 1 and Tier_4 at position 3.
        sprites->TierIcons.push_back(Engine::Sprite::Create("Icon_Tier_" + std::to_string(i + 1), {32, 32}));
    }
    // What one box should show. A top end of -1 means that there is none, and a lowest star count
    // is not checked when the whole range is hidden.
    struct Case {
        const char* weights;
        bool rarityShown;
        int minStars, maxStars;
        bool tierShown;
        int minIcon, maxIcon; // -1: the top end is hidden
    };
    // The first box lists rarity 3 before rarity 1 with a currency in between, so the range must
    // come from comparing the racers and not from their order: 1 to 3 stars and icons 1 to 3. The
    // second has a single racer, and so no top end. The third has none.
    const Case cases[] = {
        {R"([{"GachaID": "W", "ItemID": "Poster_3", "Amount": 1, "T1": 1},
             {"GachaID": "W", "ItemID": "SoftCurrency", "Amount": 1, "T1": 1},
             {"GachaID": "W", "ItemID": "Poster_1", "Amount": 1, "T1": 1}])",
         true, 1, 3, true, 1, 3},
        {R"([{"GachaID": "W", "ItemID": "Poster_2", "Amount": 1, "T1": 1}])", true, 2, -1, true, 2, -1},
        {R"([{"GachaID": "W", "ItemID": "SoftCurrency", "Amount": 1, "T1": 1}])", false, 0, -1, false, 0, -1},
    };
    // Counts the stars that are switched on. An entry without an object counts as not lit.
    const auto lit = [](const std::vector<Engine::Ref<Engine::GameObject>>& stars) {
        int n = 0;
        for (const auto& star : stars) {
            n += star && star->activeSelf();
        }
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weights);
        Reload(GachaWeightDataManager::Instance(), c.weights);
        Reload(GachaEventDataManager::Instance(), kEvents);
        GachaDetailController* screen = Open("One");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->RarityRangeRoot->activeSelf(), c.rarityShown);
        EXPECT_EQ(screen->TierRangeRoot->activeSelf(), c.tierShown);
        if (c.rarityShown) {
            EXPECT_EQ(lit(screen->RarityRangeMinStars), c.minStars);
        }
        if (c.rarityShown) {
            EXPECT_EQ(screen->RarityRangeMaxRoot->activeSelf(), c.maxStars > 0);
            EXPECT_EQ(screen->RarityRangeDash->activeSelf(), c.maxStars > 0);
        }
        if (c.maxStars > 0) {
            EXPECT_EQ(lit(screen->RarityRangeMaxStars), c.maxStars);
        }
        ASSERT_TRUE(screen->img_MinTier && screen->img_MaxTier);
        // Checked in all the cases, also when the range is hidden: without racers the image must
        // still have the icon at position 0.
        EXPECT_EQ(screen->img_MinTier->sprite(), sprites->TierIcons[std::size_t(c.minIcon)]);
        EXPECT_EQ(screen->TierRangeMaxRoot->activeSelf(), c.maxIcon >= 0);
        EXPECT_EQ(screen->TierRangeDash->activeSelf(), c.maxIcon >= 0);
        if (c.maxIcon >= 0) {
            EXPECT_EQ(screen->img_MaxTier->sprite(), sprites->TierIcons[std::size_t(c.maxIcon)]);
        }
        // Each case needs a screen opened on its own weights, so the old one goes first.
        Close();
    }
}

// A racer's tile in the embedded loot table shows its item tile larger and lower, its rarity stars
// kept small (the tile's own range line tells the stars); a currency's tile keeps its stars' rule.
TEST_F(FeaturedPreview, ARacersLootTileSuppressesItsItemTilesStars) {
    Reload(GachaWeightDataManager::Instance(),
           R"([{"GachaID": "W", "ItemID": "Poster_2", "Amount": 1, "T1": 1},
        {"GachaID": "W", "ItemID": "SoftCurrency", "Amount": 50, "T1": 1}])");
    // An event without featured posters, which makes the detail screen show its embedded loot
    // table.
    Reload(GachaEventDataManager::Instance(), R"([
        {"ID": "Plain", "Name": "Plain", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1"}])");
    GachaDetailController* screen = Open("Plain");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->lootTableScript);
    std::vector<GachaRewardTileScript*> tiles;
    Engine::Transform* grid = screen->lootTableScript->RewardGrid->transform();
    for (int i = 0; i < grid->childCount(); ++i) {
        // The grid also holds section headers. They have no reward tile script and are passed
        // over.
        if (auto* tile = grid->GetChild(i)->GetComponent<GachaRewardTileScript>()) {
            tiles.push_back(tile);
        }
    }
    ASSERT_EQ(tiles.size(), 2u);
    const auto itemTile = [](GachaRewardTileScript* tile) {
        // Gives null unless the spawn point holds exactly one child, so a doubled item tile fails
        // at the ASSERT that follows.
        Engine::Transform* spawn = tile->itemSpawn->transform();
        return spawn->childCount() == 1 ? spawn->GetChild(0)->GetComponent<ItemTileScript>() : nullptr;
    };
    ItemTileScript* racer = itemTile(tiles[0]);
    ItemTileScript* coins = itemTile(tiles[1]);
    ASSERT_TRUE(racer && coins);
    ASSERT_TRUE(tiles[0]->Data());
    // Makes sure the first tile is the racer's, because the checks that follow take the two tiles
    // by position.
    EXPECT_EQ(tiles[0]->Data()->type, GachaRewardType::Wrestler);
    EXPECT_TRUE(racer->suppressStars);
    EXPECT_FALSE(coins->suppressStars);
    EXPECT_EQ(racer->transform()->localScale().x, 1.2f);
    EXPECT_EQ(racer->transform()->localPosition().y, -15.0f);
    ASSERT_TRUE(racer->RarityStarGroup);
    // Suppressing the stars makes their group smaller and does not hide it, so it stays active.
    EXPECT_TRUE(racer->RarityStarGroup->activeSelf());
    EXPECT_NEAR(racer->RarityStarGroup->transform()->localScale().x, 0.6f, 1e-4f)
        << "the stars come in small";
}

// The flat picture of a racer: its backdrop and picture show, the picture cleared of what it
// showed before and loaded on demand with the racer's large portrait.
TEST_F(FeaturedPreview, ARacersFlatPictureShowsOverItsBackdropLoadedOnDemand) {
    struct Unload {
        ~Unload() { SkinVisualDataManager::Instance().Unload(); }
    } unload;
    // Only Bo gets a large portrait, while the open box features Ada. The picture must therefore
    // follow the racer passed in and not the featured one.
    Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_2", "a7": "bo_big"}])");
    Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_1", "a0": "Ada", "d4": "1"},
        {"ID": "SSGroup_2", "a0": "Bo", "d4": "1", "d1": "Look_2"}, {"ID": "SSGroup_3", "a0": "Cy", "d4": "1"}])");
    Reload(CharacterDataManager::Instance(), R"([
        {"ID": "Character_1", "a0": "1", "b1": "400", "e8": "SSGroup_1"},
        {"ID": "Character_2", "a0": "2", "b1": "500", "e8": "SSGroup_2"},
        {"ID": "Character_3", "a0": "3", "b1": "600", "e8": "SSGroup_3"}])");
    RecordingAssets assets;
    UIAssets::Install(&assets);
    GachaDetailController* screen = Open("One");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->Roster_2d_Character_Texture && screen->Roster_2d_Background_Texture);
    EXPECT_FALSE(screen->Roster_2d_Character_Texture->gameObject()->activeSelf());
    // Puts an older picture in place, so that the later check for null shows a real clearing. The
    // recorder never delivers anything, so nothing can fill the image again in between.
    screen->Roster_2d_Character_Texture->SetSprite(Engine::Sprite::Create("Earlier", {8, 8}));
    auto racer = CharacterItem::Create();
    racer->Populate(std::string("Character_2"), 0);
    // With no portrait to ask for, the comparison of the paths could pass without any load having
    // been requested.
    ASSERT_FALSE(racer->PortraitTextureBig().empty());
    screen->SpawnWrestler2dSprite(*racer);
    EXPECT_TRUE(screen->Roster_2d_Background_Texture->gameObject()->activeSelf());
    EXPECT_TRUE(screen->Roster_2d_Character_Texture->gameObject()->activeSelf());
    EXPECT_EQ(screen->Roster_2d_Character_Texture->sprite(), nullptr);
    EXPECT_EQ(assets.LastInto(screen->Roster_2d_Character_Texture.Get()), racer->PortraitTextureBig());
    // The recorder is a local of this test, so it is taken out before it goes.
    UIAssets::Install(nullptr);
}

// The fade eases out: past the linear line from the start, white throughout, and it ends exactly
// at the end alpha after 0.2 s.
TEST_F(FeaturedPreview, TheFadeEasesTheAlphaToItsEndInAFifthOfASecond) {
    GachaDetailController* screen = Open("One");
    ASSERT_NE(screen, nullptr);
    Engine::Image* image =
        Engine::GameObject::Create("Fading", screen->transform())->AddComponent<Engine::Image>();
    // A colour that is neither white nor at the starting alpha, so the fade has to set both itself
    // and cannot pass on what it found.
    image->SetColor(Engine::Color(0.2f, 0.4f, 0.6f, 0.3f));
    float elapsed = 0;
    // The routine runs up to its first wait inside this call, so the image has already moved one
    // frame along the fade when the call returns. That is why one frame is added to the elapsed
    // time before the loop.
    const Engine::RoutineHandle fade =
        screen->StartRoutine(screen->FadeOutCoroutine(Engine::Ref<Engine::Image>(image), 1.0f, 0.0f));
    elapsed += Engine::Time::deltaTime();
    bool sawMiddle = false;
    // The time limit is five times the length of the fade, so a fade that never ends leads to a
    // failed check and not to an endless loop.
    while (fade.IsRunning() && elapsed < 1.0f) {
        const float a = image->color().a;
        EXPECT_EQ(image->color().r, 1.0f);
        EXPECT_EQ(image->color().b, 1.0f);
        const float t = elapsed / 0.2f;
        // The factor is half of pi, so the sine goes from 0 to 1 as t does. Halfway, at t = 0.5,
        // the alpha is 1 - sin(pi / 4), about 0.29, where a straight line would be at 0.5.
        EXPECT_NEAR(a, 1.0f - std::sin(t * 1.57079632679f), 1e-4f) << elapsed;
        // Near both ends the curve and the straight line almost meet, so they are compared only in
        // the middle. The flag proves that the middle was really seen and not stepped over.
        if (t > 0.2f && t < 0.8f) {
            sawMiddle = true;
            EXPECT_LT(a, 1.0f - t) << "eased: ahead of the straight line";
        }
        Frames(1);
        elapsed += Engine::Time::deltaTime();
    }
    EXPECT_TRUE(sawMiddle);
    EXPECT_FALSE(fade.IsRunning());
    // Compared exactly: the end value has to be set as such, as a last step along the curve could
    // stop just short of it.
    EXPECT_EQ(image->color().a, 0.0f);
    // Three frames of slack, since the fade can only end on a frame and the loop counts in whole
    // frames.
    EXPECT_LE(elapsed, 0.2f + 3 * Engine::Time::deltaTime());
}

// Losing focus to a screen over it hides the featured racer's skin badge.
TEST_F(FeaturedPreview, TheSkinBadgeHidesWhenAScreenGoesOverTheDetails) {
    GachaDetailController* screen = Open("One");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->SkinIcon && screen->HideSkinIncludedTween);
    // This box holds no skin for the racer, so the badge is switched on and made opaque by hand to
    // have something that can be hidden.
    screen->SkinIcon->gameObject()->SetActive(true);
    auto* badge = screen->SkinIcon->gameObject()->GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(badge, nullptr);
    badge->SetAlpha(1);
    screen->OnClickInfoButton();
    Settle();
    Frames(30);
    // Makes sure that the info button did put a screen on top, as otherwise no focus was lost.
    ASSERT_NE(manager->TopScreen(), screen);
    EXPECT_EQ(badge->alpha(), 0.0f);
}

// A box without featured racers shows its illustration: the event's art, loaded on demand when it
// is no packed sprite.
TEST_F(FeaturedPreview, ABoxWithoutFeaturedRacersShowsItsIllustrationArt) {
    // The event names its art and features nobody, which sends the screen down its illustration
    // path.
    Reload(GachaEventDataManager::Instance(), R"([
        {"ID": "Plain", "Name": "Plain", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1",
         "DetailArt": "UI/Gacha/Art_Plain"}])");
    RecordingAssets assets;
    UIAssets::Install(&assets);
    GachaDetailController* screen = Open("Plain");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Illustration->activeSelf());
    EXPECT_TRUE(screen->NestedLootTableRoot->activeSelf());
    EXPECT_FALSE(screen->SSPreviewRootNode->activeSelf());
    ASSERT_TRUE(screen->IllustrationImage);
    EXPECT_EQ(assets.LastInto(screen->IllustrationImage.Get()), "UI/Gacha/Art_Plain");
    // Until the art has come the panel draws nothing, rather than a white block.
    EXPECT_FALSE(screen->IllustrationImage->enabled());
    // The recorder keeps the latest request only, so this relies on the illustration being the
    // last load the screen asked for.
    ASSERT_TRUE(assets.lastCallback);
    // Plays the part of the loader, which has answered nothing until now: the texture arrives and
    // the panel may draw.
    assets.lastCallback("UI/Gacha/Art_Plain", std::make_shared<Engine::Texture>(), {});
    EXPECT_TRUE(screen->IllustrationImage->enabled());
}

// Headers and tiles of the embedded loot table that hide off screen are bound to the table's scroll
// view, each build anew.
TEST_F(FeaturedPreview, TheEmbeddedTablesHidingHeadersAndTilesWatchItsScrollView) {
    Reload(GachaWeightDataManager::Instance(),
           R"([{"GachaID": "W", "ItemID": "Poster_2", "Amount": 1, "T1": 1},
        {"GachaID": "W", "ItemID": "HardCurrency", "Amount": 5, "T1": 1}])");
    Reload(GachaEventDataManager::Instance(), R"([
        {"ID": "Plain", "Name": "Plain", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1"}])");
    GachaDetailController* screen = Open("Plain");
    ASSERT_NE(screen, nullptr);
    GachaLootTableNestedScript& table = *screen->lootTableScript;
    // The header template and the named reward tile both carry the hiding component.
    auto* scroll = Engine::GameObject::Create("View", table.transform())->AddComponent<Engine::ScrollRect>();
    // The table was already built once when the screen opened. The new scroll view is set before
    // the next build, so each header and tile of that build has to take it up.
    table.scrollRect.Reset(scroll);
    table.Populate(*screen->GetSelectedGacha());
    int headers = 0, tiles = 0;
    Engine::Transform* grid = table.RewardGrid->transform();
    for (int i = 0; i < grid->childCount(); ++i) {
        Engine::GameObject* child = grid->GetChild(i)->gameObject();
        // Required of every child of the grid. Anything left over from the first build would still
        // be bound to something else and fail on the next line.
        auto* autoHide = child->GetComponent<ScrollerTileAutoHide>();
        ASSERT_NE(autoHide, nullptr) << child->name;
        EXPECT_EQ(autoHide->scrollRect.Get(), scroll) << child->name;
        (child->GetComponent<GachaRewardTileScript>() ? tiles : headers) += 1;
    }
    // Exactly one build's worth of tiles, although the table was filled twice: the second fill
    // replaces the first and does not add to it.
    EXPECT_EQ(tiles, 2);
    EXPECT_EQ(headers, 2) << "the racers' section and the gems' section";
}

// The embedded table opens a titled section wherever the tiles' kind changes; a box token stays in
// the section before it, and opens none when it comes first.
TEST_F(FeaturedPreview, TheEmbeddedTableTitlesEachSectionAndABoxTokenKeepsTheOneBeforeIt) {
    // Works on a copy of the shared currency list and puts the extra rows in the place of its last
    // bracket, so the usual currencies stay available.
    std::string currencies = MenusTest::kCurrencies;
    currencies.replace(currencies.rfind(']'), 1, R"(,
        {"CurrencyID": "Shard_1", "CurrencyCategory": "CharacterShard", "CurrencyName": "Ada Shard"},
        {"CurrencyID": "Token_1", "CurrencyCategory": "GachaToken"},
        {"CurrencyID": "Bag_1", "CurrencyCategory": "BagToken", "IconTexture": "UI/Icons/bag"}])");
    Reload(CurrencyDataManager::Instance(), currencies);
    // The box's items in the order of their weight rows, and the grid that should come of them.
    // The mark in front of a header keeps it from being taken for an item.
    struct Case {
        const char* name;
        std::vector<const char*> items;
        std::vector<std::string> grid; // "# header text" or the tile's item id, in order
    };
    // The first box lists its items almost in reverse, so the grid's order must come from the
    // table and not from the rows. Token_1 follows Shard_1 without a title of its own. In the
    // second box it comes first, and so stands above the first title.
    const Case cases[] = {
        {"every kind",
         {"HardCurrency", "Bag_1", "Token_1", "Shard_1", "Poster_2"},
         {"# Possible racers and skins", "Poster_2", "# Possible shards", "Shard_1", "Token_1",
          "# Possible grab bags", "Bag_1", "# Possible Gems", "HardCurrency"}},
        {"a token first", {"Bag_1", "Token_1"}, {"Token_1", "# Possible grab bags", "Bag_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string weights = "[";
        for (const char* item : c.items) {
            // The text starts out as the opening bracket alone, so a length above 1 means that a
            // row is already there and a comma is due.
            weights += std::string(weights.size() > 1 ? "," : "") + R"({"GachaID": "W", "ItemID": ")" + item +
                       R"(", "Amount": 1, "T1": 1})";
        }
        Reload(GachaWeightDataManager::Instance(), weights + "]");
        Reload(GachaEventDataManager::Instance(), R"([
            {"ID": "Plain", "Name": "Plain", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1"}])");
        GachaDetailController* screen = Open("Plain");
        ASSERT_NE(screen, nullptr);
        GachaLootTableNestedScript& table = *screen->lootTableScript;
        table.Populate(*screen->GetSelectedGacha());
        std::vector<std::string> grid;
        Engine::Transform* rewardGrid = table.RewardGrid->transform();
        for (int i = 0; i < rewardGrid->childCount(); ++i) {
            Engine::GameObject* child = rewardGrid->GetChild(i)->gameObject();
            if (auto* tile = child->GetComponent<GachaRewardTileScript>()) {
                // A tile without a reward is still listed, as a mark, so the comparison shows its
                // place and the test does not follow a null.
                grid.push_back(tile->Data() && tile->Data()->itemRewarded
                                   ? tile->Data()->itemRewarded->GetItemID()
                                   : "?");
            } else {
                auto* label =
                    child->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true); // hidden out of view
                grid.push_back("# " + (label ? label->text() : std::string("?")));
            }
        }
        // One comparison covers the titles, the items and their order, so a title that is absent
        // or repeated fails as well.
        EXPECT_EQ(grid, c.grid);
        Close();
    }
}

// A drop-rate row is named by the item itself: a poster by its own name, a look without its
// racer's; rows of one weight go by that name.
TEST_F(FeaturedPreview, DropRateRowsGoByTheItemsOwnNames) {
    // Covers the skin tables alone. The posters and currencies are loaded again by this test too,
    // but are not this guard's concern.
    struct Unload {
        ~Unload() {
            SkinDataManager::Instance().Unload();
            SkinVisualDataManager::Instance().Unload();
        }
    } unload;
    // Posters are given names unlike their racers', so a row named after the racer would be
    // noticed.
    Reload(PosterDataManager::Instance(), R"([
        {"PosterID": "Poster_1", "WrestlerToUnlock": "Character_1", "PosterName": "Yard Flyer"},
        {"PosterID": "Poster_2", "WrestlerToUnlock": "Character_2", "PosterName": "Amber Flyer"}])");
    Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_G", "a8": "Gold"}])");
    Reload(SkinDataManager::Instance(),
           R"([{"SkinID": "Skin_G", "SSGroupID": "SSGroup_1", "SkinVisualsID": "Look_G"}])");
    std::string currencies = MenusTest::kCurrencies;
    currencies.replace(currencies.rfind(']'), 1, R"(, {"CurrencyID": "Tool_1", "CurrencyName": "Hammer"}])");
    Reload(CurrencyDataManager::Instance(), currencies);
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    // Two pairs share a weight, 5 and 10. In both, the name that comes later in the alphabet is
    // listed first, so an order left as it was given would fail.
    for (auto [id, weight] : std::vector<std::pair<const char*, int>>{
             {"Tool_1", 10}, {"Poster_1", 5}, {"SoftCurrency", 20}, {"Skin_G", 10}, {"Poster_2", 5}}) {
        rewards.push_back(std::make_shared<RewardEntry>(id, 1, weight));
    }
    std::int64_t total = 0;
    std::vector<std::string> rows;
    for (const RewardWeightInfo& row : GachaProbabilityListController::BuildRows(rewards, total)) {
        // The ID goes in front of the name, so a right name on the wrong item is noticed too.
        rows.push_back(row.ID + " " + row.Name);
    }
    const std::string soft =
        "SoftCurrency " + OrvCore::OrvLocalization::Get(
                              CurrencyDataManager::Instance().GetData("SoftCurrency")->CurrencyName());
    // Within weight 5 Amber comes before Yard, and within weight 10 Gold before Hammer. The
    // posters stand ahead of the currency although its weight of 20 is higher.
    EXPECT_EQ(rows, (std::vector<std::string>{"Poster_2 Amber Flyer", "Poster_1 Yard Flyer", soft,
                                              "Skin_G Gold", "Tool_1 Hammer"}));

    GachaProbabilityListController::ShowGachaProbabilityListPopup(rewards);
    Settle();
    Frames(30);
    auto* popup = dynamic_cast<GachaProbabilityListController*>(manager->TopScreen());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Rows().size(), 5u);
    // The popup must keep the order of BuildRows, so its first row is Poster_2 and its fourth is
    // the skin. For the poster only the end of the text is compared, and for the skin all of it.
    EXPECT_TRUE(popup->Rows()[0]->DescriptionText->text().ends_with("Amber Flyer"));
    EXPECT_EQ(popup->Rows()[3]->DescriptionText->text(), "Gold");
    Close();
}

// The loot table popup names its box in capitals over the box's own description; one back tap
// closes it, a second in the meantime closes nothing more; a tile that showed a racer and now shows a
// currency leads to no poster.
TEST_F(FeaturedPreview, TheLootTablePopupClosesOnceAndARecycledTileLeadsToNoPoster) {
    Reload(GachaWeightDataManager::Instance(),
           R"([{"GachaID": "W", "ItemID": "Poster_2", "Amount": 1, "T1": 1},
        {"GachaID": "W", "ItemID": "HardCurrency", "Amount": 5, "T1": 1}])");
    Reload(GachaEventDataManager::Instance(), R"([
        {"ID": "Plain", "Name": "Plain box", "LootTableDescription": "Everything it holds", "Currency": "SoftCurrency",
         "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1"}])");
    GachaDetailController* screen = Open("Plain");
    ASSERT_NE(screen, nullptr);
    screen->OnClickInfoButton();
    Settle();
    Frames(30);
    auto* popup = dynamic_cast<GachaLootTableController*>(manager->TopScreen());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->titleString, "PLAIN BOX");
    EXPECT_EQ(popup->subtitle->text(), "Everything it holds");

    // Comes before the hook is saved and replaced. Installed later, the real hooks could overwrite
    // the counter, and there would be no real one to put back.
    LootFeatureHooks::EnsureInstalled();
    int pushed = 0;
    auto saved = LootFeatureHooks::pushPosterScreen;
    // The counter lives on the test's stack and is captured by reference, so this hook must not
    // outlast the test.
    LootFeatureHooks::pushPosterScreen = [&](std::shared_ptr<UIScreen::ScreenInfo>, const std::string&) {
        ++pushed;
    };
    // Puts the real hook back on every way out. It is declared after the counter and so destroyed
    // before it.
    struct Restore {
        decltype(saved) value;
        ~Restore() { LootFeatureHooks::pushPosterScreen = value; }
    } restore{saved};
    // Any reward tile in the popup will do, as the test fills it by hand with one reward after the
    // other.
    auto* cell = popup->gameObject()->GetComponentInChildren<GachaRewardTileScript>(true);
    ASSERT_NE(cell, nullptr);
    const auto tiles = GachaLootTables::BuildTiles(*screen->GetSelectedGacha(), GachaLootTableKind::Popup);
    ASSERT_EQ(tiles.size(), 2u);
    // The two steps that follow take the racer from the first place and the gems from the second,
    // so that order is made sure of here.
    ASSERT_EQ(tiles[0]->type, GachaRewardType::Wrestler);
    cell->Populate(*tiles[0]);
    cell->OnClickGachaPoster();
    EXPECT_EQ(pushed, 1) << "a racer's tile leads to its poster";
    // The same cell filled again, as happens when tiles are recycled: the racer's poster must be
    // forgotten with it.
    cell->Populate(*tiles[1]);
    cell->OnClickGachaPoster();
    EXPECT_EQ(pushed, 1) << "the same cell showing gems leads nowhere";

    // Emptied so that only the pops caused by the two taps are counted.
    journey.clear();
    // The second tap comes in the same frame, while the popup is still on top. If it also counted,
    // the detail screen underneath would be closed as well.
    popup->OnClickBack();
    popup->OnClickBack();
    Settle();
    Frames(30);
    EXPECT_EQ(manager->TopScreen(), screen);
    EXPECT_EQ(std::count_if(journey.begin(), journey.end(),
                            [](const std::string& line) { return line.starts_with("screen pop "); }),
              1);
    // Leaves the detail screen itself, which the two taps had to leave open.
    Close();
}

// The embedded table makes its tiles from the reward tile registered by name, so a re-pointed name
// changes every tile it builds.
TEST_F(FeaturedPreview, TheEmbeddedTablesTilesAreCopiesOfTheNamedRewardTile) {
    const char* kPath = "Tests/MarkedRewardTile";
    // Another test in the same run may already have registered it, and the template does not
    // differ from one time to the next.
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, [] {
            Engine::GameObject* tile = Engine::GameObject::Create("MarkedRewardTile");
            auto* script = tile->AddComponent<GachaRewardTileScript>();
            // The item tile is put under this spawn point, so the bare tile needs one even though
            // it has nothing else.
            script->itemSpawn.Reset(Engine::GameObject::Create("ItemSpawn", tile->transform()));
            return tile;
        });
    }
    // Read with at(), which fails loudly for a name that is not registered, where the brackets
    // would quietly add an empty entry.
    const std::string registered = UIPrefabs::Paths.at(GachaRewardTileScript::kPrefabName);
    UIPrefabs::Paths[GachaRewardTileScript::kPrefabName] = kPath;
    // The map of paths is shared by all screens, so the old path has to come back even when an
    // ASSERT ends the test early.
    struct Restore {
        std::string path;
        ~Restore() { UIPrefabs::Paths[GachaRewardTileScript::kPrefabName] = path; }
    } restore{registered};
    Reload(GachaWeightDataManager::Instance(),
           R"([{"GachaID": "W", "ItemID": "Poster_2", "Amount": 1, "T1": 1},
        {"GachaID": "W", "ItemID": "HardCurrency", "Amount": 5, "T1": 1}])");
    Reload(GachaEventDataManager::Instance(), R"([
        {"ID": "Plain", "Name": "Plain", "Currency": "SoftCurrency", "Cost": 1, "GachaPullOption_1": 1, "WeightsTable": "T1"}])");
    GachaDetailController* screen = Open("Plain");
    ASSERT_NE(screen, nullptr);
    Engine::Transform* grid = screen->lootTableScript->RewardGrid->transform();
    std::vector<std::string> tiles;
    for (int i = 0; i < grid->childCount(); ++i) {
        Engine::GameObject* child = grid->GetChild(i)->gameObject();
        if (auto* tile = child->GetComponent<GachaRewardTileScript>()) {
            // Looks for the name inside the child's name, as a copy need not be called exactly
            // like its template. The marked name can only come from the path set above.
            EXPECT_NE(child->name.find("MarkedRewardTile"), std::string::npos) << child->name;
            // The copies must be switched on by the time they are in the grid.
            EXPECT_TRUE(child->activeSelf());
            ASSERT_TRUE(tile->Data());
            tiles.push_back(tile->Data()->itemRewarded->GetItemID());
        }
    }
    // Both kinds of reward went through the named tile, and each still carries its own item.
    EXPECT_EQ(tiles, (std::vector<std::string>{"Poster_2", "HardCurrency"}));
}

} // namespace
