#include "play/bot/Autoplay.h"

#include "play/bot/Bot.h"
#include "play/bot/BotPresses.h"
#include "play/bot/BotScene.h"
#include "play/reads/GameReads.h"
#include "enemies/KillerClown.h"
#include "guidance/QuestData.h"
#include "guidance/QuestManager.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelsData.h"
#include "menus/ModeSelection.h"
#include "menus/RirodLevelSelection.h"
#include "persistence/GMKeys.h"
#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/scene/ContentLibrary.h"
#include "nw/FirstPersonKit.h"
#include "nw/Input.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/PreferenceStore.h"
#include "nw/Time.h"
#include "nw/Transform.h"
#include "nw/UI.h"

#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <memory>
#include <ostream>

namespace nw::bot {

namespace {

constexpr const char* kCatalogue = "data/levels.json";
constexpr const char* kGameplayScene = "Gameplay";
namespace LevelManagement = RAZUDIZ::LevelManagement;
namespace DataManagement = RAZUDIZ::DataManagement;

// The open level's number: the level manager's catalogue holds the index the level was opened at.
int LevelNumber() {
    const auto* manager = play::FirstLive<LevelManagement::LevelManager>(true);
    const LevelManagement::LevelsData* catalogue = manager ? manager->levelsData.Get() : nullptr;
    return catalogue ? catalogue->CurrentLevelIndex() + 1 : 0;
}

int StoredDifficulty() {
    const PreferenceStore* prefs = Engine::Current().prefs();
    return prefs ? prefs->GetInt(DataManagement::GMKeys::DIFFICULTY_LEVEL_KEY, 0) : 0;
}

bool InScene(const char* name) { return Engine::Current().ActiveScene().name() == name; }

// The menu's three level groups and the mode that opens each.
int GroupOf(int index) { return index < 13 ? 0 : index < 26 ? 1 : 2; }
constexpr int kGroupMode[3] = {0, 2, 4};

}  // namespace

Autoplay::Autoplay(Console& console, std::ostream& out, AutoplayLimits limits, std::string report)
    : console_(console), out_(out), limits_(limits), report_(std::move(report)) {}

bool Autoplay::Step() {
    Engine& engine = console_.engine();
    if (engine.quitRequested()) return false;
    engine.Step();
    ++frames_;
    return !engine.quitRequested();
}

void Autoplay::Report(const LevelReport& r) {
    out_ << HumanLine(r) << std::endl;
    if (report_.empty() || !reportWritten_) return;
    std::string error;
    if (!record::AppendToReport(report_, r, &error)) {
        reportWritten_ = false;
        Log::Error("autoplay: the report is not written: {}", error);
    }
}

LevelReport Autoplay::PlayOpenLevel() {
    LevelReport r;
    r.seed = console_.engine().options().seed;
    std::unique_ptr<Bot> bot;
    Ref<Component> attempt;
    bool counted = false;
    double nextSample = 0;
    bool chasing = false;
    int still = 0;
    bool questSeen = false;
    int questSteps = 0;
    std::string questText;
    Ref<Transform> questTarget;
    while (true) {
        Level* level = play::FirstLive<Level>();
        if (level && level != attempt.Get()) {
            // A fresh start of the level (the first, or a retry after a catch).
            attempt = level;
            // The bot knows the mode only when it chose it on the mode screen itself; a retry
            // remembers what the tries before it learnt of the clown.
            std::optional<Bot::Memory> remembered;
            if (bot) remembered = bot->memory();
            bot = std::make_unique<Bot>(modeChosen_, modeText_, remembered ? &*remembered : nullptr);
            counted = false;
            r.level = LevelNumber();
            r.difficulty = StoredDifficulty();
            r.path.clear();
            nextSample = r.seconds;
            questSeen = false;
            questSteps = 0;
        }
        if (bot) {
            bot->AllowRetry(r.caught < limits_.catches);
            bot->Think();
            // The steps as the level's quest manager counts them: the run's record, not the bot's view.
            if (const QuestManager* quests = play::FirstLive<QuestManager>()) {
                const Transform* target = quests->currentQuestPosition.Get();
                if (questSeen && (quests->quest != questText || target != questTarget.Get())) ++questSteps;
                questSeen = true;
                questText = quests->quest;
                questTarget = const_cast<Transform*>(target);
            }
            r.stepsTotal = static_cast<int>(Objects::FindObjectsOfType<QuestData>(true).size());
            r.steps = r.stepsTotal > 0 ? std::min(questSteps, r.stepsTotal) : questSteps;
            if (bot->finished()) {
                r.finished = true;
                r.firstTry = r.caught == 0;
                break;
            }
            if (bot->caught() && !counted) {
                counted = true;
                if (++r.caught >= limits_.catches) break;
            }
        } else if (!InScene(kGameplayScene)) {
            break;  // no level is open
        }
        // Counted by the run, not the bot: the clown's own state says when a chase starts.
        const KillerClown* clown = level ? play::FirstLive<KillerClown>() : nullptr;
        const bool chaseNow = clown && clown->hasDetectedPlayer();
        if (chaseNow && !chasing) ++r.chases;
        chasing = chaseNow;
        if (r.seconds >= limits_.seconds || !Step()) break;
        ++r.frames;
        r.seconds += Time::deltaTime();
        still = Time::deltaTime() > 0 ? 0 : still + 1;
        if (still >= limits_.stillFrames) {
            Log::Error("autoplay: game time stands still (time scale {}) for {} frames; the level cannot be played",
                       Time::timeScale(), still);
            break;
        }
        // A crawling clock is bounded too: the level's game-time limit at a quarter of real speed.
        if (r.frames > static_cast<long long>(limits_.seconds * 60 * 4)) {
            Log::Error("autoplay: {} frames played for {:.1f} s of game time (time scale {}); the level is given up",
                       r.frames, r.seconds, Time::timeScale());
            break;
        }
        if (level && r.seconds >= nextSample) {
            if (const auto* player = Objects::FindObjectOfType<fps::FPSPlayer>()) {
                const Vector3 p = player->transform().position();
                r.path.push_back({p.x, p.z});
            }
            nextSample += 0.25;
        }
    }
    // The bot's hands off the keys: whatever runs after it starts from a player standing still.
    for (const char* key : {"w", "a", "d", "e"}) Input::Current().SetKey(key, false);
    Report(r);
    return r;
}

void Autoplay::ReadModeScreen(int mode) {
    modeText_.clear();
    const ModeSelection* modes = play::FirstLive<ModeSelection>(true);
    if (!modes || mode < 0 || mode >= static_cast<int>(modes->difficultyDescriptions.size())) return;
    if (const SceneObject* shown = modes->difficultyDescriptions[static_cast<size_t>(mode)].Get())
        if (const Text* text = shown->GetComponentInChildren<Text>(true)) modeText_ = text->text();
}

int Autoplay::PlayLevel(int n) {
    // As the level-selection screen does: the catalogue's current level, then the gameplay scene.
    LoadError error;
    auto* catalogue = dynamic_cast<LevelManagement::LevelsData*>(console_.engine().content().GetAsset(kCatalogue, &error));
    if (!catalogue) {
        Log::Error("autoplay: cannot read the level catalogue {}: {}", kCatalogue, error.ToString());
        return kConsoleBadInput;
    }
    catalogue->SetCurrentLevelIndex(n - 1);
    if (int loaded = console_.LoadScene(kGameplayScene); loaded != kConsoleOk) return loaded;
    return PlayOpenLevel().finished ? kConsoleOk : kConsoleExpectFailed;
}

void Autoplay::MenuStep(int next) {
    const double now = Time::unscaledTime();
    if (now < nextTap_ || ActiveAt("/RirodSceneManager/LoadingCanvas/LoadingScreen")) return;
    ModeSelection* modes = play::FirstLive<ModeSelection>(true);
    RirodLevelSelection* selection = play::FirstLive<RirodLevelSelection>(true);
    if (!modes || !selection) return;
    const int group = GroupOf(next);
    if (modes->sceneObject()->activeInHierarchy()) {
        // The mode screen: the group of the next level opens with its own mode.
        const int mode = kGroupMode[group];
        const auto& buttons = modes->difficultyButtons;
        if (modes->selectedDifficulty != mode && mode < static_cast<int>(buttons.size())) {
            TapButton(buttons[mode].Get());
        } else {
            TapButton(Child(modes->sceneObject(), "ConfirmButton"));
            modeChosen_ = mode;
            ReadModeScreen(mode);
        }
    } else {
        const auto& levels = selection->levelsUI;
        const RirodLevelUI* ui = next < static_cast<int>(levels.size()) ? levels[next].Get() : nullptr;
        SceneObject* button = ui ? ui->sceneObject() : nullptr;
        if (button && button->activeInHierarchy()) {
            TapButton(button);
        } else {
            // Another group is open: back to the modes.
            for (const Ref<SceneObject>& panel : modes->modesLevels)
                if (panel && panel->activeInHierarchy()) TapButton(Child(panel.Get(), "BackButton"));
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
        if (InScene(kGameplayScene) && play::FirstLive<Level>()) {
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
