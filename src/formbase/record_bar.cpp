// The record bar's buttons, state and operations (see record_bar.h).
#include "formbase/record_bar.h"

#include <algorithm>
#include <cctype>

#include <QHBoxLayout>
#include <QPushButton>

#include "app_core/repair_advice.h"
#include "formbase/form_messages.h"
#include "formbase/form_widgets.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

namespace formbase {

namespace {

// Chooses the text UpdateRows() shows by error code, since the user's next step differs: revert
// after a conflict, save again after a lock, repair a damaged file, or correct a value. The
// engine's own words are included each time.
QString saveFailureText(const xbase::XbaseError& e) {
  QString why = QString::fromStdString(e.what());
  switch (e.code()) {
    case xbase::ErrorCode::Conflict:
      return QStringLiteral("The record was changed at another workstation while you were editing it, so your "
                            "changes were not saved. They are still on the form: press Revert to see the other "
                            "workstation's changes, then edit again.\n\n") + why;
    case xbase::ErrorCode::Locked:
      return QStringLiteral("The record is in use at another workstation, so your changes were not saved. They are "
                            "still on the form: press Save again in a moment.\n\n") + why;
    case xbase::ErrorCode::Corrupt:
      // The repair can run with this window open: the typed record waits here meanwhile.
      return QStringLiteral("Your changes were not saved, because a file of this table is damaged. They are still "
                            "on the form; keep this window open.\n\n") + why +
             QStringLiteral("\n\n%1, then press Save again.").arg(QString::fromLatin1(app_core::kRepairAdvice));
    case xbase::ErrorCode::Invalid:
      return QStringLiteral("A value does not fit its field, so your changes were not saved. They are still on the "
                            "form: correct the value and press Save again.\n\n") + why;
    default:
      return QStringLiteral("Your changes were not saved. They are still on the form.\n\n") + why;
  }
}

}  // namespace

RecordBar::RecordBar(RecordBarClient* client, xbase::DataSession* session, std::string mainAlias, QWidget* parent)
    : QWidget(parent), nWorkArea(std::move(mainAlias)), client_(client), session_(session) {
  setObjectName(QStringLiteral("RecordBar1"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  cmdFirst = rowButton(this, row, "cmdFirst", tr("First"));
  cmdPrev = rowButton(this, row, "cmdPrev", tr("Previous"));
  cmdNext = rowButton(this, row, "cmdNext", tr("Next"));
  cmdLast = rowButton(this, row, "cmdLast", tr("Last"));
  row->addSpacing(16);
  cmdAdd = rowButton(this, row, "cmdAdd", tr("Add"));
  cmdEdit = rowButton(this, row, "cmdEdit", tr("Edit"));
  cmdBrowse = rowButton(this, row, "cmdBrowse", tr("Browse"));
  row->addStretch(1);

  // Clicks go to the client, the moves included, so the bar's own navigate() runs only if the
  // client calls it. The four words are those navigate() looks for. The client must live as long
  // as the bar can be clicked.
  connect(cmdAdd, &QPushButton::clicked, this, [this] { client_->cmdAddClick(); });
  connect(cmdEdit, &QPushButton::clicked, this, [this] { client_->cmdEditClick(); });
  connect(cmdBrowse, &QPushButton::clicked, this, [this] { client_->cmdBrowseClick(); });
  connect(cmdFirst, &QPushButton::clicked, this, [this] { client_->navigate("TOP"); });
  connect(cmdPrev, &QPushButton::clicked, this, [this] { client_->navigate("PREV"); });
  connect(cmdNext, &QPushButton::clicked, this, [this] { client_->navigate("NEXT"); });
  connect(cmdLast, &QPushButton::clicked, this, [this] { client_->navigate("END"); });
}

// Looked up by alias on each call, so no pointer to a closed table is kept. Null without a session
// or while the alias is not open.
xbase::Cursor* RecordBar::table() const { return session_ ? session_->find(nWorkArea) : nullptr; }

bool RecordBar::AddRec() {
  xbase::Cursor* c = table();
  if (!c) return false;
  // The record shown before the Add; at the end of the table its number lies beyond the last
  // record, so a Revert then goes to the first record.
  OldAlias = nWorkArea;
  // Read before the append, which leaves the old record. When the append fails, OldAlias and
  // OldRec have already been replaced. EditMode and AddMode are left to the caller.
  OldRec = c->recno();
  try {
    c->appendBlank();
  } catch (const xbase::XbaseError& e) {
    messageBox(this, QStringLiteral("No record could be added.\n\n") + engineErrorText(e),
               QStringLiteral(" "), MessageIcon::Exclamation);
    return false;
  }
  return true;
}

bool RecordBar::UpdateRows() {
  std::vector<std::string> order{nWorkArea};
  if (!GridAlias.empty()) order.push_back(GridAlias);
  for (const auto& a : tables_) order.push_back(a);
  // `done` compares cursors, not aliases, so a table named twice, say as grid table and again in
  // tables_, is committed once. `pending` keeps the order main, grid, others.
  std::vector<xbase::Cursor*> done, pending;
  for (const auto& alias : order) {
    xbase::Cursor* c = session_ ? session_->find(alias) : nullptr;
    if (!c || std::find(done.begin(), done.end(), c) != done.end()) continue;
    done.push_back(c);
    if (c->buffering() != xbase::Buffering::None && c->hasPendingChanges()) pending.push_back(c);
  }
  // Nothing to write counts as saved. This also covers a null session: no cursor is found then, so
  // session_ is not used below.
  if (pending.empty()) return true;
  // One Save, one outcome: a conflict or a lock on any table leaves every table unwritten.
  try {
    session_->commit(pending);
  } catch (const xbase::XbaseError& e) {
    messageBox(this, saveFailureText(e), QStringLiteral(" "), MessageIcon::Exclamation);
    return false;
  }
  return true;
}

void RecordBar::ButtonRefresh() {
  xbase::Cursor* c = table();
  cmdAdd->setText(EditMode ? tr("Save") : tr("Add"));
  cmdEdit->setText(EditMode ? tr("Revert") : tr("Edit"));
  cmdAdd->setEnabled(c != nullptr);
  // At the end of the table there is no record to edit, but Revert has to stay available during an
  // edit even there.
  cmdEdit->setEnabled(c != nullptr && (EditMode || !c->eof()));
  cmdBrowse->setEnabled(!EditMode);
}

// Goes by the TopFile and EndFile flags, not by the cursor, so code that moves the cursor by other
// means must set them before calling this. During an edit the four buttons are off, which keeps
// the bar on the record being edited.
void RecordBar::NavRefresh() {
  bool open = table() != nullptr;
  bool back = open && !EditMode && !TopFile;
  bool on = open && !EditMode && !EndFile;
  cmdFirst->setEnabled(back);
  cmdPrev->setEnabled(back);
  cmdNext->setEnabled(on);
  cmdLast->setEnabled(on);
}

// The words are looked for in the order TOP, END, NEXT, PREV. True means the table is open, not
// that the position changed: a word that matches none moves nothing and still returns true.
bool RecordBar::navigate(std::string_view direction) {
  xbase::Cursor* c = table();
  if (!c) return false;
  std::string word(direction);
  // Taken as unsigned char because toupper() is undefined for negative values.
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char ch) { return std::toupper(ch); });
  if (word.find("TOP") != std::string::npos) {
    bool any = c->first();
    TopFile = true;
    // An empty table is at its top and its end at once, which disables all four buttons.
    EndFile = !any;
  } else if (word.find("END") != std::string::npos) {
    c->last();
    TopFile = false;
    // Set although the cursor is on the last record, so Next is off after Last. Arriving there by
    // NEXT differs: of three records, a step from 2 to 3 leaves EndFile false, and one more step
    // passes the end and sets it.
    EndFile = true;
  } else if (word.find("NEXT") != std::string::npos) {
    // Past the last record the bar stands at the end, where no record is shown.
    if (!c->eof()) c->skip(1);
    TopFile = false;
    EndFile = c->eof();
  } else if (word.find("PREV") != std::string::npos) {
    if (!TopFile) {
      // A step from record 2 to 1 succeeds and leaves TopFile false, so Previous stays enabled;
      // the following PREV cannot step, and only then is TopFile set.
      if (!c->skip(-1) && !c->eof()) {
        // Ran into the beginning: stay on the first record.
        c->first();
        TopFile = true;
      } else {
        TopFile = false;
      }
    }
    // Stepping back from beyond the last record clears EndFile, and Next is enabled again.
    EndFile = c->eof();
  }
  NavRefresh();
  return true;
}

}  // namespace formbase
