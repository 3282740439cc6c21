// Read-only XML documents (pugixml): load a file or a text, select elements by path, read attributes.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace engine {

/// One element of a loaded document. Keeps its document alive, so it may outlive the XmlDocument
/// it came from.
class XmlElement {
public:
    XmlElement() = default;
    XmlElement(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node node)
        : doc_(std::move(doc)), node_(node) {}

    explicit operator bool() const { return static_cast<bool>(node_); }
    std::string Name() const { return node_.name(); }
    /// The attribute's value, or def when the element has no such attribute.
    std::string Attribute(std::string_view name, std::string_view def = "") const;
    /// Child elements with that name, in document order; every child element when name is empty.
    std::vector<XmlElement> Children(std::string_view name = "") const;
    /// The text content directly inside the element (first text or CDATA child).
    std::string Text() const { return node_.text().get(); }

private:
    std::shared_ptr<const pugi::xml_document> doc_;
    pugi::xml_node node_;
};

class XmlDocument {
public:
    /// A document larger than this is refused unread: a list of a few apps is a few kilobytes,
    /// and a parsed document takes several times its text in memory.
    static constexpr size_t kMaxBytes = 4u << 20;

    /// On failure the document is empty and err (when given) says why, with the offset.
    bool LoadFile(const std::filesystem::path& path, std::string* err = nullptr);
    bool LoadString(std::string_view text, std::string* err = nullptr);
    bool loaded() const { return loaded_; }
    /// Elements on a path such as "LOAD/Icon/Bottom", relative to the document, in document order.
    /// Any XPath expression works; one that is malformed or selects no element gives an empty list.
    std::vector<XmlElement> Select(std::string_view path) const;
    /// The document element, or an empty element when nothing is loaded.
    XmlElement Root() const;

private:
    bool Finish(const pugi::xml_parse_result& result, const std::string& what, std::string* err);
    bool Refuse(const std::string& what, std::string* err);
    std::shared_ptr<pugi::xml_document> doc_ = std::make_shared<pugi::xml_document>();
    bool loaded_ = false;
};

} // namespace engine
