#pragma once
// Persisted preferences (integers and strings by key), saved atomically
// (temporary file flushed to the disk, renamed, folder flushed) so neither a
// crash nor a power cut leaves a broken file.
#include <string>

namespace engine {

class Prefs {
public:
    // Reads the file (missing: empty; unreadable or garbage: empty and one log line).
    static void Open(const std::string& path);
    static void OpenInMemory();  // tests: nothing is written
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();  // also done automatically after each change
    static const std::string& Path();
};

}  // namespace engine
