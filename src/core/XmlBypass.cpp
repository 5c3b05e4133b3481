/*
 * Converts XML nodes and attribute values to text, numbers and flags, and loads whole documents.
 * The number and flag readers first fetch a text and then parse it, and the caller's default
 * applies when that parse fails, not when the source is missing.
 */
#include "core/XmlBypass.h"

#include "engine/util/Format.h"

namespace {
// Because of the "0" here, GetInt with a default of 5 returns 0 for an empty handle but 5 for the
// text "abc".
std::string TextOf(const Engine::Xml::Node& node) {
    return node ? node.InnerText() : std::string("0");
}

float ParseFloatOr(const std::string& text, float defaultValue) {
    float value = 0;
    return Engine::TryParseFloat(text, value) ? value : defaultValue;
}
} // namespace

std::string XmlBypass::GetString(const Engine::Xml::Node& node, const std::string& defaultValue) {
    return node ? node.InnerText() : defaultValue;
}

int XmlBypass::GetInt(const Engine::Xml::Node& node, int defaultValue) {
    int value = 0;
    return Engine::TryParseInt(TextOf(node), value) ? value : defaultValue;
}

float XmlBypass::GetFloat(const Engine::Xml::Node& node, float defaultValue) {
    return ParseFloatOr(TextOf(node), defaultValue);
}

float XmlBypass::GetFloat(const std::optional<std::string>& attrib, float defaultValue) {
    return ParseFloatOr(attrib ? *attrib : std::string("0"), defaultValue);
}

bool XmlBypass::GetBoolean(const Engine::Xml::Node& node, bool defaultValue) {
    std::string text = TextOf(node);
    int number = 0;
    // Numbers are tried before words: "2" gives true and "0" gives false.
    if (Engine::TryParseInt(text, number)) {
        return number != 0;
    }
    // Lowers ASCII letters only, so the result does not depend on the locale: "TRUE" becomes
    // "true".
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    if (text == "yes" || text == "true") {
        return true;
    }
    if (text == "no" || text == "false") {
        return false;
    }
    return defaultValue;
}

std::unique_ptr<Engine::Xml::Document> XmlBypass::ParseString(std::string_view xml) {
    auto document = std::make_unique<Engine::Xml::Document>();
    std::string error;
    if (!document->Load(xml, &error)) {
        throw XmlException(error);
    }
    return document;
}
