// The editor's saved levels (a damaged or hostile store, or one fetched from a server) edited by
// byte splices: an edit that succeeds leaves a levels table, with the edited level as written and
// every other level's bytes as they were.
#include <map>

#include "engine/data/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/editor/LevelStore.h"

using Carrom::LevelStore;

namespace {

// Each level's exact bytes in a table that parses.
std::map<std::string, std::string> LevelBytes(std::string_view store, const engine::Json& table) {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : table.items()) {
        if (auto span = LevelStore::FindMember(store, key))
            out[key] = std::string(store.substr(span->valueBegin, span->valueEnd - span->valueBegin));
    }
    return out;
}

void CheckEdit(std::string_view store, const LevelStore::Result& r, std::string_view level, bool replace) {
    if (!r.ok) return;
    auto after = LevelStore::Parse(r.text);
    FUZZ_CHECK(after.has_value());
    const std::string key = "Level" + std::to_string(r.number);
    FUZZ_CHECK(after->contains(key) && (*after)[key] == *engine::ParseJson(level));
    auto before = LevelStore::Parse(store);
    if (!before) return;
    auto kept = LevelBytes(store, *before), now = LevelBytes(r.text, *after);
    for (const auto& [k, bytes] : kept)
        if (k != key || !replace) FUZZ_CHECK(now[k] == bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int number = data[0] % 8;
    const std::string_view store = fuzz::Text(data + 1, size - 1);
    const std::string level = LevelStore::LevelText({{"Striker", {0, -4, 0}}, {"Coin", {1.5f, 2, 0}, {1, 1, 1}, 45}});

    (void)LevelStore::FindMember(store, "Level" + std::to_string(number));
    CheckEdit(store, LevelStore::Append(store, number, level), level, false);
    CheckEdit(store, LevelStore::Replace(store, number, level), level, true);
    return 0;
}
