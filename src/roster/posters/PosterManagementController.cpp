/*
 * Drives the poster detail screen: a push carries a poster, a wrestler or a reward, and the screen
 * shows the matching art, stats, moves, shard progress and a banner leading to the loot event.
 * PushRoutine reads the pushed values into fields, and the Show and Update methods work from those
 * fields. Loot details may arrive later through OnGetGachaDetails, which refreshes the banners.
 * The floating panel depends on flags set by the two banner updates, so UpdateFloatingPanel runs
 * after them. List tiles are filled by callbacks that receive only a cell and a tile object.
 */
#include "roster/posters/PosterManagementController.h"
#include "battle/model/PlayerState.h"
#include "crew/hud/BattleHudCharacterInfoController.h"

#include <algorithm>
#include <cmath>
#include <any>
#include <utility>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "crew/hud/BattleHudCharacterInfoController.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "loot/gacha/GachaWeightTable.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "loot/reveal/GachaResultController.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "navigation/BottomMenuController.h"
#include "roster/RosterHubController.h"
#include "roster/moves/MoveInfoTiles.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/promote/ActivatePromoteController.h"
#include "roster/skins/RosterSkinSelectController.h"
#include "roster/skins/SkinTileScript.h"
#include "roster/trainers/TrainerSkillTile.h"
#include "roster/tiles/ItemManager.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/screens/UITabManager.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIButtonFeedback.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "gear/economy/RewardEntry.h"
#include "ui/UIAssets.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Screen = PosterManagementController;

// Builds a fresh item for display and returns null when the ID leads to no Form, so callers can
// test one pointer and then use Form freely.
std::shared_ptr<CharacterItem> DisplayItem(const std::string& characterID) {
    auto character = CharacterItem::Create();
    character->Populate(characterID, 0);
    return character->Form ? character : nullptr;
}

// Zero stands for no gear table as well as no gear tiers, and both callers hide the gear block on
// it.
int MaxGearTier(const std::string& groupID) {
    return CharacterGearDataManager::HasTable() ? CharacterGearDataManager::Instance().GetMaxTier(groupID) : 0;
}

// Replaces the placeholder wherever it occurs, editing the text in place. The placeholder must not
// be empty, because an empty one matches at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // placeholder is not expanded again without end.
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + with.size())) {
        text.replace(at, placeholder.size(), with);
    }
}

// Scans the whole character table for the group's row with the highest rarity within the cap. A
// cap of zero or less means no cap. With rows of rarity 3, 5 and 6, a cap of 5 gives the row of 5
// and a cap of 0 gives the row of 6. The result is an empty string when nothing matches.
std::string HighestRowOfGroup(const std::string& groupID, int maxRarity) {
    const CharacterData* best = nullptr;
    if (CharacterDataManager::HasInstance()) {
        for (const CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
            // The strict comparison keeps the first row found when two rows of the group share a
            // rarity.
            if (row->GroupID() == groupID && (maxRarity <= 0 || row->Rarity() <= maxRarity) &&
                (!best || row->Rarity() > best->Rarity())) {
                best = row;
            }
        }
    }
    return best ? best->ID() : std::string();
}

// A row without a texture name still reads as the bare folder.
bool PosterHasArt(const PosterData& poster) {
    // The empty check has to come first, since back() on an empty string is undefined. A value
    // such as "Posters/" counts as no art, "Posters/abc" as art.
    return !poster.PosterTexture.empty() && poster.PosterTexture.back() != '/';
}

PosterData* FirstPosterOf(const std::string& characterID) {
    return PosterDataManager::HasInstance() ? PosterDataManager::Instance().GetPosterThatRecruitWrestler(characterID)
                                            : nullptr;
}

} // namespace

// Opens this screen for one poster. PushRoutine reads the value back under the same key and as the
// same pointer type, so key and type must change in both places together.
void PosterManagementController::ShowPosterDetailsPopup(PosterData* p) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add("poster", p);
    UIManager::Instance()->QueuePush(PREFAB_NAME, std::move(info));
}

