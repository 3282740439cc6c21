// The saved-levels text: the exact bytes of a level, appends and replacements that touch only
// their own member, and refusals that leave a damaged or oversized store as it was.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "game/editor/LevelStore.h"

using Carrom::LevelStore;

namespace {

// The name and position go into the text as they are, with no escaping. A caller that wants a
// quote or backslash in a name must pass it already escaped for JSON.
std::string Entry(const std::string& name, const std::string& pos = "[0,0,0]") {
    return "{\"Name\":\"" + name + "\",\"pos\":" + pos + ",\"scale\":[1,1,1],\"rot\":0}";
}

// A compact level of `n` walls.
std::string Level(int n, const std::string& name = "Wall") {
    std::string s = "{";
    // The comma goes before every entry except the first, so Level(0) is "{}" and Level(2) holds
    // Object0 and Object1 with one comma between them.
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::string("\"Object") + std::to_string(i) + "\":" + Entry(name);
    return s + "}";
}

// Members keep the order given here instead of being sorted, and each level text is inserted
// verbatim. That lets a test put Level10 before Level1, or store "{}" or an array as a level.
std::string Store(std::initializer_list<std::pair<int, std::string>> levels) {
    std::string s = "{";
    bool first = true;
    for (auto& [n, l] : levels) {
        s += (first ? "\"Level" : ",\"Level") + std::to_string(n) + "\":" + l;
        first = false;
    }
    return s + "}";
}

// The replacement as the text-pattern form does it, where that form is right: the shortest run
// from the quoted key to "}}", then one brace added and a fourth trailing brace taken back.
std::string PatternReplace(const std::string& store, int n, const std::string& level) {
    std::string member = "\"Level" + std::to_string(n) + "\":" + level;
    // The lazy match ends at the first "}}", the closing braces of the last wall and of the level.
    // `member` also serves as the replacement format, so a "$&" in it would be expanded; the
    // levels passed here have none.
    std::string s1 = std::regex_replace(store, std::regex("\"Level" + std::to_string(n) + ".*?\\}\\}"), member);
    // With the level in place the store ends in "}}}": wall, level, store. Adding a brace makes
    // four, and the pattern turns those four back into three.
    return std::regex_replace(s1 + "}", std::regex("\\}\\}\\}\\}$"), "}}}");
}

// Floats are expected with 15 significant digits of their stored value: -9.1f gives
// -9.10000038146973 and 1e-5f gives 9.99999974737875E-06, while whole numbers such as 45 get no
// decimal point.
TEST(LevelStore, WritesEntriesInTheExactTextForm) {
    LevelStore::Entry e;
    e.name = "Wall";
    e.pos = {3, -9.1f, 0.5f};
    e.scale = {1.1f, 45, 1e-5f};
    e.rot = 45;
    // Only the name is set, so the expected text also pins the defaults: position 0, scale 1,
    // rotation 0.
    LevelStore::Entry quoted;
    quoted.name = "A\"b";
    EXPECT_EQ(LevelStore::LevelText({e, quoted}),
              "{\"Object0\":{\"Name\":\"Wall\",\"pos\":[3,-9.10000038146973,0.5],"
              "\"scale\":[1.10000002384186,45,9.99999974737875E-06],\"rot\":45},"
              "\"Object1\":{\"Name\":\"A\\\"b\",\"pos\":[0,0,0],\"scale\":[1,1,1],\"rot\":0}}");
    EXPECT_EQ(LevelStore::LevelText({}), "{}");
}

TEST(LevelStore, AppendsAfterTheLastMemberWithOneComma) {
    const std::string l1 = Level(4), l2 = Level(5), l3 = Level(6);
    auto first = LevelStore::Append("", 1, l1);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.text, "{\"Level1\":" + l1 + "}");

    auto third = LevelStore::Append(Store({{1, l1}, {2, l2}}), 3, l3);
    ASSERT_TRUE(third.ok);
    EXPECT_EQ(third.text, Store({{1, l1}, {2, l2}, {3, l3}}));
    EXPECT_EQ(third.number, 3);
    EXPECT_TRUE(LevelStore::Parse(third.text));

