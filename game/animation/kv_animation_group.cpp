/*
 * Forwards each animator call to every listed animation in list order. The destructor only empties
 * the list, so whoever created the members must delete them.
 */
#include "animation/kv_animation_group.h"

KvAnimationGroup::~KvAnimationGroup() {
    RemoveAll();
}

void KvAnimationGroup::Update(DWORD time) {
    for (POSITION pos = GetHeadPosition(); pos;) GetNext(pos)->Update(time);
}

void KvAnimationGroup::Reset(DWORD time) {
    for (POSITION pos = GetHeadPosition(); pos;) GetNext(pos)->Reset(time);
}

void KvAnimationGroup::Start(DWORD time) {
    for (POSITION pos = GetHeadPosition(); pos;) GetNext(pos)->Start(time);
}

void KvAnimationGroup::SetLoop(bool on) {
    for (POSITION pos = GetHeadPosition(); pos;) GetNext(pos)->SetLoop(on);
}
