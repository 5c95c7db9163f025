// Message boxes: a text, a title and one of the icons the system uses, with OK or Yes/No.
// Modal; each returns when the user has answered.
#pragma once
#include <QString>

#include "app_core/user_io.h"

class QWidget;

namespace platform {

using Icon = app_core::Icon;

// OK box. A blank title is shown as one blank, as the system's boxes do.
void messageBox(QWidget* parent, const QString& text, const QString& title = " ", Icon icon = Icon::None);
// Yes/No box; true for Yes. `defaultNo` preselects No.
bool askYesNo(QWidget* parent, const QString& text, const QString& title = " ", Icon icon = Icon::Question,
              bool defaultNo = true);

// The object name every box carries, so tests and the error log can find them.
inline constexpr const char* kMessageBoxName = "callwardMessageBox";

}  // namespace platform