// Runs on every push, including one of a screen kept from before. It reads the pushed values,
// settles which wrestler and poster belong together, fills the view, and hands over to the base
// routine last.
Engine::Routine PosterManagementController::PushRoutine(InfoPtr info) {
    fromLootTable = false;
    try {
        if (info) {
            currPoster = info->TryGet<PosterData*>("poster");
            currWrestler = info->TryGet<std::shared_ptr<CharacterItem>>("wrestler");
            if (info->KeyExists("reward")) {
                reward = info->Get<RewardEntry>("reward");
            }
            // A push without a tab opens on the moves, and one without showCurrent shows the
            // wrestler at its best rather than as it stands now.
            tab = info->KeyExists("tab") ? info->Get<Tab>("tab") : Tab::Moves;
            showCurrent = info->KeyExists("showCurrent") && info->Get<bool>("showCurrent");
            pullMinStars = info->TryGet<int>("pullMinStars");
            pullMaxStars = info->TryGet<int>("pullMaxStars");
            pullMinShards = info->TryGet<int>("pullMinShards");
            pullMaxShards = info->TryGet<int>("pullMaxShards");
            pullConvertShards = info->TryGet<int>("pullConvertShards");
            // The mere presence of the star range marks a push from a loot table. The values do
            // not matter, so a range starting at 0 counts too.
            fromLootTable = info->KeyExists("pullMinStars");
            currLootKeyID = info->TryGet<std::string>(KEY_LOOT_ID);
        }
    } catch (const std::bad_any_cast&) {
        // A value of the wrong type ends the reading at that key. The push still goes on with the
        // fields as they stand then, so one bad caller does not break the screen stack.
        Engine::Debug::LogError(std::string(PREFAB_NAME) + " pushed with a value of the wrong type: shown empty");
    }

    // With the loot details already held, the banner can be set at once. Otherwise they are
    // requested and the banner waits for the reply.
    if (!currLootKeyID.empty() && GachaManager::Exist(currLootKeyID)) {
        UpdateGoToLootBanner();
        UpdateFloatingPanel();
    } else {
        // The reply can come after the screen is gone, so the callback holds an engine reference
        // and checks it instead of relying on a bare this pointer.
        Engine::Ref<PosterManagementController> self(this);
        GachaManager::GetGachaDetails([self](bool success) {
            if (self) {
                self->OnGetGachaDetails(success);
            }
        });
    }
    // A reused screen may have been left on its deep details, so it is put back to the front view.
    if (wasCached && DetailsRoot && DeepDetailsRoot) {
        UIUtils::SetShown(DetailsRoot, true);
        UIUtils::SetShown(DeepDetailsRoot, false);
    }
    backgroundTexture = "UI/Backgrounds/BG_Poster";
    if (img_ODL_Background) {
        UIAssets::Current().LoadLooseTextureToImage(backgroundTexture, img_ODL_Background.Get(), {}, {});
    }

    // A poster takes precedence: its own wrestler replaces the pushed one when the character row
    // exists. Only without a poster is the link followed the other way, from the wrestler to a
    // poster that recruits it.
    if (currPoster) {
        const bool rowExists = CharacterDataManager::HasInstance() &&
                               CharacterDataManager::Instance().GetData(currPoster->WrestlerID, true) != nullptr;
        if (rowExists) {
            currWrestler = DisplayItem(currPoster->WrestlerID);
        } else {
            UIUtils::SetShown(InfoButtonRoot, false);
        }
    } else if (currWrestler) {
        currPoster = FirstPosterOf(currWrestler->ID);
    }
    UIUtils::SetShown(InfoButtonRoot, currPoster && currPoster->CharacterToRecruit);

    posterTexture.clear();
    if (currPoster && PosterHasArt(*currPoster)) {
        posterTexture = currPoster->PosterTexture;
        // The same art goes to both images, and either may be missing from the layout.
        for (const auto& image : {PosterImage, PosterImage2}) {
            if (image) {
                UIAssets::Current().LoadLooseTextureToImage(posterTexture, image.Get(), {}, {});
            }
        }
    } else if (currPoster) {
        Engine::Debug::LogError("DATA ERROR: db_Poster row " + currPoster->ID() + " has no PosterTexture");
    }

    // The wrestler wins over a reward when both are set. With neither, the labels show dashes
    // instead of text left from the layout or an earlier push.
    if (currWrestler) {
        ShowSuperstar();
    } else if (reward) {
        ShowReward();
    } else {
        ShowDashes();
    }
    if (currWrestler) {
        Engine::Journey::Log("poster show " + (currPoster ? currPoster->ID() : std::string("-")) + " " +
                             (showCurrent ? "current" : "best"));
        if (fromLootTable) {
            Engine::Journey::Log("poster pull " + (currLootKeyID.empty() ? std::string("-") : currLootKeyID) +
                                 " stars " + std::to_string(pullMinStars) + "-" + std::to_string(pullMaxStars) +
                                 " convert " + std::to_string(pullConvertShards));
        }
        // Started beside this routine and not awaited, so the tabs and the base push go ahead
        // while the flip waits for the art.
        StartRoutine(PosterAutoFlipSequence(0.2f), "PosterAutoFlipSequence");
    }
    SetUpTabs();
    // The info is moved away here, so every value has to be read from it before this line.
    co_await UIScreen::PushRoutine(std::move(info));
}

// Shows a reward tile in place of a wrestler. Old tiles are destroyed first so that a second push
// does not stack its tile on them. PushRoutine calls this only when reward holds a value, which
// the dereference below relies on.
void PosterManagementController::ShowReward() {
    if (!mRewardPanelRoot) {
        return;
    }
    UIUtils::DestroyChildren(mRewardPanelRoot);
    UIUtils::SetShown(mRewardPanelRoot, true);
    if (ItemManager::HasInstance()) {
        ItemManager::Instance()->PopulateItemPanel(
            mRewardPanelRoot->transform(), std::make_shared<RewardEntry>(*reward), PosterTileMode::PostMatch,
            CurrencyTileScript::TileMode::WithAmount, false, false);
    }
}

