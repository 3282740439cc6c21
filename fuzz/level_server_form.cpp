// An upload's form body as the level server decodes it, then the levels table it carries as the
// server checks it: a table the server would store must read in full by the game and the editor.
#include "FormFields.h"
#include "LevelsTable.h"
#include "engine/data/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/editor/LevelStore.h"
#include "game/editor/UploadName.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    std::string error;
    (void)levelserver::DecodeForm(text, {"filename"}, error);
    auto form = levelserver::DecodeForm(text, {"body", "user"}, error);
    if (!form) return 0;
    FUZZ_CHECK(form->size() == 2 && form->count("body") && form->count("user"));
    (void)Carrom::IsValidUploadName(form->at("user"));
    const std::string& body = form->at("body");
    if (levelserver::IsLevelsTable(body, error)) {
        auto table = engine::ParseObject(body);
        FUZZ_CHECK(table && table->size() > 0);
        FUZZ_CHECK(Carrom::LevelStore::Parse(body).has_value());
    }
    return 0;
}
