// The grid model over a cursor (see grid_model.h).
#include "formbase/grid_model.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QMetaObject>

#include "formbase/bound_controls.h"
#include "formbase/form_messages.h"
#include "xbase/error.h"

namespace formbase {

namespace {

// With 64 rows to a page, at most 3072 rows stay cached; page() drops the page unused for longest
// to make room.
constexpr size_t kMaxPages = 48;
constexpr auto kLookEvery = std::chrono::milliseconds(500);

// Qt counts rows in int, so a larger count is cut to INT_MAX instead of wrapping to a negative
// number.
int clampRows(uint64_t n) { return n > uint64_t(INT_MAX) ? INT_MAX : int(n); }

void showRefusal(const xbase::XbaseError& e) {
  messageBox(nullptr, engineErrorText(e), QStringLiteral(" "), MessageIcon::Exclamation);
}

}  // namespace

GridModel::GridModel(xbase::Cursor& caller, std::vector<BrowseColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), caller_(caller), columns_(std::move(columns)) {
  // fields_ runs parallel to columns_, with null where the table has no such field. The model
  // keeps these pointers and a reference to the caller, so the caller's cursor has to outlive it.
  for (const BrowseColumn& c : columns_) fields_.push_back(caller.schema().find(c.field));
  openTwin();
  lastLook_ = std::chrono::steady_clock::now();
  rows_ = measure();
}

void GridModel::openTwin() {
  try {
    twin_ = caller_.twin();
    error_.clear();
    // These two values describe the state the rows are read from; refreshIfChanged() compares
    // against them.
    generation_ = twin_->indexGeneration();
    records_ = twin_->recordCount();
  } catch (const xbase::XbaseError& e) {
    twin_.reset();
    error_ = engineErrorText(e);  // no rows; the browse tells why
  }
}

GridModel::~GridModel() = default;

// The view is told before anything changes, and the pages go first because their entry numbers
// mean nothing under another order or scope. Cells in edited_ survive, so pending edits still show
// after a new sort or scope.
void GridModel::rebuild(const std::function<void()>& change) {
  beginResetModel();
  pages_.clear();
  change();
  rows_ = measure();
  endResetModel();
}

void GridModel::setScope(const xbase::Value& from, const xbase::Value& to, int keyBytes) {
  rebuild([&] { bounds_ = Bounds{from, to, keyBytes}; });
}

void GridModel::clearScope() {
  rebuild([&] { bounds_.reset(); });
}

void GridModel::follow() {
  rebuild([&] { openTwin(); });
}

void GridModel::setEditable(bool editable) { editable_ = editable; }

int GridModel::measure() {
  if (!twin_) return 0;
  try {
    return measureScope();
  } catch (const xbase::XbaseError& e) {
    pages_.clear();
    error_ = engineErrorText(e);  // a damaged index: no rows, and why
    return 0;
  }
}

// Page 0 is read first and decides how the rows are counted. If it reaches the end of the scope,
// its rows are the count. Otherwise, say 64 rows took 256 of 10000 entries: that is 4 entries a
// row, so the estimate is 2500 rows.
int GridModel::measureScope() {
  scope_ = bounds_ ? twin_->keyScope(bounds_->from, bounds_->to, bounds_->keyBytes)
                   : xbase::Cursor::KeyScope{0, twin_->keyCount()};
  // Set before the reading, because readForward() clears it when it meets hidden entries.
  exact_ = true;
  entriesPerRow_ = 1.0;
  Page first = readForward(0, scope_.begin);
  first.chained = true;
  int n;
  if (first.atEnd) {
    n = int(first.rows.size());
  } else if (!exact_ || twin_->filter()) {
    // Under a filter the first page tells how many entries a row takes.
    exact_ = false;
    // Page 0 is full in this branch, so the divisor is 64 and not zero.
    entriesPerRow_ = double(first.end - first.start) / double(first.rows.size());
    n = clampRows(uint64_t(std::llround(double(scope_.size()) / entriesPerRow_)));
    // At least one row beyond page 0 is promised, so that the view asks for page 1 and the true
    // end can be found.
    n = std::max(n, int(first.rows.size()) + 1);
  } else {
    n = clampRows(scope_.size());
  }
  pages_[0] = std::move(first);
  return n;
}

// Cells saved in edited_ win over what the cursor holds, since the twin does not see the caller's
// buffer.
GridModel::Row GridModel::rowHere(const xbase::Cursor& c) const {
  Row r;
  r.recno = c.recno();
  auto edited = edited_.find(r.recno);
  if (edited != edited_.end()) {
    r.cells = edited->second;
    return r;
  }
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].shown) r.cells << columns_[i].shown(c);
    else if (!fields_[i]) r.cells << QString();
    else if (!xbase::fieldContentFault(*fields_[i], c.record()).empty()) r.cells << unreadableText();
    else r.cells << cellText(c.get(fields_[i]->name), *fields_[i], c.codePage());
  }
  return r;
}

