/*
 * Runs one trainer slot of a superstar: picking a trainer, pricing the change, committing or
 * releasing it, and showing the result. A pick stays pending on the tile until the set button
 * sends it, while the committed trainer is read from the superstar's own record, and comparing the
 * two decides which button and cost appear. Commit and release follow one path: check the balance,
 * ask, send through a replaceable hook, then refresh the superstar and the tab on success. One
 * in-flight flag is shared by both, so a slot has at most one request open.
 */
#include "roster/trainers/RosterSuperstarTrainerTileController.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "city/CityUpsellPopup.h"
#include "content/OrvPrefabManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "roster/trainers/RosterSuperstarTrainersController.h"
#include "roster/trainers/TrainerAnalytics.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "store/CurrencyPrompts.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"

namespace {

// The lambda runs during static initialisation and makes the click handlers reachable by string
// name. Nothing reads the flag itself, hence maybe_unused. Renaming a method here means checking
// whoever refers to it by its string.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    using T = RosterSuperstarTrainerTileController;
    Register<T>("OnClick", &T::OnClick);
    Register<T>("OnClickSet", &T::OnClickSet);
    Register<T>("OnClickUnset", &T::OnClickUnset);
    Register<T>("ReplaceClicked", &T::ReplaceClicked);
    return true;
}();

QFResourceData* Resources() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
}

QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// Without player data this returns false, so the warnings still appear. The enum value doubles as
// the index into the player's DisableWarnings.
bool WarningOff(DisableWarningType type) {
    const QFPlayerData* player = Player();
    return player && player->DisableWarnings[static_cast<int>(type)];
}

void SetWarningOff(DisableWarningType type, bool off) {
    if (QFPlayerData* player = Player()) {
        player->DisableWarnings[static_cast<int>(type)] = off;
    }
}

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

// Returns whether the request was issued, not whether the server accepted it; acceptance arrives
// later through done. On a false return done is never called, so the caller must undo its own
// in-flight state.
bool SendToServer(const TrainerSlot::Changes& changes, std::function<void(bool)> done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!manager || !manager->session || !bus) {
        Engine::Debug::LogWarning("update trainers: no session to send");
        return false;
    }
    // The reply's records are in the saved resources by the time the completion runs.
    auto op = Multiplayer::Multiplayer::UpdateTrainers(
        *manager->session, changes, [done = std::move(done)](bool success, const Engine::Json::Object*) {
            if (done) {
                done(success);
            }
        });
    // The wait is set up before Execute, so it is already in place when a reply arrives. The
    // filter accepts every message of this type without looking at its content.
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::UPDATE_TRAINERS, [](const std::string&) { return true; }, op);
    op->Execute();
    return true;
}

// The icon of the currency the character's contract break is paid in.
void LoadCurrencyIcon(const Engine::Ref<Engine::Image>& icon, const CharacterItem* w) {
    if (!icon) {
        return;
    }
    // With no manager or no matching currency the image is left as it was, so a reused icon can
    // keep its earlier picture.
    CurrencyData* currency =
        CurrencyDataManager::HasInstance()
            ? CurrencyDataManager::Instance().GetData(TrainerSlot::BreakCurrencyID(w), true)
            : nullptr;
    if (currency) {
        currency->LoadTextureToImage(icon.Get(), 0.0f, nullptr);
    }
}

} // namespace

// One hook shared by all tiles, created on first use and returned by reference so that it can be
// replaced. It may also be assigned empty: both senders test it before calling and treat an empty
// hook as a failed send.
RosterSuperstarTrainerTileController::SendHook& RosterSuperstarTrainerTileController::Send() {
    static SendHook hook = &SendToServer;
    return hook;
}

std::shared_ptr<CharacterItem> RosterSuperstarTrainerTileController::Superstar() const {
    return trainerCtrl ? trainerCtrl->wrestler : nullptr;
}

// The committed trainer, looked up afresh on each call from the superstar's record. It can differ
// from m_SelectedTrainer, which holds the pending choice, and it depends on both trainerCtrl and
// m_Index being set.
std::shared_ptr<CharacterItem> RosterSuperstarTrainerTileController::setTrainer() const {
    const auto superstar = Superstar();
    return superstar ? superstar->GetTrainerWrestlerAt(m_Index) : nullptr;
}