void PosterManagementController::ShowDashes() {
    UIUtils::SetText(val_Power, "-");
    UIUtils::SetText(TextSSLevel, "-");
    for (const auto& label : mTextStats) {
        UIUtils::SetText(label, "-");
    }
}

// The count is stored even when the layout has no star grid, so starCount stays right whether or
// not stars are drawn.
void PosterManagementController::SetStars(int count) {
    starCount = count;
    if (!RarityStarsGrid) {
        return;
    }
    WrestlerTileScript::PopulateRarityStars(RarityStarsGrid.Get(), RarityStar.Get(), count, false);
    UIUtils::SetShown(RarityStarsGrid, true);
}

// Fills what both modes share, then lets ShowCurrent or ShowBest fill level, gear, stats, moves
// and stars. Requires currWrestler to be set.
void PosterManagementController::ShowSuperstar() {
    CharacterItem& wrestler = *currWrestler;
    ShowPortraitAndIcons(wrestler);
    UIUtils::SetText(val_CharacterName, wrestler.Form ? wrestler.Form->Name() : wrestler.ID);
    UIUtils::SetText(val_ClassName, wrestler.GetClassName());
    // ShowBest overwrites this with the power of the maxed-out wrestler, so the value lasts only
    // in current mode. Setting it after the mode branch would undo that.
    UIUtils::SetText(val_Power, std::to_string(wrestler.Talent));
    if (showCurrent) {
        ShowCurrent(wrestler);
    } else {
        ShowBest(wrestler);
    }
    // UpdateShardBanner can put another item into currWrestler, after which the local reference
    // may point to a destroyed object. Nothing below this line may use it.
    UpdateShardBanner();
    UpdateFloatingPanel();
}

// Fills the parts that come out the same for the current and the best view: portrait, class, tier
// and country.
void PosterManagementController::ShowPortraitAndIcons(const CharacterItem& wrestler) {
    SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    if (img_Portrait && wrestler.Form) {
        // A sprite from the shared holder is preferred, and the big loose texture is loaded only
        // when there is none. With neither, the image keeps what it had.
        auto portrait = sprites ? sprites->GetWrestlerPortrait(wrestler) : nullptr;
        if (portrait) {
            img_Portrait->SetSprite(portrait);
        } else if (!wrestler.PortraitTextureBig().empty()) {
            portraitTexture = wrestler.PortraitTextureBig();
            UIAssets::Current().LoadLooseTextureToImage(portraitTexture, img_Portrait.Get(), {}, {});
        }
    }
    UIUtils::ShowIcon(img_ClassIcon, sprites ? sprites->GetClassIcon(wrestler.GetMainGemType(), false) : nullptr);
    UIUtils::ShowIcon(img_TierIcon, WrestlerTileScript::GetTierSprite(&wrestler));
    const CharacterCategoryData* country = wrestler.Form ? wrestler.Form->GetCategory(Link_Category::Country) : nullptr;
    if (img_CountryFlag && country && !country->LogoTexture().empty()) {
        UIAssets::Current().LoadLooseTextureToImage(country->LogoTexture(), img_CountryFlag.Get(), {}, {});
    } else {
        // A racer of no country has no flag to show.
        UIUtils::ShowIcon(img_CountryFlag, nullptr);
    }
    UIUtils::SetText(val_CountryName, WrestlerTileScript::GetLocalizedCountryName(&wrestler, true));
    const Engine::Color classColor = wrestler.GetClassColor();
    for (const auto& image : img_ClassColorize) {
        if (image) {
            image->SetColor(classColor);
        }
    }
}

