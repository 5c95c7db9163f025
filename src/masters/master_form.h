// The entry form of the small master files: a KvForm with its first field and its pop-up keys
// (none, or named dispatchers with the table files some bindings need); the dispatchers run
// through the bases' lookup runner, which the lookups install at start-up.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/kept_filter.h"
#include "formbase/browse_filter/browse_filter.h"
#include "formbase/kvform.h"

namespace masters {

// A binding whose picker lists another table: missing, the message and no picker.
struct PopupGuard {
  std::string binding;  // "town.city"
  std::string table;    // "mail"
  std::string message;  // "Mail Routes File not found"
};

struct MasterSpec {
  formbase::FormSpec form;
  std::string firstField;  // `positioncursor` puts the cursor here ("zuser.firstname")
  std::string dispatcher;  // F5's dispatcher ("kbrfpop"); empty: the pop-up keys do nothing
  std::string dispatcher2;  // F6's, where F6 starts a second lookup ("popmop2")
  std::vector<PopupGuard> guards;
  // The bar's Browse opens this browse filter on the form's table; none: the base browse.
  std::function<formbase::BrowseFilterSpec()> browseFilter;
};

// A form over one table, shared from the data folder: the form's object name, window caption and
// heading, the table and its order (empty: record order).
MasterSpec masterSpec(std::string name, std::string caption, std::string heading, std::string table,
                      std::string order = {});

// A form declared as plain data hands its MasterSpec to the constructor; one whose declaration
// refers to the form itself overrides masterDeclaration(), which load() asks for.
class MasterForm : public formbase::KvForm {
  Q_OBJECT
 public:
  MasterForm(MasterSpec spec, formbase::FormContext context, QWidget* parent = nullptr);
  explicit MasterForm(formbase::FormContext context, QWidget* parent = nullptr);
  const std::string& dispatcher() const { return spec().dispatcher; }

 protected:
  virtual MasterSpec masterDeclaration() { return declared_; }
  formbase::FormSpec declaration() final;
  void positioncursor() override;
  bool keyPress(QKeyEvent* e) override;
  void dispatchPopup(const std::string& binding, formbase::PopupKey key) override;
  bool openBrowse() override;
  // The filter the browse filter or a saved row left on the form's table.
  data::KeptFilter& keptFilter() { return keptFilter_; }

 private:
  MasterSpec declared_;
  std::string firstField_;
  std::vector<PopupGuard> guards_;
  std::function<formbase::BrowseFilterSpec()> browseFilter_;
  data::KeptFilter keptFilter_;
};

}  // namespace masters
