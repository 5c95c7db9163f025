// The whole test process runs under a comma-decimal locale, de_DE.UTF-8, as a clerk's desktop
// may: set before the QApplication (which takes its locale from the environment) exists. A
// machine without the locale gets it generated into the build folder with localedef (no root
// needed), found through LOCPATH.
#include "comma_locale.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kLocale = "de_DE.UTF-8";

bool generated(const std::filesystem::path& folder) {
  const std::filesystem::path target = folder / kLocale;
  std::error_code ec;
  if (std::filesystem::exists(target / "LC_NUMERIC", ec)) return true;
  // Test processes run side by side: each builds its own copy and the first rename wins.
  const std::filesystem::path own = folder / ("building." + std::to_string(getpid()));
  std::filesystem::create_directories(own, ec);
  const std::string command = "localedef -i de_DE -f UTF-8 '" + (own / kLocale).string() + "' >/dev/null 2>&1";
  (void)std::system(command.c_str());  // a warning's exit code still leaves a usable locale
  std::filesystem::rename(own / kLocale, target, ec);
  std::filesystem::remove_all(own, ec);
  return std::filesystem::exists(target / "LC_NUMERIC", ec);
}

bool setCommaLocale() {
  setenv("LC_ALL", kLocale, 1);
  if (std::setlocale(LC_ALL, "")) return true;
  const std::filesystem::path folder = std::filesystem::path(CALLWARD_BINARY_DIR) / "locales";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!generated(folder)) return false;
  setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_ALL, "") != nullptr;
}

const bool kSet = setCommaLocale();

}  // namespace

namespace localetest {

bool commaLocaleSet() { return kSet; }

}  // namespace localetest
