/*
 * Answers whether a network is there, and how large the screen is, from values kept in this file
 * and from the system's interface list. InternetReachability returns the override if one is set;
 * otherwise Interfaces collects the list anew and ReachabilityOf judges it, so nothing is cached
 * between calls. The screen size is whatever SetScreenSize stored last.
 */
#include "engine/platform/Device.h"

#include <spdlog/spdlog.h>

#include <map>

#if defined(__linux__) || defined(__ANDROID__)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#define CARROM_HAVE_GETIFADDRS 1
#endif

namespace engine {

namespace {

// Empty means "auto": judge from the interfaces.
std::optional<Reachability>& Override() {
    static std::optional<Reachability> value;
    return value;
}

// The default window size, until the app reports the real one.
int screenWidth = 540;
int screenHeight = 960;

// rfind from position 0 can match only at the start: "rmnet_data0" is a carrier name, "xwwan0" is
// not.
bool IsCarrierName(const std::string& name) {
    for (const char* prefix : {"rmnet", "ccmni", "wwan"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

} // namespace

Reachability Device::InternetReachability() {
    if (Override()) return *Override();
    return ReachabilityOf(Interfaces());
}

void Device::SetReachabilityOverride(std::optional<Reachability> value) { Override() = value; }

bool Device::SetReachabilityFromConfig(std::string_view value) {
    if (value == "auto") {
        Override().reset();
    } else if (value == "none") {
        Override() = Reachability::NotReachable;
    } else if (value == "carrier") {
        Override() = Reachability::ReachableViaCarrierDataNetwork;
    } else if (value == "local") {
        Override() = Reachability::ReachableViaLocalAreaNetwork;
    } else {
        // An unknown value also clears an override set earlier; the false result lets the caller
        // tell it from a real "auto".
        spdlog::warn("network.reachability: unknown value '{}', using auto", value);
        Override().reset();
        return false;
    }
    return true;
}

Reachability Device::ReachabilityOf(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (const NetworkInterface& i : interfaces) {
        // An interface that is down, loopback or without an address counts for nothing.
        if (!i.up || i.loopback || !i.hasAddress) continue;
        // The first usable non-carrier interface settles the answer, while a carrier one is only
        // remembered. So rmnet0 and wlan0 both up give a local network in either order.
        if (IsCarrierName(i.name))
            carrier = true;
        else
            return Reachability::ReachableViaLocalAreaNetwork;
    }
    return carrier ? Reachability::ReachableViaCarrierDataNetwork : Reachability::NotReachable;
}

// On failure the list is empty, which ReachabilityOf reads as not reachable.
std::vector<NetworkInterface> Device::Interfaces() {
    std::vector<NetworkInterface> out;
#ifdef CARROM_HAVE_GETIFADDRS
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        spdlog::warn("Device: cannot list network interfaces");
        return out;
    }
    // getifaddrs gives one entry per address; merge them by interface name.
    std::map<std::string, NetworkInterface> byName;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // The first entry of a name creates a blank record; later ones add to it. wlan0 with a
        // link-layer entry and an IPv4 entry ends as one interface with hasAddress true.
        NetworkInterface& i = byName[a->ifa_name];
        i.name = a->ifa_name;
        i.up = i.up || (a->ifa_flags & IFF_UP);
        i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK);
        // ifa_addr may be null, and other address families do not count.
        if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6))
            i.hasAddress = true;
    }
    // The names were copied into strings, so the list can go now.
    freeifaddrs(list);
    for (auto& [name, i] : byName) out.push_back(i);
#endif
    return out;
}

void Device::SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

int Device::ScreenWidth() { return screenWidth; }

int Device::ScreenHeight() { return screenHeight; }

} // namespace engine
