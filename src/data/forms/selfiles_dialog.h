// Printing the list of the program's tables.
//
// The table listing form `selfiles`, "KBR Table Listing": a report dialog that prints the table
// catalogue `filestat`, all of it or one module's tables, to the printer, the preview, a PDF file
// or a spreadsheet. Opened by the launcher `selfiles` (System > "Print List of KBR Tables").
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "data/forms/selfiles_listing.h"
#include "formbase/rptform.h"

namespace data {

class SelfilesDialog : public formbase::RptForm {
  Q_OBJECT
 public:
  explicit SelfilesDialog(formbase::FormContext context, QWidget* parent = nullptr);
  ~SelfilesDialog() override;

  // Opens `filestat` from the data folder; false (the user told why) when it cannot.
  bool load() override;
  const std::vector<ListingModule>& modules() const { return modules_; }

 protected:
  void outputStep() override;
  xbase::Cursor* selectData() override;
  std::string layoutName() override;
  std::map<std::string, xbase::Value> reportVariables() override;

 private:
  using Opened = std::pair<std::unique_ptr<xbase::Cursor>, QString>;  // the table, or why it did not open
  SelfilesDialog(formbase::FormContext context, Opened opened, QWidget* parent);
  ListingModule chosen() const;

  std::unique_ptr<xbase::Cursor> pending_;  // filestat until load() hands it to the session
  QString openError_;
  std::vector<ListingModule> modules_;
  xbase::Cursor* filestat_ = nullptr;
};

// The launcher: opens the form (modal) and returns when it closes.
void selfiles(const formbase::FormContext& context, QWidget* parent = nullptr);

}  // namespace data
