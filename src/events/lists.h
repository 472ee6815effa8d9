#pragma once
// The event-record tables as declared for the browse machinery (their
// windows are made in registration.cpp).
#include "browse/listtable.h"

namespace events {

browse::ListTable &staffChanges();      // [员工变动], "员工变动管理"
browse::ListTable &studentChanges();    // [学生变动], "学生变动管理"
browse::ListTable &staffAttendance();   // [员工考勤], "员工考勤管理"
browse::ListTable &studentAttendance(); // [学生考勤], "学生考勤管理"
browse::ListTable &staffTraining();     // [员工培训], "员工培训"
browse::ListTable &medicalChecks();     // [学生体检], "学生体检"
browse::ListTable &teaching();          // [任课], "任课管理"
browse::ListTable &staffRewards();      // [员工奖惩], "员工奖惩管理"
browse::ListTable &studentRewards();    // [学生奖惩], "学生奖惩管理"
browse::ListTable &registrations();     // [学生报名], "学生报名"
browse::ListTable &expenses();          // [支出费用], "支出费用"
} // namespace events
