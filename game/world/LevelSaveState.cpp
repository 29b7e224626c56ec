/*
 * Writes the loaded level's state as lines of text and puts such text back onto the same level.
 * Snapshot walks the object tree, giving an "o" line per object and further lines for the puzzle
 * components on it; Apply reads them back, objects first and pieces afterwards. Objects are named
 * by child position and components by index, so a text fits just a level copy with the same
 * layout. Apply's dry run backs both Restore and CheckSaveRecord. Saving is allowed while playing_
 * holds, and a pending Continue is picked up in Start, which loads the game after a short wait.
 */
#include "world/LevelSaveState.h"

#include "guidance/QuestManager.h"
#include "guidance/mapPathCreator.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelsData.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/Transform.h"
#include "world/Candle.h"
#include "world/Door.h"
#include "world/FirePlace.h"
#include "world/KeyPadController.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

using RAZUDIZ::LevelManagement::LevelManager;

void LevelSaveState::Bind(nw::ClassBuilder<LevelSaveState>& b) {
    b.Field("levelManager", &LevelSaveState::levelManager)
        .Field("startPanel", &LevelSaveState::startPanel)
        .Field("savedNotice", &LevelSaveState::savedNotice)
        .Method("Save", &LevelSaveState::Save)
        .Method("LevelEnded", &LevelSaveState::LevelEnded)
        .Method("ForgetSave", &LevelSaveState::ForgetSave);
}
NW_REGISTER(LevelSaveState)

namespace {

// An object's place under the level's root: child indices joined by dots, "." for the root.
std::string PathOf(const nw::Transform* t, const nw::Transform* root) {
    // Indices are gathered from the object up to the root and then written in reverse: the third
    // child of the root's first child collects 2, 0 and becomes "0.2".
    std::vector<int> indices;
    for (; t && t != root; t = t->parent()) {
        const auto& siblings = t->parent()->children();
        indices.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
    }
    // The root needs a visible mark, since an empty word could not be told apart in a line split
    // at spaces.
    if (indices.empty()) return ".";
    std::string out;
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (!out.empty()) out += '.';
        out += std::to_string(*it);
    }
    return out;
}

// The whole text must be a number: "12" passes, while "12x" and an empty text fail. On "12x" out
// has already been set to 12, so callers must not use it after false.
bool ParseInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// The reverse of PathOf: "0.2" goes to child 0 and then to its child 2. Returns null when a step
// is not a number or lies outside the child count, which is how a text from a differently built
// level is noticed.
nw::Transform* Resolve(nw::Transform* root, std::string_view path) {
    if (path == ".") return root;
    nw::Transform* t = root;
    while (!path.empty()) {
        size_t dot = path.find('.');
        int index = 0;
        if (!ParseInt(path.substr(0, dot), index) || index < 0 || index >= t->childCount()) return nullptr;
        t = t->GetChild(index);
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return t;
}

// Texts keep to one line: backslashes and line breaks are escaped.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}
// Undoes Escape. A backslash at the end or before any character but 'n' or another backslash
// returns false, with out holding what was decoded up to there.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        if (s[i] == 'n') out += '\n';
        else if (s[i] == '\\') out += '\\';
        else return false;
    }
    return true;
}

// A line's words: the first `count` split at spaces, the rest of the line as one more word.
std::vector<std::string_view> Words(std::string_view line, int count) {
    // For "1 - Key Pad" and a count of 2 this gives "1", "-" and "Key Pad", so a last value may
    // contain spaces. A shorter line gives fewer words, and callers check the size to catch
    // missing or surplus values. The words are views into the line and must not outlive it.
    std::vector<std::string_view> words;
    while (static_cast<int>(words.size()) < count) {
        size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) return words;
        line = line.substr(space + 1);
    }
    words.push_back(line);
    return words;
}

bool Flag(std::string_view s, bool& out) {
    if (s != "0" && s != "1") return false;
    out = s == "1";
    return true;
}

