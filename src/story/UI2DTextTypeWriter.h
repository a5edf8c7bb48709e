#pragma once
// Types a label such as the HUD's objective text (see TypeWriterBase). After typing, on a level
// other than the first it hides the label's parent (the objective panel) 3 s of real time later
// when `MapTutorial` is set, and it shows `ConitnueButton` 1 s of real time later when that is
// set. Without a label on its object it only shows the continue button.

#include "story/TypeWriterBase.h"

namespace kiko {

class UI2DTextTypeWriter : public TypeWriterBase {
public:
    /// When set, the label's parent is hidden after typing (not on level 0).
    Ref<GameObject> MapTutorial;
    /// Optional: shown after typing (at once when there is no label).
    Ref<GameObject> ConitnueButton;

    static void Describe(TypeInfo<UI2DTextTypeWriter>& t);

    void OnEnable() override;
    /// The typing routine, started whenever the object is enabled.
    Routine PlayText();
};

}  // namespace kiko
