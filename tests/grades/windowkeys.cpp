// The grade windows from the keyboard: each opens with the focus on its
// first choice, and Tab passes by the read-only edits that only show what
// was computed.
#include "gradeenv.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using gradetest::GradeEnv;

namespace {

// The window of a function, shown and active so that it takes the keys.
QDialog *shownWindow(GradeEnv &env, const QString &function) {
  gradetest::openFunction(env, function);
  if (env.fixture.dialogs.shown.isEmpty())
    return nullptr;
  QDialog *w = env.fixture.dialogs.shown.last();
  w->show();
  w->activateWindow();
  return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

} // namespace

class TestGradeWindowKeys : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void opensOnTheFirstChoice_data() {
    QTest::addColumn<QString>("function");
    QTest::newRow("成绩统计") << u"成绩统计"_s;
    QTest::newRow("不及格名单") << u"不及格名单"_s;
    QTest::newRow("成绩查询") << u"成绩查询"_s;
    QTest::newRow("成绩通知单") << u"成绩通知单"_s;
  }
  void opensOnTheFirstChoice() {
    QFETCH(QString, function);
    GradeEnv env;
    QVERIFY(env.start());
    QDialog *w = shownWindow(env, function);
    QVERIFY(w);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"ComboBox1"_s);
    QStringList readOnly; // the read-only edits Tab stops at
    for (QWidget *x = w->nextInFocusChain(); x != w; x = x->nextInFocusChain())
      if (auto *e = qobject_cast<QLineEdit *>(x);
          e && e->isReadOnly() && (e->focusPolicy() & Qt::TabFocus))
        readOnly << e->objectName();
    QCOMPARE(readOnly, QStringList());
    w->hide();
  }

  // Tab goes through a window from top to bottom, the grid between the
  // controls above and below it; a roster is passed with one Tab (its cells
  // are walked with the arrows).
  void tabFollowsTheWindow_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("学生单科名次") << u"学生单科名次"_s
                                  << QStringList{u"ComboBox1"_s, u"ComboBox2"_s, u"ComboBox3"_s,
                                                 u"BitBtn3"_s,   u"CheckBox1"_s, u"DBGrid1"_s,
                                                 u"BitBtn1"_s,   u"BitBtn4"_s,   u"BitBtn2"_s};
    QTest::newRow("成绩录入") << u"成绩录入"_s
                              << QStringList{u"ComboBox1"_s, u"ComboBox2"_s, u"ComboBox3"_s,
                                             u"ComboBox4"_s, u"BitBtn1"_s,   u"DBGrid1"_s,
                                             u"BitBtn2"_s,   u"BitBtn3"_s};
    QTest::newRow("成绩通知单") << u"成绩通知单"_s
                                << QStringList{u"ComboBox1"_s, u"ComboBox2"_s,   u"ComboBox3"_s,
                                               u"BitBtn1"_s,   u"StringGrid1"_s, u"BitBtn3"_s,
                                               u"BitBtn4"_s,   u"DBGrid1"_s};
  }
  void tabFollowsTheWindow() {
    QFETCH(QString, function);
    QFETCH(QStringList, order);
    GradeEnv env;
    QVERIFY(env.start());
    QDialog *w = shownWindow(env, function);
    QVERIFY(w);
    QStringList walked;
    for (int i = 0; i < order.size(); ++i) {
      QWidget *at = QApplication::focusWidget();
      QVERIFY(at);
      walked << at->objectName();
      QTest::keyClick(at, Qt::Key_Tab);
    }
    QCOMPARE(walked, order);
    w->hide();
  }
};

SCHOOLMS_TEST(TestGradeWindowKeys)
#include "windowkeys.moc"
