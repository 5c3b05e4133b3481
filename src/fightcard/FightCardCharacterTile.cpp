/*
 * Shows one slot of a lineup, either with its wrestler or with what the slot asks for, and turns
 * clicks on it into a change of lineup. Create builds the widgets, Populate switches between the
 * filled and empty look, and ShowRequiredInfo draws the requirements. A click on an empty slot
 * opens the roster picker, while a filled one first offers to replace or manage. The choice
 * returns through OnRosterWrestlerSelect, and FightCardSetWrestler checks it against the stored
 * requirement before passing it to the lineup screen. Subscribed tiles also redraw when the
 * character they show is updated.
 */
#include "fightcard/FightCardCharacterTile.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "battle/model/PlayerType.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "fightcard/FightClubController.h"
#include "fightcard/FightClubModalsScript.h"
#include "gear/boosts/BoostDataManager.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// The initializer runs for its side effect. The names must match the strings Create hands to its
// buttons, since clicks are bound by name.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<FightCardCharacterTileScript>("OnClickButton", &FightCardCharacterTileScript::OnClickButton);
    Engine::Methods::Register<FightCardCharacterTileScript>("OnClickRPS", &FightCardCharacterTileScript::OnClickRPS);
    return true;
}();

// Null when there is no UI manager or no lineup screen, so callers test it before use.
FightClubController* Lineup() {
    return UIManager::HasInstance() ? UIManager::Instance()->GetScreen<FightClubController>() : nullptr;
}

// With no path or no resource manager the image keeps whatever it showed before.
void LoadOnDemand(const std::string& path, const Engine::Ref<Engine::Image>& image) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get());
    }
}

} // namespace

// Builds the whole tile in code and leaves both the set and unset groups in place; Populate has to
// run before the tile shows a proper state. Pieces that depend on the wrestler's condition start
// hidden.
FightCardCharacterTileScript* FightCardCharacterTileScript::Create(Engine::Transform* parent, Engine::Vector2 at) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box("SlotTile", parent, at, {200, 280});
    auto* tile = go->AddComponent<FightCardCharacterTileScript>();
    Engine::TextLabel* caption = nullptr;
    // The slot's button leaves the top strip to the class-advantage button.
    Engine::Button* button = MakeButton("SlotButton", go->transform(), {0, -25}, {200, 230}, "", &caption);
    button->onClick.AddPersistentListener(tile, "OnClickButton");
    // The portrait stands apart from the set group: an empty slot that asks for a superstar
    // group shows that group's portrait.
    tile->portrait.Reset(
        Paint(Box("Portrait", go->transform(), {0, 40}, {180, 160}), Engine::Color::white()));
    Engine::GameObject* set = Fill("Set", go->transform());
    tile->setGroup.Reset(set);
    tile->colorFrame.Reset(
        Paint(Box("ColorFrame", set->transform(), {0, 128}, {200, 24}), Engine::Color(0.35f, 0.35f, 0.4f)));
    // Starts hidden, and Populate switches it outside mini mode according to whether the wrestler
    // is injured.
    Engine::GameObject* cross = Box("InjuredCrossOff", set->transform(), {0, 40}, {180, 160});
    Paint(cross, Engine::Color(0.8f, 0.1f, 0.1f, 0.6f));
    cross->SetActive(false);
    tile->injuredCrossOff.Reset(cross);
    tile->brightImages.emplace_back(
        Paint(Box("NameStrip", set->transform(), {0, -20}, {200, 40}), Engine::Color::white()));
    tile->countryFlag.Reset(
        Paint(Box("CountryFlag", set->transform(), {-75, 105}, {40, 28}), Engine::Color::white()));
    tile->tierIcon.Reset(
        Paint(Box("TierIcon", set->transform(), {-75, -25}, {40, 40}), Engine::Color::white()));
    tile->classIcon.Reset(
        Paint(Box("ClassIcon", set->transform(), {75, -25}, {40, 40}), Engine::Color::white()));
    Engine::GameObject* badge = Box("BoostBadge", set->transform(), {75, 80}, {36, 36});
    Paint(badge, Engine::Color(1.0f, 0.75f, 0.1f));
    badge->SetActive(false);
    tile->boostBadge.Reset(badge);
    tile->val_Name.Reset(BlankText("Name", set->transform(), {0, 40}, {190, 50}, 24));
    tile->val_Level.Reset(BlankText("Level", set->transform(), {-50, -70}, {90, 40}, 22));
    tile->val_Power.Reset(BlankText("Power", set->transform(), {50, -70}, {90, 40}, 22));
    Engine::GameObject* holder = Box("HealthBarHolder", set->transform(), {0, -115}, {190, 30});
    holder->SetActive(false);
    tile->healthBarHolder.Reset(holder);
    FightCardFeatureHooks::EnsureInstalled();
    // The health group comes from an optional hook. Without it healthGroup stays null, which the
    // other methods allow for, and the tile simply has no health bar.
    if (FightCardFeatureHooks::makeSlotHealthGroup) {
        tile->healthGroup = FightCardFeatureHooks::makeSlotHealthGroup(set->transform(), holder);
    }
    Engine::GameObject* unset = Fill("Unset", go->transform());
    tile->unsetGroup.Reset(unset);
    Engine::GameObject* required = Box("Required", unset->transform(), {0, -60}, {190, 30});
    KeyLabel(required, "!!PREMATCH_REQUIRED", 20);
    required->SetActive(false);
    tile->requiredLabel.Reset(required);
    // Three icons in a row at x = -60, 0 and 60. Their number is also the limit on how many group
    // requirements ShowRequiredInfo can draw.
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* icon = Box("RequirementIcon" + std::to_string(i), unset->transform(),
                                       {-60.0f + 60.0f * float(i), 20}, {54, 54});
        tile->requirementIcons.emplace_back(Paint(icon, Engine::Color::white()));
        icon->SetActive(false);
    }
    // Over the portrait and the icons, so that a star requirement shows in either state.
    Engine::GameObject* stars = Box("RarityStars", go->transform(), {0, -95}, {190, 24});
    tile->rarityStarGroup.Reset(stars);
    // Serves as the pattern handed to PopulateRarityStars, so it stays hidden itself.
    tile->rarityStarTemplate.Reset(
        Paint(Box("Star", stars->transform(), {0, 0}, {22, 22}), Engine::Color::white())->gameObject());
    tile->rarityStarTemplate->SetActive(false);
    KeyButton("ClassAdvantageButton", go->transform(), {75, 117}, {44, 40}, "?", tile, "OnClickRPS");
    return tile;
}

