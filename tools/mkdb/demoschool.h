#pragma once
// The fixed shape of the demonstration school: its courses with their pass and
// excellence marks, its departments and its six grade levels.
#include <vector>

namespace mkdb::demo {

struct Course {
  const char *name;
  const char *stage; // a value of [班级类别]
  const char *remark;
  double pass, excellent;
};
// Courses by index; the stage lists below refer to these indexes.
inline const std::vector<Course> kCourses = {
    {"语文", "初中", "主科", 60, 90}, {"数学", "初中", "主科", 60, 90},
    {"英语", "初中", "主科", 60, 90}, {"物理", "初中", "理科", 60, 90},
    {"化学", "初中", "理科", 60, 90}, {"生物", "初中", "理科", 60, 90},
    {"政治", "初中", "文科", 60, 90}, {"历史", "初中", "文科", 60, 90},
    {"地理", "初中", "文科", 60, 90}, {"信息技术", "高中", "技术", 60, 85},
    {"体育", "初中", "体艺", 60, 85}, {"音乐", "初中", "体艺", 60, 85},
    {"美术", "高中", "体艺", 60, 85}};
enum CourseId { Yw, Sx, Yy, Wl, Hx, Sw, Zz, Ls, Dl, Xx, Ty, Yue, Ms };

// Department rows and the courses their teachers teach.
struct Department {
  const char *no, *name;
  std::vector<int> courses;
};
inline const std::vector<Department> kDepartments = {{"D01", "校长办公室", {}},
                                                     {"D02", "教务处", {}},
                                                     {"D03", "政教处", {}},
                                                     {"D04", "总务处", {}},
                                                     {"D05", "财务室", {}},
                                                     {"D06", "语文教研组", {Yw}},
                                                     {"D07", "数学教研组", {Sx}},
                                                     {"D08", "英语教研组", {Yy}},
                                                     {"D09", "理化生教研组", {Wl, Hx, Sw}},
                                                     {"D10", "政史地教研组", {Zz, Ls, Dl}},
                                                     {"D11", "体艺教研组", {Ty, Yue, Ms}},
                                                     {"D12", "信息中心", {Xx}},
                                                     {"D13", "校医室", {}},
                                                     {"D14", "后勤服务中心", {}}};
inline int departmentOf(int course) {
  for (size_t k = 0; k < kDepartments.size(); ++k)
    for (int c : kDepartments[k].courses)
      if (c == course)
        return int(k);
  return 1;
}

// Grade levels: 初一 to 高三, with the courses examined and the courses taught.
struct Level {
  const char *name;
  bool senior;
  std::vector<int> examined, taught;
};
inline const std::vector<Level> kLevels = {
    {"初一", false, {Yw, Sx, Yy, Sw, Dl}, {Yw, Sx, Yy, Sw, Dl, Zz, Ls, Ty, Yue, Ms}},
    {"初二", false, {Yw, Sx, Yy, Wl, Sw}, {Yw, Sx, Yy, Wl, Sw, Dl, Zz, Ls, Ty, Yue}},
    {"初三", false, {Yw, Sx, Yy, Wl, Hx}, {Yw, Sx, Yy, Wl, Hx, Zz, Ls, Ty}},
    {"高一", true, {Yw, Sx, Yy, Wl, Hx, Sw}, {Yw, Sx, Yy, Wl, Hx, Sw, Zz, Ls, Dl, Xx, Ty, Ms}},
    {"高二", true, {Yw, Sx, Yy, Wl, Hx, Sw}, {Yw, Sx, Yy, Wl, Hx, Sw, Zz, Ls, Dl, Xx, Ty}},
    {"高三", true, {Yw, Sx, Yy, Wl, Hx, Sw}, {Yw, Sx, Yy, Wl, Hx, Sw, Ty}}};

} // namespace mkdb::demo
