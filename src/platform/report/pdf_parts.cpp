/*
 * Joins separately written PDFs into one by copying their objects as bytes under new numbers.
 * add() finds a part's objects through its cross-reference table, numbers all but its catalog,
 * page tree and information anew, rewrites their references and appends them, noting each offset
 * and page. finish() then writes those three objects once for the whole file, under numbers 1 to 3
 * that the constructor reserves, and the table of all offsets. Parts must therefore come in page
 * order, with finish() last. A failure in add() or in a write clears ok_, and both methods then
 * return false.
 */
#include "platform/report/pdf_parts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace report {
namespace {

// Whitespace counts too: this tells where a token begins or ends, so that the 1 in /F1 is not
// taken for an object number.
bool isDelimiter(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '<' || c == '>' || c == '[' ||
         c == ']' || c == '{' || c == '}' || c == '/' || c == '%';
}

// The number after `key` in `text` ("/Root 2 0 R" gives 2); -1 when there is none.
long long numberAfter(const QByteArray& text, const char* key) {
  qsizetype at = text.indexOf(key);
  if (at < 0) return -1;
  at += qsizetype(std::strlen(key));
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  long long v = 0;
  bool any = false;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    v = v * 10 + (text[at++] - '0');
    any = true;
  }
  // A key that is present but has no digits after it gives -1 as well.
  return any ? v : -1;
}

// The references "n 0 R" of a dictionary or array text, in order.
std::vector<uint32_t> referencesIn(const QByteArray& text) {
  std::vector<uint32_t> out;
  for (qsizetype i = 0; i < text.size();) {
    // A number counts only at the start of a token: in "/F1 2 0 R" the 1 is passed over and 2 is
    // the reference.
    if (!std::isdigit(static_cast<unsigned char>(text[i])) || (i > 0 && !isDelimiter(text[i - 1]))) {
      ++i;
      continue;
    }
    qsizetype j = i;
    uint32_t n = 0;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) n = n * 10 + uint32_t(text[j++] - '0');
    if (j + 4 <= text.size() && text.mid(j, 3) == " 0 " && text[j + 3] == 'R' &&
        (j + 4 == text.size() || isDelimiter(text[j + 4]))) {
      out.push_back(n);
      i = j + 4;
    } else {
      // Only the number just read is passed, so in "12 5 0 R" the 12 is dropped and the 5 is still
      // found.
      i = j;
    }
  }
  return out;
}

