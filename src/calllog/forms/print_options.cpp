/*
 * Asks in a small modal dialog where to print and returns the answer as a word. Each button stores
 * its word and accepts the dialog, and the caller reads that word once exec() has returned.
 */
#include "calllog/forms/print_options.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace calllog {
namespace {

class PrintOptions : public QDialog {
 public:
  explicit PrintOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("prtopt");
    setWindowTitle("Print Options");
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    auto* box = new QVBoxLayout(this);
    auto* heading = new QLabel("Print Where?", this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    box->addWidget(heading);
    auto* row = new QHBoxLayout;
    for (auto [caption, word] : {std::pair{"&Printer", "Printer"}, {"&Screen", "Screen"}, {"E&xit", "Exit"},
                                 {"&PDF", "PDF"}}) {
      auto* b = new QPushButton(caption, this);
      b->setObjectName(word);
      // Otherwise Enter could press a button the user did not pick.
      b->setAutoDefault(false);
      connect(b, &QPushButton::clicked, this, [this, w = std::string(word)] {
        where = w;
        accept();
      });
      row->addWidget(b);
    }
    box->addLayout(row);
  }
  // Stands when the window is closed without a button, since the result of exec() is not looked
  // at.
  std::string where = "PDF";

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // QDialog would reject on Esc, and the caller would then get "PDF".
    if (e->key() == Qt::Key_Escape) return;  // Esc is no answer
    QDialog::keyPressEvent(e);
  }
};

}  // namespace

std::string askPrintWhere(QWidget* parent) {
  PrintOptions dialog(parent);
  dialog.exec();
  return dialog.where;
}

}  // namespace calllog
