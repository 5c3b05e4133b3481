/*
 * Runs the screen on which the player picks a rival lineup to face, showing one rival at a time on
 * two cards, A and B, that take turns sliding in. Rivals are tracked by their index in the
 * matchup's member list, and the list of available ones is rebuilt from the feud manager whenever
 * it is needed. Populate sets up the first card and CycleOpponent moves to a neighbour.
 * RedrawFactionFeudData checks the screen against the manager's state, and either closes it or
 * steps past a rival who can no longer be claimed, calling CycleOpponent in turn.
 */
#include "factions/feud/FactionFeudOpponentSelectionController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "characters/CharacterItem.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "factions/feud/FactionFeudController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"

namespace {

FactionFeudManager& Feud() {
    return FactionFeudManager::Instance();
}

std::string Counts(const FactionFeudMember& m) {
    return std::to_string(m.GetUninjuredWrestlerCount()) + "/" + std::to_string(m.GetTotalWrestlerCount());
}

Engine::RectTransform* Rect(Engine::GameObject* go) {
    return go ? dynamic_cast<Engine::RectTransform*>(go->transform()) : nullptr;
}

} // namespace

// Members are optional entries, so the presence test must come first. Code that takes an index
// from the available list relies on it and dereferences the member without another check.
bool FactionFeudOpponentSelectionController::IsAvailable(const std::optional<FactionFeudMember>& member) {
    return member && !member->name.empty() && member->CanBeClaimed() && member->GetUninjuredWrestlerCount() > 0;
}

// The list must be ascending for the binary searches. With {1, 4, 6}, next from 4 is 6, next from
// 6 wraps to 1, and previous from 1 wraps to 6. The current index need not be in the list: from 5
// the neighbours are 6 and 4. A single entry returns itself, and -1 with next gives the first
// entry.
int FactionFeudOpponentSelectionController::NextPrev(const std::vector<int>& available, int currentIndex, bool isNext) {
    if (available.empty()) {
        return -1;
    }
    if (isNext) {
        const auto it = std::upper_bound(available.begin(), available.end(), currentIndex);
        return it == available.end() ? available.front() : *it;
    }
    const auto it = std::lower_bound(available.begin(), available.end(), currentIndex);
    return it == available.begin() ? available.back() : *std::prev(it);
}

