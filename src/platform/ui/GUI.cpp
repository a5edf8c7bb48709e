#include "platform/ui/GUI.h"

#include "platform/engine/Engine.h"

namespace kiko {
namespace {

// The labels of one frame: a label drawn in a later frame starts a new list.
class GUIState : public EngineService {
public:
    explicit GUIState(Engine& /*engine*/) {}

    std::vector<GUILabel>& Current() {
        const std::int64_t frame = Engine::Current().GetClock().frameCount;
        if (frame != m_frame) {
            m_labels.clear();
            m_frame = frame;
        }
        return m_labels;
    }

private:
    std::vector<GUILabel> m_labels;
    std::int64_t m_frame = -1;
};

}  // namespace

void GUI::Label(const GUIRect& rect, std::string text, const GUIStyle& style) {
    Engine::Current().Service<GUIState>().Current().push_back({rect, std::move(text), style});
}

const std::vector<GUILabel>& GUI::Labels() { return Engine::Current().Service<GUIState>().Current(); }

}  // namespace kiko
