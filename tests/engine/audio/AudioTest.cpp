// Clips and sources through the play log, with and without an audio device (the dummy driver
// mixes headless), plus the file checks that keep bad sound assets from reaching the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <SDL_mixer.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"

using namespace engine;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// 16-bit PCM WAV of a quiet tone.
std::string Wav(float seconds, int channels = 1, int rate = 44100) {
    // Half a second at 44100 is 22050 frames, which makes 44100 data bytes in mono and 88200 in
    // stereo.
    const auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    const std::uint32_t data = frames * static_cast<std::uint32_t>(channels) * 2;
    std::string b;
    // Bytes are written lowest first, as WAV requires, whatever the host's byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    b += "RIFF";
    // The RIFF size leaves out its own 8-byte start: 36 more header bytes plus the data. The whole
    // header is therefore 44 bytes, the offset that the cut-file tests add to.
    u32(36 + data);
    b += "WAVEfmt ";
    // The format chunk has 16 bytes: PCM tag, channels, rate, bytes per second, bytes per frame
    // and bits per sample. The length tests depend on these agreeing with the data written below.
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    b += "data";
    u32(data);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.06))));
    return b;
}

// Gives a test its own assets folder with a mono beep, a stereo clip and a broken file, and
// captures the log so that messages can be counted. The device stays closed unless a test opens
// it.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("carrom-audio-" + std::to_string(rd()));
        fs::create_directories(dir_ / "Sounds");
        Write("Sounds/Beep.wav", Wav(0.5f));
        Write("Sounds/striker side impact option_new.wav", Wav(0.25f, 2));
        // The `s` suffix keeps the zero bytes; as a plain C string the text would end at the first
        // one.
        Write("Sounds/Garbage.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk"s);
        Assets::SetRoot(dir_);
        // The clip cache, play log, world and clock are shared by the process. Clearing them keeps
        // clips of an earlier test's folder out and makes frame numbers start from 0.
        AudioClip::ClearCache();
        Audio::ClearLog();
        World::Reset();
        Time::Reset();
        oldLogger_ = spdlog::default_logger();
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_st>(log_)));
    }
    void TearDown() override {
        // Goes from the users to what they use: objects with their sources, then the device, then
        // the cached clips.
        World::Reset();
        Audio::Shutdown();
        AudioClip::ClearCache();
        // The capturing logger writes into log_, which dies with the fixture, so the old one must
        // be back before that.
        spdlog::set_default_logger(oldLogger_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(dir_ / rel, std::ios::binary) << bytes;
    }
    AudioSource* Source(const std::string& name = "Speaker") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    // The shipped assets as the root; false when this checkout has no shipped music.
    bool UseShippedMusic() {
        const fs::path shipped = fs::path(CARROM_SOURCE_DIR) / "assets";
        if (!fs::exists(shipped / "Music/PellmarClip.ogg")) return false;
        Assets::SetRoot(shipped);
        return true;
    }
    // A "Music" source looping the shipped home music (after UseShippedMusic).
    AudioSource* LoopingMusic() {
        AudioSource* music = Source("Music");
        music->clip = AudioClip::Load("Music/PellmarClip");
        music->loop = true;
        return music;
    }
    // Runs n frames of 1/60 s, so 60 of them are one second of game time. Starts come before
    // updates, and destroyed objects go at the end of the frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Time::Advance(1.0 / 60.0);
            World::RunStarts();
            World::RunUpdate();
            World::ApplyDestroys();
        }
    }
    int Count(const std::string& fragment) const {
        const std::string s = log_.str();
        int n = 0;
        // Moves on by one character after a hit, so overlapping matches count too.
        for (size_t at = s.find(fragment); at != std::string::npos; at = s.find(fragment, at + 1)) ++n;
        return n;
    }

    fs::path dir_;
    std::ostringstream log_;
    std::shared_ptr<spdlog::logger> oldLogger_;
};

