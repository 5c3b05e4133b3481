// The XML document reader (pugixml behind a plain interface). Entities and character references
// are decoded once, as an XML reader does; anything further is the caller's business.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Xml {

class Document;

// One element of a loaded document. A handle: valid while its document lives; a default handle
// is empty and answers empty values.
class Node {
public:
    Node() = default;
    explicit operator bool() const { return node_ != nullptr; }

    std::string Name() const;
    // The concatenated text of every text and CDATA node below the element, in document order.
    std::string InnerText() const;
    // The value of the attribute of that name, or none.
    std::optional<std::string> Attribute(std::string_view name) const;
    // The first attribute's value, or none when the element has no attribute.
    std::optional<std::string> FirstAttributeValue() const;
    // Child elements in document order.
    std::vector<Node> Children() const;

private:
    friend class Document;
    explicit Node(void* node) : node_(node) {}
    void* node_ = nullptr;
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Reads a whole document from text; false (with the reason in *error when given) when the
    // text is not well-formed XML. A failed load leaves the document empty.
    bool Load(std::string_view text, std::string* error = nullptr);

    // The document element, or an empty handle.
    Node Root() const;
    // Every element with that name anywhere in the document, in document order.
    std::vector<Node> ElementsByName(std::string_view name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Engine::Xml
