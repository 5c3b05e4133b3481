// The part tool-tip bodies: the change of power against another part, the effect and move rows,
// and the equip confirmation's callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Unicode.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "roster/PartsFixture.h"
#include "roster/parts/WeaponEquipTooltip.h"

namespace RosterTest {
namespace {

// Each test works on its own tool-tip body, cloned from the registered template in SetUp. It fills
// the body through PopulateForWeapon and reads the widgets back, so a check sees the state left by
// the latest call, including whatever an earlier call failed to reset.
class PartTooltips : public PartsFixture {
protected:
    void SetUp() override {
        PartsFixture::SetUp();
        // Registration comes first because the Load below looks the template up by its path.
        WeaponEquipTooltips::RegisterTemplates();
        body = Engine::Instantiate(Engine::Resources::Load(WeaponEquipTooltips::kTooltipPath))
                   ->GetComponent<WeaponEquipTooltip>();
        ASSERT_NE(body, nullptr);
    }
    // The filled rows, in order.
    std::vector<WeaponEquipTooltipDetail*> Rows() const {
        std::vector<WeaponEquipTooltipDetail*> rows;
        // Passing true also returns inactive children, so the hidden template is among them and is
        // left out by comparing pointers. Without that, each row count below would be one too
        // high.
        for (auto* row : body->detailList->gameObject()->GetComponentsInChildren<WeaponEquipTooltipDetail>(true)) {
            if (row != body->detail_Template.Get()) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    static bool Shown(const Engine::GameObject* go) { return go && go->activeSelf(); }

    WeaponEquipTooltip* body = nullptr;
};

TEST_F(PartTooltips, TheChangeOfPowerShowsItsSignAndSize) {
    // Power at level 1 is the row's least talent: X1 10, X2 20.
    WeaponItem weak("X1", 1, 0, false), strong("X2", 1, 0, false), twin("X2", 1, 0, false);
    // Strong against weak is 20 - 10, a green arrow up with 10. The reverse is -10, shown as a red
    // arrow down and 10 without a minus sign. An equal part and no part at all both give no
    // change, so the arrow's root must be hidden.
    const struct {
        const WeaponItem* part;
        const WeaponItem* compare;
        bool change;
        Engine::Color colour;
        std::string text;
    } cases[] = {
        {&strong, &weak, true, Engine::Color::green(), "<sprite=\"arrowDeltaUp\" index=0 tint=1>10"},
        {&weak, &strong, true, Engine::Color::red(), "<sprite=\"arrowDeltaDown\" index=0 tint=1>10"},
        {&strong, &twin, false, Engine::Color::white(), ""},
        {&strong, nullptr, false, Engine::Color::white(), ""},
    };
    for (const auto& c : cases) {
        // The same body is filled for each case, so the last two also prove that the arrow left
        // showing by the second case is hidden again.
        body->PopulateForWeapon(*c.part, c.compare, nullptr);
        EXPECT_TRUE(Shown(body->weaponInfoBlock.Get()));
        EXPECT_EQ(body->val_WeaponPower->text(), std::to_string(c.part->GetPower()));
        EXPECT_EQ(Shown(body->changeInPower_Root.Get()), c.change) << c.text;
        EXPECT_EQ(Shown(body->img_ClassIcon->gameObject()), c.change) << "the class icon goes with the change";
        if (c.change) {
            EXPECT_EQ(body->val_ChangeInPower->text(), c.text);
            EXPECT_EQ(body->val_ChangeInPower->color(), c.colour);
        }
    }
}

TEST_F(PartTooltips, RowsComeFromTheEffectGroupsAndTheRacersMoves) {
    TableRows::Reload(WeaponEffectDataManager::Instance(), R"([{"ID": "Fx", "d0": 1}, {"ID": "Fy", "d0": 2}])");
    TableRows::Reload(WeaponDataManager::Instance(), R"([
        {"ID": "Plain", "a5": "Red", "fam1": "Exhaust", "a7": "10"},
        {"ID": "Fancy", "a5": "Red", "fam1": "Exhaust", "a7": "10", "c0": "Fx", "c1": "Fy"}])");
    // Built after the reload, since these two ids exist only in the rows just loaded.
    WeaponItem plain("Plain", 1, 0, false), fancy("Fancy", 1, 0, false);

    body->PopulateForWeapon(plain, nullptr, nullptr);
    EXPECT_TRUE(Rows().empty()) << "no effect groups, no racer: no rows";

    body->PopulateForWeapon(fancy, &plain, nullptr);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The row's position doubles as the effect group's index: row 0 comes from c0 and row 1 from
    // c1.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(rows[i]->gameObject()->activeSelf());
        EXPECT_FALSE(rows[i]->img_DetailIcon->gameObject()->activeSelf()) << "stat rows have no icon";
        EXPECT_EQ(rows[i]->val_Detail->text(), fancy.GetEffectDescription(i, -1));
    }
    EXPECT_FALSE(body->detail_Template->gameObject()->activeSelf()) << "the template stays hidden";
}

TEST_F(PartTooltips, ARacerAddsAHeaderAndOneRowPerMove) {
    WeaponItem part("X2", 1, 0, false), compare("X1", 1, 0, false);
    std::vector<int> changes;
    std::vector<std::string> descriptions, icons;
    // The expected number of moves is taken from the racer rather than written down. The compared
    // part comes first here, while PopulateForWeapon takes it second.
    racer->GetWeaponComparison(&compare, &part, changes, descriptions, icons);
    EXPECT_EQ(changes.size(), descriptions.size());
    EXPECT_EQ(icons.size(), descriptions.size());

    body->PopulateForWeapon(part, &compare, racer.get());
    auto rows = Rows();
    // The X2 row names no effect groups, so no stat rows precede the header, which is therefore
    // row 0.
    ASSERT_EQ(rows.size(), 1 + descriptions.size());
    EXPECT_EQ(rows[0]->val_Detail->text(),
              Engine::Unicode::ToUpper(racer->Name() + " " + OrvCore::OrvLocalization::Get("!!BUTTON_MOVES")));
    EXPECT_EQ(rows[0]->val_Detail->color(), Engine::Color::white());
    EXPECT_FALSE(rows[0]->img_DetailIcon->gameObject()->activeSelf());

    body->PopulateAbility("faster", "");
    // Rows() returns a snapshot, so it is read again to see the row PopulateAbility appended.
    rows = Rows();
    EXPECT_EQ(rows.back()->val_Detail->text(), "faster");
    EXPECT_TRUE(rows.back()->img_DetailIcon->gameObject()->activeSelf()) << "a move row shows its icon";
}

TEST_F(PartTooltips, TheConfirmationRunsOnlyTheCallbacksItWasGiven) {
    auto* confirm = Engine::Instantiate(Engine::Resources::Load(WeaponEquipTooltips::kConfirmPath))
                        ->GetComponent<WeaponEquipConfirmTooltip>();
    ASSERT_NE(confirm, nullptr);
    std::vector<std::string> calls;
    confirm->Populate("Equip it?", [&] { calls.push_back("equip"); }, [&] { calls.push_back("cancel"); });
    EXPECT_EQ(confirm->val_Message->text(), "Equip it?");
    confirm->onClickEquip();
    confirm->onClickCancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"equip", "cancel"}));

    // Filling the popup again must also drop the earlier callbacks: had they survived, these two
    // taps would bring the count to 4.
    confirm->Populate("Again?", nullptr, nullptr);
    confirm->onClickEquip();
    confirm->onClickCancel();
    EXPECT_EQ(calls.size(), 2u) << "no callbacks, nothing runs, and nothing breaks";
}

} // namespace
} // namespace RosterTest