    // An empty store does not restart the numbering: the requested 5 is kept.
    auto five = LevelStore::Append("", 5, l1);
    EXPECT_EQ(five.text, "{\"Level5\":" + l1 + "}");
}

TEST(LevelStore, AppendToAnEmptyObjectOrAUsedNumberStaysValid) {
    struct Case {
        std::string store;
        int number;
        int written;
    };
    const std::string l = Level(4);
    // A free number is used as asked. A taken number, or 0, becomes the highest number plus one:
    // with levels 1 and 7, asking for 1 or 7 writes Level8, so the gap at 2 to 6 is not filled.
    // With only Level3, asking for 0 writes Level4.
    for (const Case& c : {Case{"{}", 1, 1}, Case{" { } \n", 2, 2}, Case{"  ", 1, 1},
                          Case{Store({{1, l}, {7, l}}), 1, 8}, Case{Store({{1, l}, {7, l}}), 7, 8},
                          Case{Store({{3, l}}), 0, 4}}) {
        auto r = LevelStore::Append(c.store, c.number, l);
        ASSERT_TRUE(r.ok) << c.store;
        EXPECT_EQ(r.number, c.written) << c.store;
        auto table = LevelStore::Parse(r.text);
        ASSERT_TRUE(table) << r.text;
        EXPECT_TRUE(table->contains("Level" + std::to_string(c.written)));
    }
}

TEST(LevelStore, RefusesDamagedStoresAndKeepsThemUnwritten) {
    const std::string l = Level(4);
    // In order: an object cut short, an array at the top, a level that is a plain number, a key
    // without a number, a number with a leading zero, and text that is not JSON.
    for (std::string damaged : {"{\"Level1\":{", "[1,2]", "{\"Level1\":3}", "{\"Levels\":{}}", "{\"Level01\":{}}",
                                "not json"}) {
        auto r = LevelStore::Append(damaged, 2, l);
        EXPECT_FALSE(r.ok) << damaged;
        // A refusal carries no text, so the result holds nothing that could replace the stored
        // levels.
        EXPECT_TRUE(r.text.empty());
        EXPECT_NE(r.message.find("damaged"), std::string::npos) << r.message;
        // Parse must refuse the same texts as Append, or a store could be readable yet impossible
        // to extend.
        EXPECT_FALSE(LevelStore::Parse(damaged)) << damaged;
    }
}

TEST(LevelStore, ReplacesOnlyItsOwnMember) {
    const std::string a = Level(4), b = Level(5), c = Level(6), fresh = Level(7, "Hoop");
    // Level2 of three, the last of three, and Level1 beside Level10, Level11 and Level100.
    struct Case {
        std::string store;
        int number;
        std::string expected;
    };
    for (const Case& k : {Case{Store({{1, a}, {2, b}, {3, c}}), 2, Store({{1, a}, {2, fresh}, {3, c}})},
                          Case{Store({{1, a}, {2, b}, {3, c}}), 3, Store({{1, a}, {2, b}, {3, fresh}})},
                          Case{Store({{10, a}, {1, b}, {11, c}, {100, a}}), 1, Store({{10, a}, {1, fresh}, {11, c}, {100, a}})}}) {
        auto r = LevelStore::Replace(k.store, k.number, fresh);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.text, k.expected);
        EXPECT_EQ(r.text.substr(r.text.size() - 3), "}}}");
        // Where the text-pattern replacement is right, the bytes are the same.
        if (k.number != 1) {
            // The Level1 case is left out because the pattern has no closing quote after the
            // number: "Level1 also matches the start of Level10, Level11 and Level100, and
            // regex_replace changes every match.
            EXPECT_EQ(r.text, PatternReplace(k.store, k.number, fresh));
        }
    }
}

