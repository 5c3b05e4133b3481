// The tab bar tests' fixture: a bar of three tabs over pages that log what the bar asks of them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Resources.h"
#include "engine/ui/UiFixture.h"
#include "ui/screens/TabsTesting.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"

namespace TabsTest {

using namespace Engine;

inline std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) {
        all += (all.empty() ? "" : ", ") + line;
    }
    return all;
}

// A tab bar of three tabs "a", "b", "c" over pages of the same names; the log takes the pages'
// calls and the tabs' show and hide events.
class Tabs : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UIPrefabs::Reset();
        gLog = &log;
        for (const char* name : {"a", "b", "c"}) {
            RegisterPage(name);
        }
        Build();
    }
    void TearDown() override {
        gLog = nullptr;
        UIPrefabs::Reset();
        Resources::UnregisterAll();
        UiFixture::TearDown();
    }
    void Build() {
        bar = MakeTabBar(root());
        tabs = bar.manager;
        for (const char* name : {"a", "b", "c"}) {
            auto tab = AddTab(tabs, name);
            const std::string n = name;
            tab->showEvent.AddListener([this, n] { log.push_back("show " + n); });
            tab->hideEvent.AddListener([this, n] { log.push_back("hide " + n); });
        }
    }
    // A fresh tab bar (and page area) in place of the current one.
    void Rebuild() {
        Object::DestroyImmediate(bar.manager->gameObject());
        Object::DestroyImmediate(bar.pages);
        log.clear();
        Build();
    }
    // The live pages under the page parent.
    std::vector<std::string> Pages() const {
        std::vector<std::string> names;
        for (auto* page : bar.pages->GetComponentsInChildren<ProbePage>(true)) {
            names.push_back(page->pageName);
        }
        return names;
    }

    std::vector<std::string> log;
    TabBar bar;
    UITabManager* tabs = nullptr;
};

} // namespace TabsTest
