// The report window of "Scan and Repair Data Files": runs the scan program on the data folder
// while the user goes on working, shows what it found when it ends, and from there runs the
// repair, whose own report takes the scan's place. The windows of this program open on the data
// folder let go of their tables while the repair runs (and take no input meanwhile), so the
// repair can take them; they come back afterwards on the same record, with what was typed.
#pragma once
#include <memory>

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProcess;
class QPushButton;

namespace xbase {
class TablesSetAside;
}

namespace shell {

class ScanReport : public QWidget {
  Q_OBJECT
 public:
  ScanReport(QString program, QString dataFolder, QWidget* parent = nullptr);
  ~ScanReport() override;

  // Starts the scan, or the repair; false with the reason in `error` when the program cannot be
  // started. The report is shown when the program ends.
  bool start(bool repair, QString* error);
  bool running() const;

  QString heading() const;
  QString report() const;
  QPushButton* repairButton() const { return repair_; }
  QSize sizeHint() const override;  // room for a report's lines as the workspace opens it

 signals:
  void finished();  // a run has ended and its report is shown

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ended(int exitCode, bool crashed);
  void stop();  // ends a scan that is still running, without a report

  void takeTablesBack();  // the windows' tables, set aside for the repair

  QString program_, dataFolder_;
  std::unique_ptr<xbase::TablesSetAside> aside_;
  QString asideNote_;
  bool repairing_ = false;
  QProcess* process_;
  QLabel* heading_;
  QPlainTextEdit* view_;
  QPushButton* repair_;
  QPushButton* close_;
};

}  // namespace shell
