/*
 * Turns level records into text and back. AppendToReport writes one JSON object a line, and
 * ReadReport passes each line that is not blank to ParseJsonLine, stopping at the first bad one
 * with its file and line number in the error. ReadLastRunPath builds on ReadReport and picks a
 * single path from the records. HumanLine is for people and is not parsed here.
 */
#include "play/record/RunReport.h"

#include "engine/core/CheckedFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <system_error>

namespace nw::record {

namespace {

// Rounds to two decimals to keep the lines short: 43.2149 becomes 4321.49, then 4321, then 43.21.
double Cents(double v) { return std::round(v * 100) / 100; }

const char* ModeName(int difficulty) {
    switch (difficulty) {
        case 0: return "Baby";
        case 2: return "Ghost";
        case 4: return "NightMare";
        default: return "difficulty";
    }
}

// A field that may be left out (older reports lack the newer ones) but, when present, is of its type.
template <typename T>
bool Optional(const nlohmann::json& record, const char* name, T* out, std::string* error) {
    // A missing field leaves *out untouched, so the default from LevelReport stands.
    auto it = record.find(name);
    if (it == record.end()) return true;
    // Bool is tested first because C++ counts it as an integral type too. A whole number must be
    // written as one: 4.0 is refused for an int.
    const bool ok = std::is_same_v<T, bool>                                    ? it->is_boolean()
                    : std::is_integral_v<T>                                    ? it->is_number_integer()
                    : std::is_floating_point_v<T> ? it->is_number() && std::isfinite(it->get<double>()) : false;
    if (!ok) {
        *error = fmt::format("{}: expected a {}, found {}", name,
                             std::is_same_v<T, bool> ? "true or false" : std::is_integral_v<T> ? "whole number" : "number",
                             it->dump().substr(0, 40));
        return false;
    }
    *out = it->get<T>();
    return true;
}

}  // namespace

std::string HumanLine(const LevelReport& r) {
    return fmt::format("level {} at {} ({}): {} in {:.1f} s ({} frames), {}steps {}/{}, chases {}, caught {}", r.level,
                       ModeName(r.difficulty), r.difficulty, r.finished ? "finished" : "FAILED", r.seconds, r.frames,
                       r.firstTry ? "first try, " : "", r.steps, r.stepsTotal, r.chases, r.caught);
}

std::string JsonLine(const LevelReport& r) {
    // The ordered type keeps keys in the order they are added; the plain json type would sort them
    // by name.
    nlohmann::ordered_json j;
    j["level"] = r.level;
    j["difficulty"] = r.difficulty;
    j["seed"] = r.seed;
    j["finished"] = r.finished;
    j["firstTry"] = r.firstTry;
    j["seconds"] = Cents(r.seconds);
    j["frames"] = r.frames;
    j["steps"] = r.steps;
    j["stepsTotal"] = r.stepsTotal;
    j["chases"] = r.chases;
    j["caught"] = r.caught;
    nlohmann::ordered_json path = nlohmann::ordered_json::array();
    for (Vector2 p : r.path) path.push_back({Cents(p.x), Cents(p.y)});
    j["path"] = std::move(path);
    return j.dump();
}

std::optional<LevelReport> ParseJsonLine(const std::string& line, std::string* error) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        *error = "expected a JSON object of a run, found \"" + line.substr(0, 60) + "\"";
        return std::nullopt;
    }
    // The level is the one required field, since a run is looked up by it.
    auto lv = record.find("level");
    if (lv == record.end() || !lv->is_number_integer()) {
        *error = "the record has no level number";
        return std::nullopt;
    }
    LevelReport r;
    r.level = lv->get<int>();
    if (!Optional(record, "difficulty", &r.difficulty, error) || !Optional(record, "seed", &r.seed, error) ||
        !Optional(record, "finished", &r.finished, error) || !Optional(record, "firstTry", &r.firstTry, error) ||
        !Optional(record, "seconds", &r.seconds, error) || !Optional(record, "frames", &r.frames, error) ||
        !Optional(record, "steps", &r.steps, error) || !Optional(record, "stepsTotal", &r.stepsTotal, error) ||
        !Optional(record, "chases", &r.chases, error) || !Optional(record, "caught", &r.caught, error))
        return std::nullopt;
    auto p = record.find("path");
    if (p == record.end()) return r;
    if (!p->is_array()) {
        *error = "path: expected a list of [x, z] points";
        return std::nullopt;
    }
    for (size_t i = 0; i < p->size(); ++i) {
        const nlohmann::json& pt = (*p)[i];
        // The order matters: the size is checked before indexing, and the type before get, which
        // throws on a value that is not a number. A coordinate of exactly 1e6 still passes.
        if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number() ||
            !std::isfinite(pt[0].get<double>()) || !std::isfinite(pt[1].get<double>()) ||
            std::abs(pt[0].get<double>()) > 1e6 || std::abs(pt[1].get<double>()) > 1e6) {
            *error = "path/" + std::to_string(i) + ": expected an [x, z] point, found " + pt.dump().substr(0, 40);
            return std::nullopt;
        }
        r.path.push_back({pt[0].get<float>(), pt[1].get<float>()});
    }
    return r;
}

bool AppendToReport(const std::filesystem::path& report, const LevelReport& r, std::string* error) {
    // dump() without an indent escapes line breaks inside strings, so the newline added here is
    // the only one in the record.
    return AppendFileChecked(report, JsonLine(r) + '\n', error);
}

bool ReadReport(const std::filesystem::path& report, std::vector<LevelReport>* records, std::string* error) {
    records->clear();
    std::error_code ec;
    // On some platforms a directory opens as a stream and fails only when read, so it is caught
    // here with a clear message.
    if (std::filesystem::is_directory(report, ec)) {
        *error = "the report " + report.string() + " is a directory";
        return false;
    }
    std::ifstream in(report);
    if (!in) {
        *error = "cannot read the report " + report.string();
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Blank lines are skipped but still counted, so the number in an error matches the line in
        // the file. The \r covers files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string why;
        std::optional<LevelReport> r = ParseJsonLine(line, &why);
        if (!r) {
            *error = report.string() + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        // Records read before a bad line stay in the list even though the call then returns false.
        records->push_back(std::move(*r));
    }
    // getline ends the loop both at the end of the file and on a read error; only bad() tells the
    // second apart.
    if (in.bad()) {
        *error = "cannot read the report " + report.string() + " to its end";
        return false;
    }
    return true;
}

bool ReadLastRunPath(const std::filesystem::path& report, int level, std::optional<std::vector<Vector2>>* path,
                     std::string* error) {
    path->reset();
    std::vector<LevelReport> records;
    if (!ReadReport(report, &records, error)) return false;
    // Each match overwrites the one before, so with levels 5, 7, 5 the third record wins for level
    // 5. A run recorded without a path gives an empty list, while no run at all leaves the
    // optional unset.
    for (LevelReport& r : records)
        if (r.level == level) *path = std::move(r.path);
    return true;
}

}  // namespace nw::record
