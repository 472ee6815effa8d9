// A day's work by keys, window kind by window kind: Enter goes on through
// the choice lists, criterion edits and check boxes of the entry, query,
// grade and setting windows and from the last of them to the window's main
// button; in a window of one field Enter does the window's work.
#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/settingwindow.h"
#include "platform/widgets/datagrid.h"
#include "support/appfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Matches the exact class name in the meta-object, so a window of a derived class is not found
// under its base's name. The result is null when no window has the name or the one that has it is
// no QDialog; callers check it before use.
QDialog *registered(const QString &cls) {
  for (QWidget *w : app::ctx().windows().all())
    if (QLatin1String(w->metaObject()->className()) == cls)
      return qobject_cast<QDialog *>(w);
  return nullptr;
}

// The first control Tab reaches in the window.
QWidget *firstControl(QWidget *w) {
  // The focus chain is a ring, so coming back to the window itself ends the search. Visibility is
  // part of the test, so the window must be shown first. A control with a focus proxy is passed
  // over because setFocus() on it would land on the proxy instead.
  for (QWidget *c = w->nextInFocusChain(); c != w; c = c->nextInFocusChain())
    if ((c->focusPolicy() & Qt::TabFocus) && c->isVisible() && c->isEnabled() && !c->focusProxy())
      return c;
  return nullptr;
}

} // namespace

// One started application serves every row of both tests. Its windows are looked up by class name
// and used again, so each test shows its window, sends keys to it and hides it at the end. Changes
// to the data stay for the rows that follow.
class TestKeysByWindowKind : public QObject {
  Q_OBJECT
  std::unique_ptr<testsupport::AppFixture> f;

private Q_SLOTS:
  void initTestCase() {
    f = std::make_unique<testsupport::AppFixture>();
    QVERIFY(f->start());
    app::ctx().setCurrentOperator(u"cpei"_s);
  }
  void cleanupTestCase() { f.reset(); }
  // A message left by an earlier row would break the checks for no message and for one exact
  // message.
  void init() { f->dialogs.clear(); }

