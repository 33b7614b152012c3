// The hazards under test: the real objects in the real game (play fixture: the bundled data with
// levels of the tests' own, entered as the game enters them, on the hand-driven clock), pictures of
// the tests' own, level objects made from in-memory sections, and the play step's update driven by
// hand.
#pragma once

#include "play_fixture.h"

#include "level_objects/game_sprite.h"
#include "level_sections.h"
#include "null/null_audio_device.h"
#include "tessel/kv_inifile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hazardtest {

using testgame::Section;
using testgame::Unnamed;

class HazardTest : public playtest::PlayTest {
protected:
    void TearDown() override;

    // A level of the given sections: an 800 x 544 world (or the given parameters), no gravity, no
    // passengers, and the cab starting at (100, 100) unless the sections give a start of their own.
    static std::string Level(const std::string& sections, const std::string& parameters = "");
    // Level 1-1 of these sections, entered: the cab stands at its start and play runs.
    bool Play(const std::string& sections, const std::string& parameters = "", unsigned skill = 1,
              unsigned level = 1);
    // A fixture level of data/test/hazards as level (skill, level).
    void UseHazardLevel(const std::string& name, unsigned skill = 1, unsigned level = 1);

    // The level sprites of class T, in list order.
    template <class T> std::vector<T*> All() const {
        std::vector<T*> found;
        for (POSITION pos = app->m_levelSprites.GetHeadPosition(); pos;)
            if (T* t = dynamic_cast<T*>(app->m_levelSprites.GetNext(pos))) found.push_back(t);
        return found;
    }
    template <class T> T* First() const {
        const std::vector<T*> all = All<T>();
        return all.empty() ? nullptr : all.front();
    }

    // The clock at each of the next `count` plays of sounds whose name contains text, over at most
    // `limit` frames; beforeFrame runs before each frame.
    std::vector<uint64_t> HeardAt(const std::string& text, size_t count, int limit,
                                  const std::function<void()>& beforeFrame = {});
    // Every gap between neighbours lies within lo..hi.
    static void ExpectGaps(const std::vector<uint64_t>& times, uint64_t lo, uint64_t hi);

    // The plays of sounds whose name contains text since the last ForgetPlays.
    std::vector<null::NullAudioDevice::PlayRecord> PlaysOf(const std::string& text) const;
    void ForgetPlays();

    // Puts the cab's centre at a world point, standing still.
    void PlaceCab(int x, int y);
    // The same, with the view moved to it (a cab off the screen ends the level).
    void PlaceCabInView(int x, int y);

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

private:
    size_t m_playsSeen = 0;
};

} // namespace hazardtest
