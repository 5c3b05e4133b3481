/*
 * Shows one move of a superstar in a popup panel, from which the player can equip it, read tips or
 * open a bag for sale. PushRoutine takes the move and its owner from the screen info, and Populate
 * draws them into the tile, poster, title and equip button. The replies about bags on offer and
 * about the equip request come back later, through callbacks that hold a Ref to the panel and do
 * nothing once it is gone. BuildPanel makes the object tree in code, and RegisterTemplate has to
 * run before the panel can be opened by its short name.
 */
#include "roster/moves/RosterSuperstarMoveUpgradeController.h"

#include <any>
#include <utility>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/PosterDataManager.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "roster/moves/MoveEquipFlow.h"
#include "roster/moves/MoveInfoTiles.h"
#include "roster/moves/MoveListScreens.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "store/StoreLayout.h"
#include "store/StoreOfferTile.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using Panel = RosterSuperstarMoveUpgradeController;

// Replaces each occurrence of macro and resumes after the inserted value, so a value that itself
// contains the macro is not expanded again: "{0} is full" with the value "A{0}" gives "A{0} is
// full".
std::string Replace(std::string text, const std::string& macro, const std::string& value) {
    for (std::size_t at = text.find(macro); at != std::string::npos;
         at = text.find(macro, at + value.size())) {
        text.replace(at, macro.size(), value);
    }
    return text;
}

// Runs during static initialisation, so the handler names are known before a panel is built.
// BuildPanel wires its buttons by these strings, so a name changed here has to change there too.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Panel>("OnClickBack", &Panel::OnClickBack);
    Register<Panel>("OnClickUpgradeTip", &Panel::OnClickUpgradeTip);
    Register<Panel>("OnClickPosterTip", &Panel::OnClickPosterTip);
    Register<Panel>("OnClickColorPosterTip", &Panel::OnClickColorPosterTip);
    Register<Panel>("OnClickEquip", &Panel::OnClickEquip);
    // For templates: the equip animation's end, and the already-maxed message.
    Register<Panel>("IntroTweenCallbackAfterEquip", &Panel::IntroTweenCallbackAfterEquip);
    Register<Panel>("ShowAlreadyMaxPopup", &Panel::ShowAlreadyMaxPopup);
    return true;
}();

} // namespace

void RosterSuperstarMoveUpgradeController::Setup() {
    // A tile that is already set is kept, so a repeated Setup does not add a second copy. When no
    // template is found the tile stays empty, and Populate then skips both the tile and its
    // description.
    if (!MoveInfoTile && MoveTileRoot) {
        if (!moveTilePrefab) {
            moveTilePrefab.Reset(UIAssets::Current().LoadTemplate(
                mMoveTilePrefabName.empty() ? DEFAULT_MOVE_TILE_PREFAB_NAME : mMoveTilePrefabName));
        }
        if (Engine::GameObject* prefab = OrvCore::OrvPrefabManager::FixPrefab(moveTilePrefab.Get())) {
            Engine::GameObject* copy = Engine::Instantiate(prefab, MoveTileRoot->transform());
            copy->SetActive(true);
            MoveInfoTile.Reset(copy->GetComponent<MoveInfoTileScript>());
        } else {
            Engine::Debug::LogError(std::string(kShortName) + ": no move tile template " +
                                    mMoveTilePrefabName);
        }
    }
    if (grayscaleMaterial) {
        // The saturation is set on copies, because BuildPanel hands in the shared UI_Portrait
        // material and a change to that one would reach everything else drawn with it.
        matRegular = std::make_shared<Engine::Material>(*grayscaleMaterial);
        matRegular->SetFloat("_Saturation", 1.0f);
        matGrayscale = std::make_shared<Engine::Material>(*grayscaleMaterial);
        matGrayscale->SetFloat("_Saturation", 0.0f);
    }
    PopupContentScreen::Setup();
}

