/*
 * Takes toast requests from static calls, queues them as shared items and plays them one at a time
 * on a single panel. The static helpers build an item and pass it through Request to Show, which
 * merges it into a toast already known or appends it, then starts the DoShow routine if none runs.
 * DoShow takes items off the front, waits until showing is allowed, fills the view through
 * ApplyConfig, and slides the panel in, holds it and slides it out. mPlayingCurrent links the
 * parts: Show raises its count, Stop drops it, and OnClickToast reads its link.
 */
#include "ui/popups/ToastController.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "ui/UIAssets.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenChrome.h"
#include "ui/screens/UIManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace OrvCore {

namespace {
// The lambda runs during static initialisation and is needed only for its side effect. The
// registered name must stay the same as the string Build gives to the button's persistent
// listener.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<ToastController>("OnClickToast", &ToastController::OnClickToast);
    return true;
}();

template <class T> void SetShown(T&& part, bool shown) {
    UIUtils::SetShown(std::forward<T>(part), shown);
}
// Activates the label before setting its text, because ApplyConfig hides the title first and an
// earlier toast may have left the description hidden. A missing label is skipped.
void ShowLabel(const Engine::Ref<RGlyph::OrvRichGlyphLabel>& label, const std::string& text) {
    if (label) {
        label->gameObject()->SetActive(true);
        label->SetText(text);
    }
}
// The map is a function-local static, built on first use. Registrations made from static
// initialisers in other source files therefore find it ready, whatever order those files are
// initialised in.
std::map<std::string, ToastController::OpenAction>& OpenActions() {
    static std::map<std::string, ToastController::OpenAction> actions;
    return actions;
}
// Holds an empty function until SetMissionTitleLookup is called, so callers must test it before
// calling it.
ToastController::MissionTitleLookup& MissionTitles() {
    static ToastController::MissionTitleLookup lookup;
    return lookup;
}

// The given kind must equal the id of an entry in configs, or ApplyConfig finds no look for it.
// Flags and texts keep their defaults here; the callers set what their kind needs.
ToastController::Item Simple(const std::string& kind, int quantity, const std::string& link = {}) {
    auto item = std::make_shared<ToastController::QueueItem>();
    item->configName = kind;
    item->quantity = quantity;
    item->onClickDeepLinkUri = link;
    return item;
}
} // namespace

// --- registries ---------------------------------------------------------------------------------

void ToastController::RegisterOpenAction(const std::string& kind, OpenAction action) {
    OpenActions()[kind] = std::move(action);
}

bool ToastController::RunOpenAction(const std::string& kind, const std::string& link) {
    const auto found = OpenActions().find(kind);
    // An empty function can be registered too, and calling it would throw std::bad_function_call,
    // so it counts as not registered.
    if (found == OpenActions().end() || !found->second) {
        return false;
    }
    found->second(link);
    return true;
}

void ToastController::SetMissionTitleLookup(MissionTitleLookup lookup) {
    MissionTitles() = std::move(lookup);
}

// --- requests -----------------------------------------------------------------------------------

void ToastController::Request(Item item) {
    if (HasInstance()) {
        Instance()->Show(std::move(item));
    }
}

void ToastController::ShowSimpleText(const std::string& text, const std::string& onClickDeepLinkUri) {
    // Logged before Request looks for a controller, so the text reaches the journey log even when
    // no toast can be shown.
    Engine::Journey::Log("toast " + text);
    Item item = Simple("SimpleText", 0, onClickDeepLinkUri);
    item->simpleTextMessage = text;
    Request(std::move(item));
}

void ToastController::ShowSimpleTextWithODLIcon(const std::string& text, const std::string& iconPath,
                                                const std::string& onClickDeepLinkUri, bool showAsWarning) {
    Engine::Journey::Log("toast " + text);
    Item item = Simple("SimpleText", 0, onClickDeepLinkUri);
    item->simpleTextMessage = text;
    item->simpleODLPath = iconPath;
    item->showAsWarning = showAsWarning;
    Request(std::move(item));
}

void ToastController::ShowItemReceived() {
    Request(Simple("ItemReceived", 1, "quillfen://dat.Action.inventory"));
}

void ToastController::ShowAllianceHelpReceived() {
    Request(Simple("AllianceHelpReceived", 1));
}

