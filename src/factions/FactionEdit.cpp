/*
 * Runs one screen that either founds a faction or edits the player's own; PushRoutine chooses
 * between the two on every push and fills the fields to match. Setup hooks the input fields, so a
 * change of the name passes through ValidateName, whose stored verdicts later decide whether
 * OnClickCreate may go on. Founding runs from OnClickCreate through SendCreate as one request,
 * while editing runs from OnClickConfirm through ConfirmRoutine, which sends the differences found
 * by ChangesFrom in sequence. Both paths share sending_, which blocks a second click until the
 * work is finished, and both read the logo and status last set by SetLogo and SelectStatus.
 */
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>

#include "city/CityUpsellPopup.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Random.h"
#include "engine/util/Unicode.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionChooseLogoController.h"
#include "factions/FactionEditController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionRequests.h"
#include "factions/FactionsFeatureHooks.h"
#include "factions/logos/AllianceLogoDataManager.h"
#include "navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "social/ProfanityFilterDataManager.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::OrvLocalization;
using MP = Multiplayer::Multiplayer;
using Result = OrvCore::KQMultiplayer::AllianceProcessResult;

// Null when no screen manager exists, so callers test the result before they push or pop.
UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

OrvCore::SimplePopupController* Popups() {
    return OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance()
                                                         : nullptr;
}

// Takes an unsigned char because std::isspace is undefined for negative values, which a plain char
// can hold for the bytes of non-ASCII UTF-8 text. Callers cast before calling.
bool IsBlank(unsigned char c) {
    return std::isspace(c) != 0;
}

void TrackAttribute(const char* attribute) {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAllianceAttributeDataV2(attribute);
    }
}

void TrackEvent(const char* action) {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAllianceDataV2(action, std::nullopt);
    }
}

// Accepts null, so a button or label that is not assigned can be passed straight in.
void Show(Engine::GameObject* object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

// A single blank stands for an empty message on the server.
std::string ShownMessage(const std::string& stored) {
    return stored == " " ? std::string() : stored;
}

} // namespace

// The position in this table is the status index used throughout: selectedStatus_ holds it and
// statusSelectors is matched to it by position. The third value is what goes to the server and
// what a stored record is compared with. Entry 0 is also the status a new faction starts with, so
// reordering the table changes that default.
const std::array<FactionEditController::RecruitmentStatus, 3> FactionEditController::RECRUITMENT_STATUSES = {{
    {"!!FACTION_RECRUITMENT_OPEN", "!!FACTION_RECRUITMENT_OPEN_DESC", AllianceData::FACTION_TYPE_ID_OPEN},
    {"!!FACTION_RECRUITMENT_CLOSED", "!!FACTION_RECRUITMENT_CLOSED_DESC",
     AllianceData::FACTION_TYPE_ID_CLOSED},
    {"!!FACTION_RECRUITMENT_REQUEST_ONLY", "!!FACTION_RECRUITMENT_REQUEST_ONLY_DESC",
     AllianceData::FACTION_TYPE_ID_REQUEST},
}};

// The order here sets the order of the lines in the validation label, and it must match the word
// list in ValidateName, which is indexed by position. The isValid flags start out false, so
// AllNameRulesPass fails until a name has been validated.
FactionEditController::FactionEditController() {
    validators_ = {
        {"!!FACTION_NAME_VALIDATE_LENGTH", &NameLengthValid},
        {"!!FACTION_NAME_VALIDATE_NO_SPECIAL", &NameCharactersValid},
        {"!!FACTION_NAME_VALIDATE_PROFANITY", &NameProfanityFree},
    };
}

// --- rules --------------------------------------------------------------------------------------

std::string FactionEditController::Trimmed(const std::string& name) {
    // The two ends close in on the half-open range that is kept. For "  Iron Wolves " of 14 bytes,
    // first stops at 2 and last at 13, giving the 11 bytes of "Iron Wolves". A name of nothing but
    // white space ends with first equal to last and gives an empty string.
    std::size_t first = 0, last = name.size();
    while (first < last && IsBlank(static_cast<unsigned char>(name[first]))) {
        ++first;
    }
    while (last > first && IsBlank(static_cast<unsigned char>(name[last - 1]))) {
        --last;
    }
    return name.substr(first, last - first);
}