Engine::Routine RosterSuperstarMoveUpgradeController::PushRoutine(InfoPtr info) {
    if (info && info->KeyExists(infoMoveTile)) {
        // The cell is copied so that setting showMaxLevel touches the panel's own cell and not the
        // one the caller put into the info.
        MoveTile = info->Get<MoveTileCell>(infoMoveTile).ShallowCopy();
        MoveTile.showMaxLevel = true;
        Ability = MoveTile.ability;
        mWrestler = MoveTile.wrestler;
    } else {
        // A push without its move is a caller's mistake: logged, and the panel opens empty rather
        // than taking the front end down with it.
        Engine::Debug::LogError(std::string(kShortName) + ": pushed without \"" + infoMoveTile + "\"");
    }
    // Filled before the base push runs, so the contents are in place when the panel comes up.
    // Without a move this returns at once.
    Populate(false);
    // The bag slot's refresh: the panel asks which bags are on offer, and the reply's callback
    // fills the slot (the slot sells a bag only while the server has it on offer).
    Engine::Ref<RosterSuperstarMoveUpgradeController> self(this);
    GrabBagManager::Instance().RequestPurchasableBags(
        GrabBagManager::Currency,
        [self](bool success) {
            // The reply can arrive after the panel has been closed, hence the test of the Ref
            // instead of a captured raw pointer.
            if (self) {
                self->RequestPurchasableBagsCallback(success);
            }
        },
        false);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

Engine::Routine RosterSuperstarMoveUpgradeController::PopRoutine() {
    co_await PopupContentScreen::PopRoutine();
}

void RosterSuperstarMoveUpgradeController::OnFocus() {
    PopupContentScreen::OnFocus();
    // Raised again whenever the panel gains focus, because the equip and bag handlers lower it
    // when the panel has to stay up.
    hideOnFocusLost = true;
}

// Redraws the panel from Ability and mWrestler. The colour tag and the level are worked out first
// because UpdateMoveDescription reads both, and the tile is filled before its description is
// replaced.
void RosterSuperstarMoveUpgradeController::Populate(bool isOnFocus) {
    (void)isOnFocus;
    if (!Ability) {
        return;
    }
    sIncreasedColor = "#" + ScenicExtensions::ToHexString(IncreasedColor);
    sSelectedColor = "#" + ScenicExtensions::ToHexString(SelectedColor);
    mAbilityID = Ability->AbilityID;
    // A move shown without an owner counts as level 0.
    mCurrentLevel = mWrestler ? mWrestler->GetAbilityLevel(mAbilityID) : 0;
    // ShowCardUpgradePanel may have switched Ability since the push, so the cell is brought in
    // line before the tile reads it.
    MoveTile.ability = Ability;
    MoveTile.wrestler = mWrestler;
    if (MoveInfoTile) {
        MoveInfoTile->Populate(MoveTile, true, false);
        // Filled now rather than at the tile's next frame, so the description below stays.
        MoveInfoTile->ApplyIfChanged();
    }
    UpdateMoveDescription(mCurrentLevel);
    const PosterData* poster = mWrestler && PosterDataManager::HasInstance()
                                   ? PosterDataManager::Instance().GetPosterBySSGroupId(mWrestler->SSGroupID)
                                   : nullptr;
    // The poster is optional: with no owner, no poster entry or an empty texture name, the image
    // simply keeps what it has.
    if (poster && mSS_TP_Poster && !poster->PosterTexture.empty() &&
        OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            poster->PosterTexture, mSS_TP_Poster.Get(), {}, {}, false, true, {}, kPosterFadeSeconds, true);
    }
    UpdateEquipButton();
    SetTitle("!!MOVEDETAILS", false, titleWidth, true);
}

// Switches the panel to another move while keeping the same superstar. A null ability leaves the
// current move in place and just redraws.
void RosterSuperstarMoveUpgradeController::ShowCardUpgradePanel(const std::shared_ptr<AbilityItem>& ability) {
    if (ability) {
        Ability = ability;
    }
    Populate(false);
}

