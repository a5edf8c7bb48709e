/*
 * Defines inside namespace std floating-point from_chars, bit_cast, an atomic shared_ptr and the
 * whole-range algorithms. Parsing runs in two steps: a scanner finds where the number ends, then
 * strtold converts a copy of just that text. The range algorithms unpack their argument into an
 * iterator pair and forward to the classic algorithm, folding any projection into the predicate or
 * comparator. As the names are the standard's own, a library that already defines them would clash
 * with these.
 */
#pragma once
// What the C++20 standard library of Debian's Emscripten (libc++ 13) lacks and the game uses,
// included ahead of every source file of the web build only (cmake/Web.cmake). Each piece follows
// the standard's interface as far as the game calls it; a newer Emscripten makes this file go.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace std {

template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    // The builtin keeps this usable in constant expressions, where a memcpy of the bytes would not
    // be.
    return __builtin_bit_cast(To, from);
}

namespace kiko_compat {
// The longest prefix of [first, last) in from_chars' general floating-point form: an optional
// minus, digits with an optional point, an optional exponent; or inf, infinity, nan.
inline const char* FloatEnd(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // Matches a lower-case word in either case, since setting bit 0x20 turns 'I' into 'i'. p moves
    // only on a full match, so a failed try leaves it in place for the next word.
    auto word = [&](const char* w) {
        const std::size_t n = std::strlen(w);
        if (static_cast<std::size_t>(last - p) < n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if ((p[i] | 0x20) != w[i]) return false;
        p += n;
        return true;
    };
    // "infinity" has to be tried before "inf", or the shorter word would match first and leave
    // "inity" unread.
    if (word("infinity") || word("inf") || word("nan")) return p;
    const char* digits = p;
    while (p != last && *p >= '0' && *p <= '9') ++p;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && *p >= '0' && *p <= '9') ++p;
    }
    // Returning first means no number: "", "-", "." and "-." end here, while "5." and ".5" have a
    // digit and go on.
    if (p - digits == 0 || (p - digits == 1 && *digits == '.')) return first;
    if (p != last && (*p == 'e' || *p == 'E')) {
        // The exponent is scanned with a separate pointer and accepted only if it has a digit:
        // "2e+5" is taken whole, but "2e+" ends after the 2.
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        const char* exponent = e;
        while (e != last && *e >= '0' && *e <= '9') ++e;
        if (e != exponent) p = e;
    }
    return p;
}

// On either error value is left as it was; the returned pointer is first when nothing matched and
// the number's end when it is out of range.
template <class T>
from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
    const char* end = FloatEnd(first, last);
    if (end == first) return {first, errc::invalid_argument};
    // The copy gives strtold its terminating null and stops it reading further than the scan: of
    // "0x10" it sees only "0", not a hexadecimal number.
    const std::string text(first, end);
    // strtold sets errno on failure but does not clear it on success, so an old ERANGE would be
    // taken for this call's.
    errno = 0;
    char* stop = nullptr;
    const long double parsed = std::strtold(text.c_str(), &stop);
    if (errno == ERANGE) return {end, errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {end, errc{}};
}
}  // namespace kiko_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return kiko_compat::FromCharsFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return kiko_compat::FromCharsFloat(first, last, value);
}

/// std::atomic<std::shared_ptr<T>> through the shared_ptr atomic free functions.
template <class T>
class atomic<shared_ptr<T>> {
public:
    atomic() noexcept = default;
    atomic(shared_ptr<T> value) noexcept : m_value(std::move(value)) {}  // NOLINT
    atomic(const atomic&) = delete;
    atomic& operator=(const atomic&) = delete;

    shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept { return std::atomic_load(&m_value); }
    void store(shared_ptr<T> value, memory_order = memory_order_seq_cst) noexcept {
        std::atomic_store(&m_value, std::move(value));
    }
    // On failure expected receives the current pointer, so a retry loop can go round again without
    // a separate load.
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired) noexcept {
        return std::atomic_compare_exchange_weak(&m_value, &expected, std::move(desired));
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired) noexcept {
        return std::atomic_compare_exchange_strong(&m_value, &expected, std::move(desired));
    }

private:
    // Reached after construction only through the atomic free functions; a plain access during
    // another thread's store would be a data race.
    shared_ptr<T> m_value;
};

