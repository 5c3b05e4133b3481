/*
 * Runs one wrestler slot of a lineup: what it requires, who stands in it and how a new wrestler is
 * picked. Populate takes the slot's requirement from the template, draws it through
 * InitRequirements and empties the slot. A click goes through OnClickWrestler to SelectWrestler,
 * which opens the roster with a callback that ends in SetWrestler, or shows a notice if nobody
 * qualifies; clickOverride and wrestlerSelectOverride let an owner step in at either end.
 * mWrestlerItem and mReqData are the shared state: nearly every display method reads one of them,
 * so they must be set before anything is drawn.
 */
#include "fightcard/FightClubWrestlerSlot.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/TextSplit.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fightcard/FightCardCharacterTile.h"
#include "fightcard/FightClubController.h"
#include "fightcard/FightClubModalsScript.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// The bool exists so that its initialiser runs at start-up and registers the click method by name.
// Create passes the same string to AddPersistentListener, so the two must change together.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<FightClubWrestlerSlot_1_2_Script>("OnClickWrestler",
                                                                &FightClubWrestlerSlot_1_2_Script::OnClickWrestler);
    return true;
}();

// Gives null both for an unknown id and when the manager isn't up, so callers have a single test
// to make.
const CharacterCategoryData* Category(const std::string& id) {
    return CharacterCategoryDataManager::HasInstance() ? CharacterCategoryDataManager::Instance().GetData(id, true)
                                                       : nullptr;
}

// A character without a Form counts as rarity 0, which lights no stars.
int Rarity(const CharacterItem& c) { return c.Form ? c.Form->Rarity() : 0; }

void Tint(const std::vector<Engine::Ref<Engine::Image>>& images, Engine::Color colour) {
    for (const auto& image : images) {
        if (image) {
            image->SetColor(colour);
        }
    }
}

} // namespace

FightClubWrestlerSlot_1_2_Script* FightClubWrestlerSlot_1_2_Script::Create(Engine::Transform* parent, Engine::Vector2 at) {
    using namespace ScreenLayout;
    Engine::GameObject* go = Box("WrestlerSlot", parent, at, {200, 300});
    auto* slot = go->AddComponent<FightClubWrestlerSlot_1_2_Script>();
    slot->BGColor1Images.emplace_back(Paint(Fill("Background", go->transform()), Engine::Color(1, 1, 1)));
    Engine::Button* button = MakeButton("SlotButton", go->transform(), {0, 0}, {200, 300}, "");
    button->onClick.AddPersistentListener(slot, "OnClickWrestler");
    slot->wrestlerPortrait.Reset(Paint(Box("Portrait", go->transform(), {0, 50}, {180, 160}), Engine::Color(1, 1, 1)));
    Engine::GameObject* info = Fill("SlottedInfo", go->transform());
    slot->slottedWrestlerInfoObject.Reset(info);
    // The name label starts blank, so a slot built here has an empty default name for SetToEmpty
    // to go back to.
    slot->wrestlerNameText.Reset(BlankText("Name", info->transform(), {0, -50}, {190, 40}, 24));
    slot->wrestlerTaglineText.Reset(BlankText("Tagline", info->transform(), {0, -85}, {190, 30}, 18));
    slot->talentText.Reset(BlankText("Talent", info->transform(), {60, 120}, {80, 40}, 22));
    // Five stars, 30 apart and centred: x runs -60, -30, 0, 30, 60.
    for (int i = 0; i < 5; ++i) {
        slot->rarityStars.emplace_back(Paint(Box("Star", info->transform(), {-60.0f + 30.0f * float(i), -120}, {26, 26}),
                                             Engine::Color(1, 0.85f, 0.2f)));
    }
    Engine::GameObject* health = Box("Health", go->transform(), {0, -140}, {190, 24});
    slot->healthRoot.Reset(health);
    slot->healthFill.Reset(Paint(Fill("Fill", health->transform()), Engine::Color(0.3f, 0.8f, 0.3f)));
    slot->healthPercentText.Reset(BlankText("Percent", health->transform(), {0, 0}, {190, 24}, 18));
    slot->injuredNoticeObject.Reset(Box("Injured", go->transform(), {0, 50}, {180, 60}));
    Engine::GameObject* req = Fill("Required", go->transform());
    slot->requiredWrestlerInfoObject.Reset(req);
    for (int i = 0; i < 3; ++i) {
        slot->reqIcons.emplace_back(Paint(Box("ReqIcon", req->transform(), {-60.0f + 60.0f * float(i), 40}, {50, 50}),
                                          Engine::Color(1, 1, 1)));
    }
    slot->reqText.Reset(BlankText("ReqText", req->transform(), {0, -40}, {190, 60}, 20));
    Engine::GameObject* stars = Box("ReqStars", req->transform(), {0, -100}, {190, 30});
    slot->reqRarityStarsGroup.Reset(stars);
    for (int i = 0; i < 5; ++i) {
        slot->reqRarityStars.emplace_back(
            Paint(Box("ReqStar", stars->transform(), {-60.0f + 30.0f * float(i), 0}, {26, 26}), Engine::Color(1, 1, 1)));
    }
    slot->plusIconObject.Reset(Box("Plus", go->transform(), {0, 0}, {60, 60}));
    return slot;
}

