/*
 * Exercises a static key-value store kept in one JSON file with a checksum, plus a ".bak" copy of
 * the previous save. Tests open the store, change values in memory and let Save, EndOfFrame or
 * Close write them, then reopen to see what reached the disk. Others corrupt the file between
 * Close and Open, or kill a child process in the middle of saving, and check what is recovered.
 * The store is process-wide, so it has to be closed before a test edits the files or forks a
 * writer.
 */
#include "engine/storage/Prefs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/data/LogCapture.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Gives each test its own folder path but does not create it: the first Prefs::Open is expected to
// do that.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("prefs_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        file_ = dir_ / "prefs.json";
    }
    void TearDown() override {
        // Close writes pending changes, as the reopen tests rely on, so it has to come before the
        // folder is removed.
        Prefs::Close();
        fs::remove_all(dir_);
    }
    // Finds the files the store has set aside, by the ".damaged-" marker in their names. The
    // folder must exist, because directory_iterator throws otherwise, so call this after an Open.
    std::vector<fs::path> DamagedCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        }
        return out;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next Prefs::Open reads it.
    static void Overwrite(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    }
    // Rewrites the checksum of a file in our layout so that it matches its entries, as a file
    // written by another build would.
    static std::string WithChecksum(std::string text) {
        const std::string head = R"(,"crc32":)", entries = R"(,"entries":)";
        // crcAt is the first digit of the stored checksum and bodyAt the comma before "entries".
        // The digits between them are what gets replaced, so the new number may have a different
        // length.
        const size_t crcAt = text.find(head) + head.size(), bodyAt = text.find(entries);
        // The checksum covers just the entries object. The 2 drops the outer closing brace and the
        // final newline, so a text ending in {"a":1}} plus newline gives the body {"a":1}. Input
        // without that newline would lose a brace of the body.
        const std::string body = text.substr(bodyAt + entries.size(), text.size() - 2 - bodyAt - entries.size());
        // Standard reflected CRC-32, one bit at a time: the register starts as all ones and is
        // inverted at the end. It is computed here separately from the store, so the two must
        // agree on the algorithm.
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : body) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return text.replace(crcAt, bodyAt - crcAt, std::to_string(c ^ 0xFFFFFFFFu));
    }
    // Runs `body` in a child that ends without closing the store, as a crash would.
    static void InChildThenDie(const std::function<void()>& body) {
        // The child gets a copy of the parent's memory, and _exit skips destructors and exit
        // handlers, so nothing is flushed on its way out. The assertions in here return only from
        // this helper, not from the calling test.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
    }
    fs::path dir_, file_;
};

TEST_F(PrefsTest, TypesAndDefaults) {
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_FALSE(Prefs::HasKey("SfxPref"));
    EXPECT_EQ(Prefs::GetString("SfxPref"), "");
    EXPECT_EQ(Prefs::GetString("SfxPref", "On"), "On");
    EXPECT_EQ(Prefs::GetInt("TOTAL_STARS"), 0);
    EXPECT_EQ(Prefs::GetFloat("vol", 0.5f), 0.5f);

    Prefs::SetInt("TOTAL_STARS", 12);
    Prefs::SetString("SfxPref", "");
    Prefs::SetFloat("vol", 0.25f);
    EXPECT_TRUE(Prefs::HasKey("SfxPref")) << "an empty string is still a key";
    // One type per key; another type's getter gives its default.
    EXPECT_EQ(Prefs::GetString("TOTAL_STARS", "d"), "d");
    // No conversion takes place between types: the stored int 12 is not readable as 12.0f, and the
    // stored 0.25f below does not become 0.
    EXPECT_EQ(Prefs::GetFloat("TOTAL_STARS", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetInt("vol", 7), 7);
    EXPECT_EQ(Prefs::GetInt("SfxPref", 3), 3);
    // Setting another type replaces the key's type.
    Prefs::SetString("TOTAL_STARS", "x");
    EXPECT_EQ(Prefs::GetInt("TOTAL_STARS", -5), -5);
    EXPECT_EQ(Prefs::GetString("TOTAL_STARS"), "x");

    Prefs::DeleteKey("vol");
    EXPECT_FALSE(Prefs::HasKey("vol"));
    // Deleting a key that does not exist must be harmless.
    Prefs::DeleteKey("never-there");
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("SfxPref"));
}