// Null when the index is out of range or the component there is of another type, so a record
// cannot be applied to the wrong kind of component.
template <class T>
T* ComponentAt(nw::SceneObject* object, int index) {
    const auto& list = object->components();
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return dynamic_cast<T*>(list[index].get());
}

}  // namespace

nw::SceneObject* LevelSaveState::LevelRoot() const {
    if (!levelManager || !levelManager->currentLevel) return nullptr;
    return levelManager->currentLevel->sceneObject();
}

int LevelSaveState::LevelIndex() const {
    // Without level data the index is -1, which is also what GetSaveRecord then stores.
    if (!levelManager || !levelManager->levelsData) return -1;
    return levelManager->levelsData->CurrentLevelIndex();
}

std::string LevelSaveState::Snapshot() const {
    nw::SceneObject* rootObject = LevelRoot();
    if (!rootObject) return {};
    nw::Transform* root = &rootObject->transform();
    std::ostringstream out;
    // A depth-first walk with its own stack, in which parents come before their children.
    std::vector<nw::Transform*> stack{root};
    while (!stack.empty()) {
        nw::Transform* t = stack.back();
        stack.pop_back();
        // Pushed last to first, so that the first child is popped first and the lines follow the
        // order of the tree.
        for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
        nw::SceneObject& object = *t->sceneObject();
        const std::string path = PathOf(t, root);
        std::string off;
        const auto& components = object.components();
        // Collects the indices of switched-off components: with 1 and 3 off the word is "1,3".
        // When all are on, "-" is written, so that the word is not empty.
        for (size_t k = 0; k < components.size(); ++k)
            if (!components[k]->enabled()) off += (off.empty() ? "" : ",") + std::to_string(k);
        // The tag stands last because it may contain spaces, and it is escaped so that a line
        // break in it cannot split the record.
        out << "o " << path << ' ' << (object.activeSelf() ? 1 : 0) << ' ' << (off.empty() ? "-" : off) << ' '
            << Escape(object.tag()) << '\n';
        // A component gets at most one line, from the first type in the chain that matches. A new
        // kind needs a branch here as well as a check and a restoring case in Apply.
        for (size_t k = 0; k < components.size(); ++k) {
            nw::Component* c = components[k].get();
            const std::string at = path + ':' + std::to_string(k);
            // A bolt adds a second flag, so the records of doors without one read as they always have.
            if (auto* door = dynamic_cast<Door*>(c)) out << "d " << at << ' ' << door->isClosed << (door->bolted ? " 1" : "") << '\n';
            else if (auto* fire = dynamic_cast<FirePlace*>(c))
                out << "f " << at << ' ' << fire->isCandle1onFire() << ' ' << fire->isCandle2onFire() << '\n';
            else if (auto* candle = dynamic_cast<Candle*>(c))
                out << "c " << at << ' ' << candle->isSpiderPlaced() << ' ' << candle->isRatPlaced() << '\n';
            else if (auto* use = dynamic_cast<nw::fps::Interactable*>(c))
                out << "i " << at << ' ' << use->uses << ' ' << use->interactable << '\n';
            else if (auto* keypad = dynamic_cast<KeyPadController*>(c)) {
                // "-" stands for an empty code, since the reader expects one word here.
                const std::string code = keypad->GetValidCode();
                out << "k " << at << ' ' << (code.empty() ? "-" : code) << '\n';
            } else if (auto* quests = dynamic_cast<QuestManager*>(c)) {
                // A target outside the level has no path from its root, so it is written as "-",
                // just like no target.
                nw::Transform* target = quests->currentQuestPosition.Get();
                out << "q " << at << ' ' << (target && target->IsChildOf(root) ? PathOf(target, root) : "-") << ' '
                    << Escape(quests->quest) << '\n';
            } else if (auto* line = dynamic_cast<mapPathCreator*>(c)) {
                nw::Transform* target = line->endTransform.Get();
                out << "m " << at << ' ' << (target && target->IsChildOf(root) ? PathOf(target, root) : "-") << '\n';
            }
        }
    }
    return out.str();
}

