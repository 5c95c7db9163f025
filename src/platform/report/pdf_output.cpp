// PDF writing through QPdfWriter in runs of pages, joined with the document information of our
// own (QPdfWriter sets no subject).
#include "platform/report/pdf_output.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/report/page_painter.h"
#include "platform/report/pdf_parts.h"

namespace report {

namespace {

// A PDF text string: literal for printable ASCII, else UTF-16BE with its byte-order mark.
QByteArray pdfString(const QString& s) {
  // One character outside 0x20 to 0x7e moves the whole string to the UTF-16 form, since the two
  // forms cannot be mixed in one string.
  bool ascii = true;
  for (QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) ascii = false;
  if (ascii) {
    QByteArray out = "(";
    for (char c : s.toLatin1()) {
      // Parentheses delimit a literal and the backslash escapes, so each takes a backslash: a(b)
      // becomes (a\(b\)).
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += c;
    }
    return out + ")";
  }
  QByteArray out = "<FEFF";
  // Each UTF-16 unit must give exactly four hex digits, hence the padding: é is e9 and is written
  // 00E9. A character beyond 16 bits is two units here already, which is the surrogate pair
  // UTF-16BE wants.
  for (QChar c : s) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return out + ">";
}

// Pages [from, to) as a PDF of their own, painted on the calling thread.
QByteArray paintPart(const Document& doc, const QPageLayout* paper, int from, int to, bool& ok) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer lives in a block of its own so that it is gone, with anything it still had to
    // write, before the buffer is read.
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    if (paper) setUpDevice(writer, *paper);
    else setUpDevice(writer, doc);
    ok = paintPages(writer, doc, from, to);
  }
  return buffer.data();
}

}  // namespace

QByteArray infoDictionary(const PdfInfo& info) {
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
  QByteArray out = "<<\n";
  // An empty title leaves its entry out, while creator and subject are written even when empty.
  if (!info.title.isEmpty()) out += "/Title " + pdfString(info.title) + "\n";
  out += "/Creator " + pdfString(info.creator) + "\n";
  out += "/Subject " + pdfString(info.subject) + "\n";
  out += "/Producer (Callward)\n";
  out += "/CreationDate (D:" + now.toLatin1() + ")\n";
  out += ">>\n";
  return out;
}

PdfWriteResult writePdf(const Document& doc, const QString& path, const PdfInfo& info, const ProgressFn& progress,
                        const QPageLayout* paper) {
  PdfWriteResult r;
  const int total = doc.pageCount();
  // Runs of pages painted side by side, each into a PDF of its own, joined in order as they
  // come; a few runs ahead of the join at the most, so memory stays bounded.
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  // With 8 threads, 1000 pages give 1000 / 32 = 31 pages a run and 33 runs; 10 pages fall to the
  // lower bound of 16 and make one run. An empty document still makes one run, of no pages.
  const int perPart = std::clamp(total / (threads * 4), 16, 256);
  const int parts = std::max(1, (total + perPart - 1) / perPart);
  const int workers = std::min(threads, parts);
  const int ahead = workers * 2;
  struct Part {
    QByteArray bytes;
    bool done = false, ok = false;
  };
  std::vector<Part> done(static_cast<size_t>(parts));
  std::mutex m;
  std::condition_variable cv;
  int next = 0, joined = 0;
  bool stop = false;
  auto work = [&] {
    for (;;) {
      int k;
      {
        std::unique_lock lock(m);
        // With ahead at 16 and nothing joined, runs 0 to 15 may be taken; run 16 waits until the
        // join has passed run 0. Taking the number under the lock keeps two workers from painting
        // the same run.
        cv.wait(lock, [&] { return stop || next >= parts || next < joined + ahead; });
        if (stop || next >= parts) return;
        k = next++;
      }
      bool ok = true;
      // Painting happens with the mutex released, else the workers would run one after another.
      QByteArray bytes = paintPart(doc, paper, k * perPart, std::min(total, (k + 1) * perPart), ok);
      std::lock_guard lock(m);
      done[static_cast<size_t>(k)] = {std::move(bytes), true, ok};
      cv.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < workers; ++t) pool.emplace_back(work);
  // Ends the workers on every way out of writePdf, since destroying a thread that was not joined
  // terminates the program. It is declared after the pool, mutex and condition variable so that it
  // is destroyed before them. A worker in the middle of a run finishes it first.
  struct Join {
    std::vector<std::thread>& pool;
    std::mutex& m;
    std::condition_variable& cv;
    bool& stop;
    ~Join() {
      {
        std::lock_guard lock(m);
        stop = true;
      }
      cv.notify_all();
      for (auto& t : pool) t.join();
    }
  } joinAll{pool, m, cv, stop};

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    r.message = QStringLiteral("The PDF file could not be written: %1 (%2)").arg(path, file.errorString());
    return r;
  }
  PdfJoin join(file);
  for (int k = 0; k < parts; ++k) {
    Part part;
    {
      std::unique_lock lock(m);
      // Runs may finish in any order, but this waits for run k itself, so the pages go into the
      // file in document order.
      cv.wait(lock, [&] { return done[static_cast<size_t>(k)].done; });
      part = std::move(done[static_cast<size_t>(k)]);
      done[static_cast<size_t>(k)].bytes.clear();
      // Raising this under the lock opens the window by one run; the notify below wakes a worker
      // waiting for it.
      joined = k + 1;
    }
    cv.notify_all();
    // Returning before commit() makes QSaveFile drop what was written, here and on cancelling.
    if (!part.ok || !join.add(part.bytes)) {
      r.message = QStringLiteral("The PDF file could not be created: %1").arg(path);
      return r;
    }
    for (int p = k * perPart; p < std::min(total, (k + 1) * perPart); ++p) {
      if (progress && !progress(p + 1, total)) {
        r.cancelled = true;
        r.message = QStringLiteral("The report was cancelled.");
        return r;
      }
    }
  }
  // commit() is reached only when the join is complete, so a half-written file never replaces the
  // target.
  if (!join.finish(info) || !file.commit()) {
    r.message = QStringLiteral("The PDF file could not be written: %1 (%2)").arg(path, file.errorString());
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace report
