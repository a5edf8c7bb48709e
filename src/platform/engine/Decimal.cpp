/*
 * Wraps a 50-digit decimal number from Boost behind a pointer, so that 0.1 + 0.2 gives exactly
 * 0.3. Text enters through Parse, a float through its 7-digit text, and ToString turns the result
 * back into plain digits. Each Decimal owns its own Value, so copies never share one.
 */
#include "platform/engine/Decimal.h"

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <fmt/format.h>

#include <cctype>

namespace kiko {

struct Decimal::Value {
    boost::multiprecision::cpp_dec_float_50 number;
};

Decimal::Decimal() : m_value(new Value{}) {}
Decimal::Decimal(const Value& value) : m_value(new Value(value)) {}
Decimal::Decimal(const Decimal& other) : m_value(new Value(*other.m_value)) {}
Decimal& Decimal::operator=(const Decimal& other) {
    if (this != &other) *m_value = *other.m_value;
    return *this;
}
Decimal::~Decimal() { delete m_value; }

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // The library accepts a few words ("inf", "nan") that are no amount of money.
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return std::nullopt;
    // The test above looks at single characters; their order is left to the library, which throws
    // on text it cannot read.
    try {
        return Decimal(Value{boost::multiprecision::cpp_dec_float_50(std::string(text))});
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Digits past the seventh are rounded away: 16777216 is formatted as "1.677722e+07" and so becomes
// 16777220.
Decimal Decimal::FromFloat(float value) {
    return Decimal(Value{boost::multiprecision::cpp_dec_float_50(fmt::format("{:.7g}", value))});
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    return Decimal(Decimal::Value{a.m_value->number + b.m_value->number});
}

bool operator>=(const Decimal& a, const Decimal& b) { return a.m_value->number >= b.m_value->number; }
bool operator==(const Decimal& a, const Decimal& b) { return a.m_value->number == b.m_value->number; }

std::string Decimal::ToString() const {
    // Thirty places are written and the padding is cut: "12.000..." loses its zeros, then its
    // point. Without a point the zeros belong to the number, as in 100.
    std::string text = m_value->number.str(30, std::ios_base::fixed);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A negative value too small for thirty places ends up here as "-0".
    if (text == "-0") text = "0";
    return text;
}

double Decimal::ToDouble() const { return m_value->number.convert_to<double>(); }

}  // namespace kiko
