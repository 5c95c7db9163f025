// The list picker's window (see picker_window.h).
#include "lookups/ui/picker_window.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "formbase/form_messages.h"
#include "formbase/grid_model.h"
#include "formbase/status_line.h"
#include "lookups/picker_session.h"
#include "xbase/cursor.h"
#include "xbase/field.h"
#include "xbase/table_text.h"

namespace lookups {
namespace {

std::vector<formbase::BrowseColumn> listColumns(const PickerDef& def) {
  std::vector<formbase::BrowseColumn> out;
  // The labels name the columns where there is one label per column; else each column's heading.
  const bool byLabel = def.labels.size() == def.columns.size();
  for (size_t i = 0; i < def.columns.size(); ++i) {
    const Column& c = def.columns[i];
    formbase::BrowseColumn b{c.field, byLabel ? def.labels[i] : c.heading};
    if (c.text)
      b.shown = [text = c.text](const xbase::Cursor& row) {
        return QString::fromStdString(xbase::toUtf8({xbase::rtrim(text(row)), row.codePage()}));
      };
    out.push_back(std::move(b));
  }
  return out;
}

// Captions with an access key each: a word's first letter where it is free, else any free
// letter or digit of the caption; a caption without a free one stays as it is.
QStringList withAccessKeys(const QStringList& captions) {
  QString used;
  QStringList out;
  for (const QString& caption : captions) {
    auto free = [&](int i) { return caption[i].isLetterOrNumber() && !used.contains(caption[i].toLower()); };
    int at = -1;
    for (int i = 0; i < caption.size() && at < 0; ++i)
      if ((i == 0 || !caption[i - 1].isLetterOrNumber()) && free(i)) at = i;
    for (int i = 0; i < caption.size() && at < 0; ++i)
      if (free(i)) at = i;
    QString text = caption;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (at >= 0) {
      used += caption[at].toLower();
      text.insert(at + static_cast<int>(caption.left(at).count(QLatin1Char('&'))), QLatin1Char('&'));
    }
    out << text;
  }
  return out;
}

}  // namespace

PickerWindow::PickerWindow(PickerSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  const PickerDef& def = session.def();
  setObjectName(QString::fromStdString(def.name));
  setWindowTitle(QString::fromStdString(def.caption));
  setModal(true);

  auto* box = new QVBoxLayout(this);
  heading_ = new QLabel(QString::fromStdString(def.heading), this);
  heading_->setObjectName(QStringLiteral("Label1"));
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);
  box->addWidget(heading_);
  if (!def.note.empty()) box->addWidget(new QLabel(QString::fromStdString(def.note), this));

  std::vector<QPushButton*> rowButtons;  // the sort and filter buttons, left to right
  if (!def.buttons.empty() || !def.filterButtons.empty()) {
    QStringList captions;
    for (const SortButton& b : def.buttons) captions << QString::fromStdString(b.caption);
    for (const FilterButton& b : def.filterButtons) captions << QString::fromStdString(b.caption);
    captions = withAccessKeys(captions);
    auto* row = new QHBoxLayout;
    if (!def.buttons.empty()) row->addWidget(new QLabel(QString::fromStdString(def.sortLabel), this));
    for (size_t i = 0; i < def.buttons.size(); ++i) {
      auto* b = new QPushButton(captions[static_cast<int>(i)], this);
      b->setAutoDefault(false);  // Enter picks the row, never a sort
      connect(b, &QPushButton::clicked, this, [this, i] { sortBy(i); });
      row->addWidget(b);
      buttons_.push_back(b);
      rowButtons.push_back(b);
    }
    row->addStretch(1);
    for (size_t i = 0; i < def.filterButtons.size(); ++i) {
      auto* b = new QPushButton(captions[static_cast<int>(def.buttons.size() + i)], this);
      b->setAutoDefault(false);
      connect(b, &QPushButton::clicked, this, [this, i] { filterBy(i); });
      row->addWidget(b);
      rowButtons.push_back(b);
    }
    box->addLayout(row);
  }

  model_ = new formbase::GridModel(session.cursor(), listColumns(def), this);
  list_ = new QTableView(this);
  list_->setObjectName(QStringLiteral("list"));
  list_->setModel(model_);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->verticalHeader()->setVisible(false);
  list_->setTabKeyNavigation(false);  // Tab leaves the list for the buttons
  list_->installEventFilter(this);
  box->addWidget(list_, 1);
  if (def.footer) {
    auto* footer = new QLabel(QString::fromStdString(def.footer(session.context())), this);
    footer->setObjectName(QStringLiteral("footer"));
    box->addWidget(footer);
  }
  connect(list_, &QTableView::doubleClicked, this, [this] { choose(); });
  if (!def.recordForm.empty()) {
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { editRow(at); });
  }
  if (def.add) {
    auto* row = new QHBoxLayout;
    add_ = new QPushButton(QString::fromStdString(def.add->caption), this);
    add_->setObjectName(QStringLiteral("cmdAdd"));
    add_->setAutoDefault(false);
    connect(add_, &QPushButton::clicked, this, [this] { addRecord(); });
    row->addWidget(add_);
    row->addStretch(1);
    box->addLayout(row);
  }
  // The keyboard starts in the list, on the row the cursor stands on; Tab goes on to the buttons.
  showCurrentRow();
  list_->setFocus(Qt::OtherFocusReason);
  QWidget* previous = list_;
  for (QPushButton* b : rowButtons) {
    setTabOrder(previous, b);
    previous = b;
  }
  if (add_) setTabOrder(previous, add_);
  formbase::addStatusLine(this);
  fitWidth();
}

