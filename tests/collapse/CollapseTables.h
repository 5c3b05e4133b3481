// The collapse board's tables read from small texts: the gem rows the tests name, and the
// modifier rows over them. Tables are process-wide, so each test unloads what it loaded.
#pragma once
#include <gtest/gtest.h>

#include <string_view>

#include "collapse/board/tables/GemDataManager.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "engine/testing/World.h"
#include "support/TableRows.h"

namespace CollapseTest {

inline constexpr std::string_view kGemRows = R"([
  {"GemID": "GX_Red", "DisplayName": "Red Gem", "Points": 10, "BlockColor": "Red", "MultipliedChance": 0},
  {"GemID": "GX_Blue", "DisplayName": "Blue Gem", "Points": 10, "BlockColor": "Blue", "MultipliedChance": 100},
  {"GemID": "GX_Rainbow", "DisplayName": "Rainbow", "Points": 0, "BlockColor": "Rainbow"},
  {"GemID": "GX_Red2", "DisplayName": "Second Red", "Points": 99, "BlockColor": "Red"},
  {"GemID": "GX_ClearRed", "DisplayName": "Red Blender", "Points": 50, "BlockColor": "Power_ClearRed",
   "BlockSubColor": "Red"},
  {"GemID": "GX_Obstacle", "DisplayName": "Obstacle", "BlockColor": "Obstacle"}
])";

class CollapseTables : public ::testing::Test {
protected:
    void SetUp() override { TableRows::Reload(GXProto::GemDataManager::Instance(), kGemRows); }
    void TearDown() override {
        GXProto::GemModifierDataManager::Instance().Unload();
        GXProto::GemDataManager::Instance().Unload();
    }
    void LoadModifiers(std::string_view rows) {
        TableRows::Reload(GXProto::GemModifierDataManager::Instance(), rows);
    }
    GXProto::GemModifierData* Modifier(const char* id) {
        return GXProto::GemModifierDataManager::Instance().GetData(id, true);
    }

    Engine::Testing::World world;
};

} // namespace CollapseTest