TEST_F(PrefsTest, ValuesSurviveReopenExactly) {
    // Quotes, braces, a newline, a backslash, a two-byte UTF-8 letter and a control character:
    // each of them could break if the string were embedded in JSON without correct escaping.
    const std::string tricky = "{\"Level1\":{\"score\":0,\"gold\":10}}\n\t\\ caf\xc3\xa9 \x01";
    ASSERT_TRUE(Prefs::Open(file_));
    Prefs::SetString("SCORE", tricky);
    Prefs::SetInt("min", std::numeric_limits<int>::min());
    Prefs::SetInt("max", std::numeric_limits<int>::max());
    Prefs::SetFloat("f", 1.1f);
    // The smallest positive float is lost if the number is written with too few digits or flushed
    // to zero when read.
    Prefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    // JSON has no number literal for NaN or infinity, so these two values depend on the store
    // having its own way of writing them.
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    Prefs::SetString("notUtf8", "name\xff\xfe");
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    // There is no Save before this, so the test also proves that Close writes pending changes.
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetString("SCORE"), tricky);
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs::GetFloat("f"), 1.1f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // 0xff and 0xfe cannot occur in UTF-8. Each is replaced by the three bytes ef bf bd, so two
    // bad bytes become six, and the rest of the string is untouched.
    EXPECT_EQ(Prefs::GetString("notUtf8"), "name\xef\xbf\xbd\xef\xbf\xbd") << "kept, with U+FFFD";
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_TRUE(DamagedCopies().empty());
}

// Saving with nothing changed leaves the file and its previous copy alone: a replayed level
// rewrites the same record, and that must not cost a write or roll the backup forward.
TEST_F(PrefsTest, SavingUnchangedSettingsWritesNothing) {
    ASSERT_TRUE(Prefs::Open(file_));
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    // The second save is needed for a backup to exist: it writes a=2 and leaves a=1 as the ".bak"
    // copy.
    Prefs::SetInt("a", 2);
    ASSERT_TRUE(Prefs::Save());
    const fs::path bak(file_.string() + ".bak");
    auto stamp = [](const fs::path& p) { return fs::last_write_time(p); };
    const auto fileTime = stamp(file_), bakTime = stamp(bak);
    Prefs::SetInt("a", 2);  // the same value
    EXPECT_TRUE(Prefs::Save());
    Prefs::EndOfFrame();
    EXPECT_EQ(stamp(file_), fileTime);
    EXPECT_EQ(stamp(bak), bakTime);
    // A real change after a skipped save must still be written, so the skip may not leave the
    // store believing it is up to date.
    Prefs::SetInt("a", 3);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetInt("a"), 3);
}

TEST_F(PrefsTest, ChangesReachDiskByTheEndOfTheirFrame) {
    ASSERT_TRUE(Prefs::Open(file_));
    Prefs::SetInt("saved", 1);
    Prefs::Save();
    // The parent's store is closed before the fork, so the child opens the file itself and the
    // parent keeps no stale values in memory.
    Prefs::Close();

    InChildThenDie([&] {
        Prefs::Open(file_);
        Prefs::SetInt("endOfFrame", 2);
        Prefs::DeleteKey("saved");
        Prefs::EndOfFrame();
        // Set after the frame's save and followed by no other, so this value exists only in the
        // child's memory when it exits.
        Prefs::SetInt("lostWithTheFrame", 3);
    });
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_EQ(Prefs::GetInt("endOfFrame"), 2);
    EXPECT_FALSE(Prefs::HasKey("saved"));
    EXPECT_FALSE(Prefs::HasKey("lostWithTheFrame"));
}

