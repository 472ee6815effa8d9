// Export to .xlsx, read back through LibreOffice as CSV: the rows the grid
// shows (filter, order), its visible columns in their order with their titles,
// Chinese text whole, dates as dates, numbers as numbers; the sheet named after
// the caption; the dialog's folder; failures reported, earlier files kept.
#include "browse/export.h"
#include "browse/savefile.h"
#include "reportsupport.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/dialogs/progress.h"
#include "support/appfixture.h"
#include "support/sheettext.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

namespace {
using Cell = testsupport::SheetCell;
Cell text(const QString &t) { return testsupport::textCell(t); }
Cell number(const QString &t) { return testsupport::numberCell(t); }
} // namespace

class ExportTest : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::AppFixture> f;
  std::unique_ptr<db::Query> q;
  std::unique_ptr<db::DatasetModel> model;
  std::unique_ptr<QTableView> grid;

  QString convert(const QString &xlsx, const QString &filter, const QString &suffix) {
    return testsupport::convertSheet(xlsx, filter, suffix, f->folder());
  }
  // The sheet as LibreOffice reads it; empty when it could not.
  QList<QList<Cell>> readBack(const QString &xlsx) {
    return testsupport::readSheet(xlsx, f->folder());
  }

private Q_SLOTS:
  void initTestCase() {
    f = std::make_unique<testsupport::AppFixture>();
    QVERIFY(f->start());
    auto *c = app::dm().mainADOC;
    reporttest::makeSampleTable(c, 12);
    c->execute(QStringLiteral("insert into [试表] ([名称],[数量],[金额],[日期],[在校]) values "
                              "('他说\"你好\",再见 1', -3, 0.25, null, '1'), "
                              "(null, null, null, null, null)"));
    q = std::make_unique<db::Query>(c, QStringLiteral("q"));
    q->setSQL(QStringLiteral("select * from [试表] order by [编号] desc"));
    q->open();
    model = std::make_unique<db::DatasetModel>();
    model->setDataset(q.get());
    grid = std::make_unique<QTableView>();
    grid->setModel(model.get());
    grid->setColumnHidden(0, true);              // the key, hidden as in every list
    grid->horizontalHeader()->moveSection(4, 2); // 日期 shown after 名称
    grid->setWindowTitle(QStringLiteral("试表"));
  }
  void cleanupTestCase() {
    grid.reset();
    model.reset();
    q.reset();
    f.reset();
  }
  void init() {
    f->dialogs.clear();
    q->setFiltered(false);
  }

  // The grid's visible columns in the order shown, with their titles.
  void columns() {
    QStringList titles;
    QList<int> fields;
    for (const ExportColumn &c : gridColumns(grid.get()))
      titles << c.title, fields << c.field;
    QCOMPARE(titles, QStringList({u"名称"_qs, u"日期"_qs, u"数量"_qs, u"金额"_qs, u"在校"_qs}));
    QCOMPARE(fields, QList<int>({1, 4, 2, 3, 5}));
  }

  // "导出" writes what the grid shows, filter and order included.
  void exportFilteredGrid() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
      QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
    q->setFilter(QStringLiteral("[名称] like '*1*'"));
    q->setFiltered(true);
    const QString path = f->folder() + QStringLiteral("导出名单");
    f->dialogs.files.enqueue(path); // the suffix is added
    QVERIFY(exportGrid(grid.get(), grid.get()));
    QCOMPARE(f->dialogs.lastText(),
             QStringLiteral("导出成功，共 5 条记录。\n文件：") + path + QStringLiteral(".xlsx"));
    QCOMPARE(f->dialogs.messages.last().icon, dialogs::Icon::Warning);
    QVERIFY(QFile::exists(path + QStringLiteral(".xlsx")));
    QVERIFY(QDir(f->folder())
                .entryList({QStringLiteral("*.tmp")}, QDir::Hidden | QDir::Files)
                .isEmpty());

    const auto rows = readBack(path + QStringLiteral(".xlsx"));
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[0], QList<Cell>({text(u"名称"_qs), text(u"日期"_qs), text(u"数量"_qs),
                                   text(u"金额"_qs), text(u"在校"_qs)}));
    // Newest first, as the grid shows them; a blank cell for NULL.
    QCOMPARE(rows[1], QList<Cell>({text(u"他说\"你好\",再见 1"_qs), number({}), number(u"-3"_qs),
                                   number(u"0.25"_qs), number(u"TRUE"_qs)}));
    // Dates are spreadsheet dates (not quoted as text), shown as yyyy-mm-dd.
    QCOMPARE(rows[2], QList<Cell>({text(u"名称12"_qs), number(u"2024-01-13"_qs), number(u"12"_qs),
                                   number(u"18"_qs), number(u"FALSE"_qs)}));
    QCOMPARE(rows[3][0], text(u"名称11"_qs));
    QCOMPARE(rows[3][3], number(u"16.5"_qs));
    QCOMPARE(rows[4][0], text(u"名称10"_qs));
    QCOMPARE(rows[5], QList<Cell>({text(u"名称1"_qs), number(u"2024-01-02"_qs), number(u"1"_qs),
                                   number(u"1.5"_qs), number(u"TRUE"_qs)}));
  }

  // The sheet bears the list's caption; a date cell is a date to the
  // spreadsheet (it sorts and filters as one), shown as yyyy-mm-dd.
  void sheetNameAndDateCells() {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
      QSKIP("LibreOffice (libreoffice-calc-nogui) is not installed");
    const QString path = f->folder() + QStringLiteral("日期.xlsx");
    f->dialogs.files.enqueue(path);
    QVERIFY(exportGrid(grid.get(), grid.get()));
    const QString flat = convert(path, QStringLiteral("fods"), QStringLiteral("fods"));
    QVERIFY(!flat.isEmpty());
    QVERIFY(flat.contains(QStringLiteral("<table:table table:name=\"试表\"")));
    QVERIFY(flat.contains(QStringLiteral("office:value-type=\"date\" "
                                         "office:date-value=\"2024-01-13\"")));
    QVERIFY(flat.contains(QStringLiteral("<text:p>2024-01-13</text:p>")));
  }

  void sheetNames_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("as it stands") << u"学生考勤管理"_qs << u"学生考勤管理"_qs;
    QTest::newRow("characters a sheet cannot hold")
        << u"班级[一]:二/三?*\\"_qs << u"班级_一__二_三___"_qs;
    QTest::newRow("at most 31") << QString(40, u'表') << QString(31, u'表');
    QTest::newRow("empty") << QString() << u"Sheet1"_qs;
  }
  void sheetNames() {
    QFETCH(QString, caption);
    QFETCH(QString, sheet);
    QCOMPARE(sheetName(caption), sheet);
  }

  // The save dialog starts in the documents folder, then in the folder the
  // last workbook went to; PDF files keep a folder of their own.
  void dialogFolder() {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir())
      documents = QDir::homePath(); // a desktop without a documents folder
    QVERIFY(f->context->config().setValue(QStringLiteral("ExportFolder"), QString()));
    QVERIFY(!exportGrid(grid.get(), grid.get())); // cancelled
    QCOMPARE(f->dialogs.lastFileDialog.where, QDir(documents).filePath(u"试表.xlsx"_qs));
    const QString folder = f->folder() + QStringLiteral("导出");
    QVERIFY(QDir().mkpath(folder));
    f->dialogs.files.enqueue(folder + QStringLiteral("/名单"));
    QVERIFY(exportGrid(grid.get(), grid.get()));
    QVERIFY(!exportGrid(grid.get(), grid.get()));
    QCOMPARE(f->dialogs.lastFileDialog.where, folder + QStringLiteral("/试表.xlsx"));
    QCOMPARE(browse::saveFolder(browse::pdfFiles()), documents);
    // A folder that is gone: the documents folder again.
    QVERIFY(QDir(folder).removeRecursively());
    QCOMPARE(browse::saveFolder(browse::workbookFiles()), documents);
  }

  // Cancelling the save dialog writes nothing and says nothing.
  void cancelled() {
    QVERIFY(!exportGrid(grid.get(), grid.get()));
    QVERIFY(f->dialogs.messages.isEmpty());
  }

  // A folder that cannot be written: a clear message, no file.
  void unwritableFolder() {
    const QString path = f->folder() + QStringLiteral("无此文件夹/名单.xlsx");
    f->dialogs.files.enqueue(path);
    QVERIFY(!exportGrid(grid.get(), grid.get()));
    QCOMPARE(f->dialogs.messages.size(), 1);
    QVERIFY(f->dialogs.lastText().startsWith(QStringLiteral("导出失败：无法在文件夹")));
    QCOMPARE(f->dialogs.messages.last().icon, dialogs::Icon::Error);
    QVERIFY(!QFile::exists(path));
  }

  // The export shows its progress (title, stage, share done) while it runs;
  // 取消 stops it with nothing written and nothing said, the earlier file as
  // it was.
  void progressAndCancel() {
    const QString path = f->folder() + QStringLiteral("进度.xlsx");
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("earlier");
    }
    struct Seen {
      QString title, stage;
      int percent = 0;
      bool shown = false;
    };
    QList<Seen> seen;
    bool pressCancel = false;
    dialogs::Progress::setDelay(0);
    dialogs::Progress::setObserver([&](dialogs::Progress &p) {
      seen.push_back({p.title(), p.stage(), p.percent(), p.dialog() && p.dialog()->isVisible()});
      if (pressCancel && p.percent() >= 50 && p.dialog()) {
        auto *button = p.dialog()->findChild<QPushButton *>();
        QVERIFY(button && button->isEnabled() && button->text() == QStringLiteral("取消"));
        button->click();
      }
    });
    pressCancel = true;
    f->dialogs.files.enqueue(path);
    const bool written = exportGrid(grid.get(), grid.get());
    pressCancel = false;
    QVERIFY(!written);
    QVERIFY(f->dialogs.messages.isEmpty());
    QVERIFY(seen.size() > 2);
    QVERIFY(seen.last().percent < 100); // stopped half-way
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier"));
    old.close();
    QVERIFY(QDir(f->folder())
                .entryList({QStringLiteral("*.tmp")}, QDir::Hidden | QDir::Files)
                .isEmpty());

    seen.clear();
    f->dialogs.files.enqueue(path);
    QVERIFY(exportGrid(grid.get(), grid.get()));
    dialogs::Progress::setObserver({});
    dialogs::Progress::setDelay(500);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first().title, QStringLiteral("导出Excel"));
    QVERIFY(seen.first().shown);
    QCOMPARE(seen.first().stage, QStringLiteral("正在导出 14 条记录……"));
    QVERIFY(std::any_of(seen.begin(), seen.end(), [](const Seen &s) {
      return s.stage == QStringLiteral("正在导出 14 条记录……") && s.percent == 100;
    }));
    QCOMPARE(seen.last().stage, QStringLiteral("正在保存文件……"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.read(2), QByteArray("PK"));
  }

  // A failed export leaves the earlier file as it was; a good one replaces it.
  void replacesOnlyWhenComplete() {
    const QString path = f->folder() + QStringLiteral("旧名单.xlsx");
    {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("earlier");
    }
    db::Query closed(app::dm().mainADOC, QStringLiteral("closed"));
    QString why;
    QVERIFY(!exportRows(path, &closed, gridColumns(grid.get()), &why));
    QCOMPARE(why, QStringLiteral("没有可导出的数据。"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier"));
    old.close();
    QVERIFY2(exportRows(path, q.get(), gridColumns(grid.get()), &why), qPrintable(why));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.read(2), QByteArray("PK")); // now a workbook (a zip file)
  }
};

SCHOOLMS_TEST(ExportTest)
#include "export.moc"
