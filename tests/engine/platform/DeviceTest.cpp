/*
 * Derives reachability from lists of network interfaces and checks that a configured value takes
 * precedence over it. The table passes hand-made interfaces to ReachabilityOf, so its results do
 * not depend on the machine, while the later tests read the real interfaces and compare. The
 * override is static state, so the last test finishes on "auto" to hand detection back.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

using engine::Device;
using engine::NetworkInterface;
using engine::Reachability;

TEST(Device, ReachabilityFromInterfaces) {
    // The flags after the name are up, loopback and has-address: wifiDown differs from wifi in the
    // first alone, wifiNoAddress in the third alone.
    const NetworkInterface lo{"lo", true, true, true};
    const NetworkInterface wifi{"wlan0", true, false, true};
    const NetworkInterface wifiDown{"wlan0", false, false, true};
    const NetworkInterface wifiNoAddress{"wlan0", true, false, false};
    const NetworkInterface modem{"rmnet_data0", true, false, true};
    const NetworkInterface mtkModem{"ccmni1", true, false, true};
    const NetworkInterface laptopModem{"wwan0", true, false, true};
    const NetworkInterface modemDown{"rmnet0", false, false, true};
    struct Case {
        std::vector<NetworkInterface> interfaces;
        Reachability expected;
    };
    // An interface counts when it is up, has an address and is not loopback. With both kinds
    // present the local network wins, whatever the carrier offers.
    const Case cases[] = {
        {{}, Reachability::NotReachable},
        {{lo}, Reachability::NotReachable},
        {{lo, wifiDown, wifiNoAddress, modemDown}, Reachability::NotReachable},
        {{lo, wifi}, Reachability::ReachableViaLocalAreaNetwork},
        {{modem}, Reachability::ReachableViaCarrierDataNetwork},
        {{mtkModem}, Reachability::ReachableViaCarrierDataNetwork},
        {{laptopModem, lo}, Reachability::ReachableViaCarrierDataNetwork},
        {{modem, wifi}, Reachability::ReachableViaLocalAreaNetwork}, // wifi wins, as on a phone
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Device::ReachabilityOf(cases[i].interfaces), cases[i].expected);
    }
}

TEST(Device, ThisMachineHasALoopbackInterface) {
    auto interfaces = Device::Interfaces();
    bool loopback = false;
    for (const auto& i : interfaces) loopback = loopback || (i.loopback && i.up && i.hasAddress);
    EXPECT_TRUE(loopback);
    EXPECT_EQ(Device::InternetReachability(), Device::ReachabilityOf(interfaces));
}

TEST(Device, ConfigurationOverridesTheInterfaces) {
    const std::pair<const char*, Reachability> values[] = {
        {"none", Reachability::NotReachable},
        {"carrier", Reachability::ReachableViaCarrierDataNetwork},
        {"local", Reachability::ReachableViaLocalAreaNetwork},
    };
    for (auto [text, expected] : values) {
        EXPECT_TRUE(Device::SetReachabilityFromConfig(text));
        EXPECT_EQ(Device::InternetReachability(), expected) << text;
    }
    // A forced value goes in first so that the unknown text has something to undo: the call
    // returns false and still drops the override.
    Device::SetReachabilityOverride(Reachability::NotReachable);
    EXPECT_FALSE(Device::SetReachabilityFromConfig("wifi")); // unknown: back to auto
    EXPECT_EQ(Device::InternetReachability(), Device::ReachabilityOf(Device::Interfaces()));
    Device::SetReachabilityOverride(Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(Device::SetReachabilityFromConfig("auto"));
    EXPECT_EQ(Device::InternetReachability(), Device::ReachabilityOf(Device::Interfaces()));
}
