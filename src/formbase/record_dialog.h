// The base of the one-record dialogs (`zloga`, `kvroada`, `signa`, `raw3`): a modal window that
// is always editing the current record of one table among its caller's (the FormSpec's main
// table), ended by "End Edit/SAVE" or "End Edit/REVERT", and answering the shared `keepedit`.
//
// - It opens on the record as it is stored (what another workstation saved meanwhile shows),
//   unless the caller holds changes to the table.
// - End Edit/SAVE first leaves the box that has the focus (its check and leave rule) and stores
//   every box; it stops, the dialog open with the focus in the box and its message, while a box
//   refuses its value or the dialog's own check (beforeSave) refuses. A record that another
//   workstation changed after the edit began is written over only when the user says so (No
//   returns to editing). Then `keepedit` is true, and the caller commits (Commit::ByCaller) or
//   the dialog commits at once (Commit::ByDialog), staying open with the changes when that fails.
// - End Edit/REVERT and the window's close box discard the table's pending changes; `keepedit`
//   is false.
// - With `bufferWhileOpen` the table buffers its changes while the dialog is open (a picker's
//   cursor that writes at once otherwise), and no longer once the dialog is gone.
// The two buttons never take the focus, so a box is not left (and its check does not speak) when
// the user reverts. A dialog declares only its own fields, rules and further buttons.
#pragma once
#include <string>
#include <utility>

#include "formbase/kvform.h"

class QCloseEvent;

namespace formbase {

class RecordDialog : public KvForm {
  Q_OBJECT
 public:
  enum class Commit { ByCaller, ByDialog };
  struct Contract {
    Commit commit = Commit::ByCaller;
    bool bufferWhileOpen = false;
    std::string what = "record";  // what it edits, as the write-over question names it ("sign")

    // The caller's buffered record; the caller commits on `keepedit` (the log dialogs).
    static Contract forCaller(std::string what) { return {Commit::ByCaller, false, std::move(what)}; }
    // A picker's cursor, buffered while the dialog is open; the dialog commits (record forms).
    static Contract committedHere(std::string what) { return {Commit::ByDialog, true, std::move(what)}; }
  };

  // The dialog's FormSpec comes from declaration(); its End Edit buttons come first in its row.
  RecordDialog(Contract contract, FormContext context, QWidget* parent = nullptr);
  ~RecordDialog() override;

  bool load() override;
  // `keepedit` false, the dialog modally until it ends; the answer. False when it could not open.
  bool exec();

  // True when the dialog ended with `keepedit` true.
  bool endEditSave();
  void endEditRevert();

  // The question asked before a record changed elsewhere is written over.
  static QString writeOverQuestion(const std::string& what);

 protected:
  void completeDeclaration(FormSpec& spec) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  bool writeOverAgreed(xbase::Cursor& c);
  bool commitHere(xbase::Cursor& c);
  void finish(bool keep);

  Contract contract_;
  bool buffered_ = false;  // this dialog switched the table's buffering on
  bool done_ = false;
};

}  // namespace formbase
