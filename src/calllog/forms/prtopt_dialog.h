// Asking where a work order is printed: printer, screen or PDF.
//
// "Print Options" (`prtopt`): where a work order goes. Modal; its four buttons answer "Printer",
// "Screen", "Exit" or "PDF"; closing the window gives "PDF", and Esc does not close it.
#pragma once
#include <string>

class QWidget;

namespace calllog {

std::string askPrintWhere(QWidget* parent);

}  // namespace calllog
