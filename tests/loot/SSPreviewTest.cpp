// The superstar preview's rows: the first dated set that is running (all its rows, their own
// dates unchecked), else the default set; the first-run rows while the tutorial is not done; a
// single featured poster with no automatic advance; the buttons wrapping round the list; a deep
// link without an event segment has no skin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "loot/gacha/SSPreviewController.h"
#include "loot/gacha/SSPreviewDataManager.h"
#include "navigation/DeepLinkHooks.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Writes preview rows as JSON, loads them into the shared data manager and checks what the preview
// controller makes of them. Load has to come before UpdatePreviewList, which builds the list that
// Shown reads and the buttons step through. Dates are written relative to the current server time,
// so a window that should be running is running whenever the tests are. The skin, star and
// portrait tests load no rows and build their objects directly.
std::string Date(Engine::DateTime when) {
    return when.ToString("MM/dd/yyyy HH:mm:ss");
}

class SSPreview : public ::testing::Test {
protected:
    // The data manager is shared by the whole process, so rows left in it would reach the next
    // test.
    void TearDown() override { SSPreviewDataManager::Instance().Unload(); }

    // Takes one or more row texts joined by commas and adds the array brackets. Unloading first
    // makes a second load within a test replace the rows, which the table test relies on.
    void Load(const std::string& rows) {
        SSPreviewDataManager::Instance().Unload();
        SSPreviewDataManager::Instance().Load("[" + rows + "]");
    }
    // Equal hours, as in the defaults, leave both dates out. Row("A1", "A", -1, 1) gives a row of
    // group G_A1 that started an hour ago and ends in an hour.
    static std::string Row(const std::string& id, const std::string& set, int fromHours = 0, int toHours = 0) {
        std::string row = R"({"ID": ")" + id + R"(", "WrestlerGroupID": "G_)" + id + R"(", "SetID": ")" + set + "\"";
        if (fromHours != toHours) {
            // One reading of the clock serves both ends, so the window is exactly as long as
            // asked.
            const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
            row += R"(, "StartTime": ")" + Date(now.AddHours(fromHours)) + R"(", "EndTime": ")" +
                   Date(now.AddHours(toHours)) + "\"";
        }
        return row + "}";
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> ids;
        for (int i = 0; i < preview->preview_list.Count(); ++i) {
            ids.push_back(preview->preview_list.Get(i)->ID());
        }
        return ids;
    }

    // Members are built in the order they are declared, so the world stands before the initialiser
    // below creates an object.
    Engine::Testing::World world;
    SSPreviewController* preview = Engine::GameObject::Create("Preview")->AddComponent<SSPreviewController>();
};

TEST_F(SSPreview, TheFirstRunningSetShowsWholeElseTheDefaultSet) {
    struct Case {
        const char* name;
        std::string rows;
        std::vector<std::string> shown;
    };
    // In the first case A and B both run, and A wins because its row comes earlier; A2 comes along
    // though its window closed three hours ago. In the second A starts only in an hour, so B is
    // taken. In the third A is over and N1, having no dates, does not count as running, which
    // leaves D1 and D2.
    const Case cases[] = {
        {"the first running set, with its row whose own window ended",
         Row("D1", "DefaultSet") + "," + Row("A1", "A", -1, 1) + "," + Row("B1", "B", -1, 1) + "," +
             Row("A2", "A", -5, -3),
         {"A1", "A2"}},
        {"a set that has not started yet is passed over",
         Row("D1", "DefaultSet") + "," + Row("A1", "A", 1, 3) + "," + Row("B1", "B", -1, 1), {"B1"}},
        {"no running set: the default rows in file order",
         Row("D1", "DefaultSet") + "," + Row("A1", "A", -5, -3) + "," + Row("D2", "DefaultSet") + "," +
             Row("N1", "Nodates"),
         {"D1", "D2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same controller serves every case, so the whole-list comparison also shows that an
        // update replaces the earlier list.
        Load(c.rows);
        preview->UpdatePreviewList();
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(SSPreview, TheFirstRunRowsShowWhileTheTutorialIsNotDone) {
    Load(Row("D1", "DefaultSet"));
    for (const char* group : {"G1", "G2", "G3"}) {
        auto row = std::make_shared<SSPreviewData>();
        // This sets the row's own ID, which Shown reads back as CustomG1, and not the set it
        // belongs to. These rows skip the data manager and go straight into the tutorial list.
        row->OrvCore::LoadableData::SetID(std::string("Custom") + group);
        row->WrestlerGroupID = group;
        preview->tut_preview_list.push_back(row);
    }
    preview->TutorialMode = true;
    preview->UpdatePreviewList();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"CustomG1", "CustomG2", "CustomG3"}));
    // The tutorial rows are still in their list here; only the flag decides that the loaded
    // default row shows instead.
    preview->TutorialMode = false;
    preview->UpdatePreviewList();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"D1"}));
}

