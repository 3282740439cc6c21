/*
 * Wraps pugixml so that both loaders end in the same two exits: Refuse for oversized input, Finish
 * for a parse result. Each load replaces the shared document, and loaded_ then decides whether
 * Select and Root look at it at all. Elements carry a share of the document they came from, so
 * they stay valid after the next load.
 */
#include "engine/data/Xml.h"

#include <spdlog/spdlog.h>

namespace engine {

std::string XmlElement::Attribute(std::string_view name, std::string_view def) const {
    // pugixml wants a null-terminated name, which a string_view does not promise, hence the copy.
    // An attribute that is present but empty yields "", not def.
    pugi::xml_attribute attr = node_.attribute(std::string(name).c_str());
    return attr ? std::string(attr.value()) : std::string(def);
}

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
    std::vector<XmlElement> out;
    for (pugi::xml_node child : node_.children()) {
        if (child.type() != pugi::node_element) continue;
        if (name.empty() || name == child.name()) out.emplace_back(doc_, child);
    }
    return out;
}

bool XmlDocument::Finish(const pugi::xml_parse_result& result, const std::string& what, std::string* err) {
    loaded_ = static_cast<bool>(result);
    if (loaded_) return true;
    std::string message = what + ": " + result.description() + " at offset " + std::to_string(result.offset);
    spdlog::error("XML {}", message);
    if (err) *err = message;
    // pugixml keeps the part of the tree parsed before the error; dropping it leaves the document
    // empty.
    doc_->reset();
    return false;
}

bool XmlDocument::Refuse(const std::string& what, std::string* err) {
    loaded_ = false;
    std::string message = what + ": larger than " + std::to_string(kMaxBytes) + " bytes; not read";
    spdlog::error("XML {}", message);
    if (err) *err = message;
    return false;
}

bool XmlDocument::LoadFile(const std::filesystem::path& path, std::string* err) {
    // A fresh document each load: elements handed out earlier keep the old one.
    doc_ = std::make_shared<pugi::xml_document>();
    std::error_code ec;
    // When the size cannot be read, for example for a missing file, loading goes on and load_file
    // reports the failure.
    if (auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxBytes) return Refuse(path.string(), err);
    return Finish(doc_->load_file(path.c_str()), path.string(), err);
}

bool XmlDocument::LoadString(std::string_view text, std::string* err) {
    doc_ = std::make_shared<pugi::xml_document>();
    if (text.size() > kMaxBytes) return Refuse("text", err);
    return Finish(doc_->load_buffer(text.data(), text.size()), "text", err);
}

std::vector<XmlElement> XmlDocument::Select(std::string_view path) const {
    std::vector<XmlElement> out;
    if (!loaded_) return out;
    std::string query(path);
    try {
        pugi::xpath_node_set nodes = doc_->select_nodes(query.c_str());
        nodes.sort(); // document order
        // XPath can also select attributes and text; those are dropped here.
        for (const pugi::xpath_node& n : nodes)
            if (n.node() && n.node().type() == pugi::node_element) out.emplace_back(doc_, n.node());
    } catch (const pugi::xpath_exception& e) {
        spdlog::error("XML: bad path '{}': {}", query, e.what());
    }
    return out;
}

XmlElement XmlDocument::Root() const {
    if (!loaded_) return {};
    return XmlElement(doc_, doc_->document_element());
}

} // namespace engine
