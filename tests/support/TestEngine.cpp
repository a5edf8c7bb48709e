/*
 * Makes a uniquely named temporary folder, fills it with files on request and deletes it with its
 * owner.
 */
#include "TestEngine.h"

#include <stdexcept>

namespace kiko::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kiko-test-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path TempDir::Write(const std::filesystem::path& relative, const std::string& text) const {
    const auto file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

}  // namespace kiko::test
