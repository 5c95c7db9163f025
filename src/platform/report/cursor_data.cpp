// The report data of a table cursor: its order, filter and relations as the caller set them.
// Kept apart from the engine so that programs not reporting on cursors do not pull them in.
#include "platform/report/report_runner.h"
#include "xbase/cursor.h"
#include "xbase/field.h"

namespace report {

namespace {

class CursorData : public ReportData {
 public:
  CursorData(xbase::Cursor& c, std::vector<xbase::Cursor*> children, CursorWalk walk = {})
      : c_(c), children_(std::move(children)), walk_(std::move(walk)) {
    for (xbase::Cursor* child : children_) blanks_.push_back(child ? child->schema().blankRecord() : std::string());
  }
  bool first() override { return walk_ ? walk_(true) : c_.first(); }
  bool next() override { return walk_ ? walk_(false) && !c_.eof() : c_.skip(1) && !c_.eof(); }
  bool eof() const override { return c_.eof(); }
  const xbase::RecordSource& current() const override { return c_; }
  const xbase::RecordSource* related(std::string_view alias) const override {
    for (size_t i = 0; i < children_.size(); ++i) {
      xbase::Cursor* child = children_[i];
      if (!child || !xbase::equalsNoCase(child->alias(), alias)) continue;
      if (!child->eof()) return child;
      // No related record (a township id not in the township table): its fields print blank.
      blank_ = std::make_unique<xbase::BufferRecord>(child->schema(),
                                                     reinterpret_cast<const uint8_t*>(blanks_[i].data()),
                                                     child->codePage());
      return blank_.get();
    }
    return c_.related(alias);
  }

 protected:
  xbase::Cursor& c_;

 private:
  std::vector<xbase::Cursor*> children_;
  CursorWalk walk_;
  std::vector<std::string> blanks_;
  mutable std::unique_ptr<xbase::BufferRecord> blank_;
};

// One record: the cursor's current one; the cursor is not moved.
class CurrentRecordData : public CursorData {
 public:
  using CursorData::CursorData;
  bool first() override {
    done_ = c_.eof();
    return !done_;
  }
  bool next() override {
    done_ = true;
    return false;
  }
  bool eof() const override { return done_; }

 private:
  bool done_ = true;
};

}  // namespace

std::unique_ptr<ReportData> cursorData(xbase::Cursor& cursor, std::vector<xbase::Cursor*> children) {
  return std::make_unique<CursorData>(cursor, std::move(children));
}

std::unique_ptr<ReportData> cursorData(xbase::Cursor& cursor, std::vector<xbase::Cursor*> children,
                                       CursorWalk walk) {
  return std::make_unique<CursorData>(cursor, std::move(children), std::move(walk));
}

std::unique_ptr<ReportData> currentRecordData(xbase::Cursor& cursor, std::vector<xbase::Cursor*> children) {
  return std::make_unique<CurrentRecordData>(cursor, std::move(children));
}

ReportResult runReport(const ReportRequest& request, xbase::Cursor& data) {
  auto d = cursorData(data, request.children);
  return runReport(request, *d);
}

}  // namespace report
