/*
 * Fills an open database file with an invented school whose tables agree with one another.
 * writeDemo enlarges the page cache, opens a transaction and runs a DemoWriter, which plans
 * classes and staff in memory and then writes the tables from those plans. The steps share the
 * member vectors and one seeded random generator. Their order therefore matters twice: later steps
 * read what earlier ones recorded, and an added or moved random draw shifts the data generated
 * after it.
 */
#include "mkdb/demo.h"

#include "app/password.h"
#include "mkdb/demopools.h"
#include "mkdb/demoschool.h"
#include "mkdb/insert.h"
#include "platform/db/connection.h"
#include "platform/db/sqliteengine.h"
#include "platform/db/transaction.h"

#include <QList>
#include <algorithm>
#include <sqlcipher/sqlite3.h>
#include <string_view>

namespace mkdb {

using namespace demo;

namespace {

// The demo school's "today": the end of the first term of 2025-2026.
const QDate kToday(2025, 12, 15);
// Earliest day for the attendance rows of staff and students; kToday is the latest.
const QDate kTermStart(2025, 9, 1);
constexpr int kStartYear = 2025; // the school year that begins in September 2025

// Planned by planClasses and completed later: writeStudents counts atSchool and writeTeaching sets
// head. The students of a class are the unbroken range of m_students that starts at firstStudent
// and has students entries.
struct ClassInfo {
  QByteArray no, name;
  int level = 0;
  int cohort = 0; // the year the class started its stage
  int head = -1;  // staff index of the head teacher
  int firstStudent = 0, students = 0, atSchool = 0;
};

// Other structures refer to a member of staff by position in m_staff, so entries are appended and
// not reordered. firstClass stays -1 until writeTeaching gives the person a class.
struct StaffInfo {
  QByteArray no, name;
  bool male = true;
  int department = 0;
  int role = 0;    // index into kRoles
  int course = -1; // the course taught, -1 for staff who do not teach
  int firstClass = -1;
};
// The order is fixed, because planStaff stores bare positions: 0 teacher, 1 coach, 2 nurse, 3
// administration, 4 other staff.
const char *const kRoles[] = {"教师", "教练", "护理员", "行政人员", "其它人员"};

// ability is drawn once for each student and enters every one of the student's scores, so a strong
// student is strong across courses and terms.
struct StudentInfo {
  int name;  // index into the name pool of the student's sex
  int klass; // index into the classes
  bool male, atSchool;
  float ability;
};

struct Dorm {
  QByteArray no, phone;
  int occupants = 0;
};

// Guarantees at least one entry when a lookup table is empty; later code takes the first, the last
// or a random entry without checking.
std::vector<QByteArray> orDefault(std::vector<QByteArray> v,
                                  std::initializer_list<const char *> d) {
  if (v.empty())
    for (const char *s : d)
      v.emplace_back(s);
  return v;
}

// Counts completed years: someone born on 16 December 2010 is 15 - 1 = 14 on 15 December 2025, and
// 15 a day later.
int ageOn(const QDate &birth, const QDate &day) {
  int age = day.year() - birth.year();
  if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
    --age;
  return age;
}

// Steps back from a weekend: Saturday becomes Thursday and Sunday becomes Friday. The result can
// therefore lie up to two days before from.
QDate schoolDay(Rng &rng, const QDate &from, const QDate &to) {
  QDate d = rng.dateBetween(from, to);
  while (d.dayOfWeek() > 5)
    d = d.addDays(-2);
  return d;
}

// Rounds to the nearest multiple of step, which must not be zero: 171.3 with step 0.5 gives 343 *
// 0.5 = 171.5.
double roundTo(double v, double step) { return std::round(v / step) * step; }

// Holds the state of one run. The vectors are only appended to, so an object serves for a single
// call of run(). It borrows the handle and the options, and both must outlive it.
class DemoWriter {
public:
  // The lookup values are read back from the database, so the generated rows use terms, exam types
  // and categories that its own tables list.
  DemoWriter(sqlite3 *h, const DemoOptions &o)
      : m_h(h), m_o(o), m_rng(quint64(o.seed)), m_names(m_rng) {
    m_attendanceTypes = orDefault(columnValues(h, "select [考勤类型] from [考勤类型]"), {"事假"});
    m_examTypes = orDefault(columnValues(h, "select [考试类型] from [考试类型]"), {"期中考试"});
    m_periods =
        orDefault(columnValues(h, "select [时间段] from [时间段]"), {"2025-2026学年第一学期"});
    m_categories = orDefault(columnValues(h, "select [类别] from [班级类别]"), {"初中", "高中"});
    m_groups = orDefault(columnValues(h, "select [系组] from [班级系组]"), {"综合"});
  }

  // The order carries dependencies. Staff numbers follow from the planned classes; the class rows
  // need the pupils counted by writeStudents and the head teachers chosen by writeTeaching;
  // dormitories, grades and student events need the students.
  void run() {
    planClasses();
    planStaff();
    writeStudents();
    writeTeaching();
    writeClasses();
    writeDepartmentsAndStaff();
    writeDormitories();
    writeCourses();
    writeGrades();
    writeStaffEvents();
    writeStudentEvents();
    writeRegistrationsAndExpenses();
    writeOperator();
  }

private:
  const QByteArray &studentName(const StudentInfo &s) const {
    return s.male ? m_names.male[size_t(s.name)] : m_names.female[size_t(s.name)];
  }
  const QByteArray &studentNo(int index) const { return m_studentNos[size_t(index)]; }
  const QByteArray &className(int k) const { return m_classes[size_t(k)].name; }
  // Returns the student and, through index, the position that studentNo() needs. The student list
  // must not be empty.
  const StudentInfo &anyStudent(int &index) {
    index = m_rng.below(int(m_students.size()));
    return m_students[size_t(index)];
  }
  int anyStaff() { return m_rng.below(int(m_staff.size())); }
  // Senior classes take the second category, or the first when the table lists only one.
  const QByteArray &category(bool senior) const {
    return m_categories[senior && m_categories.size() > 1 ? 1 : 0];
  }