// Shows the wrestler as it would be at its highest rarity and fully raised. The figures come from
// a separate item, so maxing that one out leaves the levels of currWrestler alone.
void PosterManagementController::ShowBest(const CharacterItem& wrestler) {
    const int maxRarity = MiscParams::HasInstance() ? MiscParams::CharacterRarityMax() : 0;
    std::string bestID = CharacterItem::GetCharacterIDWithSSGroupRarity(wrestler.SSGroupID, maxRarity);
    if (bestID.empty()) {
        // A group that stops below the highest rarity shows its own highest row, not a blank.
        bestID = HighestRowOfGroup(wrestler.SSGroupID, maxRarity);
    }
    // Kept in a field because PopulateMoveList looks there for the owner of the item it is given.
    // If the group yields no row at all, the wrestler's own row is used.
    bestWrestler = bestID.empty() ? DisplayItem(wrestler.ID) : DisplayItem(bestID);
    if (!bestWrestler) {
        ShowDashes();
        return;
    }
    CharacterItem& best = *bestWrestler;
    const int power = best.MaxOutWrestler();
    const std::string max = OrvCore::OrvLocalization::Get("!!MAX");
    UIUtils::SetText(val_Power, std::to_string(power));
    UIUtils::SetText(TextSSLevel, max + " " + std::to_string(best.MaxLevel()));
    const int g = MaxGearTier(best.SSGroupID);
    UIUtils::SetShown(gearLevelRoot, g > 0);
    if (g > 0) {
        UIUtils::SetText(val_GearLevel, max + " " + std::to_string(g));
    }
    // Finds the strongest stat, starting from 1 because index 0 is health and has its own label.
    // With values 120, 340 and 340 for stats 1 to 3, stat 2 is picked, as a tie does not replace
    // the earlier one. If no value is above zero, stat 1 stays.
    int shown = 1;
    int highest = 0;
    for (int stat = 1; stat < kStatCount; ++stat) {
        const int value = best.Form->GetStat(static_cast<CharacterStat>(stat)).Max();
        UIUtils::SetText(mTextStats[static_cast<std::size_t>(stat)], std::to_string(value));
        if (value > highest) {
            highest = value;
            shown = stat;
        }
    }
    // The label's parent is switched, not the label, so everything grouped with the number appears
    // or disappears with it. Only the strongest stat remains visible.
    for (int stat = 1; stat < kStatCount; ++stat) {
        const auto& label = mTextStats[static_cast<std::size_t>(stat)];
        if (label && label->transform()->parent()) {
            label->transform()->parent()->gameObject()->SetActive(stat == shown);
        }
    }
    // A maxed-out wrestler is shown at full health, hence the full scale.
    if (mHealthBarFill) {
        mHealthBarFill->transform()->SetLocalScale(Engine::Vector3(1, 1, 1));
    }
    UIUtils::SetText(val_Health, std::to_string(best.Form->MaxHP()));
    PopulateMoveList(best);
    if (abilityInfoBlock) {
        abilityInfoBlock->Populate(bestWrestler);
    }
    SetStars(best.Form->Rarity());
}

// Shows the wrestler as the player has it now, with level, gear and health each written as current
// over maximum.
void PosterManagementController::ShowCurrent(CharacterItem& wrestler) {
    UIUtils::SetText(TextSSLevel, std::to_string(wrestler.Level) + " / " + std::to_string(wrestler.MaxLevel()));
    const int g = MaxGearTier(wrestler.SSGroupID);
    UIUtils::SetShown(gearLevelRoot, g > 0);
    if (g > 0) {
        UIUtils::SetText(val_GearLevel, std::to_string(wrestler.GearLevel) + " / " + std::to_string(g));
    }
    for (int stat = 1; stat < kStatCount; ++stat) {
        UIUtils::SetText(mTextStats[static_cast<std::size_t>(stat)], std::to_string(wrestler.GetStat(stat)));
    }
    const int hp = wrestler.GetStat(0);
    const int cur = wrestler.CalculateCurrentHP();
    if (mHealthBarFill) {
        // The bar is scaled along x by the share of health left: 450 of 600 gives 0.75. The clamp
        // keeps the bar inside its frame, and a maximum of 0 gives an empty bar instead of a
        // division by zero.
        const float ratio = hp > 0 ? std::clamp(static_cast<float>(cur) / static_cast<float>(hp), 0.0f, 1.0f) : 0.0f;
        mHealthBarFill->transform()->SetLocalScale(Engine::Vector3(ratio, 1, 1));
    }
    UIUtils::SetText(val_Health, std::to_string(cur) + " / " + std::to_string(hp));
    PopulateMoveList(wrestler);
    if (abilityInfoBlock) {
        abilityInfoBlock->Populate(currWrestler);
    }
    SetStars(wrestler.Form ? wrestler.Form->Rarity() : 0);
}

// Rebuilds the move cells and hands them to the scroller. The wrestler passed in must be the
// object held by bestWrestler or currWrestler, because that is how its shared owner is found.
void PosterManagementController::PopulateMoveList(const CharacterItem& wrestler) {
    mMoveList.clear();
    mMoveCells.clear();
    const int reveal = MiscParams::HasInstance() ? MiscParams::AbilityRevealRarityMax() : -1;
    mMoveList = wrestler.GetAllAbilities(reveal);
    // The cells hold their racer; the one shown lives with the screen.
    std::shared_ptr<CharacterItem> shown;
    for (const auto& held : {bestWrestler, currWrestler}) {
        // Compares addresses, not IDs, since both fields can hold different items for the same
        // character.
        if (held.get() == &wrestler) {
            shown = held;
        }
    }
    for (const CharacterItem::AbilityResult& entry : mMoveList) {
        auto cell = std::make_shared<PosterMoveTileCell>();
        // An ability made for a particular wrestler keeps that one, and the others take the
        // wrestler on show. The const cast is needed because the cell stores a pointer to a
        // mutable item.
        cell->wrestler = entry.madeFor ? std::const_pointer_cast<CharacterItem>(entry.madeFor) : shown;
        cell->ability = entry.ability;
        cell->unlocked = entry.unlocked;
        cell->ability_unlock_level = entry.unlock_rarity;
        cell->DataPopulateCallback = &PosterManagementController::PopulatePosterMoveInfoTile;
        mMoveCells.push_back(std::move(cell));
    }
    if (moveListView) {
        moveListView->SetData(ScrollerController::Records(mMoveCells.begin(), mMoveCells.end()));
        moveListView->Reset(false);
    }
    // The frame takes the gem colour of the first move. With no moves, or a first move without
    // data, the banners keep their colour.
    const AbilityData* first = !mMoveList.empty() && mMoveList.front().ability ? mMoveList.front().ability->Form() : nullptr;
    if (first) {
        const Engine::Color gem = first->GetGemColorForText();
        for (const auto& banner : FrameBanners) {
            if (banner) {
                banner->SetColor(gem);
            }
        }
    }
}

