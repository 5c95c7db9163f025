// Draws laid-out pages onto a printer, a preview or a PDF writer.
#pragma once
#include <functional>

#include "platform/report/page_model.h"
#include "platform/report/report_runner.h"

class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace report {

// Page size and orientation of the document on the device, margins zero (the layout has its own).
void setUpDevice(QPagedPaintDevice& device, const Document& doc);
// The paper's size and orientation (another device's, the printer dialog's), margins zero.
void setUpDevice(QPagedPaintDevice& device, const QPageLayout& paper);
// Draws every page (scaled to fit and centred where the device's paper is not the layout's), calling `progress(page, pages)` after each; false from it stops the drawing
// and gives false.
bool paintDocument(QPagedPaintDevice& device, const Document& doc, const ProgressFn& progress = {});
// Draws pages [from, to) alone, the first on the device's first page. Runs on any thread.
bool paintPages(QPagedPaintDevice& device, const Document& doc, int from, int to);

}  // namespace report