void PickerWindow::showCurrentRow() {
  if (model_->rowCount() == 0) return;
  const int row = std::max(0, model_->rowOf(session_.cursor().recno()));
  list_->setCurrentIndex(model_->index(row, 0));
  list_->scrollTo(model_->index(row, 0));
}

int PickerWindow::fitColumns() {
  // The rows that show in the window's height, each column as wide as the widest of them and
  // its heading, never wider than the screen gives the window.
  const int rows = std::min(model_->rowCount(), kHeight / std::max(1, list_->verticalHeader()->defaultSectionSize()));
  const int first = std::max(0, list_->rowAt(0));
  const int widest = maxWidth() - 60;
  int total = 0;
  for (int c = 0; c < model_->columnCount(); ++c) {
    int w = list_->horizontalHeader()->sectionSizeHint(c);
    for (int r = first; r < std::min(model_->rowCount(), first + rows); ++r)
      w = std::max(w, list_->sizeHintForIndex(model_->index(r, c)).width());
    w = std::min(w + 8, widest);
    list_->setColumnWidth(c, w);
    total += w;
  }
  return total;
}

int PickerWindow::maxWidth() const {
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().width() * 9 / 10 : 1100;
}

void PickerWindow::fitWidth() {
  const int columns = fitColumns();
  const int frame = 2 * list_->frameWidth() + list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                    layout()->contentsMargins().left() + layout()->contentsMargins().right() + 4;
  resize(std::min(std::max(columns + frame, minimumSizeHint().width()), maxWidth()), kHeight);
}

PickerResult PickerWindow::run() {
  if (!model_->error().isEmpty()) {
    formbase::messageBox(parentWidget(), model_->error(), QStringLiteral(" "), formbase::MessageIcon::Exclamation);
    return PickerResult::cancelled();
  }
  // Placed over the form it was asked for from (window_placement.h).
  if (session_.def().fullScreen) setWindowState(windowState() | Qt::WindowMaximized);
  exec();
  return result_;
}

void PickerWindow::choose() {
  const QModelIndex at = list_->currentIndex();
  const uint32_t recno = at.isValid() ? model_->recnoAt(at.row()) : 0;
  if (recno == 0) return;  // an empty list: nothing to pick, the picker stays open
  session_.cursor().gotoRecord(recno);
  if (!session_.hasRow()) return;
  result_ = PickerResult::picked();
  accept();
}

void PickerWindow::sortBy(size_t button) {
  if (auto twin = session_.press(button)) {
    result_ = PickerResult::twinOf(*twin);
    accept();
    return;
  }
  showFromTop();  // the cursor's new order, from its first record
  list_->setFocus();
}

void PickerWindow::showFromTop() {
  model_->follow();
  if (model_->rowCount() > 0) list_->setCurrentIndex(model_->index(0, 0));
  list_->scrollToTop();
  fitColumns();  // other rows show now
}

void PickerWindow::addRecord() {
  if (!session_.add()) return;  // no key to be had: nothing added, the picker stays
  result_ = PickerResult::added();
  accept();
}

void PickerWindow::editRow(const QPoint& at) {
  QModelIndex index = list_->indexAt(at);
  if (!index.isValid()) index = list_->currentIndex();
  const uint32_t recno = index.isValid() ? model_->recnoAt(index.row()) : 0;
  if (recno == 0 || !session_.cursor().gotoRecord(recno)) return;  // no row: nothing to edit
  list_->setCurrentIndex(index);
  session_.edit();
  // The edit may have changed the row or hidden it (a sign made a history record).
  model_->follow();
  const int row = model_->rowOf(session_.cursor().recno());
  if (row >= 0) list_->setCurrentIndex(model_->index(row, 0));
}

bool PickerWindow::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && session_.def().filterOnActivate) {
    session_.activated();
    showFromTop();
  }
  return QDialog::event(e);
}

void PickerWindow::filterBy(size_t button) {
  session_.refilter(button);
  showFromTop();
  list_->setFocus();
}

bool PickerWindow::eventFilter(QObject* watched, QEvent* e) {
  // Home and End go to the list's first and last row (the table's own keys go along the row).
  if (watched == list_ && e->type() == QEvent::KeyPress && model_->rowCount() > 0) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Home || key == Qt::Key_End) {
      const QModelIndex at = model_->index(key == Qt::Key_Home ? 0 : model_->rowCount() - 1, 0);
      list_->setCurrentIndex(at);
      list_->scrollTo(at);
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void PickerWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    choose();
    return;
  }
  QDialog::keyPressEvent(e);  // Esc rejects: Cancelled
}

}  // namespace lookups