// True while the set button is switched on, which SetState does only for a chosen trainer that is
// not the committed one. activeSelf reads the button's own flag, so a hidden parent does not
// change the answer.
bool RosterSuperstarTrainerTileController::IsUnset() const {
    return setButton && setButton->gameObject()->activeSelf();
}

// The index is zero-based and the title counts from one: index 0 is shown as trainer 1.
void RosterSuperstarTrainerTileController::SetIndex(int value) {
    m_Index = value;
    SetText(title, Loc("!!TRAINERS_TRAINER") + " " + std::to_string(value + 1));
}

// The tab and the index must be stored before setTrainer is called, since the lookup uses both.
// The selection then starts out equal to the committed trainer, so a filled slot opens with the
// unset button and any earlier pending choice is dropped.
void RosterSuperstarTrainerTileController::Populate(RosterSuperstarTrainersController* tab, int slotIndex) {
    trainerCtrl.Reset(tab);
    SetIndex(slotIndex);
    otherOriginalTrainerTile = -1;
    bIgnoreNoBuffEffectWarning = false;
    SetSelectedTrainer(setTrainer());
    SetState(TrainerSlot::StateOf(MiscParams::IsTrainerSlotLocked(slotIndex), m_SelectedTrainer.get()));
}

// Changes only the tile's choice, name and card. Callers follow it with SetState, because the
// buttons and costParts still describe the former choice until then.
void RosterSuperstarTrainerTileController::SetSelectedTrainer(std::shared_ptr<CharacterItem> trainer) {
    m_SelectedTrainer = std::move(trainer);
    SetText(trainerName, m_SelectedTrainer ? m_SelectedTrainer->Name() : std::string());
    if (!m_SelectedTrainer) {
        SetWrestlerTile(nullptr);
        return;
    }
    // The card is created for the first trainer shown and filled again for later ones; clearing
    // the selection destroys it. Without a prefab or a parent the slot works on with the name
    // alone.
    if (!m_WrestlerTile && wrestlerTilePrefab && wrestlerTileParent) {
        Engine::GameObject* fixed = OrvCore::OrvPrefabManager::FixPrefab(wrestlerTilePrefab.Get());
        Engine::GameObject* copy =
            Engine::Instantiate(fixed ? fixed : wrestlerTilePrefab.Get(), wrestlerTileParent.Get());
        copy->SetActive(true);
        SetWrestlerTile(copy->GetComponent<WrestlerTileScript>());
    }
    if (WrestlerTileScript* tile = m_WrestlerTile.Get()) {
        // The mode goes in before Populate, which depends on it. The talent override and the group
        // switches come after, so that filling the card cannot undo them.
        tile->TileMode = WrestlerTileMode::TrainerBuild;
        tile->Populate(m_SelectedTrainer, false);
        tile->OverrideTalent(m_SelectedTrainer->Talent);
        tile->SetRarityGroup(false);
        tile->SetLevelGroup(false);
        tile->SetTalentGroup(true);
    }
}

// Takes over the given card and destroys the game object of the one it replaces. Passing the
// current card again keeps it, and passing null removes it.
void RosterSuperstarTrainerTileController::SetWrestlerTile(WrestlerTileScript* tile) {
    if (m_WrestlerTile && m_WrestlerTile.Get() != tile) {
        Engine::Object::Destroy(m_WrestlerTile->gameObject());
    }
    m_WrestlerTile.Reset(tile);
}

Engine::GameObject* RosterSuperstarTrainerTileController::GetEmptySlotButtonObject() const {
    return emptySlotButton ? emptySlotButton->gameObject() : nullptr;
}

Engine::GameObject* RosterSuperstarTrainerTileController::GetSetButtonObject() const {
    return setButton ? setButton->gameObject() : nullptr;
}

// Anchors the popup 1.2 units above the card's parent, or above the tile itself when there is no
// parent: a parent at y 3.0 gives 4.2.
Engine::Vector3 RosterSuperstarTrainerTileController::GetButtonPosition() const {
    Engine::Vector3 at = wrestlerTileParent ? wrestlerTileParent->position() : transform()->position();
    at.y += 1.2f;
    return at;
}