  // From the window's first control, Enter and Enter again reach the main
  // button, passing the kind of control named on the way.
  void enterGoesOnToTheMainButton_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("passes"); // a class of control the walk goes through
    QTest::newRow("entry") << "TbjdjsingleForm"
                           << "BitBtn1"
                           << "QComboBox";
    QTest::newRow("query, simple") << "TbjcxForm"
                                   << "BitBtn1"
                                   << "QCheckBox";
    QTest::newRow("query, full") << "TxskqcxForm"
                                 << "BitBtn1"
                                 << "QCheckBox";
    QTest::newRow("student query") << "TxsdacxForm"
                                   << "BitBtn1"
                                   << "QCheckBox";
    QTest::newRow("grade entry") << "TcjlrForm"
                                 << "BitBtn1"
                                 << "QComboBox";
    QTest::newRow("grade query") << "TxscjcxForm"
                                 << "BitBtn1"
                                 << "QComboBox";
    QTest::newRow("ranking") << "TdkmcForm"
                             << "BitBtn3"
                             << "QComboBox";
  }
  void enterGoesOnToTheMainButton() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, passes);
    QDialog *w = registered(window);
    QVERIFY2(w, qPrintable(window));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QWidget *at = firstControl(w);
    QVERIFY(at);
    at->setFocus();
    QStringList walked{at->objectName()};
    // The starting control counts as passed too: where the first control is already of the named
    // kind, this is true before any key is sent.
    bool passed = at->inherits(passes.toLatin1().constData());
    // The walk ends at whichever push button gets the focus first, and the name check after the
    // loop tells whether it is the right one. The limit of 80 ends a walk that circles among the
    // fields without meeting a button.
    for (int step = 0; step < 80 && !qobject_cast<QPushButton *>(w->focusWidget()); ++step) {
      QWidget *from = w->focusWidget();
      QTest::keyClick(from, Qt::Key_Return);
      // A key that moves nothing fails here at once, with the controls walked so far, instead of
      // being repeated up to the limit.
      QVERIFY2(w->focusWidget() != from, qPrintable(u"Enter stays on "_s + from->objectName() +
                                                    u" after "_s + walked.join(u' ')));
      passed = passed || w->focusWidget()->inherits(passes.toLatin1().constData());
      walked << w->focusWidget()->objectName();
    }
    QCOMPARE(w->focusWidget()->objectName(), button);
    QVERIFY2(passed, qPrintable(walked.join(u' ')));
    QVERIFY(w->isVisible()); // nothing was pressed on the way
    QVERIFY(f->dialogs.messages.isEmpty());
    w->hide();
  }

  // The single keys of a window kind: the control, the key, and what it does
  // ("says:" a message, or "focus:" the control it goes to).
  void keyCases_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("does");
    QTest::newRow("one field: backup path, Enter backs up")
        << "TbackupForm"
        << "Edit1" << int(Qt::Key_Return) << u"says:备份路径不能为空！"_s;
    QTest::newRow("one field: restore file, Enter restores")
        << "TrestoreForm"
        << "Edit1" << int(Qt::Key_Enter) << u"says:恢复文件名称不能为空！"_s;
    QTest::newRow("one field: Enter on 取消 still cancels")
        << "TbackupForm"
        << "BitBtn3" << int(Qt::Key_Return) << u"hidden"_s;
    QTest::newRow("query: Enter on a criterion's check box goes on")
        << "TbjcxForm"
        << "CheckBox1" << int(Qt::Key_Return) << u"focus:next"_s;
    QTest::newRow("query: Space ticks the check box and stays")
        << "TbjcxForm"
        << "CheckBox1" << int(Qt::Key_Space) << u"focus:CheckBox1"_s;
    QTest::newRow("grade: Enter in the last choice goes to 确定录入")
        << "TcjlrForm"
        << "ComboBox4" << int(Qt::Key_Return) << u"focus:BitBtn1"_s;
    QTest::newRow("setting: Enter in the list goes down a row")
        << "TqtdjForm"
        << "DBGrid1" << int(Qt::Key_Return) << u"row:1"_s;
  }
  void keyCases() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, does);
    QDialog *w = registered(window);
    QVERIFY2(w, qPrintable(window));
    // Enter can go from row 0 to row 1 only if the list has two rows, so two are inserted before
    // the lists are opened.
    if (window == u"TqtdjForm"_s) {
      app::dm().change(u"insert into [考勤类型] ([考勤类型]) values ('病假'),('事假')"_s);
      static_cast<browse::SettingWindow *>(w)->openLists();
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QWidget *c = w->findChild<QWidget *>(control);
    QVERIFY2(c, qPrintable(control));
    // The "says:" rows expect the message for an empty field, so any text already in the edit has
    // to go.
    if (auto *e = qobject_cast<QLineEdit *>(c))
      e->clear();
    auto *grid = qobject_cast<widgets::DataGrid *>(c);
    if (grid)
      grid->setCurrentIndex(grid->model()->index(0, 1));
    c->setFocus();
    // The expected target of "focus:next": the nearest following control that is visible and takes
    // Tab. For a check box followed by a hidden edit and then a button, it is the button.
    QWidget *next = c->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())
      next = next->nextInFocusChain();
    // Key_Enter is the key of the number pad and comes with the keypad modifier on a real
    // keyboard; Key_Return comes without one.
    QTest::keyClick(c, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // The whole list of texts is compared, so a second message fails the row as well. mid(5) cuts
    // off the five characters of "says:".
    if (does.startsWith(u"says:"_s)) {
      QCOMPARE(f->dialogs.texts(), QStringList{does.mid(5)});
    } else if (does == u"focus:next"_s) {
      QCOMPARE(w->focusWidget(), next);
      QVERIFY(f->dialogs.messages.isEmpty());
    } else if (does.startsWith(u"focus:"_s)) {
      QCOMPARE(w->focusWidget()->objectName(), does.mid(6));
    } else if (does.startsWith(u"row:"_s)) {
      // The grid pointer is null unless the named control is a DataGrid. The current row was set
      // to 0 above, so "row:1" means exactly one row down.
      QVERIFY(grid);
      QCOMPARE(grid->currentIndex().row(), does.mid(4).toInt());
    } else {
      QVERIFY(!w->isVisible()); // "取消"
    }
    w->hide();
  }
};

SCHOOLMS_TEST(TestKeysByWindowKind)
#include "keys_test.moc"
