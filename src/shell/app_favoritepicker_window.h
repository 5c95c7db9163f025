// Starting a favourite or any menu choice from one list.
//
// The Quick Start list `app_favoritepicker`: the favourites, then every bar of the module's
// pads, each row whole; Enter, a double click or Open runs the chosen one. Opens when the application is shown and
// from File > "Quick Start...".
#pragma once
#include <QWidget>
#include <functional>
#include <string>

class QListWidget;
class QPushButton;

namespace shell {

class AppFavoritepickerWindow : public QWidget {
  Q_OBJECT
 public:
  using Run = std::function<void(const std::string& action, const std::string& caption)>;
  AppFavoritepickerWindow(const std::string& favoritesPath, Run run, QWidget* parent = nullptr);
  QListWidget* list() const { return list_; }
  QPushButton* openButton() const { return open_; }
  void refill();

 private:
  void fitRows();
  std::string favoritesPath_;
  Run run_;
  QListWidget* list_;
  QPushButton* open_;
};

}  // namespace shell
