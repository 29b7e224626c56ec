/*
 * Stores a batch of preference writes as JSON, reads it back, and replays a batch onto a loaded
 * map. The document is an object with a deleteAll flag and a writes array of [name, kind, value],
 * in batch order, since a later write of a name replaces an earlier one. TextJson and TextFrom
 * mirror each other, as do the value switch in WritePendingWrites and ValueFrom, so a change of
 * format has to be made on both sides. Reading is all or nothing: one bad entry rejects the whole
 * file, so half a batch is never returned.
 */
#include "engine/prefs/PendingWrites.h"

#include "engine/core/CheckedFile.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace nw {

namespace {

// A name or text as JSON: a string when it is UTF-8, else its bytes in hex ({"hex": "..."}), so
// every byte the game wrote comes back.
nlohmann::json TextJson(std::string_view text) {
    nlohmann::json value = std::string(text);
    // The dump is made only for its check: building the value accepts any bytes, and dump throws
    // type_error on text that is not UTF-8.
    try {
        (void)value.dump();
        return value;
    } catch (const nlohmann::json::type_error&) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hex;
        // The bytes 61 ff become "61ff". The loop variable is unsigned so that the shift gives an
        // index from 0 to 15 even for bytes of 128 and up.
        for (unsigned char c : text) {
            hex += kHex[c >> 4];
            hex += kHex[c & 15];
        }
        return {{"hex", hex}};
    }
}

// Undoes TextJson. An object must hold the hex key and nothing else, with an even count of
// lowercase digits: "4a" gives 4 * 16 + 10 = 74, while "4A" or "4" gives nullopt.
std::optional<std::string> TextFrom(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_object() || value.size() != 1 || !value.contains("hex") || !value["hex"].is_string()) return std::nullopt;
    const std::string& hex = value["hex"].get_ref<const std::string&>();
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned int byte = 0;
        for (char c : {hex[i], hex[i + 1]}) {
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return std::nullopt;
            byte = byte * 16 + static_cast<unsigned int>(digit);
        }
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

// The value of a change, checked against its kind: nullopt when it cannot be one.
std::optional<PrefValue> ValueFrom(const std::string& kind, const nlohmann::json& v) {
    if (kind == "int") {
        // The parser keeps non-negative integers as unsigned, and is_number_integer is true for
        // those too, so this case comes first. 2147483648 is refused here rather than wrapped to a
        // negative int.
        if (v.is_number_unsigned()) {
            if (v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)) return PrefValue::Int(v.get<int>());
        } else if (v.is_number_integer()) {
            const long long i = v.get<long long>();
            if (i >= INT_MIN && i <= INT_MAX) return PrefValue::Int(static_cast<int>(i));
        }
    } else if (kind == "float") {
        if (v.is_number()) {
            const double d = v.get<double>();
            // Checked before the cast, which is undefined for a double outside the range of float:
            // 1e39 is refused.
            if (std::fabs(d) <= FLT_MAX) return PrefValue::Float(static_cast<float>(d));
        } else if (v.is_string()) {
            // What the writer gives the values JSON has no number for.
            const std::string& t = v.get_ref<const std::string&>();
            if (t == "nan" || t == "-nan") return PrefValue::Float(NAN);
            if (t == "inf" || t == "-inf") return PrefValue::Float(t[0] == '-' ? -INFINITY : INFINITY);
        }
    } else if (kind == "string") {
        if (std::optional<std::string> text = TextFrom(v)) return PrefValue::String(std::move(*text));
    }
    return std::nullopt;
}

}  // namespace

fs::path PendingWritesPath(const fs::path& storeFile) { return storeFile.string() + ".pending"; }

bool WritePendingWrites(const fs::path& file, const PrefBatch& batch, std::string* error) {
    nlohmann::json writes = nlohmann::json::array();
    for (const PrefBatch::Write& w : batch.writes()) {
        nlohmann::json value;
        switch (w.kind) {
            case PrefKind::Int: value = w.i; break;
            // JSON has no NaN or infinity: those go as text.
            case PrefKind::Float: value = std::isfinite(w.f) ? nlohmann::json(w.f) : nlohmann::json(std::to_string(w.f)); break;
            case PrefKind::String: value = TextJson(batch.TextOf(w)); break;
        }
        // ValueFrom picks its check by this word, so the words must be the same in both places.
        const char* kind = w.kind == PrefKind::Int ? "int" : w.kind == PrefKind::Float ? "float" : "string";
        writes.push_back({TextJson(batch.NameOf(w)), kind, std::move(value)});
    }
    const nlohmann::json doc = {{"deleteAll", batch.deleteAll}, {"writes", std::move(writes)}};
    const std::string text = doc.dump() + '\n';
    // Placed beside the target, so the rename stays within one folder.
    const fs::path temporary = file.string() + ".tmp";
    if (!WriteFileChecked(temporary, text, error)) return false;
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        if (error) *error = "cannot rename " + temporary.string() + ": " + ec.message();
        // The message above was built first because this call overwrites ec.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<PrefBatch> ReadPendingWrites(const fs::path& file, std::string* error) {
    // Cleared up front, so an empty error after nullopt means there was no file; TakePendingWrites
    // logs only when it is not empty.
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
    // With exceptions off, malformed JSON yields a discarded value, which is not an object and so
    // fails the next check.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object() || !doc.contains("writes") || !doc["writes"].is_array()) {
        if (error) *error = "it is not a list of changes";
        return std::nullopt;
    }
    PrefBatch batch;
    // Tested before value() below, which throws when the key holds another type. A missing key
    // counts as false.
    if (doc.contains("deleteAll") && !doc["deleteAll"].is_boolean()) {
        if (error) *error = "deleteAll is not true or false";
        return std::nullopt;
    }
    batch.deleteAll = doc.value("deleteAll", false);
    size_t number = 0;
    for (const nlohmann::json& w : doc["writes"]) {
        ++number;
        std::optional<std::string> name;
        if (w.is_array() && w.size() == 3 && w[1].is_string()) name = TextFrom(w[0]);
        if (!name) {
            if (error) *error = "change " + std::to_string(number) + " is not [name, kind, value]";
            return std::nullopt;
        }
        const std::string& kind = w[1].get_ref<const std::string&>();
        std::optional<PrefValue> value = ValueFrom(kind, w[2]);
        if (!value) {
            if (error) *error = "change " + std::to_string(number) + " holds no " + (kind == "int" ? "32-bit integer" : kind == "float" ? "32-bit float" : kind == "string" ? "text" : "value of a known kind");
            return std::nullopt;
        }
        batch.Add(*name, *value);
    }
    return batch;
}

void ApplyBatch(const PrefBatch& batch, PrefMap& values) {
    // The clearing comes first because the writes of a batch were made after its deletion:
    // deleteAll with a = 1 leaves just a.
    if (batch.deleteAll) values.clear();
    for (const PrefBatch::Write& w : batch.writes()) {
        PrefValue v = w.kind == PrefKind::Int     ? PrefValue::Int(w.i)
                      : w.kind == PrefKind::Float ? PrefValue::Float(w.f)
                                                  : PrefValue::String(std::string(batch.TextOf(w)));
        values.insert_or_assign(std::string(batch.NameOf(w)), std::move(v));
    }
}

}  // namespace nw