// Previews the description from the current level to the given one, passing sIncreasedColor for
// the raised values. Populate passes the current level for both, and a missing result clears the
// label.
void RosterSuperstarMoveUpgradeController::UpdateMoveDescription(int level) {
    Engine::TextLabel* description = MoveInfoTile ? MoveInfoTile->MoveDescription() : nullptr;
    if (!Ability || !description) {
        return;
    }
    description->SetText(
        Ability->GetParsedPreviewDescription(mCurrentLevel, level, sIncreasedColor).value_or(""));
}

// Recomputes mEquiped from the save data. It turns false when the move, the owner or the player
// data is missing, so the button can still be pressed then; OnClickEquip checks the move and the
// owner again for that reason.
void RosterSuperstarMoveUpgradeController::UpdateEquipButton() {
    mEquiped =
        Ability && mWrestler && PlayerInfoScript::HasInstance() &&
        PlayerInfoScript::Instance()->SaveData.ResourceData.IsCardEquiped(Ability.get(), mWrestler.get());
    if (BtnEquip) {
        BtnEquip->SetInteractable(!mEquiped);
    }
    if (mEquipButtonText) {
        mEquipButtonText->SetText(OrvCore::OrvLocalization::Get(mEquiped ? "!!BTN_EQUIPPED" : "!!BTN_EQUIP"));
    }
}

void RosterSuperstarMoveUpgradeController::OnClickBack() {
    Close();
}

void RosterSuperstarMoveUpgradeController::OnClickEquip() {
    if (!Ability || !mWrestler || mEquiped) {
        return;
    }
    // An empty result means there is no list of active moves to ask for, so the press ends with
    // the error sound and no request goes out.
    const auto ids = MoveEquipFlow::ActiveMovesAfter(*mWrestler, *Ability, true);
    if (!ids) {
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        return;
    }
    // The panel stays while the request is out.
    hideOnFocusLost = false;
    Engine::Ref<RosterSuperstarMoveUpgradeController> self(this);
    const bool sent = MoveEquipFlow::Send(mWrestler, *ids, [self](bool success) {
        if (!self) {
            return;
        }
        if (success) {
            self->OnEquipped();
        } else {
            self->OnEquipCanceled();
        }
    });
    // A request that was not sent is handled like a refused one, so the button is refreshed from
    // the save data.
    if (!sent) {
        OnEquipCanceled();
    }
}

void RosterSuperstarMoveUpgradeController::OnEquipped() {
    hideOnFocusLost = false;
    if (mWrestler && PlayerInfoScript::HasInstance()) {
        // Picks up the saved character by its ID after the equip. If the save has no such
        // character, the panel keeps the one it holds.
        if (auto saved = PlayerInfoScript::Instance()->SaveData.ResourceData.GetCharacter(mWrestler->ID)) {
            mWrestler = saved;
        }
    }
    // Cleared before Close, so that closing after an equip finds no outro tween on the panel.
    OutroTween = nullptr;
    Close();
}

void RosterSuperstarMoveUpgradeController::OnEquipCanceled() {
    hideOnFocusLost = false;
    UpdateEquipButton();
}

std::string RosterSuperstarMoveUpgradeController::OnClickInfo(int tipIndex) {
    const char* key = tipIndex == 1   ? "!!MOVE_POSTER_TIP"
                      : tipIndex == 2 ? "!!MOVE_COLOR_POSTER_TIP"
                                      : "!!MOVE_UPGRADE_TIP";
    // The anchor follows the same mapping as the key above. Change both together, or a tip's text
    // would appear at another button.
    const auto& root = tipIndex == 1   ? toolTipRoot_SSPoster
                       : tipIndex == 2 ? toolTipRoot_ColorPoster
                                       : toolTipRoot_UpgradeButton;
    if (UIToolTipController::HasInstance()) {
        // An unset anchor falls back to the panel's own object. The tooltip gets its own copy of
        // the config, so it does not depend on the panel's lifetime.
        UIToolTipController::Instance()->Show(root ? root.Get() : gameObject(),
                                              std::make_shared<UIToolTipController::Config>(toolTipConfig),
                                              OrvCore::OrvLocalization::Get(key));
    }
    return key;
}