TEST_F(SSPreview, TheButtonsWrapRoundTheList) {
    Load(Row("D1", "DefaultSet") + "," + Row("D2", "DefaultSet") + "," + Row("D3", "DefaultSet"));
    preview->UpdatePreviewList();
    // Starts from a known index. With three rows the clicks go from 0 back to 2, forward to 0 and
    // on to 1.
    preview->current_index = 0;
    preview->OnClickPreviousButton();
    EXPECT_EQ(preview->current_index, 2) << "previous from the first goes to the last";
    preview->OnClickNextButton();
    EXPECT_EQ(preview->current_index, 0);
    preview->OnClickNextButton();
    EXPECT_EQ(preview->current_index, 1);
    // Without a character row the model load stops with its warning and is no longer under way.
    world.Step(2);
    EXPECT_FALSE(preview->mPreviewModelInProcess);
}

// The jump button labels itself from the row, clicks, and follows the row's link with the shade.
TEST_F(SSPreview, TheJumpButtonClicksAndFollowsTheRowsLink) {
    // Written out in full because Row has no way to give a button text or a link.
    Load(R"({"ID": "D1", "WrestlerGroupID": "G", "SetID": "DefaultSet", "ButtonText": "!!BUTTON_FIND_IN_LOOT",
             "DeepLink": "gacha/Box"})");
    preview->UpdatePreviewList();
    // The label is attached after the list is built, so the text checked at the end is written by
    // the click.
    preview->ButtonLabel.Reset(Engine::GameObject::Create("Label")->AddComponent<Engine::Text>());
    // Installing comes first, so that Restore keeps the installed handler and the test's own is
    // put in after it.
    DeepLinkHooks::EnsureInstalled();
    // The destructor puts the handler back however the test ends. The replacement below refers to
    // the local links and must not outlive them.
    struct Restore {
        decltype(DeepLinkHooks::handleOnDeepLinkRequested) kept = DeepLinkHooks::handleOnDeepLinkRequested;
        ~Restore() { DeepLinkHooks::handleOnDeepLinkRequested = kept; }
    } restore;
    std::vector<std::string> links;
    DeepLinkHooks::handleOnDeepLinkRequested = [&](const std::string& link, bool shade) {
        // The shade flag becomes part of the text, so one comparison checks the link, the flag and
        // the number of calls. The row's gacha/Box arrives with the app's scheme in front.
        links.push_back(link + (shade ? " shaded" : ""));
    };
    // Clears clips heard earlier, so that the list checked below holds the click of this button
    // alone.
    OrvCore::OrvSoundPlayer::ResetCounts();
    preview->OnClickJump();
    EXPECT_EQ(links, std::vector<std::string>{"quillfen://gacha/Box shaded"});
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
    EXPECT_EQ(preview->ButtonLabel->text(), OrvCore::OrvLocalization::Get("!!BUTTON_FIND_IN_LOOT"));
}

TEST_F(SSPreview, ADeepLinkWithoutAnEventSegmentHasNoSkin) {
    // The links are empty, without a slash, with nothing after the slash, and with an event that
    // is not found. Each must give null.
    for (const char* link : {"", "gacha", "gacha/", "gacha/NoSuchEvent"}) {
        SCOPED_TRACE(link);
        SSPreviewData row;
        row.WrestlerGroupID = "G";
        row.DeeplinkUri = link;
        EXPECT_EQ(SSPreviewController::FindSkinInLoot(row), nullptr);
    }
}

