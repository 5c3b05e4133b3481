// The age question's form on the code-built front end: the birthday lists (months, the chosen
// month's days of a leap year, the years back to 1950) and the age they give, the details' view
// that grows with its text up to its limit, and the terms popup's links that tell the popup.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/DateTime.h"
#include "home/MenusFixture.h"
#include "startup/AgeGateController.h"
#include "ui/screens/UIManager.h"
#include "ui/text/HyperlinkController.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

class AgeGateForm : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        BuildFrontEnd();
    }
    AgeGateController* OpenGate() {
        AgeGateController::ShowAgeGatePopup(true);
        Settle();
        Frames(30);
        return dynamic_cast<AgeGateController*>(manager->TopScreen());
    }
    static int IndexOf(const Engine::Dropdown& list, const std::string& text) {
        for (std::size_t i = 0; i < list.options().size(); ++i) {
            if (list.options()[i] == text) {
                return int(i);
            }
        }
        return Engine::Dropdown::kNone;
    }
};

} // namespace

TEST_F(AgeGateForm, TheBirthdayListsFillByMonthAndGiveTheAgeOnceAllAreChosen) {
    AgeGateController* gate = OpenGate();
    ASSERT_TRUE(gate);
    ASSERT_TRUE(gate->monthDropdown && gate->dayDropdown && gate->yearDropdown);
    Engine::Dropdown& month = *gate->monthDropdown;
    Engine::Dropdown& day = *gate->dayDropdown;
    Engine::Dropdown& year = *gate->yearDropdown;
    ASSERT_EQ(month.options().size(), 12u);
    EXPECT_EQ(month.options().front(), "1");
    EXPECT_EQ(month.options().back(), "12");
    const Engine::DateTime today = Engine::DateTime::Now();
    ASSERT_FALSE(year.options().empty());
    EXPECT_EQ(year.options().front(), std::to_string(today.Year()));
    EXPECT_EQ(year.options().back(), "1950");
    EXPECT_EQ(year.options().size(), std::size_t(today.Year() - 1950 + 1));
    EXPECT_FALSE(day.interactable());

    // February has its 29th; April has 30 days.
    const struct Case {
        const char* month;
        std::size_t days;
    } months[] = {{"2", 29}, {"4", 30}, {"12", 31}};
    for (const Case& c : months) {
        month.SetValue(IndexOf(month, c.month));
        EXPECT_TRUE(day.interactable()) << c.month;
        EXPECT_EQ(day.options().size(), c.days) << c.month;
    }

    int age = -1;
    EXPECT_FALSE(gate->TryToReadAgeFromDropdowns(age)); // no day or year yet
    // Born twenty years ago today: twenty.
    month.SetValue(IndexOf(month, std::to_string(today.Month())));
    day.SetValue(IndexOf(day, std::to_string(today.Day())));
    year.SetValue(IndexOf(year, std::to_string(today.Year() - 20)));
    ASSERT_TRUE(gate->TryToReadAgeFromDropdowns(age));
    EXPECT_EQ(age, 20);
    // Another month's days mean choosing the day again.
    month.SetValue(IndexOf(month, std::to_string(today.Month() % 12 + 1)));
    EXPECT_FALSE(gate->TryToReadAgeFromDropdowns(age));
}

TEST_F(AgeGateForm, AgesFromDatesCountBirthdaysNotYetComeAndRefuseImpossibleOrFutureDates) {
    const struct Case {
        int day, month, year;
        bool read;
        int age;
    } cases[] = {
        {15, 6, 2000, true, 26},                          // the birthday has come this year
        {16, 6, 2000, true, 25},                          // tomorrow
        {29, 2, 2004, true, 22}, {30, 2, 2004, false, 0}, // no such day
        {16, 6, 2026, false, 0},                          // after today
        {15, 6, 2026, true, 0},                           // born today
    };
    for (const Case& c : cases) {
        int age = -1;
        EXPECT_EQ(AgeGateController::TryToReadAge(c.day, c.month, c.year, 2026, 6, 15, age), c.read)
            << c.day << "/" << c.month << "/" << c.year;
        if (c.read) {
            EXPECT_EQ(age, c.age) << c.day << "/" << c.month << "/" << c.year;
        }
    }
}

TEST_F(AgeGateForm, TheDetailsViewGrowsWithItsTextUpToItsLimit) {
    AgeGateController* gate = OpenGate();
    ASSERT_TRUE(gate);
    ASSERT_TRUE(gate->scrollviewViewport && gate->scrollviewContent);
    const struct Case { float content, view; } cases[] = {{120, 120}, {80, 80}, {300, 300}, {650, 300}};
    for (const Case& c : cases) {
        gate->scrollviewContent->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, c.content);
        Frames(1);
        EXPECT_FLOAT_EQ(gate->scrollviewViewport->rect().height, c.view) << c.content;
        auto* layout = gate->scrollviewViewport->gameObject()->GetComponent<Engine::LayoutElement>();
        ASSERT_TRUE(layout);
        EXPECT_FLOAT_EQ(layout->minHeight(), c.view) << c.content;
    }
}

TEST_F(AgeGateForm, TheTermsPopupsLinksAnswerThePopup) {
    AgeGateController::RegisterTemplate();
    bool closed = false;
    LegalPopupViewController::OpenLegalPopup(true, [&closed] { closed = true; });
    Settle();
    Frames(30);
    auto* legal = dynamic_cast<LegalPopupViewController*>(manager->TopScreen());
    ASSERT_TRUE(legal);
    ASSERT_TRUE(legal->hyperLinkHandler);
    EXPECT_TRUE(legal->updata);
    ASSERT_TRUE(legal->hyperLinkHandler->OnOpenCallback);
    legal->hyperLinkHandler->OnOpenCallback(); // tells the popup; nothing more
    EXPECT_EQ(manager->TopScreen(), legal);
    EXPECT_FALSE(closed);
}
