// The boxes of the log's first page that the entry form and the one-record dialog share, with
// their field rules, declared once for both.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "formbase/form_declaration.h"

namespace formbase {
class KvForm;
}

namespace calllog {

// Adds `more` at the end of `to`.
void append(std::vector<formbase::FieldSpec>& to, std::vector<formbase::FieldSpec> more);
// The caller, from the log number to the e-mail address; the city box is `cityWidth` wide.
std::vector<formbase::FieldSpec> callerBoxes(int cityWidth);
// The priority with its due-date rule and the due date.
std::vector<formbase::FieldSpec> priorityBoxes(formbase::KvForm& form);
// The work code to the log point, with the work-code and route rules.
std::vector<formbase::FieldSpec> roadBoxes(formbase::KvForm& form);
// The township, the work order, the four structure boxes and the problem texts. A structure
// number changed and filled runs `popup` with the box's binding; `origstru` holds the number as
// the box got the focus.
std::vector<formbase::FieldSpec> workBoxes(formbase::KvForm& form, std::string& origstru,
                                                std::function<void(const std::string&)> popup);
// "Complete:" of page 1 or 2, red while the call is open and white once it is completed.
formbase::FieldSpec completionBox(formbase::KvForm& form, int page);
// "Responding To:" with the caller's names on `page`, and "Logno:" when `withLogno`; disabled.
std::vector<formbase::FieldSpec> respondingTo(int page, bool withLogno);

}  // namespace calllog
