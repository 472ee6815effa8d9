// Importing 10,000 students from an .xlsx class list into a demo school of
// 500, both sides starting from the same database each round (the imported
// students removed, untimed):
//  - the import window: "预览" reads the workbook, matches its headings and
//    converts and checks every row (the dry run), then "导入" reads it again,
//    runs the dry run again against the database, makes the safety copy of
//    the database file and inserts the 10,000 students in one transaction;
//  - the reference: the reader's own parse of the same workbook, then the
//    engine's 10,000 prepared inserts of the same students (the parsed cells
//    bound as they are) in one transaction.
// Target: at most 1.5.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "benchdata.h"
#include "benchdialogs.h"
#include "benchreport.h"
#include "benchwindows.h"
#include "maintenance/sjdr.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialogs.h"
#include "platform/sheet/cells.h"
#include "platform/sheet/sheet.h"
#include "root/startup.h"
#include "students/lists.h"

#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>
#include <xlsxwriter.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kStudents = 10000;

struct Program {
  QTemporaryDir dir;
  benchsupport::SilentDialogs silent;
  std::unique_ptr<app::Context> context;
  TsjdrForm *window = nullptr;
  QString workbook;
  QStringList headings;

  // `students` new students in the workbook; `twoColumns`: only their
  // numbers and names (the widest sheet of that many rows the reader takes).
  explicit Program(int students = kStudents, bool twoColumns = false) {
    benchsupport::copyOfDemo(dir.path() + u"/data/school.vqd"_s, 500);
    context = std::make_unique<app::Context>(dir.path());
    app::startup(*context);
    context->destroySplash();
    dialogs::install(&silent);
    window = app::window<TsjdrForm>();
    window->prepare();
    window->ComboBox1->setCurrentIndex(window->ComboBox1->findText(u"学生档案"_s));
    workbook = dir.filePath(u"students.xlsx"_s);
    writeWorkbook(students, twoColumns);
  }
  ~Program() {
    dialogs::install(nullptr);
    context.reset();
  }

  // Every column of the student import, 10,000 new students of one class.
  void writeWorkbook(int students, bool twoColumns) {
    const QString klass = app::dm().listValues(u"select [班级名称] from [班级]"_s).value(0);
    for (const browse::ImportColumn &c : window->target()->columns())
      if (!twoColumns || c.column == u"学籍号"_s || c.column == u"姓名"_s)
        headings << c.column;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows written out as they come
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(workbook).constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    for (int c = 0; c < headings.size(); ++c)
      worksheet_write_string(ws, 0, lxw_col_t(c), headings[c].toUtf8().constData(), nullptr);
    for (int r = 1; r <= students; ++r) {
      const auto row = lxw_row_t(r);
      for (int c = 0; c < headings.size(); ++c) {
        const QString &h = headings[c];
        const auto col = lxw_col_t(c);
        const auto text = [&](const QString &t) {
          worksheet_write_string(ws, row, col, t.toUtf8().constData(), nullptr);
        };
        if (h == u"入学时间"_s || h == u"出生日期"_s) {
          const QDate d =
              h == u"入学时间"_s ? QDate(2024, 9, 1) : QDate(2012, 1, 1).addDays(r % 700);
          lxw_datetime t{d.year(), d.month(), d.day(), 0, 0, 0};
          worksheet_write_datetime(ws, row, col, &t, date);
        } else if (h == u"年龄"_s) {
          worksheet_write_number(ws, row, col, 12, nullptr);
        } else if (h == u"年段"_s) {
          worksheet_write_number(ws, row, col, 2024, nullptr);
        } else if (h == u"学籍号"_s) {
          text(u"I%1"_s.arg(r, 6, 10, QChar(u'0')));
        } else if (h == u"姓名"_s) {
          text(u"新生%1"_s.arg(r));
        } else if (h == u"性别"_s) {
          text(r % 2 ? u"男"_s : u"女"_s);
        } else if (h == u"当前状态"_s) {
          text(u"在校"_s);
        } else if (h == u"身体状况"_s) {
          text(u"健康"_s);
        } else if (h == u"政治面貌"_s) {
          text(u"少先队员"_s);
        } else if (h == u"所在班级"_s) {
          text(klass);
        } else if (h == u"民族"_s) {
          text(u"汉族"_s);
        } else {
          text(u"%1 %2"_s.arg(h).arg(r));
        }
      }
    }
    workbook_close(wb);
  }

