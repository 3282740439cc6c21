// The levels table as the hub reads it at start-up and the board reads each level's elements.
#include <cmath>
#include <set>

#include "engine/data/Assets.h"
#include "engine/data/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/hub/HomeSceneScript.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    Assets::SetRoot(CARROM_SOURCE_DIR "/assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json table = Carrom::HomeSceneScript::ReadLevelsTable(fuzz::Text(data, size));
    FUZZ_CHECK(table.is_object());
    for (size_t l = 0; l < MemberCount(table); ++l) {
        const Json& level = *MemberAt(table, l);
        for (size_t k = 0; k < MemberCount(level); ++k) {
            const Json& e = *MemberAt(level, k);
            // A template name must stay inside the assets folder, whatever the table says.
            const std::string name = ReadString(Member(e, "Name"));
            if (!name.empty()) {
                if (auto file = Assets::Resolve("Prefabs/" + name, {".json"})) {
                    const auto rel = file->lexically_relative(Assets::Root()).string();
                    FUZZ_CHECK(rel.rfind("..", 0) != 0);
                }
            }
            const Vector3 pos = ReadVector3(Member(e, "pos")), scale = ReadVector3(Member(e, "scale"));
            const float rot = ReadFloat(Member(e, "rot"));
            FUZZ_CHECK(std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z));
            FUZZ_CHECK(std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(rot));
        }
    }
    // The table is kept in the stored settings as text and read from there again.
    const std::string text = WriteCompact(table);
    auto again = ParseObject(text);
    FUZZ_CHECK(again && MemberCount(*again) == MemberCount(table));
    return 0;
}
