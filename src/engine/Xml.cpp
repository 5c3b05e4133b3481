/*
 * Offers a small read-only view of an XML tree parsed by pugixml. Document owns the parsed tree; a
 * Node is only a pointer into it, so nodes must not be used after their document is destroyed or
 * loads again. An empty Node is allowed and answers with empty strings, lists or no value.
 */
#include "engine/Xml.h"

#include <pugixml.hpp>

namespace Engine::Xml {

namespace {
// Rebuilds the pugixml handle from the raw pointer that internal_object() gave.
pugi::xml_node NodeOf(void* p) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p));
}

// Joins text in document order at every depth: text x, a child element holding y, then text z
// gives xyz.
void CollectText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
        } else if (child.type() == pugi::node_element) {
            CollectText(child, out);
        }
    }
}

// A match is listed before the matches inside it, since the search goes on below it. The starting
// node itself is not tested.
void CollectNamed(const pugi::xml_node& node, std::string_view name, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (name == child.name()) {
            out.push_back(child);
        }
        CollectNamed(child, name, out);
    }
}
} // namespace

std::string Node::Name() const {
    return node_ ? NodeOf(node_).name() : std::string();
}

std::string Node::InnerText() const {
    std::string out;
    if (node_) {
        CollectText(NodeOf(node_), out);
    }
    return out;
}

std::optional<std::string> Node::Attribute(std::string_view name) const {
    if (!node_) {
        return std::nullopt;
    }
    // Names must match exactly, including case and any prefix. An attribute that is present but
    // empty gives an empty string, not none.
    for (pugi::xml_attribute a = NodeOf(node_).first_attribute(); a; a = a.next_attribute()) {
        if (name == a.name()) {
            return std::string(a.value());
        }
    }
    return std::nullopt;
}

std::optional<std::string> Node::FirstAttributeValue() const {
    if (!node_) {
        return std::nullopt;
    }
    pugi::xml_attribute a = NodeOf(node_).first_attribute();
    if (!a) {
        return std::nullopt;
    }
    return std::string(a.value());
}

std::vector<Node> Node::Children() const {
    std::vector<Node> out;
    if (!node_) {
        return out;
    }
    for (pugi::xml_node child = NodeOf(node_).first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            out.push_back(Node(child.internal_object()));
        }
    }
    return out;
}

struct Document::Impl {
    pugi::xml_document doc;
};

Document::Document() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
Document::~Document() = default;

bool Document::Load(std::string_view text, std::string* error) {
    // pugixml parses its own copy, so the text need not outlive the call. parse_default drops text
    // made only of whitespace, which InnerText then lacks.
    pugi::xml_parse_result result =
        impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        if (error) {
            *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        }
        // A failed parse can leave a partial tree; clearing it makes Root() empty.
        impl_->doc.reset();
        return false;
    }
    return true;
}

Node Document::Root() const {
    pugi::xml_node root = impl_->doc.document_element();
    return root ? Node(root.internal_object()) : Node();
}

std::vector<Node> Document::ElementsByName(std::string_view name) const {
    std::vector<pugi::xml_node> found;
    CollectNamed(impl_->doc, name, found);
    std::vector<Node> out;
    out.reserve(found.size());
    for (const pugi::xml_node& n : found) {
        out.push_back(Node(n.internal_object()));
    }
    return out;
}

} // namespace Engine::Xml
