// The print system's queues as the printer output needs them: a queue's state, and a finished PDF
// handed to a queue as one job, with the reason in words when the print system will not take it.
// The printer output alone calls this; the queues are those of the print server the session
// names (CUPS_SERVER), else the machine's own.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include <QString>

namespace report {

struct QueueState {
  bool found = false;      // the print server knows the queue
  bool accepting = false;  // it takes new jobs
  bool paused = false;     // it holds its jobs until it is resumed
  QString message;         // what the print server says about it, if anything
};

QueueState queueState(const QString& queue);

// Job options as the print server names them ("media", "copies", "sides", ...).
using JobOptions = std::vector<std::pair<std::string, std::string>>;

struct JobResult {
  int job = 0;    // the print server's number of the job; 0 when it was not taken
  QString error;  // why not
};

JobResult submitPdf(const QString& queue, const QString& pdfFile, const QString& title, const JobOptions& options);

}  // namespace report
