/*
 * Exposes Exit as a bound method, so a button can end the application.
 */
#include "scenes/ExitGame.h"

#include "nw/Application.h"

namespace RAZUDIZ::Utils::MiniComponents {

void ExitGame::Bind(nw::ClassBuilder<ExitGame>& b) { b.Method("Exit", &ExitGame::Exit); }
NW_REGISTER(ExitGame)

void ExitGame::Exit() { nw::Application::Quit(); }

}  // namespace RAZUDIZ::Utils::MiniComponents