// Opponent tiles do not subscribe, as the updates come from the player's own resources.
void FightCardCharacterTileScript::Awake() {
    QFResourceData* resources = Economy::Resources();
    if (!resources || IsOpponent) {
        return;
    }
    // The callback may fire after the tile is gone, so it holds a reference it can test instead of
    // a bare this.
    Engine::Ref<FightCardCharacterTileScript> self(this);
    characterToken_ = resources->onCharacterUpdated.Subscribe([self](CharacterItem* updated) {
        if (self) {
            self->OnCharacterUpdated(updated);
        }
    });
}

void FightCardCharacterTileScript::OnDestroy() {
    // A zero token means nothing was subscribed. Clearing it after use makes a second call
    // harmless.
    if (characterToken_ != 0) {
        if (QFResourceData* resources = Economy::Resources()) {
            resources->onCharacterUpdated.Unsubscribe(characterToken_);
        }
        characterToken_ = 0;
    }
}

// Matches by UniqueId, since the update may arrive as a different object for the same character.
// An empty UniqueId is refused, or two characters without one would count as the same.
void FightCardCharacterTileScript::OnCharacterUpdated(CharacterItem* updated) {
    const QFResourceData* resources = Economy::Resources();
    if (!updated || !Wrestler || !resources || Wrestler->UniqueId.empty() || updated->UniqueId != Wrestler->UniqueId) {
        return;
    }
    for (const auto& owned : resources->Characters) {
        // Populate needs the shared pointer, so the raw one is looked up among the owned
        // characters; an update for an object not in that list is ignored.
        if (owned.get() == updated) {
            Populate(owned, IsOpponent, Slot, IsMiniMode, fightCardReqData);
            return;
        }
    }
}

void FightCardCharacterTileScript::OnClickRPS() {
    if (onClickRPS) {
        onClickRPS();
    }
}

void FightCardCharacterTileScript::ShowRPSPopup() {
    FightCardFeatureHooks::EnsureInstalled();
    if (FightCardFeatureHooks::showClassAdvantagePopup) {
        FightCardFeatureHooks::showClassAdvantagePopup();
    }
}