// Besides switching the visuals, this computes the costParts that ConfirmSet later checks and
// logs, so it has to run after every change of selection or committed trainer.
void RosterSuperstarTrainerTileController::SetState(State value) {
    m_State = value;
    UIUtils::SetShown(filledSlotObjs.Get(), value == State::Filled);
    UIUtils::SetShown(emptySlotObjs.Get(), value == State::Empty);
    UIUtils::SetShown(lockedSlotObjs.Get(), value == State::Locked);
    bool showSet = false;
    bool showUnset = false;
    if (value == State::Filled) {
        const auto committed = setTrainer();
        // The comparison is by ID, not by pointer, so two records of the same character count as
        // one. With A committed, choosing A offers the release and choosing B offers the set.
        const bool isCommitted = committed && m_SelectedTrainer && committed->ID == m_SelectedTrainer->ID;
        if (isCommitted) {
            showUnset = true;
            const int cost = committed->Form ? committed->Form->ContractBreakCost : 0;
            SetText(unsetCostLabel, std::to_string(cost));
            LoadCurrencyIcon(unsetCostIcon, m_SelectedTrainer.get());
            // A committed trainer has nothing pending, so the price of an earlier choice must not
            // linger here.
            costParts.clear();
            nCost = 0;
        } else {
            showSet = true;
            const auto superstar = Superstar();
            costParts = TrainerSlot::PendingCost(committed.get(), m_SelectedTrainer.get(),
                                                 superstar ? superstar->ID : std::string());
            // The total is only for the label. The parts stay separate because they can be in
            // different currencies, and ConfirmSet needs a balance check for each.
            nCost = TrainerSlot::TotalCost(costParts);
            LoadCurrencyIcon(setCostIcon, m_SelectedTrainer.get());
            SetText(setLabel, Loc("!!SET"));
            SetText(setCostLabel, nCost < 1 ? Loc("!!FREE") : std::to_string(nCost));
        }
    }
    // Both flags start false and only the filled state raises one of them, so empty and locked
    // slots hide both buttons and the two are never shown together.
    UIUtils::SetShown(setButton ? setButton->gameObject() : nullptr, showSet);
    UIUtils::SetShown(unsetButton ? unsetButton->gameObject() : nullptr, showUnset);
    UIUtils::SetShown(trainerIcon.Get(), showUnset);
}

void RosterSuperstarTrainerTileController::OnClick() {
    switch (m_State) {
    case State::Filled:
        if (OrvCore::SimplePopupController::HasInstance()) {
            // The popup can outlive this tile, so the callback holds a Ref and tests it before use
            // instead of capturing the raw pointer. The other callbacks of this class do the same.
            Engine::Ref<RosterSuperstarTrainerTileController> self(this);
            OrvCore::SimplePopupController::Instance()->ShowNewContext(GetButtonPosition(),
                                                                       {{Loc("!!BUTTON_REPLACE"),
                                                                         [self] {
                                                                             if (self) {
                                                                                 self->ReplaceClicked();
                                                                             }
                                                                         },
                                                                         OrvCore::ButtonColor::Orange}});
        } else {
            ReplaceClicked();
        }
        break;
    case State::Empty:
        OpenSelection();
        break;
    case State::Locked:
        ShowLockedNotice(Loc("!!TRAINERS_SLOT_REQUIREMENT"));
        break;
    }
}

void RosterSuperstarTrainerTileController::ReplaceClicked() {
    OpenSelection();
}

// The title serves as the tooltip's anchor, so without it, or without the tooltip controller, the
// error sound is the only response.
void RosterSuperstarTrainerTileController::ShowLockedNotice(const std::string& text) {
    if (UIToolTipController::HasInstance() && title) {
        auto config = std::make_shared<UIToolTipController::Config>();
        config->tailDirection = UIToolTipController::TailDirection::Down;
        config->timeout = 1.0f;
        UIToolTipController::Instance()->Show(title->gameObject(), config, text);
    }
    OrvCore::OrvSoundPlayer::PlayErrorSound();
}

void RosterSuperstarTrainerTileController::OpenSelection() {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The tile hands itself to the selection screen, which gives that screen the way to return a
    // choice through OnTrainerSelected.
    info->Add(INFO_TRAINER_TILE, Engine::Ref<RosterSuperstarTrainerTileController>(this));
    UIManager::Instance()->QueuePush("frontEnd_ss_trainers_select", std::move(info));
}