// Called by the scroller for each move tile, with no screen at hand, so all it needs must be in
// the cell. A cell or tile of another kind is left untouched.
void PosterManagementController::PopulatePosterMoveInfoTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                            Engine::GameObject* tile) {
    auto* cell = dynamic_cast<PosterMoveTileCell*>(data);
    auto* info = tile ? tile->GetComponentInChildren<MoveInfoTileScript>(true) : nullptr;
    if (!cell || !info) {
        return;
    }
    info->Populate(static_cast<const MoveTileCell&>(*cell), false, true);
    // The tile's button is switched off, so on this screen moves are for reading and not for
    // pressing.
    if (auto* press = tile->GetComponentInChildren<UIButtonScale>(true)) {
        press->SetEnabled(false);
    }
}

void PosterManagementController::PopulateTrainerSkillTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                          Engine::GameObject* tile) {
    auto* cell = dynamic_cast<TrainerSkillCell*>(data);
    auto* skill = tile ? tile->GetComponentInChildren<TrainerSkillTileController>(true) : nullptr;
    if (cell && skill) {
        skill->Populate(&cell->buff);
    }
}

// Link tiles are filled through a hook, so this screen need not know how they are built. The hooks
// are installed before the test, as the hook could otherwise still be unset on first use.
void PosterManagementController::PopulateLinkTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                  Engine::GameObject* tile) {
    RosterFeatureHooks::EnsureInstalled();
    if (RosterFeatureHooks::populateLinkTile) {
        RosterFeatureHooks::populateLinkTile(data, tile);
    }
}

void PosterManagementController::PopulateSkinTile(ScrollerTileCellView*, ScrollerDataBase* data,
                                                  Engine::GameObject* tile) {
    auto* cell = dynamic_cast<SkinsCell*>(data);
    auto* skin = tile ? tile->GetComponentInChildren<RosterSkinSelectTileScript>(true) : nullptr;
    if (!cell || !skin) {
        return;
    }
    // A static callback has no screen of its own, so the screen is found among the tile's parents.
    // If none is found, the tile is filled without a wrestler.
    const auto* screen = tile->GetComponentInParent<PosterManagementController>(true);
    skin->Populate(screen ? screen->DisplayedWrestler() : nullptr, cell->visualData, nullptr, nullptr);
}

// Connects the tab manager to ShowTab and opens the tab chosen by the push. Without a manager the
// tab is shown directly.
void PosterManagementController::SetUpTabs() {
    if (!tabManager) {
        ShowTab(tab);
        return;
    }
    Engine::Ref<PosterManagementController> self(this);
    // The manager keeps this action, so it holds a checked reference to the screen. The index is
    // cast straight to Tab, so the manager's tabs must follow the order of the enum.
    tabManager->onIndexedAction = [self](int index) {
        if (self) {
            self->ShowTab(static_cast<Tab>(index));
        }
    };
    const int index = static_cast<int>(tab);
    tabManager->SetDefaultOnTab(index);
    if (wasCached) {
        tabManager->OnClickTab(index, false);
    } else {
        tabManager->SetDefaultOnTab(index);
    }
    // Called directly so that the right page is shown whether or not the manager reported a click
    // above. A second call with the same tab only fills its list again.
    ShowTab(tab);
}

// Shows the page whose position in tabRoots equals the tab's value and hides the rest, so the
// roots must be in enum order too.
void PosterManagementController::ShowTab(Tab shown) {
    tab = shown;
    for (std::size_t i = 0; i < tabRoots.size(); ++i) {
        UIUtils::SetShown(tabRoots[i], static_cast<int>(i) == static_cast<int>(shown));
    }
    switch (shown) {
    case Tab::Trainer:
        PopulateTrainerSkillList();
        break;
    case Tab::Links:
        PopulateLinkList();
        break;
    case Tab::Skin:
        PopulateSkinList();
        break;
    // The moves were already filled by ShowBest or ShowCurrent, so there is nothing to load here.
    // The other lists are filled when their tab opens.
    case Tab::Moves:
        break;
    }
}