void ToastController::ShowRosterLockFC() {
    Request(Simple("RosterLockFC", 1));
}

void ToastController::ShowInjuredWrestler() {
    Request(Simple("InjuredWrestler", 1));
}

// Both texts are used because the MapProgress kind that Build sets up has no title or body
// reference of its own. ignoreInputLock lifts only the input lock; the wait spinner, block and the
// tutorial check still hold the toast back.
void ToastController::ShowMapProgress(const std::string& titleText, const std::string& text, bool ignoreInputLock) {
    Item item = Simple("MapProgress", 0);
    item->simpleTextTitle = titleText;
    item->simpleTextMessage = text;
    item->ignoreInputLock = ignoreInputLock;
    Request(std::move(item));
}

void ToastController::ShowSurvivorUnlocked(const std::string& characterName, const std::string& portraitTexture,
                                           const std::string& groupId) {
    Item item = Simple("SurvivorUnlocked", 1, "quillfen://dat.Action.survivorStoryLeague");
    // This flag selects the survivor layout in ApplyConfig. OnClickToast also requires it,
    // together with the kind's name, before it follows the survivor link.
    item->SurvivorUnlockToast = true;
    item->SurvivorName = characterName;
    item->SurvivorPortraitTexture = portraitTexture;
    item->SurvivorGroupID = groupId;
    Request(std::move(item));
}

void ToastController::ShowMissionProgress(const std::string& _id, int _progress, int _target, bool _new) {
    // Checked here as well as in Request, so the title lookup does not run when there is no
    // controller to show the result.
    if (!HasInstance()) {
        return;
    }
    const MissionTitleLookup& titles = MissionTitles();
    const std::optional<std::string> missionTitle = titles ? titles(_id) : std::nullopt;
    if (!missionTitle) {
        return;
    }
    Item item = Simple("MissionProgress", 0, "quillfen://dat.Action.missions");
    item->MissionToast = true;
    item->MissionNew = _new;
    // The mission id is not kept in the item. Show recognises updates of the same mission by this
    // title, and ApplyConfig passes it through localization for the body.
    item->MissionTitle = *missionTitle;
    item->MissionTarget = _target;
    item->MissionProgress = _progress;
    Request(std::move(item));
}

// --- queue --------------------------------------------------------------------------------------

void ToastController::Show(Item item) {
    if (!item) {
        return;
    }
    // For non-mission kinds a repeat of the current toast only raises its count, which DoShow
    // notices in its refresh step. Mission updates skip this and merge only with queued items, as
    // each carries its own progress.
    if (mPlayingCurrent && mPlayingCurrent->configName == item->configName && !item->MissionToast) {
        ++mPlayingCurrent->quantity;
        return;
    }
    Item absorbing;
    // Other kinds stop at the first queued match, while missions scan the whole queue. With 5/10
    // and then 3/10 queued for one mission, a request for 7/10 turns both into 7/10 and raises
    // only the second one's quantity. A request equal to or below the queued progress absorbs
    // nothing and gets its own entry.
    for (const Item& queued : mShowQueues) {
        if (queued->configName != item->configName) {
            continue;
        }
        if (!item->MissionToast) {
            absorbing = queued;
            break;
        }
        // Every older update of the same mission catches up; the last of them takes the request.
        if (queued->MissionTitle == item->MissionTitle && queued->MissionProgress < item->MissionProgress) {
            queued->MissionTarget = item->MissionTarget;
            queued->MissionProgress = item->MissionProgress;
            absorbing = queued;
        }
    }
    if (absorbing) {
        ++absorbing->quantity;
    } else {
        mShowQueues.push_back(std::move(item));
    }
    // The item has to be queued before this point, since DoShow ends at once on an empty queue. A
    // routine already running picks up new entries when it loops.
    if (!mPlayingRout.IsRunning()) {
        mPlayingRout = StartRoutine(DoShow(), "DoShow");
    }
}

