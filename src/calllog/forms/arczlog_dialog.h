// Moving completed calls into the archive, and back again.
//
// `arczlog`, "Archive Callward Records", and `retzlog`, "Retrieve Callward Records": the date box
// `arcdate` with Continue and Exit. Both tables are held exclusively from the form's loading to
// its closing (calllog/log_archive.h); when either cannot be had the form does not open. Continue
// moves the calls and closes the form.
#pragma once
#include <memory>

#include "calllog/log_archive.h"
#include "formbase/rptform.h"

namespace calllog {

enum class ArchiveDirection { Archive, Retrieve };

class ArczlogDialog : public formbase::RptForm {
  Q_OBJECT
 public:
  ArczlogDialog(ArchiveDirection direction, formbase::FormContext context, QWidget* parent = nullptr);
  ~ArczlogDialog() override;

  // Takes both tables before building the boxes; false (the clerk told why) when either is held.
  bool load() override;
  bool holdsTables() const { return archive_ != nullptr; }
  bool lastMoved() const { return moved_; }

 protected:
  void continueStep() override;

 private:
  ArchiveDirection direction_;
  std::unique_ptr<LogArchive> archive_;
  bool moved_ = false;
};

// Open the dialog and wait for it.
void arczlog(const formbase::FormContext& context, QWidget* parent = nullptr);
void retzlog(const formbase::FormContext& context, QWidget* parent = nullptr);

}  // namespace calllog