bool FactionEditController::NameLengthValid(const std::string& name) {
    // Counted in UTF-16 units and not in bytes, so an accented letter held as one code point
    // counts once although it takes two bytes in UTF-8. A character outside the basic plane counts
    // twice. White space inside the name counts, that at the ends does not: " Abc " has length 3
    // and passes.
    const int length = Engine::TextMetrics::Utf16Length(Trimmed(name));
    return length >= 3 && length < 19;
}

// Splits the name at white space and checks the words one at a time, which is how spaces are
// allowed between them. "Iron Wolves" is checked as bytes 0 to 3 and then 5 to 10. An empty name
// passes, since the loop never runs; ValidateName rejects that case itself.
bool FactionEditController::NameCharactersValid(const std::string& name) {
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = start;
        while (end < name.size() && !IsBlank(static_cast<unsigned char>(name[end]))) {
            ++end;
        }
        // The whole word is handed over as one view, because a single byte of a multi-byte UTF-8
        // character could not be classified alone.
        if (!Engine::Unicode::IsLetterOrDigit(std::string_view(name).substr(start, end - start))) {
            return false;
        }
        // Steps over the blank that ended the word. After the last word this is one past the size,
        // which the loop condition handles.
        start = end + 1;
    }
    return true;
}

bool FactionEditController::HasProfanity(const std::string& text) {
    // Until the table is loaded this reports no profanity, so the callers let the text through
    // rather than block the player.
    return ProfanityFilterDataManager::HasInstance() && ProfanityFilterDataManager::Instance().IsLoaded() &&
           ProfanityFilterDataManager::Instance().ContainsProfanity(text);
}

bool FactionEditController::NameProfanityFree(const std::string& name) {
    return !HasProfanity(name);
}

std::string FactionEditController::CleanText(const std::string& text) {
    // Used for edited messages, whose profanity is replaced; on creation a profane message is
    // refused instead. Without a loaded table the text comes back unchanged.
    return ProfanityFilterDataManager::HasInstance() && ProfanityFilterDataManager::Instance().IsLoaded()
               ? ProfanityFilterDataManager::Instance().ReplaceProfanity(text)
               : text;
}

std::string FactionEditController::CounterText(int length, int max) {
    // The red starts at the limit itself, not beyond it: with a limit of 140, a length of 12 gives
    // "(12/140)" and a length of 140 puts the count inside the colour tag.
    const std::string count =
        length >= max ? "<color=#FF0000>" + std::to_string(length) + "</color>" : std::to_string(length);
    return "(" + count + "/" + std::to_string(max) + ")";
}

char32_t FactionEditController::FilterMessageCharacter(const std::string& text, int max, char32_t added) {
    // An accepted character adds exactly one UTF-16 unit, because those that need two are refused
    // below. Testing for room for one unit is therefore enough to keep typed text within the
    // limit.
    if (Engine::TextMetrics::Utf16Length(text) >= max) {
        return 0;
    }
    if (added == 10 || (added >= 0xD800 && added <= 0xDFFF) || added > 0xFFFF) {
        return 0;
    }
    return added;
}

// Reads the verdicts stored by the last ValidateName and checks nothing anew, so the name must
// have been validated since it last changed.
bool FactionEditController::AllNameRulesPass() const {
    return std::all_of(validators_.begin(), validators_.end(),
                       [](const FactionNameValidator& v) { return v.isValid; });
}