TEST_F(AudioTest, ClipsLoadByPathWithNameAndLength) {
    auto beep = AudioClip::Load("Sounds/Beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name(), "Beep");
    EXPECT_NEAR(beep->length(), 0.5f, 1e-3);
    EXPECT_EQ(AudioClip::Load("Sounds/Beep.wav"), beep) << "the same file is one cached clip";

    auto spaced = AudioClip::Load("Sounds/striker side impact option_new");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->name(), "striker side impact option_new");
    // 0.25 s in stereo is 11025 frames but 22050 samples; counting samples would give 0.5 s.
    EXPECT_NEAR(spaced->length(), 0.25f, 1e-3) << "stereo frames count once";
}

TEST_F(AudioTest, MissingOrBrokenClipsAreOneErrorAndPlayNothing) {
    EXPECT_EQ(AudioClip::Load("Sounds/Nope"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sounds/Nope"), nullptr);
    // Two failed loads leave one message, so a missing clip does not fill the log when it is asked
    // for again.
    EXPECT_EQ(Count("Sounds/Nope"), 1) << log_.str();
    EXPECT_EQ(AudioClip::Load("Sounds/Garbage"), nullptr);
    EXPECT_EQ(Count("cannot be read"), 1) << log_.str();
    EXPECT_EQ(AudioClip::Load("../Sounds/Beep"), nullptr) << "no reaching out of the assets folder";

    // The same missing clip reached through a prefab: the component is still made, with a null
    // clip, and both ways of playing must accept that without logging a play.
    auto prefab = Prefab::FromText(R"({"name":"Wall","components":[{"type":"AudioSource","clip":"Sounds/Nope"}]})",
                                   "wall.json");
    ASSERT_TRUE(prefab);
    GameObject* wall = Instantiate(*prefab);
    auto* src = wall->GetComponent<AudioSource>();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->clip, nullptr);
    src->Play();
    src->PlayOneShot(src->clip);
    EXPECT_TRUE(Audio::Log().empty());
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, HeaderLengthsOfOtherFiles) {
    std::string why;
    // Stereo 16-bit sound at 22050 Hz takes 88200 bytes a second, so the 22050 data bytes left
    // after the cut below last 0.25 s, although the header still promises a full second.
    std::string wav = Wav(1.0f, 2, 22050);
    EXPECT_NEAR(AudioClip::ReadLength(wav, why).value_or(-1), 1.0f, 1e-3);
    // Cut mid-data: the length is what is there.
    EXPECT_NEAR(AudioClip::ReadLength(wav.substr(0, 44 + 22050), why).value_or(-1), 0.25f, 1e-3);
    EXPECT_FALSE(AudioClip::ReadLength("RIFF\x10\0\0\0WAVEdata\0\0\0\0"s, why)) << "data before any format";
    EXPECT_FALSE(AudioClip::ReadLength("OggS\0\x02"s + std::string(40, '\0'), why));
    EXPECT_FALSE(AudioClip::ReadLength("OggS", why));
    EXPECT_FALSE(AudioClip::ReadLength("", why));
    EXPECT_FALSE(AudioClip::ReadLength(std::string(100, '\xff'), why));
}

// One Ogg page of the stream 7 holding packet, at the given granule position.
std::string OggPage(std::uint64_t granule, const std::string& packet) {
    std::string b = "OggS"s + '\0' + '\0';
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<char>((granule >> (8 * i)) & 0xff));
    // The stream number is followed by eight zero bytes for the page sequence number and checksum.
    // The checksum is not computed, so these pages suit only a reader that does not verify it.
    b += "\x07\0\0\0"s + std::string(8, '\0');
    // One segment whose length fits in one byte: a packet must stay under 255 bytes, since a
    // length of 255 means that the packet goes on.
    b.push_back(1);
    b.push_back(static_cast<char>(packet.size()));
    return b + packet;
}