  void removeImported() { app::dm().change(u"delete from [学生档案] where [学籍号] like 'I%'"_s); }
  int imported() {
    return int(app::dm()
                   .listValues(u"select count(*) from [学生档案] where [学籍号] like 'I%'"_s)
                   .value(0)
                   .toInt());
  }

  void importWindow() {
    window->Edit1->setText(workbook);
    window->BitBtn2Click();
    window->BitBtn3Click();
  }

  void importReference() {
    sheet::Sheet s;
    QString error;
    if (!sheet::readXlsx(workbook, s, &error))
      qFatal("%s", qPrintable(error));
    const browse::ListTable &list = students::studentList();
    // The insert of the student window, its parameters in heading order.
    QStringList params;
    for (const QString &h : std::as_const(headings))
      for (const browse::Field &f : list.fields)
        if (f.column == h)
          params << f.param;
    db::Query q(app::dm().mainADOC, u"reference"_s);
    q.setSQL(list.insertSql());
    q.setParam(u"zp"_s, QString());
    db::Transaction t(*app::dm().mainADOC);
    for (qsizetype r = 1; r < s.rows.size(); ++r) {
      const sheet::Row &row = s.rows[r];
      for (int c = 0; c < params.size(); ++c) {
        const sheet::Cell &cell = row.cell(c);
        q.setParam(params[c], cell.type == sheet::Cell::Type::Number
                                  ? (cell.dateStyle ? QVariant(sheet::dateOfSerial(cell.number))
                                                    : QVariant(qint64(cell.number)))
                                  : QVariant(cell.text));
      }
      q.execSQL();
    }
    t.commit();
  }
};

void run(benchmark::State &state, Program &p, void (Program::*step)()) {
  for (auto _ : state) {
    state.PauseTiming();
    p.removeImported();
    state.ResumeTiming();
    (p.*step)();
  }
  state.counters["students"] = p.imported();
}

} // namespace

// SCHOOLMS_BENCH_IMPORT_ROWS=N: one import through the window of N
// students given by number and name alone (1,048,575: a whole sheet), its
// time and the process's resident memory before and at its peak.
long residentKb(const char *field) {
  QFile status(u"/proc/self/status"_s);
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
  return 0;
}

int importOnce(int students) {
  Program p(students, true);
  const long before = residentKb("VmRSS:");
  QElapsedTimer t;
  t.start();
  p.importWindow();
  std::printf("import of %d students through the window: %.1f s, %d imported; resident "
              "%.0f MB before, peak %.0f MB\n",
              students, t.elapsed() / 1000.0, p.imported(), before / 1024.0,
              residentKb("VmHWM:") / 1024.0);
  return 0;
}

int main(int argc, char **argv) {
  if (const QByteArray rows = qgetenv("SCHOOLMS_BENCH_IMPORT_ROWS"); !rows.isEmpty()) {
    benchsupport::WindowBench bench(argc, argv);
    return importOnce(rows.toInt());
  }
  benchsupport::WindowBench bench(argc, argv);
  benchsupport::TimeCollector &collector = bench.collector;
  {
    Program p;
    p.importWindow();
    std::printf("# the window imported %d students (%s)\n", p.imported(),
                qPrintable(p.window->plan() ? u"preview kept"_s : u"preview cleared"_s));
    benchmark::RegisterBenchmark("import_window", [&p](benchmark::State &s) {
      run(s, p, &Program::importWindow);
    })->Apply(benchsupport::timed);
    benchmark::RegisterBenchmark("import_reference", [&p](benchmark::State &s) {
      run(s, p, &Program::importReference);
    })->Apply(benchsupport::timed);
    benchsupport::runRegistered(collector);
  }
  benchmark::Shutdown();
  benchsupport::printRatios(collector, {{"import_students", "import_window", "import_reference"}});
  return 0;
}