TEST_F(PrefsTest, DamagedFileFallsBackToPreviousCopyAndIsSetAside) {
    // One way to spoil the file: apply gets the good text and returns what is written in its
    // place.
    struct Damage {
        const char* name;
        std::function<std::string(const std::string&)> apply;
    };
    // The garbage case passes its length of 10 because the text starts with a NUL, which would
    // otherwise end it at once. "value changed" stays valid JSON and only its checksum gives it
    // away; "plain json" is valid too but lacks the surrounding format and checksum fields.
    const Damage damages[] = {
        {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"garbage", [](const std::string&) { return std::string("\x00\xff\x13garbage", 10); }},
        {"value changed", [](const std::string& s) {
             std::string t = s;
             t.replace(t.find("\"v\":2"), 5, "\"v\":9");
             return t;
         }},
        {"plain json", [](const std::string&) { return std::string(R"({"a":{"t":"i","v":2}})"); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Starting from an empty folder keeps set-aside copies of the previous case from spoiling
        // the count of one below.
        fs::remove_all(dir_);
        ASSERT_TRUE(Prefs::Open(file_));
        Prefs::SetInt("a", 1);
        Prefs::Save();
        Prefs::SetInt("a", 2);
        // Close saves a=2 and makes the earlier save with a=1 the backup. After the damage,
        // reading 1 therefore proves that the value came from the previous copy.
        Prefs::Close();
        const std::string damagedText = damage.apply(Read(file_));
        Overwrite(file_, damagedText);

        test::LogCapture log;
        ASSERT_TRUE(Prefs::Open(file_));
        EXPECT_EQ(Prefs::GetInt("a"), 1);
        EXPECT_TRUE(log.Contains("warning")) << log.Text();
        EXPECT_TRUE(log.Contains("damaged")) << log.Text();
        auto copies = DamagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Read(copies[0]), damagedText) << "the damaged file is kept as it was";

        // The first frame writes a good current file again.
        Prefs::EndOfFrame();
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(file_));
        EXPECT_EQ(Prefs::GetInt("a"), 1);
        // Still one copy: the file written by EndOfFrame is good, so this second start has nothing
        // to set aside.
        EXPECT_EQ(DamagedCopies().size(), 1u);
        Prefs::Close();
    }
}

// A file whose checksum matches but which holds a value no version of ours writes (a number
// beyond a double, a wrong type): the game starts, the readable values are used, the rest come
// from the previous copy, and nothing readable is lost on the next start either.
TEST_F(PrefsTest, UnreadableEntriesInAWholeFileAreTakenFromThePreviousCopy) {
    // A text replacement in the saved file: from must occur in it exactly as the store writes it,
    // which the search below asserts.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
    };
    // 1e999 is far above the largest double, about 1.8e308, and 99999999999 is above the largest
    // 32-bit int, 2147483647. The other two cases are well-formed JSON with the wrong kind of
    // value.
    const Case cases[] = {
        {"float beyond a double", R"("f":{"t":"f","v":0.25})", R"("f":{"t":"f","v":1e999})"},
        {"negative beyond a double", R"("f":{"t":"f","v":0.25})", R"("f":{"t":"f","v":-1e999})"},
        {"int as an array", R"("f":{"t":"f","v":0.25})", R"("f":{"t":"i","v":[1]})"},
        {"int beyond 32 bits", R"("f":{"t":"f","v":0.25})", R"("f":{"t":"i","v":99999999999})"},
        {"type as a number", R"("f":{"t":"f","v":0.25})", R"("f":{"t":7,"v":0.25})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        ASSERT_TRUE(Prefs::Open(file_));
        Prefs::SetFloat("f", 0.5f);
        Prefs::SetString("SCORE", "old");
        Prefs::Save();
        Prefs::SetFloat("f", 0.25f);
        Prefs::SetString("SCORE", "new");
        Prefs::SetInt("onlyInCurrent", 7);
        // The backup now holds f=0.5 and SCORE "old", the current file f=0.25, SCORE "new" and
        // onlyInCurrent=7. The differing values show which copy each key was read from.
        Prefs::Close();
        std::string text = Read(file_);
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, std::string(c.from).size(), c.to);
        // With a matching checksum the file as a whole is accepted, so recovery has to work entry
        // by entry rather than fall back to the backup for everything.
        Overwrite(file_, WithChecksum(text));

        test::LogCapture log;
        ASSERT_TRUE(Prefs::Open(file_));
        EXPECT_EQ(Prefs::GetFloat("f"), 0.5f) << "from the previous copy";
        EXPECT_EQ(Prefs::GetString("SCORE"), "new");
        EXPECT_EQ(Prefs::GetInt("onlyInCurrent"), 7);
        EXPECT_TRUE(log.Contains("\"f\" cannot be read")) << log.Text();
        EXPECT_TRUE(log.Contains(file_.string())) << log.Text();
        EXPECT_EQ(DamagedCopies().size(), 1u);
        Prefs::Close();
        // The second start must see the merged result. If the recovered f had stayed in memory
        // only, or the current file had been dropped, one of the next two checks would fail.
        ASSERT_TRUE(Prefs::Open(file_));
        EXPECT_EQ(Prefs::GetFloat("f"), 0.5f);
        EXPECT_EQ(Prefs::GetInt("onlyInCurrent"), 7);
        Prefs::Close();
    }
}

