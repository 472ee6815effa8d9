/*
 * Declares the student table once for the list machinery: entry fields, query criteria, report and
 * import all hang on the single ListTable that studentList() builds on its first call and hands
 * out by reference. Callers share that object, so what one of them changes on it, as the
 * registration does with its open and setUpGrid hooks, holds for the others too. archiveWidths()
 * serves both this declaration and the archive window's grid, and studentImport() starts from the
 * same declaration.
 */
#include "students/lists.h"

#include "app/context.h"
#include "app/schoolmsDM.h"
#include "app/studentrecords.h"
#include "browse/registerlist.h"
#include "platform/report/recordsheet.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;
using browse::ListTable;
using browse::Match;
using widgets::KeyFamily;

namespace students {

namespace {
// A query, not a list of choices: it goes to list(), whereas the fixed lists below go to fixed(),
// because the classes are rows of a table of their own.
const QString kClasses = u"select [班级名称] from [班级]"_s;
const QStringList kSexes = {u"男"_s, u"女"_s};
const QStringList kStates = {u"在校"_s, u"离校"_s};
const QStringList kHealth = {u"健康"_s, u"一般"_s, u"较差"_s};
const QStringList kPolitics = {u"群众"_s, u"少先队员"_s, u"团员"_s, u"共产党员"_s, u"其它党派"_s};

// The entry defaults come from here, so the order of the lists above decides them: 男, 在校, 健康 and
// 群众 as they stand. The list must not be empty.
QString first(const QStringList &items) { return items.first(); }

// One student a page: every column but the photo, in table order.
report::RecordSheet studentSheet() {
  report::RecordSheet s;
  s.name = u"学生档案"_s;
  s.title = u"学生档案"_s;
  // The lines follow the schema, so a column added to the table prints without a change here. The
  // photo is left out by its name, which must match the schema's.
  for (const schema::Column &c : browse::tableNamed(u"学生档案"_s).columns)
    if (c.name != u"照片"_s)
      s.lines.push_back({c.name, c.name, 27.0});
  return s;
}
} // namespace

const QList<int> &archiveWidths() {
  // The number of widths matters as much as their values: the archive window takes size(), 19
  // here, as the index of the photo column it hides. A table column added before the photo needs
  // its width here too.
  static const QList<int> w = {80, 80, 60, 100, 80, 80, 80, 60, 80, 120,
                               80, 80, 80, 120, 80, 80, 80, 60, 150};
  return w;
}

ListTable &studentList() {
  // The lambda runs on the first call only; later calls return the same object with whatever was
  // set on it since.
  static ListTable t = [] {
    ListTable d(app::Function::xsda);
    d.keyColumn = u"学籍号"_s;
    d.keyParam = u"xjh"_s;
    d.refusedNewKeys = app::numbersTakenByGrades;
    d.widths = archiveWidths();

    // The basic-information window, in tab order, two fields a row.
    d.entryCaption = u"学生档案基本信息"_s;
    d.entrySize = {640, 500};
    // Handed over as a function and not as a text: the declaration is built once a run, so a date
    // worked out here would be yesterday's after midnight.
    const auto today = [] { return QDate::currentDate().toString(u"yyyy-MM-dd"_s); };
    d.field(u"学籍号"_s, u"Edit1"_s, u"学 籍 号："_s, u"xjh"_s)
        .at(0, 0)
        .require(u"学籍号不能为空！"_s);
    d.field(u"入学时间"_s, u"DateEdit1"_s, u"入学时间："_s, u"rxsj"_s).at(0, 1).defaultTo(today);
    d.field(u"姓名"_s, u"Edit2"_s, u"姓    名："_s, u"xm"_s)
        .at(1, 0)
        .require(u"学生姓名不能为空！"_s);
    d.field(u"性别"_s, u"ComboBox1"_s, u"性    别："_s, u"xb"_s)
        .at(1, 1)
        .fixed(kSexes)
        .defaultTo([] { return first(kSexes); });
    d.field(u"出生日期"_s, u"DateEdit2"_s, u"出生日期："_s, u"csrq"_s).at(2, 0);
    d.field(u"年龄"_s, u"Edit3"_s, u"年    龄："_s, u"nl"_s).at(2, 1);
    d.field(u"民族"_s, u"Edit10"_s, u"民    族："_s, u"mz"_s).at(3, 0).defaultTo([] {
      return u"汉族"_s;
    });
    d.field(u"当前状态"_s, u"ComboBox2"_s, u"当前状态："_s, u"dqzt"_s)
        .at(3, 1)
        .fixed(kStates)
        .defaultTo([] { return first(kStates); });
    d.field(u"籍贯"_s, u"Edit4"_s, u"籍    贯："_s, u"jg"_s).at(4, 0);
    d.field(u"身体状况"_s, u"ComboBox4"_s, u"身体状况："_s, u"stzk"_s)
        .at(4, 1)
        .fixed(kHealth)
        .defaultTo([] { return first(kHealth); });
    d.field(u"政治面貌"_s, u"ComboBox5"_s, u"政治面貌："_s, u"zzmm"_s)
        .at(5, 0)
        .fixed(kPolitics)
        .defaultTo([] { return first(kPolitics); });
    d.field(u"家庭地址"_s, u"Edit6"_s, u"家庭地址："_s, u"jtdz"_s).at(5, 1);
    d.field(u"家长姓名"_s, u"Edit5"_s, u"家长姓名："_s, u"jzxm"_s).at(6, 0);
    d.field(u"联系电话"_s, u"Edit7"_s, u"联系电话："_s, u"lxdh"_s).at(6, 1);
    d.field(u"宿舍号"_s, u"Edit8"_s, u"宿 舍 号："_s, u"ssh"_s).at(7, 0);
    d.field(u"宿舍电话"_s, u"Edit9"_s, u"宿舍电话："_s, u"ssdh"_s).at(7, 1);
    d.field(u"所在班级"_s, u"ComboBox6"_s, u"所在班级："_s, u"szbj"_s).at(8, 0).list(kClasses);
    // A function for the same reason as the enrolment date: the year is read when the default is
    // asked for.
    d.field(u"年段"_s, u"RxSpinEdit1"_s, u"年    段："_s, u"nd"_s).at(8, 1).defaultTo([] {
      return QString::number(QDate::currentDate().year());
    });
    d.field(u"备注"_s, u"Edit11"_s, u"备    注："_s, u"bz"_s).at(9, 0, 2);
    // The photo's path travels in a hidden edit; the window shows the picture.
    d.field(u"照片"_s, u"Edit12"_s, u"照片："_s, u"zp"_s).at(10, 0, 2);
    d.successMessage = u"学生档案录入成功！"_s;
    // The enrolment date, age, nationality, lists and cohort year stay for the
    // next student of the same class.
    d.emptiedAfterAdd = {u"Edit1"_s,  u"Edit2"_s,     u"Edit4"_s, u"Edit5"_s,
                         u"Edit6"_s,  u"Edit7"_s,     u"Edit8"_s, u"Edit9"_s,
                         u"Edit11"_s, u"DateEdit2"_s, u"Edit12"_s};

    // The query window: eighteen criteria in two columns, the pair below.
    d.queryCaption = u"学生档案查询"_s;
    d.querySize = {700, 460};
    // The counter below gives the criteria CheckBox1 to CheckBox18, so the pair takes the next two
    // numbers; a further criterion would collide with CheckBox19.
    d.full(u"CheckBox19"_s, u"CheckBox20"_s);
    int n = 0;
    // The order of the calls decides both the check box name and the place: the first gets
    // CheckBox1 at row 0, column 0, the second row 0, column 1, the eighteenth CheckBox18 at row
    // 8, column 1. A call put in between renumbers and moves those after it.
    const auto c = [&d, &n](const QString &caption, const QString &column, Match m,
                            const QString &control, const QString &to = {}) -> browse::Criterion & {
      ++n;
      return d.criterion(u"CheckBox%1"_s.arg(n), caption, column, m, control, to)
          .at((n - 1) / 2, (n - 1) % 2);
    };
    c(u"学 籍 号"_s, u"学籍号"_s, Match::Fuzzy, u"Edit1"_s);
    c(u"入学时间"_s, u"入学时间"_s, Match::DateRange, u"DateEdit1"_s, u"DateEdit2"_s);
    c(u"姓名"_s, u"姓名"_s, Match::Fuzzy, u"Edit4"_s);
    c(u"性别"_s, u"性别"_s, Match::Exact, u"ComboBox1"_s).fixed(kSexes);
    c(u"当前状态"_s, u"当前状态"_s, Match::Exact, u"ComboBox2"_s).fixed(kStates);
    c(u"出生日期"_s, u"出生日期"_s, Match::DateRange, u"DateEdit3"_s, u"DateEdit4"_s);
    c(u"民族"_s, u"民族"_s, Match::Exact, u"Edit2"_s);
    c(u"年龄"_s, u"年龄"_s, Match::Compare, u"Edit7"_s).keys(KeyFamily::WholeNumber);
    c(u"籍贯"_s, u"籍贯"_s, Match::Fuzzy, u"Edit8"_s);
    c(u"身体状况"_s, u"身体状况"_s, Match::Exact, u"ComboBox4"_s).fixed({u"健康"_s, u"一般"_s});
    c(u"政治面貌"_s, u"政治面貌"_s, Match::Exact, u"ComboBox5"_s).fixed(kPolitics);
    c(u"家庭地址"_s, u"家庭地址"_s, Match::Fuzzy, u"Edit9"_s);
    c(u"家长姓名"_s, u"家长姓名"_s, Match::Fuzzy, u"Edit10"_s);
    c(u"联系电话"_s, u"联系电话"_s, Match::Fuzzy, u"Edit11"_s);
    c(u"宿 舍 号"_s, u"宿舍号"_s, Match::Fuzzy, u"Edit12"_s);
    c(u"宿舍电话"_s, u"宿舍电话"_s, Match::Fuzzy, u"Edit13"_s);
    c(u"所在班级"_s, u"所在班级"_s, Match::Exact, u"ComboBox6"_s).list(kClasses);
    c(u"年段"_s, u"年段"_s, Match::Exact, u"Edit14"_s);

    // "打印": one student a page.
    d.reportCaption = u"学生档案"_s;
    // The sheet is made anew at each call, with the orientation asked for at that moment.
    d.makeReport = [](QPageLayout::Orientation o) { return studentSheet().make(o); };
    return d;
  }();
  return t;
}

// Needs no window opened beforehand, as studentList() builds the declaration on demand. The column
// is excluded by its table name, not by its edit's.
std::unique_ptr<browse::ImportTarget> studentImport() {
  return browse::listImport(studentList(), {u"照片"_s});
}

} // namespace students
