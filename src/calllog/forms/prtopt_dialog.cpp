// The Print Options dialog as a declaration on the dialog base: no tables, a heading and four
// buttons, each answering its word.
#include "calllog/forms/prtopt_dialog.h"

#include <QKeyEvent>

#include "formbase/kvform.h"

namespace calllog {
namespace {

class PrtoptDialog : public formbase::KvForm {
 public:
  explicit PrtoptDialog(QWidget* parent) : KvForm(formbase::FormContext{}, parent) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  }
  std::string where = "PDF";  // a window closed without a button

 protected:
  formbase::FormSpec declaration() override {
    formbase::FormSpec s;
    s.name = "prtopt";
    s.caption = "Print Options";
    s.heading = "Print Where?";
    s.recordBar = false;
    auto answer = [this](const char* word) { return [this, word] { choose(word); }; };
    s.buttons = {{"Printer", "&Printer", answer("Printer")},
                 {"Screen", "&Screen", answer("Screen")},
                 {"Exit", "E&xit", answer("Exit")},
                 {"PDF", "&PDF", answer("PDF")}};
    return s;
  }

 private:
  void choose(const char* word) {
    where = word;
    close();
  }
  // Esc is no answer: the dialog stays.
  bool keyPress(QKeyEvent* e) override { return e->key() == Qt::Key_Escape || KvForm::keyPress(e); }
};

}  // namespace

std::string askPrintWhere(QWidget* parent) {
  PrtoptDialog dialog(parent);
  dialog.runModal();
  return dialog.where;
}

}  // namespace calllog
