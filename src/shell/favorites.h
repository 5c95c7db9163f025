// The favourites of the Favorites menu: menu actions the user added, kept in the file
// "favorites" in the program folder, one "action<TAB>caption" a line. Standard library only.
#pragma once
#include <string>
#include <vector>

namespace shell {

inline constexpr const char* kFavoritesFile = "favorites";

struct Favorite {
  std::string action;   // the action id the menu bar runs ("zlog")
  std::string caption;  // the bar's caption
};

// Missing or unreadable file: no favourites.
std::vector<Favorite> loadFavorites(const std::string& path);
// Replaces the file whole (throws std::runtime_error).
void saveFavorites(const std::string& path, const std::vector<Favorite>& favorites);

}  // namespace shell
