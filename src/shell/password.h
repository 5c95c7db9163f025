// The start-up password: `pword` in the program folder holds no password, only a salted
// Argon2id hash of the trimmed, case-folded password, readable by its owner only. An entry
// matches when its own trimmed, case-folded form verifies against the hash (a constant-time
// check). A `pword` without such a hash can never be matched.
#pragma once
#include <QString>
#include <string>

namespace shell {

inline constexpr int kPasswordMaxLength = 10;
inline constexpr const char* kPasswordFile = "pword";

// The hash of a password as `pword` holds it ("$argon2id$..."). Throws std::runtime_error when
// the hash cannot be made (out of memory).
std::string hashPassword(const QString& password);
// True when `stored` (the file's text) holds a hash that `entry` verifies against.
bool passwordMatches(const std::string& stored, const QString& entry);

// Writes `pword` at `path` with the hash of `password`, mode 0600, replacing a file there
// whole. Returns an empty text, or why it did not (a password over 10 characters is refused).
QString writePasswordFile(const std::string& path, const QString& password);
// The file's text; empty when it cannot be read.
std::string readPasswordFile(const std::string& path);

}  // namespace shell
