#include "scenes/OpenURL.h"

#include "nw/Application.h"

void OpenURL::Bind(nw::ClassBuilder<OpenURL>& b) { b.Method<std::string>("LoadURL", &OpenURL::LoadURL); }
NW_REGISTER(OpenURL)

// The platform opens http and https addresses only, without a shell.
void OpenURL::LoadURL(std::string url) { nw::Application::OpenURL(url); }
