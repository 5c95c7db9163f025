// The one-record dialogs' base (see record_dialog.h).
#include "formbase/record_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>

#include "formbase/bound_controls.h"
#include "formbase/form_messages.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

namespace formbase {

// The dialog's own buttons are moved behind the two End Edit buttons, keeping their order. The
// record bar is off because the dialog stays on one record.
void RecordDialog::completeDeclaration(FormSpec& spec) {
  spec.recordBar = false;
  std::vector<ButtonSpec> buttons = {{"endEditSave", "End Edit/&SAVE", [this] { endEditSave(); }},
                                     {"endEditRevert", "End Edit/&REVERT", [this] { endEditRevert(); }}};
  for (ButtonSpec& b : spec.buttons) buttons.push_back(std::move(b));
  spec.buttons = std::move(buttons);
}

RecordDialog::RecordDialog(Contract contract, FormContext context, QWidget* parent)
    : KvForm(std::move(context), parent), contract_(std::move(contract)) {}

RecordDialog::~RecordDialog() {
  // Only buffering that load() switched on is undone. A table the caller buffers keeps its pending
  // changes, which the caller still has to commit after a save.
  if (!buffered_) return;
  if (xbase::Cursor* c = mainTable()) {
    // Reverted first, so no pending change is left when buffering ends.
    if (c->hasPendingChanges()) c->revert();
    c->setBuffering(xbase::Buffering::None);
  }
}

QString RecordDialog::writeOverQuestion(const std::string& what) {
  return QStringLiteral(
             "This %1 was changed at another workstation after you began editing it.\n\nWrite your changes over "
             "the other workstation's? Choose No to return to editing.")
      .arg(QString::fromStdString(what));
}

bool RecordDialog::load() {
  if (!KvForm::load()) return false;
  for (const char* name : {"endEditSave", "endEditRevert"})
    if (auto* b = findChild<QPushButton*>(name)) b->setFocusPolicy(Qt::NoFocus);
  xbase::Cursor* c = mainTable();
  if (!c) return false;
  // A table that is already buffered is left as it is, and buffered_ stays false so the destructor
  // does not touch it.
  if (contract_.bufferWhileOpen && c->buffering() == xbase::Buffering::None) {
    c->setBuffering(xbase::Buffering::Table);
    buffered_ = true;
  }
  return showStoredRecord();
}

bool RecordDialog::exec() {
  // Cleared before the dialog opens, so a true left by an earlier dialog cannot pass for this
  // one's answer.
  setKeepedit(false);
  if (!runModal()) return false;
  if (!done_) endEditRevert();  // a dialog that ended otherwise keeps nothing
  return keepedit();
}

bool RecordDialog::endEditSave() {
  // The button takes no focus, so clicking it does not leave the box being typed in; its check is
  // run here instead, before the other boxes are stored.
  if (BoundControl* focused = fields().control(QApplication::focusWidget()); focused && !focused->leaveNow())
    return false;
  if (!fields().storeAll()) return false;
  if (!hookAllows(spec().hooks.beforeSave)) return false;
  if (xbase::Cursor* c = mainTable()) {
    // For ByCaller nothing is written here: the changes stay pending, and only the write-over
    // question is settled. For ByDialog they are committed now.
    const bool settled = contract_.commit == Commit::ByCaller ? writeOverAgreed(*c) : commitHere(*c);
    if (!settled) return false;
  }
  finish(true);
  return true;
}

void RecordDialog::endEditRevert() {
  if (xbase::Cursor* c = mainTable()) c->revert();
  finish(false);
}

// True lets the save go on: there is nothing pending, no change elsewhere, or the user agreed and
// the changes were rebased for the caller's commit.
bool RecordDialog::writeOverAgreed(xbase::Cursor& c) {
  if (!c.hasPendingChanges() || !c.changedElsewhere()) return true;
  if (!askYesNo(this, writeOverQuestion(contract_.what), QStringLiteral(" "), MessageIcon::Exclamation)) return false;
  c.rebasePending();
  return true;
}

bool RecordDialog::commitHere(xbase::Cursor& c) {
  // Repeats because the record can change elsewhere again between the rebase and the next commit;
  // the user is then asked once more. Success, a No or another kind of error ends it.
  for (;;) {
    try {
      c.commit();
      return true;
    } catch (const xbase::XbaseError& e) {
      if (e.code() == xbase::ErrorCode::Conflict) {
        if (!askYesNo(this, writeOverQuestion(contract_.what), QStringLiteral(" "), MessageIcon::Exclamation))
          return false;
        c.rebasePending();
        continue;
      }
      messageBox(this,
                 QStringLiteral("The %1 was not saved; your changes are still on the form.\n\n%2")
                     .arg(QString::fromStdString(contract_.what), engineErrorText(e)),
                 QStringLiteral(" "), MessageIcon::Exclamation);
      refreshForm();
      return false;
    }
  }
}

void RecordDialog::finish(bool keep) {
  setKeepedit(keep);
  // Set before close(), whose closeEvent() would otherwise take this for the close box, revert the
  // changes and clear `keepedit`.
  done_ = true;
  close();
}

void RecordDialog::closeEvent(QCloseEvent* e) {
  if (!done_) {  // the close box is End Edit/REVERT
    if (xbase::Cursor* c = mainTable()) c->revert();
    setKeepedit(false);
    done_ = true;
  }
  KvForm::closeEvent(e);
}

}  // namespace formbase
