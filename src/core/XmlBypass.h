// Values read out of XML nodes: a node's inner text as text, number or flag. Numbers read with
// the invariant culture, whatever the device's language.
#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/util/Xml.h"

// XML text that is not well-formed.
class XmlException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlBypass {
public:
    // The inner text; defaultValue for an empty handle.
    static std::string GetString(const Engine::Xml::Node& node, const std::string& defaultValue);
    // The inner text as a 32-bit integer; an empty handle reads as "0", text that is no integer
    // gives defaultValue.
    static int GetInt(const Engine::Xml::Node& node, int defaultValue);
    // The same for a float, of a node or of an attribute's value (none for a missing attribute).
    static float GetFloat(const Engine::Xml::Node& node, float defaultValue);
    static float GetFloat(const std::optional<std::string>& attrib, float defaultValue = 0.0f);
    // An integer gives true when non-zero; else "yes"/"true" and "no"/"false" in any case;
    // anything else gives defaultValue. An empty handle reads as "0".
    static bool GetBoolean(const Engine::Xml::Node& node, bool defaultValue);
    // A new document loaded from the text; throws XmlException when it is not well-formed.
    static std::unique_ptr<Engine::Xml::Document> ParseString(std::string_view xml);
};