  void planClasses() {
    // Classes of at most 45, rounded up, then the same number at each of six levels: 1000 students
    // want 23 classes, which makes 4 a level and 24 in all. Even an empty school gets six.
    const int wanted = std::max(6, (m_o.students + 44) / 45);
    const int perLevel = (wanted + 5) / 6;
    // A third digit from 100 classes a level onwards keeps all class numbers equally long.
    const int width = perLevel >= 100 ? 3 : 2;
    for (int l = 0; l < 6; ++l) {
      for (int k = 1; k <= perLevel; ++k) {
        ClassInfo c;
        c.level = l;
        // A stage lasts three years, so l % 3 is the number of years already spent in it: level 4
        // started in 2025 - 1 = 2024.
        c.cohort = kStartYear - l % 3;
        c.no = fmt("%02d%0*d", l + 1, width, k);
        c.name = fmt("%s(%d)班", kLevels[size_t(l)].name, k);
        m_classes.push_back(c);
      }
    }
    const int n = int(m_classes.size());
    // Spreads the students evenly, so class sizes differ by at most one: 1000 students over 24
    // classes give 41 or 42 each. Only the counts are set here.
    for (int s = 0; s < m_o.students; ++s)
      ++m_classes[size_t(qint64(s) * n / std::max(1, m_o.students))].students;
    // A running sum turns the counts into start positions. writeStudents must walk the classes in
    // this same order for them to hold.
    int first = 0;
    for (ClassInfo &c : m_classes) {
      c.firstStudent = first;
      first += c.students;
    }
  }

  // Teachers per course so that each teaches about three classes, plus the
  // offices, the nurses and the service staff.
  void planStaff() {
    // Counts, for each course, the classes that take it.
    std::vector<int> demand(kCourses.size(), 0);
    for (const ClassInfo &c : m_classes)
      for (int course : kLevels[size_t(c.level)].taught)
        ++demand[size_t(course)];
    m_teachers.assign(kCourses.size(), {});
    // Appends one person and derives the staff number from the list size before the append, so the
    // first is T00001.
    auto add = [&](int department, int role, int course) {
      StaffInfo s;
      s.male = m_rng.chance(course == Ty ? 0.7 : 0.4);
      s.name = m_names.pick(m_rng, s.male);
      s.no = fmt("T%05d", int(m_staff.size()) + 1);
      s.department = department;
      s.role = role;
      s.course = course;
      m_staff.push_back(s);
    };
    for (size_t course = 0; course < kCourses.size(); ++course) {
      // One teacher for three classes, rounded up: 7 classes need 3. A course that no class takes
      // still gets one, so its pool is not empty.
      const int count = std::max(1, (demand[course] + 2) / 3);
      for (int k = 0; k < count; ++k) {
        // Must come before add(): the current size is the position the new person is about to
        // take.
        m_teachers[course].push_back(int(m_staff.size()));
        // In course Ty every third teacher (k = 2, 5, 8) gets role 1 in place of 0.
        add(departmentOf(int(course)), course == Ty && k % 3 == 2 ? 1 : 0, int(course));
      }
    }
    // At this point m_staff holds teachers only, so there is one other employee for six teachers,
    // and at least eight: 60 teachers give 10.
    const int others = std::max(8, int(m_staff.size()) / 6);
    for (int k = 0; k < others; ++k) {
      // Deals the posts out in a cycle of seven departments: k = 5 goes to 12, k = 6 to 13, and k
      // = 7 starts again at 0. The role then follows from the department.
      const int department = std::vector<int>{0, 1, 2, 3, 4, 12, 13}[size_t(k % 7)];
      const int role = department == 12 ? 2 : department == 13 ? 4 : 3;
      add(department, role, -1);
    }
  }

