#pragma once
// The real application for fuzz targets: started once per process, headless (null presenter,
// recording audio, hand-driven clock) on the bundled data with a level folder of its own, so an
// input goes through the same loading, level objects and frames as in play.

#include "app/hoverfare.h"

#include <memory>
#include <string>

namespace kvtesting {
class Harness;
}

namespace gamefuzz {

class GameFuzz {
public:
    // The one application of the process (made on first use, never destroyed).
    static GameFuzz& Get();

    // Ends with '/'.
    const std::string& Root() const { return m_root; }
    Hoverfare& App() { return *m_app; }

    // Level 1 of skill 1 becomes this text.
    void WriteLevel(const std::string& text);
    // START_LEVEL on level 1 of skill 1, the start panel's OK, then frames of the real loop; the
    // level is cleared at the end as when play stops.
    void Play(int frames);

private:
    GameFuzz();

    std::string m_root;
    std::unique_ptr<kvtesting::Harness> m_harness;
    std::unique_ptr<Hoverfare> m_app;
};

} // namespace gamefuzz
