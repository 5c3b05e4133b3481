// The close of a fight-card run, "frontEnd_fight_card_results": matches won, the lineup's talent
// and what would reach the next tier, the share of HP the lineup has left. A quit leaves the card
// on the server as the popup opens; an ended card leaves it on continue.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class GameObject;
class Image;
class ScrollRect;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class FightCard;
class FightClubRewardsTileScript;
class UITweenController;

class FightClubResultsScript : public PopupContentScreen {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_fight_card_results";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/FightCard/Results";

    std::shared_ptr<FightCard> card;
    bool isQuit = false;
    int mRewardCurrentUnlockedIndex = -1;
    Engine::Ref<Engine::TextLabel> val_Headline, lbl_MatchesWon, val_MatchesWon, val_TotalTalent,
        val_TalentIncrease, val_HPLeft;
    // The card's logo, and one portrait a lineup racer (each in a parent hidden past the lineup).
    Engine::Ref<Engine::Image> logoImage;
    std::vector<Engine::Ref<Engine::Image>> portraits;
    // The card's match column, as the rewards popup shows it, and its tiles that animate.
    Engine::Ref<Engine::Transform> nodeGrid;
    Engine::Ref<Engine::ScrollRect> nodeScroll;
    std::vector<Engine::Ref<FightClubRewardsTileScript>> mTiles, mActiveTiles;
    // The next match's share the progress animation fills.
    static constexpr float kNextMatchFill = 0.22f;
    // The tallest the match column's view grows to.
    static constexpr float kPrizeListMaxHeight = 395.0f;
    // The card's four colours, each on its group of images.
    std::vector<Engine::Ref<Engine::Image>> tintGroup1, tintGroup2, tintGroup3, tintGroup4;
    // The headline's entrance, played introTweenLength seconds after the push.
    Engine::Ref<UITweenController> headerTween;
    float introTweenLength = 0.3f;

    static void RegisterTemplate();
    // Waits until the screens are still, then shows the results of a joined card; the last
    // request wins, and a card not joined shows nothing.
    static void WaitAndShow(const std::shared_ptr<FightCard>& card, bool isQuit);
    static void Show(const std::shared_ptr<FightCard>& card, bool isQuit);
    // The lineup's current HP over its HP, in whole percent (halves to even); 0 for no racer.
    static int HPLeftPercent(const std::vector<std::shared_ptr<CharacterItem>>& lineup);
    static int HPLeftPercent(long long current, long long total);

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    // The back key leaves only while the screens are still.
    void Back() override;
    void OnClickContinue();
    void Exit();
    // The column's view as tall as its tiles, up to its cap.
    void Update() override;

private:
    void PopulateTiles();
    void ShowArt();
    void ExitCard(bool thenLeave);
    Engine::Routine HeaderIntro();
    Engine::RoutineHandle progressCo_, headerCo_;
    bool exiting_ = false;
};