// Nesting beyond any file of ours, or a value beyond a double in a file whose checksum fails,
// is not trusted: the previous copy is used.
TEST_F(PrefsTest, DeepOrHugeFilesFallBackToThePreviousCopy) {
    // A parser that recurses once per bracket could run out of stack on 100000 levels, which would
    // crash the game instead of reporting damage.
    const std::string deep = std::string(100000, '[') + "1" + std::string(100000, ']');
    // The deep case gets a correct checksum, so its nesting alone must cause the rejection. The
    // last case is 50 * 1048576 = 52428800 opening braces, which are never closed.
    const std::string cases[] = {
        R"({"format":"carrom-prefs","version":1,"crc32":1,"entries":{"a":{"t":"i","v":1e999}}})" "\n",
        R"({"format":"carrom-prefs","version":1e999,"crc32":1,"entries":{}})" "\n",
        WithChecksum(R"({"format":"carrom-prefs","version":1,"crc32":0,"entries":{"a":{"t":"i","v":)" + deep + "}}}\n"),
        std::string(50u << 20, '{'),
    };
    for (const auto& damaged : cases) {
        // Only the first 60 characters go into a failure message, since some of these texts are
        // hundreds of kilobytes or more.
        SCOPED_TRACE(damaged.substr(0, 60));
        fs::remove_all(dir_);
        ASSERT_TRUE(Prefs::Open(file_));
        Prefs::SetInt("a", 1);
        Prefs::Save();
        Prefs::SetInt("a", 2);
        Prefs::Close();
        Overwrite(file_, damaged);
        test::LogCapture log;
        ASSERT_TRUE(Prefs::Open(file_));
        EXPECT_EQ(Prefs::GetInt("a"), 1);
        EXPECT_TRUE(log.Contains("damaged")) << log.Text();
        Prefs::Close();
    }
}