void ToastController::Stop(const std::string& configName) {
    if (configName.empty()) {
        if (mPlayingRout.IsRunning()) {
            StopRoutine(mPlayingRout);
        }
        mShowQueues.clear();
    } else {
        if (mPlayingRout.IsRunning() && mPlayingCurrent && mPlayingCurrent->configName == configName) {
            StopRoutine(mPlayingRout);
        }
        std::erase_if(mShowQueues, [&](const Item& queued) { return queued->configName == configName; });
    }
    // True when the display was ended above or was not running at all. After a named Stop that
    // leaves another kind on screen, the routine still runs, so its state and current toast must
    // be kept.
    if (!mPlayingRout.IsRunning()) {
        mPlayingState = ShowState::None;
        // A stopped display forgets its toast: a later request of the same kind must be shown,
        // not merged into a toast that nothing displays any more.
        mPlayingCurrent.reset();
    }
}

// --- display ------------------------------------------------------------------------------------

bool ToastController::CanShow(bool ignoreInputLock) const {
    if (!ignoreInputLock && InputLock::IsLocked()) {
        return false;
    }
    if (KQWaitIndicator::HasInstance()) {
        const KQWaitIndicator* wait = KQWaitIndicator::Instance();
        if (wait->Shown() || wait->ShownDarkPanel()) {
            return false;
        }
    }
    // Until the first-run check has passed, a toast also waits for the tutorial to exist, because
    // DoShow asks it right afterwards whether it is complete.
    return mFtueChecked || ScreenChrome::Current().HasTutorial();
}

void ToastController::SetTapTarget(bool enabled) {
    if (ToastButtonScale) {
        ToastButtonScale->SetEnabled(enabled);
    }
    if (Button) {
        Button->SetInteractable(enabled);
        // A toast takes no input unless it can be tapped: a tap on the screen beneath goes
        // through it.
        if (auto* face = Button->GetComponent<Engine::Image>()) {
            face->raycastTarget = enabled;
        }
    }
}

// DoShow calls this just before it returns. Resetting the handle while the coroutine is still
// finishing lets the next Show see no running routine and start a new one.
void ToastController::ClearPlaying() {
    mPlayingState = ShowState::None;
    mPlayingRout = Engine::RoutineHandle{};
    mPlayingCurrent.reset();
}

float ToastController::StayTime(int configIndex) const {
    // ApplyConfig gives -1 for a kind without a config; indexing configs with it would read out of
    // range.
    if (configIndex < 0) {
        return idleDelay;
    }
    const Config& config = configs[std::size_t(configIndex)];
    float stay = idleDelay;
    if (config.id == "MissionProgress") {
        stay = idleDelayForMission;
    } else if (config.id == "SurvivorUnlocked") {
        stay = idleDelayForSurvivorUnlock;
    }
    // The extra delay is added to whichever base was chosen: with the default 3.0 seconds for a
    // survivor toast, an extraDelay of 0.5 gives a stay of 3.5.
    return stay + config.extraDelay;
}

Engine::Routine ToastController::DoShow() {
    SetTapTarget(false);
    while (true) {
        if (mShowQueues.empty()) {
            ClearPlaying();
            co_return;
        }
        // The item leaves the queue before it is visible. While it waits below, it is already
        // mPlayingCurrent, so further requests of its kind raise its count instead of queueing
        // another toast.
        mPlayingCurrent = mShowQueues.front();
        mShowQueues.pop_front();
        co_await Engine::NextFrame{};
        while (!CanShow(mPlayingCurrent->ignoreInputLock) || block) {
            co_await Engine::NextFrame{};
        }
        if (!mFtueChecked) {
            // Asked only until it succeeds once. If the tutorial is unfinished, the waiting toast
            // and the whole queue are dropped and mFtueChecked stays false, so the next request
            // runs the check again.
            if (!ScreenChrome::Current().IsFirstRunTutorialComplete()) {
                mShowQueues.clear();
                ClearPlaying();
                co_return;
            }
            mFtueChecked = true;
        }
        // Held for the whole stay: a Stop in between drops mPlayingCurrent, not this toast.
        const Item item = mPlayingCurrent;
        int shownQuantity = item->quantity;
        const int configIndex = ApplyConfig(*item);
        if (configIndex >= 0) {
            Engine::Debug::Log("Showing toast: " + configs[std::size_t(configIndex)].id, this);
        }
        // Compares the item's count with the last one handled, so the body is rewritten only when
        // a merge has changed it. It runs on each frame of the slide-in and of the stay.
        auto refresh = [&] {
            if (item->quantity != shownQuantity) {
                shownQuantity = item->quantity;
                RefreshQuantity(configIndex, shownQuantity);
            }
        };

        mPlayingState = ShowState::Showing;
        // ApplyConfig has set isLow by now, so it must run before this choice. A tween that is not
        // assigned skips the slide and goes straight to the stay.
        if (UITweenController* show = (isLow ? showLowTween : showTween).Get()) {
            show->Play();
            while (show->AnyTweenPlaying()) {
                refresh();
                co_await Engine::NextFrame{};
            }
        }

        mPlayingState = ShowState::Idle;
        const float stay = StayTime(configIndex);
        mPlayingCurIdleTime = 0;
        // Cleared before each stay, or a flag left by a tap on an earlier toast would end this one
        // immediately.
        finishToast = false;
        while (mPlayingCurIdleTime < stay && !finishToast) {
            refresh();
            // Time covered by a lock or the spinner does not count: the toast stays its whole
            // time after the last moment it was hidden.
            mPlayingCurIdleTime = CanShow(item->ignoreInputLock) ? mPlayingCurIdleTime + Engine::Time::deltaTime() : 0;
            co_await Engine::NextFrame{};
        }

        mPlayingState = ShowState::Hiding;
        if (UITweenController* hide = (isLow ? hideLowTween : hideTween).Get()) {
            // isLow has to keep its value until the matching hide tween is picked; the callback
            // then clears it so that the next toast starts from the normal position.
            hide->PlayWithCallback([this] { isLow = false; }, true);
            while (hide->AnyTweenPlaying()) {
                co_await Engine::NextFrame{};
            }
        }
    }
}

