/*
 * Flattens the live scene into the lists of shapes, particles and UI items that a frame is drawn
 * from. Snapshot::Read clears the lists, lets a Reader walk the hierarchy once, sorts the UI
 * items, adds the heroine's figure from what the walk found out, then takes the camera and the
 * OnGUI labels. ReadPicture fills a shape list by a walk of its own over one picture's subject and
 * shares the conversion of renderers into shapes. Items point to texts, images, models and
 * particle systems instead of copying them, so a snapshot is good only while those objects live
 * unchanged.
 */
#include "platform/window/Snapshot.h"

#include "platform/anim/CameraBrain.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/device/Device.h"
#include "platform/physics/Collider.h"
#include "platform/sdk/controller/ThirdPersonController.h"
#include "platform/ui/Button.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ModelPicture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/WorldMap.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace kiko::window {
namespace {

const Color kHeroine{0.95f, 0.55f, 0.45f, 1};
const Color kMarker{0.15f, 0.1f, 0.1f, 1};
const Color kCollider{0.62f, 0.64f, 0.6f, 1};
const Color kButton{0.85f, 0.85f, 0.85f, 1};
const Color kSilhouette{0.16f, 0.12f, 0.2f, 1};

glm::mat4 WorldMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()) * glm::scale(glm::mat4(1), t.LossyScale());
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// How the material's shader draws the shape: "Standard" and "Water" are shaded, others unlit.
void Shade(Shape& shape, const Material& material) {
    shape.water = material.shader == "Water";
    shape.lit = shape.water || material.shader == "Standard";
}

// The main texture `material` is drawn with: its own, or the one a picture dresses it in.
const Texture* MainTexture(const Material& material, const ModelPicture* picture) {
    return picture ? picture->TextureOf(material) : material.mainTexture.Get();
}

// Makes one shape per drawn part, placed by the part's bone. The renderer's centre goes through
// the object's matrix with w = 0, which turns and scales it but leaves out the object's position,
// already present in the bones' world matrices.
void AppendModel(const MeshRenderer& renderer, const ModelPicture* picture, std::vector<Shape>& out) {
    const Model& model = *renderer.model;
    // The renderer's centre moves the whole model within its object.
    const glm::mat4 shift =
        renderer.center == Vector3(0)
            ? glm::mat4(1)
            : glm::translate(glm::mat4(1), Vector3(WorldMatrix(renderer.transform()) * glm::vec4(renderer.center, 0)));
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        // A picture's stage may never have woken, so its bones are searched for.
        const Transform* bone = picture ? renderer.FindBone(i) : renderer.Bone(i);
        // A part without a bone has no place and one without a material no colour, so neither is
        // drawn.
        if (!bone || !part.material) continue;
        const Material& material = *part.material;
        const Texture* texture = MainTexture(material, picture);
        const Color worn = texture ? texture->Of(part.slot) : Color{1, 1, 1, 1};
        // A fully transparent slot colour in the texture hides its parts.
        if (worn.a <= 0) continue;
        Shape shape;
        shape.source = &model;
        shape.part = i;
        shape.model =
            shift * glm::translate(WorldMatrix(*bone), part.position) * glm::mat4_cast(math::Euler(part.rotation));
        // The size is not multiplied into the matrix; PictureRenderer::Frame relies on getting the
        // two apart.
        shape.size = part.size;
        shape.color = Times(material.color, worn);
        Shade(shape, material);
        out.push_back(shape);
    }
}

// The shapes of `renderer` on `object`, dressed by `picture` when it draws them into one.
void AppendRenderer(const GameObject& object, const MeshRenderer& renderer, const ModelPicture* picture,
                    std::vector<Shape>& out) {
    // A model takes precedence: the renderer's own mesh and size are then not used.
    if (renderer.model) {
        AppendModel(renderer, picture, out);
        return;
    }
    Shape shape;
    shape.mesh = renderer.mesh;
    shape.model = glm::translate(WorldMatrix(object.transform), renderer.center);
    shape.size = renderer.size;
    if (renderer.material) {
        const Material& material = *renderer.material;
        const Texture* texture = MainTexture(material, picture);
        shape.color = texture ? Times(material.color, texture->color) : Color(material.color);
        Shade(shape, material);
    }
    out.push_back(shape);
}

