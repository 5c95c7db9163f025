// `kvframe`: the entry-form base with a page frame `kvframe1` (its pages from the FormSpec's
// captions, fields placed on their page); the record bar stays outside the frame. Forms change a
// page's caption while its memo or file field is filled (" (ENTERED)", " (DISPLAYED)").
#pragma once
#include "formbase/kvform.h"

namespace formbase {

class KvFrame : public KvForm {
  Q_OBJECT
 public:
  // A FormSpec without pages gets one page.
  explicit KvFrame(FormContext context, QWidget* parent = nullptr);
  KvFrame(FormSpec spec, FormContext context, QWidget* parent = nullptr);

  QTabWidget* kvframe1() const { return pageFrame(); }

 protected:
  void completeDeclaration(FormSpec& spec) override;
};

}  // namespace formbase
