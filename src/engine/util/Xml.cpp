/*
 * Wraps pugixml so that its types stay out of the header: a Node carries a raw node pointer, which
 * NodeOf turns back into a pugixml handle for each query. Document owns the tree behind those
 * pointers, so destroying it or loading again leaves earlier Nodes dangling. Text and name
 * searches share one iterative walk that hands over nodes in document order.
 */
#include "engine/util/Xml.h"

#include <pugixml.hpp>

namespace Engine::Xml {

namespace {
pugi::xml_node NodeOf(void* p) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p));
}

// Walks the elements below root in document order without recursion (a downloaded sheet can be
// nested far deeper than the stack allows): down to the first child, else on to the next sibling,
// else back up to the nearest ancestor below root that has one.
template <class Visit> void WalkBelow(const pugi::xml_node& root, Visit&& visit) {
    pugi::xml_node node = root.first_child();
    while (node) {
        visit(node);
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Stopping at root keeps the walk from running on into root's own siblings.
        while (node && node != root && !node.next_sibling()) {
            node = node.parent();
        }
        if (!node || node == root) {
            return;
        }
        node = node.next_sibling();
    }
}

void CollectText(const pugi::xml_node& node, std::string& out) {
    WalkBelow(node, [&](const pugi::xml_node& n) {
        // Pieces from every depth are joined with no separator, so words in neighbouring elements
        // can run together.
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            out += n.value();
        }
    });
}

void CollectNamed(const pugi::xml_node& node, std::string_view name, std::vector<pugi::xml_node>& out) {
    WalkBelow(node, [&](const pugi::xml_node& n) {
        if (n.type() == pugi::node_element && name == n.name()) {
            out.push_back(n);
        }
    });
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
    for (pugi::xml_attribute a = NodeOf(node_).first_attribute(); a; a = a.next_attribute()) {
        // An attribute that is present but empty gives an empty string, not none; of two with the
        // same name the first wins.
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
        // Text between the elements is a child node too and is skipped here.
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
// Defined here because unique_ptr can only destroy Impl where its type is complete.
Document::~Document() = default;

bool Document::Load(std::string_view text, std::string* error) {
    // load_buffer parses a copy of its own, so text may go away after the call.
    pugi::xml_parse_result result =
        impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        if (error) {
            *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        }
        // After an error pugixml keeps what it had parsed up to there; the reset drops it.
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
    // The document itself is the root of this walk, so the document element is among the
    // candidates.
    CollectNamed(impl_->doc, name, found);
    std::vector<Node> out;
    out.reserve(found.size());
    for (const pugi::xml_node& n : found) {
        out.push_back(Node(n.internal_object()));
    }
    return out;
}

} // namespace Engine::Xml
