// contact-sheet: one labelled PNG of every picture under assets/, and a table of every sound
// (length, peak level, and for music the jump at the loop seam), for reviewing the asset set.
//
//   contact-sheet [--assets DIR] [--out FILE] [--filter TEXT] [--cell PX] [--columns N]
//
// SVGs are rasterised through SDL2_image, the same rasteriser the game uses, so what the sheet
// shows is what the game draws. Small pictures are drawn larger (up to 4x) by rewriting the
// SVG's width/height, so detail stays crisp.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path assets = fs::path(CARROM_SOURCE_DIR) / "assets";
  fs::path out = fs::path(CARROM_SOURCE_DIR) / "build" / "contact-sheet.png";
  std::string filter;
  int cell = 220;
  int columns = 10;
};

// ok stays false when the sound could not be loaded; the numbers are then the defaults and the
// table prints an error row instead.
struct SoundInfo {
  std::string path;
  double seconds = 0;
  double peakDb = -120;
  double seam = 0;  // |last - first| sample, full scale 1.0 (music only)
  bool ok = false;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Matches only inside an opening svg tag, because [^>]* cannot cross its end. The \s before the
// name keeps stroke-width="2" from being taken for width. On false, w may already have been set.
bool ReadSvgSize(const std::string& text, double& w, double& h) {
  std::smatch m;
  static const std::regex wre(R"(<svg[^>]*\swidth="([0-9.]+))");
  static const std::regex hre(R"(<svg[^>]*\sheight="([0-9.]+))");
  if (!std::regex_search(text, m, wre)) return false;
  w = std::stod(m[1]);
  if (!std::regex_search(text, m, hre)) return false;
  h = std::stod(m[1]);
  return true;
}

// Loads a picture at about `fit` pixels on its longer side (SVG re-rasterised, PNG scaled later).
SDL_Surface* LoadPicture(const fs::path& p, int fit, int& natW, int& natH) {
  if (p.extension() == ".png") {
    SDL_Surface* s = IMG_Load(p.string().c_str());
    if (s) {
      natW = s->w;
      natH = s->h;
    }
    return s;
  }
  std::string text = ReadFile(p);
  double w = 0, h = 0;
  if (!ReadSvgSize(text, w, h)) {
    // The RWops reads straight from text's buffer without copying it, so text has to live until
    // the SVG has been parsed.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    return rw ? IMG_LoadSVG_RW(rw) : nullptr;
  }
  natW = static_cast<int>(w);
  natH = static_cast<int>(h);
  // With fit 212, a 64x32 SVG gets 212/64 = 3.3125 and becomes 212x106, a 24x24 one is held at 4
  // and becomes 96x96, and a 1000x500 one shrinks to 212x106.
  double scale = std::min(4.0, fit / std::max(w, h));
  char buf[64];
  std::snprintf(buf, sizeof buf, "width=\"%.1f\"", w * scale);
  text = std::regex_replace(text, std::regex(R"(width="[0-9.]+")"), buf, std::regex_constants::format_first_only);
  std::snprintf(buf, sizeof buf, "height=\"%.1f\"", h * scale);
  text = std::regex_replace(text, std::regex(R"(height="[0-9.]+")"), buf, std::regex_constants::format_first_only);
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  return rw ? IMG_LoadSVG_RW(rw) : nullptr;
}

// The pattern is counted from the corner of r, so it starts with a light square there. Squares at
// the right and bottom edges are cut to fit: a 220-pixel cell holds 13 squares of 16 and a last
// one of 12.
void FillChecker(SDL_Surface* dst, SDL_Rect r, int sq) {
  for (int y = r.y; y < r.y + r.h; y += sq) {
    for (int x = r.x; x < r.x + r.w; x += sq) {
      bool dark = (((x - r.x) / sq) + ((y - r.y) / sq)) % 2;
      SDL_Rect c{x, y, std::min(sq, r.x + r.w - x), std::min(sq, r.y + r.h - y)};
      SDL_FillRect(dst, &c, dark ? SDL_MapRGB(dst->format, 150, 150, 158) : SDL_MapRGB(dst->format, 185, 185, 192));
    }
  }
}

// Does nothing without a font, so the sheet can still be drawn when the font is missing. A maxW
// above 0 wraps the text at that many pixels; 0 leaves the width unlimited.
void DrawText(SDL_Surface* dst, TTF_Font* font, const std::string& text, int x, int y, SDL_Color col, int maxW = 0) {
  if (!font || text.empty()) return;
  SDL_Surface* t = maxW > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), col, static_cast<Uint32>(maxW))
                            : TTF_RenderUTF8_Blended(font, text.c_str(), col);
  if (!t) return;
  SDL_Rect r{x, y, t->w, t->h};
  SDL_BlitSurface(t, nullptr, dst, &r);
  SDL_FreeSurface(t);
}

