/*
 * Builds and runs three city screens: a building's details, the strip shown while a building is
 * being moved, and the explanation of a locked building. Their push routines read the passed info,
 * fill labels or switch the city view, and then hand the info to the base class. The move strip
 * sends one slot swap at a time and ends once, by cancel or by reply, reporting to its caller with
 * true when nothing moved. The locked panel closes at the first job-house change, or waits for
 * focus when another screen covers it.
 */
#include "city/views/CityBuildingPanels.h"

#include <memory>

#include "city/CityFeature.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/LatentJobData.h"
#include "city/views/CityText.h"
#include "city/views/CityView.h"
#include "city/views/UpgradeBuildingPanel.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"

using Orv::GameFeatures::CityFeature;

using CityText::Loc;
using CityText::Replace;

namespace {

constexpr const char* kInfoPath = "UI/Popups/CityBuildingInfo";
constexpr const char* kMovePath = "UI/Popups/CityMoveBuilding";
constexpr const char* kLockedPath = "UI/Popups/CityLockedBuilding";
// The key PostPush adds the back call under and both endings remove it by, so all three must use
// the same string.
constexpr const char* kCancelMethod = "OnClickCancel";

// Runs at static initialisation so the handlers are known by name. The strings must match those
// the templates pass to AddPersistentListener.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<MoveBuildingPanel>("OnClickCancel", &MoveBuildingPanel::OnClickCancel);
    Engine::Methods::Register<LockedBuildingPanel>("OnClickGo", &LockedBuildingPanel::OnClickGo);
    return true;
}();

// Gives null when there is no city feature; callers test the result before using it.
CityFeature* City() { return CityFeature::HasInstance() ? CityFeature::Instance() : nullptr; }

// Can be called repeatedly: a known template is not registered again, and a short name that
// already has a path keeps it.
void Register(const char* path, const char* shortName, Engine::GameObject* (*build)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, build);
    }
    UIPrefabs::Paths.try_emplace(shortName, path);
}

// Makes the parts the info and locked panels share and wires them to the new screen. root and
// content are outputs: they are overwritten, so callers may pass null pointers, and the caller
// returns root as its template.
template <class Screen> Screen* Frame(const char* name, Engine::GameObject*& root, Engine::GameObject*& content,
                                      Engine::Vector2 size) {
    using namespace ScreenLayout;
    root = ScreenRoot(name, 12);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    content = Box("Content", root->transform(), {0, -60}, size);
    auto* screen = root->AddComponent<Screen>();
    screen->NoTitleBarTrigger = true;
    screen->showCloseButton = true;
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return screen;
}

Engine::GameObject* BuildInfo() {
    using namespace ScreenLayout;
    Engine::GameObject *root = nullptr, *content = nullptr;
    auto* panel = Frame<BuildingInfoPanel>("CityBuildingInfo", root, content, {900, 800});
    Engine::Transform* c = content->transform();
    panel->val_BuildingName.Reset(Label(Box("Name", c, {0, 320}, {860, 70}), "", 44));
    panel->val_CurrentLevel.Reset(Label(Box("Level", c, {-150, 240}, {300, 60}), "", 36));
    panel->val_MaxLevel.Reset(Label(Box("MaxLevel", c, {150, 240}, {300, 60}), "", 36));
    panel->val_BenefitList.Reset(Label(Box("Benefits", c, {0, -40}, {860, 460}), "", 28));
    return root;
}

Engine::GameObject* BuildMove() {
    using namespace ScreenLayout;
    // No frame over the city: only a strip with the hint and the cancel button, so the plots stay
    // tappable while a destination is chosen.
    Engine::GameObject* root = ScreenRoot("CityMoveBuilding", 12);
    auto* panel = root->AddComponent<MoveBuildingPanel>();
    panel->NoTitleBarTrigger = true;
    // The city stays shown under it: the city camera is kept while it is on top.
    panel->OverlayPopup = true;
    Engine::GameObject* strip = Box("Strip", root->transform(), {0, -760}, {1080, 180});
    Paint(strip, Engine::Color(0.1f, 0.1f, 0.15f, 0.85f));
    KeyLabel(Box("Hint", strip->transform(), {-160, 0}, {700, 120}), "!!CITY_MOVE_HINT", 30);
    MakeButton("ButtonCancel", strip->transform(), {380, 0}, {260, 110}, Loc("!!BUTTON_CANCEL"))
        ->onClick.AddPersistentListener(panel, "OnClickCancel");
    // The strip serves as the content, and frameRoot is left unset because this screen has no
    // frame.
    panel->contentRoot.Reset(strip);
    panel->moveBldgSound = Engine::AudioClip::Named("SFX_City_BuildingMoved");
    return root;
}

