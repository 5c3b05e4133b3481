// The one toast display of the game: short notices that slide in over any screen and leave on
// their own. Requests of the same kind merge into one toast with a count (mission updates merge
// by mission and progress); one toast shows at a time, and none while the input is locked, the
// wait spinner is up, a reveal holds them back (block) or the first-run tutorial is unfinished —
// toasts asked for before the tutorial is complete are dropped. Feature code calls the static
// Show... operations; when no controller is placed they do nothing.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "ui/screens/UIManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Transform;
} // namespace Engine

namespace OrvCore {

class ToastController : public Singleton<ToastController> {
public:
    enum class ShowState { None = 0, Showing = 1, Idle = 2, Hiding = 3 };

    // The look and texts of one toast kind.
    struct Config {
        std::string id;
        std::shared_ptr<Engine::Sprite> icon; // none: the kind has no fixed icon
        float iconScale = 1;
        std::string titleTextRef;
        std::string descTextRef;
        // A format text taking the occurrence count as {0}.
        std::string descTextMultiRef;
        Engine::Color color;
        float extraDelay = 0;
    };

    // A request; the queue and the display share it, so later merges change it in place.
    struct QueueItem {
        std::string configName;
        int quantity = 0;
        bool MissionToast = false;
        bool MissionNew = false;
        std::string MissionTitle;
        int MissionTarget = 0;
        int MissionProgress = 0;
        bool SurvivorUnlockToast = false;
        // The unlocked character of a survivor toast: its name, its portrait picture and its
        // superstar group (the survivor league is found by the group).
        std::string SurvivorName;
        std::string SurvivorPortraitTexture;
        std::string SurvivorGroupID;
        bool MapProgressToast = false;
        std::string simpleTextTitle;
        std::string simpleTextMessage;
        std::string simpleODLPath;
        bool showAsWarning = false;
        std::string onClickDeepLinkUri;
        bool ignoreInputLock = false;
    };
    using Item = std::shared_ptr<QueueItem>;

    std::vector<Config> configs;
    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> title;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> description;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> progress;
    float idleDelay = 1.5f;
    float idleDelayForMission = 2.0f;
    float idleDelayForSurvivorUnlock = 3.0f;
    Engine::Ref<Engine::GameObject> progressRoot;
    Engine::Ref<Engine::GameObject> goButtonRoot;
    Engine::Ref<Engine::Image> img_Background;
    Engine::Color warningColor = Engine::Color::red();
    Engine::Ref<Engine::GameObject> iconCrossOut;
    std::string unlockedSurvivorStoryLeagueID; // not used
    Engine::Ref<UITweenController> showTween;
    Engine::Ref<UITweenController> hideTween;
    Engine::Ref<UITweenController> showLowTween;
    Engine::Ref<UITweenController> hideLowTween;
    Engine::Ref<Engine::Button> Button;
    // The press scaling of the tap target, switched with it.
    Engine::Ref<Engine::Behaviour> ToastButtonScale;
    // While set no new toast starts (the current one's stay still runs out).
    bool block = false;
    bool finishToast = false;
    bool isLow = false;

    static void ShowSimpleText(const std::string& text, const std::string& onClickDeepLinkUri = {});
    static void ShowSimpleTextWithODLIcon(const std::string& text, const std::string& iconPath,
                                          const std::string& onClickDeepLinkUri, bool showAsWarning);
    static void ShowItemReceived();
    static void ShowAllianceHelpReceived();
    static void ShowRosterLockFC();
    static void ShowInjuredWrestler();
    static void ShowMapProgress(const std::string& titleText, const std::string& text, bool ignoreInputLock);
    // Nothing when the mission table has no such mission.
    static void ShowMissionProgress(const std::string& _id, int _progress, int _target, bool _new);

    static void ShowSurvivorUnlocked(const std::string& characterName, const std::string& portraitTexture,
                                     const std::string& groupId);

    // --- the tap's jumps --------------------------------------------------------------------------
    // What the tap on a toast does for each kind of link it carries: the missions, the faction
    // home, the inventory and the event details open their screen (through the deep links) unless
    // it is open already; the deep-link kind opens any link. The features register their kinds at
    // start-up; a kind that nobody registered does nothing.
    static constexpr const char* kOpenMissions = "missions";
    static constexpr const char* kOpenFactionHome = "factionHome";
    static constexpr const char* kOpenInventory = "inventory";
    static constexpr const char* kOpenEventDetails = "eventDetails";
    static constexpr const char* kOpenDeepLink = "deepLink";
    using OpenAction = std::function<void(const std::string& link)>;
    // A later registration of a kind replaces the earlier one.
    static void RegisterOpenAction(const std::string& kind, OpenAction action);
    // Runs the kind's action with the link; false when none is registered.
    static bool RunOpenAction(const std::string& kind, const std::string& link);
    // The screen jump: the link opens through the deep links unless the screen manager holds a
    // screen of type S already.
    template <class S> static OpenAction OpenUnlessShown() {
        return [](const std::string& link) {
            const UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
            if (!(screens && screens->GetScreen<S>())) {
                RunOpenAction(kOpenDeepLink, link);
            }
        };
    }
    // The title of a mission's progress toast; none for a mission the table lacks. Set by the
    // missions at start-up; unset, no mission is known.
    using MissionTitleLookup = std::function<std::optional<std::string>(const std::string& missionId)>;
    static void SetMissionTitleLookup(MissionTitleLookup lookup);

    // The toast's view with the look and texts of every kind, on its own overlay canvas under
    // parent; the game places one for the whole run.
    static ToastController* Build(Engine::Transform* parent);

    void Show(Item item);
    // The tap on the toast: opens its deep link, unless the screen it names is open already.
    void OnClickToast();
    // Empty name: ends the display and empties the queue. A name: ends the display when the
    // current toast is of that kind, and drops the queued requests of that kind.
    void Stop(const std::string& configName = {});

    ShowState playingState() const { return mPlayingState; }
    const QueueItem* current() const { return mPlayingCurrent.get(); }
    const std::deque<Item>& queued() const { return mShowQueues; }

    void OnDisable() override { Stop(); }

private:
    static void Request(Item item);
    int ApplyConfig(const QueueItem& item);
    void LoadIcon(const std::string& path);
    void RefreshQuantity(int configIndex, int quantity);
    bool CanShow(bool ignoreInputLock) const;
    void SetTapTarget(bool enabled);
    void ClearPlaying();
    float StayTime(int configIndex) const;
    Engine::Routine DoShow();

    std::deque<Item> mShowQueues;
    Engine::RoutineHandle mPlayingRout;
    ShowState mPlayingState = ShowState::None;
    Item mPlayingCurrent;
    float mPlayingCurIdleTime = 0;
    bool mFtueChecked = false;
};

} // namespace OrvCore
