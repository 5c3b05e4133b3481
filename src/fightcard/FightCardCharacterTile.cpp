#include "fightcard/FightCardCharacterTile.h"

#include <algorithm>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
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
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "fightcard/FightClubController.h"
#include "fightcard/FightClubModalsScript.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<FightCardCharacterTileScript>("OnClickButton", &FightCardCharacterTileScript::OnClickButton);
    Engine::Methods::Register<FightCardCharacterTileScript>("OnClickRPS", &FightCardCharacterTileScript::OnClickRPS);
    return true;
}();

FightClubController* Lineup() {
    return UIManager::HasInstance() ? UIManager::Instance()->GetScreen<FightClubController>() : nullptr;
}

void LoadOnDemand(const std::string& path, const Engine::Ref<Engine::Image>& image) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get());
    }
}

} // namespace

FightCardCharacterTileScript* FightCardCharacterTileScript::Create(Engine::Transform* parent, Engine::Vector2 at) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box("SlotTile", parent, at, {200, 280});
    auto* tile = go->AddComponent<FightCardCharacterTileScript>();
    Engine::TextLabel* caption = nullptr;
    // The slot's button leaves the top strip to the class-advantage button.
    Engine::Button* button = MakeButton("SlotButton", go->transform(), {0, -25}, {200, 230}, "", &caption);
    button->onClick.AddPersistentListener(tile, "OnClickButton");
    Engine::GameObject* set = Fill("Set", go->transform());
    tile->setGroup.Reset(set);
    tile->colorFrame.Reset(
        Paint(Box("ColorFrame", set->transform(), {0, 0}, {200, 280}), Engine::Color(0.35f, 0.35f, 0.4f)));
    tile->portrait.Reset(
        Paint(Box("Portrait", set->transform(), {0, 40}, {180, 160}), Engine::Color::white()));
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
    Engine::GameObject* stars = Box("RarityStars", go->transform(), {0, -95}, {190, 24});
    tile->rarityStarGroup.Reset(stars);
    tile->rarityStarTemplate.Reset(
        Paint(Box("Star", stars->transform(), {0, 0}, {22, 22}), Engine::Color::white())->gameObject());
    tile->rarityStarTemplate->SetActive(false);
    tile->val_Name.Reset(BlankText("Name", set->transform(), {0, 40}, {190, 50}, 24));
    tile->val_Level.Reset(BlankText("Level", set->transform(), {-50, -70}, {90, 40}, 22));
    tile->val_Power.Reset(BlankText("Power", set->transform(), {50, -70}, {90, 40}, 22));
    tile->val_Health.Reset(BlankText("Health", set->transform(), {0, -115}, {190, 40}, 22));
    Engine::GameObject* unset = Fill("Unset", go->transform());
    tile->unsetGroup.Reset(unset);
    tile->requiredLabel.Reset(Box("Required", unset->transform(), {0, 0}, {190, 200}));
    tile->val_Required.Reset(BlankText("RequiredText", tile->requiredLabel->transform(), {0, 0}, {190, 200}, 22));
    KeyButton("ClassAdvantageButton", go->transform(), {75, 117}, {44, 40}, "?", tile, "OnClickRPS");
    return tile;
}

void FightCardCharacterTileScript::Awake() {
    QFResourceData* resources = Economy::Resources();
    if (!resources || IsOpponent) {
        return;
    }
    Engine::Ref<FightCardCharacterTileScript> self(this);
    characterToken_ = resources->onCharacterUpdated.Subscribe([self](CharacterItem* updated) {
        if (self) {
            self->OnCharacterUpdated(updated);
        }
    });
}

void FightCardCharacterTileScript::OnDestroy() {
    if (characterToken_ != 0) {
        if (QFResourceData* resources = Economy::Resources()) {
            resources->onCharacterUpdated.Unsubscribe(characterToken_);
        }
        characterToken_ = 0;
    }
}

