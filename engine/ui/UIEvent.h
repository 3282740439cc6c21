// A widget event (a button's click, a slider's value change): listeners added in code, each with
// an id for removal, plus the calls bound in data, which run after them.
#pragma once
#include "engine/ui/Actions.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    /// Removes the listeners added in code; data-bound calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        // Copy: a listener may add or remove listeners (or destroy the widget).
        auto copy = listeners_;
        auto calls = persistent;
        for (auto& e : copy) e.fn(args...);
        ActionArg value = ToArg(args...);
        for (auto& c : calls) Actions::Call(c, value);
    }

    std::vector<PersistentCall> persistent;

private:
    static ActionArg ToArg() { return {}; }
    static ActionArg ToArg(float v) { return v; }
    static ActionArg ToArg(bool v) { return v; }
    static ActionArg ToArg(int v) { return v; }
    static ActionArg ToArg(const std::string& v) { return v; }
    template <class T>
    static ActionArg ToArg(const T&) { return {}; }

    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

} // namespace engine::ui