void RosterSuperstarMoveUpgradeController::ShowAlreadyMaxPopup() {
    // Stays empty when the move or its form is missing, and the message then has nothing in place
    // of {0}.
    const std::string name =
        Ability && Ability->Form() ? OrvCore::OrvLocalization::Get(Ability->Form()->Name()) : "";
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            OrvCore::OrvLocalization::Get("!!Err_Ability_Max_Level_Title"),
            Replace(OrvCore::OrvLocalization::Get("!!ERR_CARD_MAX_LEVEL"), "{0}", name));
    }
    OrvCore::OrvSoundPlayer::PlayErrorSound();
}

std::string RosterSuperstarMoveUpgradeController::UpsellBagID() const {
    const MiscParams::OptTextList& bags = MiscParams::GrabBagID_TP_Upsell();
    // A missing move is looked up as GemType::None. The sign is tested before the cast because -1
    // would become a huge unsigned number. Index 3 in a list of three entries, or an entry without
    // a value, ends at the fallback below.
    const int index = SharedSpritesHolder::GetGemTypeIndex(Ability && Ability->Form() ? Ability->Form()->CostType()
                                                                                       : GemType::None);
    if (index >= 0 && std::size_t(index) < bags.size() && bags[std::size_t(index)]) {
        return *bags[std::size_t(index)];
    }
    return MiscParams::NoTP_SellItem_ID();
}

void RosterSuperstarMoveUpgradeController::RequestPurchasableBagsCallback(bool success) {
    Engine::GameObject* tile = nullptr;
    if (success && NOTP_Tile_Root) {
        // Inactive children are searched as well, because the slot's root starts hidden. A tile
        // left from an earlier reply is handed on with the call below.
        auto* shown = NOTP_Tile_Root->GetComponentInChildren<StoreOfferTile>(true);
        Engine::Ref<RosterSuperstarMoveUpgradeController> self(this);
        // Declared with the exact OnProcess type, because std::any gives a value back only as the
        // type it was stored as; a bare lambda would be stored under its own type.
        const StoreTile::OnProcess process = [self](StoreTile* tapped) {
            if (self) {
                self->OnProcessGrabBagTile(tapped);
            }
        };
        if (!bagTilePrefab && Engine::Resources::HasTemplate(StoreLayout::kGrabBagTilePath)) {
            bagTilePrefab.Reset(Engine::Resources::Load(StoreLayout::kGrabBagTilePath));
        }
        tile = GrabBagManager::Instance().AddGrabBagSellPanel(std::any(process), NOTP_Tile_Root.Get(),
                                                              bagTilePrefab.Get(), UpsellBagID(), shown);
    }
    // The two calls use opposite conditions, so the slot shows either the sell tile or the default
    // object. A failed request leaves tile null and ends at the default.
    UIUtils::SetShown(NOTP_Tile_Root, tile != nullptr);
    UIUtils::SetShown(NOTP_Default_Tile_Root, tile == nullptr);
}

void RosterSuperstarMoveUpgradeController::OnProcessGrabBagTile(StoreTile* tile) {
    auto* offer = dynamic_cast<StoreOfferTile*>(tile);
    if (!offer || !UIManager::HasInstance()) {
        return;
    }
    UIManager* screens = UIManager::Instance();
    // The tap is dropped while a screen change is running or queued, or while a bag screen is
    // open, so a quick double tap does not stack two of them.
    if (screens->isScreenBusy() || screens->QueueCount() > 0 || screens->TryGetScreen<GrabBagModalScript>()) {
        return;
    }
    // The bag's screen takes the focus, so the flag is lowered to keep this panel up; OnFocus
    // raises it on return.
    hideOnFocusLost = false;
    auto info = std::make_shared<ScreenInfo>();
    info->Add(GrabBagModalScript::infoGrabBag, offer->grabBagInfo);
    screens->QueuePush(GrabBagModalScript::kShortName, std::move(info));
}