  // Appends the students class by class, which makes the ranges set by planClasses true, and
  // counts rooms and pupils still at school along the way.
  void writeStudents() {
    static const char *const health[] = {"健康", "一般", "较差"};
    DeferredIndexes indexes(m_h, "学生档案");
    Insert ins(m_h, QStringLiteral(u"学生档案"));
    m_students.reserve(size_t(m_o.students));
    int maleRooms = 0, femaleRooms = 0, males = 0, females = 0;
    for (size_t k = 0; k < m_classes.size(); ++k) {
      ClassInfo &c = m_classes[k];
      const Level &level = kLevels[size_t(c.level)];
      for (int s = 0; s < c.students; ++s) {
        StudentInfo st;
        st.male = m_rng.chance(0.51);
        // The index is drawn from the size of the male pool for both sexes, so the female pool
        // must hold at least as many names.
        st.name = m_rng.below(int(m_names.male.size()));
        st.klass = int(k);
        st.atSchool = m_rng.chance(0.97);
        st.ability = float(m_rng.normal());
        m_students.push_back(st);
        // The running number is the list size after the append, so it starts at 1 and is unique
        // across cohorts: the first student of cohort 2025 is 20250000001.
        m_studentNos.push_back(fmt("%d%07d", c.cohort, int(m_students.size())));
        c.atSchool += st.atSchool ? 1 : 0;

        // The birth range makes everyone exactly this old on 1 September 2025. Level 0 means 12,
        // so births run from 1 September 2012 to 31 August 2013.
        const int ageAtStart = 12 + c.level;
        const QDate birth = m_rng.dateBetween(QDate(kStartYear - ageAtStart - 1, 9, 1),
                                              QDate(kStartYear - ageAtStart, 8, 31));
        const Place &place = m_rng.pick(places());
        // Each chance applies to those left over by the one before. For juniors 65 percent take
        // the first value, 0.6 of the remaining 35 (21 percent) the second, and 14 percent the
        // last.
        const char *politics = level.senior         ? (m_rng.chance(0.75) ? "团员" : "群众")
                               : m_rng.chance(0.65) ? "少先队员"
                               : m_rng.chance(0.6)  ? "团员"
                                                    : "群众";
        // Boarders fill rooms of eight, boys and girls in separate buildings.
        const int room = st.male ? (males++ / 8) : (females++ / 8);
        if (st.male)
          maleRooms = room + 1;
        else
          femaleRooms = room + 1;
        const QByteArray dorm = dormNo(st.male, room);
        ins.text(studentNo(int(m_students.size()) - 1))
            .date(QDate(c.cohort, 9, 1))
            .text(studentName(st))
            .text(st.male ? "男" : "女")
            .text(st.atSchool ? "在校" : "离校")
            .date(birth)
            .integer(ageOn(birth, kToday))
            .text(ethnicGroup(m_rng))
            .text(place.name)
            .text(health[m_rng.weighted({85, 12, 3})])
            .text(politics)
            .text(familyName(studentName(st)))
            .text(address(m_rng))
            .text(mobile(m_rng))
            .text(dorm)
            .text(dormPhone(st.male, room))
            .text(c.name)
            .integer(c.cohort)
            .text(m_rng.pick({"无", "班干部", "三好学生", "学习委员", "体育委员", "文艺委员",
                              "体育特长生", "走读申请中", "优秀团员", "无"}))
            .text("")
            .row();
      }
    }
    indexes.rebuild();
    // Rooms were filled in order, so only the last one of each sex can have free beds: 17 boys
    // take 3 rooms with 8, 8 and 17 - 16 = 1.
    for (int r = 0; r < maleRooms; ++r)
      m_dorms.push_back({dormNo(true, r), dormPhone(true, r), std::min(8, males - r * 8)});
    for (int r = 0; r < femaleRooms; ++r)
      m_dorms.push_back({dormNo(false, r), dormPhone(false, r), std::min(8, females - r * 8)});
  }
  QByteArray staffRoom() {
    // Drawn in a statement of its own because C++ does not fix the order in which the arguments of
    // a call are evaluated; two draws inside one call could swap.
    const int building = m_rng.between(1, 3);
    return fmt("教工宿舍%d-%d", building, m_rng.between(101, 520));
  }
  // A parent: the student's surname with an adult's given name.
  QByteArray familyName(const QByteArray &child) {
    const QByteArray &parent = m_names.pick(m_rng, m_rng.chance(0.6));
    // Lengths are in UTF-8 bytes, three for each of these characters: 3 for a surname of one
    // character, 6 for the two-character one. The parent's own surname is measured separately, so
    // the cut does not split a character.
    const int childSurname = child.startsWith("欧阳") ? 6 : 3;
    const int parentSurname = parent.startsWith("欧阳") ? 6 : 3;
    return child.left(childSurname) + parent.mid(parentSurname);
  }
  // Twenty rooms a floor and six floors a building: room 145 is in building 145 / 120 + 1 = 2, on
  // floor 25 / 20 + 1 = 2, as number 5 + 1 = 6, written 2-206 after the sex.
  static QByteArray dormNo(bool male, int room) {
    return fmt("%s%d-%d%02d", male ? "男" : "女", room / 120 + 1, room % 120 / 20 + 1,
               room % 20 + 1);
  }
  // The digit 1 or 2 keeps boys' and girls' rooms apart, and the room index fills the last five
  // digits, so numbers repeat only from 100000 rooms of one sex.
  static QByteArray dormPhone(bool male, int room) {
    return fmt("0571-88%d%05d", male ? 1 : 2, room % 100000);
  }

  // Every class gets a teacher for each course it is taught; the Chinese or
  // the mathematics teacher is its head teacher.
  void writeTeaching() {
    Insert ins(m_h, QStringLiteral(u"任课"));
    // For each course, the number of classes that already have a teacher.
    std::vector<int> next(kCourses.size(), 0);
    for (size_t k = 0; k < m_classes.size(); ++k) {
      ClassInfo &c = m_classes[k];
      for (int course : kLevels[size_t(c.level)].taught) {
        const std::vector<int> &pool = m_teachers[size_t(course)];
        // Moves to the next teacher after three classes: classes 0 to 2 get the first, 3 to 5 the
        // second. The remainder keeps the index inside the pool.
        const int t = pool[size_t(next[size_t(course)]++ / 3) % pool.size()];
        StaffInfo &s = m_staff[size_t(t)];
        // Only the first class assigned is kept; the staff file later shows it as the teacher's
        // class.
        if (s.firstClass < 0)
          s.firstClass = int(k);
        // Classes at even positions take the teacher of Yw as head and those at odd positions the
        // teacher of Sx. A class without that course keeps -1, and writeClasses then writes an
        // empty name.
        if ((course == Yw && k % 2 == 0) || (course == Sx && k % 2 == 1))
          c.head = t;
        ins.text(s.no)
            .text(s.name)
            .text(c.no)
            .text(c.name)
            .text(fmt("KC%02d", course + 1))
            .text(kCourses[size_t(course)].name)
            .text(m_rng.chance(0.1) ? "兼任" : "")
            .row();
      }
    }
  }

