/*
 * Loads small and extremely deep XML texts and checks the text and the elements read back from
 * them. Each table case goes through Load, then InnerText and ElementsByName on the same document,
 * so both walks must agree on document order. A separate test checks that the walk of an inner
 * element ends with that element.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/Xml.h"

namespace {

// Wraps inner in depth pairs of tags, so Nested(2, "x") gives <a><a>x</a></a> and depth 0 gives
// inner alone. Loops keep the helper itself from recursing at 100'000 levels.
std::string Nested(int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

} // namespace

// Texts and searches walk the document in document order, and a document nested far deeper than
// the stack allows is read like any other.
TEST(Xml, TextAndSearchesWalkAnyDepthInDocumentOrder) {
    struct Case {
        const char* name;
        std::string text;
        std::string innerText;
        std::vector<std::string> entries; // the values of every <entry>'s "k", in order
    };
    const std::vector<Case> cases = {
        {"flat", "<r><entry k='1'>x</entry><entry k='2'>y</entry></r>", "xy", {"1", "2"}},
        {"siblings after a subtree",
         "<r><entry k='1'><entry k='2'>a<![CDATA[b]]></entry>c</entry><entry k='3'/>d</r>",
         "abcd",
         {"1", "2", "3"}},
        {"comments and instructions skipped", "<r><!-- no --><?pi x?>t<entry k='1'/></r>", "t", {"1"}},
        {"empty", "<r/>", "", {}},
        {"deep",
         "<r>" + Nested(100'000, "<entry k='deep'>z</entry>") + "<entry k='after'/>tail</r>",
         "ztail",
         {"deep", "after"}},
        {"deep twice",
         "<r>" + Nested(50'000, "1") + Nested(50'000, "<entry k='x'>2</entry>") + "</r>",
         "12",
         {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Xml::Document doc;
        std::string error;
        ASSERT_TRUE(doc.Load(c.text, &error)) << error;
        EXPECT_EQ(doc.Root().InnerText(), c.innerText);
        std::vector<std::string> found;
        for (const Engine::Xml::Node& n : doc.ElementsByName("entry")) {
            // An entry without "k" is recorded as "?", so it shows up as a mismatch instead of
            // dropping out of the list.
            found.push_back(n.Attribute("k").value_or("?"));
        }
        EXPECT_EQ(found, c.entries);
    }
}

TEST(Xml, InnerTextOfAnInnerElementStaysBelowIt) {
    Engine::Xml::Document doc;
    ASSERT_TRUE(doc.Load("<r><a>1<b>2</b></a><c>3</c></r>"));
    std::vector<Engine::Xml::Node> children = doc.Root().Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].InnerText(), "12");
    EXPECT_EQ(children[1].InnerText(), "3");
    // Index 0 is <b> although the text "1" stands before it: Children lists elements, not text.
    EXPECT_EQ(children[0].Children().at(0).InnerText(), "2");
}
