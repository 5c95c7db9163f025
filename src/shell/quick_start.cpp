// The Quick Start list.
#include "shell/quick_start.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "shell/favorites.h"
#include "shell/menu_table.h"

namespace shell {

// `run` gets the action id and the bare caption stored with the item, not the displayed text,
// which carries a suffix such as "  (Favorites)".
QuickStart::QuickStart(const std::string& favoritesPath, Run run, QWidget* parent)
    : QWidget(parent), favoritesPath_(favoritesPath), run_(std::move(run)) {
  setObjectName("app_favoritepicker");
  setWindowTitle("Quick Start");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Choose what to open:", this));
  list_ = new QListWidget(this);
  list_->setObjectName("quickStartList");
  layout->addWidget(list_);
  connect(list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    run_(item->data(Qt::UserRole).toString().toStdString(), item->data(Qt::UserRole + 1).toString().toStdString());
  });
  refill();
  resize(420, 460);
}

// Rebuilds the whole list, reading the favorites file again, so a changed file shows after a call.
// Favorites come first, then the module's bars in menu order; a bar that is also a favorite is
// listed twice, told apart by its suffix.
void QuickStart::refill() {
  list_->clear();
  // Giving list_ as the parent already appends the item, so the order of the add calls is the
  // order shown.
  auto add = [this](const QString& text, const std::string& action, const std::string& caption) {
    auto* item = new QListWidgetItem(text, list_);
    item->setData(Qt::UserRole, QString::fromStdString(action));
    item->setData(Qt::UserRole + 1, QString::fromStdString(caption));
  };
  for (const Favorite& f : loadFavorites(favoritesPath_))
    add(QString::fromStdString(f.caption) + "  (Favorites)", f.action, f.caption);
  for (const ModuleEntry& e : moduleEntries())
    add(QString::fromStdString(e.caption + "  (" + e.pad + ")"), e.action, e.caption);
  // An empty list has no row to make current; otherwise the first entry is ready for the keyboard.
  if (list_->count()) list_->setCurrentRow(0);
}

}  // namespace shell