// A SuperStarID that is present but empty doesn't count as a requirement by itself.
bool FightClubWrestlerSlot_1_2_Script::hasRequirements() const {
    return mReqData && ((mReqData->SuperStarID && !mReqData->SuperStarID->empty()) || !mReqData->EraGroupIDs.empty());
}

// requiredStars_ keeps its count while the star group is hidden, so the group's own active flag
// decides whether it is reported. A hidden parent makes no difference here.
int FightClubWrestlerSlot_1_2_Script::RequiredStarsShown() const {
    return reqRarityStarsGroup && reqRarityStarsGroup->activeSelf() ? requiredStars_ : 0;
}

// Keeps the item and its two cached ids in step; a null character clears all three. Changing
// mWrestlerItem anywhere else would leave the ids stale.
void FightClubWrestlerSlot_1_2_Script::SetWrestlerItem(const CharacterPtr& character) {
    mWrestlerItem = character;
    wrestlerID_ = character ? character->ID : std::string();
    wrestlerGroupID_ = character ? character->SSGroupID : std::string();
}

void FightClubWrestlerSlot_1_2_Script::Populate(int aIndex, int slotTemplateIndex, const FightCardSlotTemplateData& slotTemplate,
                                                bool canSelectWrestler, const FightClubTheme& theme,
                                                std::shared_ptr<FightCard> fightCard,
                                                std::shared_ptr<FactionFeudData> factionFeud) {
    index_ = aIndex;
    mCanSelectWrestler = canSelectWrestler;
    // Points into the caller's template instead of copying, so slotTemplate must outlive this
    // slot's use of it. An index that is negative or past the end gives null, which means a slot
    // without requirements.
    mReqData = slotTemplateIndex >= 0 && std::size_t(slotTemplateIndex) < slotTemplate.SlotReqs.size()
                   ? &slotTemplate.SlotReqs[std::size_t(slotTemplateIndex)]
                   : nullptr;
    currentFightCard = std::move(fightCard);
    currentFactionFeud = std::move(factionFeud);
    isBucket3 = slotTemplate.Tier == 3;
    // Both calls need the fields set above: InitRequirements reads mReqData, and SetToEmpty reads
    // mReqData and mCanSelectWrestler to choose between requirement panel and plus icon. A
    // wrestler already in the slot is dropped.
    InitRequirements();
    SetToEmpty();
    Tint(BGColor1Images, theme.primary1);
    Tint(BGColor2Images, theme.primary2);
    Tint(AccentColor2Images, theme.secondary2);
}