// freq and channels must be the values given to Mix_OpenAudio, because Mix_LoadWAV converts the
// sound to the open device's format. That conversion to 16-bit samples is also what allows the
// cast to Sint16 below.
SoundInfo MeasureSound(const fs::path& p, const std::string& rel, int freq, int channels) {
  SoundInfo info;
  info.path = rel;
  Mix_Chunk* c = Mix_LoadWAV(p.string().c_str());
  if (!c) return info;
  auto* s = reinterpret_cast<const Sint16*>(c->abuf);
  // Counts samples of all channels together: 176400 bytes are 88200 samples, which at 2 channels
  // and 44100 Hz make 1.0 second.
  size_t n = c->alen / sizeof(Sint16);
  int peak = 0;
  for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  info.ok = true;
  info.seconds = static_cast<double>(n) / channels / freq;
  // A peak of 16384 is half of full scale and gives about -6.0 dB. Silence gets -120, where the
  // logarithm would give minus infinity.
  info.peakDb = peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -120.0;
  // Two frames are needed for the first and last to differ. Each channel is compared with itself
  // and the largest jump kept: with 8 stereo samples, s[6] against s[0] and s[7] against s[1].
  if (n >= static_cast<size_t>(2 * channels)) {
    double worst = 0;
    for (int ch = 0; ch < channels; ++ch)
      worst = std::max(worst, std::abs(s[n - channels + ch] - s[ch]) / 32768.0);
    info.seam = worst;
  }
  Mix_FreeChunk(c);
  return info;
}