// The choice is local at this point: nothing is sent or paid until ConfirmSet. A null trainer
// empties the slot on screen. The state is taken from m_SelectedTrainer because the argument has
// been moved from.
void RosterSuperstarTrainerTileController::OnTrainerSelected(std::shared_ptr<CharacterItem> trainer) {
    SetSelectedTrainer(std::move(trainer));
    SetState(m_SelectedTrainer ? State::Filled : State::Empty);
    if (trainerCtrl) {
        trainerCtrl->OnTrainerSelect(this);
    }
}

// The question is skipped when the player has switched it off or no popup controller exists; both
// cases go straight to ConfirmSet.
void RosterSuperstarTrainerTileController::OnClickSet() {
    if (WarningOff(DisableWarningType::SetTrainer) || !OrvCore::SimplePopupController::HasInstance()) {
        ConfirmSet();
        return;
    }
    Engine::Ref<RosterSuperstarTrainerTileController> self(this);
    OrvCore::SimplePopupController::Instance()->ShowWarning(
        Loc("!!TRAINERS_SET_TITLE"), Loc("!!TRAINERS_SET_CONFIRM"),
        [self] {
            if (self) {
                self->ConfirmSet();
            }
        },
        [self] {
            if (self) {
                self->CancelSet();
            }
        },
        [](bool off) { SetWarningOff(DisableWarningType::SetTrainer, off); });
}

// Can run several times for one set: the purchase prompts and the no-effect warning call it again
// as their retry, and each pass repeats all checks from the top. Nothing is reported or sent until
// one pass gets through them all.
void RosterSuperstarTrainerTileController::ConfirmSet() {
    const auto superstar = Superstar();
    if (!superstar || !m_SelectedTrainer || sending_) {
        return;
    }
    Engine::Ref<RosterSuperstarTrainerTileController> self(this);
    auto retry = [self] {
        if (self) {
            self->ConfirmSet();
        }
    };
    // Each currency of the change is checked against its own balance.
    const QFResourceData* resources = Resources();
    // With 100 of one currency and 50 of another due, plenty of the first does not make up for a
    // lack of the second. Missing resources count as a balance of 0.
    const auto short_ = TrainerSlot::Shortfall(costParts, [resources](const std::string& currency) {
        return resources ? resources->GetCurrencyAmount(currency) : 0;
    });
    if (short_) {
        if (short_->currency != "SoftCurrency") {
            CityUpsellPopup::RaiseUpsellPopup(short_->currency, short_->amount, retry);
        } else {
            // Short of soft currency: the prompt shows the not-enough message with the way to the store.
            CurrencyPrompts::ShowSoftCurrencyPurchasePrompt(
                Loc("!!TRAINERS_NOT_ENOUGH_TO_BREAKCONTRACT"), Loc("!!TRAINERS_NOT_ENOUGH_TO_BREAKCONTRACT"),
                short_->amount, retry, true, Loc("!!TRAINERS_UNSET_TITLE"),
                Loc("!!TRAINERS_NOT_ENOUGH_TO_BREAKCONTRACT_TITLE"));
        }
        return;
    }
    // Without the trainer manager the value falls back to 1.0, which skips the warning below.
    const float effectiveness = TrainerDataManager::HasInstance()
                                    ? TrainerDataManager::Instance().GetBuffEffectiveness(m_SelectedTrainer.get(),
                                                                                         superstar.get())
                                    : 1.0f;
    if (effectiveness <= 0.0f && !WarningOff(DisableWarningType::SetNoBuffEffectTrainer) &&
        !bIgnoreNoBuffEffectWarning && OrvCore::SimplePopupController::HasInstance()) {
        std::string body = Loc("!!TRAINER_WARNING_NOBUFF_DESC");
        Engine::ReplaceAll(body, "<ss1>", m_SelectedTrainer->Name());
        Engine::ReplaceAll(body, "<ss2>", superstar->Name());
        // Raised before the popup opens, because accepting calls ConfirmSet again; without the
        // flag that second pass would show the same warning endlessly. Cancelling, a new Populate
        // or a completed pass lowers it.
        bIgnoreNoBuffEffectWarning = true;
        OrvCore::SimplePopupController::Instance()->ShowWarning(
            Loc("!!TRAINER_WARNING_NOBUFF"), body, retry,
            [self] {
                if (self) {
                    self->CancelSet();
                }
            },
            [](bool off) { SetWarningOff(DisableWarningType::SetNoBuffEffectTrainer, off); });
        return;
    }
    const QFResourceData* res = Resources();
    const auto changes =
        TrainerSlot::SetChanges(*superstar, m_Index, *m_SelectedTrainer, [res](const std::string& id) {
            return res ? res->GetCharacter(id) : nullptr;
        });
    // A trainer taken from another superstar leaves it first, then a replaced trainer leaves this
    // one, then the new one is assigned.
    for (const auto& [id, ids] : changes) {
        if (id != superstar->ID) {
            const auto previous = res ? res->GetCharacter(id) : nullptr;
            TrainerAnalytics::Changed(previous.get(), m_SelectedTrainer.get(), false);
        }
    }
    const auto committed = setTrainer();
    if (committed) {
        TrainerAnalytics::Changed(superstar.get(), committed.get(), false);
    }
    TrainerAnalytics::Changed(superstar.get(), m_SelectedTrainer.get(), true);
    prevTrainer = committed;
    bIgnoreNoBuffEffectWarning = false;
    // The ID and the cost are copied because the selection and costParts can change before the
    // reply comes, and the log entry must describe what was sent.
    const std::string trainerId = m_SelectedTrainer->ID;
    const auto paid = costParts;
    // Set before the hook is called, since a hook may complete at once and done then clears the
    // flag; setting it afterwards would leave the slot blocked.
    sending_ = true;
    auto done = [self, trainerId, paid](bool success) {
        if (!self) {
            return;
        }
        self->sending_ = false;
        if (success) {
            self->LogSet(trainerId, paid);
        }
        self->SetCallback(success);
    };
    if (!Send() || !Send()(changes, done)) {
        // No reply will follow a failed send, so the flag is released here and the player can try
        // again.
        sending_ = false;
    }
}

