// Short messages over the game, with the phone's two durations.
#pragma once
#include <string>

namespace Carrom {

class Toast {
public:
    static void ShowToast(const std::string& message, const std::string& duration = "LENGTH_SHORT");
};

} // namespace Carrom