// One pass over the text; with dryRun nothing is changed, so a text that fails part way is
// refused before any of it is applied.
bool LevelSaveState::Apply(const std::string& text, bool dryRun, std::string* why) {
    // Needs a non-null why, as each refusal writes its reason there. Object lines take effect as
    // they are read, while piece lines are checked here and kept for the loop at the end.
    nw::SceneObject* rootObject = LevelRoot();
    if (!rootObject) {
        *why = "no level is loaded";
        return false;
    }
    nw::Transform* root = &rootObject->transform();
    std::istringstream in(text);
    std::string line;
    // Blank lines are counted too, so the number in a message matches the line in the text.
    int number = 0;
    auto bad = [&](const char* what) {
        *why = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    // The kinds, each with its words after the kind and the place.
    struct Deferred {
        std::string kind;
        nw::SceneObject* object;
        int index;
        std::vector<std::string_view> words;
        // A copy, because getline reuses its buffer for the next line and views into it would no
        // longer hold.
        std::string line;
    };
    std::vector<Deferred> pieces;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        if (line.size() < 3 || line[1] != ' ') return bad("expected a kind and a place");
        const char kind = line[0];
        std::string_view rest = std::string_view(line).substr(2);
        size_t space = rest.find(' ');
        if (space == std::string_view::npos) return bad("expected a place and values");
        std::string_view place = rest.substr(0, space), values = rest.substr(space + 1);
        if (kind == 'o') {
            nw::Transform* t = Resolve(root, place);
            // Two split words plus the rest make three: active flag, components that are off, and
            // tag.
            auto w = Words(values, 2);
            bool active = false;
            if (!t) return bad("no such object in this level");
            if (w.size() != 3 || !Flag(w[0], active)) return bad("expected: active, components off, tag");
            std::vector<int> off;
            if (w[1] != "-") {
                std::string_view list = w[1];
                while (!list.empty()) {
                    size_t comma = list.find(',');
                    int k = 0;
                    if (!ParseInt(list.substr(0, comma), k) || k < 0 ||
                        k >= static_cast<int>(t->sceneObject()->components().size()))
                        return bad("no such component");
                    off.push_back(k);
                    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
                }
            }
            std::string tag;
            if (!Unescape(w[2], tag)) return bad("a damaged tag");
            // Placed after the last check of an object line, so a dry run finds the same errors as
            // a real one.
            if (dryRun) continue;
            nw::SceneObject& object = *t->sceneObject();
            const auto& components = object.components();
            for (size_t k = 0; k < components.size(); ++k) {
                // The text lists what is off, so a component that is not listed gets switched on.
                const bool on = std::find(off.begin(), off.end(), static_cast<int>(k)) == off.end();
                if (components[k]->enabled() != on) components[k]->SetEnabled(on);
            }
            object.SetTag(tag);
            // Comes after the components and the tag, so an object that is switched on already has
            // its saved setup.
            if (object.activeSelf() != active) object.SetActive(active);
            continue;
        }
        // The place of a piece is path and component index, as in "0.2:1". Without a colon no
        // object is looked up and the line is refused.
        size_t colon = place.find(':');
        int index = 0;
        nw::Transform* t = colon == std::string_view::npos ? nullptr : Resolve(root, place.substr(0, colon));
        if (!t || !ParseInt(place.substr(colon + 1), index)) return bad("no such object in this level");
        nw::SceneObject* object = t->sceneObject();
        // An objective's text may contain spaces, so just its target is split off. For the other
        // kinds, splitting two words lets a surplus value show up as an extra word.
        auto w = Words(values, kind == 'q' ? 1 : 2);
        bool a = false, b = false;
        switch (kind) {
        case 'd':
            // One word is a door without a bolt shot, two words carry the bolt's flag as well.
            if (!ComponentAt<Door>(object, index) || w.size() < 1 || w.size() > 2 || !Flag(w[0], a) || (w.size() == 2 && !Flag(w[1], b)))
                return bad("expected a door's flag and its bolt's");
            break;
        case 'f':
            if (!ComponentAt<FirePlace>(object, index) || w.size() != 2 || !Flag(w[0], a) || !Flag(w[1], b))
                return bad("expected a fireplace's two flags");
            break;
        case 'c':
            if (!ComponentAt<Candle>(object, index) || w.size() != 2 || !Flag(w[0], a) || !Flag(w[1], b))
                return bad("expected a candle's two flags");
            break;
        case 'i': {
            int uses = 0;
            if (!ComponentAt<nw::fps::Interactable>(object, index) || w.size() != 2 || !ParseInt(w[0], uses) || uses < 0 ||
                !Flag(w[1], a))
                return bad("expected an interaction's uses and flag");
            break;
        }
        case 'k':
            if (!ComponentAt<KeyPadController>(object, index) || w.size() != 1 ||
                (w[0] != "-" && w[0].find_first_not_of("0123456789") != std::string_view::npos))
                return bad("expected a keypad's code of digits");
            break;
        case 'q': {
            std::string unused;
            // The target must resolve and the text must decode already here, because the restoring
            // loop uses both without checking.
            if (!ComponentAt<QuestManager>(object, index) || w.size() != 2 || (w[0] != "-" && !Resolve(root, w[0])) ||
                !Unescape(w[1], unused))
                return bad("expected an objective's target and text");
            break;
        }
        case 'm':
            if (!ComponentAt<mapPathCreator>(object, index) || w.size() != 1 || (w[0] != "-" && !Resolve(root, w[0])))
                return bad("expected a path line's destination");
            break;
        default:
            // An unknown kind refuses the text instead of being skipped, so a dry run stops it
            // before anything changes.
            return bad("unknown kind");
        }
        pieces.push_back({std::string(1, kind), object, index, {}, line});
    }
    if (dryRun) return true;
    // The pieces after every object is back on or off, so what they switch lands on the saved state.
    for (const Deferred& p : pieces) {
        std::string_view rest = std::string_view(p.line).substr(2);
        std::string_view values = rest.substr(rest.find(' ') + 1);
        // Must split exactly as in the first loop, whose checks of word counts and component types
        // let the cases below use their words and pointers directly.
        auto w = Words(values, p.kind == "q" ? 1 : 2);
        switch (p.kind[0]) {
        case 'd': {
            Door* door = ComponentAt<Door>(p.object, p.index);
            // The door is moved before its bolt is set. "1 1" closes and bolts it, "1" closes and
            // unbolts it, and "0" opens and unbolts it.
            if (w[0] == "1") door->Close();
            else door->Open();
            // A bolt shot since the save is drawn: the player may come back on its other side.
            if (w.size() == 2 && w[1] == "1") door->Bolt();
            else door->Unbolt();
            break;
        }
        case 'f': ComponentAt<FirePlace>(p.object, p.index)->RestoreCandles(w[0] == "1", w[1] == "1"); break;
        case 'c': ComponentAt<Candle>(p.object, p.index)->RestorePlaced(w[0] == "1", w[1] == "1"); break;
        case 'i': {
            auto* use = ComponentAt<nw::fps::Interactable>(p.object, p.index);
            ParseInt(w[0], use->uses);
            use->interactable = w[1] == "1";
            break;
        }
        case 'k': ComponentAt<KeyPadController>(p.object, p.index)->RestoreCode(w[0] == "-" ? "" : std::string(w[0])); break;
        case 'q': {
            auto* quests = ComponentAt<QuestManager>(p.object, p.index);
            std::string text;
            Unescape(w[1], text);
            // The text is stored before UpdateUI, so the refresh works from the restored
            // objective.
            quests->quest = text;
            quests->UpdateUI();
            quests->UpdateQuestPosition(w[0] == "-" ? nullptr : Resolve(root, w[0]));
            break;
        }
        case 'm': {
            auto* line = ComponentAt<mapPathCreator>(p.object, p.index);
            // "-" means the line had no destination inside the level, so it is hidden.
            if (w[0] == "-") line->HideLine();
            else line->SetDestination(Resolve(root, w[0]));
            break;
        }
        }
    }
    return true;
}

