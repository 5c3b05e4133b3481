// The part assign popup: the power change the part brings to the shown candidate, and stepping
// through the candidates past the one that already holds the part.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "roster/PartsFixture.h"
#include "roster/parts/WeaponAssignPopup.h"

namespace RosterTest {
namespace {

class PartAssignPopup : public PartsFixture {
protected:
    void SetUp() override {
        PartsFixture::SetUp();
        popup = Engine::GameObject::Create("assign")->AddComponent<WeaponAssignPopup>();
        for (int i = 0; i < 3; ++i) {
            auto candidate = CharacterItem::Create();
            candidate->Populate(Engine::Json::Parse(R"({"ID": "R", "StartedRarity": 1, "Level": 1})").as_object(),
                                true, false);
            candidate->Talent = 1000 + i;
            candidates.push_back(candidate);
        }
    }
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
    ASSERT_GT(strong->Talent(), weak->Talent());
    // An engine part in the candidate's engine slot is not what an exhaust part replaces.
    candidates[1]->UpdateEquippedWeapon(Own("E1", 10, "engine"), int(WeaponType::Engine));
    candidates[2]->UpdateEquippedWeapon(weak, int(WeaponType::Exhaust));

    Show(strong, 1);
    EXPECT_EQ(popup->replacedWeaponItem->IsStockWeapon, true);
    EXPECT_EQ(popup->PowerDelta(), strong->Talent()) << "nothing replaced: the whole part is gained";
    EXPECT_EQ(popup->PowerText(), "1001<#00CF33> +" + std::to_string(strong->Talent()));

    Show(strong, 2);
    EXPECT_EQ(popup->replacedWeaponItem, weak);
    EXPECT_EQ(popup->PowerText(), "1002<#00CF33> +" + std::to_string(strong->Talent() - weak->Talent()));

    candidates[0]->UpdateEquippedWeapon(strong, int(WeaponType::Exhaust));
    Show(weak, 0);
    EXPECT_EQ(popup->currentAssignee, candidates[2]) << "the holder of the shown part";
    EXPECT_EQ(popup->PowerText(), "1000<#CF0000> -" + std::to_string(strong->Talent() - weak->Talent()));
}

TEST_F(PartAssignPopup, StepsWrapAndSkipTheCurrentHolder) {
    auto part = Own("X1", 3, "part");
    candidates[1]->UpdateEquippedWeapon(part, int(WeaponType::Exhaust));
    Show(part, 0);
    ASSERT_EQ(popup->currentAssignee, candidates[1]);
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
    auto part = Own("X1", 3, "part");
    Show(part, 2);
    std::shared_ptr<CharacterItem> chosen;
    popup->onActionChoose = [&](const std::shared_ptr<CharacterItem>& c) { chosen = c; };
    popup->OnClickPrev();
    popup->OnClickConfirm();
    EXPECT_EQ(chosen, candidates[1]);
}

} // namespace
} // namespace RosterTest
