/*
 * Declares a component whose one action, Exit, is bound for use by controls.
 */
#pragma once
// Quits the program.
#include "nw/Component.h"

namespace RAZUDIZ::Utils::MiniComponents {

class ExitGame : public nw::Component {
    NW_COMPONENT(ExitGame, nw::Component)
public:
    static void Bind(nw::ClassBuilder<ExitGame>& b);
    void Exit();
};

}  // namespace RAZUDIZ::Utils::MiniComponents
