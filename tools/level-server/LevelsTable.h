// What the server accepts as an uploaded levels table: the form the editor writes and the game
// reads, so nothing is stored that the game would trip over.
#pragma once
#include <string>
#include <string_view>

namespace levelserver {

/// True when `text` is a JSON object of one or more members "Level" + N (N from 1, no leading
/// zero), each an object or array of board objects {"Name": string, "pos": 3-vector,
/// "scale": 3-vector, "rot": number}. Otherwise false with `error` naming the first fault.
bool IsLevelsTable(std::string_view text, std::string& error);

}  // namespace levelserver
