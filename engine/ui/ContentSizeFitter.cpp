/*
 * Holds the fit mode of each axis and marks the layout dirty when the settings are read or the
 * component is switched on or off; the sizing itself is not done here.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/ui/UILayout.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ContentSizeFitter);

namespace {
ContentSizeFitter::Fit ReadFit(PropertyReader& r, std::string_view name, ContentSizeFitter::Fit def) {
    // The current mode is the default, so a missing field changes nothing, and an unknown word is
    // reported and also keeps it.
    std::string v = r.String(name, def == ContentSizeFitter::Fit::PreferredSize ? "preferred" : "unconstrained");
    if (v == "preferred" || v == "preferredSize") return ContentSizeFitter::Fit::PreferredSize;
    if (v == "unconstrained") return ContentSizeFitter::Fit::Unconstrained;
    r.Error(name, "expected \"unconstrained\" or \"preferred\"");
    return def;
}
} // namespace

void ContentSizeFitter::Read(PropertyReader& r) {
    horizontalFit = ReadFit(r, "horizontalFit", horizontalFit);
    verticalFit = ReadFit(r, "verticalFit", verticalFit);
    UILayout::MarkDirty();
}

void ContentSizeFitter::OnEnable() { UILayout::MarkDirty(); }
void ContentSizeFitter::OnDisable() { UILayout::MarkDirty(); }

} // namespace engine
