#include <gtest/gtest.h>

#include "core/RJUtils.h"

using namespace OrvCore;

// The localised readers read as their plain counterparts and look the text up; a key with no
// text shows as itself.
TEST(RJUtilsLocalized, ReadLikeTheStringReadersThenLookUp) {
    auto r = Engine::Json::Parse(R"({"k":"!!NO_SUCH_KEY_FOR_TESTS","n":null,"num":1})").as_object();
    EXPECT_EQ(RJUtils::LoadLocalizedString(r, "k"), "!!NO_SUCH_KEY_FOR_TESTS");
    EXPECT_EQ(RJUtils::LoadLocalizedString(r, "n"), "");
    EXPECT_THROW(RJUtils::LoadLocalizedString(r, "missing"), KeyNotFoundException);
    EXPECT_EQ(RJUtils::LoadLocalizedString(r, "missing", "!!NO_SUCH_DEFAULT"), "!!NO_SUCH_DEFAULT");
    EXPECT_EQ(RJUtils::LoadLocalizedString(r, "n", "!!NO_SUCH_DEFAULT"), "!!NO_SUCH_DEFAULT");
    EXPECT_EQ(RJUtils::TryLoadLocalizedString(r, "missing"), "");
    EXPECT_THROW(RJUtils::TryLoadLocalizedString(r, "num"), InvalidCastException);
}
