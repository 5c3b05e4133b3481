/*
 * Shows one recipe with its materials, costs and duration, and takes the player through starting
 * it. Populate rebuilds the whole view from craftRecipeTileData and fills the state that the start
 * relies on: normalCosts, instantCost and isAtCrewCapacity. PurchaseJob is a chain of gates (crew
 * space, a job already running, payment) that is entered again from the top after an obstacle is
 * cleared, and StartJob sends the request at its end. Replies come back later, so callbacks hold a
 * reference to the popup and test it before use. Refused steps refresh the hub and repopulate the
 * popup.
 */
#include "city/crafting/CraftingCraftPopup.h"

#include <algorithm>

#include "city/CityFeature.h"
#include "city/CityUpsellPopup.h"
#include "city/crafting/CraftingHubScreen.h"
#include "city/crafting/CraftingRecipeTile.h"
#include "city/crafting/CraftingSidePopups.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobTypes.h"
#include "city/views/BuildingManager.h"
#include "content/OrvResourceManager.h"
#include "core/OrvDictionary.h"
#include "core/RJUtilsClock.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

using Orv::GameFeatures::CityFeature;

namespace {

CityFeature* City() { return CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; }

} // namespace

// The recipe travels in the screen info under the key that PushRoutine reads back.
void CraftingCraftPopup::Raise(const std::shared_ptr<CraftingRecipeTileData>& recipe) {
    if (!recipe || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoCraftRecipeTileData, recipe);
    UIManager::Instance()->QueuePush(kShortName, info);
}

// The instant price comes on top of the recipe's normal costs, not in their place: 200 of one
// currency and an instant price of 15 in another are charged together. The work is done on a clone
// so that normalCosts stays right for a later normal start.
CraftingCraftPopup::CostMap CraftingCraftPopup::StartCosts(const CostMap& normalCosts,
                                                           const std::optional<std::pair<std::string, int>>& instantCost,
                                                           bool isInstant) {
    CostMap costs = DictionaryUtils::Clone(normalCosts);
    if (isInstant && instantCost) {
        DictionaryUtils::AddValue(costs, instantCost->first, instantCost->second);
    }
    return costs;
}

// Moves through the list in a circle. The recipe is found by pointer identity, and one that is not
// in the list is returned unchanged.
std::shared_ptr<CraftingRecipeTileData> CraftingCraftPopup::Step(
    const std::vector<std::shared_ptr<CraftingRecipeTileData>>& list, const std::shared_ptr<CraftingRecipeTileData>& shown,
    int by) {
    const auto at = std::find(list.begin(), list.end(), shown);
    if (at == list.end() || list.empty()) {
        return shown;
    }
    const int n = int(list.size());
    // The remainder of a negative number is negative in C++, hence the added n and second
    // remainder. With 4 recipes, stepping by -1 from index 0 gives -1, then 3, the last one;
    // stepping by 1 from index 3 gives 0.
    const int index = ((int(at - list.begin()) + by) % n + n) % n;
    return list[std::size_t(index)];
}

