#pragma once
// What the other tables hold under a student number. Grade and event rows
// copy the number and stay when the student is deleted, so a new student
// given that number would take them over; these tell the windows what stays
// and which numbers a new student may not take.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace app {

// Why a new student may not take the number: grade rows under it that no
// student on file has (a deleted student's), named by their count and the
// name stored with them; empty when it may. The number is taken as it is
// stored; an empty one stands for the students registered without one.
QString numberTakenByGrades(const QString &number);
// The same for many numbers at once (an import): only those refused, with
// their reasons.
QHash<QString, QString> numbersTakenByGrades(const QStringList &numbers);

// The rows under a student's number that stay in the file when the student
// is deleted: the grades and each kind of event with their counts, only the
// kinds that have rows ("成绩", 15), in that order.
QList<std::pair<QString, int>> recordsUnderNumber(const QString &number);

} // namespace app
