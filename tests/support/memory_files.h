// The file service in memory, for runs that must not touch the disk (the
// fuzz targets run the panel thousands of times a second). It keeps the
// service's rules: names that are no regular file are refused without being
// read, reads are bounded, a read-only file is not replaced, and a replace
// that is not allowed leaves the old content whole.
#pragma once

#include <map>
#include <string>

#include "platform/platform.h"

namespace pelora::testing {

class MemoryFiles : public FileSystem {
public:
    enum class Kind { regular, directory, fifo };
    struct Entry {
        Kind kind = Kind::regular;
        std::string content;
        bool read_only = false;
    };

    FileResult read(const std::string& path, std::size_t max_bytes, std::string& content) override;
    FileResult replace(const std::string& path, std::string_view content) override;
    FileResult create(const std::string& path, std::unique_ptr<OutputFile>& file) override;
    FileResult rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;

    void put(const std::string& path, std::string content) { entries[path] = {Kind::regular, std::move(content)}; }
    // The content of a regular file; empty when there is none.
    std::string content(const std::string& path) const;
    bool exists(const std::string& path) const { return entries.count(path) > 0; }

    std::map<std::string, Entry> entries;
    // Every replace and create fails as on a full disk.
    bool full = false;
};

}  // namespace pelora::testing