Engine::GameObject* BuildLocked() {
    using namespace ScreenLayout;
    Engine::GameObject *root = nullptr, *content = nullptr;
    auto* panel = Frame<LockedBuildingPanel>("CityLockedBuilding", root, content, {900, 700});
    Engine::Transform* c = content->transform();
    panel->val_BuildingName.Reset(Label(Box("Name", c, {0, 260}, {860, 70}), "", 44));
    panel->val_BuildingDesc.Reset(Label(Box("Desc", c, {0, 120}, {860, 160}), "", 30));
    panel->val_Requirement.Reset(Label(Box("Requirement", c, {0, -60}, {860, 120}), "", 30));
    Engine::Button* go = MakeButton("ButtonGo", c, {0, -240}, {380, 130}, Loc("!!CITY_GO"));
    go->onClick.AddPersistentListener(panel, "OnClickGo");
    // Keeps the whole object and not just the Button, so PushRoutine can hide it when there is
    // nowhere to go.
    panel->goButton.Reset(go->gameObject());
    return root;
}

} // namespace

// ---- building info ------------------------------------------------------------------------------------

void BuildingInfoPanel::RegisterTemplate() { Register(kInfoPath, kShortName, BuildInfo); }

// Joins the row's results and the unlocked jobs into one text. A result with r "gold" and t "5"
// adds "gold : 5" and a line end; a Produce job then starts with its own line end, which leaves a
// blank line between the two groups. Further jobs follow without a gap.
std::string BuildingInfoPanel::BenefitList(const OrvCore::JobHouse& house) {
    std::string list;
    if (const OrvCore::JobHouseData* row = house.GetData()) {
        for (const auto& result : row->Results()) {
            // A result with just one of its two halves is left out, so no line ends in a bare
            // colon.
            if (result.hasR && result.hasT) {
                list += result.r + " : " + result.t + "\n";
            }
        }
    }
    for (const OrvCore::LatentJobData* job : house.GetUnlockedJobs()) {
        if (!job) {
            continue;
        }
        // Two job types have a line; jobs of other types add nothing to the list.
        if (job->t == "Produce") {
            list += "\n" + Loc("!!MAIL_REWARDS") + " : " + job->r;
        } else if (job->t == "Craft") {
            list += "\n" + Loc("!!GEAR_SLOT_LABEL_CRAFT") + " : " + job->c + " >> " + job->r;
        }
    }
    return list;
}

