// The keyboard of the list functions, through the real windows: the browse
// window's keys, ordering by a column heading (print follows, the table does
// not change), copying rows for a spreadsheet, the first criterion focused in
// a query window, and Delete in the number fields.
#include "basic/bjcx.h"
#include "basic/bjdjsingle.h"
#include "basic/bmdjsingle.h"
#include "browse/bjdj.h"
#include "browse/quonpreview.h"
#include "platform/db/query.h"
#include "support/sheetfiles.h"
#include "platform/widgets/datagrid.h"
#include "support/listenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;

namespace {

// Delete as the window system sends it: with the text "\x7f".
void pressDelete(QWidget *w) {
  QTest::sendKeyEvent(QTest::Click, w, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
}

// Three classes whose stored order is neither the order of their names nor
// of their counts.
void threeClasses(ListEnv &env) {
  env.exec(u"insert into [班级] ([班级编号],[班级名称],[年段],[班级人数]) values "
           u"('G3','高一(10)班','高一',40),('G1','初二(1)班','初二',5),"
           u"('G2','高一(2)班','高一',30)"_s);
}

// The browse window on screen with the class list, the grid focused.
bool shownList(ListEnv &env) {
  if (!env.start())
    return false;
  threeClasses(env);
  env.open(u"班级登记"_s);
  env.browser->show();
  env.browser->activateWindow();
  if (!QTest::qWaitForWindowActive(env.browser))
    return false;
  env.browser->DBGrid1->setFocus();
  return true;
}

QStringList names(const ListEnv &env) {
  QStringList out;
  for (const QString &row : env.shownRows())
    out << row.section(u'|', 1, 1);
  return out;
}

} // namespace

class TestListKeys : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void keysPressTheirButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("shown"); // the window shown modally
    QTest::addColumn<int>("addMode");   // of the entry window; -1: no entry window
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("Insert adds") << int(Qt::Key_Insert) << none << "TbjdjsingleForm" << 1;
    QTest::newRow("Ctrl+N adds") << int(Qt::Key_N) << ctrl << "TbjdjsingleForm" << 1;
    QTest::newRow("Enter modifies") << int(Qt::Key_Return) << none << "TbjdjsingleForm" << 0;
    QTest::newRow("keypad Enter modifies")
        << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "TbjdjsingleForm" << 0;
    QTest::newRow("F2 modifies") << int(Qt::Key_F2) << none << "TbjdjsingleForm" << 0;
    QTest::newRow("Ctrl+F queries") << int(Qt::Key_F) << ctrl << "TbjcxForm" << -1;
    QTest::newRow("Ctrl+P prints") << int(Qt::Key_P) << ctrl << "TQuonPreview" << -1;
  }
  void keysPressTheirButtons() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, shown);
    QFETCH(int, addMode);
    ListEnv env;
    QVERIFY(shownList(env));
    QStringList seen;
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      seen << QString::fromLatin1(d->metaObject()->className());
      return 0;
    };
    // From the grid, and from a button of the tool bar that has the focus
    // (where Enter presses that button instead).
    QList<QWidget *> from = {env.browser->DBGrid1};
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
      from << env.browser->SpeedButton6;
    for (QWidget *at : from) {
      seen.clear();
      at->setFocus();
      QTest::keyClick(at, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      QCOMPARE(seen, QStringList{shown});
      if (addMode >= 0)
        QCOMPARE(app::window<TbjdjsingleForm>()->addMode, addMode == 1);
    }
    QVERIFY(env.fixture.dialogs.messages.isEmpty());
  }

  // The list takes the keys where the operator left it: on every opening and
  // after every save the focus is in the grid, and Down moves from the first
  // row to the second (the set-up hides the key column under the current cell).
  void gridTakesTheKeys_data() {
    QTest::addColumn<QString>("before");
    QTest::newRow("opened") << u"open"_s;
    QTest::newRow("opened again after a button had the focus") << u"reopen"_s;
    QTest::newRow("a change saved") << u"modify"_s;
    QTest::newRow("a row added") << u"add"_s;
  }
  void gridTakesTheKeys() {
    QFETCH(QString, before);
    ListEnv env;
    QVERIFY(env.start());
    threeClasses(env);
    TbjdjForm *b = env.browser;
    const auto show = [&] {
      b->show();
      b->activateWindow();
      return QTest::qWaitForWindowActive(b);
    };
    env.open(u"班级登记"_s);
    QVERIFY(show());
    auto *entry = app::window<TbjdjsingleForm>();
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (d == entry) {
        if (entry->addMode)
          ListEnv::type(entry, u"Edit2=新班"_s);
        entry->BitBtn1Click();
      }
      return 0;
    };
    if (before == u"reopen") {
      b->SpeedButton4->setFocus();
      b->SpeedButton6->click();
      env.open(u"班级登记"_s);
      QVERIFY(show());
    } else if (before == u"modify") {
      b->DBGrid1->setFocus();
      b->SpeedButton2->click();
    } else if (before == u"add") {
      b->SpeedButton1->click();
      QCOMPARE(env.shownRows().size(), 4);
    }
    // Back from the entry window the list is the active window again.
    QVERIFY(show());
    QCOMPARE(QApplication::focusWidget(), b->DBGrid1);
    QCOMPARE(b->bound()->recNo(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(b->DBGrid1->currentIndex().row(), 1);
    QCOMPARE(b->bound()->recNo(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    const int last = int(env.shownRows().size()) - 1;
    QCOMPARE(b->bound()->recNo(), last);
    // The last row is the one selected, as after any other move.
    const QModelIndexList selected = b->DBGrid1->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0].row(), last);
    b->hide();
  }

  // Tab (and Enter from field to field) walks every control of an entry or
  // query window before it reaches the buttons "确定" and "取消", also the
  // controls a window adds to the declared ones.
  void buttonsCloseTheTabOrder() {
    ListEnv env;
    QVERIFY(env.start());
    QSet<QDialog *> windows;
    for (browse::ListTable *l : env.browser->lists()) {
      windows << l->entry();
      if (l->query())
        windows << l->query();
    }
    QVERIFY(windows.size() > 20);
    for (QDialog *w : std::as_const(windows)) {
      w->show();
      auto *ok = w->findChild<QPushButton *>(u"BitBtn1"_s);
      QVERIFY(ok);
      QStringList after; // the controls Tab reaches after "确定"
      bool buttons = false;
      for (QWidget *x = w->nextInFocusChain(); x != w; x = x->nextInFocusChain()) {
        if (!x->isVisible() || !x->isEnabled() || !(x->focusPolicy() & Qt::TabFocus) ||
            x->focusProxy())
          continue;
        if (x == ok)
          buttons = true;
        else if (buttons && !qobject_cast<QPushButton *>(x))
          after << x->objectName();
      }
      w->hide();
      QVERIFY2(after.isEmpty(), qPrintable(w->windowTitle() + u": "_s + after.join(u' ')));
    }
  }

  // Delete asks the delete question (Cancel as its default button); Ctrl+E
  // asks where to export; F5 reads the list again.
  void deleteExportReload() {
    ListEnv env;
    QVERIFY(shownList(env));
    env.fixture.dialogs.answers.enqueue(dialogs::Answer::Cancel);
    pressDelete(env.browser->DBGrid1);
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{u"您确定删除本记录吗？"_s});
    QCOMPARE(env.fixture.dialogs.messages[0].defaultAnswer, dialogs::Answer::Cancel);
    QCOMPARE(env.shownRows().size(), 3);
    QTest::keyClick(env.browser->DBGrid1, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(env.fixture.dialogs.lastFileDialog.caption, u"导出到 Excel 文件"_s);
    env.exec(u"insert into [班级] ([班级名称]) values('新班')"_s);
    QCOMPARE(env.shownRows().size(), 3);
    QTest::keyClick(env.browser->DBGrid1, Qt::Key_F5);
    QCOMPARE(names(env).last(), u"新班"_s);
    QVERIFY(env.browser->DBGrid1->isColumnHidden(0));
    QCOMPARE(env.browser->DBGrid1->columnWidth(1), 80);
  }

  // Every list window orders Chinese text by pinyin (蔡 cai, 沈 shen, 叶 ye;
  // by code point 叶 came before 沈 before 蔡), numbers by value; rows that
  // tie keep their stored order, reversed or not; the exported sheet follows
  // the order shown.
  void headingOrdersByPinyin_data() {
    QTest::addColumn<QList<int>>("headings"); // clicked in turn
    QTest::addColumn<QStringList>("shown");   // 班级名称 in the order shown
    QTest::newRow("班主任 by pinyin") << QList<int>{4} << QStringList{u"C"_s, u"B"_s, u"D"_s, u"A"_s};
    QTest::newRow("reversed, the tie in stored order")
        << QList<int>{4, 4} << QStringList{u"A"_s, u"B"_s, u"D"_s, u"C"_s};
    QTest::newRow("班级人数 by value") << QList<int>{6} << QStringList{u"B"_s, u"A"_s, u"C"_s, u"D"_s};
  }
  void headingOrdersByPinyin() {
    QFETCH(QList<int>, headings);
    QFETCH(QStringList, shown);
    ListEnv env;
    QVERIFY(env.start());
    env.exec(u"insert into [班级] ([班级名称],[班主任],[班级人数]) values"
             u"('A','叶红',40),('B','沈明',9),('C','蔡文',100),('D','沈明',100)"_s);
    env.open(u"班级登记"_s);
    env.browser->show();
    QHeaderView *h = env.browser->DBGrid1->horizontalHeader();
    for (int column : headings)
      QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                        QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    QCOMPARE(names(env), shown);
    const QString path = env.fixture.folder() + u"班级.xlsx"_s;
    env.fixture.dialogs.files.enqueue(path);
    env.browser->SpeedButton7->click();
    QCOMPARE(testsupport::cellsAmong(path, shown), shown);
  }

  // A heading orders the shown rows by its column, a second click reverses;
  // numbers by value, text as the dictionary has it; print follows the shown
  // order; the table keeps its order; closing the list forgets it.
  void headingOrdersTheRows() {
    ListEnv env;
    QVERIFY(shownList(env));
    QHeaderView *h = env.browser->DBGrid1->horizontalHeader();
    const auto clickHeading = [&](int column) {
      QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                        QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    };
    clickHeading(6); // 班级人数
    QCOMPARE(names(env), (QStringList{u"初二(1)班"_s, u"高一(2)班"_s, u"高一(10)班"_s}));
    QCOMPARE(h->sortIndicatorSection(), 6);
    clickHeading(6);
    QCOMPARE(names(env), (QStringList{u"高一(10)班"_s, u"高一(2)班"_s, u"初二(1)班"_s}));
    QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeading(2); // 班级名称: 初 (chu) before 高 (gao); (2) before (10)
    QCOMPARE(names(env), (QStringList{u"初二(1)班"_s, u"高一(2)班"_s, u"高一(10)班"_s}));
    QStringList printed;
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (auto *p = qobject_cast<TQuonPreview *>(d))
        printed = p->pages()->texts();
      return 0;
    };
    env.browser->SpeedButton5->click();
    const auto at = [&](const QString &t) { return printed.indexOf(t); };
    QVERIFY(at(u"初二(1)班"_s) >= 0);
    QVERIFY(at(u"初二(1)班"_s) < at(u"高一(2)班"_s));
    QVERIFY(at(u"高一(2)班"_s) < at(u"高一(10)班"_s));
    QCOMPARE(ListEnv::tableRows(u"班级"_s).first().section(u'|', 1, 1), u"高一(10)班"_s);
    env.browser->SpeedButton6->click();
    env.open(u"班级登记"_s);
    QCOMPARE(names(env), (QStringList{u"高一(10)班"_s, u"初二(1)班"_s, u"高一(2)班"_s}));
  }

  // Ctrl+C: the selected rows with the headings, tab-separated.
  void copiesSelectedRows() {
    ListEnv env;
    QVERIFY(shownList(env));
    widgets::DataGrid *grid = env.browser->DBGrid1;
    grid->selectionModel()->select(grid->model()->index(0, 1),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->select(grid->model()->index(2, 1),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             u"班级编号\t班级名称\t年段\t班主任\t类别\t班级人数\t系组\t备注\n"
             u"G3\t高一(10)班\t高一\t\t\t40\t\t\n"
             u"G2\t高一(2)班\t高一\t\t\t30\t\t\n"_s);
  }

  // The first opening of a query window puts what is typed into the first
  // criterion, which ticks itself.
  void queryTypingGoesToTheFirstCriterion() {
    ListEnv env;
    QVERIFY(shownList(env));
    auto *query = app::window<TbjcxForm>();
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (d != query)
        return 0;
      d->show();
      if (QTest::qWaitForWindowActive(d))
        QTest::keyClicks(QApplication::focusWidget(), u"G1"_s);
      d->hide();
      return 0;
    };
    QTest::keyClick(env.browser->DBGrid1, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(query->findChild<QLineEdit *>(u"Edit1"_s)->text(), u"G1"_s);
    QVERIFY(query->findChild<QCheckBox *>(u"CheckBox1"_s)->isChecked());
  }

  // Delete, a key that types no character, edits the number fields as any
  // other (backspace follows the field's family).
  void deleteInNumberFields_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("afterBackspace");
    QTest::newRow("班级人数, whole number") << "TbjdjsingleForm"
                                            << "Edit5" << u"12"_s;
    QTest::newRow("人数, digits only") << "TbmdjsingleForm"
                                       << "Edit3" << u"123"_s;
  }
  void deleteInNumberFields() {
    QFETCH(QString, window);
    QFETCH(QString, edit);
    QFETCH(QString, afterBackspace);
    ListEnv env;
    QVERIFY(env.start());
    QWidget *w = nullptr;
    for (QWidget *x : app::ctx().windows().all())
      if (QLatin1String(x->metaObject()->className()) == window)
        w = x;
    QVERIFY(w);
    auto *e = w->findChild<QLineEdit *>(edit);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    e->setFocus();
    e->setText(u"123"_s);
    e->setCursorPosition(0);
    pressDelete(e);
    QCOMPARE(e->text(), u"23"_s);
    e->setText(u"123"_s);
    e->selectAll();
    pressDelete(e);
    QCOMPARE(e->text(), QString());
    e->setText(u"123"_s);
    e->end(false);
    QTest::keyClick(e, Qt::Key_Backspace);
    QCOMPARE(e->text(), afterBackspace);
    w->hide();
  }
};

SCHOOLMS_TEST(TestListKeys)
#include "listkeys.moc"