bool LevelSaveState::Restore(const std::string& text, std::string* why) {
    std::string reason;
    // The dry run goes first, so a text that does not fit leaves the level untouched. Here why may
    // be null, since the reason is gathered in a local string.
    if (!Apply(text, true, &reason)) {
        if (why) *why = reason;
        return false;
    }
    return Apply(text, false, &reason);
}

nw::fps::SaveRecord LevelSaveState::GetSaveRecord() {
    // The base class fills its part of the record first; the level index and the state text are
    // then set on top.
    nw::fps::SaveRecord record = SaveableObject::GetSaveRecord();
    record.intValue = LevelIndex();
    record.text = Snapshot();
    return record;
}

bool LevelSaveState::CheckSaveRecord(const nw::fps::SaveRecord& record, std::string* why) {
    // The index is compared before the text because paths are mere positions: "0.2" may well exist
    // in another level and name a different object. As in Apply, why must not be null.
    if (record.intValue != LevelIndex()) {
        *why = "it is of level index " + std::to_string(record.intValue) + ", not of the level loaded (" +
               std::to_string(LevelIndex()) + ")";
        return false;
    }
    return Apply(record.text, true, why);
}

void LevelSaveState::ApplySaveRecord(const nw::fps::SaveRecord& record) {
    std::string why;
    // There is no dry run here, so the record should have passed CheckSaveRecord: a line refused
    // now leaves the object lines before it applied.
    if (!Apply(record.text, false, &why)) nw::Log::Error("saved level state not applied: {}", why);
}

