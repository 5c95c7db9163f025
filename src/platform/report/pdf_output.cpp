// PDF writing through QPdfWriter, and the document information added as an incremental update
// (QPdfWriter sets no subject).
#include "platform/report/pdf_output.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include "platform/report/page_painter.h"

namespace report {

namespace {

// A PDF text string: literal for printable ASCII, else UTF-16BE with its byte-order mark.
QByteArray pdfString(const QString& s) {
  bool ascii = true;
  for (QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) ascii = false;
  if (ascii) {
    QByteArray out = "(";
    for (char c : s.toLatin1()) {
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += c;
    }
    return out + ")";
  }
  QByteArray out = "<FEFF";
  for (QChar c : s) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return out + ">";
}

}  // namespace

QByteArray withDocumentInfo(const QByteArray& pdf, const PdfInfo& info) {
  const qsizetype sx = pdf.lastIndexOf("startxref");
  if (sx < 0) return {};
  const qsizetype tr = pdf.lastIndexOf("trailer", sx);
  if (tr < 0) return {};  // a cross-reference stream: not what QPdfWriter writes
  const QString trailer = QString::fromLatin1(pdf.mid(tr, sx - tr));
  const QString tail = QString::fromLatin1(pdf.mid(sx + 9, 40));
  QRegularExpressionMatch prev = QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(tail);
  QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
  QRegularExpressionMatch root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
  QRegularExpressionMatch inf = QRegularExpression(QStringLiteral("/Info\\s+(\\d+)\\s+\\d+\\s+R")).match(trailer);
  if (!prev.hasMatch() || !size.hasMatch() || !root.hasMatch()) return {};
  int objects = size.captured(1).toInt();
  int infoNum = inf.hasMatch() ? inf.captured(1).toInt() : objects;
  if (!inf.hasMatch()) ++objects;

  QByteArray out = pdf;
  if (!out.endsWith('\n')) out += '\n';
  const qsizetype objOffset = out.size();
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
  out += QByteArray::number(infoNum) + " 0 obj\n<<\n";
  if (!info.title.isEmpty()) out += "/Title " + pdfString(info.title) + "\n";
  out += "/Creator " + pdfString(info.creator) + "\n";
  out += "/Subject " + pdfString(info.subject) + "\n";
  out += "/Producer (Callward)\n";
  out += "/CreationDate (D:" + now.toLatin1() + ")\n";
  out += ">>\nendobj\n";
  const qsizetype xref = out.size();
  out += "xref\n" + QByteArray::number(infoNum) + " 1\n";
  out += QByteArray::number(objOffset).rightJustified(10, '0') + " 00000 n \n";
  out += "trailer\n<< /Size " + QByteArray::number(objects) + " /Root " + root.captured(1).toLatin1() +
         " /Info " + QByteArray::number(infoNum) + " 0 R /Prev " + prev.captured(1).toLatin1() + " >>\n";
  out += "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

PdfWriteResult writePdf(const Document& doc, const QString& path, const PdfInfo& info, const ProgressFn& progress,
                        const QPageLayout* paper) {
  PdfWriteResult r;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  bool painted = false;
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setTitle(info.title);
    writer.setCreator(info.creator);
    if (paper) setUpDevice(writer, *paper);
    else setUpDevice(writer, doc);
    bool stopped = false;
    painted = paintDocument(writer, doc, [&](int page, int pages) {
      if (progress && !progress(page, pages)) {
        stopped = true;
        return false;
      }
      return true;
    });
    if (stopped) {
      r.cancelled = true;
      r.message = QStringLiteral("The report was cancelled.");
      return r;
    }
  }
  buffer.close();
  if (!painted) {
    r.message = QStringLiteral("The PDF file could not be created: %1").arg(path);
    return r;
  }
  QByteArray bytes = withDocumentInfo(buffer.data(), info);
  if (bytes.isEmpty()) bytes = buffer.data();
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    r.message = QStringLiteral("The PDF file could not be written: %1 (%2)").arg(path, file.errorString());
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace report
