#pragma once
// The running program.
#include <string>
#include <string_view>

namespace nw::Application {

// Asks the engine to stop at the end of the frame.
void Quit();
bool IsQuitting();
// Opens an http or https address in the system's browser, started without a shell; anything
// else is refused with a warning. Headless runs only log the address.
bool OpenURL(std::string_view url);
bool isHeadless();
std::string platformName();

}  // namespace nw::Application