// One object of a part, its number and references renumbered, its stream (if any) as it was.
// Literal strings are copied whole: a text that looks like a reference inside one is text.
QByteArray renumbered(const char* p, qsizetype n, const std::vector<uint32_t>& map, bool& ok) {
  QByteArray out;
  out.reserve(n + 16);
  auto mapped = [&](uint64_t old) -> uint32_t {
    // A 0 in the map marks an object that is not carried over. ok is only ever cleared here, so
    // the caller must set it to true beforehand.
    if (old >= map.size() || map[old] == 0) {
      ok = false;
      return 0;
    }
    return map[old];
  };
  qsizetype i = 0;
  // "n 0 obj"
  uint64_t own = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(p[i]))) own = own * 10 + uint64_t(p[i++] - '0');
  out += QByteArray::number(mapped(own));
  while (i < n) {
    const char c = p[i];
    // In "(a (b) c)" the depth goes 1, 2, 1, 0 and the string ends at the last parenthesis; an
    // escaped one is skipped with its backslash and does not count.
    if (c == '(') {  // a literal string, with nested parentheses and escapes
      int depth = 0;
      qsizetype s = i;
      for (; i < n; ++i) {
        if (p[i] == '\\') {
          ++i;
          continue;
        }
        if (p[i] == '(') ++depth;
        else if (p[i] == ')' && --depth == 0) {
          ++i;
          break;
        }
      }
      out.append(p + s, i - s);
      continue;
    }
    // From here on the data is binary, and bytes that happen to look like a reference must not
    // change. The dictionary before the stream has been renumbered by now, including a length held
    // as a reference.
    if (c == 's' && (i == 0 || isDelimiter(p[i - 1])) && i + 6 <= n && std::memcmp(p + i, "stream", 6) == 0 &&
        (i + 6 == n || p[i + 6] == '\r' || p[i + 6] == '\n')) {
      out.append(p + i, n - i);  // the stream's bytes and what ends the object
      return out;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) && (i == 0 || isDelimiter(p[i - 1]))) {
      qsizetype j = i;
      uint64_t v = 0;
      while (j < n && std::isdigit(static_cast<unsigned char>(p[j]))) v = v * 10 + uint64_t(p[j++] - '0');
      if (j + 4 <= n && std::memcmp(p + j, " 0 R", 4) == 0 && (j + 4 == n || isDelimiter(p[j + 4]))) {
        out += QByteArray::number(mapped(v));
        out += " 0 R";
        i = j + 4;
      } else {
        // A number without " 0 R" after it is a plain value and is copied as it is.
        out.append(p + i, j - i);
        i = j;
      }
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace

// The three zeros hold the places of information, catalog and page tree, so the first newObject()
// returns 4.
PdfJoin::PdfJoin(QIODevice& out) : out_(out) { offsets_.assign(3, 0); }

void PdfJoin::write(const QByteArray& bytes) {
  if (out_.write(bytes) != bytes.size()) ok_ = false;
  // Offsets count from the first byte written here, so they are right only when the device starts
  // out empty. After a failed write they no longer matter, as ok_ is false.
  at_ += bytes.size();
}

uint32_t PdfJoin::newObject() {
  offsets_.push_back(0);
  return uint32_t(offsets_.size());
}

bool PdfJoin::add(const QByteArray& part) {
  if (!ok_) return false;
  // The cross-reference table: where each object of the part lies.
  const qsizetype sx = part.lastIndexOf("startxref");
  if (sx < 0) return ok_ = false;
  const long long xrefAt = numberAfter(part.mid(sx), "startxref");
  // A table in the classic form begins with the word xref; a cross-reference stream begins with an
  // object number and is refused here.
  if (xrefAt <= 0 || xrefAt >= part.size() || part.mid(qsizetype(xrefAt), 4) != "xref") return ok_ = false;
  const qsizetype trailerAt = part.indexOf("trailer", qsizetype(xrefAt));
  if (trailerAt < 0) return ok_ = false;
  std::map<uint32_t, qsizetype> at;  // object -> offset
  {
    const QList<QByteArray> lines = part.mid(qsizetype(xrefAt), trailerAt - qsizetype(xrefAt)).split('\n');
    uint32_t next = 0;
    // Starts at 1 to pass the xref line itself. A line "0 3" sets next to 0; the free entry then
    // counts as object 0 without being stored, and "0000000015 00000 n" after it puts object 1 at
    // offset 15.
    for (qsizetype l = 1; l < lines.size(); ++l) {
      const QList<QByteArray> f = lines[l].simplified().split(' ');
      if (f.size() == 2) {
        next = f[0].toUInt();  // a subsection: its first object and count
      } else if (f.size() == 3) {
        if (f[2] == "n") at[next] = f[0].toLongLong();
        ++next;
      }
    }
  }
  const QByteArray trailer = part.mid(trailerAt, sx - trailerAt);
  const long long root = numberAfter(trailer, "/Root"), info = numberAfter(trailer, "/Info");
  if (root <= 0 || !at.count(uint32_t(root))) return ok_ = false;
  std::vector<qsizetype> starts;
  for (auto& [n, o] : at) starts.push_back(o);
  std::sort(starts.begin(), starts.end());
  // The table holds no lengths, so an object reaches to the next higher offset, the last one to
  // the table. With objects at 15 and 120 and the table at 300, they are 105 and 180 bytes long.
  auto span = [&](uint32_t n) -> QByteArray {
    const qsizetype s = at.at(n);
    auto e = std::upper_bound(starts.begin(), starts.end(), s);
    return part.mid(s, (e == starts.end() ? qsizetype(xrefAt) : *e) - s);
  };
  const long long pagesRoot = numberAfter(span(uint32_t(root)), "/Pages");
  if (pagesRoot <= 0 || !at.count(uint32_t(pagesRoot))) return ok_ = false;
  const QByteArray tree = span(uint32_t(pagesRoot));
  const qsizetype kids = tree.indexOf("/Kids"), open = tree.indexOf('[', kids), close = tree.indexOf(']', open);
  if (kids < 0 || open < 0 || close < 0) return ok_ = false;
  const std::vector<uint32_t> pages = referencesIn(tree.mid(open + 1, close - open - 1));

  // Whatever precedes the first object is taken once; later parts find at_ above 0 and leave
  // theirs out.
  if (at_ == 0) write(part.left(starts.front()));  // the first part's header
  // Every object but the part's own catalog, page tree and information takes a new number.
  std::vector<uint32_t> map(at.rbegin()->first + 1, 0);
  // If a part has catalog 1, information 2, page tree 3, a page 4 and its content 5, the first
  // such part keeps 4 and 5 and the next gets 6 and 7. A missing /Info is -1, which as uint32_t
  // matches no object.
  for (auto& [n, o] : at)
    if (n != uint32_t(root) && n != uint32_t(info) && n != uint32_t(pagesRoot)) map[n] = newObject();
  // The pages' references to their own tree as parent now lead to the one shared tree.
  map[size_t(pagesRoot)] = kPages;
  for (uint32_t p : pages) {
    if (p >= map.size() || map[p] == 0 || map[p] == kPages) return ok_ = false;  // a tree of more levels
    pages_.push_back(map[p]);
  }
  for (auto& [n, o] : at) {
    if (map[n] == 0 || map[n] == kPages) continue;
    const QByteArray obj = span(n);
    bool mappedAll = true;
    QByteArray bytes = renumbered(obj.constData(), obj.size(), map, mappedAll);
    // The part refers to its own catalog or information, or to an object its table does not have,
    // so the reference would lead nowhere.
    if (!mappedAll) return ok_ = false;
    // Must be set before the write, which moves at_ past the object.
    offsets_[map[n] - 1] = at_;
    write(bytes);
  }
  return ok_;
}

bool PdfJoin::finish(const PdfInfo& info) {
  // A file without pages is refused, even when nothing failed before.
  if (!ok_ || pages_.empty()) return false;
  offsets_[kInfo - 1] = at_;
  write("1 0 obj\n" + infoDictionary(info) + "endobj\n");
  offsets_[kCatalog - 1] = at_;
  write("2 0 obj\n<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n");
  offsets_[kPages - 1] = at_;
  QByteArray tree = "3 0 obj\n<<\n/Type /Pages\n/Kids [";
  // The kids stand in the order in which add() met them, which is the page order of the finished
  // file.
  for (uint32_t p : pages_) tree += ' ' + QByteArray::number(p) + " 0 R";
  tree += " ]\n/Count " + QByteArray::number(qsizetype(pages_.size())) + "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n";
  write(tree);
  // Taken before the table is written, since startxref must give the table's first byte.
  const qint64 xref = at_;
  QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(offsets_.size() + 1)) + "\n0000000000 65535 f \n";
  // Each entry must be exactly 20 bytes, hence the ten padded digits and the space before the line
  // end. The size is one more than the objects, for the free entry 0 above.
  for (qint64 o : offsets_) table += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
  table += "trailer\n<<\n/Size " + QByteArray::number(qsizetype(offsets_.size() + 1)) +
           "\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  write(table);
  return ok_;
}

}  // namespace report
