// The game's stored settings: a small key/value store of strings, 32-bit integers and floats,
// kept in one file in the user's data folder.
//
// Every key holds one type; reading it as another type gives the default. Changes stay in
// memory until Save() or the app's EndOfFrame() call, which writes the whole store to a
// temporary file, syncs it and renames it over the current file, keeping the previous good copy
// as "<file>.bak". A damaged current file is renamed "<file>.damaged-<time>", reported, and the
// previous good copy is used instead, so a crash at any moment loses at most the current frame.
#pragma once
#include <filesystem>
#include <string>

namespace engine {

class Prefs {
public:
    /// Loads the store from `file` (creating its folder when missing). Returns false only when
    /// the folder cannot be created; the store then works in memory and saving logs errors.
    /// Opening again closes the current store first.
    static bool Open(const std::filesystem::path& file);
    /// Saves pending changes and forgets the store.
    static void Close();
    static bool IsOpen();

    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.f);

    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);

    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes the store to disk now (crash-safe) if anything changed since the last write.
    /// Returns false when the write failed; the changes stay pending and are tried again at the
    /// next EndOfFrame.
    static bool Save();
    /// Called by the app once per frame, after the frame's game code: saves if anything changed.
    static void EndOfFrame();
    /// True from a write that failed (a full disk, a folder that cannot be written) until a
    /// write succeeds again; the file on disk keeps the last state that was saved.
    static bool SaveFailing();

    /// The file of the open store (empty when none).
    static const std::filesystem::path& File();
};

} // namespace engine
