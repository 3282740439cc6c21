// Loads every shipped picture, sound, music loop and font once, the way the game does, and checks
// the properties the game relies on: pictures draw something, sounds never clip, loops join cleanly.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(CARROM_SOURCE_DIR) / "assets";

// Extensions are compared exactly, so ".SVG" would not match ".svg".
std::vector<fs::path> FilesWith(std::initializer_list<const char*> exts) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    for (const char* x : exts)
      if (ext == x) out.push_back(e.path());
  }
  // Directory iteration has no defined order; sorting keeps failure lists the same from run to
  // run.
  std::sort(out.begin(), out.end());
  return out;
}

std::string Rel(const fs::path& p) { return fs::relative(p, kAssets).generic_string(); }

std::string JoinNames(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += "\n  " + x;
  return s;
}

// SVG files go straight to the SVG loader, other pictures through IMG_Load's own format detection.
// The caller owns the surface and must free it; null means failure, with the reason in
// IMG_GetError().
SDL_Surface* LoadPicture(const fs::path& p) {
  if (p.extension() == ".svg") {
    SDL_RWops* rw = SDL_RWFromFile(p.string().c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSVG_RW(rw);
    // The SVG loader leaves the stream open, so it is closed here whether or not a surface came
    // back.
    SDL_RWclose(rw);
    return s;
  }
  return IMG_Load(p.string().c_str());
}

// Counts pixels with visible alpha; a picture whose shapes the rasteriser skipped draws nothing.
int VisiblePixels(SDL_Surface* s) {
  // RGBA32 puts the bytes in the order R, G, B, A on any host, so alpha is byte 4 * x + 3 of a
  // row.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!c) return 0;
  int n = 0;
  SDL_LockSurface(c);
  for (int y = 0; y < c->h; ++y) {
    // Rows are stepped by pitch, not by 4 * w, because a surface may pad its rows.
    const auto* row = static_cast<const Uint8*>(c->pixels) + y * c->pitch;
    // Alpha runs from 0 to 255; a pixel with alpha 8 still counts as invisible, one with 9 is
    // counted.
    for (int x = 0; x < c->w; ++x) n += row[4 * x + 3] > 8;
  }
  SDL_UnlockSurface(c);
  SDL_FreeSurface(c);
  return n;
}

class AssetsLoad : public ::testing::Test {
 protected:
  // The libraries and the audio device are opened once for the whole suite. Sounds cannot be
  // decoded before the device is open, because Mix_LoadWAV converts to the device's format.
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    IMG_Init(IMG_INIT_PNG);
    // Exact format, so decoded samples are 16-bit stereo at the files' own rate.
    ASSERT_EQ(Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    IMG_Quit();
    TTF_Quit();
    // SDL goes last, since the mixer, image and font libraries are built on it.
    SDL_Quit();
  }
};

TEST_F(AssetsLoad, EveryPictureLoadsAndDrawsSomething) {
  auto pictures = FilesWith({".svg", ".png"});
  // Without this floor an empty assets folder would pass, as the loop below would have nothing to
  // reject.
  ASSERT_GT(pictures.size(), 50u);
  // Failures are collected instead of asserted one by one, so a single run names every bad
  // picture.
  std::vector<std::string> bad;
  for (const auto& p : pictures) {
    SDL_Surface* s = LoadPicture(p);
    if (!s) {
      bad.push_back(Rel(p) + ": " + IMG_GetError());
      continue;
    }
    if (s->w <= 0 || s->h <= 0 || VisiblePixels(s) == 0) bad.push_back(Rel(p) + ": draws nothing");
    SDL_FreeSurface(s);
  }
  EXPECT_TRUE(bad.empty()) << "pictures that do not load:" << JoinNames(bad);
}

TEST_F(AssetsLoad, PicturesKeepTheirWorldSizes) {
  // width x height in pixels at 100 px per unit; scenes size colliders from these.
  struct Size { const char* path; int w, h; };
  // Paths leave out the ".svg", which is added on loading. At 100 px per unit the 1400 px board is
  // 14 units wide and the 80 px coin 0.8 units; changing a picture's size here means changing the
  // colliders that were sized from it.
  const Size sizes[] = {
      {"BoardSprites/1", 1400, 1400}, {"Sprites/Classic/board", 1400, 1400}, {"StrikerSprites/1", 100, 100},
      {"StrikerSprites/10", 100, 100}, {"Sprites/Board/coin", 80, 80}, {"Sprites/Board/ring_outer", 260, 260},
      {"Sprites/Board/ring_middle", 170, 170}, {"Sprites/Board/ring_inner", 90, 90}, {"Sprites/Board/hoop", 160, 40},
      {"Sprites/Board/wall", 100, 30}, {"Sprites/Board/destroyer_wall", 100, 30}, {"Sprites/Board/breakable", 100, 100},
      {"Sprites/Board/moving_obstacle", 120, 40}, {"Sprites/Board/rotating_obstacle", 240, 35},
      {"Sprites/Board/portal_orange", 110, 110}, {"Sprites/Board/dust", 20, 20}, {"Sprites/Board/aim_arrow", 300, 40},
      {"Sprites/Board/power_frame", 300, 30}, {"Sprites/Board/power_fill", 300, 30}, {"Sprites/Classic/coin_white", 59, 59},
      {"Sprites/Classic/coin_black", 59, 59}, {"Sprites/Classic/queen", 59, 59}, {"Sprites/Classic/striker", 78, 78},
      {"Sprites/UI/btn_play", 420, 420}, {"Sprites/UI/btn_back", 150, 150}, {"Sprites/UI/star_full", 90, 90},
  };
  for (const auto& s : sizes) {
    SDL_Surface* pic = LoadPicture(kAssets / (std::string(s.path) + ".svg"));
    // This must stop the test, as the next lines read through the pointer.
    ASSERT_NE(pic, nullptr) << s.path;
    EXPECT_EQ(pic->w, s.w) << s.path;
    EXPECT_EQ(pic->h, s.h) << s.path;
    SDL_FreeSurface(pic);
  }
}

// Checks presence only; whether the files decode is left to the other tests. A renamed asset has
// to be renamed in these lists too.
TEST_F(AssetsLoad, NamedAssetsArePresent) {
  std::vector<std::string> need;
  for (int i = 1; i <= 6; ++i) need.push_back("BoardSprites/" + std::to_string(i) + ".svg");
  for (int i = 1; i <= 10; ++i) need.push_back("StrikerSprites/" + std::to_string(i) + ".svg");
  for (const char* n : {"coin", "ring_outer", "ring_middle", "ring_inner", "ring_flash", "hoop", "hoop_passed", "wall",
                        "destroyer_wall", "breakable", "breakable_1", "breakable_2", "breakable_3", "moving_obstacle",
                        "rotating_obstacle", "portal_orange", "portal_blue", "dust", "aim_arrow", "power_frame",
                        "power_fill", "confetti_1", "star_burst"})
    need.push_back(std::string("Sprites/Board/") + n + ".svg");
  for (const char* n : {"board", "coin_white", "coin_black", "queen", "striker", "aim_circle", "aim_arrow", "dot", "foul",
                        "queen_covered", "victory_popup"})
    need.push_back(std::string("Sprites/Classic/") + n + ".svg");
  for (const char* n : {"btn_play", "btn_back", "btn_home", "btn_prev", "btn_next", "btn_retry", "btn_shop", "btn_settings",
                        "btn_sound_on", "btn_sound_off", "btn_music_on", "btn_music_off", "btn_close", "btn_ok",
                        "btn_cancel", "btn_video", "star_full", "star_empty", "lock", "level_button", "panel", "popup",
                        "tab", "tab_selected", "toggle_bg", "tick", "slider_track", "slider_handle", "input_field",
                        "logo", "logo_shine", "loading", "star_panel", "background_home", "background_game"})
    need.push_back(std::string("Sprites/UI/") + n + ".svg");
  for (const char* n : {"HomeButton", "PlayButton", "ShopButton", "Settings", "Impact", "striker side impact option_new",
                        "Foul", "Victory", "coin_knock", "wall_knock", "target_ring", "obstacle_break", "star_reveal",
                        "portal_whoosh"})
    need.push_back(std::string("Sounds/") + n + ".wav");
  need.push_back("Music/PellmarClip.ogg");
  need.push_back("Music/CarromClip.ogg");
  need.push_back("Fonts/Game-Regular.ttf");
  need.push_back("Fonts/Game-Bold.ttf");
  std::vector<std::string> missing;
  for (const auto& n : need)
    if (!fs::is_regular_file(kAssets / n)) missing.push_back(n);
  EXPECT_TRUE(missing.empty()) << "missing assets:" << JoinNames(missing);
}

TEST_F(AssetsLoad, SidecarsAreValid) {
  std::vector<std::string> bad;
  for (const auto& p : FilesWith({".json"})) {
    std::string name = p.filename().string();
    // ".meta.json" is 10 characters long. The length test comes first so that size() - 10 cannot
    // wrap around for a shorter name; other JSON files are passed over.
    if (name.size() < 10 || name.compare(name.size() - 10, 10, ".meta.json") != 0) continue;
    // "hoop.meta.json" loses its last 10 characters and becomes "hoop.svg" in the same folder.
    fs::path picture = p.parent_path() / (name.substr(0, name.size() - 10) + ".svg");
    SDL_Surface* pic = LoadPicture(picture);
    if (!pic) {
      bad.push_back(Rel(p) + ": no picture beside it");
      continue;
    }
    std::ifstream in(p);
    // With exceptions switched off, a syntax error gives a discarded value that can be reported
    // like the other faults instead of ending the test.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      bad.push_back(Rel(p) + ": not a JSON object");
    } else {
      if (j.contains("pivot")) {
        const auto& pv = j["pivot"];
        // The array and size checks come first because the later conditions index into the value.
        // Both bounds are allowed, so a pivot of [0, 1] passes.
        if (!pv.is_array() || pv.size() != 2 || !pv[0].is_number() || pv[0] < 0 || pv[0] > 1 || pv[1] < 0 || pv[1] > 1)
          bad.push_back(Rel(p) + ": pivot must be [x,y] in 0..1");
      }
      if (j.contains("border")) {
        const auto& b = j["border"];
        // Left plus right must stay below the width, and bottom plus top below the height. On a 90
        // px wide picture 45 + 45 is rejected, while 44 + 45 leaves a centre one pixel wide.
        if (!b.is_array() || b.size() != 4 || b[0].get<int>() + b[2].get<int>() >= pic->w ||
            b[1].get<int>() + b[3].get<int>() >= pic->h)
          bad.push_back(Rel(p) + ": border must be [l,b,r,t] leaving a centre");
      }
    }
    SDL_FreeSurface(pic);
  }
  EXPECT_TRUE(bad.empty()) << JoinNames(bad);
}

