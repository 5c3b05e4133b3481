#include "campaign/screens/ModeSelectPVELayout.h"

#include <string>

#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tiles/AwardTokenTile.h"
#include "campaign/tiles/PVEChapterTileScript.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "navigation/HomeHooks.h"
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
    Engine::Methods::Register<PVEEventTileScript>("OnClickDifficultyToggle",
                                                  &PVEEventTileScript::OnClickDifficultyToggle);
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
    screen->unlockCupTween.Reset(Fade(locked, root->transform(), "Unlock", false, 0.5f, true));

    Engine::GameObject* done = Box("Completed", art->transform(), {320, 150}, {120, 80});
    Label(done, "*", 60);
    done->SetActive(false);
    screen->completedMark.Reset(done);

    // The league's award tokens, in a row under its art, and the token they are copied from.
    screen->awardTokenParent.Reset(Box("AwardTokens", content->transform(), {0, 20}, {800, 80})->transform());
    auto* tokenRow = screen->awardTokenParent->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    tokenRow->SetSpacing(20);
    tokenRow->SetChildControlWidth(false);
    tokenRow->SetChildControlHeight(false);
    tokenRow->SetChildForceExpandWidth(false);
    tokenRow->SetChildForceExpandHeight(false);
    tokenRow->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    Engine::GameObject* token = Box("AwardToken", root->transform(), {0, 0}, {160, 80});
    token->SetActive(false);
    auto* tokenTile = token->AddComponent<AwardTokenTile>();
    tokenTile->TileBackground.Reset(Paint(token, Engine::Color(0.15f, 0.22f, 0.3f)));
    tokenTile->AwardIcon.Reset(ArtImage("Icon", token->transform(), {-45, 0}, {60, 60}));
    tokenTile->AmountText.Reset(BlankText("Amount", token->transform(), {30, 0}, {90, 60}, 28));
    // The check at the tile's top right corner, clear of the amount.
    Engine::GameObject* check = Box("Collected", token->transform(), {66, 28}, {24, 24});
    tokenTile->CollectedIcon.Reset(Paint(check, Engine::Color(0.3f, 0.85f, 0.35f), "Check"));
    check->SetActive(false);
    tokenTile->CollectTween.Reset(Fade(check, token->transform(), "Collect", true, 0.3f, false));
    screen->awardTokenTemplate.Reset(tokenTile);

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

    // The limited-time list under the carousel, above the chat strip, with the template its league
    // tiles are copied from.
    // It stands left of the side bar's links, drawn smaller to fit beside them.
    Engine::GameObject* list = Box("LimitedTime", root->transform(), {-110, -455}, {1000, 300});
    list->transform()->SetLocalScale({0.78f, 0.78f, 1.0f});
    // The tiles show through a window that ends just above the chat strip; the ones that grow
    // past it are dragged up into view. Its pivot stays where the list's centre is, which the
    // focus on a tile scrolls from, and the window reaches up to the race tiles, so that a tile
    // scrolled into focus shows its timer and its switch whole.
    Engine::GameObject* window = Box("Window", list->transform(), {0, 0}, {1000, 490});
    window->GetComponent<Engine::RectTransform>()->SetPivot({0.5f, 0.42f});
    window->AddComponent<Engine::RectMask2D>();
    ModeSelectPVELayout::BuildLeagueList(*screen, window->transform(), root->transform());
    // Here the tiles stack from the top, so a growing league tile pushes the ones below it down.
    // The strip they stand on reaches well past the window's bottom, so that what passes it is
    // scrolled out of view; its middle stays the list's (the focus scrolls by it), and its upper
    // part is left empty so the first tile starts where the list does.
    auto* strip = dynamic_cast<Engine::RectTransform*>(screen->scrollContent.Get());
    strip->SetSizeDelta({1000, 900});
    auto* stack = strip->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    stack->SetPadding({0, 0, 300, 0});
    stack->SetSpacing(10);
    stack->SetChildControlWidth(false);
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandWidth(false);
    stack->SetChildForceExpandHeight(false);
    stack->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    auto* drag = window->AddComponent<Engine::ScrollRect>();
    drag->SetViewport(window->GetComponent<Engine::RectTransform>());
    drag->SetContent(strip);
    drag->horizontal = false;
    drag->movementType = Engine::ScrollRect::MovementType::Unrestricted;

    // The campaign's side bar: the links scheduled for the map, three places rotating.
    HomeHooks::AddMapSidebar(Box("Sidebar", root->transform(), {420, -390}, {220, 100}));

    screen->IntroTween.Reset(Fade(content, root->transform(), "Intro", true, 0.2f, false));
    screen->IntroTween->ResetOnPlay = true;
    return root;
}

// Holds a part of a league tile at a fixed distance below the tile's top edge: the tile grows
// downwards as it opens, and its header must stay inside it, under the tile above.
Engine::GameObject* FromTop(Engine::GameObject* part, Engine::Vector2 offset) {
    auto* rt = part->GetComponent<Engine::RectTransform>();
    rt->SetAnchorMin({0.5f, 1.0f});
    rt->SetAnchorMax({0.5f, 1.0f});
    rt->SetAnchoredPosition(offset);
    return part;
}

} // namespace

