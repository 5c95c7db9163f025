// `callward --set-password`: writes the start-up password file `pword` in the current folder.
// The new password is read from the terminal without echo (asked twice), or as one line from
// standard input when that is no terminal. Longer than 10 characters: refused.
#pragma once
#include <cstdio>

namespace shell {

int setPasswordCommand(std::FILE* in, std::FILE* out);

}  // namespace shell