// Redraws the slot from scratch for a wrestler, or for an empty slot when it is null. The identity
// fields are stored first because RefreshBoostBadge and later clicks read them. A filled slot
// returns early, so the requirement code below serves empty slots alone.
void FightCardCharacterTileScript::Populate(const CharacterPtr& wrestler, bool isOpponent, int slotNum,
                                            bool isMiniMode, const FightCardSlotRequirement* fcReq) {
    gameObject()->SetActive(true);
    Wrestler = wrestler;
    IsOpponent = isOpponent;
    Slot = slotNum;
    IsMiniMode = isMiniMode;
    if (wrestler) {
        UIUtils::SetShown(setGroup, true);
        UIUtils::SetShown(portrait, true);
        UIUtils::SetShown(unsetGroup, false);
        const SharedSpritesHolder* sprites =
            SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
        if (sprites) {
            WrestlerTileScript::ColorizeVariants(sprites->GetGemColor(wrestler->GetMainGemType()),
                                                 {colorFrame}, brightImages);
            UIUtils::ShowIcon(classIcon, sprites->GetClassIcon(wrestler->GetMainGemType(), false));
        }
        // A racer of no country shows no flag; the on-demand load shows it once its texture is there.
        if (countryFlag) {
            countryFlag->SetEnabled(false);
        }
        WrestlerTileScript::PopulateCountryFlagODL(wrestler.get(), countryFlag.Get());
        UIUtils::ShowIcon(tierIcon, WrestlerTileScript::GetTierSprite(wrestler.get()));
        if (portrait) {
            // An empty slot may have tinted the portrait grey to show a required group, so the
            // colour is put back.
            portrait->SetColor(Engine::Color::white());
            if (isMiniMode) {
                // The texture name is a key for what is already shown: redrawing the same wrestler
                // starts no new load. Mini mode and full mode use different name fields, so a
                // change of mode loads again when those names differ.
                if (wrestler->PortraitTexture() != loadedPortraitTextureName) {
                    loadedPortraitTextureName = wrestler->PortraitTexture();
                    // Mini mode prefers a portrait that is already at hand and falls back to the
                    // on-demand load.
                    if (auto sprite = sprites ? sprites->GetWrestlerPortrait(*wrestler) : nullptr) {
                        portrait->SetSprite(sprite);
                    } else {
                        LoadOnDemand(wrestler->PortraitTextureAltCombinedODL(), portrait);
                    }
                }
            } else {
                // Mini mode does not touch the injury cross, which keeps its last state there.
                UIUtils::SetShown(injuredCrossOff, wrestler->CalculateIsInjured());
                if (wrestler->PortraitTextureBig() != loadedPortraitTextureName) {
                    loadedPortraitTextureName = wrestler->PortraitTextureBig();
                    LoadOnDemand(wrestler->PortraitTextureAltCombinedODL(), portrait);
                }
            }
        }
        UIUtils::SetShown(rarityStarGroup, true);
        // A character without a form row is drawn with a rarity of 0.
        WrestlerTileScript::PopulateRarityStars(rarityStarGroup.Get(), rarityStarTemplate.Get(),
                                                wrestler->Form ? wrestler->Form->Rarity() : 0, false);
        if (healthGroup) {
            healthGroup->ShowFullHeal(wrestler);
        }
        RefreshBoostBadge(*wrestler);
        UIUtils::SetText(val_Name, OrvCore::OrvLocalization::Get(wrestler->Name()));
        UIUtils::SetText(val_Level, std::to_string(wrestler->Level));
        UIUtils::SetText(val_Power, std::to_string(wrestler->Talent));
        return;
    }
    UIUtils::SetShown(setGroup, false);
    UIUtils::SetShown(portrait, false);
    // A joined card shows no requirement in its empty slots.
    UIUtils::SetShown(unsetGroup, !(currentFightCard && currentFightCard->Joined()));
    if (!isOpponent) {
        if (SlotMode == WrestlerSlotMode::PrepScreen) {
            // The campaign's team slots ask what the quest asks of them.
            const QuestData* quest = PlayerInfoScript::HasInstance()
                                         ? PlayerInfoScript::Instance()->StateData.CurrentActiveQuest()
                                         : nullptr;
            const auto* requirements = quest ? quest->QuestRequirements() : nullptr;
            // Requirements are matched to slots by position. A quest with two entries asks nothing
            // of slot 2, and an entry without a value becomes an empty string, which just clears
            // the pictures.
            if (requirements && slotNum >= 0 && int(requirements->size()) > slotNum) {
                ShowRequiredInfo((*requirements)[std::size_t(slotNum)].value_or(std::string()), true);
            } else {
                ShowRequiredInfo({}, true);
            }
        } else {
            ShowRequiredInfo({}, true);
        }
    }
    // Comes after the quest's requirements so that a fight card's own replace them. The pointer is
    // kept, not the data, so the requirement must outlive the tile's use of it.
    if (fcReq) {
        fightCardReqData = fcReq;
        ShowRequiredInfoFightCard();
    } else if (UIManager::HasInstance() && Lineup() && UIManager::Instance()->TopScreen() == Lineup()) {
        // With the lineup screen on top and no requirement given, pictures left from an earlier
        // state are cleared.
        ShowRequiredInfo({}, true);
    }
    UIUtils::SetShown(boostBadge, false);
}

