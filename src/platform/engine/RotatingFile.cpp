/*
 * Appends records through one file descriptor and keeps a list of segments saying where this run's
 * records start in each of the two files. Append checks the size, rotates when needed, then
 * writes; ForEachLine follows the segments through read streams of its own. While the descriptor
 * is open, the last segment lies in the current file. Fail closes the descriptor for good, so
 * later appends return false.
 */
#include "platform/engine/RotatingFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace kiko {
namespace {

std::filesystem::path Older(const std::filesystem::path& file) {
    std::filesystem::path older = file;
    older += ".1";
    return older;
}

}  // namespace

RotatingFile::RotatingFile(std::filesystem::path file, std::uintmax_t limit) : m_path(std::move(file)), m_limit(limit) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(m_path, ec);
    if (!ec && size >= m_limit) std::rename(m_path.c_str(), Older(m_path).c_str());
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        Fail("cannot open", errno);
        return;
    }
    struct stat info {};
    m_size = fstat(m_fd, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
    // A record an earlier run left cut short (killed while writing) is ended, so that this run's
    // first record starts a line of its own.
    if (m_size > 0) {
        std::ifstream in(m_path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_size - 1));
        if (in.get() != '\n' && ::write(m_fd, "\n", 1) == 1) ++m_size;
    }
    m_segments.push_back({true, m_size, 0});
}

RotatingFile::~RotatingFile() {
    if (m_fd >= 0) ::close(m_fd);
}

void RotatingFile::Fail(const std::string& what, int error) {
    m_error = fmt::format("{} {}: {}", what, m_path.string(), std::strerror(error));
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void RotatingFile::Rotate() {
    ::close(m_fd);
    // Cleared before the rename, so that Fail does not close the same descriptor number a second
    // time.
    m_fd = -1;
    if (std::rename(m_path.c_str(), Older(m_path).c_str()) != 0) {
        Fail("cannot rotate", errno);
        return;
    }
    // What was in the older file is gone; what was current is the older file now.
    while (!m_segments.empty() && !m_segments.front().current) {
        m_dropped += m_segments.front().records;
        m_segments.pop_front();
    }
    // The rename moves no bytes, so each offset stays valid in FILE.1.
    for (Segment& segment : m_segments) segment.current = false;
    // The rename freed the name; O_EXCL makes the open fail if a file has appeared there since, so
    // a new file starts at size 0.
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        Fail("cannot open", errno);
        return;
    }
    m_size = 0;
    m_segments.push_back({true, 0, 0});
}

bool RotatingFile::Append(std::string_view text) {
    if (m_fd < 0) return false;
    // With a limit of 100 and 90 bytes in the file, a 10-byte record still fits and an 11-byte one
    // rotates first. An empty file takes a record of any size, since rotating would gain no room.
    if (m_size > 0 && m_size + text.size() > m_limit) {
        Rotate();
        if (m_fd < 0) return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(m_fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A full disk, or a write past the process's file size limit.
            Fail("cannot write", n < 0 ? errno : ENOSPC);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    m_size += text.size();
    ++m_segments.back().records;
    return true;
}

void RotatingFile::ForEachLine(const std::function<bool(const std::string&)>& visit) const {
    for (const Segment& segment : m_segments) {
        if (segment.records == 0) continue;
        std::ifstream in(segment.current ? m_path : Older(m_path), std::ios::binary);
        if (!in) continue;
        in.seekg(static_cast<std::streamoff>(segment.offset));
        for (std::string line; std::getline(in, line);)
            if (!visit(line)) return;
    }
}

void RotatingFile::StartRun() {
    m_segments.clear();
    m_dropped = 0;
    // Starting at m_size hides earlier records from ForEachLine without touching the file; when
    // closed, there is no segment and nothing to visit.
    if (m_fd >= 0) m_segments.push_back({true, m_size, 0});
}

}  // namespace kiko
