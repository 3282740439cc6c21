// The hook for the iOS tracking-authorisation prompt. This platform has no prompt and never
// reports a tracking outcome; nothing here starts SetADConsent.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Carrom {

class IOSATTManager : public engine::Component {
public:
    static IOSATTManager* Instance() { return instance.get(); }

    void Start() override;
    void RequestAdConsent() {}
    /// Waits 0.1 s; without a popup the tracking counts as allowed, with one it waits a second more.
    engine::Routine SetADConsent(bool isPopUp);

private:
    static inline engine::Ref<IOSATTManager> instance;
};

} // namespace Carrom
