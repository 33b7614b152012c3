#pragma once
// TaxiJet (Taxi::Jet): one of the cab's six thrusters, a flame that plays its start, idle and stop
// animations from the taxi template's sections while the player thrusts. The first half of its
// strip is the flame, the second half the sputter of a misfire. All jets share one looping thrust
// sound that plays while any of them fires.

#include "animation/kv_animation_sequence.h"
#include "lumen/kv_tiled_overlay.h"
#include "tessel/kv_inifile.h"
#include "tessel/kv_string.h"

class Taxi;

class TaxiJet : public KvTiledOverlay {
public:
    TaxiJet();
    ~TaxiJet() override;
    TaxiJet(const TaxiJet&) = delete;
    TaxiJet& operator=(const TaxiJet&) = delete;

    // The jet's frames from a tile group and its animations from the template file; hidden and
    // idle afterwards. False when the tile group is missing (the jet then has no frames).
    bool Init(KvString groupName, KvInifile file);
    // The section names this jet plays.
    void SetNames(const char** start, int nStart, const char** stop, int nStop);
    void Start();
    void Stop();
    bool IsStopping() const;
    void FollowTaxi();

    void DrawToBack() override;
    bool SetCurrentImage(int frame) override;

    // Jets whose firing flag is set (the thrust loop sounds while this is above 0).
    static int FiringJets();
    // A new start-up: the next Init makes the plain thrust loop again.
    static void ForgetThrustSound();

    Taxi* cab = nullptr; // the owner
    KvTiledOverlay image;
    bool firing = false;
    const char** startNames = nullptr;
    const char** stopNames = nullptr;
    int startCount = 0;
    int stopCount = 0;
    int offsetX = 0;
    int offsetY = 0;
    bool misfiring = false;
    KvAnimationSequence* sequence = nullptr; // owned

private:
    // Firing ends: the count falls, and the loop stops with the last jet.
    void ClearFiring();
};
