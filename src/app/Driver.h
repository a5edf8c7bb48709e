#pragma once
// The scenario driver: runs a line-based script against a running engine, headless and
// deterministic. The language is described in the README.

#include "platform/engine/Engine.h"

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace kiko::app {

/// How a script ended: 0 every line ran, 1 an expectation or action failed, 2 a malformed line,
/// 3 bad game data met while running.
struct DriverResult {
    int status = 0;
    std::string message;
};

class Driver {
public:
    Driver(Engine& engine, double frameSeconds, std::ostream& out) : m_engine(engine), m_frame(frameSeconds), m_out(out) {}

    /// Runs the script to its end or its first failure.
    DriverResult Run(std::istream& script);
    /// Runs one line (`number` is used in messages).
    DriverResult RunLine(std::string_view line, int number);

    /// Writes the picture of `screenshot NAME` (a plain file name without ".png"); set by the
    /// window, and throws when the file cannot be written. Unset, the command only says so.
    std::function<void(const std::string& name)> onScreenshot;

private:
    struct Token {
        std::string text;
        std::size_t begin;  // offset of the token in the line
        bool quoted;
    };
    struct Line {
        std::string_view raw;
        std::vector<Token> tokens;
        int number;
        /// The rest of the line from token `index`: a single quoted token unquoted, else raw text.
        [[nodiscard]] std::string Rest(std::size_t index) const;
    };

    DriverResult Execute(const Line& line);
    DriverResult Print(const Line& line);
    DriverResult Expect(const Line& line);
    DriverResult Call(const Line& line);
    DriverResult CheckData(const Line& line);
    void Advance(double seconds);
    GameObject* Object(const std::string& path) const;
    [[nodiscard]] std::string PrefText(const std::string& key) const;
    [[nodiscard]] std::string LabelText(GameObject& object) const;
    void PrintTree(const GameObject& object, int depth) const;
    void PrintAds() const;

    static DriverResult Malformed(const Line& line, std::string_view why);
    static DriverResult Failed(const Line& line, std::string_view why);

    Engine& m_engine;
    double m_frame;
    std::ostream& m_out;
    std::size_t m_dataErrorsSeen = 0;
};

}  // namespace kiko::app
