// The hazards of group A under test: the real application on the bundled data with levels of the
// tests' own, entered as the game enters them, on the hand-driven clock.
#pragma once

#include "play_fixture.h"

#include "level_objects/game_sprite.h"
#include "null/null_audio_device.h"
#include "tessel/kv_inifile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hazardtest {

class HazardTest : public playtest::PlayTest {
protected:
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

    // An in-memory level section "[name]" with the given keys (the file is "test.map").
    static KvInifile::SECTION Section(const std::string& keys, const char* name = "S");

private:
    size_t m_playsSeen = 0;
};

} // namespace hazardtest