TEST_F(AssetsLoad, EverySoundLoadsWithoutClipping) {
  auto sounds = FilesWith({".wav", ".ogg"});
  // 16 is the 14 named .wav sounds plus the 2 music loops.
  ASSERT_GE(sounds.size(), 16u);
  std::vector<std::string> bad;
  for (const auto& p : sounds) {
    Mix_Chunk* c = Mix_LoadWAV(p.string().c_str());
    if (!c) {
      bad.push_back(Rel(p) + ": " + Mix_GetError());
      continue;
    }
    const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
    // alen counts bytes, so this is the number of 16-bit samples with both channels included.
    size_t n = c->alen / sizeof(Sint16);
    int peak = 0;
    // The magnitude is taken as an int, where -32768 becomes 32768; a 16-bit value could not hold
    // that.
    for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    // Below full scale with a little headroom: 32440 is about -0.1 dBFS.
    if (peak >= 32440) bad.push_back(Rel(p) + ": clips (peak " + std::to_string(peak) + ")");
    // An empty sound has a peak of 0 and would pass the clipping check, so it is tested
    // separately.
    if (n == 0) bad.push_back(Rel(p) + ": empty");
    Mix_FreeChunk(c);
  }
  EXPECT_TRUE(bad.empty()) << JoinNames(bad);
}