// Looks up the boosts for the side the tile stands on, so IsOpponent must already be set. Without
// a form row or a boost table the badge is hidden.
void FightCardCharacterTileScript::RefreshBoostBadge(const CharacterItem& wrestler) {
    if (!boostBadge) {
        return;
    }
    bool boosted = false;
    if (wrestler.Form && BoostDataManager::HasInstance()) {
        const auto& side = IsOpponent ? OrvCore::PlayerType::Opponent() : OrvCore::PlayerType::User();
        const auto boosts = BoostDataManager::Instance().GetActiveBoosts(
            wrestler.Form, side, RosterInventoryController::GetPreMatchMode());
        boosted = BoostDataManager::IsIndividualBoostActive(&boosts);
    }
    UIUtils::SetShown(boostBadge, boosted);
}

void FightCardCharacterTileScript::Update() {
    if (healthBarHolder) {
        // Follows the health group on every update, so the holder disappears with the group's root
        // and stays hidden when there is no group.
        UIUtils::SetShown(healthBarHolder, healthGroup && healthGroup->RootShown());
    }
}

// The first picture drawn resets the slot and the rest add to it. With a superstar and two groups
// the reset flags are true, false, false; with two groups alone they are true, false. Resetting on
// a later one would wipe the pictures before it.
void FightCardCharacterTileScript::ShowRequiredInfoFightCard() {
    if (!fightCardReqData) {
        return;
    }
    const bool star = fightCardReqData->SuperStarID.has_value();
    if (star) {
        ShowRequiredInfo(*fightCardReqData->SuperStarID, true);
    }
    for (std::size_t i = 0; i < fightCardReqData->EraGroupIDs.size(); ++i) {
        ShowRequiredInfo(fightCardReqData->EraGroupIDs[i], i == 0 && !star);
    }
}

bool FightCardCharacterTileScript::hasRequiredInfoFightCard() const {
    return fightCardReqData && (fightCardReqData->SuperStarID || !fightCardReqData->EraGroupIDs.empty());
}