  void writeClasses() {
    Insert ins(m_h, QStringLiteral(u"班级"));
    for (size_t k = 0; k < m_classes.size(); ++k) {
      const ClassInfo &c = m_classes[k];
      const Level &level = kLevels[size_t(c.level)];
      // Levels 4 and 5 alternate between the first two groups, given at least two. The other
      // classes take the last group in the list.
      const QByteArray &group =
          level.senior && c.level > 3 && m_groups.size() >= 2 ? m_groups[k % 2] : m_groups.back();
      ins.text(c.no)
          .text(c.name)
          .text(QByteArray::number(c.cohort))
          .text(c.head >= 0 ? m_staff[size_t(c.head)].name : QByteArray())
          .text(category(level.senior))
          .integer(c.atSchool)
          .text(group)
          .text(k % 7 == 0 ? "实验班" : "")
          .row();
    }
  }

  void writeDepartmentsAndStaff() {
    // Tallied from the finished staff list, so the headcount in a department's row equals the
    // number of staff rows that name it.
    std::vector<int> headcount(kDepartments.size(), 0);
    for (const StaffInfo &s : m_staff)
      ++headcount[size_t(s.department)];
    Insert dep(m_h, QStringLiteral(u"部门"));
    for (size_t k = 0; k < kDepartments.size(); ++k)
      dep.text(kDepartments[k].no)
          .text(kDepartments[k].name)
          .integer(headcount[k])
          .text(kDepartments[k].courses.empty() ? "" : "教学部门")
          .row();

    static const char *const schools[] = {
        "浙江大学", "浙江师范大学", "杭州师范大学", "华东师范大学", "宁波大学",
        "温州大学", "湖州师范学院", "北京师范大学", "南京师范大学", "绍兴文理学院"};
    static const char *const education[] = {"小学", "初中", "高中",   "中专",
                                            "专科", "本科", "研究生", "博士生"};
    Insert ins(m_h, QStringLiteral(u"员工档案"));
    for (const StaffInfo &s : m_staff) {
      const bool teaches = s.course >= 0;
      // A position in education: 5 or 6 for teachers, 2 to 5 for the others. Later lines compare
      // this number, so the order of that array matters.
      const int edu = teaches ? (m_rng.chance(0.8) ? 5 : 6) : m_rng.between(2, 5);
      // Position 5 gives 22, position 6 gives 25, and anything lower 19.
      const int graduationAge = edu >= 5 ? 22 + (edu - 5) * 3 : 19;
      // Everyone graduated by the summer before this school year.
      const QDate birth =
          m_rng.dateBetween(QDate(1967, 1, 1), QDate(kStartYear - graduationAge - 1, 6, 30));
      const int age = ageOn(birth, kToday);
      const Place &place = m_rng.pick(places());
      const QDate graduated(birth.year() + graduationAge, 6, 30);
      // Hired in August up to three years after graduating, but no later than this school year: a
      // 2024 graduate with a draw of 3 would start in 2027 and is set to 2025.
      const QDate hired =
          std::min(QDate(kStartYear, 8, 25), QDate(graduated.year() + m_rng.between(0, 3), 8, 25));
      // The bound 10 must match the number of entries in schools.
      const char *school = edu >= 4 ? schools[m_rng.below(10)] : "杭州市第二职业学校";
      const Department &d = kDepartments[size_t(s.department)];
      // The title follows age. From 38 on, 5 percent get the top grade, and the rest split 60 to
      // 40, which makes 57 and 38 percent of the whole group.
      const char *title = age < 28             ? "初级"
                          : age < 38           ? (m_rng.chance(0.7) ? "中级" : "初级")
                          : m_rng.chance(0.05) ? "特级"
                                               : (m_rng.chance(0.6) ? "高级" : "中级");
      const char *course = teaches ? kCourses[size_t(s.course)].name : "无";
      // The second and third courses lie 6 and 10 places further on in kCourses; the remainder
      // wraps past the end of the list.
      const char *second =
          teaches ? kCourses[size_t((s.course + 6) % int(kCourses.size()))].name : "无";
      const char *third =
          teaches ? kCourses[size_t((s.course + 10) % int(kCourses.size()))].name : "无";
      // The career text near the end of the chain starts the studies four years before graduation
      // from education position 5 up and three years before it below that.
      ins.text(s.no)
          .text(s.name)
          .text(s.male ? "男" : "女")
          .text(d.no)
          .text(d.name)
          .text(kRoles[s.role])
          .date(birth)
          .integer(age)
          .text(ethnicGroup(m_rng))
          .text(address(m_rng))
          .text(mobile(m_rng))
          .text(place.name)
          .text(place.name)
          .text(m_rng.weighted({45, 35, 10, 10}) == 0 ? "群众"
                : age < 28                            ? "团员"
                : m_rng.chance(0.85)                  ? "共产党员"
                                                      : "其它党派")
          .text(age >= 28 || m_rng.chance(0.3) ? "已婚" : "未婚")
          .text(title)
          .text(education[edu])
          .text(school)
          .date(graduated)
          .text("身份证")
          .text(identityNumber(m_rng, place, birth, s.male))
          .date(hired)
          .text(teaches ? fmt("%s教师", course)
                        : QByteArray(s.role == 3 ? m_rng.pick({"主任", "副主任", "干事", "科员"})
                                     : s.role == 2 ? "校医"
                                                   : "后勤员"))
          .text(teaches ? m_rng.pick({"班主任", "教研组长", "备课组长", "工会委员", "无", "无"})
                        : "无")
          .text(teaches && s.firstClass >= 0 ? className(s.firstClass) : QByteArray("无"))
          .text(course)
          .text(second)
          .text(third)
          .text(fmt("0571-8801%04d", m_rng.below(10000)))
          .text(mobile(m_rng))
          .text(fmt("%d-%d %s 学习\n%d-%d 禾鸣实验学校 %s", graduated.year() - (edu >= 5 ? 4 : 3),
                    graduated.year(), school, hired.year(), kToday.year(), kRoles[s.role]))
          .text(m_rng.pick({"无", "优秀教师", "市级骨干教师", "区级教坛新秀", "工作认真负责", "无",
                            "年度考核优秀"}))
          .row();
    }
  }

