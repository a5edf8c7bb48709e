#pragma once
// A list of calls made when something happens (a button is pressed, a slider moves): calls set in
// data, each naming a component inside the same document, a method callable by name and its
// argument, and listeners that code adds at run time.
//
//   "onClick": [ { "target": "Panel", "component": "MenuManager", "method": "OnPlay", "arg": 3 } ]

#include "platform/engine/Behaviour.h"

#include <functional>
#include <vector>

namespace kiko {

class CallList {
public:
    struct Call {
        Ref<Behaviour> target;
        const MethodInfo* method = nullptr;
        MethodArg arg;
    };

    /// Makes the data calls in order (skipping destroyed targets), then the listeners.
    void Invoke() const;
    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_listeners.clear(); }

    std::vector<Call> calls;

private:
    friend struct Codec<CallList>;
    std::vector<std::function<void()>> m_listeners;
};

template <>
struct Codec<CallList> {
    static void Read(const Json& j, CallList& v, ReadContext& c);
    static Json Write(const CallList& v);
    /// Copies the data calls with their targets pointed into the clone; listeners are not copied.
    static void Copy(CallList& dst, const CallList& src, const CloneMap& map);
};

}  // namespace kiko
