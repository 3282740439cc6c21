// Short messages over the game with the phone's two durations.
#pragma once
#include <string>

namespace Carrom {

class Toast {
public:
    /// `duration` is "LENGTH_SHORT" or "LENGTH_LONG"; any other text shows a short toast.
    static void ShowToast(const std::string& msg, const std::string& duration = "LENGTH_SHORT");
};

} // namespace Carrom