// Fills the requirement panel but doesn't show it; SetToEmpty does that. With no requirement the
// old contents stay, hidden along with the panel.
void FightClubWrestlerSlot_1_2_Script::InitRequirements() {
    requiredStars_ = 0;
    if (!mReqData) {
        return;
    }
    std::size_t iconsUsed = 0;
    // SuperStarID can name a character or a category. The character table is asked first and gives
    // a name; failing that, a category takes the first icon and the text is left empty.
    if (mReqData->SuperStarID) {
        UIUtils::SetShown(reqText, true);
        const std::string& id = *mReqData->SuperStarID;
        const auto* row = CharacterDataManager::HasInstance() ? CharacterDataManager::Instance().GetData(id, true) : nullptr;
        if (row) {
            UIUtils::SetText(reqText, OrvCore::OrvLocalization::Get(row->Name()));
        } else {
            UIUtils::SetText(reqText, "");
            if (Category(id)) {
                ApplyReqStableImages(0, id);
                iconsUsed = 1;
            }
        }
        UIUtils::SetShown(reqRarityStarsGroup, false);
    }
    bool rarity = false, tier = false;
    int stars = 1;
    if (!mReqData->EraGroupIDs.empty()) {
        std::vector<std::string> names;
        // An entry is a rarity, a tier or a category id. "Rarity_3" splits into "Rarity" and "3"
        // and asks for three stars; an entry starting with "Tier" shows the star row but leaves
        // the count alone, so without a rarity it shows one star. Entries that match nothing are
        // skipped. front() relies on the split giving at least one part.
        for (const std::string& entry : mReqData->EraGroupIDs) {
            const auto parts = OrvCore::SplitAll(entry, '_');
            if (parts.front() == "Rarity") {
                // The first rarity entry decides the count; later ones are ignored.
                if (!rarity && parts.size() >= 2) {
                    // std::stoi throws when there are no leading digits or the number doesn't fit
                    // an int; trailing text is ignored, so "3x" reads as 3.
                    try {
                        stars = std::stoi(parts.back());
                    } catch (const std::exception&) {
                        stars = 1; // an unreadable count keeps one star
                    }
                }
                rarity = true;
            } else if (parts.front() == "Tier") {
                tier = true;
            } else if (const CharacterCategoryData* category = Category(entry)) {
                // Categories take icons while there are any left, and the rest are listed by name.
                // With three icons and four categories, the first three show as icons and the
                // fourth as text; an icon used by SuperStarID above leaves one fewer.
                if (iconsUsed < reqIcons.size()) {
                    ApplyReqStableImages(int(iconsUsed++), entry);
                } else {
                    names.push_back(category->Name());
                }
            }
        }
        std::string joined;
        for (const auto& name : names) {
            joined += (joined.empty() ? "" : ", ") + name;
        }
        // This replaces any text set for SuperStarID, and is empty when every category found an
        // icon.
        UIUtils::SetShown(reqText, true);
        UIUtils::SetText(reqText, joined);
    }
    // Hides icons this requirement doesn't use, including those left on by an earlier Populate.
    for (std::size_t i = iconsUsed; i < reqIcons.size(); ++i) {
        UIUtils::SetShown(reqIcons[i], false);
    }
    if (rarity || tier) {
        UIUtils::SetShown(reqRarityStarsGroup, true);
        // Limited to the stars that exist: with five images, a count of 7 gives 5 and a negative
        // one gives 0.
        requiredStars_ = std::max(0, std::min(stars, int(reqRarityStars.size())));
        const auto star = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance()->GetRarityStarSprite(0) : nullptr;
        for (std::size_t i = 0; i < reqRarityStars.size(); ++i) {
            const bool shown = int(i) < stars;
            UIUtils::SetShown(reqRarityStars[i], shown);
            if (shown && star && reqRarityStars[i]) {
                reqRarityStars[i]->SetSprite(star);
            }
        }
    } else if (!mReqData->SuperStarID) {
        UIUtils::SetShown(reqRarityStarsGroup, false);
    }
}

