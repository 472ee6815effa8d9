#pragma once
// The functions of the grades: "成绩录入", "成绩查询", "成绩统计". Called by
// the window registry after the windows exist.
namespace app {
class WindowRegistry;
}

namespace grades {

void registerFunctions(app::WindowRegistry &registry);

} // namespace grades
