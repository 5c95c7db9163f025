// How the work-sheet views' windows run: modal over the window F1 was pressed in.
#pragma once

class QWidget;

namespace formbase {
class BrowseWindow;
}

namespace calllog {

// Modal, so that nothing else (F1 of the browse among it) answers until it closes; the window is
// gone when this returns, before the tables under it close.
void runWorksheetModal(formbase::BrowseWindow* window);

// The window a view opens over: `parent`, else the active window.
QWidget* worksheetParent(QWidget* parent);

}  // namespace calllog
