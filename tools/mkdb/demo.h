#pragma once
// A demonstration school written into a database made by createDatabase:
// classes, courses, dormitories, departments, staff, students, rows in every
// event table, grades with absences and pass/excellence marks. The same options
// always give the same rows.
#include <QtGlobal>

namespace db {
class Connection;
}

namespace mkdb {

struct DemoOptions {
  int students = 1000;
  int attendance = -1; // rows of [学生考勤]; -1: twice the number of students
  // School years of grades, two terms each, ending with this term, and in
  // every term the first four exam types; 0: last year's mid-term and final
  // and this term's mid-term. Periods missing from [时间段] are added.
  int gradeYears = 0;
  quint32 seed = 1;
};

// Writes the demo in one transaction on the open connection. Throws db::Error.
void writeDemo(db::Connection &c, const DemoOptions &o);

} // namespace mkdb
