/*
 * Builds slots for plain labels. No label exists until a slot's make is called with a page, which
 * becomes the label's Qt parent and deletes it.
 */
#include "masters/field_note.h"

#include <QLabel>

namespace masters {

formbase::WidgetSlot noteAfter(const std::string& binding, const std::string& text) {
  formbase::WidgetSlot w;
  w.name = "note_" + binding;
  // Captured by copy, since make can run after the caller's string is gone.
  w.make = [text](QWidget* page) { return new QLabel(QString::fromStdString(text), page); };
  w.after = binding;
  w.sameLine = true;
  return w;
}

formbase::WidgetSlot headingAfter(const std::string& binding, const std::string& text) {
  formbase::WidgetSlot w;
  w.name = "heading_" + binding;
  w.make = [text](QWidget* page) {
    auto* heading = new QLabel(QString::fromStdString(text), page);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
  };
  w.after = binding;
  return w;
}

}  // namespace masters