void FactionEditController::ValidateName(const std::string& text) {
    std::string label, failed;
    // All rules are evaluated even after one fails, since the label shows a line for each of them.
    for (FactionNameValidator& validator : validators_) {
        // An empty name fails every rule here, because the character rule alone would accept it.
        // This keeps the create button disabled on a freshly opened screen.
        validator.isValid = !text.empty() && validator.validateMethod(text);
        const std::string line = OrvLocalization::Get(validator.description);
        label += (validator.isValid ? "<color=#00C800>" : "<color=#808080>") + line + "</color>\n";
        if (!validator.isValid) {
            static const char* const kWords[] = {"length", "characters", "profanity"};
            // The distance from the first validator gives the index into the word list. A name
            // that breaks the first two rules yields "length,characters". A validator added in the
            // constructor needs a word at the same position here.
            failed += (failed.empty() ? "" : ",") + std::string(kWords[&validator - validators_.data()]);
        }
    }
    if (validationLabel) {
        validationLabel->SetText(label);
    }
    // The price art controls the button's state when it is present; otherwise the button object is
    // set directly.
    if (createPriceArt) {
        createPriceArt->UpdateButtonInteractivity(AllNameRulesPass());
    } else {
        FactionLayouts::SetInteractable(createButton.Get(), AllNameRulesPass());
    }
    // One line when the verdict changes, not one per typed character.
    const std::string rules = failed.empty() ? "valid" : "invalid " + failed;
    if (!editMode_ && rules != lastRulesLine_) {
        lastRulesLine_ = rules;
        Engine::Journey::Log("faction name " + rules);
    }
}

// --- lifecycle ----------------------------------------------------------------------------------

void FactionEditController::Setup() {
    // A repeat push sets the screen up again: it listens once.
    if (setUp_) {
        return;
    }
    setUp_ = true;
    // The callbacks registered below can fire long after this method returns, so they hold this
    // reference and test it before they touch the screen.
    Engine::Ref<FactionEditController> self(this);
    {
        const auto& cost = MiscParams::AllianceCreateCost();
        const QFResourceData* owned = Economy::Resources();
        // Without resource data the balance counts as 0 for the price display, whereas
        // OnClickCreate skips its balance check in that case.
        const std::string price = UIButtonArt::FormatPriceText(
            cost.amount, owned ? owned->GetCurrencyAmount(cost.itemID) : 0, true, cost.itemID);
        if (createPriceArt) {
            createPriceArt->UpdateButtonPriceIconByCurrencyData(UIButtonArt::CurrencyRow(cost.itemID));
            createPriceArt->UpdateButtonPriceText(price);
        } else if (priceText) {
            priceText->SetText(price);
        }
    }
    if (nameField) {
        nameField->onValueChanged.AddListener([self](const std::string& text) {
            if (self) {
                self->ValidateName(text);
            }
        });
    }
    // Wires one message field to its counter. The inner callbacks copy self and counter, as the
    // reference captures of this helper end with Setup.
    auto watchMessage = [&](const Engine::Ref<Engine::InputField>& field,
                            Engine::Ref<Engine::TextLabel> counter) {
        if (!field) {
            return;
        }
        // The limit is read from the screen at each typed character, so a later change of
        // maxMessageCharCount takes effect without wiring the field again.
        field->onValidateInput = [self](const std::string& text, int, char32_t added) -> char32_t {
            return self ? FilterMessageCharacter(text, self->maxMessageCharCount, added) : 0;
        };
        field->onValueChanged.AddListener([self, counter](const std::string& text) {
            if (self) {
                self->UpdateCounter(counter, text);
            }
        });
    };
    watchMessage(motdField, motdCounter);
    watchMessage(recruitingField, recruitingCounter);
    if (OrvCore::KQMultiplayer::HasInstance()) {
        auto* bus = OrvCore::KQMultiplayer::Instance();
        // Covers two outcomes of an alliance operation and ignores the rest: success saves the
        // player and counts the achievement, a name already in use shows a popup. Moving on to the
        // new faction is left to the answer callback in SendCreate.
        const auto token = bus->onProcessPlayerAlliance.Subscribe([self](Result result) {
            if (!self) {
                return;
            }
            if (result == Result::SuccessCreate) {
                if (PlayerInfoScript::HasInstance()) {
                    PlayerInfoScript::Instance()->SaveQF();
                }
                FactionsFeatureHooks::Count(FactionsFeatureHooks::Achievement::JoinedFaction);
            } else if (result == Result::ErrorCreateAlreadyExists) {
                if (OrvCore::SimplePopupController* popups = Popups()) {
                    popups->ShowMessage(OrvLocalization::Get("!!CREATE_ALLIANCE_ALREADY_EXISTS_TITLE"),
                                        OrvLocalization::Get("!!CREATE_ALLIANCE_FAILED_ALREADY_EXISTS"));
                }
                OrvCore::OrvSoundPlayer::PlayErrorSound();
            }
        });
        // Keeps the matching removal together with its token, so that OnDestroy can undo the
        // subscription without knowing which event it belongs to.
        unsubscribe_.push_back([bus, token] { bus->onProcessPlayerAlliance.Unsubscribe(token); });
    }
}