// The favourite card shows the stars of a half-open range, each with the sprite when one is given.
TEST_F(SSPreview, TheFavouriteCardShowsTheStarsOfItsRange) {
    auto* card = Engine::GameObject::Create("Card")->AddComponent<SSFavoritePreview>();
    for (int i = 0; i < 5; ++i) {
        Engine::GameObject* star = Engine::GameObject::Create("Star" + std::to_string(i), card->transform());
        star->AddComponent<Engine::Image>();
        card->ss_stars.emplace_back(star);
    }
    auto gold = Engine::Sprite::Create("Star_Gold", {10, 10});
    struct Case {
        int start, end;
        bool sprite;
        std::string shown;
    };
    // The end is not included and the range is clipped to the five stars: 0 to 3 lights stars 0, 1
    // and 2, 3 to 9 lights 3 and 4, -1 to 1 lights only star 0, and 2 to 2 lights none.
    for (const Case& c : {Case{0, 3, true, "11100"}, Case{1, 2, false, "01000"}, Case{3, 9, true, "00011"},
                          Case{2, 2, true, "00000"}, Case{-1, 1, false, "10000"}}) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        card->ClearAllStars();
        // The stars are shared by all cases, so a gold sprite left from an earlier one would be
        // taken for this one's.
        for (const auto& star : card->ss_stars) {
            star->GetComponent<Engine::Image>()->SetSprite(nullptr);
        }
        card->DisplayStars(c.start, c.end, c.sprite ? gold : nullptr);
        std::string shown;
        for (std::size_t i = 0; i < card->ss_stars.size(); ++i) {
            Engine::GameObject* star = card->ss_stars[i].Get();
            shown += star->activeSelf() ? '1' : '0';
            const auto* sprite = star->GetComponent<Engine::Image>()->sprite().get();
            // A sprite belongs only on a lit star, and only when one was given. In the case 1 to 2
            // star 1 is lit but keeps no sprite.
            EXPECT_EQ(sprite != nullptr, c.sprite && star->activeSelf()) << i;
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// The flat portrait in place of the model: the stand's picture, camera and group go, the portrait
// shows, and the automatic advance is armed as after an entrance.
TEST_F(SSPreview, TheFlatPortraitReplacesTheStand) {
    Engine::GameObject* stand = Engine::GameObject::Create("Stand");
    SSPreviewPanel& panel = preview->current_panel;
    panel.texture_object.Reset(Engine::GameObject::Create("Texture", stand->transform()));
    panel.panel_camera.Reset(Engine::GameObject::Create("Camera", stand->transform()));
    panel.actor_group.Reset(Engine::GameObject::Create("Group", stand->transform()));
    panel.spawn_point.Reset(Engine::GameObject::Create("Spawn", stand->transform()));
    Engine::GameObject* portrait = Engine::GameObject::Create("Portrait", stand->transform());
    // Starts hidden, so that finding it active later shows that the call turned it on.
    portrait->SetActive(false);
    panel.character_texture.Reset(portrait->AddComponent<Engine::Image>());
    // Copies taken before the call still follow the objects themselves, so they read false only if
    // the objects are gone, not merely because the panel dropped its own references.
    const Engine::Ref<Engine::GameObject> texture = panel.texture_object, camera = panel.panel_camera;
    preview->ProcessPreview2dPortrait();
    // Gives any removal asked for during the call a frame to take effect before the references are
    // checked.
    world.Step(1);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(camera);
    // The spawn point hangs from the stand and not from the group, so removing the group alone
    // would not clear this reference.
    EXPECT_FALSE(panel.spawn_point) << "no stand left to place a model on";
    EXPECT_TRUE(portrait->activeSelf());
    EXPECT_TRUE(preview->mTimerFlag) << "without an enter tween the advance is armed at once";
}

} // namespace
