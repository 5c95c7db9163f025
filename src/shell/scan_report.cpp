/*
 * Runs a separate scan program on the data folder as a child process and shows its output in a
 * window. start() launches a scan or a repair, and ended() turns the exit code into the heading
 * and offers Repair after a scan that found problems. Before a repair, the tables this program has
 * open in that folder are set aside and the top-level window is disabled if there are such tables.
 * takeTablesBack() undoes both, whether the run ended, failed to start or was stopped. A running
 * repair blocks closing the window, while a scan is killed.
 */
#include "shell/scan_report.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/program_start.h"
#include "shell/error_log.h"
#include "xbase/cursor.h"

namespace shell {
namespace {

// Serves as the window title and as the place named in the error log.
constexpr const char* kTitle = "Scan and Repair Data Files";

}  // namespace

ScanReport::ScanReport(QString program, QString dataFolder, QWidget* parent)
    : QWidget(parent), program_(std::move(program)), dataFolder_(std::move(dataFolder)) {
  setObjectName("scanReport");
  setWindowTitle(kTitle);
  process_ = new QProcess(this);
  // Error output joins the normal output, so the single readAll() in ended() gets both in the
  // order they were written.
  process_->setProcessChannelMode(QProcess::MergedChannels);
  // A program that tries to read input meets end of file at once instead of waiting for an answer
  // nobody can give.
  process_->setStandardInputFile(QProcess::nullDevice());
  // This signal does not come for a program that never started; start() deals with that case
  // itself.
  connect(process_, &QProcess::finished, this,
          [this](int code, QProcess::ExitStatus status) { ended(code, status == QProcess::CrashExit); });

  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(this);
  heading_->setWordWrap(true);
  layout->addWidget(heading_);
  view_ = new QPlainTextEdit(this);
  view_->setObjectName("scanReportText");
  view_->setReadOnly(true);
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(view_);
  auto* buttons = new QDialogButtonBox(this);
  repair_ = buttons->addButton("&Repair", QDialogButtonBox::ActionRole);
  repair_->setToolTip("Mends what it can; each table's files are copied aside first");
  // Stays off until ended() sees a scan with exit code 1.
  repair_->setEnabled(false);
  close_ = buttons->addButton("&Close", QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);
  connect(repair_, &QPushButton::clicked, this, [this] {
    QString error;
    if (!start(true, &error)) heading_->setText("The repair could not be started: " + error);
  });
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

// Sets a floor in each direction: a layout hint of 300 x 500 becomes 760 x 500.
QSize ScanReport::sizeHint() const { return QWidget::sizeHint().expandedTo(QSize(760, 440)); }

ScanReport::~ScanReport() { stop(); }

// `error` must point to a string: it is written on each call and is empty when the start succeeds.
// On a false result the tables are back with their windows and the heading is unchanged, so the
// caller has to show the reason.
bool ScanReport::start(bool repair, QString* error) {
  *error = platform::cannotStart(program_);
  if (!error->isEmpty()) return false;
  QStringList arguments{dataFolder_};
  asideNote_.clear();
  if (repair) {
    arguments << "--repair";
    // This program's own windows would keep the repair off their tables.
    aside_ = std::make_unique<xbase::TablesSetAside>(xbase::setAsideTablesIn(dataFolder_.toStdString()));
    // An empty set is dropped, so a non-null aside_ means that tables are away and the window is
    // disabled; takeTablesBack() relies on this.
    if (aside_->empty()) {
      aside_.reset();
    } else {
      QStringList names;
      for (const auto& n : aside_->tables()) names << QString::fromStdString(n);
      asideNote_ = names.join(", ");
      // Keeps the user out of windows whose tables have been let go, until takeTablesBack()
      // enables the window again.
      window()->setEnabled(false);
    }
  }
  process_->start(program_, arguments);
  if (!process_->waitForStarted()) {
    *error = process_->errorString();
    // ended() will not run for a failed start, so the tables must be taken back here or the window
    // would stay disabled.
    takeTablesBack();
    return false;
  }
  // Set only once the program is running; ended() and closeEvent() use it to tell a repair from a
  // scan.
  repairing_ = repair;
  repair_->setEnabled(false);
  close_->setEnabled(!repair);  // a repair runs to its end
  QString heading = (repair ? "Repairing the data files in " : "Scanning the data files in ") + dataFolder_ + " ...";
  if (aside_)
    heading += "\nThe windows open on " + asideNote_ +
               " have let go of them for the repair and take them up again, where they were, when it ends.";
  heading_->setText(heading);
  view_->clear();
  return true;
}

// May be called more than once: after the first call aside_ is null and the rest is skipped. It
// turns asideNote_ from the list of table names into a sentence on the outcome, with failures
// joined as "x; y".
void ScanReport::takeTablesBack() {
  if (!aside_) return;
  std::vector<std::string> failed = aside_->reopen();
  aside_.reset();
  window()->setEnabled(true);
  asideNote_ = failed.empty() ? "The windows open on " + asideNote_ + " have their tables again."
                              : "These tables could not be opened again: " +
                                    QString::fromStdString([&] {
                                      std::string all;
                                      for (const auto& f : failed) all += (all.empty() ? "" : "; ") + f;
                                      return all;
                                    }()) +
                                    ". Close their windows and open them again.";
}

// A process that is still starting counts as running too.
bool ScanReport::running() const { return process_->state() != QProcess::NotRunning; }

QString ScanReport::heading() const { return heading_->text(); }
QString ScanReport::report() const { return view_->toPlainText(); }

// Reads the exit code together with the kind of run: a crash or a code above 1 means not completed
// and is also logged, 1 means problems found by a scan or left over by a repair, and 0 gives the
// plain report heading.
void ScanReport::ended(int exitCode, bool crashed) {
  const QString output = QString::fromLocal8Bit(process_->readAll()).trimmed();
  view_->setPlainText(output);
  close_->setEnabled(true);
  // Must come before the heading is built, because it writes the outcome into asideNote_, which is
  // appended below. It also enables the window again on the crashed path.
  takeTablesBack();
  const QString what = repairing_ ? "repair" : "scan";
  QString heading;
  if (crashed || exitCode > 1) {
    heading = "The " + what + " of " + dataFolder_ + " could not be completed.";
    errorLog().record(kTitle, (heading + "\n" + output).toStdString());
  } else if (exitCode == 1 && !repairing_) {
    heading = "The scan of " + dataFolder_ +
              " found problems. Repair mends what it can and copies each table's files aside first.";
    // Only a scan with problems offers the repair; after a repair the button stays off, as start()
    // left it.
    repair_->setEnabled(true);
  } else if (exitCode == 1) {
    heading = "The repair of " + dataFolder_ + " could not mend everything: the lines that say \"not repaired\" "
              "tell what is left and what to do.";
  } else {
    heading = "Report of the " + what + " of " + dataFolder_ + ":";
  }
  // The note is empty when the repair had no open tables to set aside.
  if (repairing_ && !asideNote_.isEmpty()) heading += "\n" + asideNote_;
  heading_->setText(heading);
  emit finished();
}

// Disabling the Close button does not stop the window manager from closing the window, so a
// running repair is guarded here as well.
void ScanReport::closeEvent(QCloseEvent* event) {
  if (repairing_ && running()) {
    event->ignore();  // stopping a repair half-way would leave tables half-mended
    heading_->setText("Repairing the data files in " + dataFolder_ +
                      " ... This window can be closed when the repair has ended.");
    return;
  }
  stop();
  QWidget::closeEvent(event);
}

// Used by the destructor and by closing the window; without a running process it only takes back
// tables that are still set aside.
void ScanReport::stop() {
  if (running()) {
    // Cut before the kill, so that the finished signal it causes does not bring ended() to report
    // a crash in a window that is going away.
    process_->disconnect(this);
    process_->kill();
    // Waits until the process is gone, so it no longer holds the table files when they are opened
    // again below.
    process_->waitForFinished();
  }
  takeTablesBack();
}

}  // namespace shell