void RosterSuperstarTrainerTileController::SetCallback(bool success) {
    // A refusal leaves the pending choice as it was; the bus has told the player.
    if (!success) {
        return;
    }
    // The trainee ids came with the server's records; the slot now shows its committed trainer.
    if (trainerCtrl) {
        // The refresh has to precede setTrainer, which would otherwise read the old record. The
        // tab is told last, when this tile already shows its final state.
        trainerCtrl->RefreshSuperstar();
    }
    SetSelectedTrainer(setTrainer());
    SetState(TrainerSlot::StateOf(MiscParams::IsTrainerSlotLocked(m_Index), m_SelectedTrainer.get()));
    if (trainerCtrl) {
        trainerCtrl->OnTrainerSet();
    }
}

// Only re-arms the no-effect warning. The pending trainer stays selected, so the set button
// remains available.
void RosterSuperstarTrainerTileController::CancelSet() {
    bIgnoreNoBuffEffectWarning = false;
}

// Builds one line per buff of the User type, with a line break between entries and none at the
// end: descriptions X and Y give " - X", a break, then " - Y". No manager or no buffs gives an
// empty string.
std::string RosterSuperstarTrainerTileController::GetBuffDescriptionList(const CharacterItem& w) {
    if (!TrainerDataManager::HasInstance()) {
        return {};
    }
    const auto all = TrainerDataManager::Instance().GetActiveBuffAsTrainer(&w, true);
    const auto buffs = TrainerDataManager::GetFilteredBuff(all ? &*all : nullptr, TrainerData::TrainerType::User);
    std::string out;
    for (const BuffData& buff : buffs.value_or(std::vector<BuffData>())) {
        out += (out.empty() ? "" : "\n") + std::string(" - ") + buff.Desc;
    }
    return out;
}

