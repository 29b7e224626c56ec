/*
 * Scans a log of JSON lines from top to bottom and keeps the points of the last record whose level
 * matches, each later match replacing the one before. A line that is not a record ends the scan
 * with a message naming the file and line, so the result counts only when true is returned.
 */
#include "play/map/BotReport.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <system_error>

namespace nw::map {

bool ReadLastRunPath(const std::filesystem::path& report, int level, std::optional<std::vector<Vector2>>* path,
                     std::string* error) {
    path->reset();
    std::error_code ec;
    // Some platforms let a directory be opened as a stream and fail only on reading, so it is told
    // apart first.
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
        // Blank lines are skipped but still counted, which keeps the line number in messages
        // right.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string where = report.string() + ":" + std::to_string(number) + ": ";
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_discarded() || !record.is_object()) {
            *error = where + "expected a JSON object of a run, found \"" + line.substr(0, 60) + "\"";
            return false;
        }
        auto lv = record.find("level");
        if (lv == record.end() || !lv->is_number_integer()) {
            *error = where + "the record has no level number";
            return false;
        }
        if (lv->get<int>() != level) continue;
        std::vector<Vector2> points;
        // A matching record without a path gives an empty list, unlike the unset result when no
        // run matches.
        auto p = record.find("path");
        if (p != record.end()) {
            if (!p->is_array()) {
                *error = where + "path: expected a list of [x, z] points";
                return false;
            }
            for (size_t i = 0; i < p->size(); ++i) {
                const nlohmann::json& pt = (*p)[i];
                if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number() ||
                    !std::isfinite(pt[0].get<double>()) || !std::isfinite(pt[1].get<double>()) ||
                    std::abs(pt[0].get<double>()) > 1e6 || std::abs(pt[1].get<double>()) > 1e6) {
                    *error = where + "path/" + std::to_string(i) + ": expected an [x, z] point, found " + pt.dump().substr(0, 40);
                    return false;
                }
                points.push_back({pt[0].get<float>(), pt[1].get<float>()});
            }
        }
        *path = std::move(points);
    }
    // The loop ends alike at the end of the file and on a read failure; only the bad bit tells
    // them apart.
    if (in.bad()) {
        *error = "cannot read the report " + report.string() + " to its end";
        return false;
    }
    return true;
}

}  // namespace nw::map
