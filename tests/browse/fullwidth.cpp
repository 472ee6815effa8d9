// What an input method types in its full-width mode (１２．５, ＡＢ１, the
// point key's "。"): numbers and codes take it in its ordinary form, typed,
// committed, pasted or read from a file.
#include "basic/bmcx.h"
#include "basic/bmdjsingle.h"
#include "browse/importing.h"
#include "platform/text/width.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/keyfilter.h"
#include "platform/widgets/spinedit.h"
#include "support/listenv.h"
#include "support/testsupport.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;
using widgets::KeyFamily;
Q_DECLARE_METATYPE(widgets::KeyFamily)

namespace {

// Keys that type the characters, as a keyboard in full-width mode sends them
// (QTest types ASCII only).
void typeKeys(QWidget *w, const QString &text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &release);
  }
}

} // namespace

class TestFullWidth : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Keys first, then one commit of the input method; the edit shows the
  // ordinary characters of its family only.
  void numberEditTakesFullWidth_data() {
    QTest::addColumn<KeyFamily>("family");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("decimal keys, point key in Chinese")
        << KeyFamily::Decimal << u"１２。５ｘ"_s << QString() << u"12.5"_s;
    QTest::newRow("decimal commit") << KeyFamily::Decimal << QString() << u"９５．５分"_s
                                    << u"95.5"_s;
    QTest::newRow("signed whole, keys and commit")
        << KeyFamily::SignedWhole << u"－３"_s << u"４五．"_s << u"-34"_s;
    QTest::newRow("ordinary commit as it is")
        << KeyFamily::WholeNumber << u"1"_s << u"23"_s << u"123"_s;
  }
  void numberEditTakesFullWidth() {
    QFETCH(KeyFamily, family);
    QFETCH(QString, keys);
    QFETCH(QString, commit);
    QLineEdit e;
    widgets::installKeyFilter(&e, family);
    typeKeys(&e, keys);
    if (!commit.isEmpty()) {
      QInputMethodEvent im;
      im.setCommitString(commit);
      QCoreApplication::sendEvent(&e, &im);
    }
    QTEST(e.text(), "shown");
  }

  void spinEditTakesFullWidth() {
    widgets::SpinEdit s;
    s.setRange(0, 9999);
    QTest::keyClick(&s, Qt::Key_A, Qt::ControlModifier);
    typeKeys(&s, u"２０２６"_s);
    QCOMPARE(s.value(), 2026);
  }

  void dateEditTakesFullWidth() {
    widgets::DateEdit d;
    typeKeys(&d, u"２０２４－０９－０１"_s);
    QCOMPARE(d.text(), u"2024-09-01"_s);
    d.setText(u"２０２４-０９-０２"_s); // pasted
    QCOMPARE(d.date(), QDate(2024, 9, 2));
  }

  // Through the department window: a code typed in full width, a count
  // pasted in full width, saved in their ordinary form; the query compares
  // the folded text.
  void savedInOrdinaryForm() {
    ListEnv env;
    QVERIFY(env.start());
    env.open(u"部门登记"_s);
    auto *e = app::window<TbmdjsingleForm>();
    env.fixture.dialogs.onModal = [&](QDialog *d) {
      if (d == e) {
        e->edit(u"Edit1"_s)->setText(u" ＢＭ０１ "_s);
        e->edit(u"Edit2"_s)->setText(u"教务处（一）"_s);
        e->edit(u"Edit3"_s)->setText(u"１２"_s); // pasted: the key filter does not see it
        e->BitBtn1Click();
      }
      return 0;
    };
    env.browser->SpeedButton1Click();
    QCOMPARE(env.fixture.dialogs.texts(), QStringList{u"部门信息录入成功！"_s});
    // Words keep their full-width brackets; the code and the count do not.
    QCOMPARE(ListEnv::tableRows(u"部门"_s), QStringList{u"BM01|教务处（一）|12|"_s});
    env.query(u"部门登记"_s, {u"Edit1=ＢＭ０１"_s});
    QCOMPARE(env.shownRows().size(), 1);
  }
};

SCHOOLMS_TEST(TestFullWidth)
#include "fullwidth.moc"