// A picture's subject below its root: objects by their own active flag, renderers by their
// enabled flag, each unless the picture says otherwise.
void AppendPictured(const GameObject& object, const ModelPicture& picture, std::vector<Shape>& out) {
    // The object passed in is not itself asked whether it shows; only its renderers and children
    // go through Shows. A subject that is inactive in the scene can therefore still be pictured.
    for (const auto& component : object.Components())
        if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
            renderer && picture.Shows(object, renderer->Enabled()))
            AppendRenderer(object, *renderer, &picture, out);
    for (const auto& child : object.transform.Children())
        if (picture.Shows(*child, child->ActiveSelf())) AppendPictured(*child, picture, out);
}

// The walk: hierarchy order, inactive subtrees skipped, the nearest RectTransform above passed down
// (a text without a rectangle of its own fills its parent's), and the sorting order of the nearest
// canvas.
class Reader {
public:
    Reader(Snapshot& out, const GameObject* heroine, const EventSystem& events)
        : m_out(out), m_heroine(heroine), m_events(events) {}

    void Visit(const GameObject& object, const RectTransform* parentRect, int order) {
        if (!object.ActiveSelf()) return;
        const RectTransform* rect = object.GetComponent<RectTransform>();
        // A disabled canvas leaves the order inherited from above. The new order holds for this
        // object's own items and for its subtree.
        if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->Enabled()) order = canvas->sortingOrder;
        const std::size_t first = m_out.ui.size();
        Components(object, rect ? rect : parentRect, rect != nullptr);
        const std::size_t last = m_out.ui.size();
        for (std::size_t i = first; i < last; ++i) m_out.ui[i].order = order;
        for (const auto& child : object.transform.Children()) Visit(*child, rect ? rect : parentRect, order);
        // Knobs are added after the children so that they come later in the list than whatever the
        // slider's child objects draw. The range was fixed before the children were visited, so
        // their sliders do not get a second knob.
        for (std::size_t i = first; i < last; ++i) {
            if (m_out.ui[i].kind != UiItem::Kind::Slider) continue;
            // A copy, because push_back may move the list's storage.
            UiItem knob = m_out.ui[i];
            knob.kind = UiItem::Kind::SliderKnob;
            m_out.ui.push_back(knob);
        }
    }

    const CameraBrain* brain = nullptr;
    bool heroineHasRenderer = false;
    Color heroineColor = kHeroine;

