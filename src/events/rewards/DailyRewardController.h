// The login calendar popup "frontEnd_daily_reward": the day the server named and the days after
// it (30 at most) from the calendar table, today's highlighted, a button for the day's rewarded
// video and the claim button, which only closes it (the server granted the day already).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class TextLabel;
} // namespace Engine

class DailyRewardData;
class DailyRewardNoticeNode;
class GameNoticeNode;
class ItemTileScript;
class UITweenController;

class DailyRewardTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> mTextDay, mTextTitle;
    Engine::Ref<Engine::GameObject> mNodeRoot, DefaultBG, HighlightBG;
    // Today's shimmer, played a second after the popup opens.
    Engine::Ref<UITweenController> CollectTween;
    Engine::Color DefaultDayColor{0.8f, 0.82f, 0.9f}, HighlightDayColor{1.0f, 0.85f, 0.3f};
    Engine::Color DefaultTextColor{0.85f, 0.85f, 0.85f}, HighlightTextColor{1.0f, 1.0f, 1.0f};
    Engine::Ref<ItemTileScript> itemScript;
    DailyRewardData* mReward = nullptr;
    bool mEquip = false;

    // Shows the day (its id plus one; 1 for an id that is no number) and the day's last reward.
    void Populate(DailyRewardData* reward, bool today);
    void OnClickTile();
};

class DailyRewardController : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_daily_reward";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/DailyReward";
    static constexpr const char* kTileTemplatePath = "UI/FrontEnd/DailyRewardTile";
    static constexpr const char* INFO_REWARD = "reward";
    static constexpr const char* INFO_NOTICE = "notice";
    static constexpr const char* INFO_CLAIM = "claim";
    static constexpr int kMaxDays = 30;

    static void RegisterTemplate();
    // Lets the daily notice open the popup.
    static void RegisterNoticeHook();
    // Opens the popup at a day (the menus' and the redirects' calendar); none below 0.
    static void Show(int dayCount);

    Engine::Ref<Engine::GameObject> mTileNodeRoot, mRewardTilePrefab, adButtonVFX, adRewardBackground,
        adRewardHolder;
    Engine::Ref<Engine::Button> claimCloseButton, adButton;
    // The view the day tiles scroll in; each tile hides its content while outside it.
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::TextLabel> watchAdText;
    Engine::Color disabledButton{0.3f, 0.3f, 0.32f};

    std::shared_ptr<GameNoticeNode> mNoticeNode;
    DailyRewardData* mReward = nullptr;
    bool mActive = false;
    std::function<void()> mCallback;
    bool mIsClaiming = false;
    Engine::Ref<DailyRewardTileScript> firstTile;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void ShowReward(std::shared_ptr<GameNoticeNode> node, DailyRewardData* reward, std::function<void()> callback);
    void ShowReward(int dayCount, std::function<void()> callback);
    void PopulatePanel(int day);

    // Closes once: the frame's hide plays, and when it ends the popup is no longer active, the
    // completion runs and the screen goes.
    void OnClickClaim();
    void Back() override;
    // The frame's close button in place of the claim button.
    void ShowCloseButton();
    void PlayErrorSound();
    // Asks the ads manager for the day's rewarded video; without one the tap is refused with a log
    // line. The server grants the video's reward.
    void OnClickWatchAd();
    // The ads manager's advert-finished event: the day's video is used up, and its reward shown.
    void OnAdShown();
    void OnDestroy() override;
    int TileCount() const;
    // The ad reward's tiles shown so far (the reveal adds them one by one).
    int AdRewardTileCount() const;

private:
    void SetAdButtonUsed(bool used);
    Engine::Routine PlayShimmer();
    void StopListeningForAdvert();
    Engine::Routine RevealAdReward();

    Engine::SubscriptionToken advertFinishedToken_ = 0, advertShowingToken_ = 0, loadStateToken_ = 0;
    // A video was asked for and has not ended: further taps wait for it.
    bool adRequested_ = false;
};
