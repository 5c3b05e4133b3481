/*
 * Shows a superstar's moves as a scrolling list, on a full screen and in a tab, and builds the
 * templates for both. MoveListPage is the shared part: Populate turns the entries of
 * MoveLists::Build into records, each naming its cell template and carrying the callback that
 * fills the cell. Taps come back to the page, where mSelected lets one action through until the
 * next Populate. RegisterTemplates has to run before a list or screen asks for one of these
 * templates by name.
 */
#include "roster/moves/MoveListScreens.h"

#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvPrefabManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/RosterLayouts.h"
#include "roster/moves/MoveInfoTiles.h"
#include "roster/moves/MoveTileScript.h"
#include "roster/moves/RosterSuperstarMoveUpgradeController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Makes the handlers reachable by name. BuildScreen binds its back button to "OnClickBack", so the
// two strings have to agree.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<RosterSuperstarMoveController>("OnClickBack", &RosterSuperstarMoveController::OnClickBack);
    Register<RosterSuperstarMoveController>("OnMiniLockedTileClick",
                                            &RosterSuperstarMoveController::OnMiniLockedTileClick);
    Register<RosterSuperstarMoveController_TabScreen>(
        "OnMiniLockedTileClick", &RosterSuperstarMoveController_TabScreen::OnMiniLockedTileClick);
    return true;
}();

void SetLabel(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// The player's superstar of the same group from the saved roster; the one given when there is none.
std::shared_ptr<CharacterItem> Saved(const std::shared_ptr<CharacterItem>& character) {
    if (!character || !PlayerInfoScript::HasInstance()) {
        return character;
    }
    // An empty group id matches nothing, so characters without one are not mistaken for each
    // other. The result is the saved object itself, not a copy, so reads through it see later
    // changes to the saved roster.
    for (const auto& owned : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
        if (owned && owned->SSGroupID == character->SSGroupID && !owned->SSGroupID.empty()) {
            return owned;
        }
    }
    return character;
}

} // namespace

std::string MoveListRecord::GetPrefabName() const {
    // The name leads to the template registered for it in RegisterTemplates: a header gets a view
    // with MoveInfoSectionScript and a move gets one with MoveInfoTileScript, which are the
    // scripts the populate callbacks look for.
    return std::holds_alternative<MoveTileSection>(entry) ? MoveTileSection::kCellTemplate
                                                           : MoveTileCell::kCellTemplate;
}

// ---- the shared list ----------------------------------------------------------------------------

void MoveListPage::Populate(bool listUpdate, bool keepPosition) {
    // Opens the page for taps again. OnClickMoveInfoTile and OnClickBack leave the flag set, so a
    // page that is not populated afterwards keeps ignoring both.
    mSelected = false;
    mMoveList.clear();
    if (!mWrestler) {
        return;
    }
    // The handler in each cell holds a plain pointer to this page, so the page has to stay in
    // place for as long as its cells can be tapped.
    auto* self = this;
    // A negative rarityToGet means the limit from MiscParams; 0 and above is used as given.
    auto entries = MoveLists::Build(mWrestler, rarityToGet >= 0 ? rarityToGet : MiscParams::AbilityRevealRarityMax(),
                                    [self](MoveTileCell& cell) { self->OnClickMoveInfoTile(cell); });
    for (auto& entry : entries) {
        const bool section = std::holds_alternative<MoveTileSection>(entry);
        auto record = std::make_shared<MoveListRecord>(std::move(entry));
        record->DataPopulateCallback =
            section ? &MoveListPage::PopulateMoveSection : &MoveListPage::PopulateMoveInfoTile;
        mMoveList.push_back(std::move(record));
    }
    if (!mScroller) {
        return;
    }
    // The records go over in the order of mMoveList, which lets RefreshUpdatedInformation use a
    // view's dataIndex as an index into mMoveList.
    ScrollerController::Records records(mMoveList.begin(), mMoveList.end());
    mScroller->SetData(std::move(records));
    // Without listUpdate the data is replaced but Reset is not called; OnFocus takes this path and
    // then refreshes the active cells itself.
    if (listUpdate) {
        mScroller->Reset(keepPosition);
    }
}

void MoveListPage::PopulateMoveInfoTile(ScrollerTileCellView* view, ScrollerDataBase* data,
                                        Engine::GameObject*) {
    const auto* row = dynamic_cast<MoveListRecord*>(data);
    const auto* cell = row ? std::get_if<MoveTileCell>(&row->entry) : nullptr;
    if (auto* tile = view && cell ? view->GetComponent<MoveInfoTileScript>() : nullptr) {
        tile->onLockedTileClick = &MoveListPage::OnMiniLockedTileClick;
        // The tile gets its own copy of the cell and fills itself on its next update. The flags
        // ask for the upgrade mark and for the whole row rather than the icon alone.
        tile->Populate(*cell, true, false);
    }
}

