// One slot of a feud team grid: a member's talent, racers standing, war score and multiplier, or
// an empty slot offering the lineup set-up or the join; a tap does what the slot's routing word
// says, on the feud hub.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "factions/feud/FactionFeudRecords.h"

class CurrencyData;
class FactionFeudController;
class UIButtonScale;
class UITweenController;
namespace Engine {
struct AudioClip;
class CanvasGroup;
class Transform;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine

class FactionFeudMemberLineupTileScript : public Engine::Behaviour {
public:
    static constexpr const char* kSetupButtonName = "Lineup_Tile_Setup_Button";

    std::optional<FactionFeudMember> member;
    std::string claimDisplayedOpponentId;
    bool isClaimDisplayed = false;
    bool useNewBrawlScreen = false;
    bool isPopulateFirstTime = true;
    std::string routing;

    Engine::Ref<Engine::TextLabel> val_MemberName, val_ClaimingMemberName, val_TalentScore, val_SuperStarCount,
        val_WarScore, val_WarScoreMultiplier, val_PlateLine, val_BottomLine, val_JoinPrice;
    Engine::Ref<Engine::GameObject> lbl_Empty, ContentRoot, WaitingRoot, BattlePipRoot, UnClaimedRoot,
        ClaimedRoot, WarScoreTotalRoot, WarScoreMultiplierRoot, LinkRoot, LeaveButton, BGPlate, MyTileBadge,
        EmptyJoinButton, EmptySetupButton, LinkGoButtonObject, LinkFightingLabelObject, Highlight,
        HighlightClaimedTop, HighlightClaimedBottom, MyTileClaimBadge;
    // The press feedback; on while the tile can be tapped.
    Engine::Ref<UIButtonScale> pressScale;
    Engine::Ref<Engine::CanvasGroup> ContentGroup;
    Engine::Ref<Engine::Image> img_TicketBoostIcon, Background, img_JoinPriceIcon;
    std::vector<Engine::Ref<Engine::GameObject>> PipFills, PipChecks, PipXs;
    Engine::Color BGColor_NotJoined{0.16f, 0.18f, 0.26f}, BGColor_Joined{0.2f, 0.3f, 0.22f}, BGColor_Empty{0.1f, 0.1f, 0.14f};
    // The presentation: link and unlink, pips, multiplier and the two faces' swap.
    int pipTargetIndex = 0;
    bool isShowingLineupInfo = false;
    bool isLoopMultiplierTweenLooping = false;
    std::vector<Engine::Ref<Engine::Image>> TintImages;
    Engine::Ref<UITweenController> RevealLineupTween, RevealWarScoreTween, TranslationTween, LinkAllyToOppTween,
        UnLinkAllyFromOppTween, LinkOppToAllyTween, UnOppFromAllyTween, BrawlOverAllyTween, BrawlOverOppTween,
        PipWinTween, PipLossTween, ResetMultiplierTween, PopMultiplierTween, LoopMultiplierTween;
    Engine::Ref<Engine::GameObject> WinParticleTemplate, LoseParticleTemplate;
    std::shared_ptr<Engine::AudioClip> LinkupSound, UnlinkSound, clickSound, CheckmarkSound, clickSound2;

    void Populate(const FactionFeudMember* newMember, int slotNumber, bool isAlly, bool useAllyLayout, bool showNumbers,
                  bool showTotalWarScore, bool isSetup, bool isJoined, bool hideSetupJoinButtons,
                  CurrencyData* costCurrency, int costAmount, CurrencyData* joinToken);

    void OnClickTile();
    void OnClickShowFightCard(bool isAlly);
    void OnClickLeaveButton();
    void OnClickLinkGo();
    void OnSelectedTokeChanged(CurrencyData* currency);

    void DisplayClaimBar(bool display, bool animating, int battlesFought);
    void SetBattlesWon(const std::vector<bool>* battlesWon);
    void SetBattlesCompleted(int numBattlesCompleted);
    void UpdateClickability();
    // Every tile takes a tap; its routing decides what the tap does.
    bool CheckClickAblility() const { return true; }

    // The presentation below (link and unlink, pips and their bursts, the slide, the multiplier's
    // reset, the faces' swap, the tint) and useNewBrawlScreen are for an owner that animates a
    // brawl on the tiles; none of the owners here (the hub's grids, the player's own tile, the
    // war animations) asks for them, so only the multiplier's pop is played in the game.
    // Moves the tile (last among its siblings) to to's place; false when it is already there.
    bool PlayTranslationTween(Engine::Transform* to, std::function<void()> doneCallback);
    void PlayLinkTween(bool isAlly, std::function<void()> doneCallback);
    void PlayUnlinkTween(bool isAlly, bool useClaimFinished, std::function<void()> doneCallback);
    bool PlayPipWinLossTweens(std::function<void()> doneCallback);
    // Marks the pips one after another, each by its tween; doneCallback once none is left to mark
    // (not on the first pass). Whether a tween started.
    bool PlayPipWinLossTweensRecursive(const std::vector<bool>& battlesWon, bool firstRun,
                                       std::function<void()> doneCallback);
    void FireWinLossParticle(bool isWin);
    void FireEndBrawlParticle(int index);
    void ShowResetMultiplierTween();
    void ShowPopMultiplierTween();
    void ShowLoopMultiplierTween();
    void ContentSwap(bool showScores, bool jumpToEnd);
    void ContentSwapLoop();
    void TinatAllImages(Engine::Color newColor);

    // The multiplier a member's talent earns, with the boost of the token it joined with.
    static float MemberMultiplier(int talent, const std::string& tokenId);
    // The token the member joined the player's team with (the matched team's, else the pending
    // one's); empty before joining.
    static std::string JoinTokenOf(const std::string& memberId);

private:
    void RouteTap(FactionFeudController& hub);
    void OnSelectedTokenShown(CurrencyData* currency);
    // One burst per pip: a new one under a pip replaces that pip's last, so repeated fires leave no
    // copies behind while another pip's burst plays on.
    void SpawnBurst(Engine::GameObject* templ, Engine::Transform* parent);
    std::vector<Engine::Ref<Engine::GameObject>> bursts_;
};
