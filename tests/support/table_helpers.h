// Small tables for the data programs' tests: made from rows, read back by field, and held open
// by another process.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

namespace th {

using xbase::Value;
using Row = std::vector<std::pair<std::string, Value>>;

inline Value S(const std::string& s) { return Value::character(s); }
inline Value N(double d) { return Value::numeric(d); }

struct RowSpec {
  Row fields;
  bool deleted = false;
};

inline void fill(xbase::Cursor& c, const std::vector<RowSpec>& rows) {
  c.setBuffering(xbase::Buffering::Row);
  for (const auto& r : rows) {
    c.appendBlank();
    for (const auto& [f, v] : r.fields) {
      const auto* fd = c.schema().find(f);
      if (fd && xbase::isMemoType(fd->type))
        c.replaceText(f, v.text);
      else
        c.replace(f, v);
    }
    if (r.deleted) c.deleteRecord();
    c.commit();
  }
  c.setBuffering(xbase::Buffering::None);
}

inline void makeTable(const std::string& path, const std::vector<xbase::FieldDef>& fields,
                      const std::vector<RowSpec>& rows,
                      xbase::TableVariant variant = xbase::TableVariant::Legacy,
                      const std::vector<xbase::TagDef>& tags = {}) {
  xbase::CreateOptions o;
  o.variant = variant;
  o.tags = tags;
  auto c = xbase::Cursor::create(path, xbase::TableSchema(fields, variant), o);
  fill(*c, rows);
  c->close();
}

// A catalogue table in `folder` with its structure and tags.
inline std::string makeCatalogueTable(const std::string& folder, const std::string& name,
                                      const std::vector<RowSpec>& rows) {
  const auto& def = data::table(name);
  std::string path = data::joinPath(folder, def.fileName());
  makeTable(path, def.fields, rows, data::kTableVariant, def.tags);
  return path;
}

inline std::unique_ptr<xbase::Cursor> openRead(const std::string& path, bool showDeleted = false) {
  xbase::OpenOptions ro;
  ro.readOnly = true;
  auto c = xbase::Cursor::open(path, {}, ro);
  c->setShowDeleted(showDeleted);
  return c;
}

// The trimmed text (or the number, as written by std::to_string without trailing zeros) of a
// field in every record, in record order.
inline std::vector<std::string> column(const std::string& path, const std::string& field, bool showDeleted = false) {
  std::vector<std::string> out;
  auto c = openRead(path, showDeleted);
  for (c->first(); !c->eof(); c->skip(1)) {
    Value v = c->get(field);
    if (v.kind == xbase::ValueKind::Numeric) {
      std::string s = std::to_string(v.number);
      s.erase(s.find_last_not_of('0') + 1);
      if (!s.empty() && s.back() == '.') s.pop_back();
      out.push_back(s);
    } else if (v.kind == xbase::ValueKind::Date) {
      out.push_back(v.date.empty() ? "" : v.date.dtos());
    } else {
      out.push_back(xbase::rtrim(c->text(field).bytes));
    }
  }
  return out;
}

inline uint32_t deletedCount(const std::string& path) {
  uint32_t n = 0;
  auto c = openRead(path, true);
  for (c->first(); !c->eof(); c->skip(1))
    if (c->deleted()) ++n;
  return n;
}

inline std::vector<std::string> tagNames(const std::string& path) {
  std::vector<std::string> out;
  auto c = openRead(path);
  for (const auto& t : c->tags()) {
    std::string n = t.name;
    for (char& ch : n) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    out.push_back(n);
  }
  return out;
}

inline std::vector<std::string> catalogueTagNames(const std::string& name) {
  std::vector<std::string> out;
  for (const auto& t : data::table(name).tags) out.push_back(t.name);
  return out;
}

// Another process that holds something until destroyed: `hold` runs in the child and returns
// whether it got hold; what it takes stays taken while the child waits. By default: a table open
// (shared).
class HeldElsewhere {
 public:
  explicit HeldElsewhere(const std::string& path)
      : HeldElsewhere(std::function<bool()>([path] {
          static std::unique_ptr<xbase::Cursor> c;  // the child's, kept until it exits
          c = xbase::Cursor::open(path);
          return true;
        })) {}
  explicit HeldElsewhere(const std::function<bool()>& hold) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(down[1]);
      char ok = 'n';
      try {
        if (hold()) ok = 'y';
      } catch (...) {
      }
      (void)!::write(up[1], &ok, 1);
      if (ok == 'y') (void)!::read(down[0], &ok, 1);  // until the parent lets go
      ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    release_ = down[1];
    char ok = 'n';
    (void)!::read(up[0], &ok, 1);
    ::close(up[0]);
    opened_ = ok == 'y';
  }
  ~HeldElsewhere() {
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool opened() const { return opened_; }

  // What another workstation holding the lock of the table's first record does.
  static std::function<bool()> lockingFirstRecord(const std::string& path) {
    return [path] {
      static std::unique_ptr<xbase::Cursor> c;
      c = xbase::Cursor::open(path);
      return c->gotoRecord(1) && c->lockRecord();
    };
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool opened_ = false;
};

}  // namespace th
