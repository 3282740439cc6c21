// The editor's store of saved levels: one compact JSON text of "Level" + N members, the same
// form as the game's levels table. Edits are byte splices of that text, so a level that is not
// touched keeps its exact bytes, and every function here refuses rather than write a text that is
// no longer a levels table.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Json.h"

namespace Carrom {

class LevelStore {
public:
    /// One board object as a level entry.
    struct Entry {
        std::string name;
        engine::Vector3 pos;
        engine::Vector3 scale{1, 1, 1};
        float rot = 0;
    };

    /// The outcome of an edit: the new text, or why the store was left as it was.
    struct Result {
        bool ok = false;
        std::string text;
        /// The level number actually written (an append may move to a free number).
        int number = 0;
        std::string message;
    };

    /// Bytes of a member inside the text: from the key's opening quote to the end of its value.
    struct Span {
        size_t keyBegin = 0;
        size_t valueBegin = 0;
        size_t valueEnd = 0;
    };

    /// A larger store is refused rather than cut: the prefs file and the server both hold it whole.
    static constexpr size_t kMaxStoreBytes = size_t{4} << 20;

    /// {"Object0":{"Name":..,"pos":[x,y,z],"scale":[x,y,z],"rot":r},...}, numbers as single
    /// precision widened to double (1.1 -> 1.10000002384186).
    static std::string LevelText(const std::vector<Entry>& entries);

    /// The top-level member with exactly this key, found by walking the text (strings and nesting
    /// respected), or nothing when the text holds no such member or is not an object.
    static std::optional<Span> FindMember(std::string_view store, std::string_view key);

    /// Adds "Level" + number -> level at the end. An empty or "{}" store becomes a one-level table;
    /// a number already used moves to the first free number above the highest; a damaged store
    /// is refused.
    static Result Append(std::string_view store, int number, std::string_view levelText);

    /// Replaces the value of "Level" + number and nothing else.
    static Result Replace(std::string_view store, int number, std::string_view levelText);

    /// The text as a levels table: an object whose members are "Level" + N (N from 1, no leading
    /// zeros) holding an object or an array. Nothing, with the reason, for anything else.
    static std::optional<engine::Json> Parse(std::string_view text, std::string* why = nullptr);

    /// N of a "Level" + N key, or 0 when the key is not of that form.
    static int NumberOfKey(std::string_view key);
    /// The level numbers of a table in ascending order.
    static std::vector<int> Numbers(const engine::Json& table);
};

} // namespace Carrom
