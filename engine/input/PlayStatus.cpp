/*
 * Gathers what the engine shows into a JSON object and dumps it as one line, or writes that line
 * to a file. A single canvas layout serves the panels, the texts and the control under the
 * pointer, so they agree with one another.
 */
#include "engine/input/PlayStatus.h"

#include "engine/console/ConsoleValueContext.h"
#include "engine/core/Engine.h"
#include "engine/gfx/UiLayout.h"
#include "engine/reflect/Codecs.h"
#include "nw/FirstPersonKit.h"
#include "nw/Input.h"
#include "nw/Time.h"
#include "nw/UI.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace nw {

namespace {

// Two decimals: enough to tell where the player went, and the same in the window and the replay.
double Round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// Any overlap counts, but touching an edge does not: x = -50 with w = 50 ends at 0 and is off
// screen.
bool OnScreen(const gfx::ScreenRect& r) {
    return r.w > 0 && r.h > 0 && r.x < static_cast<float>(Screen::width()) && r.y < static_cast<float>(Screen::height()) &&
           r.x + r.w > 0 && r.y + r.h > 0;
}

}  // namespace

std::string PlayStatusLine(Engine& engine) {
    const InputState& in = Input::Current();
    Json j;
    j["frame"] = engine.clock().frameCount;
    j["scene"] = engine.ActiveScene().name();
    j["timeScale"] = Round2(Time::timeScale());
    j["pointer"] = {{"locked", in.pointerLocked()}, {"visible", in.pointerVisible()}};
    j["screen"] = {Screen::width(), Screen::height()};
    const auto layout = gfx::LayOutCanvases(Screen::width(), Screen::height());
    Json panels = Json::array(), texts = Json::array();
    for (const gfx::UiElement& e : layout) {
        Transform* parent = e.object->transform().parent();
        // A top panel sits directly under a canvas that has no parent itself. Panels are listed
        // even when off screen, unlike the texts.
        if (parent && parent->GetComponent<Canvas>() && !parent->parent())
            panels.push_back(ConsoleValueContext::PathOf(*e.object));
        if (const Text* t = e.object->GetComponent<Text>())
            if (!t->text().empty() && t->isActiveAndEnabled() && OnScreen(e.rect)) texts.push_back(t->text());
    }
    j["panels"] = panels;
    j["texts"] = texts;
    const Vector2 at = in.pointerPosition();
    const Component* hover = gfx::ControlAt(layout, at.x, at.y);
    // Null when no control is under the pointer; "player" and "yaw" are left out altogether when
    // there is no player.
    j["hover"] = hover && hover->sceneObject() ? Json(ConsoleValueContext::PathOf(*hover->sceneObject())) : Json(nullptr);
    if (const fps::FPSPlayer* p = fps::Kit().player()) {
        const Vector3 pos = p->transform().position();
        j["player"] = {Round2(pos.x), Round2(pos.y), Round2(pos.z)};
        j["yaw"] = Round2(p->transform().eulerAngles().y);
    }
    return j.dump();
}

bool WritePlayStatus(Engine& engine, const std::string& path) {
    const std::string line = PlayStatusLine(engine);
    // Written beside the target and then renamed over it, so a failed write leaves the old file as
    // it was.
    const std::string partial = path + ".partial";
    {
        // The inner scope closes the stream, which flushes it before the rename.
        std::ofstream out(partial, std::ios::trunc);
        if (!(out << line << '\n')) return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    return !ec;
}

}  // namespace nw
