/*
 * Creates objects from registered type names and hands them back as the type itself or as one of
 * its bases. A small family of types is registered once for the suite, and the tests share those
 * entries through the registry's static functions. Lookups go by full name or by typeid, and a
 * lookup or creation that cannot be met gives null. The last test registers types again under
 * clashing names and expects logged errors, with the earlier entries still in force.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/util/Log.h"
#include "engine/objects/TypeRegistry.h"

using Engine::TypeRegistry;

namespace RegistryTest {
// The virtual destructor matters because a Square or Circle may be owned, and so destroyed,
// through a Shape pointer.
struct Shape {
    virtual ~Shape() = default;
    virtual std::string Kind() const { return "shape"; }
};
// Reading 7 back through a Tagged pointer shows that the pointer really reaches this part of the
// object.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
// A second base before Shape, so the Shape subobject does not sit at the object's address.
struct Square : Tagged, Shape {
    std::string Kind() const override { return "square"; }
};
struct Circle : Shape {
    std::string Kind() const override { return "circle"; }
};
// Has no bases and no virtual functions, so it shows that a plain struct can be registered too.
struct Loner {
    int value = 3;
};
} // namespace RegistryTest

class TypeRegistryTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. Without an explicit name a type goes by its
    // C++ name with dots for the colons, as in "RegistryTest.Square". Square is registered before
    // Circle, and SubclassesOf is expected to list them in that order, which is not alphabetical.
    static void SetUpTestSuite() {
        TypeRegistry::Register<RegistryTest::Shape>();
        TypeRegistry::Register<RegistryTest::Square, RegistryTest::Shape, RegistryTest::Tagged>();
        TypeRegistry::Register<RegistryTest::Circle, RegistryTest::Shape>();
        TypeRegistry::Register<RegistryTest::Loner>("RegistryTest.Alone");
    }
};

TEST_F(TypeRegistryTest, CreatesByFullNameSeenAsTheAskedType) {
    ASSERT_TRUE(TypeRegistry::Find("RegistryTest.Square"));
    // The pointer has to be moved from the start of the Square to its Shape part; an unadjusted
    // one would make the Kind call go through the wrong table.
    auto square = TypeRegistry::Create<RegistryTest::Shape>("RegistryTest.Square");
    ASSERT_TRUE(square);
    EXPECT_EQ(square->Kind(), "square");
    auto tagged = TypeRegistry::Create<RegistryTest::Tagged>("RegistryTest.Square");
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->tag, 7);
    EXPECT_EQ(TypeRegistry::Create<RegistryTest::Square>("RegistryTest.Square")->Kind(), "square");

    // The untyped form points at the registered type itself.
    auto raw = TypeRegistry::Create("RegistryTest.Square");
    ASSERT_TRUE(raw);
    // This cast from an untyped pointer is valid only because the address is that of the Square
    // and not of one of its bases.
    EXPECT_EQ(static_cast<RegistryTest::Square*>(raw.get())->Kind(), "square");

    auto loner = TypeRegistry::Create<RegistryTest::Loner>("RegistryTest.Alone");
    ASSERT_TRUE(loner);
    EXPECT_EQ(loner->value, 3);
}

TEST_F(TypeRegistryTest, UnknownNamesAndUnlistedBasesGiveNothing) {
    EXPECT_EQ(TypeRegistry::Find("RegistryTest.Triangle"), nullptr);
    EXPECT_EQ(TypeRegistry::Create("RegistryTest.Triangle"), nullptr);
    EXPECT_EQ(TypeRegistry::Create<RegistryTest::Shape>("RegistryTest.Triangle"), nullptr);
    EXPECT_EQ(TypeRegistry::Create("Square"), nullptr); // the short name is not enough
    // Both types exist here, but Circle has no Tagged part and Loner is no Shape, so the creation
    // gives null instead of a miscast object.
    EXPECT_EQ(TypeRegistry::Create<RegistryTest::Tagged>("RegistryTest.Circle"), nullptr);
    EXPECT_EQ(TypeRegistry::Create<RegistryTest::Shape>("RegistryTest.Alone"), nullptr);
}

TEST_F(TypeRegistryTest, SubclassesAndNameClashes) {
    EXPECT_EQ(TypeRegistry::SubclassesOf<RegistryTest::Shape>(),
              (std::vector<std::string>{"RegistryTest.Square", "RegistryTest.Circle"}));
    EXPECT_EQ(TypeRegistry::SubclassesOf<RegistryTest::Tagged>(),
              std::vector<std::string>{"RegistryTest.Square"});

    // Captures from here on, so the count of 2 covers the two clashing calls below and shows that
    // the plain repeat logged no error.
    Engine::LogCapture log;
    TypeRegistry::Register<RegistryTest::Circle, RegistryTest::Shape>(); // again: no second entry
    EXPECT_EQ(TypeRegistry::SubclassesOf<RegistryTest::Shape>().size(), 2u);
    TypeRegistry::Register<RegistryTest::Loner>("RegistryTest.Circle"); // a name another type has
    TypeRegistry::Register<RegistryTest::Shape>("RegistryTest.Alone");  // registered before its owner
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2);
    // The refused calls changed nothing: the name still makes a Circle, and Loner and Shape keep
    // the names they had first.
    EXPECT_EQ(TypeRegistry::Create<RegistryTest::Shape>("RegistryTest.Circle")->Kind(), "circle");
    EXPECT_EQ(TypeRegistry::Find(typeid(RegistryTest::Loner))->fullName, "RegistryTest.Alone");
    EXPECT_EQ(TypeRegistry::Find(typeid(RegistryTest::Shape))->fullName, "RegistryTest.Shape");
}
