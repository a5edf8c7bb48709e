#pragma once
// A planned way over the running engine's navigation mesh from a walker's position to a
// destination, kept as Detour's path corridor: as the walker moves, the start follows it and the
// corners ahead are string-pulled again, so a walker pushed aside still finds the way. Used by the
// navigation agents and by the heroine's controller when she walks to a destination.

#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kiko {

class NavPath {
public:
    /// How a plan turned out.
    enum class Plan {
        Planned,      // the destination lies on the mesh and is reached
        Snapped,      // it lay off the mesh; the path ends at the nearest point on it
        Partial,      // the mesh has no way to it; the path ends at the nearest point it reaches
                      // (only when planned with Reach::Nearest)
        Unreachable,  // no path: the destination or the walker is off the mesh, or the mesh has no
                      // way between them (or there is no mesh)
    };

    NavPath();
    ~NavPath();
    NavPath(NavPath&&) noexcept;
    NavPath& operator=(NavPath&&) noexcept;
    NavPath(const NavPath&) = delete;
    NavPath& operator=(const NavPath&) = delete;

    /// What to plan when the mesh has no way to the destination.
    enum class Reach {
        Whole,    // nothing: Unreachable
        Nearest,  // the way to the point nearest it that can be reached: Partial
    };

    /// Plans from `from` to `to`; on Unreachable the path is cleared.
    Plan PlanPath(const Vector3& from, const Vector3& to, Reach reach = Reach::Whole);
    /// Forgets the path.
    void Clear();
    /// A path planned on the current mesh.
    [[nodiscard]] bool Valid() const;
    /// Where the path ends (on the mesh).
    [[nodiscard]] Vector3 End() const;
    /// Moves the path's start to `position`, kept on the mesh's surface; returns where it is.
    Vector3 MoveStart(const Vector3& position);
    /// The path's start (on the mesh).
    [[nodiscard]] Vector3 Start() const;
    /// The corners ahead of the start, the end last; at most `maxCorners` (the end is then
    /// beyond them when `reachesEnd` comes back false).
    void Corners(std::vector<Vector3>& out, int maxCorners, bool* reachesEnd = nullptr) const;
    /// Where a walker at `from` heads for: the first corner ahead that is more than `reach`
    /// metres from it across (a corner it has all but reached counts as passed), else the end.
    [[nodiscard]] Vector3 SteerTarget(const Vector3& from, float reach = 0.1f) const;
    /// Metres along the path from its start to its end.
    [[nodiscard]] float RemainingDistance() const;

    /// The warning lines of the plans that were not Planned, naming `who`.
    [[nodiscard]] static std::string SnapWarning(const std::string& who, const Vector3& asked, const Vector3& used);
    [[nodiscard]] static std::string UnreachableWarning(const std::string& who, const Vector3& asked);
    [[nodiscard]] static std::string PartialWarning(const std::string& who, const Vector3& asked, const Vector3& used);

private:
    struct Corridor;
    std::unique_ptr<Corridor> m_corridor;
    std::uint32_t m_generation = 0;
};

}  // namespace kiko
