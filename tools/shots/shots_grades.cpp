// Shots of the grade windows filled from the demo school: a grade set loaded
// for entry, the grade query with a student picked, a statistics run with its
// score-band chart, the marks window, the failing list, the class choice and
// both rankings, the slips with a student picked, and the reports of each,
// the slips of a whole class among them.
#include "listshots.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "browse/reportform.h"
#include "grades/bjcjtjreport.h"
#include "grades/bjgmd.h"
#include "grades/bjgmdreport.h"
#include "grades/cjlr.h"
#include "grades/cjtjd.h"
#include "grades/cjtzdreport.h"
#include "grades/dkmc.h"
#include "grades/fzsz.h"
#include "grades/xscjcx.h"
#include "grades/xscjtj.h"
#include "grades/xzbj.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/widgets/combobox.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/stringgrid.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Last year's final exam of the first class in its first examined subject:
// scores, absences and make-up scores.
struct DemoSet {
  QString className, subject, period = u"2024-2025学年第二学期"_s, examType = u"期末考试"_s;
  DemoSet() {
    className = app::dm().listValues(u"select [班级名称] from [班级]"_s).value(0);
    subject = app::dm()
                  .listValues(u"select [科目] from [学生成绩] where [班级名称]='"_s + className +
                              u"' limit 1"_s)
                  .value(0);
  }
};

void pick(widgets::ComboBox *box, const QString &text) {
  box->setCurrentIndex(box->findText(text));
}

// The first classes chosen in the class choice window, as clicks move them.
void chooseClasses(int count, bool grabIt, shots::Session &session) {
  auto *choice = app::window<TxzbjForm>();
  choice->startChoice();
  for (int i = 0; i < count && choice->DBGrid1->model()->rowCount() > 0; ++i)
    choice->DBGrid1CellClick(choice->DBGrid1->model()->index(0, 0));
  if (grabIt)
    shots::grab(session, choice, u"grade_class_choice"_s);
}

} // namespace

SCHOOLMS_SHOT(grades_entry, 80) {
  const DemoSet set;
  auto *w = app::window<TcjlrForm>();
  w->prepare();
  shots::grab(session, w, u"grade_entry_empty"_s);
  pick(w->ComboBox1, set.className);
  pick(w->ComboBox2, set.subject);
  pick(w->ComboBox3, set.period);
  pick(w->ComboBox4, set.examType);
  w->BitBtn1Click();
  w->resize(760, 640);
  shots::grab(session, w, u"grade_entry"_s);
  app::dm().ADODS_tmpxscj->close();
}

SCHOOLMS_SHOT(grades_query, 81) {
  const DemoSet set;
  auto *w = app::window<TxscjcxForm>();
  w->prepare();
  pick(w->ComboBox1, set.className);
  w->BitBtn1Click();
  w->StringGrid1MouseDown(0, 0);
  w->resize(900, 600);
  shots::grab(session, w, u"grade_query"_s);
  app::dm().ADOQ_xscjxx->close();
}

SCHOOLMS_SHOT(grades_statistics, 82) {
  const DemoSet set;
  auto *w = app::window<TxscjtjForm>();
  w->prepare();
  pick(w->ComboBox1, set.className);
  pick(w->ComboBox2, set.period);
  pick(w->ComboBox3, set.examType);
  w->BitBtn1Click();
  pick(w->ComboBox4, set.subject);
  shots::grab(session, w, u"grade_statistics"_s);

  shots::writeReport(session, w->prepareReport(), u"report_bjcjtj"_s);

  auto *marks = app::window<TfzszForm>();
  marks->openMarks();
  shots::grab(session, marks, u"grade_marks"_s);
  marks->reject();
  app::dm().ADODS_cjtj->close();
}

SCHOOLMS_SHOT(grades_failing, 83) {
  const DemoSet set;
  auto *w = app::window<TbjgmdForm>();
  w->prepare();
  pick(w->ComboBox1, set.className);
  pick(w->ComboBox2, set.period);
  pick(w->ComboBox3, set.examType);
  w->BitBtn1Click();
  shots::grab(session, w, u"grade_failing"_s);
  shots::writeReport(session, w->prepareReport(), u"report_bjgmd"_s);
  app::dm().ADODS_bjgmd->close();
}

SCHOOLMS_SHOT(grades_rankings, 84) {
  const DemoSet set;
  auto *w = app::window<TdkmcForm>();
  for (const auto mode : {TdkmcForm::Mode::Subject, TdkmcForm::Mode::Total}) {
    const bool subject = mode == TdkmcForm::Mode::Subject;
    w->prepare(mode);
    pick(w->ComboBox1, set.period);
    pick(w->ComboBox2, set.examType);
    pick(w->ComboBox3, set.subject);
    chooseClasses(6, subject, session);
    w->BitBtn1Click();
    shots::grab(session, w, subject ? u"grade_ranking_subject"_s : u"grade_ranking_total"_s);
    shots::writeReport(session, w->prepareReport(), subject ? u"report_dkmc"_s : u"report_zfmc"_s);
  }
  app::dm().ADODS_dkmc->close();
  app::dm().ADODS_zfmc->close();
}

SCHOOLMS_SHOT(grades_slips, 85) {
  const DemoSet set;
  auto *w = app::window<TcjtzdForm>();
  w->prepare();
  pick(w->ComboBox1, set.className);
  pick(w->ComboBox2, set.period);
  pick(w->ComboBox3, set.examType);
  w->BitBtn1Click();
  w->StringGrid1MouseDown(0, 0);
  shots::grab(session, w, u"grade_slips"_s);
  shots::writeReport(session, w->prepareReport(), u"report_cjtzd"_s);
  shots::writePages(session,
                    app::window<TcjtzdreportForm>()->prepareClass(w->listedClass(), set.period,
                                                                  set.examType, w->listed(),
                                                                  QPageLayout::Portrait),
                    u"report_cjtzd_class"_s);
  app::dm().ADOQ_cjtzd->close();
}
