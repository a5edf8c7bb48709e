#include "app/ProcessMemory.h"

#include <unistd.h>

#include <fstream>

namespace kiko::app {

std::uint64_t ResidentBytes() {
    // /proc/self/statm: total program size, then resident pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? resident * static_cast<std::uint64_t>(page) : 0;
}

}  // namespace kiko::app
