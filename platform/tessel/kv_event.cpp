/*
 * Keeps a two-way link between broadcasters and listeners. AddListener records the listener in the
 * source's m_listeners and the source in the listener's m_sources, and RemoveListener and the
 * destructor undo both sides. Broadcast walks m_listeners while a depth counter is raised.
 * Removals during that walk only null their slot, and Compact drops the nulls once the outermost
 * broadcast returns.
 */
#include "tessel/kv_event.h"

namespace {

bool Contains(const LIST<KvEvent*>& list, KvEvent* item) {
    return list.Find(item) != nullptr;
}

void Erase(LIST<KvEvent*>& list, KvEvent* item) {
    if (POSITION pos = list.Find(item)) list.RemoveAt(pos);
}

} // namespace

KvEvent::~KvEvent() {
    // Unhook both ways so nobody broadcasts to, or is removed from, a dead object.
    while (!m_sources.IsEmpty()) {
        KvEvent* source = m_sources.RemoveHead();
        source->RemoveListener(this);
    }
    // Each listener has this source taken out of its m_sources before OnSourceDestroyed runs, so
    // the callback finds no link back; slots blanked during a broadcast are skipped.
    for (POSITION pos = m_listeners.GetHeadPosition(); pos;) {
        KvEvent* listener = m_listeners.GetNext(pos);
        if (!listener) continue;
        Erase(listener->m_sources, this);
        listener->OnSourceDestroyed(this);
    }
    m_listeners.RemoveAll();
}

void KvEvent::AddListener(KvEvent* listener) {
    if (!listener || listener == this || Contains(m_listeners, listener)) return;
    m_listeners.AddTail(listener);
    listener->m_sources.AddTail(this);
}

void KvEvent::RemoveListener(KvEvent* listener) {
    if (!listener) return;
    POSITION pos = m_listeners.Find(listener);
    if (!pos) return;
    // During a broadcast the entry is only blanked, so the running walk stays valid.
    if (m_broadcasting > 0)
        m_listeners.SetAt(pos, nullptr);
    else
        m_listeners.RemoveAt(pos);
    Erase(listener->m_sources, this);
}

void KvEvent::Broadcast(int code) {
    ++m_broadcasting;
    for (POSITION pos = m_listeners.GetHeadPosition(); pos;) {
        KvEvent* listener = m_listeners.GetNext(pos);
        if (listener) listener->OnEvent(this, code);
    }
    // Only the outermost of nested broadcasts compacts: a listener that broadcasts the same source
    // again raises the counter to 2, and the inner return leaves it at 1.
    if (--m_broadcasting == 0) Compact();
}

int KvEvent::ListenerCount() const {
    int n = 0;
    for (POSITION pos = m_listeners.GetHeadPosition(); pos;) {
        if (m_listeners.GetNext(pos)) ++n;
    }
    return n;
}

void KvEvent::Compact() {
    for (POSITION pos = m_listeners.GetHeadPosition(); pos;) {
        POSITION at = pos;
        if (!m_listeners.GetNext(pos)) m_listeners.RemoveAt(at);
    }
}

void KvSignal::OnEvent(KvEvent* source, int code) {
    ++m_count;
    m_lastCode = code;
    m_lastSource = source;
}

void KvSignal::Reset() {
    m_count = 0;
    m_lastCode = 0;
    m_lastSource = nullptr;
}