void ToastController::LoadIcon(const std::string& path) {
    // An empty path leaves the image's current picture as it is.
    if (iconImage && !path.empty()) {
        UIAssets::Current().LoadLooseTextureToImage(path, iconImage.Get(), {}, {});
    }
}

// Fills the view from the kind's config and the item, with one branch each for survivor, mission
// and all other toasts. It returns the config's index, or -1 before touching the view when the
// kind is unknown.
int ToastController::ApplyConfig(const QueueItem& item) {
    const auto found = std::find_if(configs.begin(), configs.end(),
                                    [&](const Config& c) { return c.id == item.configName; });
    if (found == configs.end()) {
        return -1;
    }
    const Config& config = *found;
    SetTapTarget(!item.onClickDeepLinkUri.empty());
    // The view is reused for each toast, so the optional parts are hidden first and the branches
    // below show again what they need. Without this, a go button or progress counter from the
    // previous toast would remain.
    SetShown(title, false);
    SetShown(progressRoot.Get(), false);
    SetShown(goButtonRoot.Get(), false);
    if (img_Background) {
        img_Background->SetColor(item.showAsWarning ? warningColor : Engine::Color::white());
    }
    SetShown(iconCrossOut.Get(), item.showAsWarning);

    if (item.SurvivorUnlockToast) {
        if (iconImage) {
            SetShown(iconImage, true);
            LoadIcon(item.SurvivorPortraitTexture);
        }
        ShowLabel(title, OrvLocalization::Get("!!TOAST_SURVIVOR_UNLOCK_TITLE"));
        // The survivor kind has no text references in its config, so both texts come from fixed
        // keys here, and the name replaces the <val1> marker in the body.
        std::string body = OrvLocalization::Get("!!TOAST_SURVIVOR_UNLOCK_DESC");
        Engine::ReplaceAll(body, "<val1>", item.SurvivorName);
        ShowLabel(description, body);
        SetShown(goButtonRoot.Get(), true);
        isLow = true;
    } else if (item.MissionToast) {
        if (!config.icon) {
            SetShown(iconImage, false);
        }
        if (item.MissionTitle.empty()) {
            SetShown(description, false);
        } else {
            if (config.id != "RosterLockFC") {
                ShowLabel(title, OrvLocalization::Get(config.titleTextRef));
            }
            // The body names the mission; left alone it would still show the previous toast's text.
            ShowLabel(description, OrvLocalization::Get(item.MissionTitle));
        }
        // For missions descTextRef is the counter, not the body. A text of "<progress>/<target>"
        // with progress 3 and target 10 becomes "3/10".
        if (!config.descTextRef.empty()) {
            SetShown(progressRoot.Get(), true);
            std::string text = OrvLocalization::Get(config.descTextRef);
            Engine::ReplaceAll(text, "<progress>", std::to_string(item.MissionProgress));
            Engine::ReplaceAll(text, "<target>", std::to_string(item.MissionTarget));
            ShowLabel(progress, text);
        }
    } else {
        // The kind's own icon comes first, then the picture path carried by the item; with
        // neither, the icon is hidden.
        if (config.icon) {
            if (iconImage) {
                SetShown(iconImage, true);
                iconImage->SetSprite(config.icon);
                iconImage->transform()->SetLocalScale({config.iconScale, config.iconScale, 1});
            }
        } else if (item.simpleODLPath.empty()) {
            SetShown(iconImage, false);
        } else {
            LoadIcon(item.simpleODLPath);
        }
        // The kind's title wins over the item's. With neither, the title stays hidden as set
        // above, and RosterLockFC leaves it hidden even though its config names one.
        if (config.titleTextRef.empty()) {
            if (!item.simpleTextTitle.empty()) {
                ShowLabel(title, OrvLocalization::Get(item.simpleTextTitle));
            }
        } else if (config.id != "RosterLockFC") {
            ShowLabel(title, OrvLocalization::Get(config.titleTextRef));
        }
        if (config.descTextRef.empty()) {
            if (item.simpleTextMessage.empty()) {
                SetShown(description, false);
            } else {
                ShowLabel(description, OrvLocalization::Get(item.simpleTextMessage));
            }
        } else {
            ShowLabel(description, OrvLocalization::Get(config.descTextRef));
        }
        SetShown(progress, false);
    }
    // In the table made by Build, MissionProgress gives 6. StayTime and RefreshQuantity look the
    // config up again by this index, so the order of configs must not change while a toast shows.
    return int(found - configs.begin());
}

