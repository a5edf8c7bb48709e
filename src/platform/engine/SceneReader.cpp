/*
 * Turns JSON documents into detached trees of game objects. ReadScene and ReadTemplate parse the
 * file, give the read context a way to look objects up by path, and hand a build step to
 * BuildDocument. That runs a TreeReader, which creates objects in the engine and records the
 * roots, then the queued fixups, and last detaches the roots and passes them to the caller as
 * owning pointers. The code after a Fail call relies on that call not returning.
 */
#include "platform/engine/SceneReader.h"

#include "platform/engine/Engine.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace kiko {
namespace {

// Object rejects a key that is missing here, so a new key needs an entry in this set as well as
// the code that reads it; the error text in Object repeats the list by hand.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",   "active",     "position", "rotation",
                                                        "scale",    "components", "children", "template"};

// The fallback is used only when the key is absent. A present value goes through the string codec,
// inside a scope for its key.
std::string StringAt(const Json& node, std::string_view key, ReadContext& c, std::string fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    ReadContext::Scope scope(c, key);
    std::string value;
    Codec<std::string>::Read(*it, value, c);
    return value;
}

class TreeReader {
public:
    TreeReader(Engine& engine, ReadContext& context) : m_engine(engine), m_c(context) {}

    // Builds a node under `parent` (or among the prototypes); on error everything built so far
    // is freed by the caller through Built().
    GameObject& Object(const Json& node, Transform* parent, const std::string& defaultName) {
        if (!node.is_object()) m_c.Fail("an object node", node);
        // Checked before anything is created, so a misspelled key fails while this node has no
        // object yet.
        for (const auto& [key, value] : node.items())
            if (!kObjectKeys.contains(key)) {
                ReadContext::Scope scope(m_c, key);
                m_c.Fail(fmt::format("unknown key '{}' of an object (expected one of name, tag, active, position, "
                                     "rotation, scale, components, children, template)", key));
            }

        GameObject* object = nullptr;
        if (auto it = node.find("template"); it != node.end()) {
            ReadContext::Scope scope(m_c, "template");
            if (!it->is_string()) m_c.Fail("a template resource path", *it);
            const GameObject* prototype = m_engine.LoadTemplate(it->get<std::string>());
            if (!prototype) m_c.Fail("a template resource path", *it);
            // The keys below are applied on top of the clone. defaultName plays no part on this
            // path: an unnamed copy keeps the name the clone came with.
            object = &m_engine.AdoptPrototype(m_engine.CloneTree(*prototype), parent);
        } else {
            object = &m_engine.CreateObject(defaultName, parent, false);
        }
        // Recorded before any value is read: if, say, "position" then fails, BuildDocument can
        // still find the tree and free it. Children are not recorded, as they are reached through
        // their root.
        if (!parent) m_roots.emplace_back(object);

        object->SetName(StringAt(node, "name", m_c, object->Name()));
        object->SetTag(StringAt(node, "tag", m_c, object->Tag()));
        if (auto it = node.find("active"); it != node.end()) {
            ReadContext::Scope scope(m_c, "active");
            bool active = true;
            Codec<bool>::Read(*it, active, m_c);
            object->SetActive(active);
        }
        Transform& t = object->transform;
        if (auto it = node.find("position"); it != node.end()) {
            ReadContext::Scope scope(m_c, "position");
            Vector3 p;
            Codec<Vector3>::Read(*it, p, m_c);
            t.SetLocalPosition(p);
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            ReadContext::Scope scope(m_c, "rotation");
            Quaternion r;
            Codec<Quaternion>::Read(*it, r, m_c);
            t.SetLocalRotation(r);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            ReadContext::Scope scope(m_c, "scale");
            Vector3 s;
            Codec<Vector3>::Read(*it, s, m_c);
            t.SetLocalScale(s);
        }
        // Each entry attaches a new component. Nothing looks for one the clone already has, so on
        // a template copy this list adds components and does not edit the copied ones.
        if (auto it = node.find("components"); it != node.end()) {
            ReadContext::Scope scope(m_c, "components");
            if (!it->is_array()) m_c.Fail("an array of components", *it);
            for (std::size_t i = 0; i < it->size(); ++i) {
                ReadContext::Scope item(m_c, i);
                Component((*it)[i], *object);
            }
        }
        if (auto it = node.find("children"); it != node.end()) {
            ReadContext::Scope scope(m_c, "children");
            if (!it->is_array()) m_c.Fail("an array of object nodes", *it);
            for (std::size_t i = 0; i < it->size(); ++i) {
                ReadContext::Scope item(m_c, i);
                Object((*it)[i], &t, "GameObject");
            }
        }
        return *object;
    }

