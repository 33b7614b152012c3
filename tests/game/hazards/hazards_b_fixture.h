// The hazards of this group under test: the real objects in the real game (play fixture: the
// bundled data with the tests' own levels), pictures of the tests' own, level objects made from
// in-memory sections, and the play step's update driven by hand.
#pragma once

#include "play_fixture.h"

#include "level_objects/game_sprite.h"
#include "app/hoverfare.h"
#include "tessel/kv_inifile.h"

#include <cstdint>
#include <string>

namespace hazbtest {

class HazardTest : public playtest::PlayTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An in-memory level section "[name]" of the file "hazards.map".
    static KvInifile::SECTION Section(const std::string& keys, const char* name = "S");
    // The unnamed section of an in-memory level file.
    static KvInifile::SECTION Unnamed(const std::string& keys);
    // An opaque picture under the data root (w x h, one colour, colour-key top-left pixel).
    void Picture(const std::string& relative, int w, int h, uint32_t rgb = 0x3080C0);
    // Removes a file of the tests' own from the data root.
    void RemoveFile(const std::string& relative);

    // A level object joins the level sprites (deleted with them).
    template <class T> T* Add(T* object) {
        app->m_levelSprites.AddTail(object);
        return object;
    }
    // n simulation steps as the play step makes them: every level sprite's Update, then one
    // frame of the real loop (the kernel moves, animates, collides and draws).
    void Steps(int n = 1);
    // Steps until the predicate holds (at most limit); whether it held.
    template <class Predicate> bool StepUntil(Predicate done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Steps(1);
        }
        return done();
    }
    // The application's clock, in ms.
    uint64_t Now() const;
    // A standing opaque obstacle of a collision type at world (x, y), in the level sprites.
    GameSprite* Obstacle(const char* type, int x, int y, int w, int h);
};

} // namespace hazbtest
