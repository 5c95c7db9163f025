// Labelled boxes of a field table (see field_panel.h).
#include "formbase/field_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace formbase {

QString FieldPanel::nameStem(std::string_view binding) {
  Binding b = Binding::parse(binding);
  return QString::fromStdString(b.name).toUpper();
}

void FieldPanel::build(const FieldTable& fields, int page, QWidget* container, const std::vector<WidgetSlot>& widgets) {
  auto* grid = new QGridLayout(container);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  std::vector<int> rows;         // next row per column group
  QHBoxLayout* line = nullptr;   // the line the last field went onto
  int lineRow = 0, lineCell = 0, headingRow = -1;  // where that line stands; its heading row
  int maxColumn = 0;
  // A line goes into the grid at the end, when it is known how far it may span: over the cells
  // that other rows of its column group give to NextCell boxes, unless its own row has such boxes.
  struct Line {
    QHBoxLayout* layout;
    int row, cell, group;
    bool ownCell;
  };
  std::vector<Line> lines;
  std::vector<int> lastCell;  // per column group: the rightmost grid column of a NextCell box
  std::string lineLabel;      // the label of the line: the name of its boxes without one
  auto onPage = [&](const FieldSpec& f) { return page == 0 || f.pageNumber == page; };
  auto heading = [&](const std::string& text, int row, int cell, const QString& boxName) {
    auto* h = new QLabel(QString::fromStdString(text), container);
    h->setObjectName(QStringLiteral("HEADING") + boxName);
    grid->addWidget(h, row, cell, Qt::AlignLeft | Qt::AlignBottom);
  };
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& spec = fields[i];
    if (!onPage(spec)) continue;
    int col = std::max(0, spec.columnNumber);
    maxColumn = std::max(maxColumn, col);
    if (rows.size() <= static_cast<size_t>(col)) rows.resize(static_cast<size_t>(col) + 1, 0);
    if (lastCell.size() <= static_cast<size_t>(col)) lastCell.resize(static_cast<size_t>(col) + 1, 0);

    QString stem = nameStem(spec.binding);
    int n = 1;
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& p) { return p.first == stem; });
    if (it == counts_.end()) counts_.emplace_back(stem, 1);
    else n = ++it->second;
    QString name = spec.objectName.empty() ? stem + QString::number(n) : QString::fromStdString(spec.objectName);

    auto control = makeControl(spec, source_, container, name);
    QWidget* box = control->widget();
    QLabel* label = nullptr;
    if (spec.place == Place::NewLine || !line) lineLabel = spec.label;
    else if (spec.label.empty()) control->setCaption(lineLabel);
    if (!spec.label.empty()) {
      label = new QLabel(QString::fromStdString(spec.label), container);
      label->setObjectName(QStringLiteral("LBL") + name);
      label->setBuddy(box);
      control->setLabel(label);
    }
    if (spec.entry.rightClick) {
      box->setContextMenuPolicy(Qt::CustomContextMenu);
      BoundControl* raw = control.get();
      QObject::connect(box, &QWidget::customContextMenuRequested, box, [this, raw] {
        if (onRightClick) onRightClick(raw);
      });
    }

    if (spec.place == Place::SameLine && line) {
      // Before the line's closing stretch, if it has one.
      int at = line->count() > 0 && line->itemAt(line->count() - 1)->spacerItem() ? line->count() - 1 : line->count();
      if (label) line->insertWidget(at++, label);
      line->insertWidget(at, box);
    } else if (spec.place == Place::NextCell && line) {
      lines.back().ownCell = true;
      ++lineCell;
      if (!spec.heading.empty() && headingRow >= 0) heading(spec.heading, headingRow, lineCell, name);
      line = new QHBoxLayout;
      line->setSpacing(6);
      if (label) line->addWidget(label);
      line->addWidget(box);
      line->addStretch(1);
      grid->addLayout(line, lineRow, lineCell);
      lastCell[static_cast<size_t>(col)] = std::max(lastCell[static_cast<size_t>(col)], lineCell);
    } else {
      // A heading of this box or of the NextCell boxes after it takes a row above them.
      headingRow = -1;
      for (size_t j = i; j < fields.size(); ++j) {
        if (j > i && fields[j].place != Place::NextCell) break;
        if (!fields[j].heading.empty() || !fields[j].labelHeading.empty()) headingRow = rows[static_cast<size_t>(col)]++;
        if (headingRow >= 0) break;
      }
      if (headingRow >= 0 && !spec.heading.empty()) heading(spec.heading, headingRow, col * 2 + 1, name);
      if (headingRow >= 0 && !spec.labelHeading.empty())
        heading(spec.labelHeading, headingRow, col * 2, QStringLiteral("LBL") + name);
      lineRow = rows[static_cast<size_t>(col)]++;
      lineCell = col * 2 + 1;
      if (label) grid->addWidget(label, lineRow, col * 2, Qt::AlignRight | Qt::AlignVCenter);
      line = new QHBoxLayout;
      line->setSpacing(6);
      line->addWidget(box);
      if (control->kind() != EntryKind::Memo) line->addStretch(1);
      lines.push_back({line, lineRow, lineCell, col, false});
    }
    controls_.push_back(std::move(control));

    // The page's widgets that go after this field.
    for (const WidgetSlot& slot : widgets) {
      if (slot.after != spec.binding || (page != 0 && slot.page != page) || !slot.make) continue;
      QWidget* w = slot.make(container);
      w->setObjectName(QString::fromStdString(slot.name));
      if (slot.withBox) slot.withBox(w, *controls_.back());
      if (slot.sameLine) {
        int at = line->count() > 0 && line->itemAt(line->count() - 1)->spacerItem() ? line->count() - 1 : line->count();
        line->insertWidget(at, w);
      } else {
        int row = rows[static_cast<size_t>(col)]++;
        grid->addWidget(w, row, col * 2, 1, 2);
        if (slot.stretch > 0) grid->setRowStretch(row, slot.stretch);
      }
    }
  }
  int lastColumn = maxColumn * 2 + 1;
  for (const Line& l : lines) {
    int span = l.ownCell ? 1 : std::max(1, lastCell[static_cast<size_t>(l.group)] - l.cell + 1);
    grid->addLayout(l.layout, l.row, l.cell, 1, span);
    lastColumn = std::max(lastColumn, l.cell + span - 1);
  }
  for (int c : lastCell) lastColumn = std::max(lastColumn, c);
  // Spare room goes below the fields and to the right of the widest column, unless a widget of
  // the page (a grid) takes it.
  int lastRow = 0;
  for (int r : rows) lastRow = std::max(lastRow, r);
  bool stretched = false;
  for (const WidgetSlot& slot : widgets) {
    if (!slot.after.empty() || (page != 0 && slot.page != page) || !slot.make) continue;
    QWidget* w = slot.make(container);
    w->setObjectName(QString::fromStdString(slot.name));
    grid->addWidget(w, lastRow, 0, 1, lastColumn + 1);
    if (slot.stretch > 0) {
      grid->setRowStretch(lastRow, slot.stretch);
      stretched = true;
    }
    ++lastRow;
  }
  for (const WidgetSlot& slot : widgets)
    if (!slot.after.empty() && (page == 0 || slot.page == page) && slot.stretch > 0) stretched = true;
  if (!stretched) grid->setRowStretch(lastRow, 1);
  grid->setColumnStretch(lastColumn, 1);
}