  void writeDormitories() {
    // Relies on m_dorms from writeStudents; the remark on free beds goes to rooms with fewer than
    // eight occupants.
    Insert ins(m_h, QStringLiteral(u"宿舍"));
    for (const Dorm &d : m_dorms)
      ins.text(d.no)
          .text(d.phone)
          .integer(d.occupants)
          .text(d.occupants < 8 ? "有空床位" : "")
          .row();
  }

  void writeCourses() {
    Insert courses(m_h, QStringLiteral(u"课程"));
    Insert marks(m_h, QStringLiteral(u"及格分优秀分设置"));
    for (size_t k = 0; k < kCourses.size(); ++k) {
      const Course &c = kCourses[k];
      // string_view compares the text; == on two C strings would compare their addresses.
      const bool senior = std::string_view(c.stage) == "高中";
      // The code KC plus position + 1 must be formed as in writeTeaching, or the teaching rows
      // would point to other courses.
      courses.text(fmt("KC%02d", int(k) + 1))
          .text(c.name)
          .text(category(senior))
          .text(c.remark)
          .row();
      marks.text(c.name).number(c.pass).number(c.excellent).row();
    }
  }

  // Last term's mid-term and final exams and this term's mid-term (its final
  // is still to come), in every examined course of every class.
  void writeGrades() {
    // One exam in one term; final decides whether a failed score can be followed by a make-up
    // mark.
    struct GradeSet {
      QByteArray period, type;
      bool final;
    };
    const QByteArray &midTerm = m_examTypes[0];
    // The second exam type counts as the final; with a single type, both names refer to it.
    const QByteArray &finalExam = m_examTypes[std::min<size_t>(1, m_examTypes.size() - 1)];
    std::vector<GradeSet> sets;
    if (m_o.gradeYears > 0) {
      Insert periods(m_h, QStringLiteral(u"时间段"));
      // Counting back from this term (the first of 2025-2026).
      for (int t = 2 * m_o.gradeYears - 1; t >= 0; --t) {
        // t counts terms back from the current one, even values being first terms: t = 0 is the
        // first term of 2025-2026, t = 1 the second of 2024-2025, and t = 2 the first of
        // 2024-2025.
        const int start = 2025 - (t + 1) / 2;
        const QByteArray name =
            fmt("%d-%d学年第%s学期", start, start + 1, (t % 2 == 0) ? "一" : "二");
        // Adds only terms that are not listed yet, and keeps m_periods in step with the table.
        if (std::find(m_periods.begin(), m_periods.end(), name) == m_periods.end()) {
          periods.text(name).row();
          m_periods.push_back(name);
        }
        for (size_t e = 0; e < std::min<size_t>(4, m_examTypes.size()); ++e)
          sets.push_back({name, m_examTypes[e], m_examTypes[e] == finalExam});
      }
    } else {
      // Takes the third listed term as the current one, or the last when there are fewer. With a
      // single term there is no earlier one, and only its mid-term is written.
      const size_t current = std::min<size_t>(2, m_periods.size() - 1);
      if (current > 0) {
        sets.push_back({m_periods[current - 1], midTerm, false});
        sets.push_back({m_periods[current - 1], finalExam, true});
      }
      sets.push_back({m_periods[current], midTerm, false});
    }

    // Converted once here instead of once for every grade row.
    std::vector<QByteArray> courseNames;
    for (const Course &course : kCourses)
      courseNames.emplace_back(course.name);
    DeferredIndexes indexes(m_h, "学生成绩");
    Insert ins(m_h, QStringLiteral(u"学生成绩"));
    for (const ClassInfo &c : m_classes) {
      for (const GradeSet &set : sets) {
        for (int course : kLevels[size_t(c.level)].examined) {
          // Gives -3, -1, 1 or 3 by course position, so the average before ability and chance is
          // 77, 75, 73 or 71.
          const double difficulty = (course % 4) * 2.0 - 3.0;
          for (int s = c.firstStudent; s < c.firstStudent + c.students; ++s) {
            const StudentInfo &st = m_students[size_t(s)];
            const bool absent = m_rng.chance(0.02);
            // An absent student keeps 0 in both marks, and the flag in the row tells this from a
            // real score.
            double score = 0, makeUp = 0;
            if (!absent) {
              // One step of ability is worth 11 points and luck in the single exam 7. With
              // difficulty -3, ability 1 and no luck the score is 74 + 3 + 11 = 88.
              score = std::clamp(
                  std::round(74.0 - difficulty + 11.0 * st.ability + 7.0 * m_rng.normal()), 12.0,
                  100.0);
              // Six in ten of those who failed a final resit it and gain 8 to 18 points: 50
              // becomes 58 to 68. Otherwise the make-up mark stays 0.
              if (set.final && score < 60 && m_rng.chance(0.6))
                makeUp = std::round(std::clamp(score + 8 + 10 * m_rng.unit(), 40.0, 90.0));
            }
            ins.text(studentNo(s))
                .text(studentName(st))
                .text(c.name)
                .text(courseNames[size_t(course)])
                .text(set.period)
                .text(set.type)
                .number(score)
                .number(makeUp)
                .boolean(absent)
                .row();
          }
        }
      }
    }
    indexes.rebuild();
  }