void FactionEditController::OnDestroy() {
    // The stored functions hold a raw pointer to the bus, so they run only while a bus instance
    // exists.
    if (OrvCore::KQMultiplayer::HasInstance()) {
        for (auto& off : unsubscribe_) {
            off();
        }
    }
    unsubscribe_.clear();
    UIScreen::OnDestroy();
}

void FactionEditController::UpdateCounter(const Engine::Ref<Engine::TextLabel>& label,
                                          const std::string& text) const {
    if (label) {
        label->SetText(CounterText(Engine::TextMetrics::Utf16Length(text), maxMessageCharCount));
    }
}

Engine::Routine FactionEditController::PushRoutine(InfoPtr info) {
    // Bounded by both sizes, so a layout with fewer or more selectors than statuses stays within
    // range.
    for (std::size_t i = 0; i < statusSelectors.size() && i < RECRUITMENT_STATUSES.size(); ++i) {
        if (statusSelectors[i].title) {
            statusSelectors[i].title->SetText(OrvLocalization::Get(RECRUITMENT_STATUSES[i].title));
        }
        if (statusSelectors[i].subtitle) {
            statusSelectors[i].subtitle->SetText(OrvLocalization::Get(RECRUITMENT_STATUSES[i].subtitle));
        }
    }
    const auto mine = AllianceManager::Instance().PlayerAlliance;
    // A record alone is not enough for edit mode: it must also carry a real alliance name,
    // otherwise the screen opens for founding. This is set before the fields are filled because
    // ValidateName, run by the name's change handler, reads it.
    editMode_ = mine && mine->hasRealAllianceName();
    // Cleared so that the first verdict of this push is logged even if it equals the last one of
    // an earlier push.
    lastRulesLine_.clear();
    if (editMode_) {
        FillFromFaction(*mine);
    } else {
        // Through a blank first, so that the change handlers run even on fields already empty.
        for (auto* field : {nameField.Get(), motdField.Get(), recruitingField.Get()}) {
            if (field) {
                field->SetText(" ");
                field->SetText("");
            }
        }
        AllianceLogoDataManager& logos = AllianceLogoDataManager::Instance();
        // The first logo in the database is the preset; with an empty database there is none, and
        // the request then carries an empty symbol.
        SetLogo(logos.GetDatabase().empty() ? nullptr : logos.GetDatabase().front());
        SelectStatus(0);
        if (nameField) {
            nameField->SetInteractable(true);
        }
        SetEditable(true, true);
        Show(validationLabel ? validationLabel->gameObject() : nullptr, true);
        Show(createButton.Get(), true);
        Show(confirmButton.Get(), false);
    }
    if (titleText) {
        titleText->SetText(
            OrvLocalization::Get(editMode_ ? "!!NAV_TITLE_ALLIANCE_EDIT" : "!!NAV_TITLE_ALLIANCE_CREATE"));
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

void FactionEditController::FillFromFaction(const AllianceData& faction) {
    if (nameField) {
        nameField->SetText(faction.Name);
        nameField->SetInteractable(false);
    }
    if (motdField) {
        motdField->SetText(ShownMessage(faction.Headline));
    }
    if (recruitingField) {
        recruitingField->SetText(ShownMessage(faction.Description));
    }
    // Updated directly because a field that already holds the same text does not run its change
    // handler.
    UpdateCounter(motdCounter, motdField ? motdField->text() : std::string());
    UpdateCounter(recruitingCounter, recruitingField ? recruitingField->text() : std::string());
    // The stored symbol is a logo's Name, the same value that SendCreate and ChangesFrom send.
    SetLogo(AllianceLogoDataManager::Instance().GetDataByName(faction.Symbol));
    for (std::size_t i = 0; i < RECRUITMENT_STATUSES.size(); ++i) {
        if (faction.RecruitmentStatus == RECRUITMENT_STATUSES[i].serverParam) {
            SelectStatus(int(i));
            break;
        }
    }
    Show(validationLabel ? validationLabel->gameObject() : nullptr, false);
    Show(createButton.Get(), false);
    Show(confirmButton.Get(), true);
    const auto self = AllianceManager::Instance().GetAllianceUserData(AllianceManager::LocalPlayerId());
    const FactionPermissionData* row = FactionPermissionsDataManager::GetMemberPermissions(self.get());
    // The two rights are separate: one unlocks both message fields, the other the status buttons.
    // Without a permission row both stay locked.
    const bool details = row && row->EditFactionDetails, status = row && row->EditFactionStatus;
    SetEditable(details, status);
}

void FactionEditController::SetEditable(bool messages, bool status) {
    // Both ways on every push: a kept screen carries the last push's locks otherwise.
    if (motdField) {
        motdField->SetInteractable(messages);
    }
    if (recruitingField) {
        recruitingField->SetInteractable(messages);
    }
    for (StatusSelector& selector : statusSelectors) {
        if (selector.button) {
            selector.button->SetInteractable(status);
        }
    }
}

void FactionEditController::SetTitleBar() {
    const std::string title =
        OrvLocalization::Get(editMode_ ? "!!NAV_TITLE_ALLIANCE_EDIT" : "!!NAV_TITLE_ALLIANCE_CREATE");
    if (titleText) {
        titleText->SetText(title);
    }
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(title, true, true, false, false);
    }
}

void FactionEditController::PostPush() {
    UIScreen::PostPush();
    SetTitleBar();
}

void FactionEditController::OnFocus() {
    // The title in the bottom menu is held by a shared controller, so it is set again whenever
    // this screen regains focus, not just after the push.
    SetTitleBar();
    UIScreen::OnFocus();
}

// --- status and logo ----------------------------------------------------------------------------

void FactionEditController::SelectStatus(int index) {
    // An index out of range leaves the selection as it was. SendCreate and ConfirmRoutine index
    // the status table with selectedStatus_ unchecked and depend on this.
    if (index < 0 || index >= int(RECRUITMENT_STATUSES.size())) {
        return;
    }
    selectedStatus_ = index;
    // Goes through all selectors, not just the chosen one, so that the previous choice loses its
    // highlight and bright text.
    for (std::size_t i = 0; i < statusSelectors.size(); ++i) {
        const bool on = int(i) == index;
        StatusSelector& s = statusSelectors[i];
        if (s.highlight) {
            s.highlight->SetActive(on);
        }
        if (s.title) {
            s.title->SetColor(on ? Engine::Color::white() : dimmedColor);
        }
        if (s.subtitle) {
            s.subtitle->SetColor(on ? Engine::Color(1, 1, 1, 0.8f)
                                    : Engine::Color(dimmedColor.r, dimmedColor.g, dimmedColor.b, 0.8f));
        }
    }
}

void FactionEditController::OnClickStatus(int index) {
    SelectStatus(index);
}

void FactionEditController::OnClickPreviousStatus() {
    // Wraps at the start: from 0 the previous status is 2, the last of three.
    SelectStatus(selectedStatus_ == 0 ? int(RECRUITMENT_STATUSES.size()) - 1 : selectedStatus_ - 1);
}

void FactionEditController::OnClickNextStatus() {
    // Wraps at the end: from 2 the sum is 3, and 3 modulo 3 is 0.
    SelectStatus((selectedStatus_ + 1) % int(RECRUITMENT_STATUSES.size()));
}

void FactionEditController::SetLogo(const AllianceLogoData* logo) {
    // The pointer is kept without ownership, so the logo data must outlive its use by this screen.
    chosenLogo_ = logo;
    if (logoName) {
        logoName->SetText(logo ? OrvLocalization::Get(logo->Name) : std::string());
    }
    if (logo) {
        AllianceLogoDataManager::ShowLogo(logo, logoImage.Get());
    } else if (logoImage) {
        // The screen is kept across pushes: without a logo, none of an earlier push's may stay.
        logoImage->SetSprite(nullptr);
    }
}

void FactionEditController::OnClickLogo() {
    UIManager* screens = Screens();
    if (!screens) {
        return;
    }
    Engine::Ref<FactionEditController> self(this);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    if (chosenLogo_) {
        info->Add(FactionChooseLogoController::kLogoDataKey, chosenLogo_);
    }
    info->Add(FactionChooseLogoController::kCallbackKey,
              FactionChooseLogoController::ChooseCallback([self](const AllianceLogoData* logo) {
                  if (self) {
                      self->SetLogo(logo);
                  }
              }));
    screens->QueuePush(FactionChooseLogoController::PREFAB_NAME, std::move(info));
}

// --- create -------------------------------------------------------------------------------------

void FactionEditController::OnClickCreate() {
    if (sending_ || !nameField) {
        return;
    }
    const std::string name = Trimmed(nameField->text());
    // Writing the trimmed name back runs the change handler if the text differs, so the verdicts
    // tested next belong to the name that will be sent.
    nameField->SetText(name);
    if (!AllNameRulesPass()) {
        return;
    }
    const std::string motd = motdField ? motdField->text() : std::string();
    const std::string recruiting = recruitingField ? recruitingField->text() : std::string();
    // The message of the day is checked first, so when both messages are profane its failure text
    // is the one shown.
    const bool profaneMotd = HasProfanity(motd);
    if (profaneMotd || HasProfanity(recruiting)) {
        const char* failure = profaneMotd ? "!!CREATE_ALLIANCE_FAILED_PROFANITY_MOTD"
                                          : "!!CREATE_ALLIANCE_FAILED_PROFANITY_RECRUIT_MSG";
        if (OrvCore::SimplePopupController* popups = Popups()) {
            popups->ShowMessage(OrvLocalization::Get("!!CREATE_ALLIANCE_FAILED_TITLE"),
                                OrvLocalization::Get(failure));
        }
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        Engine::Journey::Log(profaneMotd ? "faction create refused profanity motd"
                                         : "faction create refused profanity recruiting");
        return;
    }
    if (capacityLimit) {
        if (!capacityLimitTooltipKey.empty() && UIToolTipController::HasInstance() && tooltipAnchor) {
            UIToolTipController::Instance()->Show(tooltipAnchor.Get(), nullptr,
                                                  OrvLocalization::Get(capacityLimitTooltipKey));
        }
        // Creation stops here even when the tool tip has no key, anchor or controller to show it.
        return;
    }
    const auto& cost = MiscParams::AllianceCreateCost();
    const QFResourceData* owned = Economy::Resources();
    // With a price of 500 and a balance of 350 this logs a shortage of 150 and offers the
    // purchase. Without resource data the check is skipped and the request goes out, leaving the
    // decision to the server.
    if (owned && owned->GetCurrencyAmount(cost.itemID) < cost.amount) {
        Engine::Ref<FactionEditController> self(this);
        Engine::Journey::Log("faction create short " + cost.itemID + " " +
                             std::to_string(cost.amount - owned->GetCurrencyAmount(cost.itemID)));
        CityUpsellPopup::AttemptPurchase(
            [self] {
                if (self) {
                    // Starts again from the top instead of calling SendCreate, so the name, the
                    // messages, the capacity and the new balance are all checked once more.
                    self->OnClickCreate();
                }
            },
            {{cost.itemID, cost.amount}}, false, 0, false);
        return;
    }
    SendCreate();
}

void FactionEditController::SendCreate() {
    // Requires a name field, which OnClickCreate has already checked.
    const std::string name = Trimmed(nameField->text());
    const std::string motd = motdField ? motdField->text() : std::string();
    const std::string recruiting = recruitingField ? recruitingField->text() : std::string();
    const std::string symbol = chosenLogo_ ? chosenLogo_->Name : std::string();
    const std::string status = RECRUITMENT_STATUSES[std::size_t(selectedStatus_)].serverParam;
    // The founding price is the server's to check and charge: the request carries none.
    Engine::Ref<FactionEditController> self(this);
    // Takes the result of the send: true blocks further clicks until the answer arrives, false
    // leaves the button usable at once.
    sending_ = FactionRequests::Send(
        KQMPMessageType::ALLIANCE_CREATED,
        [=](ServerSession& s, OrvCore::MessageCallback cb) {
            // The strings were captured by value, since the request may be built after SendCreate
            // has returned. An empty message of the day goes out as a single blank, the form
            // ShownMessage turns back into an empty field.
            return MP::CreateAlliance(s, name, name, recruiting, motd.empty() ? " " : motd, symbol,
                                      "language", status, "00000000", std::move(cb));
        },
        [self](int code) {
            TrackEvent("Create");
            if (!self) {
                return;
            }
            // Cleared before the result is examined, so a refusal also allows another try.
            self->sending_ = false;
            const auto& mine = AllianceManager::Instance().PlayerAlliance;
            // A code of 0 is not taken as success by itself: the player's record must also show a
            // real alliance name. If it does not, the refusal is logged as -1.
            if (code != 0 || !mine->hasRealAllianceName()) {
                // The screen and what was typed stay for another try.
                Engine::Journey::Log("faction refused kq_syndicate/create_syndicate/ " +
                                     std::to_string(code != 0 ? code : -1));
                return;
            }
            Engine::Journey::Log("faction created " + mine->Name + " " + mine->ID);
            // The bottom menu's faction entry now opens the new faction's home.
            if (BottomMenuController::HasInstance()) {
                BottomMenuController::Instance()->OnClickButton(MenuType::Alliance);
            }
        });
    if (!sending_) {
        Engine::Journey::Log("faction refused kq_syndicate/create_syndicate/ -1");
    }
}

void FactionEditController::DebugAutoCreate() {
    if (nameField) {
        // Fills in the name without sending anything. The result has 11 or 12 characters, such as
        // "AutoCreate7" or "AutoCreate42", which is within the length rule.
        nameField->SetText("AutoCreate" + std::to_string(Engine::Random::Range(0, 100)));
    }
}

// --- edit ---------------------------------------------------------------------------------------

void FactionEditController::OnClickConfirm() {
    if (sending_ || !editMode_) {
        return;
    }
    // Set before the routine starts, so a second click cannot start another one. ConfirmRoutine
    // clears it at its end.
    sending_ = true;
    StartRoutine(ConfirmRoutine(), "FactionConfirm");
}

std::vector<FactionEditController::Change> FactionEditController::ChangesFrom(const AllianceData& before,
                                                                              const AllianceLogoData* logo,
                                                                              const std::string& motd,
                                                                              const std::string& recruiting,
                                                                              const std::string& status) {
    std::vector<Change> changes;
    // Having no logo selected is not treated as a change, so an edit cannot remove the stored
    // symbol.
    if (logo && logo->Name != before.Symbol) {
        changes.push_back({Change::Kind::Symbol, logo->Name, "edit_faction_logo"});
    }
    // A stored blank shows as an empty field: leaving it empty is no change.
    if (motd != ShownMessage(before.Headline)) {
        // The server keeps a blank for an empty message of the day.
        std::string text = CleanText(motd.empty() ? " " : motd);
        // Clearing a stored "Raid tonight" gives an empty field, which is sent as " ". The second
        // test covers a filter that returns an empty text.
        changes.push_back({Change::Kind::Headline, text.empty() ? " " : text, "edit_day_message"});
    }
    if (recruiting != ShownMessage(before.Description)) {
        changes.push_back({Change::Kind::Description, CleanText(recruiting), "edit_recruiting _message"});
    }
    if (status != before.RecruitmentStatus) {
        changes.push_back({Change::Kind::Status, status, "edit_joiner_policy"});
    }
    return changes;
}

Engine::Routine FactionEditController::ConfirmRoutine() {
    // Compared with the record as it was when the player confirmed.
    const AllianceData before = AllianceManager::Instance().PlayerAlliance->Clone();
    const std::string id = before.ID;
    // A message field that is not assigned falls back to the stored text as shown, which
    // ChangesFrom then sees as unchanged.
    const std::vector<Change> changes =
        ChangesFrom(before, chosenLogo_, motdField ? motdField->text() : ShownMessage(before.Headline),
                    recruitingField ? recruitingField->text() : ShownMessage(before.Description),
                    RECRUITMENT_STATUSES[std::size_t(selectedStatus_)].serverParam);
    for (const Change& change : changes) {
        // Indexed by the numeric value of Change::Kind, so the order must follow that enum. The
        // paths are used for the log lines.
        static const char* const kPaths[] = {
            "kq_syndicate/set_syndicate_symbol/", "kq_syndicate/set_syndicate_headline/",
            "kq_syndicate/set_syndicate_description/", "kq_syndicate/set_syndicate_recruitment_status/"};
        const std::string path = kPaths[int(change.kind)];
        const Change::Kind kind = change.kind;
        const std::string value = change.value;
        // Shared between the answer callback and the wait condition, so the flag lives as long as
        // either of them does.
        auto done = std::make_shared<bool>(false);
        const bool sent = FactionRequests::Send(
            KQMPMessageType::UPDATE_ALLIANCE_DATA,
            [kind, id, value](ServerSession& s, OrvCore::MessageCallback cb) {
                switch (kind) {
                case Change::Kind::Symbol:
                    return MP::SetAllianceSymbol(s, id, value, std::move(cb));
                case Change::Kind::Headline:
                    return MP::SetAllianceHeadline(s, id, value, std::move(cb));
                case Change::Kind::Description:
                    return MP::SetAllianceDescription(s, id, value, std::move(cb));
                case Change::Kind::Status:
                    // Status leaves the switch for the return below it, which gives the lambda a
                    // return on every path.
                    break;
                }
                return MP::SetAllianceStatus(s, id, value, std::move(cb));
            },
            [done, path](int code) {
                *done = true;
                // A refused change is logged and the loop goes on, so one failure does not hold
                // back the remaining changes.
                if (code != 0) {
                    Engine::Journey::Log("faction refused " + path + " " + std::to_string(code));
                }
            });
        // A request that was not sent is not waited for, since its flag might never be set and the
        // routine would then hang with sending_ still true.
        if (sent) {
            // One at a time: the next goes once this one is answered and nothing else blocks.
            Engine::WaitUntil wait{[done] {
                return *done && !(OrvCore::KQMultiplayer::HasInstance() &&
                                  OrvCore::KQMultiplayer::Instance()->IsBlocked());
            }};
            co_await std::move(wait);
        }
        TrackAttribute(change.attribute);
    }
    sending_ = false;
    Engine::Journey::Log("faction edited " + before.Name + " changes " + std::to_string(changes.size()));
    if (UIManager* screens = Screens()) {
        // The screen closes whatever the answers were. With no changes the loop is skipped, the
        // log says "changes 0" and the screen closes at once.
        screens->QueuePop();
    }
}