namespace {

Engine::GameObject* BuildPanel() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("MoveUpgradePanel", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {860, 1000});
    Paint(content, Engine::Color(0.1f, 0.12f, 0.2f, 0.9f));
    auto* panel = root->AddComponent<Panel>();
    Engine::Transform* c = content->transform();
    // The move information tile (a list cell's size) shown at four fifths across the top.
    Engine::GameObject* tileRoot = Box("MoveTileRoot", c, {0, 340}, {800, 160});
    // The 800 by 160 tile covers 640 by 128 at this scale, which fits the 860 wide content.
    tileRoot->transform()->SetLocalScale({0.8f, 0.8f, 1.0f});
    panel->MoveTileRoot.Reset(tileRoot);
    panel->IncreasedColor = Engine::Color(0.4f, 1.0f, 0.5f);
    panel->SelectedColor = Engine::Color(1.0f, 0.85f, 0.2f);
    panel->grayscaleMaterial = Engine::Material::Shared("UI_Portrait");
    panel->toolTipConfig.maxWidth = 600;
    // The superstar's poster and the colour poster, each a tip's button.
    Engine::Button* ssPoster = MakeButton("SSPoster", c, {-220, 40}, {300, 300}, "");
    ssPoster->onClick.AddPersistentListener(panel, "OnClickPosterTip");
    // The 280 wide picture leaves a rim of 10 on each side of the 300 wide button, where the face
    // colour set below shows.
    panel->mSS_TP_Poster.Reset(ArtImage("PosterImage", ssPoster->transform(), {0, 0}, {280, 280}));
    panel->toolTipRoot_SSPoster.Reset(ssPoster->gameObject());

    Engine::Button* colorPoster = MakeButton("ColorPoster", c, {220, 40}, {300, 300}, "");
    colorPoster->onClick.AddPersistentListener(panel, "OnClickColorPosterTip");
    panel->toolTipRoot_ColorPoster.Reset(colorPoster->gameObject());
    for (Engine::Button* frame : {ssPoster, colorPoster}) {
        if (auto* face = frame->GetComponent<Engine::Image>()) {
            face->SetColor(Engine::Color(0.16f, 0.2f, 0.3f));
        }
    }
    Engine::TextLabel* equipText = nullptr;
    // Created without a caption, since UpdateEquipButton writes the text when the panel is
    // populated.
    panel->BtnEquip.Reset(MakeButton("Equip", c, {-180, -420}, {320, 100}, "", &equipText));
    panel->mEquipButtonText.Reset(equipText);
    panel->BtnEquip->onClick.AddPersistentListener(panel, "OnClickEquip");
    Engine::Button* tip = MakeButton("UpgradeTip", c, {180, -420}, {320, 100}, "?");
    tip->onClick.AddPersistentListener(panel, "OnClickUpgradeTip");
    panel->toolTipRoot_UpgradeButton.Reset(tip->gameObject());
    // The grab-bag slot between the posters and the buttons.
    Engine::GameObject* slot = Box("GrabBagSlot", c, {0, -230}, {800, 90});
    Engine::GameObject* bagRoot = Box("NOTP_Tile_Root", slot->transform(), {0, 0}, {1000, 160});
    // At this scale the 1000 by 160 root measures 560 by 89.6 and so fits the slot's height of 90.
    bagRoot->transform()->SetLocalScale({0.56f, 0.56f, 1.0f});
    bagRoot->SetActive(false);
    panel->NOTP_Tile_Root.Reset(bagRoot);
    Engine::GameObject* none = Box("NOTP_Default_Tile_Root", slot->transform(), {0, 0}, {800, 90});
    none->SetActive(false);
    panel->NOTP_Default_Tile_Root.Reset(none);
    panel->frameRoot.Reset(frameRoot);
    panel->contentRoot.Reset(content);
    return root;
}

} // namespace

// Can be called repeatedly: a template already registered is kept, and try_emplace leaves an
// existing path for the short name alone.
void RosterSuperstarMoveUpgradeController::RegisterTemplate() {
    // The move information tile's template.
    MoveListScreens::RegisterTemplates();
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPanel);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}