// Draws one requirement, adding to those already shown unless reset is set. The ID is looked up in
// the category, character and superstar group tables, but pictures come through a category row; an
// ID known just as a character brings up the label and nothing else.
void FightCardCharacterTileScript::ShowRequiredInfo(const std::string& stableOrWrestlerID, bool reset) {
    if (reset) {
        for (const auto& icon : requirementIcons) {
            UIUtils::SetShown(icon, false);
        }
        requirementIconsSet = 0;
        UIUtils::SetShown(rarityStarGroup, false);
        if (healthGroup) {
            healthGroup->SetHealActive(false);
        }
    }
    // Callers pass an empty ID with reset set to clear the pictures without drawing new ones.
    if (stableOrWrestlerID.empty()) {
        return;
    }
    const std::string& id = stableOrWrestlerID;
    const CharacterCategoryData* stable = CharacterCategoryDataManager::HasInstance()
                                              ? CharacterCategoryDataManager::Instance().GetData(id, true)
                                              : nullptr;
    const CharacterData* row =
        CharacterDataManager::HasInstance() ? CharacterDataManager::Instance().GetData(id, true) : nullptr;
    const SSGroupData* group =
        SSGroupDataManager::HasInstance() ? SSGroupDataManager::Instance().GetData(id, true) : nullptr;
    if (!stable) {
        UIUtils::SetShown(requiredLabel, row != nullptr);
        return;
    }
    const SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    // Superstar and class requirements need a single picture, which goes to the first icon.
    const auto firstIcon = [this](std::shared_ptr<Engine::Sprite> sprite) {
        if (!requirementIcons.empty() && requirementIcons.front()) {
            UIUtils::SetShown(requirementIcons.front(), true);
            UIUtils::ShowIcon(requirementIcons.front(), std::move(sprite));
        }
    };
    const std::string& logo = stable->LogoTexture();
    // The kind of requirement is read from the texture path, and for rarity from the ID, so the
    // order of these tests decides when a name fits more than one.
    if (logo.find("Wrestlers") != std::string::npos) {
        if (group) {
            UIUtils::SetShown(portrait, true);
            if (portrait) {
                portrait->SetColor(Engine::Color::gray());
            }
            // The next character shown loads its own portrait over the group's.
            loadedPortraitTextureName.clear();
            LoadOnDemand(group->PortraitTextureBig(), portrait);
        } else {
            std::string name = logo;
            // The lookup wants the bare name, so "UI/Wrestlers/Abc" becomes "Abc".
            Engine::ReplaceAll(name, "UI/Wrestlers/", "");
            firstIcon(sprites ? sprites->GetWrestlerPortrait(name) : nullptr);
        }
    } else if (logo.find("Class") != std::string::npos) {
        // Each position is an index into the shared ClassIcons, so this order must match theirs: a
        // path with "ClassGreen" uses entry 2.
        static constexpr const char* kClasses[] = {"ClassBlack",  "ClassBlue", "ClassGreen",
                                                   "ClassPurple", "ClassRed",  "ClassYellow"};
        for (std::size_t i = 0; i < std::size(kClasses); ++i) {
            if (logo.find(kClasses[i]) != std::string::npos) {
                if (sprites && i < sprites->ClassIcons.size()) {
                    firstIcon(sprites->ClassIcons[i]);
                }
                break;
            }
        }
    } else if (id.find("Rarity") != std::string::npos) {
        int rarity = 0;
        // Takes what follows the last underscore, so "Rarity_4" gives 4. With no underscore, npos
        // + 1 wraps to 0 and the whole ID is tried; if that does not start with a number, the
        // rarity stays 0 and no stars are set.
        const std::string digits = id.substr(id.rfind('_') + 1);
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), rarity);
        if (parsed.ec == std::errc() && rarity > 0) {
            WrestlerTileScript::PopulateRarityStars(rarityStarGroup.Get(), rarityStarTemplate.Get(), rarity,
                                                    false);
        }
        UIUtils::SetShown(rarityStarGroup, true);
    } else {
        // Requirements beyond the number of icons are dropped rather than written past the end.
        if (requirementIconsSet >= int(requirementIcons.size())) {
            return;
        }
        Engine::Image* icon = requirementIcons[std::size_t(requirementIconsSet)].Get();
        if (icon) {
            icon->gameObject()->SetActive(true);
            // Drawn only once it has a picture: the on-demand load shows it when its texture comes.
            UIUtils::ShowIcon(icon, nullptr);
            if (logo.empty()) {
                Engine::Debug::LogError("stable.LogoTexture is empty for slot requirement " + id);
            } else if (auto sprite = OrvCore::OrvResourceManager::LoadResource<Engine::Sprite>(logo)) {
                // A sprite that can be loaded directly is used at once; otherwise the on-demand
                // load fills the icon later.
                UIUtils::ShowIcon(icon, sprite);
            } else if (OrvCore::OrvResourceManager::HasInstance()) {
                CharacterCategoryDataManager::LoadEraIconFromODL(stable, icon);
            }
        }
        // Moves to the next icon even if this one had no picture, so each group keeps its own
        // place.
        ++requirementIconsSet;
        UIUtils::SetShown(requiredLabel, true);
        return;
    }
    UIUtils::SetShown(requiredLabel, true);
}