void MoveListPage::PopulateMoveSection(ScrollerTileCellView* view, ScrollerDataBase* data,
                                       Engine::GameObject*) {
    const auto* row = dynamic_cast<MoveListRecord*>(data);
    const auto* section = row ? std::get_if<MoveTileSection>(&row->entry) : nullptr;
    if (auto* header = view && section ? view->GetComponent<MoveInfoSectionScript>() : nullptr) {
        header->Populate(*section);
    }
}

void MoveListPage::RefreshUpdatedInformation() {
    if (!mScroller) {
        return;
    }
    for (Engine::GameObject* object : mScroller->GetActiveCells()) {
        auto* tile = object ? object->GetComponent<MoveInfoTileScript>() : nullptr;
        auto* view = object ? object->GetComponent<ScrollerTileCellView>() : nullptr;
        // Headers drop out here because they have no MoveInfoTileScript. The index test covers a
        // view whose index does not fit the rebuilt list, such as index 9 after the list shrank to
        // 8 records.
        if (!tile || !tile->GetAbility() || !view || view->dataIndex < 0 ||
            view->dataIndex >= int(mMoveList.size())) {
            continue;
        }
        const auto* cell = std::get_if<MoveTileCell>(&mMoveList[std::size_t(view->dataIndex)]->entry);
        if (!cell) {
            continue;
        }
        // Keeps the tile's cell and swaps in the ability from the current record. Populate marks
        // the tile as changed even when the ability is the same object, so a new level shows after
        // the next update.
        MoveTileCell refreshed = tile->Cell();
        refreshed.ability = cell->ability;
        tile->Populate(std::move(refreshed), true, false);
    }
}

bool MoveListPage::OnClickMoveInfoTile(const MoveTileCell& cell) {
    // Turns away locked moves and repeated taps: once a tap has set mSelected, another returns
    // false until Populate clears it, so a quick double tap queues the panel once.
    if (mSelected || !cell.unlocked) {
        return false;
    }
    mSelected = true;
    if (UIManager::HasInstance()) {
        // The panel keeps its own copy; the list's tap handler stays with the list.
        MoveTileCell handed = cell.ShallowCopy();
        handed.onClick = nullptr;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(RosterSuperstarMoveUpgradeController::infoMoveTile, std::move(handed));
        UIManager::Instance()->QueuePush(RosterSuperstarMoveUpgradeController::kShortName, std::move(info));
    }
    return true;
}

void MoveListPage::OnMiniLockedTileClick(MoveMiniTileScript* tile) {
    if (!tile) {
        return;
    }
    // MoveMiniTileScript::OnClick marks the tile as selected just before it calls this; clearing
    // the mark keeps the locked tile from staying highlighted.
    tile->SetSelectStatus(false);
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            OrvCore::OrvLocalization::Get("!!MOVE_LOCKED_TITLE"), tile->LockedDescription);
    }
}

// Leaves out the headers, so positions differ from those in mMoveList: with header, A, B, header,
// C, the cell C is at 2 here and at 4 there. The pointers lead into the records and should not be
// kept past the next Populate.
std::vector<const MoveTileCell*> MoveListPage::Cells() const {
    std::vector<const MoveTileCell*> cells;
    for (const auto& record : mMoveList) {
        if (const auto* cell = std::get_if<MoveTileCell>(&record->entry)) {
            cells.push_back(cell);
        }
    }
    return cells;
}

// ---- the moves screen ---------------------------------------------------------------------------

void RosterSuperstarMoveController::Setup() {
    // GenerateAsTab calls this each time it runs; the flag keeps a repeat from adding a second
    // card.
    if (setUp_) {
        return;
    }
    setUp_ = true;
    if (WrestlerTilePrefab && WrestlerTileRoot) {
        Engine::GameObject* fixed = OrvCore::OrvPrefabManager::FixPrefab(WrestlerTilePrefab.Get());
        Engine::GameObject* copy =
            Engine::Instantiate(fixed ? fixed : WrestlerTilePrefab.Get(), WrestlerTileRoot->transform());
        copy->SetActive(true);
        mWrestlerTile.Reset(copy->GetComponent<WrestlerTileScript>());
    }
}