namespace ranges {
namespace kiko_compat {
template <class R>
auto Begin(R& r) {
    using std::begin;
    return begin(r);
}
template <class R>
auto End(R& r) {
    using std::end;
    return end(r);
}
template <class It>
struct Span {
    // Iterators only, no elements: valid as long as the range they came from.
    It first, last;
    It begin() const { return first; }
    It end() const { return last; }
};
// Compares by projection, as the range algorithms do.
template <class Proj, class Comp>
auto ByProjection(Proj& proj, Comp& comp) {
    // Holds proj and comp by reference, so it must not outlive the algorithm call that owns them.
    // std::invoke lets a projection be a member pointer as well as a callable.
    return [&](const auto& a, const auto& b) { return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b)); };
}
}  // namespace kiko_compat

template <class R, class Pred, class Proj = identity>
bool any_of(R&& r, Pred pred, Proj proj = {}) {
    return std::any_of(kiko_compat::Begin(r), kiko_compat::End(r),
                       [&](const auto& x) { return std::invoke(pred, std::invoke(proj, x)); });
}
template <class R, class Pred, class Proj = identity>
bool all_of(R&& r, Pred pred, Proj proj = {}) {
    return std::all_of(kiko_compat::Begin(r), kiko_compat::End(r),
                       [&](const auto& x) { return std::invoke(pred, std::invoke(proj, x)); });
}
template <class R, class Pred, class Proj = identity>
auto count_if(R&& r, Pred pred, Proj proj = {}) {
    return std::count_if(kiko_compat::Begin(r), kiko_compat::End(r),
                         [&](const auto& x) { return std::invoke(pred, std::invoke(proj, x)); });
}
// Gives the end iterator when nothing matches. The result points into r, so r must outlive it.
template <class R, class V, class Proj = identity>
auto find(R&& r, const V& value, Proj proj = {}) {
    return std::find_if(kiko_compat::Begin(r), kiko_compat::End(r),
                        [&](const auto& x) { return std::invoke(proj, x) == value; });
}
template <class R, class Comp = ranges::less, class Proj = identity>
void sort(R&& r, Comp comp = {}, Proj proj = {}) {
    std::sort(kiko_compat::Begin(r), kiko_compat::End(r), kiko_compat::ByProjection(proj, comp));
}
template <class R, class Comp = ranges::less, class Proj = identity>
void stable_sort(R&& r, Comp comp = {}, Proj proj = {}) {
    std::stable_sort(kiko_compat::Begin(r), kiko_compat::End(r), kiko_compat::ByProjection(proj, comp));
}
// The first of equal largest elements wins; an empty range gives its end.
template <class R, class Comp = ranges::less, class Proj = identity>
auto max_element(R&& r, Comp comp = {}, Proj proj = {}) {
    return std::max_element(kiko_compat::Begin(r), kiko_compat::End(r), kiko_compat::ByProjection(proj, comp));
}
template <class R>
auto unique(R&& r) {
    auto last = kiko_compat::End(r);
    // The span is the leftover tail, ready to be erased: 1 1 2 2 3 becomes 1 2 3 and the span
    // covers the last two places. Only neighbouring duplicates are dropped, so sort first to
    // remove them all.
    return kiko_compat::Span<decltype(last)>{std::unique(kiko_compat::Begin(r), last), last};
}
// out needs room for every element of r, or must be an inserter.
template <class R, class Out, class F>
void transform(R&& r, Out out, F f) {
    std::transform(kiko_compat::Begin(r), kiko_compat::End(r), out, f);
}
template <class R, class V>
void replace(R&& r, const V& old, const V& now) {
    std::replace(kiko_compat::Begin(r), kiko_compat::End(r), old, now);
}
// r must already be ordered by the same comp and proj. In 1 2 2 3, the value 2 gives index 1 here
// and index 3 from upper_bound.
template <class R, class V, class Comp = ranges::less, class Proj = identity>
auto lower_bound(R&& r, const V& value, Comp comp = {}, Proj proj = {}) {
    return std::lower_bound(kiko_compat::Begin(r), kiko_compat::End(r), value,
                            [&](const auto& x, const V& v) { return std::invoke(comp, std::invoke(proj, x), v); });
}
template <class R, class V, class Comp = ranges::less, class Proj = identity>
auto upper_bound(R&& r, const V& value, Comp comp = {}, Proj proj = {}) {
    return std::upper_bound(kiko_compat::Begin(r), kiko_compat::End(r), value,
                            [&](const V& v, const auto& x) { return std::invoke(comp, v, std::invoke(proj, x)); });
}
// Needs r in ascending order by <.
template <class R, class V>
bool binary_search(R&& r, const V& value) {
    return std::binary_search(kiko_compat::Begin(r), kiko_compat::End(r), value);
}
}  // namespace ranges

}  // namespace std