// A start reads only the ends of a sound file for its length; whatever the file's layout, the
// answer is the one its whole bytes give.
TEST_F(AudioTest, LengthFromTheEndsOfAFileIsTheWholeFilesLength) {
    const std::string vorbisId = "\x01vorbis"s + std::string(4, '\0') + "\x02" + "\x44\xac\0\0"s + std::string(14, '\0');
    // The granule position counts sample frames: 88200 at the header's rate of 44100 makes the 2.0
    // s expected below.
    const std::string end = OggPage(88200, "last");
    std::string listFirst = Wav(1.0f);
    // Offset 12 is just after "WAVE", so the extra chunk pushes the format chunk more than 10 KB
    // into the file. Its size field, 0x2800, is the 10240 bytes of filler.
    listFirst.insert(12, "LIST"s + "\x00\x28\0\0"s + std::string(10240, 'x'));
    struct Case {
        const char* what;
        std::string bytes;
        float seconds; // < 0: no length
    } cases[] = {
        {"a WAV shorter than the part read first", Wav(0.02f), 0.02f},
        {"a long WAV", Wav(1.0f, 2), 1.0f},
        {"a WAV with a large chunk before its format", listFirst, 1.0f},
        {"a WAV cut short mid-data", Wav(1.0f).substr(0, 44 + 22050), 0.25f},
        {"an Ogg stream", OggPage(0, vorbisId) + std::string(100000, 'a') + end, 2.0f},
        {"an Ogg stream with a long tail after its last page", OggPage(0, vorbisId) + std::string(100000, 'a') + end +
                                                                   std::string(40000, '\0'), 2.0f},
        {"an Ogg stream with no page after its first", OggPage(0, vorbisId) + std::string(100000, 'a'), 0.0f},
        {"neither", std::string(10000, 'z'), -1},
    };
    for (const Case& c : cases) {
        // The cases reuse one file name, so a length remembered by path would show up as a wrong
        // answer.
        Write("Sounds/Case.bin", c.bytes);
        std::string why, wholeWhy;
        auto fromFile = AudioClip::ReadFileLength(dir_ / "Sounds/Case.bin", why);
        auto fromBytes = AudioClip::ReadLength(c.bytes, wholeWhy);
        // A negative expectation means no length. Zero is still a length: the stream without a
        // later page must give 0, not a failure.
        ASSERT_EQ(fromFile.has_value(), c.seconds >= 0) << c.what << ": " << why;
        ASSERT_EQ(fromBytes.has_value(), fromFile.has_value()) << c.what;
        if (fromFile) {
            EXPECT_NEAR(*fromFile, c.seconds, 1e-3) << c.what;
            // Compared exactly, not within a tolerance: reading only the ends must lead to the
            // same figures as reading the whole.
            EXPECT_EQ(*fromFile, *fromBytes) << c.what;
        } else {
            // A refusal must also give the same reason by both routes.
            EXPECT_EQ(why, wholeWhy) << c.what;
        }
    }
    std::string why;
    EXPECT_FALSE(AudioClip::ReadFileLength(dir_ / "Sounds/Missing.wav", why));
    EXPECT_FALSE(why.empty());
    // The shipped music, whose last page is where it usually is.
    const fs::path shipped = fs::path(CARROM_SOURCE_DIR) / "assets/Music";
    for (const char* name : {"PellmarClip.ogg", "CarromClip.ogg"}) {
        // A checkout without the music passes over this part instead of failing.
        if (!fs::exists(shipped / name)) continue;
        std::ifstream in(shipped / name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(AudioClip::ReadFileLength(shipped / name, why), AudioClip::ReadLength(bytes, why)) << name;
    }
}

TEST_F(AudioTest, PlaysAreLoggedWithEffectiveVolumes) {
    auto beep = AudioClip::Load("Sounds/Beep");
    AudioSource* src = Source("Wall");
    src->clip = beep;
    src->SetVolume(0.8f);
    Frames(3);
    src->Play();
    // The logged volume is the source's times the shot's: 0.8 * 0.5 = 0.4.
    src->PlayOneShot(beep, 0.5f);
    src->SetMute(true);
    src->PlayOneShot(beep);
    src->SetMute(false);
    // Above the range on purpose; the entry logged by the next Play must show 1.
    src->SetVolume(3);
    src->loop = true;
    src->Play();

    const auto& log = Audio::Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].clip, "Beep");
    EXPECT_EQ(log[0].source, "Wall");
    EXPECT_EQ(log[0].frame, 3);
    EXPECT_FALSE(log[0].oneShot);
    EXPECT_FLOAT_EQ(log[0].volume, 0.8f);
    EXPECT_TRUE(log[1].oneShot);
    EXPECT_FLOAT_EQ(log[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(log[2].volume, 0.f) << "a muted source logs silence";
    EXPECT_FLOAT_EQ(log[3].volume, 1.f) << "volume is clamped to 0..1";
    EXPECT_TRUE(log[3].loop);
    EXPECT_FLOAT_EQ(src->volume(), 1.f);

    // A switched-off source plays nothing.
    src->gameObject().SetActive(false);
    src->Play();
    src->PlayOneShot(beep);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(AudioTest, WithoutDeviceIsPlayingFollowsClipLengthInGameTime) {
    // With no device to ask, whether a source is playing is worked out from the clip's length and
    // the game clock.
    ASSERT_FALSE(Audio::deviceOpen());
    AudioSource* src = Source();
    src->clip = AudioClip::Load("Sounds/Beep");
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    // 29 frames are 0.483 s, just inside the 0.5 s clip; the two frames added below make 0.517 s.
    Frames(29);
    EXPECT_TRUE(src->isPlaying());
    // Started at frame 29, this shot would last to about frame 59. The source must still end with
    // its main clip, so one-shots do not count for isPlaying().
    src->PlayOneShot(src->clip);
    Frames(2);
    EXPECT_FALSE(src->isPlaying()) << "0.5 s clip over after 31 frames";

    src->loop = true;
    src->Play();
    // Two seconds are four lengths of the clip, so only looping can keep it playing.
    Frames(120);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, OnTheDummyDeviceOneShotsOverlapAndStopEndsAll) {
    ASSERT_TRUE(Audio::Init(true)) << log_.str();
    auto beep = AudioClip::Load("Sounds/Beep");
    ASSERT_TRUE(beep);
    ASSERT_NE(beep->chunk(), nullptr);
    EXPECT_NEAR(beep->length(), 0.5f, 1e-3);

    AudioSource* music = Source("AudioManager");
    music->clip = beep;
    music->loop = true;
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    for (int i = 0; i < 40; ++i) music->PlayOneShot(beep, 0.1f); // more than the first channel pool
    EXPECT_TRUE(music->isPlaying()) << "one-shots take other channels";
    music->SetMute(true);
    EXPECT_TRUE(music->isPlaying()) << "muted, still in place";
    music->Stop();
    EXPECT_FALSE(music->isPlaying());

    AudioSource* other = Source("Other");
    other->clip = beep;
    other->loop = true;
    other->Play();
    music->Play();
    other->gameObject().SetActive(false);
    EXPECT_FALSE(other->isPlaying()) << "switching the object off stops its sound";
    EXPECT_TRUE(music->isPlaying());
    // Destroyed while it is playing; the object goes only when the destroys are applied, and that
    // must work with its sound still on a channel.
    Destroy(&music->gameObject());
    World::ApplyDestroys();
    // The first Play, 40 one-shots, then one Play by each source: 1 + 40 + 2 = 43. Muting,
    // stopping and switching off add no entries.
    EXPECT_EQ(Audio::Log().size(), 43u);
}

// The game begins opening the device and goes on starting; the first sound waits for it, and a
// second begin while it opens is not a second device.
TEST_F(AudioTest, ADeviceOpenedInTheBackgroundIsThereForTheFirstSound) {
    Audio::BeginInit(true);
    Audio::BeginInit(true);
    AudioSource* src = Source();
    src->clip = AudioClip::Load("Sounds/Beep");
    src->Play();
    EXPECT_TRUE(Audio::deviceOpen());
    // Channel -1 asks for the number of busy channels, so exactly one sound has reached the mixer.
    EXPECT_EQ(Mix_Playing(-1), 1) << "played on the device, not only logged";
    EXPECT_TRUE(src->isPlaying());
    // Two begins but one opening message, so the second request joined the first.
    EXPECT_EQ(Count("audio open on"), 1) << log_.str();
}

// Music asked for while the device opens does not wait for it: the source counts as playing at
// once, and the stream starts when the device is open, at the volume last set, unless it was
// stopped meanwhile.
TEST_F(AudioTest, MusicAskedForWhileTheDeviceOpensStartsOnceItIsOpen) {
    if (!UseShippedMusic()) GTEST_SKIP() << "no shipped music";
    AudioSource* music = LoopingMusic();

    Audio::BeginInit(true);
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    // Set while the music is still only asked for, so the stream has to pick up this value when it
    // starts, not the one at the time of Play.
    music->SetVolume(0.3f);
    // No frame or Poll runs before this, so the call itself has to see the opening through.
    ASSERT_TRUE(Audio::deviceOpen()) << log_.str();
    EXPECT_EQ(Mix_PlayingMusic(), 1) << log_.str();
    // The mixer's volume goes up to 128: 0.3 * 128 = 38.4, cut to 38.
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);
    EXPECT_TRUE(music->isPlaying());
    // Closes the device so that the second half meets an opening in progress again.
    Audio::Shutdown();

    Audio::BeginInit(true);
    music->Play();
    // Stopping must cancel the waiting request too, or the music would start by itself once the
    // device is open.
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    ASSERT_TRUE(Audio::deviceOpen());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_FALSE(music->isPlaying());
    // A play is logged when it is asked for, so the cancelled one counts as well.
    EXPECT_EQ(Audio::Log().size(), 2u);
}

// A start asks for the device to open after its first frame: music asked for before that waits
// for the opening the first Poll begins, and a sound wanted sooner opens the device at once.
TEST_F(AudioTest, ADeviceOpenedAfterTheFirstFrameTakesWhatWasAskedBefore) {
    if (!UseShippedMusic()) GTEST_SKIP() << "no shipped music";
    AudioSource* music = LoopingMusic();

    Audio::BeginInitAfterFirstFrame(true);
    music->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Count("audio open on"), 0) << "nothing opened before the first frame";
    Audio::Poll();  // the first frame is drawn
    ASSERT_TRUE(Audio::deviceOpen()) << log_.str();
    EXPECT_EQ(Mix_PlayingMusic(), 1) << log_.str();
    Audio::Shutdown();

    // Back to the fixture's own folder, because the beep was written there.
    Assets::SetRoot(dir_);
    Audio::BeginInitAfterFirstFrame(true);
    AudioSource* src = Source();
    src->clip = AudioClip::Load("Sounds/Beep");
    src->Play();
    EXPECT_EQ(Mix_Playing(-1), 1) << "played on the device opened for it";
    // The sound has already opened the device, so this Poll must not open it again. The count of 2
    // is one opening for each half of the test.
    Audio::Poll();
    EXPECT_EQ(Count("audio open on"), 2) << log_.str();
}

