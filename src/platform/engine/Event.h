#pragma once
// A multicast event: a list of callbacks that subscribing and unsubscribing replace as a whole.
// A writer builds the new list from the one it read and swaps it in with a compare-and-exchange,
// retrying when another writer got there first; raising calls the list it read, so a callback
// may subscribe or unsubscribe (itself or others) while the event is being raised.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kiko {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    /// Names one subscription, for Unsubscribe.
    using Token = std::uint64_t;

    Event() : m_list(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Token Subscribe(Callback callback) {
        const Token token = m_next.fetch_add(1) + 1;
        Update([&](List& list) { list.emplace_back(token, callback); });
        return token;
    }

    void Unsubscribe(Token token) {
        Update([token](List& list) { std::erase_if(list, [token](const auto& entry) { return entry.first == token; }); });
    }

    void Clear() {
        Update([](List& list) { list.clear(); });
    }

    [[nodiscard]] bool Empty() const { return m_list.load()->empty(); }

    /// Calls every callback subscribed when the raise began, in the order they subscribed.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = m_list.load();
        for (const auto& [token, callback] : *list) callback(args...);
    }

private:
    using List = std::vector<std::pair<Token, Callback>>;

    template <class Edit>
    void Update(Edit edit) {
        std::shared_ptr<const List> seen = m_list.load();
        for (;;) {
            auto changed = std::make_shared<List>(*seen);
            edit(*changed);
            if (m_list.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(changed)))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> m_list;
    std::atomic<Token> m_next{0};
};

}  // namespace kiko
