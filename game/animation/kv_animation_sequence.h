#pragma once
// KvAnimationSequence: named animations (sections of one ini file) played one after the other
// from a queue. A new queue replaces the old one; it is built at once or when the running
// animations have ended.

#include "animation/kv_animation.h"
#include "engine_headers/list.h"
#include "mfc/c_string.h"
#include "tessel/kv_inifile.h"

class KvTiledOverlay;

class KvAnimationSequence : public KvAnimator {
public:
    static constexpr int MaxEntries = 50;

    struct Entry {
        CString name;
        KvAnimation* animation = nullptr; // owned
    };

    KvAnimationSequence(KvTiledOverlay* target, KvInifile ini);
    ~KvAnimationSequence() override;

    void Update(DWORD time) override;
    void Reset(DWORD time) override;
    void Start(DWORD time) override;

    void Play(const char* names[], unsigned n, bool rebuildNow, bool loop);
    // A list of MaxEntries names or more is ignored.
    void Set(const LIST<CString>& names, bool rebuildNow, bool loop);
    // "INVALID_SEQUENCE" when there is no current entry.
    CString GetCurrentName() const;
    bool IsOneOf(const char* names[], unsigned n) const;
    // Also stops the sequence when its last entry has ended and nothing is queued.
    bool IsFinished();
    void Next(DWORD time);
    void Rebuild();

    KvTiledOverlay* target; // not owned
    KvInifile ini;
    LIST<CString> queue;
    bool queueLoop = false;
    Entry entries[MaxEntries];
    int current = -1;
    int count = 0;

private:
    void DeleteEntries();
};