// The icon is switched on even if no portrait is found; it then keeps the sprite it had.
void FightClubWrestlerSlot_1_2_Script::ApplyReqStableImages(int icon, const std::string& categoryId) {
    if (icon < 0 || std::size_t(icon) >= reqIcons.size() || !reqIcons[std::size_t(icon)]) {
        return;
    }
    Engine::Image* image = reqIcons[std::size_t(icon)].Get();
    image->gameObject()->SetActive(true);
    const CharacterCategoryData* category = Category(categoryId);
    const std::string logo = category ? category->LogoTexture() : std::string();
    if (logo.find("Wrestlers") != std::string::npos && SharedSpritesHolder::HasInstance()) {
        std::string name = logo;
        // Portraits are looked up without the folder, whose name is 13 characters long:
        // "UI/Wrestlers/Abc" becomes "Abc".
        if (const auto at = name.find("UI/Wrestlers/"); at != std::string::npos) {
            name.erase(at, 13);
        }
        if (auto sprite = SharedSpritesHolder::Instance()->GetWrestlerPortrait(name)) {
            image->SetSprite(sprite);
        }
    }
}

// Null is accepted because it means clearing the slot.
bool FightClubWrestlerSlot_1_2_Script::CanSetWrestler(const CharacterPtr& character) const {
    return !character || !mReqData || mReqData->DoesWrestlerMeetRequirements(*character);
}

// Returns whether the slot was redrawn. A character who fails the requirements is treated as null,
// so a refused pick empties the slot instead of keeping the previous wrestler.
bool FightClubWrestlerSlot_1_2_Script::SetWrestler(const CharacterPtr& character, bool forceSet) {
    // The label's first text is the default name. It has to be saved before the label is
    // overwritten below, and SetToEmpty does the same in case it runs first.
    if (!mDefaultIsInit) {
        mDefaultIsInit = true;
        mDefaultWrestlerName = wrestlerNameText ? wrestlerNameText->text() : std::string();
    }
    const CharacterPtr placed = CanSetWrestler(character) ? character : nullptr;
    if (placed == mWrestlerItem && !forceSet) {
        return false;
    }
    // Must come before the drawing calls: UpdateWrestlerInfo, ShowHP and Update all read
    // mWrestlerItem.
    SetWrestlerItem(placed);
    if (!placed) {
        SetToEmpty();
        return true;
    }
    UIUtils::SetShown(slottedWrestlerInfoObject, true);
    UIUtils::SetShown(requiredWrestlerInfoObject, false);
    UIUtils::SetShown(plusIconObject, false);
    if (wrestlerPortrait) {
        wrestlerPortrait->SetColor(Engine::Color(1, 1, 1));
    }
    UpdateWrestlerInfo();
    UIUtils::SetText(wrestlerNameText, OrvCore::OrvLocalization::Get(placed->Name()));
    UIUtils::SetText(wrestlerTaglineText, placed->Form ? OrvCore::OrvLocalization::Get(placed->Form->Title()) : std::string());
    if (placed->CalculateIsInjured()) {
        ShowInjuredState();
    } else {
        UIUtils::SetShown(injuredNoticeObject, false);
        const int hp = placed->CalculateCurrentHP();
        // Stat 0 serves as the maximum HP throughout this class. The bar is for a wrestler who is
        // hurt but not out, so neither zero nor full health calls for it here.
        if (hp > 0 && hp < placed->GetStat(0)) {
            ShowHP();
        }
        if (gameObject()->activeInHierarchy()) {
            // The effect fires at once if the lineup screen is on top; otherwise it waits half a
            // second. Injured wrestlers don't get it.
            const bool lineupOnTop = UIManager::HasInstance() && UIManager::Instance()->TopScreen() &&
                                     UIManager::Instance()->TopScreen()->m_PrefabShortName == FightClubController::PREFAB_NAME;
            StartRoutine(FireSlotFX(lineupOnTop ? 0.0f : 0.5f), "FireSlotFX");
        }
    }
    return true;
}

