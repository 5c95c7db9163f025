// The system wordings a clerk meets and what they mean for the files.
#include "shell/plain_words.h"

#include <cerrno>
#include <cstring>

#include "shell/error_log.h"

namespace shell {
namespace {

struct Wording {
  int error;
  const char* plain;
};
// Pairs error numbers with plain words; the system's own wording is not kept here but asked for
// when a text is translated.
constexpr Wording kWordings[] = {
    {EROFS, "the folder is read-only"},
    {EBADF, "the file is read-only"},
    {EACCES, "you are not allowed to use it"},
    {EPERM, "you are not allowed to change it"},
    {ENOENT, "it does not exist"},
    {ENOTDIR, "its folder does not exist"},
    {ENOSPC, "the disk is full"},
    {EDQUOT, "the disk space allowed to you is used up"},
    {EIO, "the disk or the network could not be read"},
    {EBUSY, "it is in use"},
    {EISDIR, "it is a folder, not a file"},
};

}  // namespace

// Replaces the last occurrence of each wording, since the system's text usually ends a message
// while a path before it may hold the same words: in "/d/Permission denied/a.dbf: Permission
// denied" only the end changes.
std::string plainWords(std::string_view technical) {
  std::string out(technical);
  for (const Wording& w : kWordings) {
    // Asked at run time, so it follows the wording of the system the program runs on.
    const std::string system = std::strerror(w.error);
    const size_t at = out.rfind(system);
    if (at != std::string::npos) out.replace(at, system.size(), w.plain);
  }
  return out;
}

// The log gets the untranslated text; only the returned copy is reworded.
std::string reportedFailure(std::string_view where, std::string_view technical) {
  errorLog().record(where, technical);
  return plainWords(technical);
}

}  // namespace shell
