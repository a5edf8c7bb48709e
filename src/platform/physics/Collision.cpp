/*
 * Gives range-checked access to a collision's contact points.
 */
#include "platform/physics/Collision.h"

#include "platform/engine/Object.h"

#include <string>

namespace kiko {

const ContactPoint& Collision::GetContact(int index) const {
    // Negatives must be caught before the cast, which would make -1 a huge index.
    if (index < 0 || index >= contactCount())
        throw MissingReference("contact index " + std::to_string(index) + " is out of range");
    return contacts[static_cast<std::size_t>(index)];
}

}  // namespace kiko
