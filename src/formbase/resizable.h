// The re-layout object of a form (`Resizable2`): AdjustControls re-lays the form's controls for
// its present size. The forms' boxes sit in layouts, so re-laying them is a layout pass; wide
// boxes and memo boxes take the room a larger window gives.
#pragma once
#include <QObject>

class QWidget;

namespace formbase {

class Resizable : public QObject {
 public:
  explicit Resizable(QWidget* form);
  void AdjustControls();
  int adjustments() const { return adjustments_; }  // how often it ran

 private:
  QWidget* form_;
  int adjustments_ = 0;
};

}  // namespace formbase
