#pragma once
// A fresh private folder for one test, removed with everything in it when
// the object goes. Entered, it is the current directory until then, for
// code that writes there (the preprocessor's files have fixed names).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace suite_test {

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "suite-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no scratch folder");
        path_ = pattern;
    }
    ~ScratchDir()
    {
        std::error_code error;
        if (!previous_.empty())
            std::filesystem::current_path(previous_, error);
        std::filesystem::remove_all(path_, error);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::filesystem::path &path() const { return path_; }

    // Makes the folder the current directory until the object goes.
    void enter()
    {
        if (previous_.empty())
            previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }

    // The path of name inside the folder.
    std::string file(std::string_view name) const { return (path_ / name).string(); }
    std::string operator/(std::string_view name) const { return file(name); }

    // Writes the bytes to name, making its folders; the file's path.
    std::string write(std::string_view name, std::string_view bytes) const
    {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, bytes);
        return file.string();
    }

    // Writes the bytes to a file of any path (its folder must exist).
    static void writeFile(const std::filesystem::path &file, std::string_view bytes)
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + file.string());
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The bytes of a file, or nothing when it is no regular file or cannot be
// opened.
inline std::optional<std::string> fileBytes(const std::filesystem::path &file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace suite_test
