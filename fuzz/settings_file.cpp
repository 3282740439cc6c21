// The stored-settings file as found at start-up (beside an intact previous copy), then a save and
// a second start: whatever the file held, the game starts and what it saves reads back.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/Prefs.h"
#include "fuzz/FuzzSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The process id in the directory name keeps fuzzers running side by side out of each other's
// files; both paths are set once, at initialisation.
fs::path dir, file;
std::string goodCopy;

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the store opens the file.
void Write(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
size_t DamagedCopies() {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".damaged-") != std::string::npos;
    return n;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    dir = fs::temp_directory_path() / ("carrom-fuzz-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    file = dir / "prefs.json";
    Prefs::Open(file);
    Prefs::SetInt("TOTAL_STARS", 12);
    Prefs::SetString("SCORE", R"({"Level1":{"score":3,"gold":10}})");
    Prefs::SetFloat("vol", 0.5f);
    Prefs::Close();
    std::ifstream in(file, std::ios::binary);
    goodCopy.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Damaged copies set aside for an earlier input go too, so each input starts from the same
    // pair of files.
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    Write(file, fuzz::Text(data, size));
    Write(fs::path(file.string() + ".bak"), goodCopy);

    FUZZ_CHECK(Prefs::Open(file));
    (void)Prefs::GetInt("TOTAL_STARS");
    (void)Prefs::GetString("SCORE");
    (void)Prefs::GetFloat("vol");
    Prefs::SetInt("fuzz", 1);
    FUZZ_CHECK(Prefs::Save());
    Prefs::Close();

    // Counted after the first open, which may set the input aside: if that left 1 copy, the second
    // open must still find 1, so the saved file was not taken for a damaged one.
    const size_t damaged = DamagedCopies();
    FUZZ_CHECK(Prefs::Open(file));
    FUZZ_CHECK(Prefs::GetInt("fuzz") == 1);
    FUZZ_CHECK(DamagedCopies() == damaged);
    Prefs::Close();
    return 0;
}