void FieldPanel::loadAll() {
  for (auto& c : controls_) c->load();
}

bool FieldPanel::storeAll() {
  for (auto& c : controls_)
    if (c->editable() && !c->accept()) return false;
  return true;
}

void FieldPanel::setEditable(bool on) {
  for (auto& c : controls_) {
    c->setEditable(on);
    c->restyle();
  }
}

namespace {

bool sameValue(const std::optional<xbase::Value>& a, const std::optional<xbase::Value>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->kind == b->kind && a->text == b->text && a->number == b->number && a->date == b->date &&
         a->millis == b->millis && a->logical == b->logical;
}

}  // namespace

FieldPanel::Values FieldPanel::values() const {
  Values out;
  out.reserve(controls_.size());
  for (auto& c : controls_) out.push_back(source_.read(c->binding()));
  return out;
}

void FieldPanel::confirmPicked(const Values& before) {
  // A rule may refresh the form or change other fields: each box is compared with what it held
  // before the lookup, once, in the order of the declaration.
  for (size_t i = 0; i < controls_.size() && i < before.size(); ++i) {
    BoundControl& c = *controls_[i];
    if (c.editable() && !sameValue(before[i], source_.read(c.binding()))) c.picked();
  }
}

BoundControl* FieldPanel::control(const QWidget* w) const {
  for (const QWidget* p = w; p; p = p->parentWidget())
    for (auto& c : controls_)
      if (c->widget() == p) return c.get();
  return nullptr;
}

BoundControl* FieldPanel::control(std::string_view binding, int occurrence) const {
  for (auto& c : controls_)
    if (c->spec().binding == binding && --occurrence == 0) return c.get();
  return nullptr;
}

BoundControl* FieldPanel::firstEditable() const {
  for (auto& c : controls_)
    if (c->editable()) return c.get();
  return nullptr;
}

}  // namespace formbase
