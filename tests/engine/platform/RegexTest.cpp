#include "engine/platform/Regex.h"

#include <gtest/gtest.h>

using engine::Regex;

TEST(Regex, ReplacesEveryMatch) {
    struct Case {
        const char* input;
        const char* pattern;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"abc", "x", "y", "abc"},
        {"2024-05", "(\\d+)-(\\d+)", "$2/$1", "05/2024"},
        // Lazy match up to the first "}}", and the end anchor: the level store's splice.
        {R"({"Level1":{"O":{"a":1}},"Level2":{"O":{"a":2}}})", R"("Level1.*?}})", R"("Level1":{"O":{"a":9}})",
         R"({"Level1":{"O":{"a":9}},"Level2":{"O":{"a":2}}})"},
        {R"({"Level10":{"a":1}},"Level1":{"b":2}}})", R"("Level1".*?}})", R"("Level1":{"c":3}})",
         R"({"Level10":{"a":1}},"Level1":{"c":3}}})"},
        {"x}}}}", "}}}}$", "}}}", "x}}}"},
        {"}}}}x", "}}}}$", "}}}", "}}}}x"},
        {"line1\nline2}}", "line1.*?}}", "X", "line1\nline2}}"}, // '.' stops at a line break
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Regex::Replace(c.input, c.pattern, c.replacement), c.expected);
    }
}

TEST(Regex, BadPatternReturnsTheInput) {
    EXPECT_EQ(Regex::Replace("keep (me)", "(unclosed", "x"), "keep (me)");
    EXPECT_EQ(Regex::Replace("keep", "[z-a]", "x"), "keep");
}

TEST(Regex, LongInputsNeverOverflowTheStack) {
    // One lazy match across nearly the whole limit: a single member of a large editor store.
    std::string store = "{\"Level1\":{" + std::string(Regex::kMaxInput - 40, 'a') + "}},\"Level2\":{}}}";
    EXPECT_EQ(Regex::Replace(store, "\"Level1.*?}}", "\"Level1\":{}}"), "{\"Level1\":{}},\"Level2\":{}}}");

    std::string tooLong(Regex::kMaxInput + 1, 'a');
    EXPECT_EQ(Regex::Replace(tooLong, "a", "b"), tooLong);
}