void ToastController::RefreshQuantity(int configIndex, int quantity) {
    if (configIndex < 0 || !description) {
        return;
    }
    const Config& config = configs[std::size_t(configIndex)];
    // The count text is used from the second occurrence on, or at any count when the kind has no
    // single text. ItemReceived starts at 1, so its first merge makes 2 and switches the body to
    // the count text.
    if (!config.descTextMultiRef.empty() && (quantity > 1 || config.descTextRef.empty())) {
        // A format that cannot take the count comes back unchanged (and is logged as a warning):
        // the body then keeps what it showed.
        const std::string format = OrvLocalization::Get(config.descTextMultiRef);
        const std::string text = Engine::Format(format, quantity);
        // An unchanged result is still shown when the format has no brace, as such a text never
        // meant to take the count.
        if (text != format || format.find('{') == std::string::npos) {
            ShowLabel(description, text);
        }
    } else if (!config.descTextRef.empty()) {
        ShowLabel(description, OrvLocalization::Get(config.descTextRef));
    } else if (mPlayingCurrent && mPlayingCurrent->simpleTextMessage.empty()) {
        SetShown(description, false);
    }
}

// --- tap ----------------------------------------------------------------------------------------

void ToastController::OnClickToast() {
    if (!mPlayingCurrent) {
        return;
    }
    if (ScreenChrome::Current().IsExpandLocked()) {
        return;
    }
    // Copied, because an action that leads to Stop resets mPlayingCurrent and could destroy the
    // string while it is still in use.
    const std::string link = mPlayingCurrent->onClickDeepLinkUri;
    // The link opens its screen unless that screen is open already.
    if (link == "quillfen://dat.Action.missions") {
        RunOpenAction(kOpenMissions, link);
    } else if (link == "quillfen://dat.Action.alliance") {
        RunOpenAction(kOpenFactionHome, link);
    } else if (link == "quillfen://dat.Action.inventory") {
        RunOpenAction(kOpenInventory, link);
    } else if (link.find("quillfen://dat.Action.rbe") != std::string::npos) {
        RunOpenAction(kOpenEventDetails, link);
    } else if (link.find("quillfen://dat.Action.survivorStoryLeague") != std::string::npos &&
               mPlayingCurrent->configName == "SurvivorUnlocked" && mPlayingCurrent->SurvivorUnlockToast) {
        // The toast's go button promises the survivor league: the link takes the player there,
        // and the toast leaves at once.
        RunOpenAction(kOpenDeepLink, link);
        // Ends the stay loop in DoShow at its next check, after which the panel slides out as
        // usual. The other links leave the toast up for its normal time.
        finishToast = true;
    }
}

} // namespace OrvCore
