#pragma once
// What the two typewriters share: they type the label on their own object character by
// character, on real time with one keystroke each, whenever the object becomes active, and
// remember the text when typing is interrupted.
//
// When enabled: `txt` := the label of the object; if it holds fewer than 3 characters and
// differs from `storylost`, `story` := `storylost` (typing resumes from the whole remembered
// text), else `story` := the label's text; the label is cleared and the subclass's typing
// routine starts. When disabled: a finished label (it holds exactly `story`) is cleared,
// otherwise `storylost` := `story`; the typing stops.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Text.h"

#include <string>

namespace kiko {

class TypeWriterBase : public Behaviour {
public:
    /// The label being typed (the one on this object).
    Ref<Text> txt;
    /// The text being typed.
    std::string story;
    /// The text of a typing that was interrupted.
    std::string storylost;

    /// Seconds of real time between two characters.
    static constexpr double kCharacterDelay = 0.0625;

    void OnDisable() override;

protected:
    /// Takes the label, chooses the text and clears the label; false when there is no label.
    bool PrepareText();
    /// Appends `story` to the label one character (UTF-8 sequence) at a time, with a keystroke
    /// each, character i + 1 due (i + 1) × kCharacterDelay s of real time after the start, so
    /// the pace does not depend on the frame rate.
    Routine TypeStory();
    /// True when the label holds exactly `story`.
    [[nodiscard]] bool Finished() const;
};

}  // namespace kiko
