// The spreadsheet reader on crafted workbooks and on a real sheet of
// 1,048,575 rows, each read in a process of its own so that its peak memory
// is its own. Both sides unpack the same file: the reader reads it (its zip
// parts streamed into the XML reader, rows kept, refused at a limit), the
// reference only inflates every part of the zip to nothing with minizip.
// Each line gives our time, the reference's, and our peak resident memory;
// the targets are under 2 s and 200 MB for each crafted file (refused or
// read) and at most 1 GB for the real sheet. Not timed repeatedly: each is
// one run of seconds.
#include "platform/sheet/sheet.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

namespace {

bool writeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &parts) {
  zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  bool ok = zf != nullptr;
  for (const auto &[name, bytes] : parts) {
    zip_fileinfo info{};
    ok = ok &&
         zipOpenNewFileInZip(zf, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                             Z_DEFLATED, 9) == ZIP_OK &&
         zipWriteInFileInZip(zf, bytes.constData(), unsigned(bytes.size())) == ZIP_OK &&
         zipCloseFileInZip(zf) == ZIP_OK;
  }
  return zf && zipClose(zf, nullptr) == ZIP_OK && ok;
}

const QByteArray kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"a\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

QByteArray sheetOf(const QByteArray &rows) {
  return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" +
         rows + "</sheetData></worksheet>";
}

// Inflates every part to nothing: the reference.
void unpackAll(const QString &path) {
  unzFile z = unzOpen64(QFile::encodeName(path).constData());
  char buf[1 << 16];
  for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
    if (unzOpenCurrentFile(z) != UNZ_OK)
      break;
    while (unzReadCurrentFile(z, buf, sizeof buf) > 0) {
    }
    unzCloseCurrentFile(z);
  }
  unzClose(z);
}

struct Run {
  double seconds = 0;
  long peakKb = 0, startKb = 0;
  bool read = false;
  qsizetype rows = 0;
};

// One side in a child process: its time, peak memory, and outcome.
template <class F> Run inChild(F work) {
  int fds[2];
  if (pipe(fds) != 0)
    return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Run r;
    {
      QFile status(QStringLiteral("/proc/self/status"));
      if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
          if (line.startsWith("VmRSS:"))
            r.startKb = line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    QElapsedTimer t;
    t.start();
    work(r);
    r.seconds = t.elapsed() / 1000.0;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    r.peakKb = u.ru_maxrss;
    if (write(fds[1], &r, sizeof r) != sizeof r)
      _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Run r;
  if (read(fds[0], &r, sizeof r) != sizeof r)
    r = {};
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return r;
}

} // namespace

int main() {
  QTemporaryDir dir;
  // Each file made, written and its bytes dropped before it is read, so
  // that the reading process inherits none of them.
  struct Crafted {
    const char *name;
    std::function<QByteArray()> rows, strings;
  };
  const auto none = [] { return QByteArray(); };
  const QList<Crafted> files = {
      {"xfd_20000_rows",
       [] {
         QByteArray xfd;
         for (int r = 1; r <= 20000; ++r)
           xfd += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) +
                  "\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
         return xfd;
       },
       none},
      {"blank_600mb", [] { return QByteArray(600 * 1024 * 1024, ' '); }, none},
      {"rows_without_numbers_1100000",
       [] { return QByteArray("<row><c><v>1</v></c></row>").repeated(1100000); }, none},
      {"empty_cells_2097153",
       [] { return ("<row>" + QByteArray("<c/>").repeated(1024) + "</row>").repeated(2049); },
       none},
      {"shared_strings_tiny_13m", [] { return QByteArray("<row><c t=\"s\"><v>0</v></c></row>"); },
       [] { return "<sst>" + QByteArray("<si/>").repeated(13 * 1000 * 1000) + "</sst>"; }},
      {"shared_strings_blank_200mb",
       [] { return QByteArray("<row><c t=\"s\"><v>0</v></c></row>"); },
       [] { return "<sst>" + QByteArray(200 * 1024 * 1024, ' ') + "</sst>"; }},
      {"real_1048575_rows",
       [] {
         QByteArray real;
         for (int r = 1; r <= 1048575; ++r)
           real += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                   "\"><v>" + QByteArray::number(r) + "</v></c><c r=\"B" + QByteArray::number(r) +
                   "\" t=\"s\"><v>" + QByteArray::number(r % 1000) + "</v></c></row>";
         return real;
       },
       [] {
         QByteArray names = "<sst>";
         for (int i = 0; i < 1000; ++i)
           names += "<si><t>学生" + QByteArray::number(i) + "</t></si>";
         return names + "</sst>";
       }},
  };
  for (const Crafted &c : files) {
    const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
    {
      QList<std::pair<QString, QByteArray>> parts = {
          {QStringLiteral("xl/workbook.xml"), kWorkbook},
          {QStringLiteral("xl/worksheets/sheet1.xml"), sheetOf(c.rows())}};
      if (const QByteArray strings = c.strings(); !strings.isEmpty())
        parts.push_back({QStringLiteral("xl/sharedStrings.xml"), strings});
      if (!writeZip(path, parts))
        return 1;
    }
    const Run ours = inChild([&](Run &r) {
      QString why;
      sheet::Sheet s;
      r.read = sheet::readFile(path, s, &why);
      r.rows = s.rows.size();
    });
    const Run plain = inChild([&](Run &) { unpackAll(path); });
    std::printf("%-30s %7.1f KB  ours %6.2f s, peak %7.1f MB (%5.1f MB at start) %s (%lld rows)  "
                "plain unzip %6.2f s\n",
                c.name, QFile(path).size() / 1024.0, ours.seconds, ours.peakKb / 1024.0,
                ours.startKb / 1024.0, ours.read ? "read" : "refused", qlonglong(ours.rows),
                plain.seconds);
    std::printf("ratio %s %.2f\n", c.name, plain.seconds > 0 ? ours.seconds / plain.seconds : 0.0);
  }
  return 0;
}