bool LevelSaveState::Save() {
    auto* saves = nw::fps::Kit().saveManager();
    // Refused once the level has ended, and also without a save manager or a loaded level, since
    // Snapshot would then be empty.
    if (!playing_ || !saves || !LevelRoot()) return false;
    if (!saves->SaveGame()) return false;
    nw::Log::Info("Game saved");
    // The notice switches itself off again (a disableafter on it).
    if (savedNotice) savedNotice->SetActive(true);
    return true;
}

bool LevelSaveState::SaveProgress() {
    auto* state = nw::Objects::FindObjectOfType<LevelSaveState>();
    return state && state->Save();
}

void LevelSaveState::LevelEnded() { playing_ = false; }

void LevelSaveState::ForgetSave() {
    // Saving is barred before the saved game is dropped, so a later Save cannot bring the finished
    // level back.
    playing_ = false;
    if (auto* saves = nw::fps::Kit().saveManager()) saves->NewGame();
}

void LevelSaveState::Start() {
    if (!continuePending) return;
    // The flag is static and outlives the scene; left set, it would make the next gameplay scene
    // load the save again.
    continuePending = false;
    StartRoutine(ContinueRoutine());
}

// After the level's start has put the player at the start and enabled it (0.1 s of real time),
// so the saved place and state land last.
nw::Routine LevelSaveState::ContinueRoutine() {
    // Hidden before the wait, so the panel does not stay up until the saved state arrives.
    if (startPanel) startPanel->SetActive(false);
    co_await nw::RealSeconds{0.2f};
    // If there is no save manager or loading fails, the level simply goes on from its normal
    // start.
    if (auto* saves = nw::fps::Kit().saveManager(); saves && saves->LoadGame()) nw::Log::Info("Saved game continued");
}
