#pragma once
// What one frame of the window shows, read from the engine in one walk over the active objects:
// the camera, the shapes of the world, the heroine, particle clouds, and the UI model in drawing
// order. Reading only: building a snapshot changes nothing in the game. The pointers inside are
// valid until the game runs again (the snapshot is drawn right after it is built).

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ModelPicture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <glm/mat4x4.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kiko::window {

/// The live camera: where it is, where it looks, and its vertical field of view in degrees.
struct CameraView {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

/// A primitive: `mesh` of extents `size` placed by `model` (the object's world matrix moved to
/// the shape's centre); or part `part` of the model `source`, in its own size, placed by `model`
/// (its bone's world matrix moved to the part's placement).
struct Shape {
    MeshRenderer::Mesh mesh = MeshRenderer::Mesh::Box;
    const Model* source = nullptr;
    std::size_t part = 0;
    glm::mat4 model{1};
    Vector3 size{1, 1, 1};
    Color color;
    bool lit = true;
    /// Water: shaded, with ripples moving over it in time.
    bool water = false;
};

/// A playing particle system, where it stands and how long since it started.
struct ParticleCloud {
    const ParticleSystem* system = nullptr;
    Vector3 position{0, 0, 0};
    float age = 0;
};

/// One piece of the UI model, in screen pixels ((0, 0) bottom left).
struct UiItem {
    /// A slider is its track and, after whatever its object holds (the zones marked on a
    /// timing bar), its knob.
    enum class Kind { Box, Text, Slider, SliderKnob, Toggle, InputField, WorldMap };
    Kind kind = Kind::Box;
    Rect rect;
    Color color;
    /// Box: the part shown, from the left; Slider: where the value stands, 0..1.
    float fill = 1;
    /// Box: data path of the sprite's image, or empty; asset path of the sprite (its look in the
    /// skin), or empty.
    const std::string* image = nullptr;
    const std::string* sprite = nullptr;
    /// Box: a picture of objects drawn in it instead of its sprite's image, and the window's
    /// texture holding it (0 until the window has rendered it).
    const ModelPicture* picture = nullptr;
    unsigned texture = 0;
    /// Box: it is a button, and a finger holds it.
    bool button = false;
    bool pressed = false;
    /// Text and InputField: the text and how it is set.
    const std::string* text = nullptr;
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextOverflow overflow = TextOverflow::Wrap;
    /// Toggle: on; InputField: focused.
    bool on = false;
    /// Not interactable: drawn dimmed.
    bool dimmed = false;
    /// The sorting order of its canvas: items are drawn by it, then in hierarchy order.
    int order = 0;
    /// Box and WorldMap: how far the object is turned on the screen, degrees counterclockwise
    /// (`rect` bounds the turned rectangle).
    float angle = 0;
    /// WorldMap: the world point (x, z) in the middle of the disc and the metres to its rim.
    Vector2 mapCentre{0, 0};
    float mapRange = 0;
};

/// The shapes of `picture`'s subject as the picture shows them (its textures, its shown and hidden
/// objects), into `out` (emptied first).
void ReadPicture(const ModelPicture& picture, std::vector<Shape>& out);

struct Snapshot {
    std::optional<CameraView> camera;
    std::vector<Shape> shapes;
    std::vector<ParticleCloud> particles;
    std::vector<UiItem> ui;
    /// Game time of the frame, in seconds (moves the water).
    float time = 0;

    /// Rebuilds the snapshot from the running scene (keeps the vectors' storage); `events` tells
    /// which buttons are held.
    void Read(const Engine& engine, const EventSystem& events);
};

}  // namespace kiko::window