void FightCardCharacterTileScript::OnCharacterUpdated(CharacterItem* updated) {
    const QFResourceData* resources = Economy::Resources();
    if (!updated || !Wrestler || !resources || Wrestler->UniqueId.empty() || updated->UniqueId != Wrestler->UniqueId) {
        return;
    }
    for (const auto& owned : resources->Characters) {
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

void FightCardCharacterTileScript::Populate(const CharacterPtr& wrestler, bool isOpponent, int slotNum,
                                            bool isMiniMode, const FightCardSlotRequirement* fcReq) {
    gameObject()->SetActive(true);
    Wrestler = wrestler;
    IsOpponent = isOpponent;
    Slot = slotNum;
    IsMiniMode = isMiniMode;
    if (wrestler) {
        UIUtils::SetShown(setGroup, true);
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
            portrait->SetColor(Engine::Color::white());
            if (isMiniMode) {
                if (wrestler->PortraitTexture() != loadedPortraitTextureName) {
                    loadedPortraitTextureName = wrestler->PortraitTexture();
                    if (auto sprite = sprites ? sprites->GetWrestlerPortrait(*wrestler) : nullptr) {
                        portrait->SetSprite(sprite);
                    } else {
                        LoadOnDemand(wrestler->PortraitTextureAltCombinedODL(), portrait);
                    }
                }
            } else {
                UIUtils::SetShown(injuredCrossOff, wrestler->CalculateIsInjured());
                if (wrestler->PortraitTextureBig() != loadedPortraitTextureName) {
                    loadedPortraitTextureName = wrestler->PortraitTextureBig();
                    LoadOnDemand(wrestler->PortraitTextureAltCombinedODL(), portrait);
                }
            }
        }
        UIUtils::SetShown(rarityStarGroup, true);
        WrestlerTileScript::PopulateRarityStars(rarityStarGroup.Get(), rarityStarTemplate.Get(),
                                                wrestler->Form ? wrestler->Form->Rarity() : 0, false);
        UIUtils::SetText(val_Name, OrvCore::OrvLocalization::Get(wrestler->Name()));
        UIUtils::SetText(val_Level, std::to_string(wrestler->Level));
        UIUtils::SetText(val_Power, std::to_string(wrestler->Talent));
        UIUtils::SetText(val_Health, std::to_string(wrestler->CalculateCurrentHP()) + "/" + std::to_string(wrestler->GetStat(0)));
        return;
    }
    UIUtils::SetShown(setGroup, false);
    // A joined card shows no requirement in its empty slots.
    UIUtils::SetShown(unsetGroup, !(currentFightCard && currentFightCard->Joined()));
    ShowRequiredInfo({}, true);
    if (fcReq) {
        fightCardReqData = fcReq;
        ShowRequiredInfoFightCard();
    }
}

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

void FightCardCharacterTileScript::ShowRequiredInfo(const std::string& id, bool reset) {
    if (reset) {
        requiredShown_.clear();
    }
    if (!id.empty()) {
        requiredShown_.push_back(id);
    }
    UIUtils::SetShown(requiredLabel, !requiredShown_.empty());
    UIUtils::SetText(val_Required, requiredShown_.empty() ? std::string() : RequirementNames());
}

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
        std::string name = row ? OrvCore::OrvLocalization::Get(row->Name()) : categoryName(*fightCardReqData->SuperStarID);
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
    }
    std::string joined;
    for (const auto& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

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

void FightCardCharacterTileScript::FightCardSelectWrestler(const std::vector<std::string>& selectedWrestlers) {
    FightClubController* lineup = Lineup();
    if (!lineup || !UIManager::HasInstance()) {
        return;
    }
    if (hasRequiredInfoFightCard()) {
        const auto candidates = lineup->GetWrestlerListForEntry();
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
            return;
        }
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("Mode", std::string("WrestlerSelect"));
    std::vector<CharacterPtr> assigned;
    for (const auto& c : lineup->mWrestlers) {
        if (c) {
            assigned.push_back(c);
        }
    }
    if (!assigned.empty()) {
        info->Add("AssignedSS", assigned);
    }
    AddRosterPickFilter(*info, fightCardReqData, Wrestler);
    Engine::Ref<FightCardCharacterTileScript> self(this);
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
    if (onFightCardWrestlerSelect) {
        onFightCardWrestlerSelect(*this, wrestler);
        return;
    }
    FightCardSetWrestler(wrestler, false, false);
}

bool FightCardCharacterTileScript::FightCardSetWrestler(const CharacterPtr& wrestler, bool forceSet, bool forceRefresh) {
    FightClubController* lineup = Lineup();
    if (!lineup) {
        return false;
    }
    const CharacterPtr placed = CanSetWrestler(wrestler) ? wrestler : nullptr;
    if (placed == Wrestler && !forceSet) {
        return false;
    }
    if (placed && FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive(FeatureGate::gate_health_on) &&
        placed->GetTimeUntilFullHealth() > 0) {
        lineup->OpenHealthModal(placed, this);
        return true;
    }
    lineup->PlaceInLineup(Slot, placed);
    if (forceRefresh) {
        lineup->PopulateBlades();
    }
    return true;
}