// Goes through the manager, which reports back to ShowTab, so the tab buttons and the page change
// together.
void PosterManagementController::ClickTab(Tab clicked) {
    if (tabManager) {
        tabManager->OnClickTab(static_cast<int>(clicked), false);
    }
}

void PosterManagementController::OnClickMovesTab() {
    ClickTab(Tab::Moves);
}

void PosterManagementController::OnClickTrainerTab() {
    ClickTab(Tab::Trainer);
}

void PosterManagementController::OnClickLinksTab() {
    ClickTab(Tab::Links);
}

void PosterManagementController::OnClickSkinTab() {
    ClickTab(Tab::Skin);
}

// Works out the stars a draw can give, the duplicate value, and the player's shard progress for
// the wrestler. It may swap currWrestler for a higher row of the same group.
void PosterManagementController::UpdateShardBanner() {
    // 99 stands for no matching reward found and is tested again below, so it must stay above
    // every real rarity.
    int lowestRarity = 99;
    // The loot event's rewards that recruit this group set the stars a draw can give and the
    // duplicate value of a poster the player would draw again.
    std::string dupeText;
    if (loot_jump_event) {
        int dupeValue = 0;
        const GachaWeightTable* table = loot_jump_event->WeightTable();
        // Both the table and the wrestler are needed. An empty list otherwise skips the loop,
        // whose body uses currWrestler unchecked.
        for (const auto& entry : table && currWrestler ? table->AllPossibleRewards()
                                                       : std::vector<GachaWeightTable::RewardPtr>{}) {
            const PosterData* poster = entry && entry->ItemRewarded ? entry->ItemRewarded->Poster : nullptr;
            const CharacterData* recruit = poster ? poster->CharacterToRecruit : nullptr;
            if (recruit && recruit->GroupID() == currWrestler->SSGroupID) {
                lowestRarity = std::min(lowestRarity, recruit->Rarity());
                // If several rewards recruit the group, the last one gives the duplicate value,
                // while the rarity is the lowest of them all.
                dupeValue = poster->DupeValue;
            }
        }
        dupeText = std::to_string(dupeValue);
    }
    std::string starsText = std::to_string(lowestRarity);
    isShardBannerActive = true;
    if (!currWrestler || !currWrestler->Form) {
        return;
    }
    const SSGroupData* group =
        SSGroupDataManager::HasInstance() ? SSGroupDataManager::Instance().GetData(currWrestler->SSGroupID, true) : nullptr;
    if (!group) {
        Engine::Debug::LogError("DATA ERROR: db_SSGroup has no row " + currWrestler->SSGroupID + " for character " +
                                currWrestler->ID);
        return;
    }
    // The target is the lowest drawable rarity, but not below the group's base. With rewards of 3
    // and 4 stars and a base of 2, the target is 3. With no matching reward it is the base, 2, and
    // the text then names 2 as well.
    int target = lowestRarity;
    if (target < group->BaseRarity || lowestRarity == 99) {
        target = group->BaseRarity;
    }
    if (lowestRarity == 99) {
        starsText = std::to_string(group->BaseRarity);
    }
    // The wrestler is only ever raised to the target, never lowered. If no row or item exists for
    // that rarity, the present one stays.
    if (currWrestler->Form->Rarity() < target) {
        if (CharacterData* row = group->GetCharacterByRarity(target)) {
            if (auto item = DisplayItem(row->ID())) {
                currWrestler = item;
            }
        }
    }
    // Taken after the possible swap, so costs, name and shard type belong to the wrestler now
    // held.
    const CharacterData& row = *currWrestler->Form;
    QFResourceData* resources = Economy::Resources();
    shardsHave = resources && row.ShardType ? resources->GetCurrencyAmount(row.ShardType->ID()) : 0;
    const bool owned = resources && resources->GetCharacter(currWrestler->ID) != nullptr;
    // An owned wrestler collects shards towards promotion, any other towards being unlocked.
    shardsNeed = owned ? row.PromotionShardCost : row.UnlockShardCost;
    // 30 shards of 120 give 0.25, and anything over the cost is capped at 1. A cost of 0 cannot be
    // divided by, so the bar is full with at least one shard and empty with none.
    shardFill = shardsNeed > 0 ? std::clamp(static_cast<float>(shardsHave) / static_cast<float>(shardsNeed), 0.0f, 1.0f)
                               : (shardsHave > 0 ? 1.0f : 0.0f);
    if (ShardProgBarTrack && ShardProgBarFill) {
        auto* track = dynamic_cast<Engine::RectTransform*>(ShardProgBarTrack->transform());
        auto* fill = dynamic_cast<Engine::RectTransform*>(ShardProgBarFill->transform());
        if (track && fill) {
            // The fill's width is a share of the track's: at 0.25, a track 300 wide gives a fill
            // of 75. The height is kept.
            fill->SetSizeDelta({shardFill * track->sizeDelta().x, fill->sizeDelta().y});
        }
    }
    UIUtils::SetText(val_ShardCounter, std::to_string(shardsHave) + " / " + std::to_string(shardsNeed));
    if (owned) {
        UIUtils::SetText(val_ToActivatePromote, OrvCore::OrvLocalization::Get("!!TO_PROMOTE"));
        std::string state = OrvCore::OrvLocalization::Get("!!ALREADY_OWNED");
        ReplaceAll(state, "<val1>", dupeText);
        UIUtils::SetText(val_GachaState, state);
    } else {
        UIUtils::SetText(val_ToActivatePromote, OrvCore::OrvLocalization::Get("!!TO_ACTIVATE"));
        std::string state = OrvCore::OrvLocalization::Get("!!CHANCE_TO_GET_STARS");
        ReplaceAll(state, "<val1>", row.Name());
        ReplaceAll(state, "<val2>", starsText);
        UIUtils::SetText(val_GachaState, state);
        // OnFocus reads this flag to lead the player from here to the activation screen.
        if (shardsHave >= shardsNeed) {
            isReadyToActivate = true;
        }
    }
    shardIconTexture = row.ShardType ? row.ShardType->IconTexture() : std::string();
    if (img_ShardIcon && !shardIconTexture.empty()) {
        UIAssets::Current().LoadLooseTextureToImage(shardIconTexture, img_ShardIcon.Get(), {}, {});
    } else {
        UIUtils::ShowIcon(img_ShardIcon, nullptr);
    }
}

