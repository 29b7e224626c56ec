#pragma once
// Analytics custom events, sent by name only.
#include <string_view>

namespace nw::Analytics {

void CustomEvent(std::string_view name);

}  // namespace nw::Analytics