void FightClubWrestlerSlot_1_2_Script::SetToEmpty() {
    if (!mDefaultIsInit) {
        mDefaultIsInit = true;
        mDefaultWrestlerName = wrestlerNameText ? wrestlerNameText->text() : std::string();
    }
    UIUtils::SetText(wrestlerNameText, mDefaultWrestlerName.empty() ? std::string()
                                                                    : OrvCore::OrvLocalization::Get(mDefaultWrestlerName));
    // Everything is hidden first, and the item is cleared before the last two lines decide what an
    // empty slot shows. Requirement panel and plus icon can both be visible.
    UIUtils::SetShown(slottedWrestlerInfoObject, false);
    UIUtils::SetShown(requiredWrestlerInfoObject, false);
    UIUtils::SetShown(plusIconObject, false);
    UIUtils::SetShown(injuredNoticeObject, false);
    SetWrestlerItem(nullptr);
    UIUtils::SetShown(requiredWrestlerInfoObject, hasRequirements());
    UIUtils::SetShown(plusIconObject, mCanSelectWrestler);
}

// The plus icon is hidden for either value; after SetAsJoined(false) the slot can be clicked
// again, and the icon comes back with the next SetToEmpty.
void FightClubWrestlerSlot_1_2_Script::SetAsJoined(bool joined) {
    mCanSelectWrestler = !joined;
    UIUtils::SetShown(plusIconObject, false);
}

void FightClubWrestlerSlot_1_2_Script::UpdateWrestlerInfo() {
    if (!mWrestlerItem) {
        return;
    }
    UIUtils::SetText(talentText, std::to_string(mWrestlerItem->Talent));
    const int rarity = Rarity(*mWrestlerItem);
    for (std::size_t i = 0; i < rarityStars.size(); ++i) {
        UIUtils::SetShown(rarityStars[i], int(i) < rarity);
    }
    // A click sets resetOnFocus, and the next update then redoes the whole slot. The flag must be
    // cleared before the call, because SetWrestler calls back into this method and would otherwise
    // recurse without end.
    if (resetOnFocus) {
        resetOnFocus = false;
        SetWrestler(mWrestlerItem, true);
    }
}

// The health bar stays off afterwards, since Update treats an injured wrestler as not healing.
void FightClubWrestlerSlot_1_2_Script::ShowInjuredState() {
    if (wrestlerPortrait) {
        wrestlerPortrait->SetColor(injuredColor);
    }
    UIUtils::SetShown(injuredNoticeObject, true);
    UIUtils::SetShown(slottedWrestlerInfoObject, true);
    UIUtils::SetShown(requiredWrestlerInfoObject, false);
    UIUtils::SetShown(plusIconObject, false);
    UIUtils::SetShown(healthRoot, false);
}

void FightClubWrestlerSlot_1_2_Script::ShowHP() {
    UIUtils::SetShown(healthRoot, true);
    if (!mWrestlerItem) {
        return;
    }
    const int max = mWrestlerItem->GetStat(0);
    // A maximum of 0 gives an empty bar instead of a division by zero.
    const float f = max == 0 ? 0.0f : float(mWrestlerItem->CalculateCurrentHP()) / float(max);
    if (healthFill) {
        healthFill->SetFillAmount(f);
    }
    // Rounds to the nearest percent, whereas Update rounds down: 2 of 3 HP reads 67% here and 66%
    // there.
    UIUtils::SetText(healthPercentText, std::to_string(int(std::lround(f * 100.0f))) + "%");
}

// Follows health as it changes. The bar is shown or hidden only when the healing state flips,
// while fill and percentage are rewritten on each call as long as HP is below the maximum. An
// empty slot or an injured wrestler counts as not healing.
void FightClubWrestlerSlot_1_2_Script::Update() {
    bool active = false;
    float f = 0;
    if (mWrestlerItem && !mWrestlerItem->CalculateIsInjured()) {
        const int hp = mWrestlerItem->CalculateCurrentHP(), max = mWrestlerItem->GetStat(0);
        active = hp < max;
        f = max == 0 ? 0.0f : std::clamp(float(hp) / float(max), 0.0f, 1.0f);
    }
    if (active != mHealingActive) {
        mHealingActive = active;
        UIUtils::SetShown(healthRoot, active);
    }
    if (active) {
        if (healthFill) {
            healthFill->SetFillAmount(f);
        }
        UIUtils::SetText(healthPercentText, std::to_string(int(std::floor(f * 100.0f))) + "%");
    }
}

