#include "campaign/screens/ModeSelectPVELayout.h"

#include <string>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tiles/PVEChapterTileScript.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/sidebar/SidebarLinksColumn.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

using namespace ScreenLayout;

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<ModeSelectPVEController>("OnClickLeft", &ModeSelectPVEController::OnClickLeft);
    Engine::Methods::Register<ModeSelectPVEController>("OnClickRight",
                                                       &ModeSelectPVEController::OnClickRight);
    // The league list's taps: a league tile opens or closes, a chapter enters its race.
    Engine::Methods::Register<PVEEventTileScript>("OnClickTile", &PVEEventTileScript::OnClickTile);
    Engine::Methods::Register<PVEChapterTileScript>("OnClickTile", &PVEChapterTileScript::OnClickTile);
    return true;
}();

// Slots of a row of race tiles, centred under parent.
void Slots(Engine::Transform* parent, const std::string& name, int count, float y,
           std::vector<Engine::Ref<Engine::Transform>>& out) {
    const float spacing = 320;
    for (int i = 0; i < count; ++i) {
        const float x = (float(i) - float(count - 1) / 2) * spacing;
        out.emplace_back(Box(name + std::to_string(i), parent, {x, y}, {300, 160})->transform());
    }
}

Engine::GameObject* Build() {
    Engine::GameObject* root = ScreenRoot("ModeSelectPVE");
    Paint(Fill("Background", root->transform()), Engine::Color(0.07f, 0.12f, 0.12f));
    auto* screen = root->AddComponent<ModeSelectPVEController>();
    Engine::GameObject* content = Box("Carousel", root->transform(), {0, 60}, {1000, 1100});

    Engine::GameObject* art = Box("LeagueArt", content->transform(), {0, 260}, {800, 400});
    screen->leagueImage.Reset(Paint(art, Engine::Color::white()));
    screen->leagueTitle.Reset(Label(Box("LeagueName", content->transform(), {0, 520}, {800, 90}), "", 52));

    Engine::GameObject* locked = Box("Locked", art->transform(), {0, 0}, {800, 400});
    Paint(locked, Engine::Color(0, 0, 0, 0.6f))->raycastTarget = false;
    screen->rosterText.Reset(Label(Box("RosterCount", locked->transform(), {0, 0}, {400, 90}), "", 48));
    locked->SetActive(false);
    screen->lockedOverlay.Reset(locked);
    screen->unlockAnimation.Reset(Fade(locked, root->transform(), "Unlock", false, 0.5f, true));

    Engine::GameObject* done = Box("Completed", art->transform(), {320, 150}, {120, 80});
    Label(done, "*", 60);
    done->SetActive(false);
    screen->completedMark.Reset(done);

    Engine::Button* left = MakeButton("Left", content->transform(), {-450, 260}, {90, 160}, "<");
    left->onClick.AddPersistentListener(screen, "OnClickLeft");
    screen->leftArrow.Reset(left->gameObject());
    Engine::Button* right = MakeButton("Right", content->transform(), {450, 260}, {90, 160}, ">");
    right->onClick.AddPersistentListener(screen, "OnClickRight");
    screen->rightArrow.Reset(right->gameObject());

    Engine::GameObject* general = Box("Tiles", content->transform(), {0, -200}, {1000, 400});
    Engine::GameObject* pair = Box("TwoTiles", content->transform(), {0, -200}, {1000, 400});
    Slots(general->transform(), "Slot", 3, 0, screen->raceTileParents);
    Slots(pair->transform(), "PairSlot", 2, 0, screen->raceTileParents2Tile);
    screen->generalDecorations.emplace_back(general);
    screen->twoQuestDecorations.emplace_back(pair);
    pair->SetActive(false);

    // The limited-time list under the carousel, with the template its league tiles are copied from.
    Engine::GameObject* list = Box("LimitedTime", root->transform(), {0, -760}, {1000, 300});
    ModeSelectPVELayout::BuildLeagueList(*screen, list->transform(), root->transform());

    // The campaign's side bar: the links scheduled for the map, three places rotating.
    auto* sidebar = Box("Sidebar", root->transform(), {420, -390}, {220, 100})->AddComponent<SidebarLinksColumn>();
    sidebar->location = SidebarLinkLocation::Map;
    sidebar->type = SidebarLinkType::All;
    sidebar->maxVisible = 3;
    sidebar->spacing = 110;
    sidebar->sidebarSparkleDelay = 0.5f;

    screen->IntroTween.Reset(Fade(content, root->transform(), "Intro", true, 0.2f, false));
    screen->IntroTween->ResetOnPlay = true;
    return root;
}

} // namespace

namespace ModeSelectPVELayout {

void BuildLeagueList(LimitedTimeLeagueList& owner, Engine::Transform* list, Engine::Transform* templateParent) {
    owner.scrollContent.Reset(Box("Content", list, {0, 0}, {1000, 300})->transform());
    Engine::GameObject* tileObject = Box("LeagueTile", templateParent, {0, 0}, {1000, 140});
    tileObject->SetActive(false);
    auto* tile = tileObject->AddComponent<PVEEventTileScript>();
    Engine::Button* tap = MakeButton("Tap", tileObject->transform(), {0, 30}, {1000, 80}, "");
    tap->onClick.AddPersistentListener(tile, "OnClickTile");
    tile->eventNameText.Reset(Label(Box("Name", tap->transform(), {0, 0}, {700, 70}), "", 40));
    tile->progressText.Reset(Label(Box("Progress", tileObject->transform(), {400, 30}, {180, 60}), "", 32));
    tile->chapterGroup.Reset(Box("Chapters", tileObject->transform(), {0, -40}, {1000, 60})->transform());
    Engine::GameObject* chapterObject = Box("Chapter", tileObject->transform(), {0, -40}, {300, 60});
    chapterObject->SetActive(false);
    auto* chapter = chapterObject->AddComponent<PVEChapterTileScript>();
    Engine::TextLabel* chapterName = nullptr;
    MakeButton("Enter", chapterObject->transform(), {0, 0}, {300, 60}, "", &chapterName)
        ->onClick.AddPersistentListener(chapter, "OnClickTile");
    chapter->chapterNameText.Reset(chapterName);
    tile->chapterTemplate.Reset(chapter);
    owner.leagueTileTemplate.Reset(tile);
}

void RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, Build);
    }
    if (UIPrefabs::Paths.try_emplace(ModeSelectPVEController::kShortName, kPath).second) {
        UIPrefabs::Titles.try_emplace(ModeSelectPVEController::kShortName, "!!MODE_PVE");
    }
}

} // namespace ModeSelectPVELayout
