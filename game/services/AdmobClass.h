// The object that starts the ads SDK once per run and triggers the first loads. The first one
// made is kept across scene loads; later copies (a new visit to the home scene) remove themselves.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Carrom {

class AdmobClass : public engine::Component {
public:
    static AdmobClass* Instance() { return instance.get(); }
    static inline bool _isInitialized = false;
    /// Scene value: use the network's test units and load nothing at start. The setting
    /// "ads.useTestUnits" turns it on too (desktop runs by hand, tests).
    bool isTestAd = false;

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void Start() override;
    /// The SDK's diagnostic overlay; no code calls it (a debug button may).
    void OpenAdInspector();

    static void Reset();

private:
    static inline engine::Ref<AdmobClass> instance;
};

} // namespace Carrom