TEST(LevelStore, ReplaceHandlesWhatAPatternWouldBreak) {
    const std::string a = Level(4);
    // A name holding braces, quotes and "$&"; an empty level; a level stored as an array.
    const std::string tricky = "{\"Object0\":" + Entry("x}}\\\"Level2\\\":{$&") + "}";
    const std::string arrayLevel = "[" + Entry("Common") + "," + Entry("Wall") + "]";
    struct Case {
        std::string store;
        int number;
        std::string level;
        std::string expected;
    };
    // The tricky name contains both "}}" and a quoted Level2 followed by a brace, so the member
    // has to be found by JSON structure, with string contents skipped. In the last case only the
    // "{}" of Level2 changes; the spaces around the keys and commas stay byte for byte.
    for (const Case& k : {Case{Store({{1, tricky}, {2, a}}), 2, "{}", Store({{1, tricky}, {2, "{}"}})},
                          Case{Store({{1, "{}"}, {2, a}}), 1, tricky, Store({{1, tricky}, {2, a}})},
                          Case{Store({{1, arrayLevel}, {2, a}}), 1, a, Store({{1, a}, {2, a}})},
                          Case{"{ \"Level1\" : " + a + " , \"Level2\":{} }", 2, a, "{ \"Level1\" : " + a + " , \"Level2\":" + a + " }"}}) {
        auto r = LevelStore::Replace(k.store, k.number, k.level);
        ASSERT_TRUE(r.ok) << k.store;
        EXPECT_EQ(r.text, k.expected);
        EXPECT_TRUE(LevelStore::Parse(r.text)) << r.text;
    }
}

// Replace never adds a member. Level2 is absent here although Level1 and Level10 exist, and an
// empty or cut-off store is refused as well.
TEST(LevelStore, ReplacingAMissingLevelChangesNothing) {
    const std::string store = Store({{1, Level(4)}, {10, Level(4)}});
    auto r = LevelStore::Replace(store, 2, Level(5));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("Level2"), std::string::npos);
    EXPECT_FALSE(LevelStore::Replace("", 1, Level(4)).ok);
    EXPECT_FALSE(LevelStore::Replace("{\"Level1\":{", 1, Level(4)).ok);
}

TEST(LevelStore, RefusesToGrowPastTheCapInsteadOfDroppingTheEdit) {
    const std::string big(LevelStore::kMaxStoreBytes, ' ');
    // The text around the name takes 72 bytes, so this store is 128 bytes below the cap. Level(4)
    // alone is 257 bytes, so appending it cannot fit.
    const std::string store = Store({{1, "{\"Object0\":" + Entry(big.substr(0, LevelStore::kMaxStoreBytes - 200)) + "}"}});
    auto append = LevelStore::Append(store, 2, Level(4));
    EXPECT_FALSE(append.ok);
    EXPECT_NE(append.message.find("limit"), std::string::npos);
    // The name alone is as long as the cap, so the new store would pass it even though the old
    // level is taken out.
    auto replace = LevelStore::Replace(store, 1, "{\"Object0\":" + Entry(big) + "}");
    EXPECT_FALSE(replace.ok);
    EXPECT_TRUE(LevelStore::Replace(store, 1, Level(4)).ok) << "shrinking a level is always allowed";
}

TEST(LevelStore, LevelNumbersComeFromTheKeys) {
    // Zero means the key is not a level key. The word must match in case, the number must start
    // with 1 to 9, nothing may follow it, and it must fit an int, which 99999999999 does not.
    for (auto [key, n] : std::initializer_list<std::pair<const char*, int>>{
             {"Level1", 1}, {"Level42", 42}, {"Level0", 0}, {"Level01", 0}, {"Level", 0}, {"level3", 0}, {"Level3a", 0},
             {"Level99999999999", 0}}) {
        EXPECT_EQ(LevelStore::NumberOfKey(key), n) << key;
    }
    auto table = LevelStore::Parse(Store({{5, "{}"}, {2, "[]"}, {12, "{}"}}));
    ASSERT_TRUE(table);
    // The numbers come back in numeric order, whatever the order in the store; sorting the keys as
    // text would put Level12 before Level2. A level stored as an array counts too.
    EXPECT_EQ(LevelStore::Numbers(*table), (std::vector<int>{2, 5, 12}));
}

} // namespace