// Music is streamed from its file: one stream at a time, taken over by the next source that
// plays music, and ended by Stop or by its object going away.
TEST_F(AudioTest, ShippedMusicStreamsOneAtATime) {
    if (!UseShippedMusic()) GTEST_SKIP() << "no shipped music";
    ASSERT_TRUE(Audio::Init(true)) << log_.str();
    auto pellmar = AudioClip::Load("Music/PellmarClip"), carrom = AudioClip::Load("Music/CarromClip");
    ASSERT_TRUE(pellmar && carrom) << log_.str();
    EXPECT_EQ(pellmar->name(), "PellmarClip");
    // The stream checks below make sense only for a clip longer than this limit, which is handed
    // out as streamed.
    EXPECT_GT(pellmar->length(), AudioClip::kStreamSeconds);
    ASSERT_TRUE(pellmar->streamed());

    AudioSource* first = Source("Music");
    first->clip = pellmar;
    first->loop = true;
    first->Play();
    EXPECT_TRUE(first->isPlaying()) << log_.str();
    first->SetVolume(0.3f);
    EXPECT_TRUE(first->isPlaying());

    AudioSource* second = Source("Classic");
    second->clip = carrom;
    second->loop = true;
    second->Play();
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FALSE(first->isPlaying()) << "the stream went to the second source";
    // The mixer has a single music stream for the whole process. Stop therefore has to check that
    // this source still owns it, or it would silence the second source's music.
    first->Stop();
    EXPECT_TRUE(second->isPlaying()) << "stopping a source that lost the stream leaves it alone";
    second->gameObject().SetActive(false);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(log_.str().find("error"), std::string::npos) << log_.str();
}

} // namespace
