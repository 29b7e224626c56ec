#include "play/bot/Autoplay.h"

#include "play/bot/Bot.h"
#include "play/bot/BotPresses.h"
#include "play/bot/BotScene.h"
#include "play/reads/ComponentReads.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "nw/FirstPersonKit.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Time.h"
#include "nw/Transform.h"

#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

namespace nw::bot {

namespace {

std::string g_reportFile;

double Cents(double v) { return std::round(v * 100) / 100; }

const char* ModeName(int difficulty) {
    switch (difficulty) {
        case 0: return "Baby";
        case 2: return "Ghost";
        case 4: return "NightMare";
        default: return "difficulty";
    }
}

// The level template's root is named after the player's level number: "Level14" is level 14.
int LevelNumber(const Component* level) {
    if (!level) return 0;
    const std::string& name = level->sceneObject()->name();
    int number = 0;
    if (std::sscanf(name.c_str(), "Level%d", &number) != 1) return 0;
    return number;
}

int StoredDifficulty() {
    const PreferenceStore* prefs = Engine::Current().prefs();
    return prefs ? prefs->GetInt("difficultyLevel", 0) : 0;
}

bool InScene(const char* name) { return Engine::Current().ActiveScene().name() == name; }

// The menu's three level groups and the mode that opens each.
int GroupOf(int index) { return index < 13 ? 0 : index < 26 ? 1 : 2; }
constexpr int kGroupMode[3] = {0, 2, 4};

}  // namespace

void SetAutoplayReport(std::string file) { g_reportFile = std::move(file); }

std::string HumanLine(const LevelReport& r) {
    return fmt::format("level {} at {} ({}): {} in {:.1f} s ({} frames), steps {}/{}, caught {}", r.level,
                       ModeName(r.difficulty), r.difficulty, r.finished ? "finished" : "FAILED", r.seconds, r.frames,
                       r.steps, r.stepsTotal, r.caught);
}

std::string JsonLine(const LevelReport& r) {
    nlohmann::ordered_json j;
    j["level"] = r.level;
    j["difficulty"] = r.difficulty;
    j["seed"] = r.seed;
    j["finished"] = r.finished;
    j["seconds"] = Cents(r.seconds);
    j["frames"] = r.frames;
    j["steps"] = r.steps;
    j["stepsTotal"] = r.stepsTotal;
    j["caught"] = r.caught;
    j["chases"] = r.chases;
    nlohmann::ordered_json path = nlohmann::ordered_json::array();
    for (Vector2 p : r.path) path.push_back({Cents(p.x), Cents(p.y)});
    j["path"] = std::move(path);
    return j.dump();
}

Autoplay::Autoplay(Console& console, std::ostream& out, AutoplayLimits limits)
    : console_(console), out_(out), limits_(limits) {}

bool Autoplay::Step() {
    Engine& engine = console_.engine();
    if (engine.quitRequested()) return false;
    engine.Step();
    ++frames_;
    return !engine.quitRequested();
}

void Autoplay::Report(const LevelReport& r) {
    out_ << HumanLine(r) << std::endl;
    if (g_reportFile.empty()) return;
    std::ofstream file(g_reportFile, std::ios::app);
    file << JsonLine(r) << '\n';
    if (!file) Log::Error("autoplay: cannot append to the report {}", g_reportFile);
}

LevelReport Autoplay::PlayOpenLevel() {
    LevelReport r;
    r.seed = console_.engine().options().seed;
    std::unique_ptr<Bot> bot;
    Ref<Component> attempt;
    bool counted = false;
    bool chasing = false;
    double nextSample = 0;
    while (true) {
        Component* level = FirstOfClass("Level");
        if (level && level != attempt.Get()) {
            // A fresh start of the level (the first, or a retry after a catch).
            attempt = level;
            bot = std::make_unique<Bot>(StoredDifficulty());
            counted = false;
            r.level = LevelNumber(level);
            r.difficulty = StoredDifficulty();
            r.path.clear();
            nextSample = r.seconds;
        }
        if (level) {
            const Component* clown = FirstOfClass("KillerClown");
            const bool now = clown && Read<bool>(clown, "hasDetectedPlayer").value_or(false);
            if (now && !chasing) ++r.chases;
            chasing = now;
        }
        if (bot) {
            bot->AllowRetry(r.caught < limits_.catches);
            bot->Think();
            r.steps = bot->steps();
            r.stepsTotal = bot->stepsTotal() < 0 ? 0 : bot->stepsTotal();
            if (r.stepsTotal > 0) r.steps = std::min(r.steps, r.stepsTotal);
            if (bot->finished()) {
                r.finished = true;
                break;
            }
            if (bot->caught() && !counted) {
                counted = true;
                if (++r.caught >= limits_.catches) break;
            }
        } else if (!InScene("Gameplay")) {
            break;  // no level is open
        }
        if (r.seconds >= limits_.seconds || !Step()) break;
        ++r.frames;
        r.seconds += Time::deltaTime();
        if (level && r.seconds >= nextSample) {
            if (const auto* player = Objects::FindObjectOfType<fps::FPSPlayer>()) {
                const Vector3 p = player->transform().position();
                r.path.push_back({p.x, p.z});
            }
            nextSample += 0.25;
        }
    }
    Report(r);
    return r;
}

int Autoplay::PlayLevel(int n) {
    const int status = console_.RunLine(fmt::format("call asset:data/levels.json LevelsData.SetCurrentLevelIndex {}", n - 1));
    if (status != kConsoleOk) return status;
    if (int loaded = console_.RunLine("scene Gameplay"); loaded != kConsoleOk) return loaded;
    return PlayOpenLevel().finished ? kConsoleOk : kConsoleExpectFailed;
}

void Autoplay::MenuStep(int next) {
    const double now = Time::unscaledTime();
    if (now < nextTap_ || ActiveAt("/RirodSceneManager/LoadingCanvas/LoadingScreen")) return;
    Component* modes = FirstOfClass("ModeSelection", true);
    Component* selection = FirstOfClass("RirodLevelSelection", true);
    if (!modes || !selection) return;
    const int group = GroupOf(next);
    if (modes->sceneObject()->activeInHierarchy()) {
        // The mode screen: the group of the next level opens with its own mode.
        const int mode = kGroupMode[group];
        const auto buttons = ReadObjectRefList(modes, "difficultyButtons");
        if (Read<int>(modes, "selectedDifficulty").value_or(-1) != mode && mode < static_cast<int>(buttons.size()))
            TapButton(buttons[mode]);
        else
            TapButton(Child(modes->sceneObject(), "ConfirmButton"));
    } else {
        const auto levels = ReadObjectRefList(selection, "levelsUI");
        SceneObject* button = next < static_cast<int>(levels.size()) ? levels[next] : nullptr;
        if (button && button->activeInHierarchy()) {
            TapButton(button);
        } else {
            // Another group is open: back to the modes.
            for (SceneObject* panel : ReadObjectRefList(modes, "modesLevels"))
                if (panel && panel->activeInHierarchy()) TapButton(Child(panel, "BackButton"));
        }
    }
    nextTap_ = now + 0.3;
}

int Autoplay::PlayAll() {
    const auto wallStart = std::chrono::steady_clock::now();
    const long long framesBefore = frames_;
    int next = 0, finished = 0;
    double gameSeconds = 0;
    bool failed = false;
    const long long menuFrameLimit = 100000;  // menus that never lead anywhere end the run
    long long menuFrames = 0;
    while (next < kLevels && !failed) {
        if (InScene("Gameplay") && FirstOfClass("Level")) {
            const long long before = frames_;
            LevelReport r = PlayOpenLevel();
            gameSeconds += r.seconds;
            (void)before;
            if (!r.finished) {
                failed = true;
                break;
            }
            ++finished;
            next = r.level;
            menuFrames = 0;
            if (next >= kLevels) break;
            // The finished panel's way on: the next level, or the menu after a group's last.
            double tapAt = Time::unscaledTime() + 0.5;
            while (SceneObject* panel = ActiveAt("/HUD/LevelFinishedPanel")) {
                if (Time::unscaledTime() >= tapAt) {
                    TapButton(Child(panel, "NextButton"));
                    tapAt = Time::unscaledTime() + 1;  // one tap; the load takes a few frames
                }
                if (!Step()) return kConsoleExpectFailed;
            }
            continue;
        }
        if (InScene("MainMenu")) MenuStep(next);
        if (!Step() || ++menuFrames > menuFrameLimit) {
            failed = true;
            break;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const long long frames = frames_ - framesBefore;
    out_ << fmt::format("autoplay: {} of {} levels finished, {:.1f} s of game time, {} frames in {:.2f} s ({:.0f} frames a second)",
                        finished, kLevels, gameSeconds, frames, wall, wall > 0 ? frames / wall : 0.0)
         << std::endl;
    return finished == kLevels ? kConsoleOk : kConsoleExpectFailed;
}

}  // namespace nw::bot
