// Previewing a chart in a window of its own, which its caller can show again.
//
// The chart preview: a modal window that shows the chart image its caller supplies, with one
// button that hides it, so the caller can show it again.
#pragma once
#include <QDialog>
#include <QImage>

class QLabel;

namespace inventory {

class GraphpreviewWindow : public QDialog {
  Q_OBJECT
 public:
  explicit GraphpreviewWindow(QWidget* parent = nullptr);
  void setChart(const QImage& chart);

 private:
  QLabel* chart_;
};

}  // namespace inventory
