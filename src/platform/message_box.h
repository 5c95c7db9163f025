// Message boxes: a text, a title and one of the icons the system uses, with OK or Yes/No.
// Modal; each returns when the user has answered.
#pragma once
#include <QString>

#include "app_core/user_io.h"

class QWidget;

namespace platform {

using Icon = app_core::Icon;

// OK box. A blank title takes the caption of the window it speaks for (else the program's), so
// no box goes untitled. Boxes show over that window, wide enough for their text.
void messageBox(QWidget* parent, const QString& text, const QString& title = " ", Icon icon = Icon::None);
// Yes/No box; true for Yes. `defaultNo` preselects No.
bool askYesNo(QWidget* parent, const QString& text, const QString& title = " ", Icon icon = Icon::Question,
              bool defaultNo = true);

// The program's caption, for boxes without a title of their own and without a window.
void setProgramCaption(const QString& caption);

// The object name every box carries, so tests and the error log can find them.
inline constexpr const char* kMessageBoxName = "callwardMessageBox";

}  // namespace platform
