// The record bar of the entry forms: Add/Save, Edit/Revert, Browse and first, previous, next,
// last over the form's main table, with the bar's state (EditMode, AddMode, TopFile, EndFile,
// OldAlias, OldRec, GridAlias, nWorkArea) and its operations (AddRec, UpdateRows,
// ButtonRefresh, NavRefresh, navigate). The buttons call the form (RecordBarClient), which may
// replace what a click does and then carries out the bar's steps itself.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QWidget>

class QPushButton;

namespace xbase {
class Cursor;
class DataSession;
}  // namespace xbase

namespace formbase {

class RecordBarClient {
 public:
  virtual ~RecordBarClient() = default;
  virtual void cmdAddClick() = 0;
  virtual void cmdEditClick() = 0;
  virtual void cmdBrowseClick() = 0;
  virtual bool navigate(std::string_view direction) = 0;
};

class RecordBar : public QWidget {
  Q_OBJECT
 public:
  RecordBar(RecordBarClient* client, xbase::DataSession* session, std::string mainAlias, QWidget* parent);

  // --- state ---
  bool EditMode = false;
  bool AddMode = false;
  bool TopFile = false;
  bool EndFile = false;
  std::string OldAlias;
  uint32_t OldRec = 0;
  std::string GridAlias;
  std::string nWorkArea;  // alias of the main table

  // --- buttons ---
  QPushButton* cmdAdd;
  QPushButton* cmdEdit;
  QPushButton* cmdBrowse;
  QPushButton* cmdFirst;
  QPushButton* cmdPrev;
  QPushButton* cmdNext;
  QPushButton* cmdLast;

  // --- operations ---
  // Remembers the main table and the record shown in OldAlias and OldRec, then appends a blank
  // record in the table buffer. False (the user told why) when no record could be added.
  bool AddRec();
  // Commits the pending changes of the form's tables as one: the main table, the grid's table,
  // then the others the form named. Each table is locked and checked first, so a refusal (the
  // user told why) leaves every change pending and nothing written.
  bool UpdateRows();
  void ButtonRefresh();
  void NavRefresh();
  // Moves through the main table by the word the direction contains ("TOP", "END", "NEXT",
  // "PREV", any letter case). False when the main table is not open.
  bool navigate(std::string_view direction);

  xbase::Cursor* table() const;  // the main table, or null
  // The tables UpdateRows commits besides the main and the grid table.
  void setTables(std::vector<std::string> aliases) { tables_ = std::move(aliases); }
  const std::vector<std::string>& tables() const { return tables_; }

 private:
  RecordBarClient* client_;
  xbase::DataSession* session_;
  std::vector<std::string> tables_;
};

}  // namespace formbase