Engine::Routine CraftingCraftPopup::PushRoutine(InfoPtr info) {
    craftRecipeTileData = info && info->KeyExists(infoCraftRecipeTileData)
                              ? info->TryGet<std::shared_ptr<CraftingRecipeTileData>>(infoCraftRecipeTileData)
                              : nullptr;
    UnlockedRecipeCells.clear();
    // The recipes to step through come from the hub that opened the popup. Without a hub or its
    // house the list stays empty and both arrows are hidden.
    CraftingHubScreen* hub = craftRecipeTileData ? craftRecipeTileData->craftingHubScreen.Get() : nullptr;
    const OrvCore::JobHouse* house = hub ? hub->House() : nullptr;
    if (hub && house) {
        for (const auto& cell : hub->RecipeCells) {
            if (cell->unlockLevel <= house->Level) {
                // The hub's own shared pointers are stored, not copies of the data, because Step
                // looks for the shown recipe by identity.
                UnlockedRecipeCells.push_back(cell);
            }
        }
    }
    UIUtils::SetShown(LeftButtonRoot, UnlockedRecipeCells.size() > 1);
    UIUtils::SetShown(RightButtonRoot, UnlockedRecipeCells.size() > 1);
    // The content is filled before the base class's push is awaited, so the popup does not come up
    // with the template's contents.
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// Balances, materials and crew space can change while another screen is on top, so the view is
// rebuilt on return.
void CraftingCraftPopup::OnFocus() {
    PopupContentScreen::OnFocus();
    Populate();
}

void CraftingCraftPopup::Populate() {
    // The state is reset ahead of the early returns below, so a missing recipe or job row cannot
    // leave the previous recipe's costs behind.
    normalCosts.clear();
    instantCost.reset();
    allMaterialsOwned = false;
    isAtCrewCapacity = false;
    UIUtils::DestroyChildren(MaterialTilesGrid);
    if (!craftRecipeTileData) {
        return;
    }
    const std::string title = Engine::Unicode::ToUpper(OrvCore::OrvLocalization::Get(craftRecipeTileData->recipeName));
    UIUtils::SetText(val_Title, title);
    SetTitle(title, false, 0, true);
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (resources && img_RecipeIcon && !craftRecipeTileData->iconPath.empty()) {
        resources->LoadOnDemandLooseTextureToImage(craftRecipeTileData->iconPath, img_RecipeIcon.Get(), {},
                                                   {}, false, true, {}, 0.25f);
    }
    const Orv::Jobs::LatentJob* job = craftRecipeTileData->latentJob.get();
    const OrvCore::LatentJobData* row = job ? job->GetData() : nullptr;
    // Without a job row there is nothing to price or time, so both the start buttons and the timer
    // block are hidden.
    if (!row) {
        Engine::Debug::LogWarning("Not Job Data!!!???");
        UIUtils::SetShown(ButtonsBlock, false);
        UIUtils::SetShown(TimerBlock, false);
        return;
    }
    const bool boost = dynamic_cast<const Orv::Jobs::BoostJob*>(job) != nullptr;
    UIUtils::SetShown(InfoButtonRoot, !boost);
    allMaterialsOwned = true;
    // Costs are split in two. Crafting currencies go into normalCosts and are handed to the
    // purchase step, where a shortfall does not hide the buttons. Everything else is a material
    // with its own tile, and one short material, such as 2 owned of 3 needed, is enough to replace
    // the buttons with the warning. A row without costs counts as fully covered.
    for (const auto& [id, amount] : row->GetCosts().value_or(CurrencyAmountMap{})) {
        if (CraftingMaterialTile::IsCraftingCurrency(id)) {
            CurrencyAmountParser::Add(normalCosts, id, amount);
            continue;
        }
        const int owned = CraftingMaterialTile::Owned(id);
        // The running value is part of the expression, so a later material in good supply cannot
        // undo an earlier shortage.
        allMaterialsOwned = allMaterialsOwned && owned >= amount;
        if (materialTemplate && MaterialTilesGrid) {
            auto* tile = Engine::Instantiate(materialTemplate.Get(), MaterialTilesGrid.Get());
            tile->gameObject()->SetActive(true);
            tile->Populate(id, owned, amount);
        }
    }
    // Has to follow the loop above, which fills the normalCosts that it displays.
    PopulateCostItems();
    UpdateCrewCapacity();
    UIUtils::SetShown(TimerBlock, !allMaterialsOwned);
    UIUtils::SetShown(MaterialsWarningBlock, !allMaterialsOwned);
    UIUtils::SetShown(ButtonsBlock, allMaterialsOwned);
    // Craft jobs show their duration after boosts; other types, boost jobs among them, show the
    // plain one from the row.
    const int seconds = row->Type() == Orv::Jobs::CraftJob::TYPE ? int(Orv::Jobs::CraftJob::GetBoostedDuration(*row))
                                                                  : row->Duration();
    const std::string duration = OrvCore::ScenicUtils::FormatSecondsToHMS(seconds);
    const std::string progressive = CraftingHubScreen::GetCraftingVerb(craftRecipeTileData->craftVerb);
    if (allMaterialsOwned) {
        // The price must be fetched before the next line, because Populate cleared instantCost at
        // its start and the instant button is shown only when a price exists.
        RefreshInstantPrice();
        UIUtils::SetShown(InstantButton, instantCost.has_value());
        UIUtils::SetText(val_CraftButtonText,
                         Engine::Unicode::ToUpper(CraftingHubScreen::GetCraftVerb(craftRecipeTileData->craftVerb)));
        UIUtils::SetText(val_CraftButtonTime, duration);
    } else if (boost) {
        UIUtils::SetText(val_BuildTime, OrvCore::OrvLocalization::Get("!!BOOST_DURATION") + " " + duration);
        UIUtils::SetText(val_MaterialWarningInfo, OrvCore::OrvLocalization::Get("!!BOOST_MATERIALS_WARNING"));
    } else {
        UIUtils::SetText(val_BuildTime,
                         CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CRAFT_TIME"), "<val1>", progressive) + " " + duration);
        UIUtils::SetText(val_MaterialWarningInfo,
                         CraftingHubScreen::Filled(OrvCore::OrvLocalization::Get("!!CRAFT_MATERIALS_WARNING"), "<val1>", progressive));
    }
    UIUtils::SetText(BoostDesc, boost ? OrvCore::OrvLocalization::Get(craftRecipeTileData->recipeDesc) : std::string());
}

void CraftingCraftPopup::PopulateCostItems() {
    UIUtils::DestroyChildren(CraftCostGrid);
    for (const auto& [id, amount] : normalCosts) {
        // The balance bar is requested before the template check, so it appears even where the
        // cost items themselves cannot be built.
        CreateResourceBar(id);
        if (!CraftCostGrid || !costItemTemplate) {
            continue;
        }
        Engine::GameObject* item = Engine::Instantiate(costItemTemplate.Get(), CraftCostGrid.Get());
        item->name = "Cost_" + id;
        item->SetActive(true);
        Engine::Transform* icon = item->transform()->Find("Icon");
        CurrencyData* row = UIButtonArt::CurrencyRow(id);
        if (icon && row) {
            row->LoadTextureToImage(icon->gameObject()->GetComponent<Engine::Image>(), 0.15f, nullptr);
        }
        Engine::Transform* price = item->transform()->Find("Price");
        if (auto* label = price ? price->gameObject()->GetComponent<Engine::TextLabel>() : nullptr) {
            // The owned amount is passed along with the price, so the formatted text can take the
            // player's balance into account.
            label->SetText(UIButtonArt::FormatPriceText(amount, CraftingMaterialTile::Owned(id)));
        }
    }
    // The premium balance is always in view: it pays the instant start and any shortfall.
    CreateResourceBar("HardCurrency");
}

// Takes the first entry of the job's speed-up costs as the instant price. When there is none, the
// method returns without touching instantCost; clearing it is Populate's task.
void CraftingCraftPopup::RefreshInstantPrice() {
    const Orv::Jobs::LatentJob* job = craftRecipeTileData ? craftRecipeTileData->latentJob.get() : nullptr;
    const OrvCore::LatentJobData* row = job ? job->GetData() : nullptr;
    const auto speedUp = row ? row->GetSpeedUpCosts() : std::nullopt;
    if (!speedUp || speedUp->empty()) {
        return;
    }
    // Worked out before instantCost is overwritten. As Update calls this every frame, the icon is
    // loaded only when the currency differs or when Populate has just cleared the price.
    const bool currencyChanged = !instantCost || instantCost->first != speedUp->front().first;
    instantCost = speedUp->front();
    if (currencyChanged && img_InstantIcon) {
        if (CurrencyData* currency = UIButtonArt::CurrencyRow(instantCost->first)) {
            currency->LoadTextureToImage(img_InstantIcon.Get(), 0.15f, nullptr);
        }
    }
    UIUtils::SetText(val_InstantPrice, BuildingManager::FormatSpeedUpCost(instantCost->second));
}

// Keeps the instant price current while the popup is open, so the price passed on by PurchaseJob
// is the one last shown.
void CraftingCraftPopup::Update() {
    if (craftRecipeTileData) {
        RefreshInstantPrice();
    }
}

// Crew space matters only for a craft whose reward at tier 0 is a weapon. For other recipes the
// counter is hidden and the flag stays false, so PurchaseJob skips that gate.
void CraftingCraftPopup::UpdateCrewCapacity() {
    const auto* craft = craftRecipeTileData ? dynamic_cast<const Orv::Jobs::CraftJob*>(craftRecipeTileData->latentJob.get())
                                            : nullptr;
    const std::shared_ptr<RewardEntry> reward = craft ? craft->GetTierReward(0) : nullptr;
    const bool crew = reward && reward->ItemRewarded && reward->ItemRewarded->ItemType == InventoryItemType::Weapon;
    UIUtils::SetShown(CapacityRoot, crew);
    isAtCrewCapacity = false;
    if (!crew) {
        return;
    }
    if (img_CapacityIcon && iconCrew) {
        img_CapacityIcon->SetSprite(iconCrew);
    }
    const QFResourceData* resources = Economy::Resources();
    currentCrewAmount = resources ? int(resources->Weapons.size()) : 0;
    currentCrewCapacity = resources ? resources->WeaponInventorySpace : 0;
    // Full means no room for one more: 50 of 50 blocks the start, 49 of 50 does not. Without
    // resource data both numbers are 0, which also counts as full.
    isAtCrewCapacity = currentCrewAmount >= currentCrewCapacity;
    UIUtils::SetShown(CapacityRootFullBG, isAtCrewCapacity);
    UIUtils::SetText(val_Capacity, std::to_string(currentCrewAmount) + " / " + std::to_string(currentCrewCapacity));
}

void CraftingCraftPopup::RefreshHub() {
    if (craftRecipeTileData && craftRecipeTileData->craftingHubScreen) {
        craftRecipeTileData->craftingHubScreen->Refresh();
    }
}

// Used when a step that had to come before the start was refused. The hub and popup are redrawn
// from the present state, so the player can try again from there.
void CraftingCraftPopup::StepRefused(const char* step) {
    Engine::Debug::LogError(std::string("crafting: ") + step + " refused; the start is abandoned");
    RefreshHub();
    Populate();
}

void CraftingCraftPopup::PurchaseJob(bool isInstant) {
    CityFeature* city = City();
    CraftingHubScreen* hub = craftRecipeTileData ? craftRecipeTileData->craftingHubScreen.Get() : nullptr;
    OrvCore::JobHouse* house = hub ? hub->House() : nullptr;
    if (!city || !city->Server || !house) {
        return;
    }
    // The requests and popups below answer later, when this screen may already be closed. The
    // callbacks therefore capture this reference and test it instead of using a bare this.
    Engine::Ref<CraftingCraftPopup> self(this);
    if (isAtCrewCapacity) {
        CityUpsellPopup::RaiseUpsellOverLimitPopup(CityUpsellPopup::infoOverLimitIDCrew, -1, [self, isInstant] {
            if (self) {
                // The count is taken again before the retry, because the flag from before the
                // upsell would send the player straight back to it. If there is still no room, the
                // upsell is raised once more.
                self->UpdateCrewCapacity();
                self->PurchaseJob(isInstant);
            }
        });
        return;
    }
    if (Orv::Jobs::LatentJob* current = house->GetCurrentJob()) {
        auto* boost = dynamic_cast<Orv::Jobs::BoostJob*>(current);
        if (!boost) {
            Engine::Debug::LogError(
                "JobHouses do not support more than 1 running job.  You must finish or cancel the existing job first.");
            return;
        }
        // A boost that has run out still occupies the house until it is claimed. It is claimed
        // first, and a successful reply runs the purchase again from the top.
        if (boost->IsFinished(OrvCore::RJClockUtils::ServerTimeUtc())) {
            city->Server->ClaimJob(hub->UniqueId, boost->UniqueID().value_or(""),
                                   [self, isInstant](bool success, const Engine::Json::Object*) {
                                       if (!self) {
                                           return;
                                       }
                                       success ? self->PurchaseJob(isInstant) : self->StepRefused("the boost's claim");
                                   });
            return;
        }
        auto* newBoost = dynamic_cast<Orv::Jobs::BoostJob*>(craftRecipeTileData->latentJob.get());
        if (!newBoost) {
            // A craft cannot replace a running boost: there is nothing to swap it for.
            Engine::Debug::LogError("crafting: a boost runs; only another boost may replace it");
            return;
        }
        // Nothing is changed on the server yet; the running boost is touched only when the swap
        // popup calls back.
        CraftingCraftSwapBoostPopup::RaiseSwapPopup(boost, newBoost, [self, isInstant] {
            if (self) {
                self->ReplaceExistingJob(isInstant);
            }
        });
        return;
    }
    // Payment is the last gate, reached only when the house has no current job. The start request
    // is sent from the purchase callback, not from here.
    CityUpsellPopup::AttemptPurchase(
        [self, isInstant] {
            if (self) {
                self->StartJob(isInstant);
            }
        },
        StartCosts(normalCosts, instantCost, isInstant), false, 0, false);
}

void CraftingCraftPopup::StartJob(bool isInstant) {
    CityFeature* city = City();
    CraftingHubScreen* hub = craftRecipeTileData ? craftRecipeTileData->craftingHubScreen.Get() : nullptr;
    if (!city || !city->Server || !hub) {
        return;
    }
    // Copied as a string because the player may step to another recipe before the reply arrives,
    // and the log entry must name the one that was started.
    const std::string recipeID = craftRecipeTileData->DataID();
    Engine::Ref<CraftingCraftPopup> self(this);
    if (isInstant) {
        // The watch has to be armed before the request is sent; the craft event would be missed if
        // it were raised before the watch was listening.
        craftWatch_.Arm([self](const Orv::Jobs::CraftJobEvent& ev) {
            if (self) {
                self->OnCraftJobComplete(ev);
            }
        });
    }
    city->Server->StartJob(hub->UniqueId, recipeID, isInstant,
                           [self, recipeID, isInstant](bool success, const Engine::Json::Object*) {
                               Engine::Journey::Log("crafting start " + recipeID + (success ? " ok" : " failed"));
                               if (!self) {
                                   return;
                               }
                               // An instant start that succeeds needs nothing more here:
                               // OnCraftJobComplete closes the popup and shows the results. Once
                               // the watch is disarmed, a later craft event no longer reaches this
                               // popup.
                               if (isInstant) {
                                   // A refused instant start raises no event: a later one is not ours.
                                   self->craftWatch_.Disarm();
                                   if (!success) {
                                       self->CloseScreenCallback(false);
                                   }
                                   return;
                               }
                               self->CloseScreenCallback(success);
                           });
}

// A failure leaves the popup open with its contents rebuilt, so the buttons and balances match the
// state after the refusal.
void CraftingCraftPopup::CloseScreenCallback(bool success) {
    if (success) {
        CloseScreen();
        return;
    }
    Engine::Debug::LogError("CRAFT JOB FAILED");
    RefreshHub();
    Populate();
}

void CraftingCraftPopup::OnCraftJobComplete(const Orv::Jobs::CraftJobEvent& ev) {
    CloseScreen();
    Engine::Debug::Log("craft job complete: " + ev.ToString());
    // The results popup gets the recipe's verb for its wording, or 0 when no recipe is set.
    CraftingResultsPopup::RaiseResults(ev, craftRecipeTileData ? craftRecipeTileData->craftVerb : 0);
}

// Frees the house one server step at a time and then returns to PurchaseJob. An already free house
// goes straight to the purchase, a finished job is claimed, a repeating job with runs left has its
// queue cut first, and anything else is cancelled. The job is looked up afresh on each entry
// because the previous step's reply may have changed it.
void CraftingCraftPopup::ReplaceExistingJob(bool newJobIsInstant) {
    CityFeature* city = City();
    CraftingHubScreen* hub = craftRecipeTileData ? craftRecipeTileData->craftingHubScreen.Get() : nullptr;
    OrvCore::JobHouse* house = hub ? hub->House() : nullptr;
    if (!city || !city->Server || !house) {
        return;
    }
    Orv::Jobs::LatentJob* current = house->GetCurrentJob();
    if (!current) {
        PurchaseJob(newJobIsInstant);
        return;
    }
    Engine::Ref<CraftingCraftPopup> self(this);
    const std::string jobID = current->UniqueID().value_or("");
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    // Builds the reply handler shared by the claim and the cancel. The step name is held as a bare
    // pointer until the reply, so it must be a string literal or something that lives as long.
    auto thenPurchase = [self, newJobIsInstant](const char* step) {
        return [self, newJobIsInstant, step](bool success, const Engine::Json::Object*) {
            if (self) {
                success ? self->PurchaseJob(newJobIsInstant) : self->StepRefused(step);
            }
        };
    };
    if (current->IsFinished(now)) {
        city->Server->ClaimJob(hub->UniqueId, jobID, thenPurchase("the running job's claim"));
        return;
    }
    auto* repeatable = dynamic_cast<Orv::Jobs::RepeatableLatentJob*>(current);
    // Cuts the repeats down to the runs already completed. With 5 repeats and 2 completed the
    // count is set to 2; on the next entry 2 < 2 is false, so the job goes on to the claim or the
    // cancel instead of being cut again.
    if (repeatable && repeatable->GetAllJobCompleteCount(now) < repeatable->repeats) {
        city->Server->SetJobRepeatCount(hub->UniqueId, jobID, repeatable->GetAllJobCompleteCount(now),
                                        [self, newJobIsInstant](bool success, const Engine::Json::Object*) {
                                            if (self) {
                                                // Re-enters this method, not PurchaseJob, because
                                                // the shortened job still occupies the house and has
                                                // to be claimed or cancelled.
                                                success ? self->ReplaceExistingJob(newJobIsInstant)
                                                        : self->StepRefused("the queue's cut");
                                            }
                                        },
                                        true);
        return;
    }
    city->Server->CancelJob(hub->UniqueId, jobID, thenPurchase("the running job's cancel"));
}

void CraftingCraftPopup::OnClickInfo() {
    if (craftRecipeTileData) {
        CraftingLootTablePopup::Raise(craftRecipeTileData);
    }
}

void CraftingCraftPopup::StepRecipe(int by) {
    Engine::Ref<CraftingCraftPopup> self(this);
    // The switch waits for the fade-out, so the old recipe is not replaced while still visible.
    // The neighbour is worked out in the callback, from the recipe shown at that moment.
    UITweenController::PlayThen(fadeContentOutTween.Get(), this, [self, by] {
        if (!self) {
            return;
        }
        self->craftRecipeTileData = Step(self->UnlockedRecipeCells, self->craftRecipeTileData, by);
        self->Populate();
        if (self->fadeContentInTween) {
            self->fadeContentInTween->Play();
        }
    });
}

void CraftingCraftPopup::OnClickLeftButton() { StepRecipe(-1); }

void CraftingCraftPopup::OnClickRightButton() { StepRecipe(1); }
