// What the operator reads in the windows of the basic information: captions,
// field labels, criterion captions, buttons, messages and column widths.
#include "basic/bjsz.h"
#include "basic/lists.h"
#include "basic/qtdj.h"
#include "browse/bjdj.h"
#include "browse/entrywindow.h"
#include "browse/querywindow.h"
#include "browse/settingwindow.h"
#include "platform/db/datasetmodel.h"
#include "platform/widgets/datagrid.h"
#include "support/listenv.h"

#include <QTabWidget>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using testsupport::ListEnv;

namespace {
// "name=text" for each named control: the label whose buddy it is, or the
// caption of a button or check box.
QStringList textsOf(QWidget *window, const QStringList &names) {
  QStringList out;
  for (const QString &name : names) {
    QWidget *w = window->findChild<QWidget *>(name);
    // This text stays when no widget has the name, and also when a widget that is not a button has
    // no label as its buddy. The gap then turns up in the comparison as "Edit1=(missing)".
    QString text = u"(missing)"_s;
    // Buttons are tried first because a check box or push button carries its own caption. For the
    // other controls the text comes from the label that names them as buddy.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
      text = b->text();
    else if (w)
      for (QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy() == w)
          text = l->text();
    // One entry goes out per name, found or not, so the result has the length and order of the
    // names and can be compared with the expected list as a whole.
    out << name + u'=' + text;
  }
  return out;
}
// Cuts each pair at its first equals sign, so "Edit1=班级编号：" gives "Edit1". The expected list thus
// also says which controls textsOf looks up, and no second list of names has to be kept in step.
QStringList namesOf(const QStringList &pairs) {
  QStringList out;
  for (const QString &p : pairs)
    out << p.section(u'=', 0, 0);
  return out;
}
} // namespace