// Makes the text for the notice that nobody fits the slot. A required superstar takes the place of
// the groups, and names that cannot be found are left out, so the result may be empty.
std::string FightCardCharacterTileScript::RequirementNames() const {
    if (!fightCardReqData) {
        return {};
    }
    std::vector<std::string> names;
    auto categoryName = [](const std::string& id) -> std::string {
        if (!CharacterCategoryDataManager::HasInstance()) {
            return {};
        }
        const auto* row = CharacterCategoryDataManager::Instance().GetData(id, true);
        return row ? row->Name() : std::string();
    };
    if (!fightCardReqData->SuperStarID) {
        for (const auto& id : fightCardReqData->EraGroupIDs) {
            if (std::string name = categoryName(id); !name.empty()) {
                names.push_back(std::move(name));
            }
        }
    } else {
        const auto* row = CharacterDataManager::HasInstance()
                              ? CharacterDataManager::Instance().GetData(*fightCardReqData->SuperStarID, true)
                              : nullptr;
        // The superstar ID may name a category instead of a character row, in which case the
        // category's name is used as it stands, without localization.
        std::string name = row ? OrvCore::OrvLocalization::Get(row->Name()) : categoryName(*fightCardReqData->SuperStarID);
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
    }
    std::string joined;
    for (const auto& name : names) {
        // The separator goes in once there is text before it: names A and B give "A, B".
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

// Passes the slot's requirement on to the roster picker. A superstar outranks the groups, so at
// most one of the two keys is added, and without a requirement neither is.
void FightCardCharacterTileScript::AddRosterPickFilter(UIScreen::ScreenInfo& info, const FightCardSlotRequirement* req,
                                                       const CharacterPtr& current) {
    if (req && req->SuperStarID && !req->SuperStarID->empty()) {
        info.Add("RequiredSS", *req->SuperStarID);
    } else if (req && !req->EraGroupIDs.empty()) {
        info.Add("RequiredSSMulti", req->EraGroupIDs);
    }
    if (current) {
        info.Add("Current", current->ID);
    }
}

// A null wrestler passes, because emptying a slot is allowed whatever the slot requires.
bool FightCardCharacterTileScript::CanSetWrestler(const CharacterPtr& wrestler) const {
    if (!wrestler || !fightCardReqData) {
        return true;
    }
    return fightCardReqData->DoesWrestlerMeetRequirements(*wrestler);
}

void FightCardCharacterTileScript::OnClickButton() {
    if (isDefaultClickEnabled) {
        DefaultClick();
    }
}

// Opponent tiles ignore clicks. An empty slot goes straight to the picker, since there is nobody
// to manage.
void FightCardCharacterTileScript::DefaultClick() {
    if (IsOpponent) {
        return;
    }
    if (!Wrestler) {
        OnClickReplace();
        return;
    }
    if (!OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    // The popup's buttons may be pressed after the tile is gone, so both handlers test this
    // reference first.
    Engine::Ref<FightCardCharacterTileScript> self(this);
    OrvCore::SimplePopupController::Instance()->ShowNewContext(
        transform()->position(),
        {{OrvCore::OrvLocalization::Get("!!BUTTON_REPLACE"),
          [self] {
              if (self) {
                  self->OnClickReplace();
              }
          },
          OrvCore::ButtonColor::Orange},
         {OrvCore::OrvLocalization::Get("!!BUTTON_MODIFY"),
          [self] {
              if (self) {
                  self->OnClickManage();
              }
          },
          OrvCore::ButtonColor::Green}});
}

void FightCardCharacterTileScript::OnClickReplace() {
    if (FightClubController* lineup = Lineup()) {
        FightCardSelectWrestler(lineup->GetSelectedWrestlerIdList());
    }
}

// Opens the roster page of the wrestler in the slot, marked as coming from PVE; an empty slot has
// nobody to open.
void FightCardCharacterTileScript::OnClickManage() {
    if (!UIManager::HasInstance() || !Wrestler) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", Wrestler);
    info->Add(RosterSuperstarHubController::kPanelFromKey, PanelFromEnum::PVE);
    UIManager::Instance()->QueuePush("frontEnd_roster_ss", info);
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->DarkenPanel(nullptr, 0.2f);
    }
}

// Opens the roster in selection mode for this slot. When the slot has a requirement, the
// candidates are checked beforehand, so that the player gets a notice instead of a picker in which
// nobody fits. The choice comes back later through the selector callback, not as a result of this
// call.
void FightCardCharacterTileScript::FightCardSelectWrestler(const std::vector<std::string>& selectedWrestlers) {
    FightClubController* lineup = Lineup();
    if (!lineup || !UIManager::HasInstance()) {
        return;
    }
    if (hasRequiredInfoFightCard()) {
        const auto candidates = lineup->GetWrestlerListForEntry();
        // Uses the same test as the final placement, so a candidate counted here is not turned
        // down later for the requirement.
        const bool any = std::any_of(candidates.begin(), candidates.end(),
                                     [this](const CharacterPtr& c) { return c && CanSetWrestler(c); });
        if (!any) {
            // Nobody the player has or can recruit stands in this slot: say who would.
            if (lineup->currentFightCard) {
                auto info = std::make_shared<UIScreen::ScreenInfo>();
                info->Add(FightClubModalsScript::kModeKey, FightClubModalsScript::modalModes::lootConfirm);
                info->Add("reqString", RequirementNames());
                UIManager::Instance()->QueuePush(FightClubModalsScript::PREFAB_NAME, info);
            } else if (lineup->IsFeudMode()) {
                auto info = std::make_shared<UIScreen::ScreenInfo>();
                info->Add("modalMode", 2); // the feud modal's loot notice
                info->Add("reqString", RequirementNames());
                UIManager::Instance()->QueuePush("frontEnd_factionfeud_modals", info);
            }
            // The picker stays closed even when neither mode above had a notice to show.
            return;
        }
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("Mode", std::string("WrestlerSelect"));
    std::vector<CharacterPtr> assigned;
    for (const auto& c : lineup->mWrestlers) {
        // The lineup holds null for empty slots, which the picker's list of assigned wrestlers
        // leaves out.
        if (c) {
            assigned.push_back(c);
        }
    }
    if (!assigned.empty()) {
        info->Add("AssignedSS", assigned);
    }
    AddRosterPickFilter(*info, fightCardReqData, Wrestler);
    Engine::Ref<FightCardCharacterTileScript> self(this);
    // The picker can outlast the tile, so the choice is dropped if the tile is gone by then.
    info->Add("wrestlerSelector", RosterInventoryController::OnWrestlerSelect([self](const CharacterPtr& picked) {
                  if (self) {
                      self->OnRosterWrestlerSelect(picked);
                  }
              }));
    info->Add("currentList", selectedWrestlers);
    info->Add("fightCard", lineup->currentFightCard);
    RosterHubController::PushRosterHub(info);
}

void FightCardCharacterTileScript::OnRosterWrestlerSelect(const CharacterPtr& wrestler) {
    // A handler set by the owner takes over completely: the requirement and health checks in
    // FightCardSetWrestler are then not run from here.
    if (onFightCardWrestlerSelect) {
        onFightCardWrestlerSelect(*this, wrestler);
        return;
    }
    FightCardSetWrestler(wrestler, false, false);
}

// Tries to put a wrestler in this slot, or empties it for null. False means nothing was done,
// either for lack of a lineup screen or because the slot already holds that wrestler; true also
// covers the case where the health modal was opened instead.
bool FightCardCharacterTileScript::FightCardSetWrestler(const CharacterPtr& wrestler, bool forceSet, bool forceRefresh) {
    FightClubController* lineup = Lineup();
    if (!lineup) {
        return false;
    }
    // A wrestler who does not meet the requirement turns into null, so unless the slot was already
    // empty the call goes on to clear it instead of keeping its former occupant.
    const CharacterPtr placed = CanSetWrestler(wrestler) ? wrestler : nullptr;
    // Compares objects, not IDs. forceSet lets the same wrestler through, for callers that need
    // the placement repeated.
    if (placed == Wrestler && !forceSet) {
        return false;
    }
    // With the health gate on, a wrestler still recovering is not placed. The modal gets this tile
    // along with the wrestler, and the lineup stays as it was.
    if (placed && FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive(FeatureGate::gate_health_on) &&
        placed->GetTimeUntilFullHealth() > 0) {
        lineup->OpenHealthModal(placed, this);
        return true;
    }
    // The lineup screen carries out the placement; this method does not assign Wrestler itself.
    // forceRefresh then asks the screen to redraw its blades.
    lineup->PlaceInLineup(Slot, placed);
    if (forceRefresh) {
        lineup->PopulateBlades();
    }
    return true;
}
