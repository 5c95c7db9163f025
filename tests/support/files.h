// Whole-file reads and writes, copies and running a command, for tests.
#pragma once
#include <string>

namespace testsupport {

std::string readAll(const std::string& path);  // throws when the file cannot be read
void writeAll(const std::string& path, const std::string& bytes);
// A copy that the test may write, over any file already there.
void copyFile(const std::string& from, const std::string& to);
// Runs a shell command; its exit status (-1 when it did not end normally), its standard output in `out`.
int run(const std::string& command, std::string* out = nullptr);
// Only its standard output.
std::string outputOf(const std::string& command);

}  // namespace testsupport
