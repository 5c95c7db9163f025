// Replacing a small file whole: the text goes to a temporary file beside it, is synced, and is
// renamed over the old file, so a reader sees the old file or the new one, never half of one.
// Standard library and POSIX only.
#pragma once
#include <string>
#include <sys/types.h>

namespace shell {

// `mode` < 0: the old file's permissions, or the usual ones for a new file. Throws
// std::runtime_error naming the file and the reason; the old file is then as it was.
void replaceFile(const std::string& path, const std::string& text, int mode = -1);

}  // namespace shell