  void writeStaffEvents() {
    // The row counts below grow with this number and have a lower limit: 200 staff give 40
    // changes, 400 absences, 100 trainings and 50 awards or penalties. People are drawn with
    // repetition, so one person can have several rows. planStaff leaves at least eight, so
    // anyStaff() has someone to draw.
    const int staff = int(m_staff.size());
    static const char *const changeTypes[] = {"部门调动", "班级调动", "宿舍调动",
                                              "职务调动", "辞职",     "解聘"};
    {
      Insert ins(m_h, QStringLiteral(u"员工变动"));
      for (int k = 0, n = std::max(5, staff / 5); k < n; ++k) {
        const StaffInfo &s = m_staff[size_t(anyStaff())];
        // The position in the weights is also the position in changeTypes, so both lists must keep
        // the same order. Types 4 and 5 have date and reason columns of their own.
        const int type = m_rng.weighted({30, 20, 5, 25, 15, 5});
        const QDate day = m_rng.dateBetween(QDate(2023, 9, 1), kToday);
        QByteArray from, to;
        switch (type) {
        case 0:
          from = kDepartments[size_t(s.department)].name;
          to = kDepartments[size_t(m_rng.below(int(kDepartments.size())))].name;
          break;
        case 1:
          from = className(m_rng.below(int(m_classes.size())));
          to = className(m_rng.below(int(m_classes.size())));
          break;
        case 2:
          from = staffRoom();
          to = staffRoom();
          break;
        case 3:
          from = m_rng.pick({"教师", "干事", "备课组长"});
          to = m_rng.pick({"教研组长", "副主任", "年级组长"});
          break;
        default:
          // Someone who leaves has only an origin; to stays empty.
          from = kDepartments[size_t(s.department)].name;
        }
        ins.text(s.no)
            .text(s.name)
            .text(changeTypes[type])
            .date(day)
            .text(from)
            .text(to)
            .date(type == 4 ? day : QDate())
            .text(type == 4 ? m_rng.pick({"个人原因", "家庭原因", "考取研究生", "外地工作"}) : "")
            .date(type == 5 ? day : QDate())
            .text(type == 5 ? m_rng.pick({"合同期满不再续聘", "考核不合格"}) : "")
            .text(m_rng.chance(0.3) ? "经校务会讨论通过" : "")
            .row();
      }
    }
    {
      Insert ins(m_h, QStringLiteral(u"员工考勤"));
      for (int k = 0, n = std::max(10, staff * 2); k < n; ++k) {
        const StaffInfo &s = m_staff[size_t(anyStaff())];
        const Department &d = kDepartments[size_t(s.department)];
        // weighted() yields a position from 0, so adding one gives 1, 2 or 3 in 70, 20 and 10
        // percent of the rows.
        ins.text(s.no)
            .text(s.name)
            .text(d.no)
            .text(d.name)
            .date(schoolDay(m_rng, kTermStart, kToday))
            .text(m_rng.pick(m_attendanceTypes))
            .integer(m_rng.weighted({70, 20, 10}) + 1)
            .text(m_rng.pick({"", "已补假条", "已调课", ""}))
            .row();
      }
    }
    {
      Insert ins(m_h, QStringLiteral(u"员工培训"));
      for (int k = 0, n = std::max(5, staff / 2); k < n; ++k) {
        const StaffInfo &s = m_staff[size_t(anyStaff())];
        // The latest start, 1 November, plus at most 14 days of training and 7 until the
        // assessment ends on 22 November, still before kToday.
        const QDate from = m_rng.dateBetween(QDate(2023, 7, 1), QDate(2025, 11, 1));
        const QDate to = from.addDays(m_rng.between(1, 14));
        ins.text(s.no)
            .text(s.name)
            .date(from)
            .date(to)
            .text(m_rng.pick({"新课程标准培训", "信息技术应用能力提升", "班主任工作培训",
                              "心理健康教育培训", "普通话培训", "学科骨干教师研修"}))
            .text(m_rng.pick({"杭州师范大学", "区教师进修学校", "本校报告厅", "省教育厅培训中心"}))
            .date(to.addDays(7))
            .text(m_rng.pick({"理论考试", "教学设计", "公开课", "论文"}))
            .number(roundTo(60 + 38 * m_rng.unit(), 0.5))
            .row();
      }
    }
    {
      static const char *const types[] = {"奖励", "警告", "处分", "记过", "开除"};
      Insert ins(m_h, QStringLiteral(u"员工奖惩"));
      for (int k = 0, n = std::max(5, staff / 4); k < n; ++k) {
        const StaffInfo &s = m_staff[size_t(anyStaff())];
        // Type 0 is the award and takes its reason from the first list; the other types share the
        // list of offences.
        const int type = m_rng.weighted({80, 10, 5, 4, 1});
        ins.text(s.no)
            .text(s.name)
            .date(m_rng.dateBetween(QDate(2023, 9, 1), kToday))
            .text(types[type])
            .text(type == 0 ? m_rng.pick({"年度考核优秀", "市级优质课一等奖", "优秀班主任",
                                          "指导学生竞赛获奖"})
                            : m_rng.pick({"无故旷工", "教学事故", "违反工作纪律"}))
            .text("")
            .row();
      }
    }
  }