class TestWindowTexts : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // One row per list. The data function and the test are tied by name: Qt Test runs listWindows
  // once for each row built here.
  void listWindows_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("entryCaption");
    QTest::addColumn<QStringList>("entryTexts");
    QTest::addColumn<QString>("queryCaption");
    QTest::addColumn<QStringList>("queryTexts");
    QTest::addColumn<QString>("required");
    QTest::addColumn<QString>("success");
    QTest::addColumn<QList<int>>("widths");
    const QStringList okCancel = {u"BitBtn1=确定"_s, u"BitBtn2=取消"_s};
    // The course, dormitory and department lists share these widths; the class list brings eight
    // of its own.
    const QList<int> four = {120, 120, 120, 250};
    // The class entry window has a third button, BitBtn3, besides the two shared ones. Blanks
    // inside captions such as "年    段：" are part of the text compared.
    QTest::newRow("class") << u"班级登记"_s << u"班级信息登记"_s
                           << QStringList{u"Edit1=班级编号："_s,     u"Edit2=班级名称："_s,
                                          u"Edit3=年    段："_s,     u"ComboBox1=类    别："_s,
                                          u"Edit4=班 主 任："_s,     u"Edit5=班级人数："_s,
                                          u"ComboBox2=系    组："_s, u"Edit6=备    注："_s,
                                          u"BitBtn3=设置"_s} +
                                  okCancel
                           << u"班级信息查询"_s
                           << QStringList{u"CheckBox1=班级编号"_s, u"CheckBox2=班级名称"_s,
                                          u"CheckBox3=年段"_s,     u"CheckBox4=类别"_s,
                                          u"CheckBox5=班主任"_s,   u"CheckBox6=系组"_s} +
                                  okCancel
                           << u"Edit2=班级名称不能为空！"_s << u"班级信息录入成功！"_s
                           << QList<int>{80, 100, 70, 80, 80, 80, 80, 150};
    // The trailing blank in "课程编号 " counts, since the texts are compared character by character.
    QTest::newRow("course") << u"课程登记"_s << u"课程信息登记"_s
                            << QStringList{u"Edit1=课程编号："_s, u"Edit2=课程名称："_s,
                                           u"ComboBox1=类    型："_s, u"Edit3=备    注："_s} +
                                   okCancel
                            << u"课程信息查询"_s
                            << QStringList{u"CheckBox1=课程编号 "_s, u"CheckBox2=课程名称"_s,
                                           u"CheckBox3=类型"_s} +
                                   okCancel
                            << u"Edit2=课程名称不能为空！"_s << u"课程信息录入成功！"_s << four;
    // The field that may not be empty is Edit1 here, the dormitory number; in the other three rows
    // it is Edit2, the name.
    QTest::newRow("dormitory") << u"宿舍登记"_s << u"宿舍信息登记"_s
                               << QStringList{u"Edit1=宿 舍 号："_s, u"Edit2=宿舍电话："_s,
                                              u"Edit3=人    数："_s, u"Edit4=备    注："_s} +
                                      okCancel
                               << u"宿舍信息查询"_s
                               << QStringList{u"CheckBox1=宿舍号 "_s, u"CheckBox2=宿舍电话"_s} +
                                      okCancel
                               << u"Edit1=宿舍号不能为空！"_s << u"宿舍信息录入成功！"_s << four;
    QTest::newRow("department") << u"部门登记"_s << u"部门信息登记"_s
                                << QStringList{u"Edit1=部门编号："_s, u"Edit2=部门名称："_s,
                                               u"Edit3=人    数："_s, u"Edit4=备    注："_s} +
                                       okCancel
                                << u"部门信息查询"_s
                                << QStringList{u"CheckBox1=部门编号"_s, u"CheckBox2=部门名称"_s} +
                                       okCancel
                                << u"Edit2=部门名称不能为空！"_s << u"部门信息录入成功！"_s << four;
  }
  void listWindows() {
    QFETCH(QString, function);
    QFETCH(QStringList, entryTexts);
    QFETCH(QStringList, queryTexts);
    ListEnv env;
    // A failed start ends the test here, before a list or a window is asked for.
    QVERIFY(env.start());
    browse::ListTable *l = ListEnv::list(function);
    QVERIFY(l);
    browse::EntryWindow *e = l->entry();
    browse::QueryWindow *q = l->query();
    QTEST(e->windowTitle(), "entryCaption");
    // The expected pairs supply the names to look up and are then compared with what was found. A
    // control that the row does not name goes unnoticed, so a new field needs its pair added to
    // the data.
    QCOMPARE(textsOf(e, namesOf(entryTexts)), entryTexts);
    QTEST(q->windowTitle(), "queryCaption");
    QCOMPARE(textsOf(q, namesOf(queryTexts)), queryTexts);
    QStringList required;
    // Gathers the required fields as "control=message", the form used by the data column.
    for (const browse::Field &f : l->fields)
      if (f.required)
        required << f.control + u'=' + f.requiredMessage;
    // The count is checked first because the next line indexes the list. QCOMPARE leaves the test
    // function on a mismatch, so an empty list never reaches required[0].
    QCOMPARE(required.size(), 1);
    QTEST(required[0], "required");
    QTEST(l->message(), "success");
    QTEST(l->widths, "widths");
    // Pick-only lists in the entry window, typing allowed in the query window.
    for (QComboBox *c : e->findChildren<QComboBox *>())
      QVERIFY2(!c->isEditable(), qPrintable(c->objectName()));
    // Like the loop before it, this one passes without checking anything when the window holds no
    // combo box.
    for (QComboBox *c : q->findChildren<QComboBox *>())
      QVERIFY2(c->isEditable(), qPrintable(c->objectName()));
  }

  // One row per settings window. The pages are listed in tab order, as the test builds its list by
  // walking the tabs from left to right.
  void settingWindows_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("pages"); // tab=grid/source
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("classes") << u"TbjszForm"_s << u"班级信息设置"_s << QSize(257, 311)
                             << QStringList{u"类别=DBGrid1/DS_lb"_s, u"系组=DBGrid2/DS_xz"_s}
                             << QStringList{u"BitBtn1=增加"_s, u"BitBtn2=删除"_s,
                                            u"BitBtn3=退出"_s};
    // The numbers of the last two buttons are swapped against the class settings: here BitBtn3
    // deletes and BitBtn2 closes.
    QTest::newRow("others") << u"TqtdjForm"_s << u"其它信息设置"_s << QSize(272, 312)
                            << QStringList{u"考勤类型=DBGrid1/DS_kqlx"_s,
                                           u"考试类型=DBGrid2/DS_kslx"_s,
                                           u"时间段=DBGrid3/DS_sjd"_s}
                            << QStringList{u"BitBtn1=增加"_s, u"BitBtn3=删除"_s, u"BitBtn2=退出"_s};
  }
  void settingWindows() {
    QFETCH(QString, window);
    QFETCH(QStringList, buttons);
    ListEnv env;
    QVERIFY(env.start());
    // The two windows have different types, so one branch is cast to the common base; the other
    // then converts to it and the conditional has a single type.
    browse::SettingWindow *w = window == u"TbjszForm"_s
                                   ? static_cast<browse::SettingWindow *>(app::window<TbjszForm>())
                                   : app::window<TqtdjForm>();
    QTEST(w->windowTitle(), "caption");
    QTEST(w->size(), "size");
    QStringList pages;
    for (int i = 0; i < w->PageControl1->count(); ++i) {
      // The page of a tab is the grid itself, not a panel around it. The cast gives null for any
      // other widget, and the check below stops the test before the pointer is used.
      auto *grid = qobject_cast<widgets::DataGrid *>(w->PageControl1->widget(i));
      QVERIFY(grid);
      // These grids are edited in place, unlike the list grid checked in browseButtons.
      QVERIFY(grid->editTriggers() != QAbstractItemView::NoEditTriggers);
      // Joins tab, grid and data source into one string, for example "类别=DBGrid1/DS_lb", so a grid
      // tied to the wrong source fails the comparison.
      pages << w->PageControl1->tabText(i) + u'=' + grid->objectName() + u'/' +
                   grid->source()->objectName();
    }
    QTEST(pages, "pages");
    QCOMPARE(textsOf(w, namesOf(buttons)), buttons);
  }

  void browseButtons() {
    ListEnv env;
    QVERIFY(env.start());
    // SpeedButton7 stands before SpeedButton6. The order does not affect the result, because each
    // button is looked up by its name.
    const QStringList captions = {u"SpeedButton1=增加"_s, u"SpeedButton2=修改"_s,
                                  u"SpeedButton3=删除"_s, u"SpeedButton4=查询"_s,
                                  u"SpeedButton5=打印"_s, u"SpeedButton7=导出"_s,
                                  u"SpeedButton6=退出"_s};
    QCOMPARE(textsOf(env.browser, namesOf(captions)), captions);
    // The list is read-only in the grid: a record is changed through the entry window, and a click
    // selects the whole row.
    QCOMPARE(env.browser->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(env.browser->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    // With this on, Tab moves from cell to cell inside the grid instead of leaving it.
    QVERIFY(env.browser->DBGrid1->tabKeyNavigation());
  }
};
// The class uses Q_OBJECT inside a source file, so its moc file is included after it.
SCHOOLMS_TEST(TestWindowTexts)
#include "windowtexts.moc"
