// The assembler's only contact with the file system: opening a source for
// reading and writing an output file. Each is one small piece, so the
// suite's shared file layer can take their place in one spot.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace petrel {

// A regular file opened for binary reading, unbuffered (the caller
// buffers); null for anything else (missing, a folder, a device, a FIFO).
std::FILE *openSourceForReading(const std::string &path);

// An output file written in pieces and put in place only when it is
// closed: until then, and when anything fails, the old file stays.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // an unclosed file is dropped
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // False when the file cannot be made; the run goes on without it.
    bool Create(const std::string &path);
    bool IsOpen() const { return file_ != nullptr; }
    void Write(std::string_view bytes);
    // Writes what is pending and puts the file in place.
    void Close();

private:
    void Drop();

    std::FILE *file_ = nullptr;
    std::string path_;
    std::string temporary_;
    std::string pending_;
    bool failed_ = false;
};

}  // namespace petrel