  void writeStudentEvents() {
    const int students = int(m_students.size());
    // Needed because the minimum row counts below would otherwise draw from an empty student list.
    if (students == 0)
      return;
    const int classes = int(m_classes.size());
    {
      Insert ins(m_h, QStringLiteral(u"学生变动"));
      for (int k = 0, n = std::max(5, students / 50); k < n; ++k) {
        int index = 0;
        const StudentInfo &st = anyStudent(index);
        const QByteArray &klass = className(st.klass);
        const QDate day = schoolDay(m_rng, QDate(2024, 9, 1), kToday);
        // What happened: a class or dormitory change, truancy, suspension,
        // return, transfer or withdrawal.
        const int what = m_rng.weighted({30, 15, 15, 12, 10, 10, 8});
        // For a class change this is written first and the student's present class second, so the
        // row ends in the class that the student file shows.
        const QByteArray other = className(m_rng.below(classes));
        ins.text(studentNo(index))
            .text(studentName(st))
            .text(klass)
            .text(what == 0   ? "班级调动"
                  : what == 1 ? "宿舍调动"
                              : "")
            .date(what <= 1 ? day : QDate())
            .text(what == 0   ? other
                  : what == 1 ? dormNo(st.male, m_rng.below(40))
                              : QByteArray())
            .text(what == 0   ? klass
                  : what == 1 ? dormNo(st.male, m_rng.below(40))
                              : QByteArray())
            .date(what == 2 ? day : QDate())
            .text(what == 2 ? m_rng.pick({"沉迷网络游戏", "与同学发生矛盾", "厌学"}) : "")
            .date(what == 3 ? day : QDate())
            .date(what == 3 ? day.addMonths(m_rng.between(1, 6)) : QDate())
            .text(what == 3 ? m_rng.pick({"因病休学", "家庭原因"}) : "")
            .date(what == 4 ? day : QDate())
            .text(what == 4 ? other : QByteArray())
            .date(what == 5 ? day : QDate())
            .text(what == 5 ? m_rng.pick({"随父母迁居", "家庭搬迁"}) : "")
            .text(what == 5 ? m_rng.pick({"宁波市第二中学", "温州实验中学", "上海市建平中学"}) : "")
            .date(what == 6 ? day : QDate())
            .text(what == 6 ? m_rng.pick({"出国留学", "个人原因", "身体原因"}) : "")
            .row();
      }
    }
    {
      // A negative option means two rows for each student; zero writes none.
      const int rows = m_o.attendance < 0 ? 2 * students : m_o.attendance;
      Insert ins(m_h, QStringLiteral(u"学生考勤"));
      for (int k = 0; k < rows; ++k) {
        int index = 0;
        const StudentInfo &st = anyStudent(index);
        ins.text(studentNo(index))
            .text(studentName(st))
            .text(className(st.klass))
            .date(schoolDay(m_rng, kTermStart, kToday))
            .text(m_rng.pick(m_attendanceTypes))
            .integer(m_rng.weighted({60, 25, 15}) + 1)
            .text(m_rng.pick({"", "", "家长已电话说明", "已交请假条", "班主任已知悉"}))
            .row();
      }
    }
    {
      Insert ins(m_h, QStringLiteral(u"学生体检"));
      for (int k = 0, n = std::max(5, students / 2); k < n; ++k) {
        int index = 0;
        const StudentInfo &st = anyStudent(index);
        const int level = m_classes[size_t(st.klass)].level;
        // Average height rises by level from a base for each sex: a boy at level 5 is 152 + 22.5 =
        // 174.5 on average, a girl 150 + 12.5 = 162.5.
        const double height = roundTo(
            (st.male ? 152 : 150) + level * (st.male ? 4.5 : 2.5) + 6 * m_rng.normal(), 0.5);
        // Tied to the height so that the two figures fit together: 170 gives 60 on average.
        const double weight = roundTo(height - 110 + 6 * m_rng.normal(), 0.5);
        static const char *const bloodTypes[] = {"A", "B", "AB", "O"};
        ins.text(studentNo(index))
            .text(studentName(st))
            .text(className(st.klass))
            .date(QDate(2025, 10, 1 + m_rng.below(20)))
            .number(height)
            .number(weight)
            .text(bloodTypes[m_rng.weighted({28, 24, 9, 39})])
            .number(roundTo(4.3 + 0.9 * m_rng.unit(), 0.1))
            .number(roundTo(4.3 + 0.9 * m_rng.unit(), 0.1))
            .text(m_rng.weighted({70, 18, 6, 4, 2}) == 0
                      ? "无"
                      : m_rng.pick({"近视", "龋齿", "鼻炎", "贫血"}))
            .text("")
            .row();
      }
    }
    {
      static const char *const types[] = {"奖励", "警告", "处分", "记过", "开除"};
      Insert ins(m_h, QStringLiteral(u"学生奖惩"));
      for (int k = 0, n = std::max(5, students / 20); k < n; ++k) {
        int index = 0;
        const StudentInfo &st = anyStudent(index);
        const int type = m_rng.weighted({75, 12, 7, 5, 1});
        ins.text(studentNo(index))
            .text(studentName(st))
            .text(className(st.klass))
            .date(schoolDay(m_rng, QDate(2024, 9, 1), kToday))
            .text(types[type])
            .text(type == 0 ? m_rng.pick({"三好学生", "优秀学生干部", "数学竞赛一等奖",
                                          "运动会100米第一名", "拾金不昧"})
                            : m_rng.pick({"考试作弊", "打架斗殴", "多次旷课", "夜不归宿"}))
            .text("")
            .row();
      }
    }
  }

