// One slot of a feud team grid: a member's talent, racers standing, war score and multiplier, or
// an empty slot offering the lineup set-up or the join; a tap does what the slot's routing word
// says, on the feud hub.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "factions/feud/FactionFeudRecords.h"

class CurrencyData;
namespace Engine {
class CanvasGroup;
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
    Engine::Ref<Engine::GameObject> lbl_Empty, ContentRoot, WaitingRoot, BattlePipRoot, UnClaimedRoot, ClaimedRoot,
        WarScoreTotalRoot, WarScoreMultiplierRoot, LinkRoot, LeaveButton, BGPlate, MyTileBadge, EmptyJoinButton,
        EmptySetupButton, LinkGoButtonObject, LinkFightingLabelObject;
    Engine::Ref<Engine::CanvasGroup> ContentGroup;
    Engine::Ref<Engine::Image> img_TicketBoostIcon, Background, img_JoinPriceIcon;
    std::vector<Engine::Ref<Engine::GameObject>> PipFills, PipChecks, PipXs;
    Engine::Color BGColor_NotJoined{0.16f, 0.18f, 0.26f}, BGColor_Joined{0.2f, 0.3f, 0.22f}, BGColor_Empty{0.1f, 0.1f, 0.14f};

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

    // The multiplier a member's talent earns, with the boost of the token it joined with.
    static float MemberMultiplier(int talent, const std::string& tokenId);

private:
    void OnSelectedTokenShown(CurrencyData* currency);
};
