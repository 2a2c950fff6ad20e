/*
 * Answers the file service's calls from a map of path to entry. Calls look up the path and test
 * the entry before they change the map, so a refused call leaves the map as it was. Files opened
 * with create() hold a reference to the store and write through its map, so the store must outlive
 * them.
 */
#include "support/memory_files.h"

namespace pelora::testing {

namespace {

FileResult refused(FileStatus status, const char* reason) { return {status, reason}; }

// Meant for kinds other than regular: whatever is not a directory is called a FIFO.
const char* kind_name(MemoryFiles::Kind kind) {
    return kind == MemoryFiles::Kind::directory ? "a directory" : "a FIFO";
}

// Appends to the entry while it exists; a write after the entry was
// renamed or removed goes nowhere, as into an unlinked file.
class MemoryOutputFile : public OutputFile {
public:
    MemoryOutputFile(MemoryFiles& files, std::string path) : files_(files), path_(std::move(path)) {}
    bool write(std::string_view bytes) override {
        if (files_.full) return false;
        auto it = files_.entries.find(path_);
        if (it != files_.entries.end()) it->second.content.append(bytes);
        return true;
    }

private:
    MemoryFiles& files_;
    std::string path_;
};

}  // namespace

FileResult MemoryFiles::read(const std::string& path, std::size_t max_bytes, std::string& content) {
    content.clear();
    auto it = entries.find(path);
    if (it == entries.end()) return refused(FileStatus::missing, "No such file or directory");
    if (it->second.kind != Kind::regular) return refused(FileStatus::not_regular, kind_name(it->second.kind));
    // The part that fits is handed over even when the read is refused as too large: with max_bytes
    // 4, "abcdef" gives "abcd" and too_large.
    content = it->second.content.substr(0, max_bytes);
    if (it->second.content.size() > max_bytes) return refused(FileStatus::too_large, "too large");
    return {};
}

FileResult MemoryFiles::replace(const std::string& path, std::string_view content) {
    auto it = entries.find(path);
    if (it != entries.end()) {
        if (it->second.kind != Kind::regular) return refused(FileStatus::not_regular, kind_name(it->second.kind));
        if (it->second.read_only) return refused(FileStatus::read_only, "no write permission");
    }
    if (full) return refused(FileStatus::failed, "No space left on device");
    entries[path] = {Kind::regular, std::string(content)};
    return {};
}

FileResult MemoryFiles::create(const std::string& path, std::unique_ptr<OutputFile>& file) {
    // Dropped first, so that after a refusal the caller holds no file from an earlier call.
    file.reset();
    auto it = entries.find(path);
    if (it != entries.end()) {
        if (it->second.kind != Kind::regular) return refused(FileStatus::not_regular, kind_name(it->second.kind));
        if (it->second.read_only) return refused(FileStatus::read_only, "no write permission");
    }
    if (full) return refused(FileStatus::failed, "No space left on device");
    // An existing regular file is emptied here, before the first write.
    entries[path] = {};
    file = std::make_unique<MemoryOutputFile>(*this, path);
    return {};
}

FileResult MemoryFiles::rename(const std::string& from, const std::string& to) {
    auto it = entries.find(from);
    if (it == entries.end()) return refused(FileStatus::missing, "No such file or directory");
    auto target = entries.find(to);
    if (target != entries.end() && target->second.kind == Kind::directory)
        return refused(FileStatus::failed, "Is a directory");
    // Taken out before the erase, which ends the life of the entry `it` points to. Renaming a name
    // to itself also works: the entry is moved out, erased and put back.
    Entry moved = std::move(it->second);
    entries.erase(it);
    entries[to] = std::move(moved);
    return {};
}

bool MemoryFiles::remove(const std::string& path) {
    auto it = entries.find(path);
    if (it == entries.end() || it->second.kind == Kind::directory) return false;
    entries.erase(it);
    return true;
}

std::string MemoryFiles::content(const std::string& path) const {
    auto it = entries.find(path);
    return it != entries.end() && it->second.kind == Kind::regular ? it->second.content : std::string();
}

}  // namespace pelora::testing
