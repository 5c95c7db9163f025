// Draws laid-out pages onto a printer, a preview or a PDF writer.
#pragma once
#include <functional>

#include "platform/report/page_model.h"
#include "platform/report/report_runner.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace report {

// Page size and orientation of the document on the device, margins zero (the layout has its own).
void setUpDevice(QPagedPaintDevice& device, const Document& doc);
// Draws every page, calling `progress(page, pages)` after each; false from it stops the drawing
// and gives false.
bool paintDocument(QPagedPaintDevice& device, const Document& doc, const ProgressFn& progress = {});
// Draws pages [from, to) alone, the first on the device's first page. Runs on any thread.
bool paintPages(QPagedPaintDevice& device, const Document& doc, int from, int to);

}  // namespace report
