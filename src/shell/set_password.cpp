// The password command.
#include "shell/set_password.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <QString>
#include <string>

#include "shell/password.h"

namespace shell {
namespace {

// One line without its line end; false at the end of input.
bool readLine(std::FILE* in, std::string& line) {
  // Cleared first, so nothing from an earlier read stays in the caller's string.
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    // Set before the newline test: a bare "\n" returns true with an empty line, while end of input
    // at once returns false.
    any = true;
    if (c == '\n') break;
    line += char(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// Prompt and hidden typing apply only when `in` is a terminal whose modes can be read. From a pipe
// the line is read with no prompt.
bool readSecret(std::FILE* in, std::FILE* out, const char* prompt, std::string& line) {
  const int fd = ::fileno(in);
  termios old {};
  const bool tty = ::isatty(fd) && ::tcgetattr(fd, &old) == 0;
  if (tty) {
    std::fputs(prompt, out);
    // The prompt has no newline, so it could stay in the buffer while the program waits.
    std::fflush(out);
    termios quiet = old;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  const bool ok = readLine(in, line);
  if (tty) {
    ::tcsetattr(fd, TCSAFLUSH, &old);
    // The user's Enter was not echoed, so the cursor is still on the prompt's line.
    std::fputs("\n", out);
  }
  return ok;
}

// clear() alone would leave the characters in memory; they are overwritten first.
void wipe(std::string& s) {
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

}  // namespace

// Returns 0 once the file is written and 2 otherwise, with the reason on `out`.
int setPasswordCommand(std::FILE* in, std::FILE* out) {
  std::string first, second;
  if (!readSecret(in, out, "New start-up password: ", first)) {
    std::fputs("No password given; pword was not written\n", out);
    return 2;
  }
  if (::isatty(::fileno(in))) {
    readSecret(in, out, "The same password again: ", second);
    const bool same = first == second;
    wipe(second);
    if (!same) {
      wipe(first);
      std::fputs("The two entries differ; pword was not written\n", out);
      return 2;
    }
  }
  QString password = QString::fromLocal8Bit(first);
  wipe(first);
  const QString why = writePasswordFile(kPasswordFile, password);
  password.fill(QChar(' '));
  if (!why.isEmpty()) {
    std::fprintf(out, "%s; pword was not written\n", why.toLocal8Bit().constData());
    return 2;
  }
  std::fputs("pword written\n", out);
  return 0;
}

}  // namespace shell
