#pragma once
// Exact decimal numbers for sums of money: parsed from and written to text, never built from
// binary floating-point literals (a float enters through its 7 significant digits).

#include <optional>
#include <string>
#include <string_view>

namespace kiko {

class Decimal {
public:
    Decimal();
    Decimal(const Decimal& other);
    Decimal& operator=(const Decimal& other);
    ~Decimal();

    /// The number written in `text`: optional white space around it, a sign, a decimal point
    /// and an exponent ("0.012", " -1.5e-3 "); nothing when it is not a number.
    [[nodiscard]] static std::optional<Decimal> Parse(std::string_view text);
    /// The float as its 7 significant digits show it (0.004f gives exactly 0.004).
    [[nodiscard]] static Decimal FromFloat(float value);

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend bool operator>=(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b);

    /// Plain decimal text without an exponent or trailing zeros ("0.008", "12", "-0.5").
    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] double ToDouble() const;

private:
    struct Value;
    explicit Decimal(const Value& value);
    Value* m_value;
};

}  // namespace kiko
