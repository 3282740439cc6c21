// Settings the game leaves open: server addresses, ad unit ids, the analytics key, page
// addresses. Read from assets/config.json, overridden member by member by <data>/config.json,
// then by command-line "--set key.path=value".
//
// A string value "$ENV:NAME" is read from the environment variable NAME when asked for, so
// secrets stay out of committed files; an unset variable gives the caller's default.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Json.h"

namespace engine {

class Config {
public:
    /// Replaces the configuration. Missing files are skipped (the data file is optional),
    /// malformed ones are logged with the parse error and skipped. `sets` holds "a.b=value"
    /// texts; the value is read as JSON when it parses (numbers, true, false, quoted strings),
    /// otherwise as a plain string.
    static void Load(const std::filesystem::path& assetsConfig, const std::filesystem::path& dataConfig,
                     const std::vector<std::string>& sets);

    /// Dotted keys walk nested objects ("levelServer.url"). Missing keys, values of another
    /// kind and unset "$ENV:" variables give `def`.
    static std::string GetString(std::string_view dottedKey, std::string_view def = "");
    /// Numbers, or strings holding a whole number.
    static int GetInt(std::string_view dottedKey, int def = 0);
    /// true/false, numbers (non-zero is true), or the strings "true", "false", "1", "0".
    static bool GetBool(std::string_view dottedKey, bool def = false);
    static double GetDouble(std::string_view dottedKey, double def = 0);

    /// The merged document, with "$ENV:" values left as written.
    static const Json& Root();

    /// True for names whose values must never reach a log ("key", "secret", "token").
    static bool IsSecretName(std::string_view dottedKey);
};

} // namespace engine
