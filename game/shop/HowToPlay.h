// The "How to play" guide opened from the home settings panel: a full-screen panel with a paged
// view of short pages; it opens on the first page and closes with its close button or the back key.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Carrom {

class TabbedScroll;

class HowToPlay : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<TabbedScroll> pages;

    void Read(engine::PropertyReader& r) override;
    void Update() override;

    void Open();
    void Close();
    bool isOpen() const;
};

} // namespace Carrom