  void writeRegistrationsAndExpenses() {
    {
      // New pupils for next year's first classes of each stage.
      std::vector<int> entryClasses;
      // Levels 0 and 3 begin a stage. planClasses makes at least one class at each level, so the
      // list that pick() draws from is not empty.
      for (size_t k = 0; k < m_classes.size(); ++k)
        if (m_classes[k].level % 3 == 0)
          entryClasses.push_back(int(k));
      Insert ins(m_h, QStringLiteral(u"学生报名"));
      // Based on the requested number and not on m_students, so a school without students still
      // gets five registrations.
      for (int k = 0, n = std::max(5, m_o.students / 20); k < n; ++k) {
        const int klass = m_rng.pick(entryClasses);
        const bool senior = m_classes[size_t(klass)].level >= 3;
        const bool male = m_rng.chance(0.5);
        // Puts juniors at 12 and seniors at 15 on 1 September 2026, the ages writeStudents gives
        // levels 0 and 3 a year earlier.
        const QDate birth = m_rng.dateBetween(QDate(senior ? 2010 : 2013, 9, 1),
                                              QDate(senior ? 2011 : 2014, 8, 31));
        ins.text(m_names.pick(m_rng, male))
            .text(identityNumber(m_rng, m_rng.pick(places()), birth, male))
            .text(className(klass))
            .number(senior ? 3800 : 2500)
            .number(m_rng.pick(std::vector<double>{0, 100, 150}))
            .row();
      }
    }
    {
      Insert ins(m_h, QStringLiteral(u"支出费用"));
      // Amounts grow with the school above 1000 students and do not shrink below that: 3000
      // students triple them.
      const double scale = std::max(1.0, m_o.students / 1000.0);
      // One row for 200 students, held between 24 and 600: 1000 students would give 5 and get 24,
      // while 200000 would give 1000 and get 600.
      const int n = std::max(24, std::min(600, m_o.students / 200));
      const QDate first(2023, 9, 5);
      const int span = int(first.daysTo(kToday));
      for (int k = 0; k < n; ++k) {
        // Varies a typical sum by half either way and rounds to hundredths: 12000 gives 6000 to
        // 18000 at scale 1.
        auto amount = [&](double typical) {
          return roundTo(typical * scale * (0.5 + m_rng.unit()), 0.01);
        };
        // Spaces the rows evenly and in date order: 832 days over 24 rows put the second on day
        // 34. As k stays below n, no row reaches past kToday.
        ins.date(first.addDays(qint64(k) * span / n))
            .number(amount(12000))
            .number(amount(800))
            .number(amount(600))
            .number(amount(300))
            .number(amount(200))
            .number(amount(4000))
            .number(amount(500))
            .number(amount(900))
            .number(amount(400))
            .number(m_rng.chance(0.1) ? -amount(100) : amount(300))
            .row();
      }
    }
  }

  // A second operator, the academic office, allowed the files and the grades.
  void writeOperator() {
    const QByteArray name = "教务处";
    Insert(m_h, QStringLiteral(u"操作人员"))
        .text(name)
        .text(security::hashPassword(QStringLiteral("1234")))
        .row();
    Insert ins(m_h, QStringLiteral(u"工作人员操作权限"));
    sqlite3_stmt *st = nullptr;
    // Reads the catalogue back from the database and writes one row for each function, granted or
    // not. The shipped rows must therefore be in place before the demo runs.
    sqlite3_prepare_v2(m_h, "select [系统功能类别],[系统功能名称] from [操作权限集合表]", -1, &st,
                       nullptr);
    // If preparing fails, st stays null: the loop is skipped, and finalizing a null statement does
    // nothing.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
      // Copied at once, because SQLite's text pointer is valid only until the next step or
      // finalize.
      const QByteArray category = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
      const QByteArray function = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
      const bool granted = category == "基本信息" || category == "档案管理" ||
                           category == "学生成绩" || category == "考勤管理";
      ins.text(name).text(category).text(function).boolean(granted).row();
    }
    sqlite3_finalize(st);
  }

  sqlite3 *m_h;
  const DemoOptions &m_o;
  // Must stay declared before m_names: members are initialised in declaration order, and the name
  // pool is built from this generator.
  Rng m_rng;
  NamePool m_names;
  std::vector<QByteArray> m_attendanceTypes, m_examTypes, m_periods, m_categories, m_groups;
  std::vector<ClassInfo> m_classes;
  std::vector<StaffInfo> m_staff;
  std::vector<std::vector<int>> m_teachers; // staff indexes per course
  std::vector<StudentInfo> m_students;
  std::vector<QByteArray> m_studentNos; // 学籍号 by student index
  std::vector<Dorm> m_dorms;
};

} // namespace

// Needs an open connection to a database file, since the writer works on the raw SQLite handle.
// The rows are committed together, or not at all when a step throws.
void writeDemo(db::Connection &c, const DemoOptions &o) {
  if (!c.isOpen())
    throw db::Error(QStringLiteral("Connection is not open"));
  // A large page cache for the bulk load, the connection's own size afterwards.
  sqlite3 *h = db::SqliteEngine::fileHandle(c);
  // SQLite's own default, kept for the case that the query below returns nothing.
  qint64 cacheSize = -2000;
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(h, "PRAGMA cache_size", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    cacheSize = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  // Restores the cache size on normal return and on an exception. It is declared before the
  // transaction and so destroyed after it, when the transaction has ended.
  struct RestoreCache {
    sqlite3 *h;
    qint64 size;
    ~RestoreCache() {
      const QByteArray sql = "PRAGMA cache_size=" + QByteArray::number(size);
      sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
    }
  } restore{h, cacheSize};
  // A negative size is in KiB, so this allows 256 MiB.
  execute(h, "PRAGMA cache_size=-262144");

  db::Transaction tx(c);
  DemoWriter(h, o).run();
  tx.commit();
}

} // namespace mkdb