// Finds the house by its slot; UniqueId is stored but takes no part in the search. With no city or
// no house the labels keep their text and the panel still opens. The info is read first because it
// is moved into the base push at the end.
Engine::Routine BuildingInfoPanel::PushRoutine(InfoPtr info) {
    if (info) {
        SlotId = info->TryGet<std::string>("SlotId");
        UniqueId = info->TryGet<std::string>("UniqueId");
    }
    CityFeature* city = City();
    const OrvCore::JobHouse* house = city ? city->city.GetJobHouse(SlotId) : nullptr;
    if (house) {
        const OrvCore::JobHouseData* row = house->GetData();
        Level = house->Level;
        BuildingId = house->DataID.value_or("");
        // Without a data row the raw building id stands in for the name.
        UIUtils::SetText(val_BuildingName, row ? Loc(row->nm) : BuildingId);
        UIUtils::SetText(val_CurrentLevel, std::to_string(Level));
        UIUtils::SetText(val_MaxLevel, std::to_string(house->GetMaxLevel()));
        UIUtils::SetText(val_BenefitList, BenefitList(*house));
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// ---- move mode -------------------------------------------------------------------------------------------

void MoveBuildingPanel::RegisterTemplate() { Register(kMovePath, kShortName, BuildMove); }

// Finds the panel only while it is the top screen. If another screen covers it, or the top screen
// is of a different type, the cast gives null.
MoveBuildingPanel* MoveBuildingPanel::Active() {
    if (!UIManager::HasInstance()) {
        return nullptr;
    }
    return dynamic_cast<MoveBuildingPanel*>(UIManager::Instance()->TopScreen());
}

// Looks for a number under three keys in turn and takes the first it finds. A value that is not a
// number is passed over: with "error_code" as text and "code" as 7 the result is 7. No reply, or
// no number, gives -1.
int MoveBuildingPanel::RefusalCode(const Engine::Json::Object* reply) {
    if (!reply) {
        return -1;
    }
    for (const char* key : {"error_code", "errorCode", "code"}) {
        if (const Engine::Json::Value* v = reply->if_contains(key); v && v->is_number()) {
            return v->to_number<int>();
        }
    }
    return -1;
}

// If the upgrade panel is among the screens, its outro is played so that it makes way for the move
// strip.
void MoveBuildingPanel::Setup() {
    if (!UIManager::HasInstance()) {
        return;
    }
    if (auto* upgrade = UIManager::Instance()->TryGetScreen<UpgradeBuildingPanel>(); upgrade && upgrade->OutroTween) {
        upgrade->OutroTween->Play();
    }
}

// Takes the source slot and the optional callback, then puts the city view into move mode before
// the base push. The key is checked first because a caller need not pass a callback.
Engine::Routine MoveBuildingPanel::PushRoutine(InfoPtr info) {
    if (info) {
        MoveFromSlotID = info->TryGet<std::string>(infoMoveFromSlotID);
        if (info->KeyExists(infoCallback)) {
            callback = info->TryGet<std::function<void(bool)>>(infoCallback);
        }
    }
    if (CityView::HasInstance()) {
        CityView::Instance()->IntoBuildingMoveMode(MoveFromSlotID);
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// Registers two back calls for this panel, one going Back and one cancelling the move. Both hold a
// Ref and test it, as the manager may keep them longer than the panel lives.
void MoveBuildingPanel::PostPush() {
    Engine::Ref<MoveBuildingPanel> self(this);
    BackButtonManager::AddBackCall({this, "Back", [self] {
                                        if (self) {
                                            self->Back();
                                        }
                                    }});
    BackButtonManager::AddBackCall({this, kCancelMethod, [self] {
                                        if (self) {
                                            self->OnClickCancel();
                                        }
                                    }});
    PopupContentScreen::PostPush();
}

// Ends the move without a swap. It does not look at waiting, so it also works while a reply is
// outstanding; that reply then finds ended_ set and does no more than clear waiting.
void MoveBuildingPanel::OnClickCancel() {
    if (ended_) {
        return;
    }
    // Set before anything is closed or called, so a second cancel, even one caused by the steps
    // below, returns at once.
    ended_ = true;
    BackButtonManager::RemoveBackCall(this, kCancelMethod);
    Close();
    if (CityView::HasInstance()) {
        // Null tells the view that no slots changed; the callback's true likewise means the move
        // did not happen.
        CityView::Instance()->OutOfBuildingMoveMode(nullptr);
    }
    if (callback) {
        callback(true);
    }
}

// Sends the swap for the tapped slot. Taps are ignored while a reply is awaited, after the move
// has ended, or when there is no server to ask.
void MoveBuildingPanel::ClickedSlot(const std::string& slotId) {
    CityFeature* city = City();
    if (waiting || ended_ || !city || !city->Server) {
        return;
    }
    // Set before the request, so a reply delivered during the call itself is still able to clear
    // it.
    waiting = true;
    MoveToSlotID = slotId;
    Engine::Ref<MoveBuildingPanel> self(this);
    city->Server->SwapSlots(city->city.UniqueID.value_or(""), MoveFromSlotID, MoveToSlotID,
                            [self](bool success, const Engine::Json::Object* data) {
                                if (self) {
                                    self->SwapSlots_Callback(success, data);
                                }
                            });
    // Plays as soon as the request has been sent, whatever the reply turns out to be.
    OrvCore::OrvSoundPlayer::PlaySound(moveBldgSound, true, false, false, 1.0f, 20, 1.0f);
}

// Finishes the move by the server's answer. waiting is cleared even when a cancel came first; the
// rest is skipped then, so the caller's callback does not run twice.
void MoveBuildingPanel::SwapSlots_Callback(bool success, const Engine::Json::Object* data) {
    waiting = false;
    if (ended_) {
        return;
    }
    ended_ = true;
    BackButtonManager::RemoveBackCall(this, kCancelMethod);
    Close();
    if (!success) {
        // Nothing moved: no effect, and the caller is told the move did not happen.
        Engine::Journey::Log("city move " + MoveFromSlotID + " " + MoveToSlotID + " refused " +
                             std::to_string(RefusalCode(data)));
        if (CityView::HasInstance()) {
            CityView::Instance()->OutOfBuildingMoveMode(nullptr);
        }
        if (callback) {
            callback(true);
        }
        return;
    }
    Engine::Journey::Log("city move " + MoveFromSlotID + " " + MoveToSlotID + " ok");
    // On success the caller hears false while the view is still in move mode. After a refusal or a
    // cancel it is the other way round: the mode ends first, then the callback runs.
    if (callback) {
        callback(false);
    }
    if (CityView::HasInstance()) {
        // Both ends are passed because a swap changes both slots. The vector is local to this
        // block, so the pointer is valid only during the call.
        const std::vector<std::string> slots{MoveFromSlotID, MoveToSlotID};
        CityView::Instance()->OutOfBuildingMoveMode(&slots);
    }
}

// ---- locked building ----------------------------------------------------------------------------------------

void LockedBuildingPanel::RegisterTemplate() { Register(kLockedPath, kShortName, BuildLocked); }

// Shows what is locked and what would unlock it, then starts listening so that the panel can close
// when the city changes.
Engine::Routine LockedBuildingPanel::PushRoutine(InfoPtr info) {
    if (info) {
        buildingId = info->TryGet<std::string>(infoBuildingId);
        slotId = info->TryGet<std::string>(infoSlotId);
    }
    CityFeature* city = City();
    // The level 1 row supplies the name and description. Without a city, a data manager or a row,
    // the name falls back to the id and the description to nothing.
    const OrvCore::JobHouseData* row =
        city && city->city.jobHouses.jobHouseDataManager ? city->city.jobHouses.jobHouseDataManager->GetData(buildingId, 1) : nullptr;
    UIUtils::SetText(val_BuildingName, row ? Loc(row->nm) : buildingId);
    UIUtils::SetText(val_BuildingDesc, row ? Loc(row->desc) : std::string());
    // Cleared first, so a requirement from an earlier push cannot remain when this slot has none.
    requirement = nullptr;
    if (city) {
        if (const auto found = city->city.GetRequirementToUnlockSlot(slotId)) {
            // The found value can itself be a null row, which is then treated like no requirement
            // at all: the coming-soon text and no Go button.
            requirement = *found;
        }
    }
    if (requirement) {
        UIUtils::SetText(val_Requirement, Replace(Replace(Loc("!!CITY_BUILDING_LEVEL_REQUIREMENT"), "<val1>",
                                                          Loc(requirement->nm)),
                                                  "<val2>", std::to_string(requirement->lvl)));
    } else {
        UIUtils::SetText(val_Requirement, Loc("!!ROSTER_SEC_COMING_SOON"));
    }
    UIUtils::SetShown(goButton, requirement != nullptr);
    // As in the build menu, a negative id means not subscribed, so the panel holds at most one
    // listener.
    if (city && listener_ < 0) {
        Engine::Ref<LockedBuildingPanel> self(this);
        listener_ = city->EventManager.AddJobHouseUpdatedListener([self](const OrvCore::JobHouseEventArgs& args) {
            if (self) {
                self->OnJobHouseUpdated(args);
            }
        });
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

Engine::Routine LockedBuildingPanel::PopRoutine() {
    StopListening();
    co_await PopupContentScreen::PopRoutine();
}

// Can be called again without effect, because the id is -1 after the first call. That matters
// here: the first change unsubscribes, and the pop that follows does so once more.
void LockedBuildingPanel::StopListening() {
    if (CityFeature* city = City(); city && listener_ >= 0) {
        city->EventManager.RemoveJobHouseUpdatedListener(listener_);
    }
    listener_ = -1;
}

// Carries out a closing that OnJobHouseUpdated had to put off. The flag is cleared first, so later
// focus changes do not close again.
void LockedBuildingPanel::OnFocus() {
    PopupContentScreen::OnFocus();
    if (closeOnFocus_) {
        closeOnFocus_ = false;
        CloseScreen();
    }
}

void LockedBuildingPanel::OnJobHouseUpdated(const OrvCore::JobHouseEventArgs&) {
    // The first change closes the panel, and only the panel: a closing pops the top screen, so a
    // burst of changes (a claim of all jobs) or one while another screen covers it would
    // otherwise pop screens that are not this one.
    StopListening();
    UIManager* manager = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    // Covered by another screen: leave the closing to OnFocus. Without a manager there is no top
    // screen to compare with, and the panel closes directly.
    if (manager && manager->TopScreen() != this) {
        closeOnFocus_ = true;
        return;
    }
    CloseScreen();
}

// Closes the panel, then has the view pan to kHQSlot. The target is fixed, whatever slot or
// required building the panel was showing.
void LockedBuildingPanel::OnClickGo() {
    Close();
    if (CityView::HasInstance()) {
        CityView::Instance()->AutoPanToBuildingMenu(CityView::kHQSlot, nullptr, nullptr, true);
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}
