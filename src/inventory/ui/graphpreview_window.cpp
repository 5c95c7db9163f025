/*
 * Stacks a chart label above a return button and lets the picture decide the window's size:
 * setChart() swaps the pixmap, fits the dialog to it and centres it on the screen.
 */
#include "inventory/ui/graphpreview_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace inventory {

GraphpreviewWindow::GraphpreviewWindow(QWidget* parent) : QDialog(parent), chart_(new QLabel(this)) {
  setObjectName(QStringLiteral("graphpreview"));
  setWindowTitle(QStringLiteral("Graph Preview"));
  setModal(true);
  // Always on top and without a close box: the button is the way back.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  chart_->setAlignment(Qt::AlignCenter);
  chart_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* back = new QPushButton(QStringLiteral("Return To Wizard"), this);
  back->setObjectName(QStringLiteral("cmdReturn"));
  connect(back, &QPushButton::clicked, this, &QDialog::hide);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(chart_, 0, Qt::AlignCenter);
  layout->addWidget(back, 0, Qt::AlignCenter);
  // Ties the dialog to its layout's size hint, so the user cannot resize it and a new chart
  // changes its size.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void GraphpreviewWindow::setChart(const QImage& chart) {
  chart_->setPixmap(QPixmap::fromImage(chart));
  // Must come before the move, since the centring reads the new size from rect().
  adjustSize();
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}

}  // namespace inventory