// Reads up to 64 visible rows from entry `from`. The page's range runs from there to one past the
// last entry taken, so hidden entries in between count in it, and the next page can read on from
// `end` without a gap or a repeat.
GridModel::Page GridModel::readForward(int, uint64_t from) const {
  Page pg;
  pg.start = pg.end = from;
  bool ok = from < scope_.end && twin_->gotoOrdinal(from);
  if (ok && !twin_->visible()) ok = twin_->skip(1);
  while (ok && int(pg.rows.size()) < kPageRows) {
    uint64_t at = twin_->ordinal();
    if (at >= scope_.end) break;
    pg.rows.push_back(rowHere(*twin_));
    pg.end = at + 1;
    ok = twin_->skip(1);
  }
  pg.atEnd = int(pg.rows.size()) < kPageRows;
  if (pg.end - pg.start > pg.rows.size()) exact_ = false;  // filtered or deleted entries met
  return pg;
}

// Collects up to `want` rows from the last entry of the scope backwards, then turns them into grid
// order. The page stays unchained, so a later reading from page 0 can replace it.
GridModel::Page GridModel::readBackward(int, int want) const {
  Page pg;
  pg.start = pg.end = scope_.end;
  bool ok = scope_.end > scope_.begin && twin_->gotoOrdinal(scope_.end - 1);
  if (ok && !twin_->visible()) ok = twin_->skip(-1) && twin_->visible();
  while (ok && int(pg.rows.size()) < want) {
    uint64_t at = twin_->ordinal();
    if (at < scope_.begin || at >= scope_.end) break;
    pg.rows.push_back(rowHere(*twin_));
    pg.start = at;
    ok = twin_->skip(-1);
  }
  std::reverse(pg.rows.begin(), pg.rows.end());
  pg.atEnd = true;
  return pg;
}

