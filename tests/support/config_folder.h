#pragma once
// Points the profile's folder (the user's configuration folder) at a test's own folder while it
// lives, so that a test's profile writes never reach the user's files.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class ScopedConfigFolder {
 public:
  explicit ScopedConfigFolder(const std::filesystem::path& folder) {
    if (const char* old = std::getenv(kVariable)) old_ = old;
    Set(folder.string().c_str());
  }
  ~ScopedConfigFolder() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedConfigFolder(const ScopedConfigFolder&) = delete;
  ScopedConfigFolder& operator=(const ScopedConfigFolder&) = delete;

 private:
#ifdef _WIN32
  static constexpr const char* kVariable = "APPDATA";
  static void Set(const char* value) {
    _putenv_s(kVariable, value == nullptr ? "" : value);
  }
#else
  static constexpr const char* kVariable = "XDG_CONFIG_HOME";
  static void Set(const char* value) {
    value != nullptr ? setenv(kVariable, value, 1) : unsetenv(kVariable);
  }
#endif
  std::optional<std::string> old_;
};