void RosterSuperstarMoveController::ShowSuperstar() {
    if (mWrestlerTile) {
        mWrestlerTile->TileMode = WrestlerTileMode::MoveMain;
    }
    const SSGroupData* group = page.mWrestler && page.mWrestler->Form ? page.mWrestler->Form->SSGroup() : nullptr;
    SetLabel(mSSName, group ? OrvCore::OrvLocalization::Get(group->Name()) : std::string());
    SetLabel(mSSSubtitle, group ? OrvCore::OrvLocalization::Get(group->Title()) : std::string());
    if (mSSSubtitle && page.mWrestler) {
        mSSSubtitle->SetColor(page.mWrestler->GetClassColor());
    }
}

void RosterSuperstarMoveController::Populate(bool listUpdate) {
    // Without a superstar the page just drops its records, and the card is left as it is.
    if (!page.mWrestler) {
        page.Populate(listUpdate, false);
        return;
    }
    page.Populate(listUpdate, false);
    if (mWrestlerTile) {
        mWrestlerTile->Populate(page.mWrestler, false);
    }
}

Engine::Routine RosterSuperstarMoveController::PushRoutine(InfoPtr info) {
    // Read before info is moved into the base routine below. The header and list are filled ahead
    // of that await, so their data is in place when the base push begins.
    page.mWrestler = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoWrestler) : nullptr;
    ShowSuperstar();
    Populate(true);
    co_await UIScreen::PushRoutine(std::move(info));
}

void RosterSuperstarMoveController::GenerateAsTab(std::shared_ptr<CharacterItem> w) {
    // This way in does not go through PushRoutine, so it prepares the card, fills the page and
    // starts the intro tween itself.
    Setup();
    page.mWrestler = std::move(w);
    ShowSuperstar();
    Populate(true);
    if (IntroTween) {
        IntroTween->Play();
    }
}

void RosterSuperstarMoveController::OnFocus() {
    // Each step needs the one before: the saved superstar, then records built from it, then the
    // active tiles updated from those records. Populate also clears mSelected, so taps work again
    // once the screen has regained focus.
    page.mWrestler = Saved(page.mWrestler);
    Populate(false);
    RefreshUpdatedInformation();
    UIScreen::OnFocus();
}

void RosterSuperstarMoveController::OnClickBack() {
    // Shares mSelected with the move taps, and whichever comes first wins: a screen that is
    // closing opens no panel, and a second back tap is ignored.
    if (page.mSelected) {
        return;
    }
    page.mSelected = true;
    CloseScreen();
}

// ---- the list tab -------------------------------------------------------------------------------

void RosterSuperstarMoveController_TabScreen::Populate(UIScreen::InfoPtr info) {
    auto wrestler = info ? info->TryGet<std::shared_ptr<CharacterItem>>(INFO_WRESTLER) : nullptr;
    // Compared before wrestler is moved from. The test is on the object, not its group, so the
    // same superstar held in another object also counts as changed and resets the scroller.
    const bool changed = wrestler != page.mWrestler;
    page.mWrestler = std::move(wrestler);
    page.Populate(changed, true);
    page.RefreshUpdatedInformation();
}

// ---- templates ----------------------------------------------------------------------------------