    void Component(const Json& node, GameObject& object) {
        if (!node.is_object()) m_c.Fail("a component object with a \"type\"", node);
        auto typeIt = node.find("type");
        if (typeIt == node.end() || !typeIt->is_string()) m_c.Fail("a component object with a \"type\"", node);
        const TypeInfoBase* type = FindComponentType(typeIt->get<std::string>());
        if (!type) {
            ReadContext::Scope scope(m_c, "type");
            m_c.Fail("a registered component type", *typeIt);
        }
        Behaviour& component = m_engine.Attach(object, type->factory());
        void* fields = type->fromBehaviour(&component);
        for (const auto& [key, value] : node.items()) {
            if (key == "type") continue;
            ReadContext::Scope scope(m_c, key);
            // Taken before the field lookup, so a component field that is itself called "enabled"
            // cannot be set from a file.
            if (key == "enabled") {
                bool enabled = true;
                Codec<bool>::Read(value, enabled, m_c);
                component.SetEnabled(enabled);
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (!field) m_c.Fail(fmt::format("{} has no field '{}'", type->name, key));
            field->read(fields, value, m_c);
        }
        // Queued, not run here. The lambda holds raw pointers to the type info and the component's
        // fields, so the component must still exist when it runs.
        if (type->validate) m_c.Defer([type, fields](ReadContext& c) { type->validate(fields, c); });
    }

    std::vector<Ref<GameObject>>& Roots() { return m_roots; }

private:
    Engine& m_engine;
    ReadContext& m_c;
    std::vector<Ref<GameObject>> m_roots;
};

// Runs `build`, then the reference fixups; on any error frees what was built and rethrows.
template <class Build>
std::vector<std::unique_ptr<GameObject>> BuildDocument(Engine& engine, ReadContext& context, Build build) {
    TreeReader reader(engine, context);
    auto collect = [&] {
        std::vector<std::unique_ptr<GameObject>> out;
        for (const Ref<GameObject>& root : reader.Roots())
            if (GameObject* o = root.Get()) out.push_back(engine.Detach(*o));
        return out;
    };
    try {
        build(reader);
        // Fixups wait until the whole tree stands, because a path may name an object that comes
        // later in the file than the one referring to it.
        for (std::size_t i = 0; i < context.fixups.size(); ++i) context.fixups[i]();
    } catch (...) {
        collect();  // frees the half-built trees
        throw;
    }
    return collect();
}

}  // namespace

Json ReadJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Tested apart because on some platforms a folder opens as a stream and fails only on reading.
    // The error_code overload does not throw; a missing file gives false and is reported by the
    // open below.
    if (std::filesystem::is_directory(file, ec)) throw DataError(fmt::format("{}: cannot be read: it is a folder", file.string()));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(fmt::format("{}: cannot be read: {}", file.string(), std::strerror(errno)));
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Json> j = ParseJson(text.str(), &error);
    if (!j) throw DataError(fmt::format("{}: {}", file.string(), error));
    return std::move(*j);
}

// Unlike ReadScene, this lets keys other than "scenes" pass without complaint.
std::vector<std::string> ReadBuildList(const std::filesystem::path& file) {
    const Json j = ReadJsonFile(file);
    ReadContext c(file.string(), true);
    if (!j.is_object() || !j.contains("scenes")) c.Fail("an object with \"scenes\"", j);
    ReadContext::Scope scope(c, "scenes");
    std::vector<std::string> scenes;
    Codec<std::vector<std::string>>::Read(j.at("scenes"), scenes, c);
    return scenes;
}

std::vector<std::unique_ptr<GameObject>> ReadScene(Engine& engine, const std::filesystem::path& file) {
    const Json j = ReadJsonFile(file);
    ReadContext c(file.string(), true);
    if (!j.is_object()) c.Fail("a scene object with \"objects\"", j);
    for (const auto& [key, value] : j.items())
        if (key != "objects") {
            ReadContext::Scope scope(c, key);
            c.Fail(fmt::format("unknown key '{}' of a scene (expected objects)", key));
        }
    TreeReader* current = nullptr;
    // Captures `current` by reference because the reader exists only inside BuildDocument, whose
    // build step sets it before reading anything. The pointer dangles once BuildDocument returns,
    // so no lookup may happen after that.
    c.findObject = [&current](std::string_view path) -> GameObject* {
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (const Ref<GameObject>& root : current->Roots()) {
            if (!root || root->Name() != first) continue;
            if (slash == std::string_view::npos) return root.Get();
            // For "Menu/Panel/Play", `first` is "Menu" and Find gets "Panel/Play". Root names may
            // repeat: if one "Menu" lacks the path, the loop goes on to the next root of that
            // name.
            if (Transform* t = root->transform.Find(path.substr(slash + 1))) return &t->Owner();
        }
        return nullptr;
    };
    return BuildDocument(engine, c, [&](TreeReader& reader) {
        current = &reader;
        auto it = j.find("objects");
        // A scene without "objects" is accepted and yields no roots.
        if (it == j.end()) return;
        ReadContext::Scope scope(c, "objects");
        if (!it->is_array()) c.Fail("an array of object nodes", *it);
        for (std::size_t i = 0; i < it->size(); ++i) {
            ReadContext::Scope item(c, i);
            reader.Object((*it)[i], nullptr, "GameObject");
        }
    });
}

std::unique_ptr<GameObject> ReadTemplate(Engine& engine, const std::filesystem::path& file,
                                         const std::string& resourcePath) {
    const Json j = ReadJsonFile(file);
    ReadContext c(file.string(), true);
    TreeReader* current = nullptr;
    c.findObject = [&current](std::string_view path) -> GameObject* {
        GameObject* root = current->Roots().empty() ? nullptr : current->Roots().front().Get();
        if (!root) return nullptr;
        if (path.empty() || path == ".") return root;
        // Paths start below the root here, so "Panel/Play" does not include the root's own name,
        // unlike in a scene.
        Transform* t = root->transform.Find(path);
        return t ? &t->Owner() : nullptr;
    };
    // "Menus/MainMenu" gives "MainMenu". filename() keeps whatever follows a dot, in spite of the
    // variable's name.
    const std::string stem = std::filesystem::path(resourcePath).filename().string();
    auto roots = BuildDocument(engine, c, [&](TreeReader& reader) {
        current = &reader;
        reader.Object(j, nullptr, stem);
    });
    return std::move(roots.front());
}

}  // namespace kiko