namespace ModeSelectPVELayout {

void BuildLeagueList(LimitedTimeLeagueList& owner, Engine::Transform* list, Engine::Transform* templateParent) {
    owner.scrollContent.Reset(Box("Content", list, {0, 0}, {1000, 300})->transform());
    Engine::GameObject* tileObject = Box("LeagueTile", templateParent, {0, 0}, {1000, 140});
    tileObject->SetActive(false);
    auto* layout = tileObject->AddComponent<Engine::LayoutElement>();
    layout->SetMinHeight(140);
    auto* tile = tileObject->AddComponent<PVEEventTileScript>();
    tile->mainLayoutElement.Reset(layout);
    tile->startHeight = 140;
    tile->minHeight = 140;
    // From the top: the header (countdown, Normal/Hard switch, hard badge), then the tap area with
    // the name and the progress, then the chapters.
    Engine::Button* tap = MakeButton("Tap", tileObject->transform(), {0, 30}, {1000, 80}, "");
    FromTop(tap->gameObject(), {0, -90});
    tap->onClick.AddPersistentListener(tile, "OnClickTile");
    tile->eventNameText.Reset(Label(Box("Name", tap->transform(), {-100, 10}, {600, 50}), "", 40));
    tile->eventDescText.Reset(BlankText("Description", tap->transform(), {-100, -25}, {600, 30}, 22));
    tile->progressText.Reset(
        Label(FromTop(Box("Progress", tileObject->transform(), {0, 0}, {180, 60}), {400, -90}), "", 32));
    tile->progressGroup.Reset(tile->progressText->gameObject());
    Engine::GameObject* fresh = FromTop(Box("New", tileObject->transform(), {0, 0}, {180, 60}), {400, -90});
    KeyLabel(fresh, "!!NEW", 32);
    fresh->SetActive(false);
    tile->newBadgeObj.Reset(fresh);
    // The countdown of an event league.
    Engine::GameObject* timer =
        FromTop(Box("Timer", tileObject->transform(), {0, 0}, {240, 40}), {-380, -27});
    tile->timerText.Reset(BlankText("TimeLeft", timer->transform(), {0, 0}, {240, 40}, 26));
    tile->timerGroup.Reset(timer);
    timer->SetActive(false);
    // The Normal/Hard switch and the badge of a book played on hard.
    Engine::Button* hard = KeyButton("HardMode", tileObject->transform(), {0, 0}, {180, 44}, "!!MODE_HARD",
                                     tile, "OnClickDifficultyToggle");
    FromTop(hard->gameObject(), {250, -27});
    tile->hardModeButton.Reset(hard->gameObject());
    hard->gameObject()->SetActive(false);
    tile->HardModeButtonSelectTween.Reset(Fade(hard->gameObject(), tileObject->transform(), "HardSelect", true, 0.1f, false));
    Engine::GameObject* badge =
        FromTop(Box("HardBadge", tileObject->transform(), {0, 0}, {120, 40}), {430, -27});
    Paint(badge, Engine::Color(0.75f, 0.2f, 0.15f));
    KeyLabel(badge, "!!MODE_HARD", 24);
    badge->SetActive(false);
    tile->hardModeBadge.Reset(badge);
    tile->chapterGroup.Reset(
        FromTop(Box("Chapters", tileObject->transform(), {0, 0}, {1000, 60}), {0, -170})->transform());

    // One chapter: the race it opens, with its best time, stars, prize and rival.
    // Copied into the chapter group, at its place.
    Engine::GameObject* chapterObject = Box("Chapter", tileObject->transform(), {0, 0}, {1000, 60});
    chapterObject->SetActive(false);
    chapterObject->AddComponent<Engine::LayoutElement>()->SetMinHeight(60);
    auto* chapter = chapterObject->AddComponent<PVEChapterTileScript>();
    Engine::TextLabel* chapterName = nullptr;
    Engine::Button* enter = MakeButton("Enter", chapterObject->transform(), {-300, 0}, {360, 60}, "", &chapterName);
    enter->onClick.AddPersistentListener(chapter, "OnClickTile");
    chapter->chapterNameText.Reset(chapterName);
    chapter->unlockedGroupObj.Reset(enter->gameObject());
    Engine::GameObject* locked = Box("Locked", chapterObject->transform(), {-300, 0}, {360, 60});
    Paint(locked, Engine::Color(0, 0, 0, 0.6f))->raycastTarget = false;
    KeyLabel(locked, "!!STILL_LOCKED", 26);
    locked->SetActive(false);
    chapter->lockedGroupObj.emplace_back(locked);
    chapter->bestTimeText.Reset(BlankText("BestTime", chapterObject->transform(), {20, 0}, {220, 60}, 24));
    Engine::GameObject* stars = Box("Stars", chapterObject->transform(), {190, 0}, {120, 60});
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* star = Box("Star" + std::to_string(i + 1), stars->transform(), {-40.0f + 40.0f * float(i), 0}, {36, 36});
        Paint(star, Engine::Color(0.98f, 0.64f, 0.12f), "Star");
        chapter->ratingStars.emplace_back(star);
    }
    chapter->ratingStarsParent.Reset(stars);
    chapter->rewardTileParent.Reset(Box("Reward", chapterObject->transform(), {320, 0}, {60, 60})->transform());
    chapter->oppPortrait.Reset(ArtImage("Rival", chapterObject->transform(), {430, 0}, {60, 60}));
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