private:
    void Components(const GameObject& object, const RectTransform* rect, bool ownRect) {
        const bool inHeroine = m_heroine && object.transform.IsChildOf(m_heroine->transform);
        bool rendered = false;
        const Collider* solid = nullptr;
        const Image* image = nullptr;
        const Text* text = nullptr;
        const WorldMap* map = nullptr;
        const ModelPicture* picture = nullptr;
        bool button = false;
        bool buttonLive = true;
        for (const auto& component : object.Components()) {
            const Behaviour* c = component.get();
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(c)) {
                // Read before the enabled check, so a disabled renderer still lends its colour to
                // the capsule AddHeroine draws; with several materials the last one wins.
                if (inHeroine && renderer->material) heroineColor = renderer->material->color;
                if (!c->IsActiveAndEnabled()) continue;
                rendered = true;
                heroineHasRenderer = heroineHasRenderer || inHeroine;
                AddRenderer(object, *renderer);
                continue;
            }
            if (!c->IsActiveAndEnabled()) continue;
            if (const auto* collider = dynamic_cast<const Collider*>(c)) {
                // The first collider that is not a trigger stands for the object.
                if (!collider->isTrigger() && !solid) solid = collider;
            } else if (const auto* system = dynamic_cast<const ParticleSystem*>(c)) {
                if (system->isPlaying()) AddParticles(object, *system);
            } else if (const auto* b = dynamic_cast<const CameraBrain*>(c)) {
                if (!brain) brain = b;
            } else if (const auto* i = dynamic_cast<const Image*>(c)) {
                image = i;
            } else if (const auto* t = dynamic_cast<const Text*>(c)) {
                text = t;
            } else if (const auto* m = dynamic_cast<const WorldMap*>(c)) {
                map = m;
            } else if (const auto* p = dynamic_cast<const ModelPicture*>(c)) {
                if (p->Subject()) picture = p;
            } else if (const auto* bt = dynamic_cast<const Button*>(c)) {
                button = true;
                buttonLive = bt->interactable;
            } else if (ownRect) {
                // Reached only with a rectangle of the object's own, so rect is not null here and
                // not the parent's.
                AddWidget(*rect, c);
            }
        }
        // An object with a solid collider whose renderer is missing or disabled shows the
        // collider's shape. The heroine is left out because AddHeroine gives her a body.
        if (solid && !rendered && &object != m_heroine) AddCollider(object, *solid);
        if (ownRect && (image || button)) {
            // A button without an image still gets a plain grey box to press.
            UiItem item{UiItem::Kind::Box, rect->WorldRect(), image ? image->color : kButton};
            if (image) {
                item.fill = image->fillAmount();
                if (image->sprite && !image->sprite->image.empty()) item.image = &image->sprite->image;
                if (image->sprite) item.sprite = &image->sprite.Path();
            }
            item.picture = image ? picture : nullptr;
            item.button = button;
            item.pressed = button && m_events.Holds(object);
            item.dimmed = !buttonLive;
            item.angle = object.transform.EulerAngles().z;
            m_out.ui.push_back(item);
        }
        if (ownRect && map) {
            UiItem item{UiItem::Kind::WorldMap, rect->WorldRect(), Color{1, 1, 1, 1}};
            item.angle = object.transform.EulerAngles().z;
            item.mapCentre = map->centre;
            item.mapRange = map->range;
            m_out.ui.push_back(item);
        }
        if (text) {
            // Added after the box, so a label on the same object follows its background in the
            // list. With no rectangle anywhere above, the text gets the whole screen.
            UiItem item{UiItem::Kind::Text, rect ? rect->WorldRect() : ScreenRect(), text->color};
            item.text = &text->text;
            item.fontSize = static_cast<float>(text->fontSize);
            item.alignment = text->alignment;
            item.overflow = text->overflow;
            m_out.ui.push_back(item);
        }
    }

    static Rect ScreenRect() { return Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

    void AddRenderer(const GameObject& object, const MeshRenderer& renderer) {
        AppendRenderer(object, renderer, nullptr, m_out.shapes);
    }

    void AddCollider(const GameObject& object, const Collider& collider) {
        Shape shape;
        shape.model = glm::translate(WorldMatrix(object.transform), collider.center());
        shape.color = kCollider;
        if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
            shape.size = box->size();
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
            shape.mesh = MeshRenderer::Mesh::Sphere;
            shape.size = Vector3(sphere->radius() * 2);
        } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
            shape.mesh = MeshRenderer::Mesh::Capsule;
            shape.size = {capsule->radius() * 2, capsule->height(), capsule->radius() * 2};
        } else {
            // Other collider kinds have no primitive here and add no shape.
            return;
        }
        m_out.shapes.push_back(shape);
    }

    void AddParticles(const GameObject& object, const ParticleSystem& system) {
        m_out.particles.push_back({&system, object.transform.Position(), static_cast<float>(system.PlayTime())});
    }

    void AddWidget(const RectTransform& rect, const Behaviour* c) {
        if (const auto* slider = dynamic_cast<const Slider*>(c)) {
            UiItem item{UiItem::Kind::Slider, rect.WorldRect(), kButton};
            const float range = slider->maxValue - slider->minValue;
            // Value 3 on a slider from 2 to 6 gives 0.25; equal ends would divide by zero and give
            // 0 instead.
            item.fill = range != 0 ? (slider->value() - slider->minValue) / range : 0;
            item.dimmed = !slider->interactable;
            m_out.ui.push_back(item);
        } else if (const auto* toggle = dynamic_cast<const Toggle*>(c)) {
            UiItem item{UiItem::Kind::Toggle, rect.WorldRect(), kButton};
            item.on = toggle->isOn();
            item.dimmed = !toggle->interactable;
            m_out.ui.push_back(item);
        } else if (const auto* field = dynamic_cast<const InputField*>(c)) {
            UiItem item{UiItem::Kind::InputField, rect.WorldRect(), Color{1, 1, 1, 1}};
            item.text = &field->text();
            // 60 % of the field's height, up to 40: a 50 high field gets 30, a 100 high one gets
            // 40.
            item.fontSize = std::min(rect.WorldRect().height * 0.6f, 40.0f);
            item.alignment = TextAnchor::MiddleLeft;
            item.on = field->isFocused();
            item.dimmed = !field->interactable;
            m_out.ui.push_back(item);
        }
    }

    Snapshot& m_out;
    const GameObject* m_heroine;
    const EventSystem& m_events;
};

