// Reading and writing the favourites file.
#include "shell/favorites.h"

#include <fstream>

#include "shell/atomic_file.h"

namespace shell {

// Turns lines of action, tab and caption into favourites and back, skipping on reading a line that
// has no tab or no action before it.
std::vector<Favorite> loadFavorites(const std::string& path) {
  std::vector<Favorite> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    out.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return out;
}

void saveFavorites(const std::string& path, const std::vector<Favorite>& favorites) {
  std::string text;
  for (const Favorite& f : favorites) {
    // Cleaned in a copy: a newline inside a caption would split the entry into two lines.
    std::string caption = f.caption;
    for (char& c : caption)
      if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    text += f.action + "\t" + caption + "\n";
  }
  replaceFile(path, text);
}

}  // namespace shell
