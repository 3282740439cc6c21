// One app of the cross-promotion list: its picture and its store link.
#pragma once
#include <cstdint>
#include <string>

namespace TavroPlugin::MoreApps {

struct XmlContent {
    int32_t priority = 0;
    float scale = 0;
    std::string align;
    std::string buttonDownloadLink;  // "Imagelink"
    std::string buttonClickLink;     // "ImageClicklink"
    /// The cache file name of the picture (see PictureFiles).
    std::string fileName;
    std::string ToString() const;
};

struct XmlContentBottom {
    std::string buttonDownloadLink;
    std::string buttonClickLink;
    std::string fileName;
    std::string ToString() const { return "button = " + buttonDownloadLink + " click = " + buttonClickLink; }
};

}  // namespace TavroPlugin::MoreApps
