#pragma once
// The player's persistent key-value store (options, progress flags). Each key holds one int, float
// or string; every change goes to disk at once, so nothing is lost if the game is killed.

#include <filesystem>
#include <string>
#include <string_view>

namespace vm {

class Settings {
 public:
  // Loads the file (missing = empty). A damaged file is moved aside and the store starts empty.
  static void Open(const std::filesystem::path& file);
  static void OpenDefault();  // settings.json in the data folder
  // Forgets every value; until the next Open the store lives in memory only.
  static void Close();

  static bool HasKey(std::string_view key);
  // A missing key, or a key holding another type, reads as the default.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // A set replaces both the value and the type of the key.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the store now; failures are logged and the values stay in memory.
  static void Save();
};

}  // namespace vm