// Draws the heroine as a capsule with a facing bar when the walk met no enabled renderer on her,
// so it must run after the walk. The fallback measures put the capsule's lowest point at her
// origin: 0.9 - 1.8 / 2 = 0.
void AddHeroine(Snapshot& out, const GameObject& heroine, const Reader& reader) {
    const Transform& t = heroine.transform;
    const auto* capsule = heroine.GetComponent<CapsuleCollider>();
    const float radius = capsule ? capsule->radius() : 0.3f;
    const float height = capsule ? capsule->height() : 1.8f;
    const Vector3 center = capsule ? capsule->center() : Vector3(0, 0.9f, 0);
    const glm::mat4 world = WorldMatrix(t);
    if (reader.heroineHasRenderer) return;
    // The values follow the order of Shape's fields and must change with it.
    out.shapes.push_back({MeshRenderer::Mesh::Capsule, nullptr, 0, glm::translate(world, center),
                          Vector3(radius * 2, height, radius * 2), reader.heroineColor, true});
    // Where she faces: a bar on top of her head reaching out in front, seen from behind and above.
    const Vector3 bar(0, center.y + height / 2 + 0.04f, radius * 0.8f);
    // With the fallback measures the bar's centre is 1.84 up and 0.24 ahead. It is 0.08 thick, so
    // it rests on the capsule at 1.80, and 0.72 long, so it reaches from 0.12 behind her centre to
    // 0.60 in front.
    out.shapes.push_back({MeshRenderer::Mesh::Box, nullptr, 0, glm::translate(world, bar),
                          Vector3(0.12f, 0.08f, radius * 2.4f), kMarker, true});
}

}  // namespace

void ReadPicture(const ModelPicture& picture, std::vector<Shape>& out) {
    // The caller's list is reused, so a picture without a subject leaves it empty.
    out.clear();
    if (const GameObject* subject = picture.Subject()) AppendPictured(*subject, picture, out);
    if (!picture.Silhouette()) return;
    // One flat unlit colour over all shapes leaves only the outline to be seen.
    for (Shape& shape : out) {
        shape.color = kSilhouette;
        shape.lit = false;
        shape.water = false;
    }
}

void Snapshot::Read(const Engine& engine, const EventSystem& events) {
    camera.reset();
    shapes.clear();
    particles.clear();
    ui.clear();
    const ThirdPersonGameController* controller = ThirdPersonGameController::Instance.Get();
    const GameObject* heroine = controller ? controller->currentPlayer.Get() : nullptr;
    // The walk skips an inactive heroine, so she must not get a capsule either.
    if (heroine && !heroine->ActiveInHierarchy()) heroine = nullptr;

    time = static_cast<float>(engine.GetClock().time);
    Reader reader(*this, heroine, events);
    for (const auto& root : engine.Roots()) reader.Visit(*root, nullptr, 0);
    // Stable, so items of equal order stay in the order of the walk: orders 0, 10, 0 become 0, 0,
    // 10 with the two zeros as they were.
    std::ranges::stable_sort(ui, {}, &UiItem::order);
    if (heroine) AddHeroine(*this, *heroine, reader);

    // Without a brain or an active virtual camera, the camera stays empty.
    if (const VirtualCamera* live = reader.brain ? reader.brain->ActiveVirtualCamera() : nullptr) {
        CameraView view;
        view.position = live->transform().Position();
        view.rotation = live->ViewRotation();
        camera = view;
    }

    // Labels drawn by OnGUI this frame, rectangles measured from the top left.
    const float screenHeight = static_cast<float>(Screen::height());
    // Added after the sort, so labels follow the canvas items whatever their order.
    for (const GUILabel& label : GUI::Labels()) {
        // Turns the distance from the top into the bottom edge that the other rectangles use: y 20
        // and height 30 on a 1080 high screen give 1030.
        UiItem item{UiItem::Kind::Text,
                    Rect{label.rect.x, screenHeight - label.rect.y - label.rect.height, label.rect.width, label.rect.height},
                    label.style.textColor};
        item.text = &label.text;
        item.fontSize = static_cast<float>(label.style.fontSize);
        ui.push_back(item);
    }
}

}  // namespace kiko::window
