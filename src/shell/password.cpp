// Password hashing and checking with libsodium's Argon2id.
#include "shell/password.h"

#include "shell/atomic_file.h"

#include <sodium.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace shell {
namespace {

// Trimmed and case-folded, so the gate forgives letter case and blanks around the entry.
QByteArray normalised(const QString& typed) { return typed.trimmed().toCaseFolded().toUtf8(); }

// Clears the plain text from memory once the hash call is done with it; sodium_memzero is used
// because the compiler may drop an ordinary memset on a buffer that is not read again.
void wipe(QByteArray& bytes) {
  if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
}

// sodium_init gives 1 when the library is already running, so each entry point can call this
// first; only a negative result is a failure.
void initSodium() {
  if (sodium_init() < 0) throw std::runtime_error("The password library could not start");
}

}  // namespace

// Goes through the same normalised() as passwordMatches, so " Abc " and "abc" hash the same bytes;
// a change to that folding would stop existing hashes from matching.
std::string hashPassword(const QString& password) {
  initSodium();
  QByteArray plain = normalised(password);
  char out[crypto_pwhash_STRBYTES];
  // The call draws a fresh salt and writes salt, limits and hash into one text, so hashing one
  // password twice gives two different texts.
  const int rc = crypto_pwhash_str(out, plain.constData(), (unsigned long long)plain.size(),
                                   crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
  // Comes before the check of rc, so the plain bytes are cleared on the failing path too.
  wipe(plain);
  if (rc != 0) throw std::runtime_error("The password could not be hashed (out of memory)");
  return out;
}

bool passwordMatches(const std::string& stored, const QString& entry) {
  initSodium();
  // The first line, without its line end; anything but an Argon2id hash never matches.
  std::string hash = stored.substr(0, stored.find_first_of("\r\n"));
  // crypto_pwhash_STRBYTES counts the closing zero, so a genuine hash is shorter than it. An empty
  // text, as from an unreadable file, lacks the prefix and ends here.
  if (hash.rfind("$argon2id$", 0) != 0 || hash.size() >= crypto_pwhash_STRBYTES) return false;
  QByteArray plain = normalised(entry);
  // Salt and limits are read out of the hash itself, so hashes made under other limits still
  // verify.
  const bool ok = crypto_pwhash_str_verify(hash.c_str(), plain.constData(), (unsigned long long)plain.size()) == 0;
  wipe(plain);
  return ok;
}

QString writePasswordFile(const std::string& path, const QString& password) {
  if (password.trimmed().size() > kPasswordMaxLength)
    return QStringLiteral("The password may have at most %1 characters").arg(kPasswordMaxLength);
  // The hash is made before the file is touched, so a failure there leaves an existing file as it
  // was.
  std::string text;
  try {
    text = hashPassword(password) + "\n";
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  try {
    replaceFile(path, text, 0600);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

std::string readPasswordFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

}  // namespace shell
