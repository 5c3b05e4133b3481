// A price in a currency the top bar shows is written plainly, while the bar is up.
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/GameObject.h"
#include "navigation/ResourceCounterBar.h"
#include "navigation/TopMenuController.h"
#include "gear/economy/CurrencyDataManager.h"
#include "ui/widgets/ButtonArtTesting.h"
#include "ui/widgets/UIButtonArt.h"

using namespace Engine;
using namespace ButtonArtTest;

namespace {

TEST_F(ButtonArt, ACurrencyTheTopBarShowsIsPricedPlainly) {
    const std::string plain = "<#1cc746>500";
    const std::string fraction = "<#1cc746>900</color><alpha=#C0> / <#FFFFFF>500";
    // Without a top bar the caller's form stands.
    EXPECT_EQ(UIButtonArt::FormatPriceText(500, 900, true, "HardCurrency"), fraction);
    CurrencyDataManager::Instance().Unload();
    CurrencyDataManager::Instance().Load(std::string(R"([{"CurrencyID": "HardCurrency"}])"));
    auto* top = GameObject::Create("TopMenu")->AddComponent<TopMenuController>();
    auto* bar = GameObject::Create("HardCurrencyBar")->AddComponent<ResourceCounterBar>();
    bar->PopulateResourceCounterBar("HardCurrency", false);
    top->ResourceBars[TopMenuController::HC].Reset(bar);
    EXPECT_EQ(UIButtonArt::FormatPriceText(500, 900, true, "HardCurrency"), plain);
    EXPECT_EQ(UIButtonArt::FormatPriceText(500, 900, false, "SoftCurrency"), fraction);
    EXPECT_EQ(UIButtonArt::FormatPriceText(500, 900, true, ""), fraction); // no currency to detect
    bar->gameObject()->SetActive(false);
    EXPECT_EQ(UIButtonArt::FormatPriceText(500, 900, true, "HardCurrency"), fraction)
        << "a hidden bar shows nothing";
    CurrencyDataManager::Instance().Unload();
}

} // namespace