// Looks up the event for the loot key and decides on the banner and its button. The event stays in
// loot_jump_event, which UpdateShardBanner and OnClickGoToLoot also use.
void PosterManagementController::UpdateGoToLootBanner() {
    loot_jump_event = nullptr;
    if (!currLootKeyID.empty() && GachaEventDataManager::HasInstance()) {
        loot_jump_event = GachaEventDataManager::Instance().GetData(currLootKeyID, true);
    }
    isLootBannerActive = loot_jump_event != nullptr;
    if (loot_jump_event) {
        UIUtils::SetText(GoToLootPrompt, OrvCore::OrvLocalization::Get(currWrestler ? "!!GACHA_UPSELL_CHANCE_TO_GET_TP"
                                                                            : "!!GACHA_UPSELL_CHANCE_TO_GET"));
        const std::string& name = loot_jump_event->Name();
        // An event without a usable name falls back to a general button text, so the prompt does
        // not end in a blank.
        const bool unnamed = name.empty() || name == "!!BLANK" || name == " ";
        UIUtils::SetText(GoToLootPromptTarget, OrvCore::OrvLocalization::Get(unnamed ? "!!BUTTON_GACHA" : name));
        // The detail screen of this very event under this one needs no banner leading to it.
        const GachaDetailController* details =
            UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<GachaDetailController>() : nullptr;
        const GachaEventStatus* shown = details ? details->GetSelectedGacha() : nullptr;
        if (shown && shown->Event == loot_jump_event) {
            isLootBannerActive = false;
        }
    }
    UIUtils::SetShown(GoToLootBannerObject, isLootBannerActive);
    // The button needs the loaded details as well as the event, the same two things
    // OnClickGoToLoot requires before it opens anything.
    UIUtils::SetShown(GoToLootButton, loot_jump_event && GachaManager::Exist(currLootKeyID));
}

// One panel holds both banners, so it shows when either is active. Call this after any change to
// their flags.
void PosterManagementController::UpdateFloatingPanel() {
    // The loot results on top cover the floating panel.
    UIScreen* top = UIManager::HasInstance() ? UIManager::Instance()->TopScreen() : nullptr;
    const bool underResults = top && dynamic_cast<GachaResultController*>(top);
    UIUtils::SetShown(ShardLootRoot, (isLootBannerActive || isShardBannerActive) && !underResults);
}

// After a failed request the shard banner keeps its contents, but the loot banner and the panel
// are still brought up to date.
void PosterManagementController::OnGetGachaDetails(bool success) {
    if (success) {
        UpdateShardBanner();
    }
    UpdateGoToLootBanner();
    UpdateFloatingPanel();
}

// Shard counts may have changed while another screen was on top, so the banner is refreshed first.
// That refresh can set isReadyToActivate and replace currWrestler, both of which are read below.
void PosterManagementController::OnFocus() {
    wasCached = true;
    UpdateShardBanner();
    UIScreen::OnFocus();
    if (isReadyToActivate && currWrestler) {
        // Closed first: a close queued after the push would take the new screen off instead.
        const std::string id = currWrestler->ID;
        CloseScreen();
        ActivatePromoteController::Show(ActivatePromoteController::Mode::Activate, id);
    }
}

void PosterManagementController::OnDestroy() {
    // A screen closed during the auto flip gives its input lock back.
    flipLock.reset();
}

void PosterManagementController::OnDisable() {
    // A hidden screen's routines wait, so its flip must not hold input for the screen on top.
    flipLock.reset();
}

