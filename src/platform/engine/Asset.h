#pragma once
// Shared, read-only data records (audio clips, sprites, animator controllers, settings) named by
// asset path: "Audio/Menu" is the record in assets/Audio/Menu.json (or the same path in an
// overlay). Each file is read once per engine and shared by every field that names it.

#include "platform/engine/Engine.h"
#include "platform/engine/SceneReader.h"

#include <memory>
#include <string>
#include <typeindex>

namespace kiko {

template <class T>
class Asset {
public:
    Asset() = default;

    /// The record at `path`, or an empty asset when there is no such file; throws DataError when
    /// the file holds bad data.
    static Asset Load(std::string_view path);

    [[nodiscard]] const T* Get() const { return m_value.get(); }
    const T* operator->() const { return &Require(); }
    const T& operator*() const { return Require(); }
    explicit operator bool() const { return m_value != nullptr; }
    /// The asset path this was loaded from ("" when empty).
    [[nodiscard]] const std::string& Path() const { return m_path; }

    const T& Require() const {
        if (!m_value) throw MissingReference("asset is not set");
        return *m_value;
    }
    friend bool operator==(const Asset& a, const Asset& b) { return a.m_value == b.m_value; }

private:
    std::shared_ptr<const T> m_value;
    std::string m_path;
};

template <class T>
Asset<T> Asset<T>::Load(std::string_view path) {
    Engine& engine = Engine::Current();
    const std::string key(path);
    auto file = engine.FindAsset(key + ".json");
    Asset asset;
    if (!file) return asset;
    asset.m_path = key;
    asset.m_value = std::static_pointer_cast<const T>(engine.CachedAsset(typeid(T), key, [&] {
        const Json j = ReadJsonFile(*file);
        ReadContext context(file->string(), true);
        auto value = std::make_shared<T>();
        Codec<T>::Read(j, *value, context);
        return std::shared_ptr<const void>(std::move(value));
    }));
    return asset;
}

/// An asset field holds the asset's path, or null.
template <class T>
struct Codec<Asset<T>> {
    static void Read(const Json& j, Asset<T>& v, ReadContext& c) {
        v = {};
        if (j.is_null()) return;
        if (!j.is_string()) c.Fail("an asset path, or null", j);
        v = Asset<T>::Load(j.get<std::string>());
        if (!v) c.Fail("an asset path (no such asset)", j);
    }
    static Json Write(const Asset<T>& v) { return v ? Json(v.Path()) : Json(nullptr); }
};

}  // namespace kiko
