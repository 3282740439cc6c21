#include "engine/storage/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/data/Json.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFormat = "carrom-prefs";
constexpr int kVersion = 1;
// The fixed start of every file we write; only the checksum digits vary.
constexpr const char* kHeadBeforeCrc = R"({"format":"carrom-prefs","version":1,"crc32":)";
constexpr std::string_view kHeadBeforeEntries = R"(,"entries":)";
// Anything larger is not a settings file of ours; refuse it rather than read it into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

using Value = std::variant<std::string, int, float>;
using Values = std::map<std::string, Value>;

struct Store {
    fs::path file;
    Values values;
    bool open = false;
    bool dirty = false;
    bool saveFailing = false; // report a failing disk once, not every frame
};

Store& S() {
    static Store store;
    return store;
}

// Text that is not UTF-8 cannot be stored as written; keep the U+FFFD form in memory too, so
// the game reads the same before and after a restart.
std::string CleanKey(const std::string& key) {
    return IsValidUtf8(key) ? key : ToValidUtf8(key);
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
    fs::path r = p;
    r += suffix;
    return r;
}
fs::path BackupOf(const fs::path& p) { return WithSuffix(p, ".bak"); }
fs::path TempOf(const fs::path& p) { return WithSuffix(p, ".tmp"); }

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

