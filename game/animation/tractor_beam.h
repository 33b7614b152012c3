#pragma once
// TractorBeam: the police robot's beam, 50 small sprites scattered anew every frame along the
// segment between two world points that the owner sets before each update.

#include "lumen/kv_sprite.h"
#include "mfc/c_string.h"
#include "tessel/kv_point.h"

class KvWave;

class TractorBeam {
public:
    static constexpr int NumSprites = 50;

    TractorBeam() = default;
    TractorBeam(const TractorBeam&) = delete;
    TractorBeam& operator=(const TractorBeam&) = delete;

    // Loads the picture into every sprite; the beam counts as on but shows nothing until
    // TurnOff/TurnOn.
    void Init(const CString& picture, const CString& mask, int columns, int rows, int frames);
    void TurnOn();
    void TurnOff();
    // Every frame from the owner's draw.
    void Update();

    // "Tractor Beam.ogg", created by the first Init of the run.
    static KvWave& Sound();

    int next = 0;
    bool on = false;
    KvSprite sprites[NumSprites];
    KvPoint endA;
    KvPoint endB;
};