TEST_F(PrefsTest, BothCopiesDamagedStartsEmpty) {
    ASSERT_TRUE(Prefs::Open(file_));
    Prefs::SetInt("a", 1);
    Prefs::Save();
    Prefs::SetInt("a", 2);
    Prefs::Close();
    Overwrite(file_, "{");
    // The backup is damaged as well, so there is nothing left to fall back to. Both files are
    // expected to be set aside.
    Overwrite(fs::path(file_.string() + ".bak"), "}");

    test::LogCapture log;
    ASSERT_TRUE(Prefs::Open(file_));
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(DamagedCopies().size(), 2u);
    EXPECT_TRUE(log.Contains("no usable copy")) << log.Text();
    Prefs::SetInt("b", 5);
    // Starting empty must not leave the store unable to write.
    EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, MissingFolderIsCreatedAndUnusableFolderIsReported) {
    const fs::path deep = dir_ / "a" / "b" / "prefs.json";
    ASSERT_TRUE(Prefs::Open(deep));
    Prefs::SetString("k", "v");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(fs::is_regular_file(deep));
    Prefs::Close();

    // A regular file where the folder should be.
    Overwrite(dir_ / "blocker", "x");
    test::LogCapture log;
    // A folder cannot be created below a regular file, so Open reports failure here, and so does
    // the later Save.
    EXPECT_FALSE(Prefs::Open(dir_ / "blocker" / "prefs.json"));
    Prefs::SetInt("still", 4);
    EXPECT_EQ(Prefs::GetInt("still"), 4) << "the store keeps working in memory";
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.Contains("error")) << log.Text();
}

