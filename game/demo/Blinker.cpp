#include "demo/Blinker.h"

#include "nw/Log.h"

namespace nw::demo {

void Blinker::Bind(ClassBuilder<Blinker>& b) {
    b.Field("target", &Blinker::target)
        .Field("interval", &Blinker::interval)
        .Field("blinks", &Blinker::blinks)
        .Method("Halt", &Blinker::Halt);
}
NW_REGISTER(Blinker)

void Blinker::OnEnable() { StartRoutine(Blink()); }

void Blinker::Halt() {
    StopAllRoutines();
    if (SceneObject* t = target.Get()) t->SetActive(true);
}

Routine Blinker::Blink() {
    for (;;) {
        // A zero interval would switch every frame; a tenth of a second is the least we blink at.
        co_await Seconds{interval > 0.1f ? interval : 0.1f};
        SceneObject* t = target.Get();
        if (!t) co_return;
        t->SetActive(!t->activeSelf());
        ++blinks;
        Log::Info("Blinker {} {}", t->name(), t->activeSelf() ? "on" : "off");
    }
}

}  // namespace nw::demo
