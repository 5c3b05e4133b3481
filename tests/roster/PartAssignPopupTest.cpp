// The part assign popup: the power change the part brings to the shown candidate, stepping
// through the candidates past the one that already holds the part, and, built from its template,
// the part tiles it shows and the slide of its swap animation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "gear/parts/WeaponTileScript.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "roster/PartsFixture.h"
#include "roster/parts/PartsPopupLayout.h"
#include "roster/parts/WeaponAssignPopup.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace RosterTest {
namespace {

// Sets up three candidates rated 1000, 1001 and 1002, writes a part, the candidate list and an
// index into the popup, and has it populate itself. The tests then read the popup's results or
// call its next, previous and confirm handlers. The derived fixture runs the same setup but points
// the popup at a copy built from its template, so tiles, labels and tweens can be read too. There
// a step fills the next candidate once the slide-out tween has ended, so those tests end that
// tween by hand before reading the new one.
class PartAssignPopup : public PartsFixture {
protected:
    void SetUp() override {
        PartsFixture::SetUp();
        popup = Engine::GameObject::Create("assign")->AddComponent<WeaponAssignPopup>();
        for (int i = 0; i < 3; ++i) {
            auto candidate = CharacterItem::Create();
            candidate->Populate(Engine::Json::Parse(R"({"ID": "R", "StartedRarity": 1, "Level": 1})").as_object(),
                                true, false);
            // Distinct ratings let the number at the front of the power text tell which candidate
            // it was made for.
            candidate->Talent = 1000 + i;
            candidates.push_back(candidate);
        }
    }
    // The three inputs go in before Populate, which works from them. A test that changes the
    // candidates or the parts they hold calls this again before reading results.
    void Show(const std::shared_ptr<WeaponItem>& part, int index) {
        popup->currentWeaponItem = part;
        popup->currentAvailableCharacters = candidates;
        popup->selectedCharacterIndex = index;
        popup->Populate();
    }
    WeaponAssignPopup* popup = nullptr;
    std::vector<std::shared_ptr<CharacterItem>> candidates;
};

TEST_F(PartAssignPopup, PowerChangeComparesWithThePartOfTheSameSlot) {
    auto strong = Own("X2", 10, "strong");
    auto weak = Own("X1", 1, "weak");
    // The expected signs below rest on this order: putting strong over weak must be a gain, and
    // weak over strong a loss.
    ASSERT_GT(strong->Talent(), weak->Talent());
    // Equipping refreshes a rating from the parts; the fixture's round ratings are put back.
    auto equip = [&](std::size_t i, const std::shared_ptr<WeaponItem>& part, WeaponType slot) {
        candidates[i]->UpdateEquippedWeapon(part, int(slot));
        candidates[i]->Talent = 1000 + int(i);
    };
    // An engine part in the candidate's engine slot is not what an exhaust part replaces.
    equip(1, Own("E1", 10, "engine"), WeaponType::Engine);
    // Candidate 2 is now the one with an exhaust part to lose, while candidate 1 has just the
    // engine part.
    equip(2, weak, WeaponType::Exhaust);

    Show(strong, 1);
    // An empty slot yields a stock part, not null, and its rating takes nothing off the gain
    // checked next.
    EXPECT_EQ(popup->replacedWeaponItem->IsStockWeapon, true);
    EXPECT_EQ(popup->PowerDelta(), strong->Talent()) << "nothing replaced: the whole part is gained";
    EXPECT_EQ(popup->PowerText(), "1001<#00CF33> +" + std::to_string(strong->Talent()));

    Show(strong, 2);
    EXPECT_EQ(popup->replacedWeaponItem, weak);
    // The text is the candidate's own rating followed by the coloured change. With ratings of,
    // say, 40 for strong and 15 for weak, it would read 1002 and then +25.
    EXPECT_EQ(popup->PowerText(), "1002<#00CF33> +" + std::to_string(strong->Talent() - weak->Talent()));

    equip(0, strong, WeaponType::Exhaust);
    // Weak is still held by candidate 2 while candidate 0 is shown, so the holder and the shown
    // candidate differ.
    Show(weak, 0);
    EXPECT_EQ(popup->currentAssignee, candidates[2]) << "the holder of the shown part";
    // The minus sign is written apart from the amount, so the expected amount is again strong less
    // weak, a positive number.
    EXPECT_EQ(popup->PowerText(), "1000<#CF0000> -" + std::to_string(strong->Talent() - weak->Talent()));
}

TEST_F(PartAssignPopup, StepsWrapAndSkipTheCurrentHolder) {
    auto part = Own("X1", 3, "part");
    // The holder sits in the middle of the list, so steps in both directions have to jump over it.
    candidates[1]->UpdateEquippedWeapon(part, int(WeaponType::Exhaust));
    Show(part, 0);
    ASSERT_EQ(popup->currentAssignee, candidates[1]);
    // Steps follow on from each other, starting at 0. Next passes holder 1 to reach 2, next wraps
    // round to 0, previous wraps back to 2, previous passes 1 to reach 0, and previous wraps to 2
    // again.
    const struct {
        bool next;
        int index;
    } steps[] = {{true, 2}, {true, 0}, {false, 2}, {false, 0}, {false, 2}};
    for (const auto& step : steps) {
        if (step.next) {
            popup->OnClickNext();
        } else {
            popup->OnClickPrev();
        }
        EXPECT_EQ(popup->selectedCharacterIndex, step.index) << (step.next ? "next" : "prev");
    }

    // A list of the holder alone stays put instead of stepping forever.
    candidates = {candidates[1]};
    Show(part, 0);
    popup->OnClickNext();
    EXPECT_EQ(popup->selectedCharacterIndex, 0);
}

TEST_F(PartAssignPopup, ConfirmHandsOverTheShownCandidate) {
    // No candidate holds this part, so no index is skipped and one step back from 2 lands on 1.
    auto part = Own("X1", 3, "part");
    Show(part, 2);
    std::shared_ptr<CharacterItem> chosen;
    popup->onActionChoose = [&](const std::shared_ptr<CharacterItem>& c) { chosen = c; };
    popup->OnClickPrev();
    popup->OnClickConfirm();
    EXPECT_EQ(chosen, candidates[1]);
}

// Tests here use the inherited Show unchanged, because SetUp points the same popup member at the
// template's copy after the base has made the candidates.
class BuiltAssignPopup : public PartAssignPopup {
protected:
    void SetUp() override {
        PartAssignPopup::SetUp();
        // Both registrations come before the load below, which looks the popup up by its path.
        RaceScreenLayouts::RegisterTemplates(); // the part tile
        PartsPopupLayout::Register();
        Engine::GameObject* copy =
            Engine::Instantiate(Engine::Resources::Load(PartsPopupLayout::kAssignPopupPath));
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // with a null popup.
        ASSERT_NE(copy, nullptr);
        popup = copy->GetComponent<WeaponAssignPopup>();
        ASSERT_NE(popup, nullptr);
    }
    // Lists the parts of the tiles directly under the anchor, in child order. Children without a
    // tile script are passed over and an unset anchor gives an empty list. Comparing the result
    // with a one-part list therefore also proves that there is no second tile.
    static std::vector<std::shared_ptr<WeaponItem>> TileParts(const Engine::Ref<Engine::Transform>& anchor) {
        std::vector<std::shared_ptr<WeaponItem>> parts;
        for (int i = 0; anchor && i < anchor->childCount(); ++i) {
            if (auto* tile = anchor->GetChild(i)->gameObject()->GetComponent<WeaponTileScript>()) {
                parts.push_back(tile->weaponItem);
            }
        }
        return parts;
    }
    // Finds the group's first position tween, passing over tweens of other kinds. Returns null
    // when the group, its list or such a tween is missing, so callers check before use.
    static TweenPosition* Slide(const Engine::Ref<UITweenController>& group) {
        if (group && group->Tweens()) {
            for (const auto& tween : *group->Tweens()) {
                if (auto* position = dynamic_cast<TweenPosition*>(tween.Get())) {
                    return position;
                }
            }
        }
        return nullptr;
    }
};

TEST_F(BuiltAssignPopup, ShowsThePartAndWhatItReplacesOrThatNothingIs) {
    auto part = Own("X2", 5, "part");
    auto old = Own("X1", 2, "old");
    // Candidate 1 alone gets an exhaust part, so showing candidate 0 covers the case with nothing
    // replaced and the step to 1 covers the other.
    candidates[1]->UpdateEquippedWeapon(old, int(WeaponType::Exhaust));
    Show(part, 0);
    EXPECT_TRUE(popup->CurrentWeaponRoot->activeSelf());
    EXPECT_EQ(TileParts(popup->CurrentWeaponAnchor), (std::vector<std::shared_ptr<WeaponItem>>{part}));
    EXPECT_EQ(popup->val_CurrentName->text(), part->Weapon->Name);
    EXPECT_EQ(popup->val_CurrentEffects->text(), part->GetAllEffectDescriptions());
    EXPECT_TRUE(popup->NoCrewRoot->activeSelf()) << "a stock part is not a replaced part";
    EXPECT_FALSE(popup->ReplacedRoot->activeSelf());
    EXPECT_FALSE(popup->TacticChangeRoot->activeSelf());

    popup->OnClickNext();
    popup->SwapStartTween->End(); // the next candidate is filled once the old one has slid out
    ASSERT_EQ(popup->selectedCharacterItem, candidates[1]);
    EXPECT_TRUE(popup->ReplacedRoot->activeSelf());
    EXPECT_FALSE(popup->NoCrewRoot->activeSelf());
    EXPECT_EQ(TileParts(popup->ReplacedWeaponAnchor), (std::vector<std::shared_ptr<WeaponItem>>{old}));
    EXPECT_EQ(popup->val_ReplacedName->text(), old->Weapon->Name);
    EXPECT_EQ(TileParts(popup->CurrentWeaponAnchor).size(), 1u) << "the part's own tile is made once";
    // These racers have no moves a part could change, so no change rows.
    EXPECT_FALSE(popup->TacticChangeRoot->activeSelf());
}

TEST_F(BuiltAssignPopup, SwapsSlideTheWayOfTheStepAndFillOnlyAfterTheSlideOut) {
    auto part = Own("X1", 3, "part");
    Show(part, 0);
    // Both tweens are looked up once and read again after every step, so the popup has to change
    // these same objects and not put new ones in their place.
    TweenPosition* out = Slide(popup->SwapStartTween);
    TweenPosition* in = Slide(popup->SwapFinishTween);
    ASSERT_TRUE(out && in);
    // A step may change the x values alone. The y values are noted before the first step and
    // expected back unchanged.
    const float outY = out->to.y;
    const float inY = in->to.y;
    // Next sends the old candidate out to -100 and brings the new one in from 100, and previous
    // mirrors both. The part has no holder, so from 0 the shown candidates are 1, then 0, then 2
    // by wrapping.
    const struct {
        bool next;
        float outX, inX;
        int shown;
    } steps[] = {{true, -100, 100, 1}, {false, 100, -100, 0}, {false, 100, -100, 2}};
    for (const auto& step : steps) {
        if (step.next) {
            popup->OnClickNext();
        } else {
            popup->OnClickPrev();
        }
        EXPECT_EQ(out->to, Engine::Vector3(step.outX, outY, 0)) << (step.next ? "next" : "prev");
        EXPECT_EQ(in->from, Engine::Vector3(step.inX, inY, 0)) << (step.next ? "next" : "prev");
        EXPECT_NE(popup->selectedCharacterItem, candidates[step.shown]) << "still the old candidate";
        // Ending the slide-out fills the new candidate at once, so the following step starts from
        // a settled popup.
        popup->SwapStartTween->End();
        EXPECT_EQ(popup->selectedCharacterItem, candidates[step.shown]);
    }
}

} // namespace
} // namespace RosterTest