TEST_F(AssetsLoad, MusicLoopsJoinWithoutAJump) {
  auto music = FilesWith({".ogg"});
  ASSERT_GE(music.size(), 2u);
  for (const auto& p : music) {
    // The file is opened once as streamed music, then decoded whole as a chunk, because the music
    // handle gives no access to the samples that the seam check needs.
    Mix_Music* m = Mix_LoadMUS(p.string().c_str());
    ASSERT_NE(m, nullptr) << Rel(p) << ": " << Mix_GetError();
    Mix_FreeMusic(m);
    Mix_Chunk* c = Mix_LoadWAV(p.string().c_str());
    ASSERT_NE(c, nullptr) << Rel(p);
    const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
    // A frame is one sample for each of two channels, 4 bytes in all: 176400 bytes are 44100
    // frames, or one second.
    size_t frames = c->alen / (2 * sizeof(Sint16));
    double seconds = frames / 44100.0;
    EXPECT_GE(seconds, 30.0) << Rel(p);
    EXPECT_LE(seconds, 60.0) << Rel(p);
    // Across the seam the wave should move no more than between neighbouring samples inside it.
    for (int ch = 0; ch < 2; ++ch) {
      // Samples are interleaved, left then right, so channel 1 of the last frame is at 2 * (frames
      // - 1) + 1. The seam is the step from there back to the same channel of frame 0; 1600 is
      // about 5% of full scale.
      int last = s[2 * (frames - 1) + ch], first = s[ch];
      EXPECT_LT(std::abs(last - first), 1600) << Rel(p) << " channel " << ch << ": last " << last << ", first " << first;
    }
    Mix_FreeChunk(c);
  }
}

TEST_F(AssetsLoad, FontsOpen) {
  for (const char* name : {"Fonts/Game-Regular.ttf", "Fonts/Game-Bold.ttf"}) {
    TTF_Font* f = TTF_OpenFont((kAssets / name).string().c_str(), 32);
    ASSERT_NE(f, nullptr) << name << ": " << TTF_GetError();
    int w = 0, h = 0;
    // TTF_SizeUTF8 returns 0 on success; the width check then makes sure the text takes up room.
    EXPECT_EQ(TTF_SizeUTF8(f, "Carrom 123", &w, &h), 0);
    EXPECT_GT(w, 0);
    TTF_CloseFont(f);
  }
}

}  // namespace