// Gives the cached page or reads it, from the end of the page before if that one is chained, else
// from an estimated entry. The reference holds only until a later call evicts or replaces the
// page, or the cache is cleared.
GridModel::Page& GridModel::page(int p) const {
  auto it = pages_.find(p);
  auto before = pages_.find(p - 1);
  bool canChain = before != pages_.end() && before->second.chained;
  // A page placed by estimate gives way to the reading that arrives at it from page 0.
  if (it != pages_.end() && !it->second.chained && canChain) {
    pages_.erase(it);
    it = pages_.end();
  }
  if (it == pages_.end()) {
    int lastPage = rows_ > 0 ? (rows_ - 1) / kPageRows : 0;
    Page pg;
    if (!exact_ && p == lastPage && p > 0 && !canChain) {
      // A jump to the end of an estimate: the last rows are the last records of the scope.
      int want = rows_ - p * kPageRows;
      pg = readBackward(p, want);
      if (int(pg.rows.size()) < want) recountLater(p * kPageRows + int(pg.rows.size()));
    } else {
      // At 4 entries a row, page 10 is looked for 10 * 64 * 4 = 2560 entries into the scope. The
      // estimate may overshoot, hence the limit to the scope's end below.
      uint64_t from = canChain ? before->second.end
                               : scope_.begin + uint64_t(std::llround(p * kPageRows * entriesPerRow_));
      pg = readForward(p, std::min(from, scope_.end));
      pg.chained = canChain;
      int upTo = p * kPageRows + int(pg.rows.size());
      // If chained page 20 ends after 10 rows, the count becomes 20 * 64 + 10 = 1290. An unchained
      // page sits at a guessed place, so it may lower the count but not raise it.
      if (pg.atEnd && upTo != rows_ && (canChain || upTo < rows_)) recountLater(upTo);  // the end, found
      else if (!pg.atEnd && canChain && upTo >= rows_) recountLater(upTo + 1);  // more than estimated
    }
    while (pages_.size() >= kMaxPages) {
      auto oldest = std::min_element(pages_.begin(), pages_.end(),
                                     [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
      pages_.erase(oldest);
    }
    it = pages_.emplace(p, std::move(pg)).first;
  }
  it->second.used = ++tick_;
  return it->second;
}

const GridModel::Row* GridModel::row(int r) const {
  if (r < 0 || r >= rows_) return nullptr;
  try {
    const Page& pg = page(r / kPageRows);
    size_t i = size_t(r % kPageRows);
    return i < pg.rows.size() ? &pg.rows[i] : nullptr;
  } catch (const xbase::XbaseError&) {
    return nullptr;  // a damaged page shows blank; the next look reads it again
  }
}

// The count is corrected from the event loop because the reading often happens inside data(),
// where the view must not see rows come or go. With the model as context, a call still queued is
// dropped when the model is destroyed.
void GridModel::recountLater(int n) const {
  auto* self = const_cast<GridModel*>(this);
  QMetaObject::invokeMethod(self, [self, n] { self->recount(n); }, Qt::QueuedConnection);
}

// Only the tail is added or removed, so the view keeps its place and selection in the remaining
// rows.
void GridModel::recount(int n) {
  if (n == rows_) return;
  if (n > rows_) {
    beginInsertRows({}, rows_, n - 1);
    rows_ = n;
    endInsertRows();
  } else {
    beginRemoveRows({}, n, rows_ - 1);
    rows_ = n;
    endRemoveRows();
  }
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  return QString::fromStdString(columns_[size_t(section)].heading);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  auto now = std::chrono::steady_clock::now();
  if (!lookQueued_ && now - lastLook_ > kLookEvery) {  // another workstation may have written
    // One look is queued at a time; refreshIfChanged() clears the flag. It is queued because it
    // may change the row count while the view is still reading.
    lookQueued_ = true;
    auto* self = const_cast<GridModel*>(this);
    QMetaObject::invokeMethod(self, [self] { self->refreshIfChanged(); }, Qt::QueuedConnection);
  }
  const Row* r = row(index.row());
  if (!r || index.column() >= r->cells.size()) return {};
  const QString& cell = r->cells[index.column()];
  if (role == Qt::DisplayRole && (cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r')))) {
    // A memo of several lines is shown on its row's one line; its editor gets every line.
    QString line = cell;
    line.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  }
  return cell;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (editable_ && index.isValid() && !columns_[size_t(index.column())].shown && fields_[size_t(index.column())])
    f |= Qt::ItemIsEditable;
  return f;
}

// The typed value is checked and converted before the caller's cursor moves, so a refused value
// leaves the caller on its record.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const Row* r = row(index.row());
  const xbase::FieldDef* f = fields_[size_t(index.column())];
  if (!r || !r->recno) return false;
  // An unreadable value left as it was is kept as it is.
  if (value.toString() == unreadableText() && r->cells.value(index.column()) == unreadableText()) return false;
  if (const std::string refusal = cellRefusal(index.column(), value.toString()); !refusal.empty()) {
    showTransient(QString::fromStdString(refusal));
    return false;
  }
  std::optional<xbase::Value> v = cellValue(value.toString(), *f, caller_.codePage());
  if (!v) return false;
  uint32_t recno = r->recno;
  try {
    if (!caller_.gotoRecord(recno)) return false;
    if (f->type == xbase::FieldType::Character || f->type == xbase::FieldType::Memo) caller_.replaceText(f->name, v->text);
    else caller_.replace(f->name, *v);
  } catch (const xbase::XbaseError& e) {
    showRefusal(e);
    return false;
  }
  // The old cells must go first, or rowHere() would return them instead of reading the caller's
  // buffer.
  edited_.erase(recno);
  QStringList cells = rowHere(caller_).cells;  // the caller's buffered image
  edited_[recno] = cells;
  for (auto& [p, pg] : pages_)
    for (size_t i = 0; i < pg.rows.size(); ++i)
      if (pg.rows[i].recno == recno) {
        // Cached rows are patched in place, as reading them again through the twin would bring
        // back the committed value.
        pg.rows[i].cells = cells;
        int at = p * kPageRows + int(i);
        emit dataChanged(this->index(at, 0), this->index(at, columnCount() - 1));
      }
  return true;
}

std::string GridModel::cellRefusal(int column, const QString& typed) const {
  if (column < 0 || size_t(column) >= columns_.size()) return {};
  const BrowseColumn& c = columns_[size_t(column)];
  // What the field cannot hold is refused first; the column's own check sees only text that
  // passed.
  if (const xbase::FieldDef* f = fields_[size_t(column)]) {
    std::string why = formbase::cellRefusal(typed, *f, caller_.codePage(), c.heading.empty() ? f->name : c.heading);
    if (!why.empty()) return why;
  }
  return c.valid ? c.valid(typed) : std::string();
}

uint32_t GridModel::recnoAt(int r) const {
  const Row* x = row(r);
  return x ? x->recno : 0;
}

// The entry number gives a guess, and that page and its two neighbours are searched. At 4 entries
// a row, entry 1000 of the scope suggests row 250, so pages 3, 2 and 4 are tried. If none holds
// the record, the guess itself is returned.
int GridModel::rowOf(uint32_t recno) const {
  try {
    if (!twin_ || !recno || !twin_->gotoRecord(recno)) return -1;
    uint64_t at = twin_->ordinal();
    if (at < scope_.begin || at >= scope_.end) return -1;
    int guess = std::min(rows_ - 1, int(double(at - scope_.begin) / entriesPerRow_));
    for (int p : {guess / kPageRows, guess / kPageRows - 1, guess / kPageRows + 1}) {
      if (p < 0 || p * kPageRows >= rows_) continue;
      const Page& pg = page(p);
      for (size_t i = 0; i < pg.rows.size(); ++i)
        if (pg.rows[i].recno == recno) return p * kPageRows + int(i);
    }
    return guess;
  } catch (const xbase::XbaseError&) {
    return -1;
  }
}

bool GridModel::refreshIfChanged() {
  // Cleared before the early returns, so a failed look does not block later ones.
  lookQueued_ = false;
  lastLook_ = std::chrono::steady_clock::now();
  if (!twin_) return false;
  uint64_t gen;
  uint32_t records;
  try {
    gen = twin_->indexGeneration();
    records = twin_->recordCount();
  } catch (const xbase::XbaseError&) {
    return false;  // locked or damaged for the moment: the next look tries again
  }
  if (gen == generation_ && records == records_) return false;
  pages_.clear();
  openTwin();  // a fresh open: no record page of the old state stays cached
  // measure() leaves rows_ alone, so recount() can still compare old with new and announce the
  // difference. The remaining rows may hold other records, hence dataChanged for the whole range.
  recount(measure());
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
  return true;
}

bool GridModel::commitCaller() {
  try {
    caller_.commit();
    return true;
  } catch (const xbase::XbaseError& e) {
    showRefusal(e);
    return false;
  }
}

void GridModel::reread() {
  // Cleared before the rebuild, because rowHere() would otherwise prefer the old cells to the
  // committed ones.
  edited_.clear();  // what the caller buffered is committed now
  rebuild([&] { openTwin(); });
}

int GridModel::appendRecord() {
  try {
    caller_.appendBlank();
  } catch (const xbase::XbaseError& e) {
    showRefusal(e);
    return kRefused;
  }
  if (!commitCaller()) {
    caller_.deleteRecord();  // a later commit of the caller's buffer must not bring it in after all
    return kRefused;
  }
  uint32_t recno = caller_.recno();
  reread();
  try {
    // The twin was just opened anew, so it sees the committed record and judges it by the filter
    // in force.
    if (!twin_ || !twin_->gotoRecord(recno) || !twin_->visible()) return kHidden;
  } catch (const xbase::XbaseError&) {
    return kHidden;
  }
  int r = rowOf(recno);  // found, or next to it in a long filtered table
  return r >= 0 ? r : kHidden;
}

bool GridModel::deleteRow(int r) {
  uint32_t recno = recnoAt(r);
  if (!recno) return false;
  try {
    if (!caller_.gotoRecord(recno)) return false;
    caller_.deleteRecord();
  } catch (const xbase::XbaseError& e) {
    showRefusal(e);
    return false;
  }
  // A refused commit takes the deletion mark back and skips reread(), so the grid keeps the row.
  if (!commitCaller()) {
    caller_.recall();  // the record stays as it was; nothing waits to delete it later
    return false;
  }
  reread();
  return true;
}

void GridModel::clearEdits() {
  edited_.clear();
  // The cached pages hold copies of the edited cells, so they go too. The row count stays, and a
  // repaint is enough.
  pages_.clear();
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

}  // namespace formbase
