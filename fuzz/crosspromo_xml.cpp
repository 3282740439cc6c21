// The cross-promotion list as the game reads it: the document, the entries on "LOAD/Icon/Bottom"
// and their two links.
#include "engine/data/Xml.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::XmlDocument doc;
    if (!doc.LoadString(fuzz::Text(data, size))) return 0;
    for (const auto& entry : doc.Select("LOAD/Icon/Bottom")) {
        const std::string picture = entry.Attribute("Imagelink");
        const std::string store = entry.Attribute("ImageClicklink");
        (void)picture;
        (void)store;
        (void)entry.Text();
    }
    for (const auto& icon : doc.Root().Children("Icon")) (void)icon.Children();
    return 0;
}
