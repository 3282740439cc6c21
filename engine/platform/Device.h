// What the game asks of the device: internet reachability and the screen size.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// One network interface as the reachability check sees it.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false; // an IPv4 or IPv6 address is assigned
};

class Device {
public:
    /// The override when one is set, otherwise judged from the interfaces (ReachabilityOf).
    /// Like the phone's own flag, it says a network is there, not that a server answers.
    static Reachability InternetReachability();
    static void SetReachabilityOverride(std::optional<Reachability> value);
    /// Applies the configuration value "auto" | "none" | "carrier" | "local". Anything else is
    /// logged and leaves "auto".
    static bool SetReachabilityFromConfig(std::string_view value);

    /// An up, non-loopback interface with an address means a local network; cellular modem
    /// names (rmnet*, ccmni*, wwan*) mean a carrier network; a local network wins when both are up.
    static Reachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces);
    /// The device's interfaces (empty where the platform cannot list them).
    static std::vector<NetworkInterface> Interfaces();

    /// Size of the game's screen (window) in pixels; the app updates it when the window changes.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();
};

} // namespace engine
