#pragma once
// The windows of operators and permissions and the function "操作权限".
namespace app {
class WindowRegistry;
}

namespace security {

// TczszForm and TgzrysingleForm, in the order of the start-up table, and
// what the function "操作权限" does once granted.
void registerWindows(app::WindowRegistry &registry);

} // namespace security