// Counts one effect in slotFXCount after the delay. Without a portrait it ends uncounted, and a
// delay of zero or less skips the wait.
Engine::Routine FightClubWrestlerSlot_1_2_Script::FireSlotFX(float delay) {
    if (!wrestlerPortrait) {
        co_return;
    }
    if (delay > 0) {
        co_await Engine::WaitForSeconds{delay};
    }
    ++slotFXCount;
}

void FightClubWrestlerSlot_1_2_Script::OnClickWrestler() {
    if (!mCanSelectWrestler) {
        return;
    }
    // Set ahead of the override, so the slot is redone at its next update whichever way the click
    // is handled.
    resetOnFocus = true;
    if (clickOverride) {
        clickOverride(*this);
        return;
    }
    SelectWrestler();
}

// A null entry in the list counts as a candidate. An empty list gives false, even for a slot
// without requirements.
bool FightClubWrestlerSlot_1_2_Script::AnyCandidate() const {
    const auto candidates = FightClubController::GetWrestlerListForEntry();
    return std::any_of(candidates.begin(), candidates.end(), [this](const CharacterPtr& c) { return !c || CanSetWrestler(c); });
}

// Names the requirement for the notice, using the same lookup order as InitRequirements:
// character, then category. Group entries that have no category are left out, and the others are
// joined as "A, B".
std::string FightClubWrestlerSlot_1_2_Script::RequirementNames() const {
    if (!mReqData) {
        return {};
    }
    if (mReqData->SuperStarID) {
        const std::string& id = *mReqData->SuperStarID;
        const auto* row = CharacterDataManager::HasInstance() ? CharacterDataManager::Instance().GetData(id, true) : nullptr;
        if (row) {
            return OrvCore::OrvLocalization::Get(row->Name());
        }
        const CharacterCategoryData* category = Category(id);
        return category ? category->Name() : std::string();
    }
    std::string joined;
    for (const auto& id : mReqData->EraGroupIDs) {
        if (const CharacterCategoryData* category = Category(id)) {
            joined += (joined.empty() ? "" : ", ") + category->Name();
        }
    }
    return joined;
}

void FightClubWrestlerSlot_1_2_Script::SelectWrestler(const std::vector<std::string>& chosen) {
    if (!UIManager::HasInstance()) {
        return;
    }
    if (hasRequirements() && !AnyCandidate()) {
        // Nobody the player has or can recruit stands in this slot: say who would.
        if (!currentFightCard && !currentFactionFeud) {
            // With neither a card nor a feud there is no notice to choose, so the click ends here.
            return;
        }
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        // A fight card takes precedence when both are set. The prefab chosen in the push below
        // uses the same test and must keep agreeing with it, since the two modals take their mode
        // under different keys and types.
        if (currentFightCard) {
            info->Add(FightClubModalsScript::kModeKey, FightClubModalsScript::modalModes::lootConfirm);
        } else {
            info->Add("modalMode", 2); // the feud modal reads its mode as a number: its loot notice
        }
        info->Add("reqString", RequirementNames());
        UIManager::Instance()->QueuePush(currentFightCard ? FightClubModalsScript::PREFAB_NAME : "frontEnd_factionfeud_modals",
                                         info);
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("Mode", std::string("WrestlerSelect"));
    FightCardCharacterTileScript::AddRosterPickFilter(*info, mReqData, mWrestlerItem);
    // The pick arrives later, when this slot may be gone, so the callback holds a Ref and tests it
    // instead of capturing a bare this.
    Engine::Ref<FightClubWrestlerSlot_1_2_Script> self(this);
    info->Add("wrestlerSelector", RosterInventoryController::OnWrestlerSelect([self](const CharacterPtr& picked) {
                  if (!self) {
                      return;
                  }
                  // The override receives the pick unchecked; only the SetWrestler path applies
                  // the slot's requirements. Passing false there means that picking the wrestler
                  // already in the slot changes nothing.
                  if (self->wrestlerSelectOverride) {
                      self->wrestlerSelectOverride(*self, picked);
                  } else {
                      self->SetWrestler(picked, false);
                  }
              }));
    info->Add("currentList", chosen);
    RosterHubController::PushRosterHub(info);
}