// "StrikerSprites/2" before "StrikerSprites/10": digit runs compare as numbers.
bool NaturalLess(const fs::path& pa, const fs::path& pb) {
  const std::string a = pa.generic_string(), b = pb.generic_string();
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t ie = i, je = j;
      while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
      while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
      unsigned long na = std::stoul(a.substr(i, ie - i)), nb = std::stoul(b.substr(j, je - j));
      // For 2 against 10 the numbers decide, although '2' sorts after '1' as a character. Equal
      // values such as 7 and 07 skip both runs, whatever their lengths, and the comparison goes on
      // behind them.
      if (na != nb) return na < nb;
      i = ie;
      j = je;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  // Reached when at least one string has run out: the one with less left comes first, so a prefix
  // sorts before the longer path.
  return a.size() - i < b.size() - j;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument and moves i past it, so the loop does not read it as an option.
    // A missing value becomes an empty string, which atoi turns into 0 and the clamps into a cell
    // of 60 or 1 column.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--assets") o.assets = next();
    else if (a == "--out") o.out = next();
    else if (a == "--filter") o.filter = next();
    else if (a == "--cell") o.cell = std::max(60, std::atoi(next().c_str()));
    else if (a == "--columns") o.columns = std::max(1, std::atoi(next().c_str()));
    else {
      std::fprintf(stderr, "usage: contact-sheet [--assets DIR] [--out FILE] [--filter TEXT] [--cell PX] [--columns N]\n");
      return 2;
    }
  }
  // The dummy driver lets sounds be decoded on a machine without a sound card; a driver already
  // chosen in the environment is kept.
  if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "contact-sheet: SDL init failed: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  const int freq = 44100, channels = 2;
  bool audio = Mix_OpenAudio(freq, AUDIO_S16SYS, channels, 1024) == 0;
  if (!audio) std::fprintf(stderr, "contact-sheet: no audio device (%s); sounds not measured\n", Mix_GetError());

  std::vector<fs::path> pictures, sounds;
  std::error_code ec;
  // With the error_code overloads a folder that cannot be read ends the loop with ec set instead
  // of throwing, and the check below the loop turns that into exit status 1.
  for (auto it = fs::recursive_directory_iterator(o.assets, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string rel = fs::relative(it->path(), o.assets).generic_string();
    if (!o.filter.empty() && rel.find(o.filter) == std::string::npos) continue;
    std::string ext = it->path().extension().string();
    if (ext == ".svg" || ext == ".png") pictures.push_back(it->path());
    if (ext == ".wav" || ext == ".ogg") sounds.push_back(it->path());
  }
  if (ec) {
    std::fprintf(stderr, "contact-sheet: cannot read %s: %s\n", o.assets.string().c_str(), ec.message().c_str());
    return 1;
  }
  std::sort(pictures.begin(), pictures.end(), NaturalLess);
  std::sort(sounds.begin(), sounds.end(), NaturalLess);

  fs::path fontPath = o.assets / "Fonts" / "Game-Bold.ttf";
  TTF_Font* font = TTF_OpenFont(fontPath.string().c_str(), 15);
  TTF_Font* title = TTF_OpenFont(fontPath.string().c_str(), 28);
  if (!font) std::fprintf(stderr, "contact-sheet: no font at %s; labels left out\n", fontPath.string().c_str());

  std::vector<SoundInfo> infos;
  if (audio) {
    for (const auto& p : sounds) infos.push_back(MeasureSound(p, fs::relative(p, o.assets).generic_string(), freq, channels));
  }

  const int cell = o.cell, labelH = 40, pad = 10, header = 60, soundRow = 24;
  // No more columns than pictures, yet at least 1, since the next line divides by cols. That
  // division rounds up: 23 pictures in 10 columns give 32 / 10 = 3 rows.
  int cols = std::min<int>(o.columns, std::max<size_t>(1, pictures.size()));
  int rows = static_cast<int>((pictures.size() + cols - 1) / cols);
  int width = std::max(cols * (cell + pad) + pad, 900);
  // Must agree with the positions computed below: header, picture rows, 50 for the sound heading,
  // then one soundRow per measured sound. 23 pictures in 10 columns at cell 220 without sounds
  // give 60 + 3 * 270 + 10 + 50 + 10 = 940.
  int height = header + rows * (cell + labelH + pad) + pad + 50 + static_cast<int>(infos.size()) * soundRow + pad;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 250, 244, 232));
  const SDL_Color ink{59, 35, 20, 255}, bad{200, 30, 30, 255};
  DrawText(sheet, title, "Carrom assets: " + std::to_string(pictures.size()) + " pictures, " + std::to_string(sounds.size()) + " sounds", pad, 14, ink);

  int failures = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    int cx = pad + static_cast<int>(i % cols) * (cell + pad);
    int cy = header + static_cast<int>(i / cols) * (cell + labelH + pad);
    SDL_Rect box{cx, cy, cell, cell};
    FillChecker(sheet, box, 16);
    std::string rel = fs::relative(pictures[i], o.assets).generic_string();
    int natW = 0, natH = 0;
    SDL_Surface* pic = LoadPicture(pictures[i], cell - 8, natW, natH);
    std::string label = rel;
    if (!pic) {
      ++failures;
      std::printf("PICTURE %s FAILED: %s\n", rel.c_str(), IMG_GetError());
      DrawText(sheet, font, "FAILED TO LOAD", cx + 8, cy + cell / 2, bad);
    } else {
      // Shrinks but does not enlarge: a 500x250 PNG in a 212-pixel space gets 0.424 and becomes
      // 212x106, while a small PNG keeps its own size.
      double s = std::min(1.0, std::min(static_cast<double>(cell - 8) / pic->w, static_cast<double>(cell - 8) / pic->h));
      SDL_Rect dst{0, 0, static_cast<int>(pic->w * s), static_cast<int>(pic->h * s)};
      dst.x = cx + (cell - dst.w) / 2;
      dst.y = cy + (cell - dst.h) / 2;
      SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_BLEND);
      SDL_BlitScaled(pic, nullptr, sheet, &dst);
      SDL_FreeSurface(pic);
      std::printf("PICTURE %s %dx%d\n", rel.c_str(), natW, natH);
      label += "  " + std::to_string(natW) + "x" + std::to_string(natH);
    }
    DrawText(sheet, font, label, cx, cy + cell + 2, ink, cell);
  }

  int sy = header + rows * (cell + labelH + pad) + pad;
  DrawText(sheet, title, "Sounds (length, peak dBFS, loop seam jump)", pad, sy, ink);
  sy += 44;
  for (const auto& s : infos) {
    // rfind with position 0 tests for a prefix; it counts on generic_string having written the
    // path with forward slashes.
    bool music = s.path.rfind("Music/", 0) == 0;
    char len[32], pk[48], seam[48], line[512];
    std::snprintf(len, sizeof len, "%.2f s", s.seconds);
    std::snprintf(pk, sizeof pk, "peak %.1f dBFS", s.peakDb);
    std::snprintf(seam, sizeof seam, "seam jump %.4f", s.seam);
    if (s.ok) {
      std::snprintf(line, sizeof line, "%-48s %9s   %-16s %s", s.path.c_str(), len, pk, music ? seam : "");
      SDL_Color col = s.peakDb < 0 ? ink : bad;
      DrawText(sheet, font, s.path, pad, sy, ink);
      DrawText(sheet, font, len, pad + 420, sy, ink);
      DrawText(sheet, font, pk, pad + 540, sy, col);
      if (music) DrawText(sheet, font, seam, pad + 720, sy, ink);
    } else {
      ++failures;
      std::snprintf(line, sizeof line, "%s FAILED: %s", s.path.c_str(), Mix_GetError());
      DrawText(sheet, font, line, pad, sy, bad);
    }
    std::printf("SOUND %s\n", line);
    sy += soundRow;
  }

  fs::create_directories(o.out.parent_path(), ec);
  int rc = IMG_SavePNG(sheet, o.out.string().c_str());
  if (rc != 0) std::fprintf(stderr, "contact-sheet: cannot write %s: %s\n", o.out.string().c_str(), IMG_GetError());
  else std::printf("wrote %s (%dx%d)\n", o.out.string().c_str(), width, height);
  SDL_FreeSurface(sheet);
  if (font) TTF_CloseFont(font);
  if (title) TTF_CloseFont(title);
  if (audio) Mix_CloseAudio();
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  // 0 means the sheet was written and no picture or measured sound failed to load; 1 also covers a
  // written sheet with failures, and 2 is kept for wrong arguments.
  return rc != 0 || failures > 0 ? 1 : 0;
}
