/*
 * Checks the JSON layer in four parts: writing, parsing, finding members and reading typed values.
 * Writer tests compare exact text, because number format, escapes and member order all matter
 * there. Parser tests expect a document or an error text that says what went wrong, while
 * salvaging gives an object even from broken input. Lookups return a pointer that may be null, and
 * the Read functions take such a pointer and answer with a default, so the two can be chained
 * without a check in between.
 */
#include "engine/data/Json.h"

#include <clocale>
#include <cstdio>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct NumberCase {
    double value;
    const char* text;
};

// The format is that of printf's %.15G: trailing zeros go, and the exponent form starts below
// 0.0001 or when the whole part needs more than 15 digits. So 123456789012345 stays plain while
// 1e15, with 16 digits, becomes 1E+15.
TEST(JsonWriter, NumbersUseFifteenSignificantDigits) {
    // The casts from float matter: 1.1f widened to double is no longer 1.1, and the 15 digits show
    // it as 1.10000002384186.
    const NumberCase cases[] = {
        {static_cast<double>(1.1f), "1.10000002384186"},
        {static_cast<double>(-9.1f), "-9.10000038146973"},
        {static_cast<double>(3.5f), "3.5"},
        {45.0, "45"},
        {0.5, "0.5"},
        {-0.0, "-0"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {static_cast<double>(1e-5f), "9.99999974737875E-06"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1234567890123456789.0, "1.23456789012346E+18"},
        {static_cast<double>(std::numeric_limits<float>::max()), "3.40282346638529E+38"},
        {1.0 / 3.0, "0.333333333333333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteCompact(Json(c.value)), c.text) << "value " << c.value;
    }
}

TEST(JsonWriter, NumbersMatchPrintfForRandomFloats) {
    // snprintf takes its decimal point from the locale, so the expected text is only right with
    // the "C" locale set.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    // A fixed seed gives the same floats on each run of a given library, so a failure can be
    // repeated.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> small(-20.f, 20.f);
    std::uniform_int_distribution<int> exponent(-12, 30);
    for (int i = 0; i < 2000; ++i) {
        // In C++ the remainder keeps the sign of the left side, so the powers run from -7 to 7:
        // -12 gives -4 and 30 gives 6.
        float f = small(rng) * std::pow(10.f, static_cast<float>(exponent(rng) % 8));
        if (i % 3 == 0) f = std::round(f * 100.f) / 100.f; // editor-like values
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15G", static_cast<double>(f));
        ASSERT_EQ(WriteCompact(NumberFromFloat(f)), expected) << "float " << f;
    }
}

TEST(JsonWriter, IntegersNonFiniteAndLiterals) {
    // The two 64-bit limits must stay integers, since a double would lose their last digits. NaN
    // and infinity have no JSON form and are written as null.
    Json j = Json::array({0, -3, std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::uint64_t>::max(), true, false, nullptr,
                          std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()});
    EXPECT_EQ(WriteCompact(j),
              "[0,-3,-9223372036854775808,18446744073709551615,true,false,null,null,null]");
}

TEST(JsonWriter, StringEscapes) {
    Json j = std::string("q\"b\\s/\n\r\t\b\f\x01\x1f\x7f caf\xc3\xa9");
    EXPECT_EQ(WriteCompact(j), "\"q\\\"b\\\\s/\\n\\r\\t\\b\\f\\u0001\\u001f\x7f caf\xc3\xa9\"");
    // Bytes that are not UTF-8 (a lone continuation, a cut-off sequence, an encoded surrogate)
    // become U+FFFD so the text stays readable JSON; valid 2-, 3- and 4-byte sequences pass.
    Json bad = std::string("a\x80" "b\xe2\x82 \xed\xa0\x80 \xe2\x82\xac\xf0\x9f\x8e\xaf");
    // Each bad byte is replaced by itself: the lone 80 gives one U+FFFD, the cut-off E2 82 two,
    // and the surrogate ED A0 80 three.
    EXPECT_EQ(WriteCompact(bad), "\"a\\ufffdb\\ufffd\\ufffd \\ufffd\\ufffd\\ufffd \xe2\x82\xac\xf0\x9f\x8e\xaf\"");
    // What the writer made of the bad bytes must parse again. A null error pointer is allowed.
    EXPECT_TRUE(ParseObject("{\"s\":" + WriteCompact(bad) + "}", nullptr));
    Json keyed = Json::object({{"a\"b", 1}});
    EXPECT_EQ(WriteCompact(keyed), "{\"a\\\"b\":1}");
}

TEST(JsonWriter, LevelTableKeepsOrderAndNesting) {
    // Builds one table entry; members are written in the order in which they are first assigned
    // here.
    auto entry = [](const char* name, float x, float y, float z, float rot) {
        Json e = Json::object();
        e["Name"] = name;
        e["pos"] = Json::array({NumberFromFloat(x), NumberFromFloat(y), NumberFromFloat(z)});
        e["scale"] = Json::array({NumberFromFloat(1), NumberFromFloat(1), NumberFromFloat(1)});
        e["rot"] = NumberFromFloat(rot);
        return e;
    };
    Json level = Json::object();
    level["Object0"] = entry("Common", 0, 0, -9.1f, 0);
    level["Object1"] = entry("Striker", 0, -5, -9.1f, 0);
    level["Object2"] = entry("Target", 1.1f, 3.5f, 0, 45);
    Json table = Json::object();
    table["Level2"] = level; // not sorted: insertion order is the file order
    table["Level1"] = Json::object();
    EXPECT_EQ(WriteCompact(table),
              "{\"Level2\":{"
              "\"Object0\":{\"Name\":\"Common\",\"pos\":[0,0,-9.10000038146973],\"scale\":[1,1,1],\"rot\":0},"
              "\"Object1\":{\"Name\":\"Striker\",\"pos\":[0,-5,-9.10000038146973],\"scale\":[1,1,1],\"rot\":0},"
              "\"Object2\":{\"Name\":\"Target\",\"pos\":[1.10000002384186,3.5,0],\"scale\":[1,1,1],\"rot\":45}},"
              "\"Level1\":{}}");
}

TEST(JsonParse, CompactTextRoundTripsExactly) {
    // Already in the writer's own form, without spaces and with 1E-05, so it must come back
    // unchanged. Level3 before Level1 and "b" before "a" would show any sorting.
    const std::string text =
        R"({"SCORE":{"Level3":{"score":0,"gold":10},"Level1":{"score":3,"gold":10}},)"
        R"("z":[1.5,-2,"x\n",{"b":null,"a":[]}],"e":1E-05,"t":true})";
    std::string error;
    auto doc = ParseObject(text, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(WriteCompact(*doc), text);
}

TEST(JsonParse, RejectsNonObjectsAndSaysWhere) {
    std::string error;
    EXPECT_FALSE(ParseObject("[1,2]", &error));
    // The message names the kind of value that was found in place of an object.
    EXPECT_NE(error.find("array"), std::string::npos) << error;

    // The value is missing after the line break, so the error must count lines and report the
    // second one.
    EXPECT_FALSE(ParseObject("{\"a\":1,\n\"b\":}", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;

    // The string is never closed. The message may give the position but must not quote the input,
    // as values like this one do not belong in a log.
    EXPECT_FALSE(ParseObject(R"({"appKey":"SECRET-VALUE)", &error));
    EXPECT_NE(error.find("column"), std::string::npos) << error;
    EXPECT_EQ(error.find("SECRET"), std::string::npos) << "no excerpt of the text: " << error;

    EXPECT_FALSE(ParseObject("", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ParseObject("{\"a\":1} trailing", nullptr));
    // The parser underneath stops at a NUL byte as if the text ended there.
    EXPECT_FALSE(ParseObject(std::string("{\"a\":1}\0{", 9), &error));
    // The object takes 7 characters, so the NUL is column 8, counted from 1. The length 9 is
    // passed explicitly because a string made from the bare literal would end at that NUL.
    EXPECT_NE(error.find("NUL byte at line 1, column 8"), std::string::npos) << error;
    EXPECT_TRUE(ParseObject(" {} ", nullptr));
}

// Numbers no float can hold read as null, so the field's reader reports it and the rest of the
// text is used; nesting and size are bounded before they cost the stack or the memory.
TEST(JsonParse, OutOfRangeNumbersReadAsNullAndBoundsHold) {
    // A null member means that the bad number sits inside an array, and only the neighbour "b" is
    // checked.
    struct Case {
        const char* text;
        const char* member;
    };
    // 3.5e38 fits a double but lies above the largest float, about 3.4028e38, so it reads as null
    // too. "b" stands before the bad number in one case and after it in others, so both sides must
    // survive.
    const Case nulled[] = {{R"({"a":1e999,"b":2})", "a"},
                           {R"({"b":2,"a":-1e999})", "a"},
                           {R"({"a":[1,-1E+400],"b":2})", nullptr},
                           {R"({"a":3.5e38,"b":2})", "a"},
                           {R"({"a":1e999,"c":-1e999,"d":1e999,"b":2})", "d"}};
    for (const auto& c : nulled) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto doc = ParseObject(c.text, &error);
        ASSERT_TRUE(doc) << error;
        EXPECT_EQ(ReadInt(Member(*doc, "b")), 2);
        if (c.member) {
            EXPECT_TRUE((*doc)[c.member].is_null());
        }
    }
    // 3e38 is still within float range; the default -1 would appear if it had been turned into
    // null. The parsed temporary lives until the end of the full expression, so the pointer into
    // it stays valid for the read.
    EXPECT_EQ(ReadFloat(&(*ParseObject(R"({"a":3e38})"))["a"], -1), 3e38f);

    std::string error;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(ParseJson(deep, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    // The same depth through objects, so that the limit cannot hold for arrays alone.
    const std::string deepObjects = [] {
        std::string s;
        for (int i = 0; i < 100000; ++i) s += "{\"children\":";
        return s + "1" + std::string(100000, '}');
    }();
    EXPECT_FALSE(ParseObject(deepObjects, &error));
    // 128 levels must still be accepted.
    EXPECT_TRUE(ParseJson(std::string(128, '[') + std::string(128, ']'), &error)) << error;

    // Fifty megabytes of unclosed brackets: refused by size, or by depth when a reader allows it.
    const std::string brackets(50u << 20, '[');
    EXPECT_FALSE(ParseJson(brackets, &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_FALSE(ParseJson(brackets, &error, {.maxBytes = 64u << 20}));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

// A key given twice keeps its first place and takes its last value, at any depth, as the
// library's own parser has it: stored tables written by hand may repeat a key.
TEST(JsonParse, RepeatedKeysMatchTheLibrarysParser) {
    // The repeats change the type of the value, sit inside a repeated outer key, or lie in an
    // array element, so a later value must replace the earlier one as a whole.
    for (const char* text : {R"({"a":1,"b":{"x":1,"y":2,"x":{"z":[3]}},"a":[4,{"k":1,"k":2}]})",
                             R"({"Level1":{"pos":[1,2],"rot":0,"pos":[5,6]},"Level1":{"rot":1}})",
                             R"({"a":{},"b":[{},{"c":"d","c":"e","f":null}]})"}) {
        SCOPED_TRACE(text);
        auto doc = ParseObject(text);
        ASSERT_TRUE(doc);
        // Comparing the written text checks the order of the members as well as their values.
        EXPECT_EQ(WriteCompact(*doc), WriteCompact(Json::parse(text)));
    }
    auto doc = ParseObject(R"({"b":{"x":1,"y":2,"x":3}})");
    ASSERT_TRUE(doc);
    // "x" takes the value 3 from its second place in the text but stays ahead of "y".
    EXPECT_EQ(WriteCompact(*doc), R"({"b":{"x":3,"y":2}})");
}

TEST(JsonParse, SalvageKeepsMembersReadInFull) {
    const std::string whole = R"({"Level1":{"pos":[1,2]},"Level2":{"pos":[3,4]},"Level3":{"pos":[5,6]}})";
    struct Case {
        std::string text;
        std::vector<std::string> kept;
    };
    // The first cut ends just before the comma in front of "Level3": Level2 is complete and kept,
    // though the outer brace is missing. The next cut ends inside [3,4], so Level2 is dropped as a
    // whole and no half-read member remains. 5000 open brackets go past the depth limit, and
    // Level1 before them is still kept.
    const Case cases[] = {
        {whole, {"Level1", "Level2", "Level3"}},
        {whole.substr(0, whole.find("Level3") - 2), {"Level1", "Level2"}},
        {whole.substr(0, whole.find("[3,4]") + 3), {"Level1"}},
        {R"({"Level1":1,"Level2":{"a":[1,)" + std::string(5000, '[') + "]}", {"Level1"}},
        {R"({"Level1":1,"Level2":tru})", {"Level1"}},
        {"[1,2,3]", {}},
        {"", {}},
        {"\x00\xff garbage", {}},
        {std::string(R"({"Level1":1,"Level2":2})") + '\0' + "garbage", {"Level1", "Level2"}},
    };
    for (const auto& c : cases) {
        // Shortened because one case holds thousands of brackets.
        SCOPED_TRACE(c.text.substr(0, 80));
        std::string error;
        Json doc = SalvageObject(c.text, &error);
        ASSERT_TRUE(doc.is_object());
        std::vector<std::string> keys;
        for (const auto& [k, v] : doc.items()) keys.push_back(k);
        EXPECT_EQ(keys, c.kept);
        // An error is expected for anything but the whole text, even when all members were saved,
        // as with garbage after a NUL. Callers can thus tell a salvaged document from a sound one.
        EXPECT_EQ(error.empty(), c.text == whole) << error;
    }
}

TEST(JsonAccess, MembersByPosition) {
    auto doc = ParseObject(R"({"b":1,"a":[10,20],"c":"s"})", nullptr);
    ASSERT_TRUE(doc);
    // Positions follow the text and not the alphabet: "b" is 0, "a" is 1 and "c" is 2.
    EXPECT_EQ(MemberCount(*doc), 3u);
    ASSERT_NE(MemberAt(*doc, 0), nullptr);
    EXPECT_EQ(*MemberAt(*doc, 0), 1);
    EXPECT_EQ(*MemberAt(*doc, 2), "s");
    // The first index past the end gives null instead of reading out of range.
    EXPECT_EQ(MemberAt(*doc, 3), nullptr);

    const Json& arr = (*doc)["a"];
    EXPECT_EQ(MemberCount(arr), 2u);
    EXPECT_EQ(*MemberAt(arr, 1), 20);
    EXPECT_EQ(MemberAt(arr, 2), nullptr);

    // A string is neither object nor array, so it counts as having no members.
    EXPECT_EQ(MemberCount((*doc)["c"]), 0u);
    EXPECT_EQ(MemberAt((*doc)["c"], 0), nullptr);
    EXPECT_EQ(Member(*doc, "missing"), nullptr);
    // Looking up a key in an array gives null, so callers need not test the type first.
    EXPECT_EQ(Member(arr, "a"), nullptr);
}

TEST(JsonRead, Vector3Forms) {
    struct Case {
        const char* text;
        Vector3 expected;
    };
    // Missing components are 0 in both forms. A component of the wrong type is 0 by itself, so
    // [1,"2",3] keeps its 1 and 3, while a value that is neither array nor object gives the zero
    // vector.
    const Case cases[] = {
        {R"([1.5,-2,3])", {1.5f, -2, 3}},
        {R"({"x":1,"y":2,"z":-9.1})", {1, 2, -9.1f}},
        {R"({"z":4,"x":1})", {1, 0, 4}},
        {R"([7,8])", {7, 8, 0}},
        {R"([1,"2",3])", {1, 0, 3}},
        {R"("1,2,3")", {}},
        {R"(5)", {}},
        {R"(null)", {}},
    };
    for (const auto& c : cases) {
        Json v = Json::parse(c.text);
        EXPECT_EQ(ReadVector3(&v), c.expected) << c.text;
    }
    EXPECT_EQ(ReadVector3(nullptr), Vector3{});
}

TEST(JsonRead, ScalarsWithDefaults) {
    Json doc = Json::parse(R"({"f":2.75,"i":-7,"big":1e12,"neg":-2.9,"s":"txt","n":null})");
    EXPECT_FLOAT_EQ(ReadFloat(Member(doc, "f")), 2.75f);
    EXPECT_FLOAT_EQ(ReadFloat(Member(doc, "i")), -7.f);
    // A value of the wrong type gives the caller's default; the text is not converted to a number.
    EXPECT_FLOAT_EQ(ReadFloat(Member(doc, "s"), 4.f), 4.f);
    EXPECT_FLOAT_EQ(ReadFloat(nullptr), 0.f);

    EXPECT_EQ(ReadInt(Member(doc, "i")), -7);
    EXPECT_EQ(ReadInt(Member(doc, "f")), 2);
    // Fractions are cut towards zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(ReadInt(Member(doc, "neg")), -2);
    // 1e12 does not fit an int and is held at the largest one, 2147483647 with 32 bits.
    EXPECT_EQ(ReadInt(Member(doc, "big")), std::numeric_limits<int>::max());
    // A member that is present but null counts as absent and gives the default.
    EXPECT_EQ(ReadInt(Member(doc, "n"), 9), 9);

    EXPECT_EQ(ReadString(Member(doc, "s")), "txt");
    EXPECT_EQ(ReadString(Member(doc, "i"), "d"), "d");
    EXPECT_EQ(ReadString(nullptr), "");
}

} // namespace
} // namespace engine
