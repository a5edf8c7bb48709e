#pragma once
// Types the story teller's lines (see TypeWriterBase) and, 2 s of game time after the last
// character (or after the start, for an empty line), tells the story teller that the line was
// read. The object must carry a label.

#include "story/TypeWriterBase.h"

namespace kiko {

class UI2DTextTypeWriterV_1 : public TypeWriterBase {
public:
    void OnEnable() override;
    /// The typing routine, started whenever the object is enabled.
    Routine PlayText();
};

}  // namespace kiko