namespace {

using namespace ScreenLayout;

const Engine::Color kPanel(0.1f, 0.12f, 0.2f, 0.85f);
constexpr float kCellHeight = 200;
constexpr float kSectionHeight = 70;

// Minimum and preferred height are equal, so a layout does not plan the row lower than the box it
// was built with.
void HeightOf(Engine::GameObject* go, float height) {
    auto* layout = go->AddComponent<Engine::LayoutElement>();
    layout->SetMinHeight(height);
    layout->SetPreferredHeight(height);
}

Engine::GameObject* BuildMoveTile() {
    Engine::GameObject* root = Box("MoveTile", nullptr, {0, 0}, {160, 160});
    Engine::Image* face = Paint(root, Engine::Color::white());
    auto* tile = root->AddComponent<MoveTileScript>();
    tile->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    // The small tile's part: a locked row's tap explains the lock through it.
    root->AddComponent<MoveMiniTileScript>();
    // The tile's face takes its move's colour.
    tile->MoveColorList.emplace_back(face);
    Engine::GameObject* level = Box("Level", root->transform(), {50, -55}, {60, 40});
    tile->MoveLevelObj.Reset(level);
    tile->MoveLevelText.Reset(Label(level, "", 26));
    Engine::GameObject* cost = Box("GemCost", root->transform(), {-50, -55}, {60, 40});
    tile->GemCostGroup.Reset(cost);
    tile->GemIconImageBG.Reset(
        Paint(Box("GemIconBG", cost->transform(), {-40, 0}, {40, 40}), Engine::Color::white()));
    tile->GemIconImage.Reset(
        Paint(Box("GemIcon", cost->transform(), {-40, 0}, {32, 32}), Engine::Color::white()));
    tile->GemCostText.Reset(Label(cost, "", 26));
    Engine::GameObject* locked = Box("Locked", root->transform(), {0, 0}, {160, 160});
    // The dark cover takes no raycasts, so a tap on a locked tile reaches what lies under it.
    Paint(locked, Engine::Color(0, 0, 0, 0.6f))->raycastTarget = false;
    locked->SetActive(false);
    tile->LockedGroup.Reset(locked);
    Engine::GameObject* upgrade = Box("UpgradeReady", root->transform(), {60, 60}, {40, 40});
    Paint(upgrade, Engine::Color(0.4f, 1, 0.5f));
    upgrade->SetActive(false);
    tile->UpgradeAvailableGroup.Reset(upgrade);
    Engine::GameObject* max = Box("MaxBanner", root->transform(), {0, 60}, {140, 36});
    Label(max, "MAX", 24);
    max->SetActive(false);
    tile->MaxLevelBannerObj.Reset(max);
    tile->LevelupVfxRoot.Reset(Box("LevelupVfxRoot", root->transform(), {0, 0}, {160, 160})->transform());
    Engine::GameObject* vfx = Box("LevelupVfx", root->transform(), {0, 0}, {160, 160});
    vfx->SetActive(false);
    tile->levelupVfxPrefab.Reset(vfx);
    // Left inactive as a template; CreateInnerTile switches on the copy it makes.
    root->SetActive(false);
    return root;
}

Engine::GameObject* BuildMoveCell() {
    Engine::GameObject* root = Box("MoveInfoTile", nullptr, {0, 0}, {1000, kCellHeight});
    root->AddComponent<ScrollerTileCellView>();
    HeightOf(root, kCellHeight);
    Paint(root, kPanel);
    auto* tile = root->AddComponent<MoveInfoTileScript>();
    tile->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    tile->MoveTileRoot.Reset(Box("MoveTileRoot", root->transform(), {-400, 0}, {160, 160}));
    tile->moveTilePrefab.Reset(BuildMoveTile());
    // The template hangs under the cell, so a copy of the cell brings its own along. Passing false
    // keeps its local placement instead of its world one.
    tile->moveTilePrefab->transform()->SetParent(root->transform(), false);
    tile->MoveName.Reset(Label(Box("MoveName", root->transform(), {90, 60}, {780, 56}), "", 34));
    tile->MoveDesc.Reset(Label(Box("MoveDesc", root->transform(), {90, -20}, {780, 90}), "", 26));
    // The bottom strip: the upgrade progress, then the cost with its gem.
    Engine::GameObject* progress = Box("UpgradeProgress", root->transform(), {-60, -83}, {480, 14});
    Engine::Image* fill = Paint(progress, Engine::Color(0.4f, 1, 0.5f));
    // The amount from ProgressFill shows only on an image of the filled type; here it grows
    // horizontally.
    fill->type = Engine::Image::Type::Filled;
    fill->fillMethod = Engine::Image::FillMethod::Horizontal;
    tile->UpgradeProgress.Reset(fill);
    Engine::GameObject* gem = Box("GemIcon", root->transform(), {300, -83}, {30, 30});
    tile->GemIcon.Reset(Paint(gem, Engine::Color::white()));
    // Boxes are placed by centre and size. At y -83 with height 32 this one covers -99 to -67,
    // which fits between the description, ending at -65, and the cell's lower edge at -100.
    Engine::GameObject* cost = Box("MoveCost", root->transform(), {380, -83}, {100, 32});
    tile->MoveCost.Reset(Label(cost, "", 26));
    // UpdateCost shows and hides these together, so a locked row loses the gem along with the
    // number.
    tile->MoveCostObjs = {Engine::Ref<Engine::GameObject>(gem), Engine::Ref<Engine::GameObject>(cost)};
    auto* button = root->AddComponent<Engine::Button>();
    button->onClick.AddPersistentListener(tile, "OnButtonClick");
    return root;
}

Engine::GameObject* BuildSectionCell() {
    Engine::GameObject* root = Box("MoveSection", nullptr, {0, 0}, {1000, kSectionHeight});
    root->AddComponent<ScrollerTileCellView>();
    HeightOf(root, kSectionHeight);
    // Sits on the same object as the view, because PopulateMoveSection looks for this script
    // through the view.
    auto* header = root->AddComponent<MoveInfoSectionScript>();
    header->sectionText.Reset(Label(Fill("Text", root->transform()), "", 36));
    return root;
}

MultiViewScrollerController* BuildList(Engine::Transform* parent, Engine::Vector2 center, Engine::Vector2 size) {
    Engine::GameObject* listObject = Box("MoveList", parent, center, size);
    listObject->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* list = listObject->AddComponent<Engine::ListView>();
    auto* scroller = listObject->AddComponent<MultiViewScrollerController>();
    scroller->myScroller.Reset(list);
    return scroller;
}

Engine::GameObject* BuildScreen() {
    using Screen = RosterSuperstarMoveController;
    Engine::GameObject* root = ScreenRoot("RosterMoveDefault", 5);
    Paint(Fill("Backdrop", root->transform()), Engine::Color(0.05f, 0.06f, 0.1f, 0.95f));
    auto* screen = root->AddComponent<Screen>();
    Engine::GameObject* header = Box("Header", root->transform(), {0, 800}, {1040, 200});
    Paint(header, kPanel);
    screen->mSSName.Reset(Label(Box("Name", header->transform(), {100, 40}, {760, 70}), "", 46));
    screen->mSSSubtitle.Reset(Label(Box("Subtitle", header->transform(), {100, -40}, {760, 56}), "", 32));
    screen->WrestlerTileRoot.Reset(Box("PortraitRoot", header->transform(), {-420, 0}, {170, 230}));
    Engine::GameObject* card = RosterLayouts::BuildCard();
    card->transform()->SetParent(root->transform(), false);
    card->SetActive(false);
    screen->WrestlerTilePrefab.Reset(card);
    Engine::Button* back = MakeButton("Back", root->transform(), {-440, -870}, {180, 100}, "<");
    back->onClick.AddPersistentListener(screen, "OnClickBack");
    screen->page.mScroller.Reset(BuildList(root->transform(), {0, -60}, {1040, 1560}));
    return root;
}

Engine::GameObject* BuildTab() {
    Engine::GameObject* root = Box("MoveListTab", nullptr, {0, 0}, {1040, 1200});
    auto* tab = root->AddComponent<RosterSuperstarMoveController_TabScreen>();
    // As the moves tab: the list scrolls, clipped, between the racer page's header card and the
    // racer's arrows over the tab bar, on a backdrop that hides the hub's panels behind it.
    Paint(Box("Backdrop", root->transform(), {0, 370}, {1040, 290}),
          Engine::Color{0.08f, 0.09f, 0.13f, 1.0f});
    // Uses the same rectangle as the backdrop, y from 225 to 515, so a change to one has to be
    // made to the other. Its height of 290 holds one full move row of 200 and part of another.
    MultiViewScrollerController* list = BuildList(root->transform(), {0, 370}, {1040, 290});
    list->gameObject()->AddComponent<Engine::RectMask2D>();
    tab->page.mScroller.Reset(list);
    return root;
}

void Register(const char* shortName, const std::string& path, Engine::GameObject* (*builder)()) {
    // Existing entries win: a template already present at the path stays, and try_emplace leaves a
    // short name that is already mapped. Calling this again with the same arguments therefore
    // changes nothing.
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, builder);
    }
    UIPrefabs::Paths.try_emplace(shortName, path);
}

} // namespace

namespace MoveListScreens {

void RegisterTemplates() {
    Register(MoveTileCell::kCellTemplate, "UI/FrontEnd/Roster/MoveInfoTile", &BuildMoveCell);
    // The move details panel makes its tile from the same template, by its resource path.
    if (!Engine::Resources::HasTemplate(
            RosterSuperstarMoveUpgradeController::DEFAULT_MOVE_TILE_PREFAB_NAME)) {
        // Adds the template alone, with no short name in UIPrefabs::Paths, because the panel does
        // not look it up by one.
        Engine::Resources::RegisterTemplate(
            RosterSuperstarMoveUpgradeController::DEFAULT_MOVE_TILE_PREFAB_NAME, &BuildMoveCell);
    }
    Register(MoveTileSection::kCellTemplate, "UI/FrontEnd/Roster/MoveSection", &BuildSectionCell);
    Register(RosterSuperstarMoveController::kShortName, RosterSuperstarMoveController::kTemplatePath, &BuildScreen);
    Register(RosterSuperstarMoveController_TabScreen::kShortName, RosterSuperstarMoveController_TabScreen::kTemplatePath,
             &BuildTab);
}

} // namespace MoveListScreens
