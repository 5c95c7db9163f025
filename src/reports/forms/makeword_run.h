// The merge program `makeword` in the Qt program: the completion-date prompt, the document-name
// prompt, and the letters through the report engine to the preview, the printer or a PDF.
#pragma once
#include <QDate>
#include <QDialog>
#include <optional>
#include <string>

#include "reports/log_merge.h"

class QDateEdit;
class QLabel;
class QLineEdit;

namespace reports {

// Which day's completed calls get a letter; today at first.
class MergeDateDialog : public QDialog {
  Q_OBJECT
 public:
  explicit MergeDateDialog(QWidget* parent = nullptr);
  QDate date() const;

 private:
  QDateEdit* date_;
};

// The name the merged document is saved under: after a refused name, that name in red above the
// entry. An empty name is refused in the message window and the entry stays open.
class DocumentNameDialog : public QDialog {
  Q_OBJECT
 public:
  explicit DocumentNameDialog(const std::string& refused, QWidget* parent = nullptr);
  std::string name() const;

 private:
  void save();
  QLineEdit* entry_;
};

// The letters to the preview, the printer or a PDF, and the name prompt.
MergeOutputs widgetMergeOutputs(QWidget* parent);
// The completion date prompt; nullopt when it was cancelled.
std::optional<xbase::Date> askMergeDate(QWidget* parent);

// The program's run over `dataFolder`, the document saved in the user's documents folder.
// Returns the exit code.
int runMakewordProgram(const std::string& dataFolder);

}  // namespace reports
