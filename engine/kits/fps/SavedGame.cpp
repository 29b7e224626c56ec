#include "engine/kits/fps/SavedGame.h"

#include "engine/reflect/Codecs.h"

#include "nw/Objects.h"
#include "nw/SceneObject.h"

#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <unistd.h>

namespace nw::fps {

namespace {
std::filesystem::path& Directory() {
    static std::filesystem::path dir;
    return dir;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Writes all of data to fd, retrying short writes.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::vector<SaveRecord> CollectSaveRecords() {
    std::vector<SaveRecord> out;
    for (SaveableObject* s : Objects::FindObjectsOfType<SaveableObject>())
        if (s->sceneObject()->activeInHierarchy()) out.push_back(s->GetSaveRecord());
    return out;
}

int ApplySaveRecords(const std::vector<SaveRecord>& records) {
    std::map<std::string, SaveableObject*> byName;
    for (SaveableObject* s : Objects::FindObjectsOfType<SaveableObject>())
        if (s->sceneObject()->activeInHierarchy()) byName.emplace(s->name(), s);
    int applied = 0;
    for (const SaveRecord& r : records) {
        auto it = byName.find(r.name);
        if (it == byName.end()) continue;
        it->second->ApplySaveRecord(r);
        ++applied;
    }
    return applied;
}

std::string EncodeSaveRecords(const std::vector<SaveRecord>& records) {
    Json list = Json::array();
    for (const SaveRecord& r : records)
        list.push_back({{"name", r.name}, {"intValue", r.intValue}, {"floatValue", r.floatValue},
                        {"boolValue", r.boolValue}});
    return list.dump();
}

bool DecodeSaveRecords(const std::string& text, std::vector<SaveRecord>& out, std::string* error) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return Fail(error, "not JSON");
    if (!j.is_array()) return Fail(error, "expected an array of records");
    std::vector<SaveRecord> records;
    const Json& list = j;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        const std::string at = "/" + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
            return Fail(error, at + ": expected a record with a string name");
        SaveRecord r;
        r.name = e["name"].get<std::string>();
        const Json iv = e.value("intValue", Json(0)), fv = e.value("floatValue", Json(0.0)),
                   bv = e.value("boolValue", Json(false));
        const bool intFits = iv.is_number_integer() && iv.get<long long>() >= INT_MIN && iv.get<long long>() <= INT_MAX &&
                             !(iv.is_number_unsigned() && iv.get<unsigned long long>() > INT_MAX);
        // A number past a float's range has no float to become (the conversion is undefined).
        const bool floatFits = fv.is_number() && std::fabs(fv.get<double>()) <= std::numeric_limits<float>::max();
        if (!intFits || !floatFits || !bv.is_boolean())
            return Fail(error, at + ": intValue, floatValue and boolValue must be an integer, a number within a "
                                    "float's range and a bool");
        r.intValue = iv.get<int>();
        r.floatValue = fv.get<float>();
        r.boolValue = bv.get<bool>();
        records.push_back(std::move(r));
    }
    out = std::move(records);
    return true;
}

bool WriteSavedGameFile(const std::filesystem::path& file, const std::vector<SaveRecord>& records,
                        std::string* error) {
    const std::string data = EncodeSaveRecords(records);
    std::filesystem::path temp = file;
    temp += ".tmp";
    // The save folder is made on the first save.
    std::error_code made;
    std::filesystem::create_directories(file.parent_path(), made);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot write " + temp.string() + ": " + std::strerror(errno));
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        std::remove(temp.c_str());
        return Fail(error, "cannot write " + temp.string() + ": " + std::strerror(savedErrno));
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        return Fail(error, "cannot replace " + file.string() + ": " + why);
    }
    // Make the rename itself durable.
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool ReadSavedGameFile(const std::filesystem::path& file, std::vector<SaveRecord>& out, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(error, "cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    if (!DecodeSaveRecords(text.str(), out, &why)) return Fail(error, file.string() + ": " + why);
    return true;
}

void SetSavedGameDirectory(std::filesystem::path directory) { Directory() = std::move(directory); }
const std::filesystem::path& SavedGameDirectory() { return Directory(); }

std::filesystem::path SavedGameFileFor(const std::string& saveKey) {
    if (Directory().empty() || saveKey.empty() || saveKey == "." || saveKey == "..") return {};
    for (unsigned char c : saveKey)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return {};
    return Directory() / (saveKey + ".save");
}

}  // namespace nw::fps
