/*
 * Shows queued toast messages one at a time on a pill built from a prefab. Show queues a message,
 * promotes it if nothing is current, and makes sure the host object exists. A ToastView on that
 * host then calls Tick on each Update, which counts the time down, moves to the next message and
 * redraws. The state lives in a shared Impl that the view holds only weakly.
 */
#include "engine/platform/ToastDesktop.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Pill padding around the text and its widest size, in reference pixels.
constexpr float kPadX = 80, kPadY = 44, kMaxWidth = 900;
} // namespace

// An item leaves the queue when it becomes current, and left is then set to its full duration.
struct ToastDesktop::Impl {
    struct Item {
        std::string message;
        double seconds;
    };
    std::deque<Item> queue;
    std::optional<Item> current;
    double left = 0;
    Ref<GameObject> host;

    void Tick(double dt);
    bool EnsureHost(const std::weak_ptr<Impl>& self);
    void Draw();
    // Null when there is no host or the path is not found; callers must check.
    GameObject* Part(const char* path) const {
        GameObject* h = host.get();
        if (!h) return nullptr;
        Transform* t = h->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // Opaque until the last kFadeSeconds: with 2.0 s left the ratio 5 clamps to 1, with 0.2 s left
    // it is 0.5.
    float Alpha() const {
        if (!current) return 0;
        return static_cast<float>(std::clamp(left / kFadeSeconds, 0.0, 1.0));
    }
};

namespace {
class ToastView : public Component {
public:
    explicit ToastView(std::weak_ptr<ToastDesktop::Impl> t) : toast_(std::move(t)) {}
    void Update() override {
        // The lock fails once the ToastDesktop is gone, so a view that outlives it does nothing.
        if (auto t = toast_.lock()) t->Tick(Time::unscaledDeltaTime());
    }

private:
    std::weak_ptr<ToastDesktop::Impl> toast_;
};
} // namespace

double ToastDesktop::SecondsFor(const std::string& duration) {
    return duration == "LENGTH_LONG" ? kLongSeconds : kShortSeconds;
}

ToastDesktop::ToastDesktop() : impl_(std::make_shared<Impl>()) {}

ToastDesktop::~ToastDesktop() {
    if (GameObject* h = impl_->host.get()) engine::Destroy(h);
}

bool ToastDesktop::Impl::EnsureHost(const std::weak_ptr<Impl>& self) {
    // A failed load leaves host unset, so the next Show tries again.
    if (host) return true;
    auto prefab = Prefab::Load(kPrefab);
    if (!prefab) {
        spdlog::error("toast: {} is missing; toasts go to the log only", kPrefab);
        return false;
    }
    GameObject* g = Instantiate(*prefab);
    if (!g) return false;
    g->SetName("Toasts");
    DontDestroyOnLoad(g);
    g->AddComponent<ToastView>(self);
    host = g;
    // Needs host to be set, since Draw finds the pill through it.
    Draw();
    return true;
}

void ToastDesktop::Show(const std::string& message, const std::string& duration) {
    spdlog::info("toast ({}): {}", duration == "LENGTH_LONG" ? "long" : "short", message);
    impl_->queue.push_back({message, SecondsFor(duration)});
    if (!impl_->current) {
        impl_->current = impl_->queue.front();
        impl_->queue.pop_front();
        impl_->left = impl_->current->seconds;
    }
    impl_->EnsureHost(impl_);
    impl_->Draw();
}

void ToastDesktop::Impl::Tick(double dt) {
    if (current) {
        left -= dt;
        // The small tolerance absorbs rounding from repeated subtraction, which could otherwise
        // keep a finished toast for one more frame.
        if (left <= 1e-9) {
            current.reset();
            if (!queue.empty()) {
                current = queue.front();
                queue.pop_front();
                // Time overshot by the previous toast is not carried over; the next one gets its
                // full duration.
                left = current->seconds;
            }
        }
    }
    Draw();
}

void ToastDesktop::Impl::Draw() {
    GameObject* pill = Part("Pill");
    if (!pill) return;
    pill->SetActive(current.has_value());
    if (!current) return;
    GameObject* msg = Part("Pill/Message");
    auto* text = msg ? msg->GetComponent<Text>() : nullptr;
    auto* rt = pill->GetComponent<RectTransform>();
    if (text && rt) {
        // Measuring happens only when the message changes; other frames just update the alpha.
        if (text->text() != current->message) {
            text->SetText(current->message);
            // Fit the pill to the text: lay out at the widest size, then shrink to the longest line.
            rt->SetSizeDelta({kMaxWidth, rt->sizeDelta().y});
            Vector2 pref = text->PreferredSize();
            // A preferred width of 300 gives a pill 380 wide; 850 would give 930 and is capped at
            // 900. The height has no cap.
            rt->SetSizeDelta({std::min(kMaxWidth, pref.x + kPadX), pref.y + kPadY});
        }
    }
    float a = Alpha();
    if (auto* img = pill->GetComponent<Image>()) img->SetDrawAlpha(a);
    if (text) text->SetDrawAlpha(a);
}

std::optional<ToastDesktop::Visible> ToastDesktop::Current() const {
    if (!impl_->current) return std::nullopt;
    return Visible{impl_->current->message, impl_->left, impl_->Alpha()};
}

// Counts waiting toasts only, not the one showing.
int ToastDesktop::Queued() const { return static_cast<int>(impl_->queue.size()); }

} // namespace engine
