/*
 * Checks the reported version, identifier and debug flag, then which URLs OpenURL accepts, by
 * reading them back from its record-only list.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

using engine::Application;

TEST(Application, BuildFacts) {
    EXPECT_EQ(Application::Version(), CARROM_VERSION);
    EXPECT_FALSE(Application::Identifier().empty());
    EXPECT_EQ(Application::Identifier().find(' '), std::string::npos);
#ifdef CARROM_DEBUG_BUILD
    EXPECT_TRUE(Application::IsDebugBuild());
#else
    EXPECT_FALSE(Application::IsDebugBuild());
#endif
}

TEST(Application, OpenURLRecordsAllowedSchemesAndRefusesOthers) {
    Application::SetRecordOnly(true);
    Application::ClearOpenedUrls();
    const std::string allowed[] = {
        "https://example.com/privacy",
        "HTTP://example.com",
        "mailto:support@example.com?subject=Feedback for App&body=Hello",
        "market://details?id=" + Application::Identifier(),
    };
    for (const auto& url : allowed) Application::OpenURL(url);
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "no scheme", ""})
        Application::OpenURL(url);
    // Comparing whole vectors checks order and count too, so a refused URL that slipped in would
    // fail here. The capital "HTTP" entry must pass, so the scheme is matched without regard to
    // case.
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>(std::begin(allowed), std::end(allowed)));
    Application::ClearOpenedUrls();
    EXPECT_TRUE(Application::OpenedUrls().empty());
}
