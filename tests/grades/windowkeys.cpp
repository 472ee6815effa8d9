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
    gradetest::openFunction(env, function);
    QVERIFY(!env.fixture.dialogs.shown.isEmpty());
    QDialog *w = env.fixture.dialogs.shown.last();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget()->objectName(), u"ComboBox1"_s);
    QStringList readOnly; // the read-only edits Tab stops at
    for (QWidget *x = w->nextInFocusChain(); x != w; x = x->nextInFocusChain())
      if (auto *e = qobject_cast<QLineEdit *>(x);
          e && e->isReadOnly() && (e->focusPolicy() & Qt::TabFocus))
        readOnly << e->objectName();
    QCOMPARE(readOnly, QStringList());
    w->hide();
  }
};

SCHOOLMS_TEST(TestGradeWindowKeys)
#include "windowkeys.moc"
