// The print system's queues over libcups (see print_queue.h).
#include "platform/report/print_queue.h"

#include <cups/cups.h>

namespace report {

QueueState queueState(const QString& queue) {
  QueueState s;
  const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toLocal8Bit();  // without its instance
  char uri[HTTP_MAX_URI];
  // The call escapes what a URI cannot hold, so a space in the name becomes %20. Port 0 leaves the
  // port out.
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                   name.constData());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");  // takes the request
  // Codes up to this one are the successes. With no response, or an error status, the state stays
  // as constructed, so an unreachable server and an unknown queue both give found = false.
  if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
    s.found = true;
    ipp_attribute_t* a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // A server that does not report this attribute is taken to accept jobs; a missing
    // printer-state likewise counts as not paused.
    s.accepting = !a || ippGetBoolean(a, 0);
    a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    s.paused = a && ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT);
    if (a && ippGetString(a, 0, nullptr)) s.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
  }
  // The response belongs to the caller; ippDelete() accepts null, so a failed request needs no
  // branch.
  ippDelete(response);
  return s;
}

JobResult submitPdf(const QString& queue, const QString& pdfFile, const QString& title, const JobOptions& options) {
  cups_option_t* list = nullptr;
  int count = 0;
  // cupsAddOption() may move the list and returns its new length, so both are carried through the
  // loop. A name given twice keeps its last value.
  for (const auto& [name, value] : options) count = cupsAddOption(name.c_str(), value.c_str(), count, &list);
  const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
  JobResult r;
  r.job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), pdfFile.toLocal8Bit().constData(),
                         title.toUtf8().constData(), count, list);
  // Read at once, since the text belongs to the latest CUPS call on this thread.
  if (r.job == 0) r.error = QString::fromUtf8(cupsLastErrorString());
  cupsFreeOptions(count, list);
  return r;
}

}  // namespace report
