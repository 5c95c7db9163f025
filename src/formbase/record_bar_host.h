// What the main window's Go menu drives: the record bar of the active form. Every entry form on
// the bases is a RecordBarHost; the shell finds it from the active sub-window.
#pragma once

class QWidget;

namespace formbase {

enum class GoDirection { First, Previous, Next, Last };

class RecordBarHost {
 public:
  virtual ~RecordBarHost() = default;
  // The bar's button for this direction is enabled (view mode, not already there).
  virtual bool canGo(GoDirection direction) const = 0;
  // The same as a click on that button; nothing when it is disabled.
  virtual void go(GoDirection direction) = 0;
};

// The host in `w` (a form, or a sub-window holding one); null when it holds none.
RecordBarHost* recordBarHostOf(QWidget* w);

}  // namespace formbase