// Turns the poster over by itself once its art is visible, with input locked so that a tap cannot
// flip it at the same time.
Engine::Routine PosterManagementController::PosterAutoFlipSequence(float seconds) {
    flipLock = std::make_shared<InputLock::Scope>();
    co_await Engine::WaitForSeconds{seconds};
    float waited = 0;
    // Waits for the image to become fully opaque. The time limit matters because art that never
    // loads would otherwise keep the input locked.
    while (PosterImage && PosterImage->color().a < 1.0f && waited < kFlipWaitLimitSeconds) {
        co_await Engine::NextFrame{};
        waited += Engine::Time::deltaTime();
    }
    co_await Engine::NextFrame{};
    // The lock is released before the flip state changes. OnDestroy and OnDisable reset the same
    // pointer, and a second reset does nothing.
    flipLock.reset();
    isFlareMoving = false;
    isShowingDetails = !isShowingDetails;
}

void PosterManagementController::OnClickInfo() {
    isFlareMoving = false;
    isShowingDetails = !isShowingDetails;
}

void PosterManagementController::BackToAboveLaterMenu() {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->BackToAboveLayerMenu();
    }
}

// Moves the mask's fill along with the flare. The direction sets only the start and end values,
// and in between the fill follows the flare's height. The loop ends when another method clears
// isFlareMoving, as OnClickInfo does.
Engine::Routine PosterManagementController::StartMaskWipe(bool wipeUp) {
    if (DeepDetailsMaskFill) {
        DeepDetailsMaskFill->SetFillAmount(wipeUp ? 0.0f : 1.0f);
    }
    co_await Engine::WaitForSeconds{0.1f};
    while (isFlareMoving) {
        if (DeepDetailsMaskFill && FlareRoot) {
            const float y = FlareRoot->transform()->localPosition().y;
            // Turns the flare's height into a share of its path from -283.1 to 340.87, a span of
            // 623.97. At a height of 28.885 the share is 0.5, and the fill becomes 0.22 + 0.612 *
            // 0.5 = 0.526. The cap holds the fill at 0.832 when the flare overshoots the top.
            const float travelled = std::min(1.0f, std::abs((-283.1f - y) / (340.87f - (-283.1f))));
            DeepDetailsMaskFill->SetFillAmount(0.22f + (0.832f - 0.22f) * travelled);
        }
        co_await Engine::NextFrame{};
    }
    if (DeepDetailsMaskFill) {
        DeepDetailsMaskFill->SetFillAmount(wipeUp ? 1.0f : 0.0f);
    }
}

// The former check is stopped first, so repeated calls leave one routine running and not several.
void PosterManagementController::StartPopupCheckSequence() {
    StopRoutine(mPopupCheckSequence);
    mPopupCheckSequence = StartRoutine(PopupCheckSequence(), "PopupCheckSequence");
}

Engine::Routine PosterManagementController::PopupCheckSequence() {
    while (OrvCore::SimplePopupController::HasInstance() && OrvCore::SimplePopupController::Instance()->IsActive()) {
        co_await Engine::NextFrame{};
    }
}

// Opens the loot event behind the banner. Nothing happens without both the event and its details,
// so the outro does not play unless there is somewhere to go.
void PosterManagementController::OnClickGoToLoot() {
    const GachaDetailInfo* details = loot_jump_event ? GachaManager::Exist(currLootKeyID) : nullptr;
    if (!details) {
        return;
    }
    if (OutroTween) {
        OutroTween->Play();
    }
    if (!UIManager::HasInstance()) {
        return;
    }
    UIManager& screens = *UIManager::Instance();
    // The roster hub right under this screen leaves with it.
    if (auto* hub = dynamic_cast<RosterHubController*>(screens.UnderTopScreen()); hub && hub->OutroTween) {
        hub->OutroTween->Play();
    }
    GachaEventStatus status;
    // The status has a pointer to a mutable event, while this screen holds a const one, hence the
    // cast.
    status.Event = const_cast<GachaEventData*>(loot_jump_event);
    status.Active = true;
    status.LimitedTimeGacha = false;
    auto info = std::make_shared<ScreenInfo>();
    info->Add(GachaDetailController::INFO_EVENT_STATUS, status);
    // A copy: the next details reply replaces the records the manager holds.
    info->Add(GachaDetailController::INFO_EVENT_INFO, std::make_shared<GachaDetailInfo>(*details));
    screens.QueuePush("frontEnd_gacha_details", std::move(info));
}

void PosterManagementController::OnClickBioInfo() {
    if (!currWrestler || !currWrestler->Form || !UIToolTipController::HasInstance()) {
        return;
    }
    // The tooltip points at its own target when the layout has one and otherwise at the screen's
    // object. It gets a copy of the config, so bioInfoConfig is not shared with it.
    UIToolTipController::Instance()->Show(bioInfoTarget ? bioInfoTarget.Get() : gameObject(),
                                          std::make_shared<UIToolTipController::Config>(bioInfoConfig),
                                          OrvCore::OrvLocalization::Get(currWrestler->Form->Bio()));
}
