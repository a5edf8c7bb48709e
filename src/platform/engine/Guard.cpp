/*
 * Turns the exception being handled into one error line, telling kinds apart by rethrowing it and
 * adding the component and callback when they are known.
 */
#include "platform/engine/Guard.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

#include <fmt/format.h>

namespace kiko {

void ReportException(const GuardContext& context) noexcept {
    try {
        std::string where;
        if (!context.type.empty()) where = fmt::format(" (in {}.{})", context.type, context.callback);
        try {
            // With no exception in flight this calls std::terminate. MissingReference derives from
            // std::exception, so its handler must stay first.
            throw;
        } catch (const MissingReference& e) {
            Log::Error(fmt::format("MissingReference: {}{}", e.what(), where));
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Exception: {}{}", e.what(), where));
        } catch (...) {
            Log::Error(fmt::format("Exception of an unknown type{}", where));
        }
    } catch (...) {
        // Logging itself failed (out of memory): nothing more can be said.
    }
}

}  // namespace kiko