void RosterSuperstarTrainerTileController::OnClickUnset() {
    const auto committed = setTrainer();
    if (!committed || sending_) {
        return;
    }
    // The price and the currency come from the committed trainer, whose contract is being broken,
    // not from the pending choice. A character without a form costs 0.
    const CharacterItem* payer = committed.get();
    const int cost = payer->Form ? payer->Form->ContractBreakCost : 0;
    const std::string currency = TrainerSlot::BreakCurrencyID(payer);
    Engine::Ref<RosterSuperstarTrainerTileController> self(this);
    auto confirm = [self] {
        if (self) {
            self->ConfirmUnset();
        }
    };
    const QFResourceData* resources = Resources();
    const int held = resources ? resources->GetCurrencyAmount(currency) : 0;
    if (currency != "SoftCurrency") {
        // The shortfall popup runs the callback at once when the balance covers the cost.
        if (held >= cost) {
            confirm();
        } else {
            CityUpsellPopup::RaiseUpsellPopup(currency, cost, confirm);
        }
        return;
    }
    // With no popup to ask through, an affordable release goes ahead unasked and an unaffordable
    // one does nothing.
    if (!OrvCore::SimplePopupController::HasInstance()) {
        if (held >= cost) {
            confirm();
        }
        return;
    }
    std::string body = Loc("!!TRAINERS_UNSET_CONFIRM");
    Engine::ReplaceAll(body, "<superstar>", committed->Name());
    Engine::ReplaceAll(body, "<buffs>", GetBuffDescriptionList(*committed));
    CurrencyPrompts::ShowSoftCurrencyPurchasePrompt(body, Loc("!!TRAINERS_NOT_ENOUGH_TO_BREAKCONTRACT"), cost,
                                                    confirm, true, Loc("!!TRAINERS_UNSET_TITLE"),
                                                    Loc("!!TRAINERS_NOT_ENOUGH_TO_BREAKCONTRACT_TITLE"));
}

// Looks up the superstar and the committed trainer again, since a prompt may have been open since
// the click and the record can have changed meanwhile.
void RosterSuperstarTrainerTileController::ConfirmUnset() {
    const auto superstar = Superstar();
    if (!superstar || sending_) {
        return;
    }
    const auto changes = TrainerSlot::UnsetChanges(*superstar, m_Index);
    // The committed trainer's contract is what the release pays.
    const auto committed = setTrainer();
    if (m_Index >= 0 && m_Index < int(superstar->GetTrainerIDs().size())) {
        TrainerAnalytics::Changed(superstar.get(), committed.get(), false);
    }
    // A null new trainer leaves only the release itself to be priced.
    const auto paid = TrainerSlot::PendingCost(committed.get(), nullptr, superstar->ID);
    Engine::Ref<RosterSuperstarTrainerTileController> self(this);
    sending_ = true;
    // Capturing committed as a shared pointer keeps the released trainer's record alive for the
    // cost text, even if the saved resources have dropped or replaced it by the time of the reply.
    auto done = [self, paid, committed](bool success) {
        if (self) {
            self->sending_ = false;
            if (success) {
                const auto owner = self->Superstar();
                Engine::Journey::Log("trainer set " + (owner ? owner->ID : std::string()) +
                                     " slot=" + std::to_string(self->index()) +
                                     " none cost=" + TrainerSlot::CostText(paid, committed.get()));
            }
            self->UnsetCallback(success);
        }
    };
    if (!Send() || !Send()(changes, done)) {
        sending_ = false;
    }
}

// A refusal leaves the slot showing its committed trainer. On success the slot is emptied directly
// instead of being read back as in SetCallback, and clearing the selection also destroys the card.
void RosterSuperstarTrainerTileController::UnsetCallback(bool success) {
    if (!success) {
        return;
    }
    if (trainerCtrl) {
        trainerCtrl->RefreshSuperstar();
    }
    SetSelectedTrainer(nullptr);
    SetState(State::Empty);
    if (trainerCtrl) {
        trainerCtrl->OnTrainerSet();
    }
}

// Runs before SetCallback changes the selection. The trainer is looked up by the ID that was sent,
// with the current selection as a fallback. The slot number is the zero-based index, so the slot
// titled 1 is logged as slot=0.
void RosterSuperstarTrainerTileController::LogSet(const std::string& trainerId,
                                                  const std::vector<TrainerSlot::CostPart>& paid) {
    const auto superstar = Superstar();
    const QFResourceData* res = Resources();
    const auto trainer = res ? res->GetCharacter(trainerId) : nullptr;
    Engine::Journey::Log("trainer set " + (superstar ? superstar->ID : std::string()) + " slot=" +
                         std::to_string(m_Index) + " " + trainerId + " cost=" +
                         TrainerSlot::CostText(paid, trainer ? trainer.get() : m_SelectedTrainer.get()));
}
