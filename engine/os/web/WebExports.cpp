// What the page asks of the game: the play status line (what a player would see, the same line the
// desktop's --status writes) and a stored preference, for the page's own tests and tools.
#include "engine/core/Engine.h"
#include "engine/console/ConsoleValueContext.h"
#include "engine/gfx/UiLayout.h"
#include "engine/input/PlayStatus.h"
#include "engine/reflect/Codecs.h"
#include "nw/PreferenceStore.h"
#include "nw/UI.h"

#include <emscripten/emscripten.h>

#include <string>

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* nightward_status() {
    static std::string line;
    nw::Engine* engine = nw::Engine::CurrentOrNull();
    line = engine ? nw::PlayStatusLine(*engine) : std::string("{}");
    return line.c_str();
}

// The stored value of `name` as text ("" when absent or when no store is open).
EMSCRIPTEN_KEEPALIVE const char* nightward_pref(const char* name) {
    static std::string value;
    value.clear();
    nw::Engine* engine = nw::Engine::CurrentOrNull();
    nw::PreferenceStore* store = engine ? engine->prefs() : nullptr;
    if (!store || !name) return "";
    if (const auto found = store->Find(name)) {
        switch (found->kind) {
            case nw::PrefKind::Int: value = std::to_string(found->i); break;
            case nw::PrefKind::Float: value = std::to_string(found->f); break;
            case nw::PrefKind::String: value = found->s; break;
        }
    }
    return value.c_str();
}

// The buttons and toggles a finger can reach now, in screen pixels with y down, each with its
// object's path and the first text under it: where a test taps, found as a player finds it.
EMSCRIPTEN_KEEPALIVE const char* nightward_controls() {
    static std::string out;
    nw::Json list = nw::Json::array();
    const auto layout = nw::gfx::LayOutCanvases(nw::Screen::width(), nw::Screen::height());
    for (const nw::gfx::UiElement& e : layout) {
        nw::SceneObject& o = *e.object;
        const nw::Button* button = o.GetComponent<nw::Button>();
        const nw::Toggle* toggle = o.GetComponent<nw::Toggle>();
        if (!(button && button->isActiveAndEnabled()) && !(toggle && toggle->isActiveAndEnabled())) continue;
        if (e.rect.w <= 0 || e.rect.h <= 0) continue;
        const nw::Text* label = o.GetComponentInChildren<nw::Text>();
        list.push_back({{"path", nw::ConsoleValueContext::PathOf(o)},
                        {"text", label ? label->text() : std::string()},
                        {"rect", {e.rect.x, e.rect.y, e.rect.w, e.rect.h}}});
    }
    out = list.dump();
    return out.c_str();
}

// Every image on the screen now, with its object's path, in screen pixels with y down: what is
// drawn where (the touch kit's rings, say).
EMSCRIPTEN_KEEPALIVE const char* nightward_layout() {
    static std::string out;
    nw::Json list = nw::Json::array();
    for (const nw::gfx::UiElement& e : nw::gfx::LayOutCanvases(nw::Screen::width(), nw::Screen::height())) {
        const nw::Image* image = e.object->GetComponent<nw::Image>();
        if (!image || !image->isActiveAndEnabled() || e.rect.w <= 0 || e.rect.h <= 0) continue;
        list.push_back({{"path", nw::ConsoleValueContext::PathOf(*e.object)},
                        {"rect", {e.rect.x, e.rect.y, e.rect.w, e.rect.h}}});
    }
    out = list.dump();
    return out.c_str();
}

}  // extern "C"
