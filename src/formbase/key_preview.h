// Key preview of the form bases: the form sees every key aimed at it or at a control inside it
// before that control does. F10 acts as F5 and F11 as F6 in every form on the bases; the
// pop-up handler keeps the binding name of the last lookup in `popfield1`.
#pragma once
#include <functional>
#include <string>

#include <QObject>

class QKeyEvent;
class QWidget;

namespace formbase {

enum class PopupKey { F5, F6 };

// The binding name of the control that the last pop-up key came from.
std::string& popfield1();

// The pop-up key a key press is (F5, F6), or none. F10 and F11 arrive as F5 and F6 through the
// run-wide key mapping, which the first form on the bases switches on.
bool popupKeyOf(const QKeyEvent& e, PopupKey& key);

class KeyPreview : public QObject {
 public:
  // `handler` gets each key press meant for `form` or a widget inside it (in the same window);
  // true consumes the key.
  KeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler);
  ~KeyPreview() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* form_;
  std::function<bool(QKeyEvent*)> handler_;
  bool inHandler_ = false;
};

}  // namespace formbase
