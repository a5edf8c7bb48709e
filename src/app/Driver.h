#pragma once
// The scenario driver: runs a line-based script against a running engine, headless and
// deterministic. The language is described in docs/scenarios.md. The whole script is read and its
// lines checked before the first one runs, so a malformed line ends the run before any plays.

#include "platform/engine/Engine.h"

#include <functional>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace kiko {
class Text;
}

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

    /// Checks every line of the script, then runs it to its end or its first failure. A stop
    /// signal ends it between two frames by throwing Stopped.
    DriverResult Run(std::istream& script);
    /// Reads and checks every line of the script without running any: status 0 or 2.
    DriverResult Check(std::istream& script);

    /// Writes the picture of `screenshot NAME` (a plain file name without ".png"); set by the
    /// window, and throws when the file cannot be written. Unset, the command only says so.
    std::function<void(const std::string& name)> onScreenshot;
    /// Asked before each line runs (the window: is it still open?); false ends the script there
    /// with status 1. Unset, every line runs.
    std::function<bool()> keepGoing;

    /// One command of the language: the words a line starts with (the last of them may list
    /// alternatives, "app pause|resume"), its forms as docs/scenarios.md writes them (several
    /// joined by " / "), and how it reads a line's words into the step that runs it. The check
    /// pass reads every line; the run pass runs the steps read.
    struct Line;
    using Step = std::function<DriverResult(Driver&, const Line&)>;
    struct Command {
        std::string_view words;
        std::string_view forms;
        /// Sets `step` (left empty by the block lines, which Run plays itself) or says why the
        /// line is malformed (status 2).
        DriverResult (*read)(const Line& line, Step& step);
    };
    /// Every command, in the order of the language's table.
    [[nodiscard]] static std::span<const Command> Commands();

    struct Token {
        std::string text;
        std::size_t begin;  // offset of the token in the line
        bool quoted;
    };
    struct Line {
        std::string raw;  // without a trailing comment
        std::vector<Token> tokens;
        int number;
        /// For `repeat`, the index of its `end` in the script's lines; for `end`, of its `repeat`.
        std::size_t partner = 0;
        Step step;
        /// The rest of the line from token `index`: a single quoted token unquoted, else raw text.
        [[nodiscard]] std::string Rest(std::size_t index) const;
    };

private:
    /// Reads the script into `lines` and reads each into its step (and checks that every
    /// `repeat` has its `end`); a malformed line is status 2.
    DriverResult Read(std::istream& script, std::vector<Line>& lines);
    /// Pairs `repeat` and `end` lines; a malformed pairing is status 2.
    static DriverResult PairBlocks(std::vector<Line>& lines, std::size_t index, std::vector<std::size_t>& open);
    /// Splits a line into words; a malformed line is status 2.
    static DriverResult Tokenize(std::string_view raw, int number, Line& line);
    /// Finds the line's command and reads the line with it.
    static DriverResult ReadStep(Line& line);
    static DriverResult ReadWalk(const Line& line, Step& step);
    static DriverResult ReadCall(const Line& line, Step& step);
    static DriverResult ReadDrag(const Line& line, Step& step);
    /// Status 3 when the line just run met bad game data.
    DriverResult CheckData(const Line& line);
    void PrintNotifications() const;
    void PrintMemory() const;
    void PrintAudio() const;
    void Frame();
    /// The object at PATH: a slash path from a root, or @Type for the first active object holding
    /// a component of registered type Type, optionally followed by a path below it.
    [[nodiscard]] GameObject* Object(const std::string& path) const;
    /// Why Object(path) found nothing.
    [[nodiscard]] static std::string Missing(const std::string& path);
    [[nodiscard]] static const Text* Label(const GameObject& object);
    [[nodiscard]] std::string PrefText(const std::string& key) const;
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
