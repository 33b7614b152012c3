/*
 * Plays a list of animations built from sections of one ini file, advancing to the next when the
 * current one stops playing. Set stores a queue of names. Rebuild turns the queue into owned
 * entries and then empties it. If a rebuild is not forced, Update runs it once the last entry has
 * ended. IsFinished both answers and, with nothing queued, stops the sequence.
 */
#include "animation/kv_animation_sequence.h"

#include "win32/tick_clock.h"

KvAnimationSequence::KvAnimationSequence(KvTiledOverlay* overlay, KvInifile file)
    : target(overlay), ini(file) {}

KvAnimationSequence::~KvAnimationSequence() {
    DeleteEntries();
}

void KvAnimationSequence::DeleteEntries() {
    for (int i = 0; i < count; ++i) {
        delete entries[i].animation;
        entries[i].animation = nullptr;
        entries[i].name.Empty();
    }
    count = 0;
    current = -1;
}

void KvAnimationSequence::Play(const char* names[], unsigned n, bool rebuildNow, bool loop) {
    LIST<CString> list;
    for (unsigned i = 0; i < n; ++i) list.AddTail(CString(names[i]));
    Set(list, rebuildNow, loop);
}

void KvAnimationSequence::Set(const LIST<CString>& names, bool rebuildNow, bool loop) {
    if (names.GetCount() >= MaxEntries) return;
    // Rebuild empties `queue` itself, so passing the queue back in must not copy it onto itself.
    if (&names != &queue) queue = names;
    queueLoop = loop;
    if (rebuildNow || IsFinished()) {
        Rebuild();
        return;
    }
    // Let the running animations end; Update builds the queue then.
    for (int i = 0; i < count; ++i) entries[i].animation->SetLoop(false);
    SetLoop(false);
}

void KvAnimationSequence::Rebuild() {
    DeleteEntries();
    // At most MaxEntries - 1 (49) entries are built, even though Set accepts up to 49 names.
    for (POSITION pos = queue.GetHeadPosition(); pos && count < MaxEntries - 1;) {
        const CString& name = queue.GetNext(pos);
        entries[count].name = name;
        entries[count].animation = new KvAnimation(ini.GetSection(name), target);
        ++count;
    }
    SetLoop(queueLoop);
    current = count > 0 ? 0 : -1;
    // Emptying the queue stops Update from rebuilding again on the next finished pass.
    queue.RemoveAll();
}

void KvAnimationSequence::Start(DWORD) {
    if (count <= 0) return;
    playing = true;
    // With exactly one entry, only `playing` is set, and the animation keeps the state its ini
    // section gave it.
    if (count > 1) {
        entries[0].animation->SetLoop(false);
        entries[0].animation->Start(GetTickCount());
    }
}

void KvAnimationSequence::Update(DWORD time) {
    if (count == 0 || current < 0) return;
    entries[current].animation->Update(GetTickCount());
    // A finished sequence with a waiting queue switches to the new list before advancing.
    if (IsFinished() && !queue.IsEmpty()) {
        Rebuild();
        return;
    }
    if (playing && !IsFinished() && !entries[current].animation->IsPlaying()) Next(time);
}

bool KvAnimationSequence::IsFinished() {
    if (count == 0) return true;
    if (loop) return false;
    // Only the last entry having stopped counts as finished; earlier stopped entries are handled
    // by Next.
    if (current == count - 1 && !entries[current].animation->IsPlaying()) {
        if (queue.IsEmpty()) Stop();
        return true;
    }
    return false;
}

void KvAnimationSequence::Next(DWORD time) {
    if (current < count - 1) {
        ++current;
        entries[current].animation->Reset(time);
    }
}

void KvAnimationSequence::Reset(DWORD time) {
    if (count <= 0) return;
    entries[0].animation->Reset(time);
    current = 0;
}

CString KvAnimationSequence::GetCurrentName() const {
    if (current < 0 || current >= count) return CString("INVALID_SEQUENCE");
    return entries[current].name;
}

bool KvAnimationSequence::IsOneOf(const char* names[], unsigned n) const {
    const CString name = GetCurrentName();
    for (unsigned i = 0; i < n; ++i)
        if (name == names[i]) return true;
    return false;
}
