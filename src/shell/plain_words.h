// Failures told in a clerk's words: the operating system's wording ("Bad file descriptor",
// "Permission denied") becomes what it means for the user's files, and the full technical text
// goes to the error log. Every message built from a caught error passes through here.
#pragma once
#include <string>
#include <string_view>

namespace shell {

// `technical` with its system wording replaced by plain words ("... : Read-only file system" ->
// "... : the folder is read-only"); a text without system wording comes back as it is.
std::string plainWords(std::string_view technical);

// Records `technical` under `where` in the error log and returns its plain-words form to show.
std::string reportedFailure(std::string_view where, std::string_view technical);

}  // namespace shell
