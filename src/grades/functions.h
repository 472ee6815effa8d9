#pragma once
// The windows of the grades, made for the run in the registry's order, and
// their functions "成绩录入", "成绩查询", "成绩统计", "不及格名单", "学生单科名次",
// "学生总分名次", "成绩通知单".
namespace app {
class WindowRegistry;
}

namespace grades {

void registerWindows(app::WindowRegistry &registry);

} // namespace grades