// A player's progress and purchases written the way the game writes them, one frame's changes
// per save, by a process killed at random moments: after every kill the store loads undamaged,
// holds one whole frame's changes, and keeps every value saved before the killed write began.
// CARROM_SOAK_KILLS sets the number of kills (make soak: 1000).
TEST_F(PrefsTest, SurvivesKillsDuringSaves) {
    const char* env = std::getenv("CARROM_SOAK_KILLS");
    // An unset variable, text that is not a number, zero or a negative count all give the default
    // of 50 kills.
    const int kills = env && std::atoi(env) > 0 ? std::atoi(env) : 50;
    constexpr int kLevels = 50, kStrikers = 9;
    // Frame n finishes level n % 50 + 1 and, every seventh frame, buys and equips a striker.
    auto levelOf = [](int n) { return n % kLevels + 1; };
    // The record depends on both level and frame, through stars of n % 3 + 1, so the check can
    // recompute the expected text from the frame number alone.
    auto recordFor = [](int level, int n) {
        return R"({"levelNo":)" + std::to_string(level) + R"(,"levelName":"Level)" + std::to_string(level) +
               R"(","stars":)" + std::to_string(n % 3 + 1) + R"(,"TotalCoins":1})";
    };
    // Each level's score is (n + l) % 4, so it changes from one frame to the next. A SCORE left
    // over from the neighbouring frame does not match the saved iter.
    auto scoreFor = [&](int n) {
        std::string t = "{";
        for (int l = 1; l <= kLevels; ++l)
            t += (l > 1 ? "," : "") + std::string("\"Level") + std::to_string(l) + R"(":{"score":)" +
                 std::to_string((n + l) % 4) + R"(,"gold":10})";
        return t + "}";
    };
    const std::string levelsTable(23000, 'L'); // the size of the stored levels text

    // The fixed seed repeats the same sequence of delays, although where a kill lands still
    // depends on scheduling.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 10000);
    int survived = 0, lost = 0, fallbacks = 0, last = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // The child sends each frame number through this pipe after its save, which tells the
        // parent what must survive the kill.
        int acks[2];
        ASSERT_EQ(::pipe(acks), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(acks[0]);
            spdlog::set_level(spdlog::level::off);
            Prefs::Open(file_);
            Prefs::SetString("CARROM_LEVELS", levelsTable);
            // Continues after the last frame found on disk, so progress builds up over the rounds
            // and the loop ends only with the kill or a failed write.
            for (int n = Prefs::GetInt("iter") + 1;; ++n) {
                const int level = levelOf(n);
                Prefs::SetString("Level" + std::to_string(level), recordFor(level, n));
                Prefs::SetString("SCORE", scoreFor(n));
                Prefs::SetInt("TOTAL_STARS", n * 3);
                if (n % 7 == 0) {
                    // Gives numbers 2 to 10 in turn: frame 7 yields 1 % 9 + 2 = 3, frame 56 yields
                    // 10 and frame 63 yields 2.
                    const std::string striker = std::to_string(n / 7 % kStrikers + 2);
                    Prefs::SetString("STRIKER_SPRITE" + striker, striker);
                    Prefs::SetString("STRIKER_SPRITE", striker);
                }
                Prefs::SetInt("iter", n);
                Prefs::EndOfFrame();
                // Must come after EndOfFrame: a number sent earlier would claim a save that the
                // kill could still interrupt.
                if (::write(acks[1], &n, sizeof n) != sizeof n) ::_exit(1);
            }
        }
        ::close(acks[1]);
        // Once one save of this round is complete, kill at a random point of the next ones.
        int acked = 0;
        // Blocks until the first save is acknowledged. The parent has closed its own writing end,
        // so if the child dies early this read returns 0 and the test fails instead of hanging.
        ASSERT_EQ(::read(acks[0], &acked, sizeof acked), static_cast<ssize_t>(sizeof acked));
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The child has to have been ended by the signal. A normal exit would mean that it stopped
        // by itself and nothing was tested.
        ASSERT_TRUE(WIFSIGNALED(status));
        // Collects the acknowledgements still in the pipe, so acked becomes the last save known to
        // be complete. The loop ends at end of file, since no writing end is open any more.
        for (int n; ::read(acks[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) acked = n;
        ::close(acks[0]);

        // A missing main file means that the kill fell after the old file was moved away and
        // before the new one took its place. It is counted, not treated as a failure, and must be
        // looked at before Open.
        if (!fs::exists(file_)) ++fallbacks;
        test::LogCapture log;
        // Open comes first because it is what sets damaged files aside; the search afterwards
        // would otherwise find nothing.
        const bool opened = Prefs::Open(file_) && DamagedCopies().empty();
        // May be one more than acked, when the kill fell between the finished save and its
        // acknowledgement.
        const int n = Prefs::GetInt("iter");
        int missing = 0;
        if (n < acked || n < last) missing += acked - n; // whole saves lost
        // The saved frame is whole: its own values, and every earlier level and purchase.
        if (Prefs::GetString("SCORE") != scoreFor(n)) ++missing;
        if (Prefs::GetInt("TOTAL_STARS") != n * 3) ++missing;
        if (Prefs::GetString("CARROM_LEVELS") != levelsTable) ++missing;
        // Levels repeat after 50 frames, so the last 50 hold the newest record of each. With n =
        // 60, frames 11 to 60 are checked, as frame 10 was overwritten by frame 60.
        for (int k = std::max(1, n - kLevels + 1); k <= n; ++k)
            if (Prefs::GetString("Level" + std::to_string(levelOf(k))) != recordFor(levelOf(k), k)) ++missing;
        // The purchases in frames 7, 14 up to 63 cover the nine strikers once. Later ones write
        // the same values again, so the loop stops before frame 70.
        for (int k = 7; k <= n && k < 7 * (kStrikers + 1); k += 7) {
            const std::string striker = std::to_string(k / 7 % kStrikers + 2);
            if (Prefs::GetString("STRIKER_SPRITE" + striker) != striker) ++missing;
        }
        if (opened && missing == 0) ++survived;
        else ADD_FAILURE() << "after kill " << kill << ": " << missing << " values lost; " << log.Text();
        lost += missing;
        // Carries the highest frame seen into the next round, so the store going back to an older
        // state is noticed.
        last = std::max(last, n);
        Prefs::Close();
    }
    std::printf("kills %d, saves completed %d, kills between the renames %d\n", kills, last, fallbacks);
    std::printf("BENCH soak_kills_survived %d of_%d\n", survived, kills);
    std::printf("BENCH soak_values_lost %d values\n", lost);
    EXPECT_EQ(survived, kills);
    EXPECT_EQ(lost, 0);
}

} // namespace
} // namespace engine
