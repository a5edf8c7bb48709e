#pragma once
// Who gives game time back. The game stops game time by setting the time scale to 0 and sets it
// back itself (the pause menu and its buttons, the rate prompt). The ad plug-in's stops (the ad
// break, the cross-promotion dialog) come on top of those and of one another: a dialog opens under
// the pause menu, or from the request of an ad break, and two breaks may overlap. So they share one
// hold: the first stop records the time scale in force and sets 0; the last to end sets the
// recorded scale back, unless the time scale is no longer 0 by then (whoever changed it owns it).

namespace kiko {

/// One holder's share of the plug-in's hold on game time; a member of the component that stops it.
class GameTimeStop {
public:
    /// Stops game time for this holder; nothing when it already holds.
    void Stop();
    /// Ends this holder's stop; the last one gives game time back. Nothing when it holds none.
    void Resume();

private:
    bool m_stopping = false;
};

}  // namespace kiko