std::uint32_t Crc32(std::string_view data) {
    static constexpr auto kTable = MakeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

Json FloatToJson(float f) {
    // JSON has no NaN or infinity; keep them as words so the file stays valid.
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return NumberFromFloat(f);
}

std::string Serialize(const Values& values) {
    Json entries = Json::object();
    for (const auto& [key, value] : values) {
        Json e = Json::object();
        if (const auto* s = std::get_if<std::string>(&value)) {
            e["t"] = "s";
            e["v"] = *s;
        } else if (const auto* i = std::get_if<int>(&value)) {
            e["t"] = "i";
            e["v"] = *i;
        } else {
            e["t"] = "f";
            e["v"] = FloatToJson(std::get<float>(value));
        }
        entries[key] = std::move(e);
    }
    // The checksum covers the entries exactly as they are on disk, so Deserialize needs no
    // second rendering of the values to check it.
    const std::string body = WriteCompact(entries);
    return std::string(kHeadBeforeCrc) + std::to_string(Crc32(body)) + std::string(kHeadBeforeEntries) + body + "}\n";
}

struct Loaded {
    Values values;
    // Keys whose entries a whole file (its checksum matches) holds in a form no version of ours
    // writes: the rest of the file is used, and these are taken from the previous copy.
    std::vector<std::string> unreadable;
};

// True when `text` is in the layout we write and its checksum matches: the bytes are exactly
// what a writer wrote, so any entry that reads is one we can trust.
bool ChecksumMatches(std::string_view text) {
    const std::string_view head = kHeadBeforeCrc;
    if (text.size() < head.size() || text.substr(0, head.size()) != head) return false;
    size_t at = head.size(), digitsEnd = at;
    while (digitsEnd < text.size() && digitsEnd - at < 10 && text[digitsEnd] >= '0' && text[digitsEnd] <= '9') ++digitsEnd;
    if (digitsEnd == at || text.substr(digitsEnd, kHeadBeforeEntries.size()) != kHeadBeforeEntries) return false;
    const size_t from = digitsEnd + kHeadBeforeEntries.size();
    if (text.size() < from + 2 || text.substr(text.size() - 2) != "}\n") return false;
    std::uint64_t crc = 0;
    for (size_t i = at; i < digitsEnd; ++i) crc = crc * 10 + static_cast<std::uint64_t>(text[i] - '0');
    return crc == Crc32(text.substr(from, text.size() - 2 - from));
}

bool ReadEntry(const Json& e, Value& out) {
    const std::string t = ReadString(Member(e, "t"));
    const Json* v = Member(e, "v");
    if (!v) return false;
    if (t == "s" && v->is_string()) {
        out = v->get<std::string>();
        return true;
    }
    if (t == "i" && v->is_number_integer()) {
        if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return false;
        auto i = v->get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (t == "f" && v->is_number()) {
        out = static_cast<float>(v->get<double>());
        return true;
    }
    if (t == "f" && v->is_string()) {
        const auto& w = v->get_ref<const std::string&>();
        if (w == "nan") out = std::numeric_limits<float>::quiet_NaN();
        else if (w == "inf") out = std::numeric_limits<float>::infinity();
        else if (w == "-inf") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    return false;
}

// A file whose checksum fails is not trusted at all; one whose checksum matches is used entry by
// entry, since a reader fault must never cost the values it can read.
std::optional<Loaded> Deserialize(const std::string& text, std::string& error) {
    const bool whole = ChecksumMatches(text);
    // Entries sit two levels down and hold no nesting of their own.
    auto doc = ParseObject(text, &error, {.maxBytes = kMaxFileBytes, .maxDepth = 8});
    if (!doc) return std::nullopt;
    if (ReadString(Member(*doc, "format")) != kFormat) {
        error = "not a settings file (format member missing or wrong)";
        return std::nullopt;
    }
    const Json* version = Member(*doc, "version");
    if (!version || !version->is_number_integer() || version->get<std::int64_t>() != kVersion) {
        error = "unknown version";
        return std::nullopt;
    }
    const Json* crc = Member(*doc, "crc32");
    const Json* entries = Member(*doc, "entries");
    if (!crc || !crc->is_number_unsigned() || !entries || !entries->is_object()) {
        error = "crc32 or entries missing";
        return std::nullopt;
    }
    if (!whole) {
        error = text.find(kHeadBeforeEntries) == std::string::npos || text.size() < 2 ||
                        text.compare(text.size() - 2, 2, "}\n") != 0
                    ? "not in the layout we write"
                    : "checksum mismatch";
        return std::nullopt;
    }
    Loaded out;
    for (const auto& [key, e] : entries->items()) {
        Value v;
        if (ReadEntry(e, v)) out.values.emplace(key, std::move(v));
        else out.unreadable.push_back(key);
    }
    return out;
}

enum class LoadResult { Missing, Loaded, Damaged };

LoadResult TryLoad(const fs::path& p, Loaded& out, std::string& error) {
    std::error_code ec;
    auto status = fs::status(p, ec);
    if (ec || !fs::exists(status)) return LoadResult::Missing;
    if (!fs::is_regular_file(status)) {
        error = "not a regular file";
        return LoadResult::Damaged;
    }
    auto size = fs::file_size(p, ec);
    if (ec || size > kMaxFileBytes) {
        error = ec ? "cannot read size: " + ec.message() : "file too large";
        return LoadResult::Damaged;
    }
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!in.good() && !in.eof()) {
        error = "cannot read";
        return LoadResult::Damaged;
    }
    auto loaded = Deserialize(ss.str(), error);
    if (!loaded) return LoadResult::Damaged;
    out = std::move(*loaded);
    return LoadResult::Loaded;
}

std::string UtcStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Moves a damaged file out of the way (or copies it, when it is still the one in use), keeping
// it for inspection.
void SetAside(const fs::path& p, const std::string& why, bool copy = false) {
    fs::path target = WithSuffix(p, ".damaged-" + UtcStamp());
    for (int n = 1; fs::exists(target); ++n) {
        target = WithSuffix(p, ".damaged-" + UtcStamp() + "-" + std::to_string(n));
    }
    std::error_code ec;
    if (copy) fs::copy_file(p, target, ec);
    else fs::rename(p, target, ec);
    if (ec) {
        spdlog::warn("Prefs: {} is damaged ({}) and could not be set aside: {}", p.string(), why,
                     ec.message());
    } else {
        spdlog::warn("Prefs: {} is damaged ({}); kept as {}", p.string(), why, target.string());
    }
}

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the renames in `dir` durable.
void SyncDir(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool WriteStore(const fs::path& file, const std::string& text, std::string& error) {
    const fs::path tmp = TempOf(file);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = "cannot close " + tmp.string() + ": " + std::strerror(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The current file becomes the previous good copy. A crash between the two renames leaves
    // no current file and a good .bak, which Open falls back to.
    if (::rename(file.c_str(), BackupOf(file).c_str()) != 0 && errno != ENOENT) {
        error = "cannot keep previous copy: " + std::string(std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = "cannot replace " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    SyncDir(file.parent_path());
    return true;
}

// The current file reads but some entries do not: keep it aside for inspection and take those
// keys from the previous copy where it has them, so the first save writes everything readable.
void RecoverUnreadable(const fs::path& file, const fs::path& bak, const std::vector<std::string>& keys) {
    Store& s = S();
    Loaded previous;
    std::string error;
    const bool havePrevious = TryLoad(bak, previous, error) == LoadResult::Loaded;
    for (const auto& key : keys) {
        auto it = havePrevious ? previous.values.find(key) : previous.values.end();
        if (it != previous.values.end()) {
            s.values[key] = it->second;
            spdlog::error("Prefs: {}: the value of \"{}\" cannot be read; using the one in {}", file.string(), key,
                          bak.string());
        } else {
            spdlog::error("Prefs: {}: the value of \"{}\" cannot be read and has no earlier copy; it is dropped",
                          file.string(), key);
        }
    }
    // Written at once, so the file on disk holds every readable value again; the current file,
    // still readable, becomes the previous copy.
    SetAside(file, std::to_string(keys.size()) + " unreadable entries", /*copy=*/true);
    s.dirty = true;
    Prefs::Save();
}

} // namespace

bool Prefs::Open(const fs::path& file) {
    if (S().open) Close();
    Store& s = S();
    s.values.clear();
    s.file = file;
    s.open = true;
    s.dirty = false;
    s.saveFailing = false;

    std::error_code ec;
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        spdlog::error("Prefs: cannot create folder {}: {}; settings will not be kept",
                      file.parent_path().string(), ec.message());
        return false;
    }
    // A leftover from a write that was cut short; the current or previous copy is complete.
    fs::remove(TempOf(file), ec);

    std::string error;
    Loaded current;
    const fs::path bak = BackupOf(file);
    switch (TryLoad(file, current, error)) {
    case LoadResult::Loaded:
        s.values = std::move(current.values);
        if (!current.unreadable.empty()) RecoverUnreadable(file, bak, current.unreadable);
        return true;
    case LoadResult::Damaged: SetAside(file, error); break;
    case LoadResult::Missing: break;
    }

    error.clear();
    Loaded previous;
    switch (TryLoad(bak, previous, error)) {
    case LoadResult::Loaded:
        spdlog::warn("Prefs: using the previous good copy {}", bak.string());
        s.values = std::move(previous.values);
        for (const auto& key : previous.unreadable)
            spdlog::error("Prefs: {}: the value of \"{}\" cannot be read; it is dropped", bak.string(), key);
        s.dirty = true; // write a good current file at the end of the first frame
        return true;
    case LoadResult::Damaged:
        SetAside(bak, error);
        spdlog::error("Prefs: no usable copy of {}; starting with empty settings", file.string());
        return true;
    case LoadResult::Missing: break;
    }
    spdlog::info("Prefs: new settings file {}", file.string());
    return true;
}

void Prefs::Close() {
    Store& s = S();
    if (s.open && s.dirty) Save();
    s.values.clear();
    s.file.clear();
    s.open = false;
    s.dirty = false;
}

bool Prefs::IsOpen() { return S().open; }

const fs::path& Prefs::File() { return S().file; }

bool Prefs::HasKey(const std::string& key) { return S().values.count(CleanKey(key)) != 0; }

namespace {
template <class T>
T GetAs(const std::string& rawKey, const T& def) {
    const std::string key = CleanKey(rawKey);
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}
template <class T>
void SetAs(const std::string& rawKey, T value) {
    const std::string key = CleanKey(rawKey);
    if constexpr (std::is_same_v<T, std::string>) {
        if (!IsValidUtf8(value)) {
            spdlog::warn("Prefs: value of \"{}\" is not UTF-8; stored with U+FFFD in its place", key);
            value = ToValidUtf8(value);
        }
    }
    auto& values = S().values;
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(key, std::move(value));
    } else {
        const T* old = std::get_if<T>(&it->second);
        if (old && *old == value) return; // nothing to write
        it->second = std::move(value);
    }
    S().dirty = true;
}
} // namespace

std::string Prefs::GetString(const std::string& key, const std::string& def) { return GetAs(key, def); }
int Prefs::GetInt(const std::string& key, int def) { return GetAs(key, def); }
float Prefs::GetFloat(const std::string& key, float def) { return GetAs(key, def); }

void Prefs::SetString(const std::string& key, const std::string& value) { SetAs(key, value); }
void Prefs::SetInt(const std::string& key, int value) { SetAs(key, value); }
void Prefs::SetFloat(const std::string& key, float value) {
    // NaN never compares equal to itself; a NaN written twice still counts as a change, which
    // only costs one extra save.
    SetAs(key, value);
}

void Prefs::DeleteKey(const std::string& key) {
    if (S().values.erase(CleanKey(key))) S().dirty = true;
}

void Prefs::DeleteAll() {
    if (!S().values.empty()) S().dirty = true;
    S().values.clear();
}

bool Prefs::Save() {
    Store& s = S();
    if (!s.open) {
        spdlog::warn("Prefs: Save without an open settings file; changes stay in memory");
        return false;
    }
    // The file already holds what is in memory (a level replayed rewrites the same record).
    if (!s.dirty) return true;
    std::string error;
    if (!WriteStore(s.file, Serialize(s.values), error)) {
        if (!s.saveFailing) spdlog::error("Prefs: saving failed: {}", error);
        s.saveFailing = true;
        return false;
    }
    if (s.saveFailing) spdlog::info("Prefs: saving works again");
    s.saveFailing = false;
    s.dirty = false;
    return true;
}

bool Prefs::SaveFailing() { return S().open && S().saveFailing; }

void Prefs::EndOfFrame() {
    if (S().open && S().dirty) Save();
}

} // namespace engine