Engine::Routine FactionFeudOpponentSelectionController::PushRoutine(InfoPtr info) {
    if (info) {
        if (info->KeyExists(infoFactionFeudMatchupData)) {
            // This matchup is provisional: Populate's first availability lookup replaces it with
            // the manager's.
            mCurMatchup = info->TryGet<FactionFeudMatchup>(infoFactionFeudMatchupData);
        }
        startingMember = info->TryGet<std::string>(infoMemberID);
        displayMode = DisplayMode(info->TryGet<int>(infoMode));
    }
    // Runs before the base push, so the cards are filled by the time that routine starts; info is
    // moved away only after its values were read.
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void FactionFeudOpponentSelectionController::OnFocus() {
    PopupContentScreen::OnFocus();
    // The feud may have moved on while another screen had the focus, so the shown rival is checked
    // again, which may close this screen.
    RedrawFactionFeudData();
}

void FactionFeudOpponentSelectionController::Populate() {
    // RedrawFactionFeudData closes the screen once the manager's state differs from this one, so
    // it must be recorded before any redraw.
    lastKnownState = Feud().curState;
    feudColorize();
    UIUtils::SetShown(modeMemberSelection_Root, true);
    UIUtils::SetShown(bgMemberSelection_Root, true);
    UIUtils::SetShown(modeWrestlerSelection_Root, false);
    UIUtils::SetShown(bgWrestlerSelection_Root, false);
    UIUtils::SetText(title, OrvCore::OrvLocalization::Get("!!FF_SELECT_OPP_LINEUP"));
    UIUtils::SetShown(closeButton, true);
    PopulateMyLineup();
    curOppCard = "A";
    // Starting from -1 yields the first available rival, so -1 comes back only when there is none;
    // the redraw then closes the screen.
    if (GetNextPrevAvailableMember(-1, true) == -1) {
        RedrawFactionFeudData();
    } else {
        PopulateFirstOpponent();
    }
    UpdateNextPrevButtons();
}

// Also refreshes mCurMatchup from the manager, so the indexes returned belong to that matchup and
// should be used before the next refresh. They come out ascending, as NextPrev requires.
std::vector<int> FactionFeudOpponentSelectionController::GetAvailableMemberIndexes() {
    mCurMatchup = Feud().curOpponentMatchup;
    std::vector<int> available;
    if (mCurMatchup) {
        for (int i = 0; i < int(mCurMatchup->members.size()); ++i) {
            if (IsAvailable(mCurMatchup->members[std::size_t(i)])) {
                available.push_back(i);
            }
        }
    }
    return available;
}

// Counts in the matchup taken last, without refreshing it, so an up-to-date count needs
// GetAvailableMemberIndexes to have run before.
int FactionFeudOpponentSelectionController::GetNumAvailableMembers() const {
    return mCurMatchup ? int(std::count_if(mCurMatchup->members.begin(), mCurMatchup->members.end(), IsAvailable)) : 0;
}

// Returns a position in the available list, not a member index: with members 2 and 5 available,
// the ID of member 5 gives 1.
int FactionFeudOpponentSelectionController::GetAvailableMemberIndexByID(const std::string& memberID) {
    const std::vector<int> available = GetAvailableMemberIndexes();
    for (std::size_t i = 0; i < available.size(); ++i) {
        if (mCurMatchup->members[std::size_t(available[i])]->ID == memberID) {
            return int(i);
        }
    }
    return -1;
}

void FactionFeudOpponentSelectionController::Update() {
    if (!testRepop) {
        return;
    }
    // Cleared first so that one setting gives one pass; otherwise the names would grow with every
    // update.
    testRepop = false;
    for (auto* team : {&Feud().curOpponentMatchup, &mCurMatchup}) {
        if (*team) {
            for (auto& m : (*team)->members) {
                if (m) {
                    m->name += " updated!";
                }
            }
        }
    }
    RedrawFactionFeudData();
}

int FactionFeudOpponentSelectionController::GetNextPrevAvailableMember(int currentIndex, bool isNext) {
    return NextPrev(GetAvailableMemberIndexes(), currentIndex, isNext);
}

void FactionFeudOpponentSelectionController::PopulateMyLineup() {
    const auto& own = Feud().curAllianceMatchup;
    const FactionFeudMember* me = nullptr;
    if (own) {
        for (const auto& m : own->members) {
            if (m && m->isPlayer) {
                me = &*m;
            }
        }
    }
    // Without a member marked as the player, the texts and the grid stay as they are.
    if (!me) {
        return;
    }
    UIUtils::SetText(player_Name, me->name);
    UIUtils::SetText(player_Talent, std::to_string(me->GetTotalTalent()));
    UIUtils::SetText(player_Superstars, Counts(*me));
    PopulateWrestlerGrid(me->GetWrestlersAsList(), playerWrestlerGrid.Get(), false);
}

void FactionFeudOpponentSelectionController::ShowCard(const FactionFeudMember& member, bool cardA) {
    UIUtils::SetText(cardA ? oppA_Name : oppB_Name, member.name);
    UIUtils::SetText(cardA ? oppA_Talent : oppB_Talent, std::to_string(member.GetTotalTalent()));
    UIUtils::SetText(cardA ? oppA_Superstars : oppB_Superstars, Counts(member));
    PopulateWrestlerGrid(member.GetWrestlersAsList(),
                         (cardA ? opponentWrestlerGridA : opponentWrestlerGridB).Get(), true);
}

bool FactionFeudOpponentSelectionController::CompareTalent(const std::shared_ptr<CharacterItem>& a1,
                                                           const std::shared_ptr<CharacterItem>& a2) {
    // Higher talent comes first, and a null character counts as 0. The comparison must stay
    // strict, since sorting with an order that holds equals as "less" is undefined.
    return (a1 ? a1->Talent : 0) > (a2 ? a2->Talent : 0);
}

void FactionFeudOpponentSelectionController::PopulateWrestlerGrid(
    const std::vector<std::shared_ptr<CharacterItem>>& wrestlers, Engine::GameObject* tileGrid, bool) {
    if (!tileGrid) {
        return;
    }
    // The grid is filled again on every card change, so the old tiles must go first or the lineups
    // would pile up.
    ScenicExtensions::DestroyAllChildren(tileGrid->transform());
    const int numTiles = int(std::count_if(wrestlers.begin(), wrestlers.end(), [](const auto& w) { return bool(w); }));
    std::vector<std::shared_ptr<CharacterItem>> sorted = wrestlers;
    // A stable sort keeps characters of equal talent in their lineup order.
    std::stable_sort(sorted.begin(), sorted.end(), CompareTalent);
    for (const auto& racer : sorted) {
        if (!racer || !racer->Form || !wrestlerTileTemplate) {
            continue;
        }
        Engine::GameObject* go = ScenicExtensions::InstantiateAsChild(tileGrid, wrestlerTileTemplate.Get());
        if (!go) {
            break;
        }
        go->SetActive(true);
        if (auto* tile = go->GetComponent<WrestlerTileScript>()) {
            tile->TileMode = WrestlerTileMode::FeudOppSelect;
            tile->Populate(racer, false);
            tile->SetLockStatus(false);
            // Shown only: the card takes no tap.
            if (tile->button) {
                if (Engine::Graphic* look = tile->button->targetGraphic()) {
                    Engine::Color c = look->color();
                    // Only the alpha changes, which hides the button's graphic and keeps its
                    // colour.
                    c.a = 0;
                    look->SetColor(c);
                }
                tile->button->SetInteractable(false);
            }
        }
    }
    adjustTileWidth(tileGrid, tileGrid == playerWrestlerGrid.Get() ? 2 : 3, numTiles);
}

void FactionFeudOpponentSelectionController::adjustTileWidth(Engine::GameObject* wrestlerGrid, int maxNumRows,
                                                             int numTiles) {
    // A negative width means not measured yet. All grids are measured before the first resize and
    // then keep that value, because scaling an already narrowed grid would shrink it further on
    // each call.
    auto measure = [](float& width, Engine::GameObject* grid) {
        if (width < 0) {
            if (Engine::RectTransform* r = Rect(grid)) {
                width = r->sizeDelta().x;
            }
        }
    };
    measure(intialWidthPlayerGrid, playerWrestlerGrid.Get());
    measure(intialWidthOppSelGrid, opponentWrestlerGridA.Get());
    measure(intialWidthWrestlerSelGrid, selectWrestlerGrid.Get());
    Engine::RectTransform* rect = Rect(wrestlerGrid);
    if (!rect) {
        return;
    }
    float x = 0;
    if (wrestlerGrid == playerWrestlerGrid.Get()) {
        x = intialWidthPlayerGrid;
    } else if (wrestlerGrid == opponentWrestlerGridA.Get() || wrestlerGrid == opponentWrestlerGridB.Get()) {
        // Both rival grids share the width measured on card A.
        x = intialWidthOppSelGrid;
    } else if (wrestlerGrid == selectWrestlerGrid.Get()) {
        x = intialWidthWrestlerSelGrid;
    }
    if (maxNumRows == 3) {
        if (numTiles < 10) {
            // From 10 tiles on the grid keeps its full width; 5 to 9 take three quarters and up to
            // 4 take half. A width of 800 with 7 tiles becomes 600.
            x *= numTiles > 4 ? 0.75f : 0.5f;
        }
    } else if (maxNumRows == 2) {
        if (numTiles < 11) {
            // The steps are sixths of the full width, one for each pair of tiles: 9 or 10 tiles
            // take five sixths, 7 or 8 four, 5 or 6 three, and fewer stay at two.
            x *= numTiles > 8 ? 0.833f : numTiles > 6 ? 0.666f : numTiles > 4 ? 0.5f : 0.333f;
        }
    } else {
        return;
    }
    rect->SetSizeDelta({x, rect->sizeDelta().y});
}

void FactionFeudOpponentSelectionController::feudColorize() {
    FactionFeudController::FeudColorizeGroups(Feud().curFactionFeud.get(), ColorizePrimary1, ColorizePrimary2,
                                              ColorizeSecondary1, ColorizeSecondary2);
}

void FactionFeudOpponentSelectionController::feudColorizeArray(
    const std::vector<Engine::Ref<Engine::GameObject>>& array, Engine::Color newColor) {
    FactionFeudController::FeudColorizeArray(array, newColor);
}

void FactionFeudOpponentSelectionController::PopulateFirstOpponent() {
    const std::vector<int> available = GetAvailableMemberIndexes();
    if (available.empty()) {
        return;
    }
    // A starting member no longer available falls back to the first one available.
    const int position = startingMember.empty() ? -1 : GetAvailableMemberIndexByID(startingMember);
    // The position points into the available list, which then gives the member index. With {2, 5},
    // a starting member found at position 1 gives 5; a position of -1 is raised to 0 and gives 2.
    const int index = available[std::size_t(std::max(position, 0))];
    UIUtils::SetShown(oppARoot, true);
    UIUtils::SetShown(oppBRoot, false);
    curOppMember = mCurMatchup->members[std::size_t(index)];
    curOppIndex = index;
    curOppCard = "A";
    ShowCard(*curOppMember, true);
    if (oppARoot && oppCenter) {
        // Card A is put in the centre directly, as no tween brings in the first rival.
        oppARoot->transform()->SetLocalPosition(oppCenter->transform()->localPosition());
    }
}

void FactionFeudOpponentSelectionController::UpdateNextPrevButtons() {
    // With a single rival, next and previous would lead back to the same one.
    const bool several = GetNumAvailableMembers() > 1;
    UIUtils::SetShown(nextButton, several);
    UIUtils::SetShown(prevButton, several);
}

void FactionFeudOpponentSelectionController::CycleOpponent(bool isNext) {
    const int a = GetNextPrevAvailableMember(curOppIndex, isNext);
    // Nobody is left to offer, and the redraw closes the screen on that same condition.
    if (a == -1) {
        RedrawFactionFeudData();
        return;
    }
    // The only available rival is already shown, so there is nothing to slide.
    if (a == curOppIndex) {
        return;
    }
    curOppMember = mCurMatchup->members[std::size_t(a)];
    curOppIndex = a;
    const bool toB = curOppCard == "A";
    UIUtils::SetShown(oppARoot, true);
    UIUtils::SetShown(oppBRoot, true);
    // The new rival is written to the card that is not in front, so the old lineup stays readable
    // while it slides out.
    ShowCard(*curOppMember, !toB);
    // Switched before the tween starts, because CycleComplete reads it to decide which card stays.
    curOppCard = toB ? "B" : "A";
    if (const Engine::Ref<Engine::GameObject>& front = toB ? oppBRoot : oppARoot) {
        // The last sibling is drawn on top, so the incoming card covers the outgoing one.
        front->transform()->SetAsLastSibling();
    }
    UITweenController* tween = toB ? (isNext ? A_to_B_NextTween : A_to_B_PrevTween).Get()
                                   : (isNext ? B_to_A_NextTween : B_to_A_PrevTween).Get();
    // The screen may be gone when the tween ends; the reference is tested in the callback instead
    // of using a bare this.
    Engine::Ref<FactionFeudOpponentSelectionController> self(this);
    UITweenController::PlayThen(tween, this, [self] {
        if (self) {
            self->CycleComplete();
        }
    });
}

void FactionFeudOpponentSelectionController::CycleComplete() {
    // The card now in front is the only one shown.
    UIUtils::SetShown(oppARoot, curOppCard == "A");
    UIUtils::SetShown(oppBRoot, curOppCard == "B");
}

void FactionFeudOpponentSelectionController::RedrawFactionFeudData() {
    FactionFeudManager& feud = Feud();
    // The manager also counts a rival without a name, which this screen never offers: with only
    // such rivals left, stepping on would come straight back here without end.
    if (feud.curState != lastKnownState || !feud.curPlayerRoster ||
        feud.curPlayerRoster->GetUninjuredWrestlerCount() <= 0 || !feud.CheckIfOppsToClaim() ||
        GetAvailableMemberIndexes().empty()) {
        CloseScreen();
        return;
    }
    if (curOppMember && mCurMatchup) {
        const std::size_t tries = mCurMatchup->members.size();
        // Each pass tests one rival, and the member count bounds the passes. CycleOpponent can
        // come back into this method and close the screen, so the closing flags are tested before
        // every pass.
        for (std::size_t i = 0; i < tries && curOppMember && !closeScreenActive && !screenClosed; ++i) {
            // Looked up by ID in the manager's matchup, since curOppMember may hold an outdated
            // claim state.
            const FactionFeudMember* now =
                feud.curOpponentMatchup ? feud.curOpponentMatchup->GetMemberByID(curOppMember->ID) : nullptr;
            if (!now) {
                break;
            }
            curOppMember = *now;
            if (curOppMember->CanBeClaimed()) {
                break;
            }
            // The message is skipped while a popup is showing, so passing several claimed rivals
            // in a row does not ask for one on top of another.
            if (OrvCore::SimplePopupController::HasInstance() && !OrvCore::SimplePopupController::Instance()->IsShowing()) {
                OrvCore::SimplePopupController::Instance()->ShowMessage(
                    OrvCore::OrvLocalization::Get("!!FF_ERROR_OPP_CLAIMED"),
                    OrvCore::OrvLocalization::Get("!!FF_ERROR_OPP_CLAIMED_DESC"));
            }
            // Changes curOppMember when another rival is available, and the next pass then tests
            // that one.
            CycleOpponent(true);
        }
    }
    UpdateNextPrevButtons();
}
