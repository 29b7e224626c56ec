#include "engine/prefs/PendingWrites.h"

#include "engine/core/CheckedFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace nw {

fs::path PendingWritesPath(const fs::path& storeFile) { return storeFile.string() + ".pending"; }

bool WritePendingWrites(const fs::path& file, const PrefBatch& batch, std::string* error) {
    nlohmann::json writes = nlohmann::json::array();
    for (const PrefBatch::Write& w : batch.writes()) {
        nlohmann::json value;
        switch (w.kind) {
            case PrefKind::Int: value = w.i; break;
            // JSON has no NaN or infinity: those go as text.
            case PrefKind::Float: value = std::isfinite(w.f) ? nlohmann::json(w.f) : nlohmann::json(std::to_string(w.f)); break;
            case PrefKind::String: value = std::string(batch.TextOf(w)); break;
        }
        const char* kind = w.kind == PrefKind::Int ? "int" : w.kind == PrefKind::Float ? "float" : "string";
        writes.push_back({std::string(batch.NameOf(w)), kind, std::move(value)});
    }
    const nlohmann::json doc = {{"deleteAll", batch.deleteAll}, {"writes", std::move(writes)}};
    // Names and texts are the game's own bytes; invalid UTF-8 is kept as it is.
    const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    const fs::path temporary = file.string() + ".tmp";
    if (!WriteFileChecked(temporary, text, error)) return false;
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        if (error) *error = "cannot rename " + temporary.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<PrefBatch> ReadPendingWrites(const fs::path& file, std::string* error) {
    if (error) error->clear();
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        if (error) *error = "it cannot be read";
        return std::nullopt;
    }
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object() || !doc.contains("writes") || !doc["writes"].is_array()) {
        if (error) *error = "it is not a list of changes";
        return std::nullopt;
    }
    PrefBatch batch;
    batch.deleteAll = doc.value("deleteAll", false);
    for (const nlohmann::json& w : doc["writes"]) {
        if (!w.is_array() || w.size() != 3 || !w[0].is_string() || !w[1].is_string()) {
            if (error) *error = "a change is not [name, kind, value]";
            return std::nullopt;
        }
        const std::string kind = w[1];
        if (kind == "int" && w[2].is_number_integer()) batch.Add(w[0].get<std::string>(), PrefValue::Int(w[2]));
        else if (kind == "float" && w[2].is_number()) batch.Add(w[0].get<std::string>(), PrefValue::Float(w[2]));
        else if (kind == "float" && w[2].is_string())
            batch.Add(w[0].get<std::string>(), PrefValue::Float(std::strtof(w[2].get<std::string>().c_str(), nullptr)));
        else if (kind == "string" && w[2].is_string()) batch.Add(w[0].get<std::string>(), PrefValue::String(w[2]));
        else {
            if (error) *error = "a change holds no " + kind;
            return std::nullopt;
        }
    }
    return batch;
}

void ApplyBatch(const PrefBatch& batch, PrefMap& values) {
    if (batch.deleteAll) values.clear();
    for (const PrefBatch::Write& w : batch.writes()) {
        PrefValue v = w.kind == PrefKind::Int     ? PrefValue::Int(w.i)
                      : w.kind == PrefKind::Float ? PrefValue::Float(w.f)
                                                  : PrefValue::String(std::string(batch.TextOf(w)));
        values.insert_or_assign(std::string(batch.NameOf(w)), std::move(v));
    }
}

}  // namespace nw
