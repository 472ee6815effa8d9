// Shots of the grade windows filled from the demo school: a grade set loaded
// for entry, the grade query with a student picked, a statistics run with its
// score-band chart, the marks window, and the statistics report.
#include "listshots.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "grades/bjcjtjreport.h"
#include "grades/cjlr.h"
#include "grades/fzsz.h"
#include "grades/xscjcx.h"
#include "grades/xscjtj.h"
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
