#pragma once
// What made each output of a project's build: the options its step ran
// with, kept in a small file beside the project, so that an output made with
// other options than today's is out of date, as build tools that track
// their command lines do. An output with no record, or written since its
// record was made (by another project's build, say), counts as made with
// unknown options.

#include "plover51/make/include_scan_cache.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace plover51 {

// The record of a step's options: a hash of their text.
std::uint64_t StepSignature(std::string_view stepText);

class BuildRecords {
public:
    // The records of the file; a file that is missing or not of this kind
    // gives none.
    explicit BuildRecords(std::string path);

    const std::string &path() const { return path_; }
    // True when the output, as it is now, was made by a step of this
    // signature.
    bool Matches(const std::string &output, const FileStamp &now, std::uint64_t signature) const;
    // The output as it is now was made by a step of this signature; a
    // missing output keeps no record.
    void Record(const std::string &output, const FileStamp &now, std::uint64_t signature);
    void Forget(const std::string &output);

    bool changed() const { return changed_; }
    // Puts the file in place whole; errno tells why it could not.
    bool Save();

private:
    struct Entry {
        std::uint64_t signature = 0;
        std::int64_t seconds = 0;
        long nanoseconds = 0;
    };
    std::string path_;
    std::map<std::string, Entry> entries_;
    bool changed_ = false;
};

}  // namespace plover51
