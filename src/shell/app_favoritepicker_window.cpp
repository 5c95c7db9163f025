// The Quick Start list.
#include "shell/app_favoritepicker_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <QListWidget>
#include <QVBoxLayout>

#include "shell/favorites.h"
#include "shell/menu_table.h"

namespace shell {

// Fills one list with the saved favourites and the module's menu entries and hands the chosen one
// to the callback given at construction. Each row carries its action id and plain caption as item
// data, so the visible text is never parsed. refill() reads both sources anew and ends with
// fitRows(), which sizes the list from the rows now in it.
AppFavoritepickerWindow::AppFavoritepickerWindow(const std::string& favoritesPath, Run run, QWidget* parent)
    : QWidget(parent), favoritesPath_(favoritesPath), run_(std::move(run)) {
  setObjectName("app_favoritepicker");
  setWindowTitle("Quick Start");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Choose what to open:", this));
  list_ = new QListWidget(this);
  list_->setObjectName("quickStartList");
  list_->setTextElideMode(Qt::ElideNone);
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  open_ = new QPushButton("&Open", this);
  open_->setObjectName("open");
  open_->setDefault(true);
  buttons->addWidget(open_);
  layout->addLayout(buttons);
  auto runItem = [this](QListWidgetItem* item) {
    // currentItem() is null when no row is current, and Open then does nothing.
    if (item)
      run_(item->data(Qt::UserRole).toString().toStdString(), item->data(Qt::UserRole + 1).toString().toStdString());
  };
  connect(list_, &QListWidget::itemActivated, this, runItem);
  connect(open_, &QPushButton::clicked, this, [this, runItem] { runItem(list_->currentItem()); });
  refill();
}

void AppFavoritepickerWindow::fitRows() {
  // Every row whole: as wide as the longest and a whole number of rows tall. It opens showing up
  // to 24 rows, and gives way down to 8 where the workspace is small (Arrange All, a small screen).
  const int rowHeight = list_->count() ? list_->sizeHintForRow(0) : fontMetrics().height();
  const int frame = 2 * list_->frameWidth();
  list_->setMinimumHeight(rowHeight * std::clamp(list_->count(), 1, 8) + frame);
  list_->setMinimumWidth(list_->sizeHintForColumn(0) + list_->verticalScrollBar()->sizeHint().width() + frame + 8);
  // With 30 rows of 20 pixels and a frame of 2, the minimum is 8 * 20 + 2 = 162 and the wanted
  // height 24 * 20 + 2 = 482, so the window opens 320 taller than its minimum. With 5 rows both
  // are 102 and nothing is added. An empty list counts as one row. Once visible, the window is no
  // longer resized here.
  const int wanted = rowHeight * std::clamp(list_->count(), 1, 24) + frame;
  if (!isVisible() && layout()) resize(layout()->minimumSize() + QSize(0, std::max(0, wanted - list_->minimumHeight())));
}

void AppFavoritepickerWindow::refill() {
  list_->clear();
  auto add = [this](const QString& text, const std::string& action, const std::string& caption) {
    // Giving the list as parent appends the item.
    auto* item = new QListWidgetItem(text, list_);
    item->setData(Qt::UserRole, QString::fromStdString(action));
    item->setData(Qt::UserRole + 1, QString::fromStdString(caption));
  };
  for (const Favorite& f : loadFavorites(favoritesPath_))
    add(QString::fromStdString(f.caption) + "  (Favorites)", f.action, f.caption);
  for (const ModuleEntry& e : moduleEntries())
    add(QString::fromStdString(e.caption + "  (" + e.pad + ")"), e.action, e.caption);
  if (list_->count()) list_->setCurrentRow(0);
  fitRows();
}

}  // namespace shell
